// MAME's option files: any bytes load, the untouched file writes back byte for byte, and a
// changed option stays one line.
#include "FuzzSupport.h"

#include "core/MameOptionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    MameOptionFile file;
    file.LoadFromBytes(bytes);
    fuzz::Check(file.ToBytes() == bytes, "an untouched option file writes back as it was");
    for (int i = 0; i < file.LineCount(); ++i)
        (void)ExpandMameValue(QString::fromUtf8(MameIniLineValue(file.Line(i))));
    const int lines = file.LineCount();
    if (file.SetOption("rompath", QStringLiteral("roms\r\nwriteconfig 1"))) {
        MameOptionFile again;
        again.LoadFromBytes(file.ToBytes());
        fuzz::Check(again.LineCount() == lines, "a changed value adds no line");
    }
    return 0;
}
