#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/WriterTemporaryFiles.h"
#include "platform/SingleInstanceLock.h"
#include "common/QtPrinters.h"
#include "common/RefusedSystemCalls.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray ReadOrMissing(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}

TEST(AtomicFileWriter, ReplacesOnlyWhenEverythingWasWritten)
{
    const QByteArray big(3 << 20, 'x');   // more than any buffer between the writer and the disk
    struct Case {
        const char *name;
        const char *file;        // inside the test folder
        QByteArray data;
        const char *device;      // where the bytes go instead of the temporary file
        bool ok;
        QByteArray after;        // the file's content afterwards
        const char *reason;      // part of the error text
    };
    const Case cases[] = {
        {"plain write", "a.ini", "new", nullptr, true, "new", ""},
        {"new file", "fresh.ini", "made", nullptr, true, "made", ""},
        {"full disk, small", "a.ini", "new", "/dev/full", false, "old contents", "No space left on device"},
        {"full disk, large", "a.ini", big, "/dev/full", false, "old contents", "No space left on device"},
        {"full disk, new file", "fresh.ini", "made", "/dev/full", false, "<missing>", "No space left on device"},
        {"nothing to write", "a.ini", "", "/dev/full", true, "", ""},
        {"missing folder", "no/such/a.ini", "new", nullptr, false, "<missing>", "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(c.file);
        WriteFile(tmp.filePath("a.ini"), "old contents");
        std::unique_ptr<AtomicWriteDataTargetForTests> device;
        if (c.device)
            device = std::make_unique<AtomicWriteDataTargetForTests>(c.device);

        const FileWriteResult result = WriteFileAtomically(path, c.data);
        device.reset();
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(ReadOrMissing(path), c.after);
        EXPECT_EQ(result.diskFull, QByteArray(c.reason).startsWith("No space"));
        EXPECT_TRUE(result.errorText.contains(c.reason)) << result.errorText.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(result.errorText.contains(QDir::toNativeSeparators(path))) << result.errorText.toStdString();
        }
        const QStringList left = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{"a.ini"} + (c.ok && QByteArray(c.file) == "fresh.ini" ? QStringList{"fresh.ini"} : QStringList()))
            << "no temporary file stays";
    }
}

TEST(AtomicFileWriter, StreamedWritesStopAtTheFirstFailure)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("list.txt");
    WriteFile(path, "complete list");
    {
        AtomicWriteDataTargetForTests device("/dev/full");
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.Open());
        EXPECT_FALSE(writer.Write("line 1\r\n"));
        EXPECT_FALSE(writer.Write("line 2\r\n")) << "a later write must not succeed after a lost one";
        EXPECT_FALSE(writer.Commit());
        EXPECT_TRUE(writer.DiskFull());
    }
    EXPECT_EQ(ReadOrMissing(path), "complete list");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});

    {
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.Write("half"));
    }   // dropped without a commit
    EXPECT_EQ(ReadOrMissing(path), "complete list");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

TEST(AtomicFileWriter, KeepsPermissionsAndWritesThroughLinks)
{
    QTemporaryDir tmp;
    const QString real = tmp.filePath("real.cfg");
    const QString link = tmp.filePath("link.cfg");
    WriteFile(real, "old");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(WriteFileAtomically(link, "new", nullptr));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(ReadOrMissing(real), "new");
    EXPECT_FALSE(QFile::permissions(real) & (QFile::ReadGroup | QFile::ReadOther)) << "the file's own mode, not a new file's";
}

// Root writes its settings into a folder anyone may write to: what another user put in the file's
// place (a file, a link to a file of its own put there right after the check, or a second name of a
// file of root's that they may write) never passes its mode on, another user's file there is not
// written over, and no set-id or sticky bit ever reaches a file the program writes or copies.
TEST(AtomicFileWriter, OnlyTheWritersOwnPlainFilePassesOnItsMode)
{
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    const mode_t fresh = 0666 & ~umaskNow;
    constexpr uint other = 65534;
    const struct Case {
        const char *what;
        mode_t before;
        uint owner;
        bool linkAfterCheck;   // another user's link to the file, put in place right after the check
        bool written;
        mode_t after;
        bool hardLinked = false;   // the file has a second name elsewhere
    } cases[] = {
        {"the writer's own file", 0640, 0, false, true, 0640},
        {"the writer's own set-id file", 06755, 0, false, true, 0755},
        {"another user's file", 06777, other, false, false, 06777},
        {"another user's link put in place after the check", 06777, other, true, false, 06777},
        {"the writer's own file with a second name", 0666, 0, false, true, fresh, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != 0 && geteuid() != 0)
            continue;   // needs root to make another user's files
        QTemporaryDir tmp;
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
        const QString file = tmp.filePath("Zorvane.ini");
        const QString others = tmp.filePath("others.ini");
        const QString placed = c.linkAfterCheck ? others : file;
        WriteFile(placed, "another user's\n");
        ASSERT_EQ(::chown(QFile::encodeName(placed).constData(), c.owner == 0 ? geteuid() : c.owner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(placed).constData(), c.before), 0);
        if (c.hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(placed).constData(), QFile::encodeName(tmp.filePath("second")).constData()), 0);
        }
        const FileWriteCheckedForTests hook([&](const QString &) {
            if (c.linkAfterCheck && !QFileInfo(file).isSymLink()) {
                ASSERT_TRUE(QFile::link(others, file));
                ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), c.owner, c.owner), 0);
            }
        });
        const FileWriteResult result = WriteFileAtomically(file, "root's settings\n");
        EXPECT_EQ(result.ok, c.written) << result.errorText.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.written ? file : placed).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        if (c.written) {
            EXPECT_EQ(st.st_uid, geteuid());
            EXPECT_EQ(ReadOrMissing(file), "root's settings\n");
        } else {
            EXPECT_TRUE(result.linkRefused);
            EXPECT_EQ(ReadOrMissing(placed), "another user's\n");
        }
        if (c.hardLinked) {
            EXPECT_EQ(ReadOrMissing(tmp.filePath("second")), "another user's\n") << "the second name keeps the old file";
        }
    }
}

// A checked copy takes its source's permissions less the umask, as cp does without -p, whoever
// owns the source: never a set-id or sticky bit, and never more than the user's umask lets through
// (root copying another user's file of mode 0666 makes a file of root's that others may not write).
TEST(AtomicFileWriter, ACheckedCopyTakesItsSourcesModeLessTheUmask)
{
    constexpr uint other = 65534;
    const struct Case {
        const char *what;
        mode_t source;
        mode_t mask;
        uint owner;
        mode_t copy;
    } cases[] = {
        {"the user's set-id file", 06755, 022, 0, 0755},
        {"another user's file anyone may write", 0666, 022, other, 0644},
        {"another user's file under a stricter umask", 0777, 077, other, 0700},
    };
    QTemporaryDir program;
    const ProgramFolderScope scope(program.path() + "/");   // the partial copies' records
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != 0 && geteuid() != 0)
            continue;   // needs root to make another user's files
        QTemporaryDir tmp;
        const QByteArray source = QFile::encodeName(tmp.filePath("source.zip"));
        WriteFile(tmp.filePath("source.zip"), "a game");
        ASSERT_EQ(::chown(source.constData(), c.owner == 0 ? geteuid() : c.owner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(source.constData(), c.source), 0);
        const mode_t before = ::umask(c.mask);
        const int copied = CopyFileChecked(tmp.filePath("source.zip"), tmp.filePath("copy.zip"), CopyCheck::Size);
        ::umask(before);
        ASSERT_EQ(copied, 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(tmp.filePath("copy.zip")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.copy);
        EXPECT_EQ(st.st_uid, geteuid());
    }
}

// What a killed writer leaves is removed at the next start: only names of the writer's own form
// (never a file of the user's that merely looks like a temporary one), only the user's own, only
// those no writer still holds (its lock), down to the depth asked, and never through a link to a
// folder elsewhere. Where the file system keeps no locks a writer at work cannot be told, and only
// the old ones go.
TEST(AtomicFileWriter, LeftoverTemporaryFilesAreRemoved)
{
    const bool root = geteuid() == 0;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    struct Case {
        const char *file;
        bool aged;
        bool held;                 // a writer still at work holds its lock
        bool removed;
        bool removedWithoutLocks;  // where the file system keeps no locks
        bool rootOnly = false;     // made another user's
    };
    const Case cases[] = {
        {".Zorvane.ini.zvwrite-0", true, false, true, true},
        {"ini_files/.lightmode.ini.zvwrite-15", true, false, true, true},
        {"arcade/mame_softwarelist_games/.nes.zv.zvwrite-1z141z3", true, false, true, true},   // a name at random
        {"a/b/c/.deep.ini.zvwrite-5", true, false, true, true},            // depth 3
        {"a/b/c/d/.deeper.ini.zvwrite-5", true, false, false, false},      // below the depth asked
        {".favorites.txt.zvwrite-1", false, true, false, false},           // a write still at work
        {".played.txt.zvwrite-2", true, true, false, true},                // an old one still at work
        {".killed.txt.zvwrite-3", false, false, true, false},              // a writer killed a moment ago
        {".bobs.ini.zvwrite-4", true, false, false, false, true},          // another user's
        {"Zorvane.ini", true, false, false, false},
        {".backup.tmp7", true, false, false, false},                       // the user's own files that
        {"roms/.notes.txt.tmp2", true, false, false, false},               // merely look like temporary
        {"roms/sub/.pacman.zip.tmpz", true, false, false, false},          // ones
        {"notes.zvwrite-12", true, false, false, false},                   // not hidden
        {".notes.zvwrite-", true, false, false, false},                    // no number
        {".list.zv.zvwrite-ABC", true, false, false, false},               // letters the writer never uses
        {".list.zv.zvwrite-12345678", true, false, false, false},          // longer than a 32-bit number
        {"linked/.other.ini.zvwrite-7", true, false, false, false},        // a link to a folder elsewhere
    };
    for (const bool locksKept : {true, false}) {
        SCOPED_TRACE(locksKept ? "locks kept" : "no locks kept");
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("linked")));
        const auto pathOf = [&](const Case &c) {
            return QString::fromLatin1(c.file).startsWith("linked/") ? elsewhere.filePath(QString::fromLatin1(c.file).mid(7))
                                                                      : dir.filePath(QString::fromLatin1(c.file));
        };
        ASSERT_TRUE(QFile::link(dir.filePath("Zorvane.ini"), dir.filePath(".link.ini.zvwrite-3")));   // a link named like one
        std::vector<int> holders;
        int expected = 0;
        for (const Case &c : cases) {
            if (c.rootOnly && !root)
                continue;
            const QString path = pathOf(c);
            WriteFile(path, "partial");
            if (c.aged) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
            }
            if (c.held) {
                holders.push_back(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
                ASSERT_EQ(::flock(holders.back(), LOCK_EX | LOCK_NB), 0);
            }
            if (c.rootOnly) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4242, 4242), 0);
            }
            expected += (locksKept ? c.removed : c.removedWithoutLocks) ? 1 : 0;
        }
        {
            std::unique_ptr<FileLocksUnkeptForTests> unkept;
            if (!locksKept)
                unkept = std::make_unique<FileLocksUnkeptForTests>();
            EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.path(), 3), expected);
        }
        for (const Case &c : cases) {
            if (!c.rootOnly || root) {
                EXPECT_EQ(QFile::exists(pathOf(c)), !(locksKept ? c.removed : c.removedWithoutLocks)) << c.file;
            }
        }
        EXPECT_TRUE(QFileInfo(dir.filePath(".link.ini.zvwrite-3")).isSymLink()) << "a link is no leftover";
        for (const int holder : holders)
            ::close(holder);
    }

    // A writer's temporary file carries a name the clean-up recognises, and it stays while the
    // writer is at work, however old; once the writer is dropped, it is gone.
    QTemporaryDir dir;
    const QString target = dir.filePath("named.ini");
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Open());
    const QStringList hidden = QDir(dir.path()).entryList({".named.ini.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.path(), 0, -60), 0) << "the open one stays";
    EXPECT_EQ(QDir(dir.path()).entryList({".named.ini.*"}, QDir::Files | QDir::Hidden), hidden);
}

// A write of a file removes what earlier writes of that same file left in its slots, as their
// writers are gone (a kill during a save of MAME's options), but not the temporary file of a write
// still at work in another copy, nor the leftovers of other files; a write without a sync takes a
// slot a killed writer left over. Where every slot is taken, a write still goes through.
TEST(AtomicFileWriter, AWriteRemovesTheLeftoversOfItsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mame.ini");
    WriteFile(file, "old\n");
    for (const char *name : {".mame.ini.zvwrite-3", ".mame.ini.zvwrite-15", ".ui.ini.zvwrite-3", ".mame.ini.zvwrite-3.bak"})
        WriteFile(dir.filePath(name), "partial");
    AtomicFileWriter running(file);   // another copy's save, still at work
    ASSERT_TRUE(running.Open());
    const QStringList kept = {".mame.ini.zvwrite-0", ".mame.ini.zvwrite-3.bak", ".ui.ini.zvwrite-3"};
    const auto temporaries = [&] {
        QStringList left = QDir(dir.path()).entryList({".*.zvwrite-*"}, QDir::Files | QDir::Hidden);
        left.sort();
        return left;
    };

    const struct {
        const char *what;
        std::function<FileWriteResult()> write;
    } writes[] = {
        {"a write as named", [&] { return WriteFileAtomically(file, "new\n"); }},
        {"a write of the user's own file", [&] { return WriteUsersOwnFile(file, "own\n"); }},
        {"a write without a sync", [&] { return WriteFileAtomically(file, "list\n", AtomicFileWriter::Sync::NoSync); }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.what);
        WriteFile(dir.filePath(".mame.ini.zvwrite-1"), "partial");
        ASSERT_TRUE(w.write().ok);
        EXPECT_EQ(temporaries(), kept);
    }
    EXPECT_TRUE(running.Commit()) << "the other copy's save is whole";
    EXPECT_EQ(ReadOrMissing(file), "");

    // Every slot held by a writer at work: a name at random.
    std::vector<std::unique_ptr<AtomicFileWriter>> holders;
    for (int slot = 0; slot < WriterTemporarySlots; ++slot) {
        holders.push_back(std::make_unique<AtomicFileWriter>(file));
        ASSERT_TRUE(holders.back()->Open());
    }
    EXPECT_EQ(temporaries().size(), WriterTemporarySlots + 2);
    EXPECT_TRUE(WriteFileAtomically(file, "beside them\n").ok);
    EXPECT_EQ(ReadOrMissing(file), "beside them\n");
    holders.clear();
    EXPECT_EQ(temporaries(), (QStringList{".mame.ini.zvwrite-3.bak", ".ui.ini.zvwrite-3"}));
}

// A killed copy or move leaves hidden ".zvcopy-" files and folders beside its targets. Only the
// partials a process of the program recorded go, once that process has ended: a file or folder
// of the user's that carries the prefix stays, however old and at whatever depth, and so does
// the partial of a copy still running in this process or in another one. A link inside a
// partial folder is removed as a link.
TEST(AtomicFileWriter, LeftoverCopiesAreOnlyThoseOfEndedCopies)
{
    QTemporaryDir program, dest, elsewhere;
    ProgramFolderScope scope(program.path() + "/");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const auto put = [&](const QString &relative) {
        const QString path = dest.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, "mine");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    const char *const users[] = {".zvcopy-notes", ".zvcopy-backup/list.txt", "a/b/c/.zvcopy-old", "MAME/.zvcopy-a1B2c3"};
    for (const char *file : users)
        put(QString::fromLatin1(file));
    WriteFile(elsewhere.filePath("keep.bin"), "target of a link");
    QDir().mkpath(dest.filePath("MAME"));

    // A process whose copy was killed: a file and a folder set cut short, never tidied up.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        QString file, folder;
        const int fd = CreatePartialCopyFile(dest.filePath("MAME"), file);
        const bool ok = fd >= 0 && write(fd, "part", 4) == 4 && CreatePartialCopyFolder(dest.filePath("MAME"), folder) == 0
            && symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(folder + "/linked").constData()) == 0;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // A process whose copy still runs: it made its partial and waits.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        close(ready[0]);
        close(release[1]);
        QString file;
        const int fd = CreatePartialCopyFile(dest.filePath("MAME"), file);
        const QByteArray name = QFile::encodeName(file);
        (void)!write(ready[1], name.constData(), size_t(name.size()));
        close(ready[1]);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(fd >= 0 ? 0 : 1);
    }
    close(ready[1]);
    close(release[0]);
    char buffer[4096];
    const ssize_t n = read(ready[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    const QString othersPartial = QFile::decodeName(QByteArray(buffer, int(n)));
    close(ready[0]);

    // This process's own copy in progress: its partial is on the list before it exists.
    QString own;
    const int fd = CreatePartialCopyFile(dest.filePath("MAME"), own);
    ASSERT_GE(fd, 0);
    close(fd);
    const QString ownList = program.filePath("partial_copies/" + PartialCopyOwnerTag(getpid()) + ".lst");
    EXPECT_EQ(ReadOrMissing(ownList), own.toUtf8() + "\n");
    const QStringList lists = QDir(program.filePath("partial_copies")).entryList({"*.lst"}, QDir::Files);
    EXPECT_EQ(lists.size(), 3) << "one list for each process that made partials";

    const auto partials = [&] {
        return QDir(dest.filePath("MAME")).entryList({".zvcopy-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    EXPECT_EQ(partials().size(), 5);
    EXPECT_EQ(RemoveLeftoverCopies(), 2) << "the killed copy's file and folder";
    for (const char *file : users)
        EXPECT_TRUE(QFileInfo::exists(dest.filePath(QString::fromLatin1(file)))) << file;
    EXPECT_TRUE(QFileInfo::exists(othersPartial)) << "another instance's copy still runs";
    EXPECT_TRUE(QFileInfo::exists(own)) << "this process's copy still runs";
    EXPECT_EQ(ReadOrMissing(elsewhere.filePath("keep.bin")), "target of a link") << "a link is not followed";
    EXPECT_EQ(partials().size(), 3);

    // The other copy ends by a kill: its partial goes with the next tidying up.
    close(release[1]);
    ASSERT_EQ(waitpid(running, &status, 0), running);
    EXPECT_EQ(RemoveLeftoverCopies(), 1);
    EXPECT_FALSE(QFileInfo::exists(othersPartial));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(QDir(program.filePath("partial_copies")).entryList({"*.lst"}, QDir::Files).size(), 1) << "only this process's list";
    ForgetPartialCopy(own);
    EXPECT_TRUE(QDir(program.filePath("partial_copies")).entryList({"*.lst"}, QDir::Files).isEmpty());
}

// No partial copy without its record: where the record cannot be written (a program folder that
// cannot be written, one that is no folder), nothing is made beside the target and the copy is
// refused with the record's reason.
TEST(AtomicFileWriter, NoPartialCopyIsMadeWithoutItsRecord)
{
    struct Case {
        const char *what;
        std::function<QString(const QTemporaryDir &)> programFolder;   // with its trailing slash
        int code;
    };
    std::vector<Case> cases = {
        {"the program folder is a file", [](const QTemporaryDir &d) {
             WriteFile(d.filePath("program"), "");
             return d.filePath("program/");
         }, ENOTDIR},
        {"its partial_copies is a file", [](const QTemporaryDir &d) {
             WriteFile(d.filePath("program/partial_copies"), "");
             return d.filePath("program/");
         }, EEXIST},
    };
    if (geteuid() != 0)   // the owner of every file ignores permissions
        cases.push_back({"the program folder cannot be written", [](const QTemporaryDir &d) {
                             QDir().mkpath(d.filePath("program"));
                             QFile::setPermissions(d.filePath("program"), QFile::ReadOwner | QFile::ExeOwner);
                             return d.filePath("program/");
                         }, EACCES});
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ProgramFolderScope scope(c.programFolder(dir));
        QDir().mkpath(dir.filePath("dest"));
        WriteFile(dir.filePath("source.zip"), QByteArray(100000, 's'));
        QString path;
        EXPECT_LT(CreatePartialCopyFile(dir.filePath("dest"), path), 0) << c.what;
        PartialCopyRecordFailure why = TakePartialCopyRecordFailure();
        EXPECT_TRUE(why.ListFile.startsWith(ProgramFolder + "partial_copies")) << c.what << ": " << why.ListFile.toStdString();
        EXPECT_NE(why.Code, 0) << c.what;
        EXPECT_NE(CreatePartialCopyFolder(dir.filePath("dest"), path), 0) << c.what;
        EXPECT_NE(TakePartialCopyRecordFailure().Code, 0) << c.what;
        EXPECT_EQ(TakePartialCopyRecordFailure().Code, 0) << c.what << ": taken once";
        EXPECT_EQ(CopyFileChecked(dir.filePath("source.zip"), dir.filePath("dest/source.zip"), CopyCheck::Size), c.code)
            << c.what << ": " << std::strerror(c.code);
        EXPECT_TRUE(QDir(dir.filePath("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << c.what << ": nothing beside the target";
        QFile::setPermissions(dir.filePath("program"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

namespace {
// Every file under a folder (hidden ones too) with its bytes, links not followed.
std::map<QString, QByteArray> TreeOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.mid(folder.size())] = QFileInfo(path).isFile() ? ReadOrMissing(path) : QByteArray("<folder>");
    }
    return files;
}
}

// A file of the user's own is written through exactly what its ownership check judged: a link
// put in place after the check (a folder, the file, a home made meanwhile) redirects nothing, and
// the write says it was refused; without a change the file and its missing folders are made, and
// a link of the user's to the user's own file is written through.
TEST(AtomicFileWriter, UsersOwnFileIsWrittenThroughWhatWasChecked)
{
    struct Case {
        const char *name;
        const char *before;   // made before the write: "home/.mame/" a folder, "x=y" file x holding y, "x->y" a link
        std::function<void(const QString &base)> meanwhile;   // between the check and the write
        bool written;
        const char *readAt;   // where the new bytes are afterwards ("" nowhere)
    };
    const auto link = [](const char *from, const char *to) {
        return [=](const QString &base) {
            QDir().mkpath(QFileInfo(base + from).path());
            QFile::remove(base + from);
            ASSERT_TRUE(QFile::link(base + to, base + from));
        };
    };
    const Case cases[] = {
        {"new file and folders", "home/", nullptr, true, "home/.mame/mame.ini"},
        {"a link of the user's to the user's own file", "home/.mame/mame.ini->dotfiles/mame.ini", nullptr, true, "dotfiles/mame.ini"},
        {"the user's folder made a link after the check", "home/", link("/home/.mame", "/outside"), false, ""},
        {"the home and the link in it made after the check", "", link("/home/.mame", "/outside"), false, ""},
        {"an existing folder swapped for a link", "home/.mame/mame.ini=old",
         [](const QString &base) {
             ASSERT_TRUE(QDir().rename(base + "/home/.mame", base + "/home/.mame-old"));
             ASSERT_TRUE(QFile::link(base + "/outside", base + "/home/.mame"));
         },
         false, ""},
        {"the file swapped for a link", "home/.mame/mame.ini=old", link("/home/.mame/mame.ini", "/outside/mame.ini"), false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString base = tmp.path();
        WriteFile(base + "/outside/mame.ini", "system file");
        WriteFile(base + "/dotfiles/mame.ini", "dotfile");
        const QString before = QString::fromUtf8(c.before);
        if (before.contains("->")) {
            QDir().mkpath(QFileInfo(base + "/" + before.section("->", 0, 0)).path());
            ASSERT_TRUE(QFile::link(base + "/" + before.section("->", 1), base + "/" + before.section("->", 0, 0)));
        } else if (before.contains('=')) {
            WriteFile(base + "/" + before.section('=', 0, 0), before.section('=', 1).toUtf8());
        } else if (!before.isEmpty()) {
            QDir().mkpath(base + "/" + before);
        }
        const std::map<QString, QByteArray> outside = TreeOf(base + "/outside");
        QStringList checked;
        const FileWriteCheckedForTests hook([&](const QString &real) {
            checked << real;
            if (c.meanwhile)
                c.meanwhile(base);
        });
        const FileWriteResult result = WriteUsersOwnFile(base + "/home/.mame/mame.ini", "new");
        EXPECT_EQ(result.ok, c.written) << result.errorText.toStdString();
        EXPECT_EQ(result.notUsersOwn, !c.written);
        EXPECT_EQ(checked.size(), 1) << "the hook runs between the one check and the write";
        EXPECT_EQ(TreeOf(base + "/outside"), outside) << "nothing is written outside the user's folder";
        if (*c.readAt) {
            EXPECT_EQ(ReadOrMissing(base + "/" + c.readAt), "new");
        }
        if (before.contains("->")) {
            EXPECT_TRUE(QFileInfo(base + "/" + before.section("->", 0, 0)).isSymLink()) << "the link stays";
        }
    }
}

// The user's own file is removed by its name in the folder that was judged: a folder swapped for a
// link meanwhile removes nothing there; a read-only file, or one that is not the user's, stays.
TEST(AtomicFileWriter, UsersOwnFileRemoval)
{
    QTemporaryDir tmp;
    const QString base = tmp.path();
    WriteFile(base + "/home/ini/pacman.ini", "mine");
    WriteFile(base + "/outside/pacman.ini", "theirs");
    {
        const FileWriteCheckedForTests hook([&](const QString &) {
            ASSERT_TRUE(QDir().rename(base + "/home/ini", base + "/home/ini-old"));
            ASSERT_TRUE(QFile::link(base + "/outside", base + "/home/ini"));
        });
        const FileWriteResult removed = RemoveUsersOwnFile(base + "/home/ini/pacman.ini");
        EXPECT_FALSE(removed.ok);
        EXPECT_TRUE(removed.notUsersOwn);
    }
    EXPECT_EQ(ReadOrMissing(base + "/outside/pacman.ini"), "theirs");
    EXPECT_EQ(ReadOrMissing(base + "/home/ini-old/pacman.ini"), "mine");

    WriteFile(base + "/own/a.ini", "a");
    QFile::setPermissions(base + "/own/a.ini", QFile::ReadOwner);
    const FileWriteResult readOnly = RemoveUsersOwnFile(base + "/own/a.ini");
    EXPECT_TRUE(!readOnly.ok && readOnly.readOnly);
    EXPECT_EQ(ReadOrMissing(base + "/own/a.ini"), "a");
    WriteFile(base + "/own/b.ini", "b");
    EXPECT_TRUE(RemoveUsersOwnFile(base + "/own/b.ini").ok);
    EXPECT_FALSE(QFileInfo::exists(base + "/own/b.ini"));
    EXPECT_TRUE(RemoveUsersOwnFile(base + "/own/b.ini").ok) << "a missing file is no failure";
}

namespace {
constexpr uint LinkRuleOtherUser = 65534;

bool GiveLinkTo(const QString &path, uint owner)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}
}

// Every change of a file the program makes goes through a link only where no other user could
// have put it: another user's link in a folder others may write to (sticky as /tmp or not), or any
// link in another user's folder, is never written, removed or renamed through, on the way or as
// the file itself, nor one put in the way after the check; the file it leads to stays byte for
// byte, and the refusal is noted once for the user. Root's own link there, and any link in a folder
// only the user may write, are written through as before.
TEST(AtomicFileWriter, ALinkThatDoesNotCountIsNeverWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    const auto tree = [](const QString &base) {
        WriteFile(base + "/roots/secret.ini", "root's file\n");
        WriteFile(base + "/roots/folder/victim.ini", "root's other file\n");
        QDir().mkpath(base + "/roots/folder/sub");
        WriteFile(base + "/mine/source.zip", "a game\n");
        for (const auto &[folder, mode] : {std::pair{"/shared", 01777}, {"/open", 0777}, {"/mine", 0755}, {"/others", 0755}}) {
            QDir().mkpath(base + folder);
            ::chmod(QFile::encodeName(base + folder).constData(), mode_t(mode));
        }
        const struct {
            const char *link, *to;
            uint owner;
        } links[] = {
            {"/shared/nobody.ini", "/roots/secret.ini", LinkRuleOtherUser},
            {"/open/nobody.ini", "/roots/secret.ini", LinkRuleOtherUser},
            {"/others/roots.ini", "/roots/secret.ini", 0},
            {"/shared/nobodydir", "/roots/folder", LinkRuleOtherUser},
            {"/shared/roots.ini", "/roots/secret.ini", 0},
            {"/shared/rootsdir", "/roots/folder", 0},
            {"/mine/nobody.ini", "/roots/secret.ini", LinkRuleOtherUser},
        };
        for (const auto &l : links) {
            ASSERT_TRUE(QFile::link(base + l.to, base + l.link));
            ASSERT_TRUE(GiveLinkTo(base + l.link, l.owner));
        }
        ASSERT_TRUE(GiveLinkTo(base + "/others", LinkRuleOtherUser));
    };
    using Change = std::function<bool(const QString &base)>;
    const auto write = [](const char *path) {
        return Change([=](const QString &base) { return WriteFileAtomically(base + path, "the settings\r\n").ok; });
    };
    const struct Case {
        const char *what;
        const char *named;   // the file the refusal names
        Change change;
        bool counts;
        const char *changed;   // the file of root's that the change reaches where it counts
        std::function<void(const QString &base)> meanwhile = nullptr;   // between the check and the change
    } cases[] = {
        {"another user's link in a sticky folder others may write to", "/shared/nobody.ini", write("/shared/nobody.ini"), false, ""},
        {"another user's link in a folder anyone may write to", "/open/nobody.ini", write("/open/nobody.ini"), false, ""},
        {"root's link in another user's folder", "/others/roots.ini", write("/others/roots.ini"), false, ""},
        {"a file behind another user's link to a folder", "/shared/nobodydir/victim.ini", write("/shared/nobodydir/victim.ini"), false, ""},
        {"a list written as it is made", "/shared/nobody.ini",
         [](const QString &base) {
             AtomicFileWriter list(base + "/shared/nobody.ini", AtomicFileWriter::Sync::NoSync);
             return list.Write("line 1\r\n") && list.Write("line 2\r\n") && list.Commit();
         },
         false, ""},
        {"an emulator's output", "/shared/nobody.ini",
         [](const QString &base) {
             const int fd = OpenFileUnderLinkRule(base + "/shared/nobody.ini", O_WRONLY | O_CREAT | O_TRUNC);
             const bool ok = fd >= 0 && ::write(fd, "<mame/>\n", 8) == 8;
             if (fd >= 0)
                 ::close(fd);
             return ok;
         },
         false, ""},
        {"a copy of a small file", "/shared/nobody.ini",
         [](const QString &base) { return CopyFileAtomically(base + "/mine/source.zip", base + "/shared/nobody.ini").ok; }, false, ""},
        {"a checked copy of a game file", "/shared/nobodydir/victim.ini",
         [](const QString &base) {
             return CopyFileChecked(base + "/mine/source.zip", base + "/shared/nobodydir/victim.ini", CopyCheck::Size) == 0;
         },
         false, ""},
        {"a removal", "/shared/nobodydir/victim.ini",
         [](const QString &base) { return RemoveFileUnderLinkRule(base + "/shared/nobodydir/victim.ini").ok; }, false, ""},
        {"a rename onto a file", "/shared/nobodydir/victim.ini",
         [](const QString &base) { return RenameUnderLinkRule(base + "/mine/source.zip", base + "/shared/nobodydir/victim.ini") == 0; },
         false, ""},
        {"a removal of a folder", "/shared/nobodydir/sub",
         [](const QString &base) { return RemoveFolderUnderLinkRule(base + "/shared/nobodydir/sub"); }, false, ""},
        {"a folder made", "/shared/nobodydir/new",
         [](const QString &base) { return MakeFolderUnderLinkRule(base + "/shared/nobodydir/new") == 0; }, false, ""},
        {"a folder of the user's made a link after the check", "/mine/later/file.ini", write("/mine/later/file.ini"), false, "",
         [](const QString &base) {
             ASSERT_TRUE(QDir().rmdir(base + "/mine/later"));
             ASSERT_TRUE(QFile::link(base + "/roots/folder", base + "/mine/later"));
         }},
        {"root's link in a sticky folder", "", write("/shared/roots.ini"), true, "/roots/secret.ini"},
        {"another user's link in a folder only the user may write", "", write("/mine/nobody.ini"), true, "/roots/secret.ini"},
        {"a removal behind root's link to a folder", "",
         [](const QString &base) { return RemoveFileUnderLinkRule(base + "/shared/rootsdir/victim.ini").ok; }, true,
         "/roots/folder/victim.ini"},
    };
    QTemporaryDir program;
    const ProgramFolderScope scope(program.path() + "/");   // the partial copies' records
    TakeUntoldRefusedLinkWrites();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString base = QFileInfo(tmp.path()).canonicalFilePath();
        ::chmod(QFile::encodeName(base).constData(), 0755);
        tree(base);
        QDir().mkpath(base + "/mine/later");
        const std::map<QString, QByteArray> roots = TreeOf(base + "/roots");
        const FileWriteCheckedForTests hook([&](const QString &) {
            if (c.meanwhile)
                c.meanwhile(base);
        });
        EXPECT_EQ(c.change(base), c.counts);
        if (c.counts) {
            EXPECT_NE(ReadOrMissing(base + c.changed), roots.at(QString::fromLatin1(c.changed).mid(6))) << "the change went through";
            EXPECT_TRUE(QFileInfo(base + "/shared/roots.ini").isSymLink()) << "a link written through stays a link";
        } else {
            EXPECT_EQ(TreeOf(base + "/roots"), roots) << "root's files stay byte for byte";
        }
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (c.counts) {
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(told.size(), 1) << "the refusal is noted for the user";
        EXPECT_EQ(told.front().File, base + c.named);
        EXPECT_FALSE(told.front().Reason.isEmpty());
        if (!c.meanwhile) {
            EXPECT_FALSE(c.change(base));
            EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told once";
        }
        EXPECT_TRUE(WasRefusedLinkWriteTold(base + c.named));
    }
}

// A refusal is told once for each file and reason: a later failure of the same file for another
// reason (a full disk) is no refusal told already, and is told as any failure; the same refusal
// again is not told again, a refusal for another reason is.
TEST(AtomicFileWriter, ARefusalIsToldOnceForEachFileAndReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir tmp, roots;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const QString file = QDir::cleanPath(tmp.filePath("played.txt"));
    WriteFile(roots.filePath("played.txt"), "root's list\r\n");
    const auto plantLink = [&] {
        ASSERT_TRUE(QFile::link(roots.filePath("played.txt"), file));
        ASSERT_TRUE(GiveLinkTo(file, LinkRuleOtherUser));
    };
    TakeUntoldRefusedLinkWrites();

    plantLink();
    EXPECT_TRUE(WriteFileAtomically(file, "pacman=1\r\n").linkRefused);
    QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    const QString linkReason = told.front().Reason;
    EXPECT_TRUE(WasRefusedLinkWriteTold(file));
    EXPECT_TRUE(FilesNotToldOf({file}).isEmpty());

    ASSERT_TRUE(QFile::remove(file));
    {
        AtomicWriteDataTargetForTests device("/dev/full");
        const FileWriteResult full = WriteFileAtomically(file, "pacman=2\r\n");
        EXPECT_TRUE(full.diskFull);
    }
    EXPECT_FALSE(WasRefusedLinkWriteTold(file)) << "its last failure was the full disk";
    EXPECT_TRUE(RefusedLinkWriteReason(file).isEmpty());
    EXPECT_EQ(FilesNotToldOf({file}), QStringList{file}) << "a box of failed saves names it";

    plantLink();
    EXPECT_TRUE(WriteFileAtomically(file, "pacman=3\r\n").linkRefused);
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "that refusal was told";
    EXPECT_TRUE(WasRefusedLinkWriteTold(file));
    EXPECT_EQ(RefusedLinkWriteReason(file), linkReason);

    // The same file refused for another reason: its folder changed after the check.
    ASSERT_TRUE(QFile::remove(file));
    const FileWriteCheckedForTests hook([&](const QString &) {
        if (!QFileInfo(file).isSymLink())
            plantLink();
    });
    EXPECT_TRUE(WriteFileAtomically(file, "pacman=4\r\n").linkRefused);
    told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_NE(told.front().Reason, linkReason);
    EXPECT_EQ(ReadOrMissing(roots.filePath("played.txt")), "root's list\r\n");
}

// Where the file system refuses renameat2's RENAME_NOREPLACE (NFS and sshfs answer EINVAL), a
// rename that must not replace (a favourites profile's) still renames a file, never over another
// file, never through a link that does not count. Checked in a copy of the test program started
// for it, as the refusal cannot be taken back.
TEST(LinkRuleOperations, ARenameThatMustNotReplaceWorksWhereNoReplaceIsRefused)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZV_HELPER_NOREPLACE", "EINVAL");
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LinkRuleOperations.HelperRenamesWithoutNoReplace"});
    ASSERT_TRUE(helper.waitForFinished(120000));
    const QByteArray said = helper.readAll();
    EXPECT_EQ(helper.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("[  PASSED  ] 1 test.") && !said.contains("SKIPPED ]")) << said.toStdString();
}

TEST(LinkRuleOperations, HelperRenamesWithoutNoReplace)
{
    if (qEnvironmentVariable("ZV_HELPER_NOREPLACE").isEmpty())
        GTEST_SKIP() << "started only by ARenameThatMustNotReplaceWorksWhereNoReplaceIsRefused";
    ASSERT_TRUE(RefuseSystemCallFlags(SYS_renameat2, 4, RENAME_NOREPLACE, EINVAL));
    QTemporaryDir dir;
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    WriteFile(path("probe"), "x");
    ASSERT_NE(::renameat2(AT_FDCWD, QFile::encodeName(path("probe")).constData(), AT_FDCWD,
                          QFile::encodeName(path("probe2")).constData(), RENAME_NOREPLACE), 0);
    ASSERT_EQ(errno, EINVAL) << "the refusal is in place";

    WriteFile(path("Favorites.fav"), "pacman\r\n");
    EXPECT_EQ(RenameUnderLinkRule(path("Favorites.fav"), path("Arcade.fav"), false), 0);
    EXPECT_FALSE(QFileInfo::exists(path("Favorites.fav")));
    EXPECT_EQ(ReadOrMissing(path("Arcade.fav")), "pacman\r\n");

    WriteFile(path("Shooters.fav"), "galaga\r\n");
    EXPECT_EQ(RenameUnderLinkRule(path("Shooters.fav"), path("Arcade.fav"), false), EEXIST) << "never over another profile";
    EXPECT_EQ(ReadOrMissing(path("Shooters.fav")), "galaga\r\n");
    EXPECT_EQ(ReadOrMissing(path("Arcade.fav")), "pacman\r\n");

    ASSERT_TRUE(QFile::link(path("Arcade.fav"), path("own.lnk")));
    EXPECT_EQ(RenameUnderLinkRule(path("own.lnk"), path("moved.lnk"), false), 0);
    EXPECT_TRUE(QFileInfo(path("moved.lnk")).isSymLink()) << "a link is renamed as a link";
    EXPECT_FALSE(QFileInfo(path("own.lnk")).isSymLink());

    EXPECT_EQ(RenameUnderLinkRule(path("Arcade.fav"), path("Arcade.fav"), false), EEXIST);
    EXPECT_EQ(ReadOrMissing(path("Arcade.fav")), "pacman\r\n");

    if (geteuid() == 0) {
        // Another user's link to a folder of root's, in a folder anyone may write to.
        QTemporaryDir roots;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
        ASSERT_TRUE(QFile::link(roots.path(), path("profiles")));
        ASSERT_TRUE(GiveLinkTo(path("profiles"), LinkRuleOtherUser));
        EXPECT_EQ(RenameUnderLinkRule(path("Shooters.fav"), path("profiles/Shooters.fav"), false), EPERM);
        EXPECT_TRUE(QDir(roots.path()).isEmpty());
        EXPECT_EQ(ReadOrMissing(path("Shooters.fav")), "galaga\r\n");
    }
}
