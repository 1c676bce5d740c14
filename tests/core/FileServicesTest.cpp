/*
 * Checks the file helpers against real files in temporary folders: facts about a path, its parts,
 * masked searches, streams, moves, scans and deletes. Each test that touches the disk builds its
 * own tree in a QTemporaryDir, which goes with the test, so no test depends on the files of
 * another. The settings for moves across file systems are the exception: they are set by calls and
 * must be put back, which a guard object does. Where many inputs go through the same calls, they
 * stand in a table, and the streamed name tells which row failed.
 */
#include "core/DosDateTime.h"
#include "core/FileServices.h"
#include "common/TestFiles.h"
#include "common/QtPrinters.h"

#include <QDir>
#include <cerrno>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
}

TEST(FileServices, FactsOfFilesAndFolders)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + '/';
    WriteFile(root + "empty.bin");
    WriteFile(root + "data.bin", "12345");
    QDir(root).mkdir("folder");

    // The age column only says whether there is a time at all, since the real time changes with
    // each run. A missing path has size -1, which tells it from an empty file with 0. A mask such
    // as "d*.bin" has the size of data.bin, 5, yet does not count as an existing file.
    struct Case { const char *name; bool existing; qint64 size; bool age; bool notEmpty; };
    const Case cases[] = {
        {"missing.bin", false, -1, false, false},
        {"empty.bin", true, 0, true, false},
        {"data.bin", true, 5, true, true},
        {"folder", false, 0, false, false},
        {"d*.bin", false, 5, false, false},   // a mask gives the first match's size
    };
    for (const Case &c : cases) {
        const QString path = root + c.name;
        EXPECT_EQ(IsExistingFile(path), c.existing) << c.name;
        EXPECT_EQ(GetFileSizeW(path), c.size) << c.name;
        EXPECT_EQ(GetFileAgeW(path) != kNoDosDateTime, c.age) << c.name;
        EXPECT_EQ(FileExistsNotEmpty(path), c.notEmpty) << c.name;
    }
    EXPECT_FALSE(IsReadOnlyFileW(root + "data.bin"));
    EXPECT_FALSE(IsReadOnlyFileW(root + "missing.bin"));
    // Takes the write bit away but leaves the execute bit, so the folder can still be entered.
    // Root may write here all the same, so the check below holds for root only if the answer comes
    // from the permission bits.
    QFile::setPermissions(root + "folder", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(IsReadOnlyFileW(root + "folder")) << "a read-only folder counts, for root too";
    QFile::setPermissions(root + "folder", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(ForceFolders(""));
    // Neither a nor a/b exists yet: one call has to make the whole chain.
    EXPECT_TRUE(ForceFolders(root + "a/b/c"));
    EXPECT_TRUE(QFileInfo(root + "a/b/c").isDir());
}

TEST(FileServices, PathForms)
{
    // The extension keeps its dot and the folder keeps its last separator, or the colon of "C:",
    // so folder plus name gives back the whole path. The last column is the path after its
    // extension was changed to ".7z".
    struct Case { const char *path, *ext, *name, *folder, *changed; };
    const Case cases[] = {
        {"/roms/game.zip", ".zip", "game.zip", "/roms/", "/roms/game.7z"},
        {"/ro.ms/game", "", "game", "/ro.ms/", "/ro.ms/game.7z"},     // a dot in a folder is no extension
        {"/x/a.tar.gz", ".gz", "a.tar.gz", "/x/", "/x/a.tar.7z"},
        {"C:\\Games\\mame.exe", ".exe", "mame.exe", "C:\\Games\\", "C:\\Games\\mame.7z"},
        {"C:mame.exe", ".exe", "mame.exe", "C:", "C:mame.7z"},
        {"noext", "", "noext", "", "noext.7z"},
        // A file without extension under dotted folders keeps its folders whole.
        {"/home/u/x/mame-0.251/memcard/mslug/card", "", "card", "/home/u/x/mame-0.251/memcard/mslug/", "/home/u/x/mame-0.251/memcard/mslug/card.7z"},
        {"rel.d/sub.d/name", "", "name", "rel.d/sub.d/", "rel.d/sub.d/name.7z"},
        // The leading dot of a hidden file begins its name, not an extension.
        {"/x.y/.card", "", ".card", "/x.y/", "/x.y/.card.7z"},
        {".card", "", ".card", "", ".card.7z"},
        {"/x.y/.card.mc1", ".mc1", ".card.mc1", "/x.y/", "/x.y/.card.7z"},
        {"/x/name.", ".", "name.", "/x/", "/x/name.7z"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtractFileExtW(c.path), QString(c.ext)) << c.path;
        EXPECT_EQ(ExtractFileNameW(c.path), QString(c.name)) << c.path;
        EXPECT_EQ(ExtractFilePathW(c.path), QString(c.folder)) << c.path;
        EXPECT_EQ(ChangeFileExtW(c.path, ".7z"), QString(c.changed)) << c.path;
        // What is removed must be exactly what ExtractFileExtW returns, so joining the two
        // rebuilds the path. For "/x/name." that is "/x/name" plus the lone dot.
        EXPECT_EQ(RemoveFileExtW(c.path) + c.ext, QString(c.path)) << c.path;
    }
}

TEST(FileServices, SearchRecordsAndMasks)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + '/';
    WriteFile(root + "Game [!].ZIP", "xx");
    WriteFile(root + "other.7z");
    WriteFile(root + ".hidden.zip");
    QDir(root).mkdir("sub.zip");

    // Runs a whole search: 0 means that the record holds a match, any other result ends the loop.
    // The record is closed even when the first call found nothing. The names are sorted because
    // the search order is not part of the check; the sort is by character code, so ".hidden.zip"
    // comes before "Game [!].ZIP" and that before "sub.zip".
    auto names = [&](const QString &mask, int attributes) {
        QStringList found;
        TSearchRecW rec;
        for (int r = FindFirstW(root + mask, attributes, rec); r == 0; r = FindNextW(rec))
            found << rec.Name;
        FindCloseW(rec);
        found.sort();
        return found;
    };
    // The mask matches without case, so "*.zip" finds ".ZIP". The hidden file and the folder match
    // it too, but are left out unless the attributes ask for them, as faAnyFile does in the next
    // check.
    EXPECT_EQ(names("*.zip", faReadOnly | faArchive), QStringList{"Game [!].ZIP"});
    EXPECT_EQ(names("*.zip", faAnyFile), (QStringList{".hidden.zip", "Game [!].ZIP", "sub.zip"}));
    EXPECT_EQ(names("*.*", faArchive), (QStringList{"Game [!].ZIP", "other.7z"}));
    EXPECT_EQ(names("Game [!].ZIP", faArchive), QStringList{"Game [!].ZIP"}) << "brackets are no pattern";
    EXPECT_EQ(names("g?me*", faArchive), QStringList{"Game [!].ZIP"});

    TSearchRecW rec;
    // A folder without a match and a folder that does not exist give different errors, so a caller
    // can tell them apart.
    EXPECT_EQ(FindFirstW(root + "*.nes", faAnyFile, rec), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstW(root + "nowhere/*.nes", faAnyFile, rec), ERROR_PATH_NOT_FOUND);
    ASSERT_EQ(FindFirstW(root + "Game [!].ZIP", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Size, 2);
    EXPECT_TRUE(rec.Attr & faArchive);
    EXPECT_NE(rec.Time, kNoDosDateTime);
    FindCloseW(rec);
    FindCloseW(rec);   // twice is harmless
}

TEST(FileServices, StreamsReportOpenErrors)
{
    QTemporaryDir tmp;
    const QString missing = tmp.path() + "/missing.bin";
    // The constructor opens the file and throws nothing on failure: the object keeps the error, so
    // IsValid has to be asked before the stream is used.
    TWideFileStream stream(missing, fmOpenRead | fmShareDenyNone);
    EXPECT_FALSE(stream.IsValid());
    // 2 is the system's code for a missing file, ENOENT.
    EXPECT_EQ(stream.ErrorText(), QStringLiteral("Cannot open file \"%1\". %2").arg(missing, SysErrorMessageW(2)));
    EXPECT_FALSE(QFile::exists(missing)) << "opening for writing must not create the file";
    // fmOpenWrite opens only a file that is there already; fmCreate, used below, makes a new one.
    TWideFileStream writer(missing, fmOpenWrite);
    EXPECT_FALSE(writer.IsValid());
    EXPECT_FALSE(QFile::exists(missing));

    TWideFileStream created(missing, fmCreate);
    ASSERT_TRUE(created.IsValid());
    created.write("abc");
    // Closed before the load, so that the bytes written are in the file when it is read back.
    created.close();
    TWideMemoryStream memory;
    ASSERT_TRUE(memory.LoadFromFile(missing));
    EXPECT_EQ(memory.data(), QByteArray("abc"));
    // After a load the position is at the start, so a caller can read at once without seeking.
    EXPECT_EQ(memory.pos(), 0);
    EXPECT_FALSE(memory.LoadFromFile(tmp.path() + "/none"));
    EXPECT_TRUE(memory.ErrorText().startsWith("Cannot open file"));
    EXPECT_FALSE(LoadStreamFromFileW(tmp.path()).has_value()) << "a folder is no file to load";
}

TEST(FileServices, MovesReplaceOnlyWhenAsked)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a.txt", b = tmp.path() + "/b.txt";
    WriteFile(a, "A");
    WriteFile(b, "B");
    // Without the replace flag an existing target makes the move fail, and the source has to stay.
    EXPECT_FALSE(MoveFileToW(a, b, false));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(MoveFileToW(a, b, true));
    EXPECT_FALSE(QFile::exists(a));
    QFile f(b);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A"));
    EXPECT_TRUE(RenameFileTo(b, tmp.path() + "/c.txt", false));
    // b.txt was renamed just above, so no target is in the way: the failure comes from the missing
    // source alone.
    EXPECT_FALSE(MoveFileTo(tmp.path() + "/none.txt", b, true));
}

TEST(FileServices, MovesAcrossFileSystemsAreCheckedCopies)
{
    // Puts both settings back in its destructor, which also runs when an ASSERT leaves the test
    // early; otherwise later tests would copy instead of rename, or stop at the limit. A limit of
    // -1 means none.
    struct Across {
        Across() { SetMovesAcrossFileSystemsForTests(true); }
        ~Across() { SetMovesAcrossFileSystemsForTests(false); SetCheckedCopyLimitForTests(-1); }
    } across;
    QTemporaryDir tmp, program;
    // The records go into a second temporary folder, which keeps them out of the listing of tmp
    // checked below.
    ProgramFolderScope scope(program.path() + "/");   // where the partial copies are recorded
    const QString a = tmp.path() + "/a.bin", b = tmp.path() + "/b.bin";
    // Four times the limit of 50000 set below, so the first copy is cut off well before its end.
    const QByteArray bytes(200000, 'q');
    WriteFile(a, bytes);
    WriteFile(b, "old");
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };

    SetCheckedCopyLimitForTests(50000);   // the target's file system fills up part way
    EXPECT_FALSE(MoveFileToW(a, b, true));
    EXPECT_EQ(read(a), bytes) << "the source stays whole";
    EXPECT_EQ(read(b), "old") << "the target is not replaced by a cut copy";
    // Hidden files are listed too, so a leftover whose name begins with a dot would show up.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bin", "b.bin"}))
        << "no temporary file is left";

    SetCheckedCopyLimitForTests(-1);
    // MoveFileChecked returns an errno value, here for a target folder that does not exist and is
    // not made.
    EXPECT_EQ(MoveFileChecked(a, tmp.path() + "/missing/c.bin", CopyCheck::SizeAndCrc32), ENOENT);
    EXPECT_EQ(read(a), bytes);
    ASSERT_TRUE(MoveFileToW(a, b, true));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(read(b), bytes);
}

TEST(FileServices, ScansAndDeletesNeverFollowFolderLinks)
{
    QTemporaryDir tmp;
    const QString tree = tmp.path() + "/tree/", outside = tmp.path() + "/outside/";
    WriteFile(tree + "a.zip");
    WriteFile(tree + "B.ZIP");
    WriteFile(tree + "notes.txt");
    WriteFile(tree + "sub/c.zip");
    WriteFile(tree + "sub/deeper/d.zip");
    QDir().mkpath(tree + "folder.zip");
    WriteFile(outside + "precious.zip", "keep");
    ASSERT_TRUE(QFile::link(outside, tree + "link"));
    ASSERT_TRUE(QFile::link(tree, tree + "sub/loop"));   // a cycle must not make the scan loop

    QStringList list;
    // The three last arguments are: go into subfolders, empty the list first, and the form of the
    // entries, where 0 gives bare names and 1 full paths.
    ListFilesByExtension(tree, ".zip", "*.*", list, false, true, 0);
    EXPECT_EQ(list, (QStringList{"a.zip", "B.ZIP", "folder.zip"})) << "not recursive: a folder named .zip counts";
    ListFilesByExtension(tree, ".zip", "*", list, true, true, 0);
    EXPECT_EQ(list, (QStringList{"a.zip", "B.ZIP", "c.zip", "d.zip"}));
    ListFilesByExtension(tree, ".???", "*", list, false, true, 1);
    EXPECT_EQ(list, (QStringList{tree + "a.zip", tree + "B.ZIP", tree + "notes.txt"})) << "files only";
    // With the list kept, "A.ZIP" stays and the file a.zip is dropped as its duplicate, while the
    // other names are added.
    list = QStringList{"A.ZIP"};
    ListFilesByExtension(tree, ".zip", "*", list, false, false, 0);
    EXPECT_EQ(list, (QStringList{"A.ZIP", "B.ZIP", "folder.zip"})) << "sorted, duplicates dropped without case";

    ListFolderTree(tree, list, true, true);
    // The tree itself comes first, without its trailing slash. Neither link is listed here,
    // whereas ListSubfolders below does name "link" among the direct subfolders.
    EXPECT_EQ(list, (QStringList{tmp.path() + "/tree", tree + "folder.zip", tree + "sub", tree + "sub/deeper"}));
    ListSubfolders(tree, list, true, false);
    EXPECT_EQ(list, (QStringList{"folder.zip", "link", "sub"}));

    QStringList games;
    ListGameFilesForList(tree, ".ZIP", games, 7, true);
    // Each entry is the number given, a space and the full path. The extension matches without
    // case, and folder.zip is left out because only files count.
    EXPECT_EQ(games, (QStringList{"7 " + tree + "a.zip", "7 " + tree + "B.ZIP", "7 " + tree + "sub/c.zip",
                                  "7 " + tree + "sub/deeper/d.zip"}));

    // Deletes the files at every depth, so the link and the loop put in above would lead it out of
    // the tree or round in circles if it followed them.
    DeleteFolderContentsW(tree, true);
    EXPECT_TRUE(QFile::exists(outside + "precious.zip")) << "a link to a folder outside was followed";
    EXPECT_TRUE(QFileInfo(tree + "sub/deeper").isDir()) << "folders stay";
    EXPECT_FALSE(QFile::exists(tree + "sub/deeper/d.zip"));
    EXPECT_FALSE(QFile::exists(tree + "a.zip"));
    list.clear();
    ListFilesByExtension(tree, ".???", "*", list, true, true, 0);
    EXPECT_TRUE(list.isEmpty()) << list.join(',').toStdString();
}

TEST(FileServices, ControllerConfigNames)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/ctrlr/";
    WriteFile(root + "xarcade.cfg");
    WriteFile(root + "XArcade.zip");
    WriteFile(root + "hotrod/default.ini");
    WriteFile(root + "hotrod/inner/gamepad.cfg");   // still scanned after the default.ini of its parent
    WriteFile(root + "readme.txt");
    QStringList list{"stale"};
    ListControllerConfigNames(root, list, true);
    // A .cfg or .zip gives its own base name, a default.ini the name of its folder, hence
    // "hotrod". xarcade.cfg and XArcade.zip differ only in case and make one entry. "stale" is
    // gone because the list is emptied first, and readme.txt gives no name.
    EXPECT_EQ(list, (QStringList{"gamepad", "hotrod", "xarcade"}));
}
