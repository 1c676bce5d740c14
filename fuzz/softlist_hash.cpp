// A software-list hash file made into a games list: any bytes are read without harm, and a list
// that was written loads again without a damaged line.
#include "FuzzSupport.h"

#include "catalogue/GamesListLoader.h"
#include "catalogue/SoftwareLists.h"
#include "core/DataPaths.h"
#include "core/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ProgramFolder = fuzz::ScratchFolder();
    const QString hash = fuzz::ScratchFolder() + QStringLiteral("hash/");
    // The last byte picks the list's name: an ordinary list or one of the multi-cartridge lists.
    const int pick = size > 0 ? data[size - 1] % 3 : 0;
    const QString name = pick == 0 ? QStringLiteral("fuzzlist") : pick == 1 ? QStringLiteral("neogeo") : QStringLiteral("stv");
    QDir(GamesListFolder(1, 1)).removeRecursively();
    const QString file = fuzz::WriteScratchFile(QStringLiteral("hash/") + name + QStringLiteral(".xml"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    int mediaKind = 0;
    QString description;
    ReadSoftwareListHeader(file, mediaKind, description);

    SoftwareListRun run;
    run.System = 1;
    run.HashFolder = hash;
    const SoftwareListOutcome outcome = CreateSoftwareList(run, name);
    if (pick != 0)
        (void)CreateMultiCartridgeList(run, name);
    if (outcome == SoftwareListOutcome::Created) {
        GamesListData list;
        const GamesListLoadReport report = LoadGamesList(list, {});
        if (!report.ParseErrors.isEmpty())
            std::fprintf(stderr, "%s\n", report.ParseErrorText().toUtf8().constData());
        fuzz::Check(report.ParseErrors.isEmpty(), "a written software list loads without a damaged line");
    }
    return 0;
}
