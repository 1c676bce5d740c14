// MAME's -listxml output read into a games list.
#include "FuzzSupport.h"

#include "catalogue/MameListXmlReader.h"

// Runs the -listxml parser on the input as a file, ignoring its result, with the list folder and
// the output folder being the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::WriteScratchFile(QStringLiteral("listxml.xml"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    MameListReaderSettings settings;
    settings.Version = 251;
    settings.OutputFolder = fuzz::ScratchFolder() + QStringLiteral("out/");
    settings.ListFolder = settings.OutputFolder;
    // The parity of the size switches this option, so both settings get exercised without spending
    // an input byte.
    settings.AddDeviceSetsWithNoRoms = size % 2 == 1;
    QDir().mkpath(settings.OutputFolder);
    (void)ParseListXml(file, settings);
    return 0;
}
