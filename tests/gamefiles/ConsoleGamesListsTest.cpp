// Taking console games out of their games-list file: only the chosen lines go, the rest of the
// file stays byte for byte, and a file that cannot be rewritten is reported.

#include "catalogue/GameRecord.h"
#include "core/AtomicFileWriter.h"
#include "gamefiles/ConsoleGamesLists.h"

#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes a games list into a temporary folder, hands RemoveGamesFromConsoleList the keys
// of the games to take out, and compares the outcome and the file's bytes afterwards. The keys
// come from ConsoleGameListKey, fed with records that ConsoleGame fills with a system, a media
// kind and a file name. One test covers which lines go, the other a file that is missing, cannot
// be written in full or is read-only.
GameRecord ConsoleGame(int system, int media, const QString &file)
{
    GameRecord g;
    g.GameKind = 1;
    g.ConsoleSystem = quint8(system);
    g.MediaKind = quint8(media);
    g.SetName = file;
    return g;
}

}   // namespace

TEST(ConsoleGamesLists, RemovesTheFirstLineOfEachGameOnly)
{
    const GameRecord smb = ConsoleGame(12, 1, "Super Game (USA).zip");
    const GameRecord accented = ConsoleGame(12, 1, "Jogo Ação (Brazil).zip");
    const GameRecord other = ConsoleGame(12, 2, "Super Game (USA).zip");   // same name, other media
    // The key is the start of a list line up to the end of its file field, so the size that
    // follows plays no part in finding the game.
    EXPECT_EQ(ConsoleGameListKey(smb), "0121<file>Super Game (USA).zip/>");

    const QByteArray head = "0121<file>Alpha.zip/><size>10/>\r\n";
    const QByteArray smbLine = "0121<file>Super Game (USA).zip/><size>20/>\r\n";
    const QByteArray accentedLine = "0121<file>Jogo Ação (Brazil).zip/><size>5/>\r\n";
    // This line ends in a bare line feed while the others use CR LF, so a rewrite that evened out
    // the line ends would show in the comparison.
    const QByteArray discLine = "0122<file>Super Game (USA).zip/><size>30/>\n";
    const QByteArray tail = "0121<file>Zeta.zip/><size>1/>";   // no line end at the very end

    // The file starts as six lines, with the smb line twice. Each key takes out one line: the disc
    // key and the smb key given twice remove three, leaving head, accentedLine and tail.
    struct Case {
        const char *what;
        QList<QByteArray> keys;
        ConsoleListRemoval outcome;
        int removed;
        QByteArray expected;
    } cases[] = {
        {"a game listed twice loses its first line", {ConsoleGameListKey(smb)}, ConsoleListRemoval::Removed, 1,
         head + accentedLine + smbLine + discLine + tail},
        {"a non-ASCII name is found in UTF-8", {ConsoleGameListKey(accented)}, ConsoleListRemoval::Removed, 1,
         head + smbLine + smbLine + discLine + tail},
        {"several games at once, each once", {ConsoleGameListKey(other), ConsoleGameListKey(smb), ConsoleGameListKey(smb)},
         ConsoleListRemoval::Removed, 3, head + accentedLine + tail},
        {"a game not listed changes nothing", {ConsoleGameListKey(ConsoleGame(13, 1, "Super Game (USA).zip"))},
         ConsoleListRemoval::NotListed, 0, head + smbLine + accentedLine + smbLine + discLine + tail},
    };
    for (const Case &c : cases) {
        QTemporaryDir tmp;
        const QString file = tmp.filePath("nes.zv");
        WriteFile(file, head + smbLine + accentedLine + smbLine + discLine + tail);
        const ConsoleListRemovalResult r = RemoveGamesFromConsoleList(file, c.keys);
        EXPECT_EQ(r.Outcome, c.outcome) << c.what;
        EXPECT_EQ(r.RemovedLines, c.removed) << c.what;
        EXPECT_EQ(ReadFile(file), c.expected) << c.what;
    }
}

TEST(ConsoleGamesLists, MissingAndReadOnlyFilesAreReported)
{
    QTemporaryDir tmp;
    // The key matches the first line of the list written below, so the failures there come from
    // the writing and not from a game that is not listed.
    const QList<QByteArray> keys{ConsoleGameListKey(ConsoleGame(12, 1, "A.zip"))};
    EXPECT_EQ(RemoveGamesFromConsoleList(tmp.filePath("none.zv"), keys).Outcome, ConsoleListRemoval::FileMissing);

    const QString file = tmp.filePath("nes.zv");
    const QByteArray text = "0121<file>A.zip/>\r\n0121<file>B.zip/>\r\n";
    WriteFile(file, text);
    {
        // Writes to /dev/full fail with "no space left". The object lives only in this block, so
        // the read-only case below runs without it.
        AtomicWriteDataTargetForTests full(QStringLiteral("/dev/full"));
        const ConsoleListRemovalResult r = RemoveGamesFromConsoleList(file, keys);
        EXPECT_EQ(r.Outcome, ConsoleListRemoval::WriteFailed) << "a full disk is a failure, not a removal";
        EXPECT_FALSE(r.ErrorText.isEmpty());
        EXPECT_EQ(ReadFile(file), text);
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    const ConsoleListRemovalResult r = RemoveGamesFromConsoleList(file, keys);
    EXPECT_EQ(r.Outcome, ConsoleListRemoval::WriteFailed);
    EXPECT_EQ(r.RemovedLines, 0);
    EXPECT_TRUE(r.ErrorText.contains(file)) << r.ErrorText.toStdString();
    EXPECT_EQ(ReadFile(file), text) << "a read-only list is never rewritten";
}
