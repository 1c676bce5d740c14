#include "core/AtomicFileWriter.h"
#include "core/LeftoverTemporaryFiles.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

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

// What a killed writer leaves is removed at the next start: only the writer's own hidden
// temporary names, only when old enough that no running writer can own them, down to the depth
// asked, and never through a link to a folder elsewhere.
TEST(AtomicFileWriter, LeftoverTemporaryFilesAreRemoved)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    struct Case {
        const char *file;
        bool aged;
        bool removed;
    };
    const Case cases[] = {
        {".Zorvane.ini.tmp1z141z3", true, true},
        {"ini_files/.lightmode.ini.tmpa", true, true},
        {"arcade/mame_softwarelist_games/.nes.zv.tmp0k2", true, true},
        {"a/b/c/.deep.ini.tmp5", true, true},           // depth 3
        {"a/b/c/d/.deeper.ini.tmp5", true, false},      // below the depth asked
        {".favorites.txt.tmp9x", false, false},         // a write that may still be running
        {"Zorvane.ini", true, false},
        {"notes.tmp12", true, false},                   // not hidden: the user's own file
        {".notes.tmp", true, false},                    // no number after ".tmp"
        {".list.zv.tmpABC", true, false},               // letters the writer never uses
        {".list.zv.tmp12345678", true, false},          // longer than a 32-bit number
        {"linked/.other.ini.tmp7", true, false},        // a link to a folder elsewhere
    };
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("linked")));
    for (const Case &c : cases) {
        const QString path = QString::fromLatin1(c.file).startsWith("linked/")
                                 ? elsewhere.filePath(QString::fromLatin1(c.file).mid(7))
                                 : dir.filePath(QString::fromLatin1(c.file));
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, "partial");
        if (c.aged) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    int expected = 0;
    for (const Case &c : cases)
        expected += c.removed ? 1 : 0;
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.path(), 3), expected);
    for (const Case &c : cases) {
        const QString path = QString::fromLatin1(c.file).startsWith("linked/")
                                 ? elsewhere.filePath(QString::fromLatin1(c.file).mid(7))
                                 : dir.filePath(QString::fromLatin1(c.file));
        EXPECT_EQ(QFile::exists(path), !c.removed) << c.file;
    }

    // A writer's temporary file carries a name the clean-up recognises.
    const QString target = dir.filePath("named.ini");
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Open());
    const QStringList hidden = QDir(dir.path()).entryList({".named.ini.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.path(), 0, -60), 2) << "with no age limit: the open one and the fresh one";
}

// A killed copy or move leaves hidden ".zvcopy-" files and folders beside its targets: they go
// once nothing has touched them for a while, whatever their depth asked for, never through a
// link, and a copy still being written stays.
TEST(AtomicFileWriter, LeftoverCopiesAreRemoved)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    auto put = [](const QString &path, bool aged, const QDateTime &when) {
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, "partial");
        if (aged) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
        }
    };
    struct Case {
        const char *path;
        bool aged;
        bool removed;
    } cases[] = {
        {"MAME/.zvcopy-a1B2c3", true, true},                     // a file cut short
        {"MAME/chd_files/.zvcopy-Xy12Zz", true, true},
        {"Atari 400-800-XL/flop/.zvcopy-q9w8e7", true, true},
        {"MAME/.zvcopy-kinst/kinst.chd", true, true},            // a folder set cut short, whole
        {"MAME/.zvcopy-Rr00Tt", false, false},                    // a copy that may still run
        {"MAME/puckman.zip", true, false},
        {"MAME/.zvcopy-", true, false},                           // nothing after the prefix
        {"a/b/c/d/.zvcopy-deep01", true, false},                  // below the depth asked
    };
    for (const Case &c : cases)
        put(dir.filePath(QString::fromLatin1(c.path)), c.aged, old);
    // A folder whose newest file is fresh is still being written.
    put(dir.filePath("MAME/.zvcopy-sf2/old.bin"), true, old);
    put(dir.filePath("MAME/.zvcopy-sf2/new.bin"), false, old);
    put(elsewhere.filePath(".zvcopy-keep01"), true, old);
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("MAME/linked")));
    // A folder's own time is that of its last entry made or renamed.
    const struct timespec times[2] = {{old.toSecsSinceEpoch(), 0}, {old.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("MAME/.zvcopy-kinst")).constData(), times, 0), 0);

    EXPECT_EQ(RemoveLeftoverCopies(dir.path(), 3), 4);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.path))), !c.removed) << c.path;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("MAME/.zvcopy-kinst")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("MAME/.zvcopy-sf2/old.bin")));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(".zvcopy-keep01"))) << "a link to a folder is not entered";
}
