// MAME's old -listinfo output, with a -listdetails part after a line "#--".
#include "FuzzSupport.h"

#include "catalogue/MameListInfoReader.h"

// Runs the -listinfo parser on two files cut from one input, with fixed settings; only a crash or
// a sanitizer report can fail it, since the result is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Always two parts: without the separator line the second is empty.
    const std::vector<QByteArray> parts = fuzz::SplitParts(data, size, 2);
    const QString info = fuzz::WriteScratchFile(QStringLiteral("listinfo.txt"), parts[0]);
    const QString details = fuzz::WriteScratchFile(QStringLiteral("listdetails.txt"), parts[1]);
    MameListReaderSettings settings;
    settings.Version = 69;
    settings.OutputFolder = fuzz::ScratchFolder() + QStringLiteral("out/");
    settings.ListFolder = settings.OutputFolder;
    QDir().mkpath(settings.OutputFolder);
    (void)ParseListInfo(info, details, settings);
    return 0;
}
