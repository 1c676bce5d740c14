// The INI store: any bytes load, and what it writes reads back as the same store.
#include "FuzzSupport.h"

#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.LoadFromText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray once = ini.ToText();
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section))
            (void)ini.ReadInteger(section, key, 0);
    }
    IniFile again;
    again.LoadFromText(once);
    fuzz::Check(again.ToText() == once, "a written INI reads back as the same store");
    fuzz::Check(again.ReadSections() == ini.ReadSections(), "sections survive a save");
    return 0;
}
