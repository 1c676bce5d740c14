// The audit against MAME itself: lists made from MAME 0.251's own machine list, a synthetic ROM
// folder with complete, incomplete and missing sets, and "mame -verifyroms" / "-verifysamples"
// on the same folder as the judge. Skipped when MAME or the folder tool is not there.

#include "common/TestFiles.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/ListCreationTypes.h"
#include "catalogue/MameListXmlReader.h"
#include "gamefiles/RomAuditScan.h"
#include "ui/gamefiles/uArcadeScanAudioSamples.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace mame_agreement_test {

const QString kMame = QStringLiteral("/usr/games/mame");
const QString kTool = QStringLiteral(ZV_BUILD_DIR "/tools/tool_make_synthetic_roms");

QByteArray RunMame(const QStringList &args, const QString &workFolder)
{
    QProcess p;
    p.setWorkingDirectory(workFolder);   // no mame.ini of the user's is read from here
    p.start(kMame, args);
    p.waitForFinished(120000);
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// Success, or why the tool made no folder (what it said), so that a failure can be told apart.
testing::AssertionResult MakeFolder(const QString &xml, const QString &out, const QStringList &args)
{
    QProcess p;
    p.start(kTool, QStringList{"--listxml", xml, "--out", out} + args);
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the tool: " << p.errorString().toStdString() << ", exit " << p.exitCode() << ": "
                                       << p.readAllStandardError().toStdString();
}

// MAME's verdict: 0 good, 1 bad, 2 not found, -1 not listed.
int MameVerdict(const QByteArray &output, const QString &set)
{
    const QString text = QString::fromUtf8(output);
    const QRegularExpression line(QStringLiteral("romset \"?%1\"? (\\[[^\\]]*\\] )?(is good|is best available|is bad|not found)")
                                      .arg(QRegularExpression::escape(set)));
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
        return -1;
    const QString v = m.captured(2);
    return v == QLatin1String("is bad") ? 1 : v == QLatin1String("not found") ? 2 : 0;
}

class MameAgreement : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kMame).isExecutable())
            GTEST_SKIP() << "MAME is not installed";
        if (!QFileInfo(kTool).isExecutable())
            GTEST_SKIP() << "tool_make_synthetic_roms is not built";
        scope = std::make_unique<ProgramFolderScope>(dir.path() + QLatin1Char('/'));
        work = dir.path() + QStringLiteral("/work");
        QDir().mkpath(work);
    }

    // Lists from MAME's machine list (a fixture file or MAME's own output), loaded as items.
    void MakeLists(const QString &xml)
    {
        MameListReaderSettings settings;
        settings.ArcadeSystem = 1;
        settings.Version = 251;
        settings.Title = QStringLiteral("MAME");
        settings.EmulatorVersion = QStringLiteral("MAME v0.251");
        settings.OutputFolder = settings.ListFolder = GamesListFolder(0, 1);
        QDir().mkpath(settings.OutputFolder);
        ASSERT_TRUE(ParseListXml(xml, settings).Ok);
        LoadGamesList(list, GamesListLoadOptions());
        ASSERT_FALSE(list.Items.empty());
        registry.EmulatorFile[1] = kMame;
    }

    QTemporaryDir dir;
    std::unique_ptr<ProgramFolderScope> scope;
    QString work;
    GamesListData list;
    ArcadeEmulatorRegistry registry;
};

TEST_F(MameAgreement, EverySetsVerdictMatchesVerifyroms)
{
    const QString xml = QStringLiteral(ZV_TEST_DATA_DIR "/listxml/mame0251_subset.xml");
    const QString roms = dir.path() + QStringLiteral("/roms");
    // Complete sets with what they need, one with a member left out, clones without their
    // parent, a game without its BIOS set, a BIOS-less clone pair.
    ASSERT_TRUE(MakeFolder(xml, roms, {"--sets", "pacman,galaga,dremshpr,carnival,spacetrk", "--with-deps",
                                       "--omit-members", "galaga/gg1_1b.3p"}));
    ASSERT_TRUE(MakeFolder(xml, roms, {"--sets", "mslug,sf2ce,carnivalca,kof98a"}));
    ASSERT_TRUE(MakeFolder(xml, roms, {"--sets", "spacetrkc", "--format", "7z"}));
    // Sets kept as folders: a complete one, one missing a file, and one whose folder misses a
    // file its ZIP beside it holds (MAME takes it from there).
    ASSERT_TRUE(MakeFolder(xml, roms, {"--sets", "mspacman,sf2", "--as-folders", "mspacman,sf2", "--omit-members",
                                       "sf2/sf2e_37g.11f"}));
    ASSERT_TRUE(MakeFolder(xml, roms, {"--sets", "puckman", "--format", "folder", "--omit-members", "puckman/pm1_prg2.6k"}));
    MakeLists(xml);
    registry.RomFolderList[1] = {roms};
    ScanGamesRequest request;
    request.ArcadeSystem = 1;
    request.Kind = ScanKindAll;
    request.ScanMode = 0;
    ASSERT_TRUE(ScanGames(list, registry, request).Ran);

    int compared = 0;
    for (const TEasyGameInfo &item : list.Items) {
        if (item.ArcadeSystem != 1 || !item.SoftwareList.isEmpty() || item.RomList.IsEmpty())
            continue;
        const int mame = MameVerdict(RunMame({"-rompath", roms, "-verifyroms", item.SetName}, work), item.SetName);
        if (mame < 0)
            continue;   // a set MAME does not audit (no ROMs of its own)
        EXPECT_EQ(item.Availability, mame) << item.SetName.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 18);
}

TEST_F(MameAgreement, MissingSamplesMatchVerifysamples)
{
    // The machines of Debian's sample sets and an arcade game whose samples are not shipped.
    const QStringList machines{"mm1m6", "zaxxon"};
    const QString xml = dir.path() + QStringLiteral("/samples.xml");
    {
        QProcess p;
        p.setWorkingDirectory(work);
        p.setStandardOutputFile(xml);
        p.start(kMame, QStringList{"-listxml"} + machines);
        ASSERT_TRUE(p.waitForFinished(120000));
    }
    MakeLists(xml);
    // Debian's real samples, zipped.
    const QString samples = dir.path() + QStringLiteral("/samples");
    QDir().mkpath(samples);
    const QString debian = QStringLiteral("/usr/share/games/mame/samples");
    for (const QString &set : QDir(debian).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        int error = 0;
        zip_t *z = zip_open(QFile::encodeName(samples + "/" + set + ".zip").constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_TRUE(z);
        for (const QFileInfo &wav : QDir(debian + "/" + set).entryInfoList(QDir::Files))
            zip_file_add(z, wav.fileName().toUtf8().constData(),
                         zip_source_file(z, QFile::encodeName(wav.filePath()).constData(), 0, -1), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    registry.EmulatorFile[1] = work + QStringLiteral("/mame");
    QFile::link(kMame, registry.EmulatorFile[1]);
    for (TEasyGameInfo &item : list.Items)
        item.IconType = item.ShownIconType = 0;   // the samples scan looks at available games only

    // The zipped copies, then Debian's own sample folders (MAME plays both).
    for (const QString &folder : {samples, debian}) {
        SCOPED_TRACE(folder.toStdString());
        WriteFile(work + "/mame.ini", "samplepath " + folder.toUtf8() + "\n");
        std::vector<SampleSource> sources = LoadSampleSources(registry);
        ASSERT_FALSE(sources.empty());
        std::vector<MissingSampleRow> rows;
        ASSERT_EQ(FindMissingSamples(list, sources, rows), SamplesScanOutcome::Missing);
        QSet<QString> ours;
        for (const MissingSampleRow &r : rows)
            ours.insert(r.Name);

        // MAME asked about each machine alone: a named set always gets its verdict, and the
        // whole-list audit would cost a minute a folder.
        for (const QString &m : machines) {
            const QString text = QString::fromUtf8(RunMame({"-samplepath", folder, "-verifysamples", m}, work));
            const QRegularExpression good(QStringLiteral("sampleset %1 (\\[[^\\]]*\\] )?is good").arg(m));
            const QRegularExpression missing(
                QStringLiteral("sampleset \"?%1\"? (\\[[^\\]]*\\] )?(is bad|not found)").arg(m));
            const bool mameGood = good.match(text).hasMatch();
            ASSERT_TRUE(mameGood || missing.match(text).hasMatch()) << m.toStdString() << ": " << text.toStdString();
            EXPECT_EQ(ours.contains(m), !mameGood) << m.toStdString();
        }
        EXPECT_TRUE(ours.contains(QStringLiteral("zaxxon")));
        EXPECT_FALSE(ours.contains(QStringLiteral("mm1m6")));
    }
}

}  // namespace mame_agreement_test
