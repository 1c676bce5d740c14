/*
 * Runs whole-file writers against a device that refuses all data, then again on a normal disk, and
 * compares the user's file before and after. A second test fills a tiny tmpfs and checks that
 * CheckListOutput tells a full disk, a missing file and a cut file apart. There the order matters:
 * each state is read while the mount is in the matching condition, and compared only after the
 * unmount.
 */
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/ListFileText.h"
#include "catalogue/PlayedGames.h"
#include "core/AtomicFileWriter.h"
#include "core/IniFile.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>

// Every family of whole-file writers, on a disk that takes no more bytes: each answers false with
// the system's reason and the user's file keeps every byte it had.
TEST(FullDiskWriters, FailedWriteKeepsTheOldFileAndAnswersFalse)
{
    const QByteArray old = "[Images]\r\nCategory=2\r\n\r\n; the user's own lines\r\n";
    struct Case {
        const char *family;
        std::function<bool(const QString &path, QString *error)> write;
    };
    const Case cases[] = {
        {"settings file", [](const QString &path, QString *error) {
             IniFile ini(path);
             ini.WriteString("Images", "Category", "3");
             return ini.UpdateFile(error);
         }},
        {"favorites profile", [](const QString &path, QString *error) {
             FavoritesFile profile;
             profile.Load(path, true);
             profile.Add(QStringLiteral("pacman=MAME"));
             return profile.Save(error);
         }},
        {"whole list file", [](const QString &path, QString *error) {
             return WriteListFile(path, QByteArray(200000, 'r'), error);
         }},
        {"streamed list file", [](const QString &path, QString *error) {
             // Results of AddLine are not looked at, so a failure on the way has to surface in
             // Commit. 100000 lines of 37 characters make 3.7 MB before line ends.
             StreamedListFile file(path);
             for (int i = 0; i < 100000; ++i)
                 file.AddLine("romname 12345678 00000000000000000000");
             return file.Commit(error);
         }},
        {"text lines", [](const QString &path, QString *error) {
             return WriteTextLines(path, {QStringLiteral("001 game.zip"), QStringLiteral("002 other.zip")}, error);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("user.txt");
        WriteFile(path, old);
        QString error;
        bool ok;
        {
            // On Linux, writing to /dev/full fails with ENOSPC. The inner block ends the
            // redirection, so the second write below reaches the real disk.
            AtomicWriteDataTargetForTests device("/dev/full");
            ok = c.write(path, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
        // QDir::Hidden is included so that a leftover with a leading dot would be listed too.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"user.txt"}) << "no temporary file stays";

        // The same writer on a disk with room does replace the file.
        error.clear();
        EXPECT_TRUE(c.write(path, &error)) << error.toStdString();
        EXPECT_NE(ReadFile(path), old);
    }
}

// An emulator's list output cut off by a full games folder is reported as a full disk, not as an
// incomplete output of the emulator.
TEST(FullDiskWriters, CutListOutputOnAFullDiskSaysSo)
{
    QTemporaryDir tmp;
    const QString mountPoint = tmp.filePath("small");
    QDir().mkpath(mountPoint);
    // Mounting needs privileges, so the test skips instead of failing without them. At 4 MB,
    // roughly a thousand blocks of 4096 bytes fill it.
    if (::mount("zvtest", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    const QString output = mountPoint + QStringLiteral("/mame_listxml.xml");
    {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n");
        const QByteArray machine(4096, 'm');
        // The flush pushes QFile's buffer to the system on each turn; without it a write could
        // look complete while its bytes were still only in memory.
        while (file.write(machine) == machine.size() && file.flush()) {
        }
    }
    const ListOutputState full = CheckListOutput(output, ListOutputKind::Xml);
    // Removing the file gives the space back, so the next two checks run with room.
    QFile::remove(output);
    const ListOutputState withRoom = CheckListOutput(output, ListOutputKind::Xml);
    WriteFile(output, "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n<machine");
    const ListOutputState cutWithRoom = CheckListOutput(output, ListOutputKind::Xml);
    ::umount(mountPoint.toLocal8Bit().constData());

    EXPECT_EQ(full, ListOutputState::DiskFull);
    EXPECT_EQ(withRoom, ListOutputState::Missing);
    EXPECT_EQ(cutWithRoom, ListOutputState::Incomplete) << "a cut output with room left is the emulator's";
}
