#include "conscomp/ConsoleListCreation.h"

#include "app/ArchiveListing.h"
#include "catalogue/GameRecord.h"
#include "common/TestFiles.h"
#include "conscomp/GameExtraData.h"
#include "conscomp/PlayedGames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

namespace {

constexpr int Genesis = 4;
constexpr int SegaCd = 19;     // disc images
constexpr int Msx = 40;        // cartridges, floppies, tapes

void MakeZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &members)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : members) {
        zip_source_t *src = zip_source_buffer(z, strdup(data.constData()), zip_uint64_t(data.size()), 1);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

void MakeSevenZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &members)
{
    archive *a = archive_write_new();
    archive_write_set_format_7zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto &[name, data] : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        archive_entry_set_size(e, data.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

struct Listed {
    int media;
    QString name;
    qint64 size;
    bool operator==(const Listed &) const = default;
};

std::vector<Listed> ReadList(const QString &file)
{
    QStringList lines;
    ReadTextLines(file, lines);
    std::vector<Listed> out;
    for (const QString &line : lines) {
        GameRecord r;
        if (!line.isEmpty() && ParseConsoleGameRecord(line.toUtf8(), r))
            out.push_back({r.MediaKind, r.SetName, r.Size});
    }
    return out;
}

class ConsoleListCreation : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ConsoleSystemSettings settings;
    ConsoleListCreationRun run;
    void SetUp() override
    {
        ResetSystemSettings(settings);
        run.GamesFolder = dir.filePath("games/");
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    QString ListOf(int system) const { return run.GamesFolder + SystemGamesListFile(system); }
};

} // namespace

TEST_F(ConsoleListCreation, NestedFoldersArchivesIgnoredExtensionsAndDuplicates)
{
    WriteFile(Path("md/Sonic.md"), QByteArray(100, 'x'));
    WriteFile(Path("md/readme.txt"), "ignored");
    WriteFile(Path("md/usa/deep/Columns.bin"), QByteArray(7, 'x'));
    WriteFile(Path("md/copy/sonic.MD"), "same name in another case");
    WriteFile(Path("more/Sonic.md"), "same name in the second folder");
    MakeZip(Path("md/Streets.zip"), {{"streets.bin", QByteArray(40, 'a')}, {"streets.txt", QByteArray(5, 'b')}});
    MakeZip(Path("md/OnlyText.zip"), {{"notes.txt", QByteArray(9, 'c')}});
    MakeSevenZip(Path("md/Gunstar.7z"), {{"gunstar.bin", QByteArray(300, 'g')}, {"docs/manual.txt", QByteArray(10, 'm')}});
    WriteFile(Path("md/Broken.zip"), "not an archive");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md"), Path("more")};
    run.IgnoredExtensions = {".txt"};

    ASSERT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    std::vector<Listed> listed = ReadList(ListOf(Genesis));
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) { return a.name < b.name; });
    const std::vector<Listed> expected = {
        {1, "Columns.bin", 7},
        {1, "Gunstar.7z", 300},       // the ignored member does not count
        {1, "OnlyText.zip", 0},       // an archive is listed even when no member passes
        {1, "Sonic.md", 100},         // once: the other two files of that name are left out
        {1, "Streets.zip", 40},
    };
    EXPECT_EQ(listed, expected);
    for (const Listed &l : listed)
        EXPECT_NE(l.name, "Broken.zip") << "an archive that cannot be read is not a game";
}

TEST_F(ConsoleListCreation, WaveFilesAreTracksOnlyInDiscFolders)
{
    WriteFile(Path("cd/Sonic CD/track02.wav"), "t");
    WriteFile(Path("cd/Sonic CD/sonic.cue"), "c");
    WriteFile(Path("tape/Game.wav"), "w");
    settings.GameFolders[SegaCd][MediaDiscImage] = QStringList{Path("cd")};
    settings.GameFolders[Msx][MediaCassetteTape] = QStringList{Path("tape")};
    ASSERT_TRUE(CreateCustomGamesList(settings, SegaCd, true, false, run));
    ASSERT_TRUE(CreateCustomGamesList(settings, Msx, true, false, run));
    EXPECT_EQ(ReadList(ListOf(SegaCd)), (std::vector<Listed>{{2, "sonic.cue", 1}}));
    EXPECT_EQ(ReadList(ListOf(Msx)), (std::vector<Listed>{{4, "Game.wav", 1}}));
}

TEST_F(ConsoleListCreation, AddingTwiceAddsNothingAndWritesNothing)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    ASSERT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    run.CreateNewList = false;
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    WriteFile(Path("md/b.md"), "bb");
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    EXPECT_EQ(ReadList(ListOf(Genesis)), (std::vector<Listed>{{1, "a.md", 1}, {1, "b.md", 2}}));
}

TEST_F(ConsoleListCreation, TheOverwriteQuestionAndTheOldList)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);

    int asked = 0;
    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::No; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old) << "No keeps the list";

    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::Abort; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_TRUE(run.Aborted);
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);

    run.Aborted = false;
    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::YesToAll; };
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_EQ(asked, 3) << "Yes To All is asked once for the run";
    EXPECT_EQ(ReadList(ListOf(Genesis)), (std::vector<Listed>{{1, "a.md", 1}}));

    // Every file fails the extension test: the old list goes, no new one is written.
    run.IgnoredExtensions = {".md"};
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_FALSE(QFile::exists(ListOf(Genesis)));
}

TEST_F(ConsoleListCreation, NoFilesLeavesTheListAndTellsTheUser)
{
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);
    QDir().mkpath(Path("empty"));
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("empty"), Path("missing")};
    int told = 0;
    run.ShowNoFilesMessage = [&](int) { ++told; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, false, run));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);
}

TEST_F(ConsoleListCreation, AListThatCannotBeWrittenIsReportedAndKept)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);
    QFile::setPermissions(ListOf(Genesis), QFile::ReadOwner);
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_EQ(run.FailedFiles, QStringList{ListOf(Genesis)});
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);
    QFile::setPermissions(ListOf(Genesis), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ArchiveListing, MembersOfZipAndSevenZipWithoutFolders)
{
    QTemporaryDir dir;
    MakeZip(dir.filePath("a.zip"), {{"x/y.bin", QByteArray(3, 'y')}, {"z.bin", QByteArray(2, 'z')}});
    MakeSevenZip(dir.filePath("a.7z"), {{"x/y.bin", QByteArray(3, 'y')}});
    const auto zipMembers = ListArchiveMembers(dir.filePath("a.zip"));
    ASSERT_TRUE(zipMembers.has_value());
    ASSERT_EQ(zipMembers->size(), 2u);
    EXPECT_EQ(zipMembers->at(0).Name, "x/y.bin");
    EXPECT_EQ(zipMembers->at(0).Size, 3);
    const auto sevenMembers = ListArchiveMembers(dir.filePath("a.7z"));
    ASSERT_TRUE(sevenMembers.has_value());
    ASSERT_EQ(sevenMembers->size(), 1u);
    EXPECT_EQ(sevenMembers->at(0).Size, 3);
    WriteFile(dir.filePath("bad.7z"), "7z but not really");
    EXPECT_FALSE(ListArchiveMembers(dir.filePath("bad.7z")).has_value());
    EXPECT_FALSE(ListArchiveMembers(dir.filePath("a.bin")).has_value());
}
