// The icon and version readers of Windows executables.
#include "FuzzSupport.h"

#include "platform/PeIcons.h"
#include "platform/PeVersion.h"

// Writes the input to a file, because both readers take a path, and runs the icon reader and then
// the version reader on it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::WriteScratchFile(QStringLiteral("program.exe"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)ReadPeIcon(file, 32);
    // A string is looked up only when version information was read at all.
    if (const auto info = ReadPeVersionInfo(file))
        (void)info->FirstTranslationString(QStringLiteral("ProductVersion"));
    return 0;
}
