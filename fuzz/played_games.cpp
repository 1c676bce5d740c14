// Played-games files (arcade and console lines): any file is indexed, a game's new line saved at
// the top reads back with its values and leaves every other line as it was, and a reset is saved.
#include "FuzzSupport.h"

#include "catalogue/PlayedGames.h"

namespace {

// Checks played-games files by comparing the lines on disk before and after a save. The lines are
// read first, every one goes through the parsers, and then one game's values are saved, as a
// console or an arcade line by the parity of the input size. Fresh indexes read the file again
// after the save and after the reset, so the checks don't rest on values held in memory.
QStringList Lines(const QString &path)
{
    QStringList lines;
    ReadTextLines(path, lines);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::WriteScratchFile(QStringLiteral("played/played.ini"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList before = Lines(path);
    PlayedGamesIndex index;
    fuzz::Check(index.Load(path), "an existing file loads");
    PlayedValues values;
    for (const QString &line : before) {
        // Above zero, not just found: a line starting with "=" would give an empty key.
        if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            (void)index.FindArcade(line.left(eq), values);
        (void)FindConsolePlayedLine(before, line.left(12), 1, 1);
        ParseConsolePlayedLine(QStringView(line), values);
        ParsePlayedRecord(QStringView(line), values);
    }

    // The values of the file's first line, as a game of either kind.
    PlayedValues wanted;
    // Without "=" indexOf gives -1, so the slice starts at 0 and the whole line is parsed; for
    // "a=5" it starts at 2 and leaves "5".
    if (!before.isEmpty())
        ParsePlayedRecord(QStringView(before.first()).sliced(before.first().indexOf(QLatin1Char('=')) + 1), wanted);
    AddPlay(wanted, 0x5A2B3C4D, 1234);
    const bool console = size % 2 == 1;
    // The key matters only for even sizes: 6 saves an arcade line with "nes", 4 one without it,
    // and 9 takes the console path.
    const QString key = ArcadePlayedKey(QStringLiteral("fuzzgame"), size % 3 == 0 ? QStringLiteral("nes") : QString());
    const QString fileName = QStringLiteral("Fuzz Game (USA).zip");
    const bool saved = console ? SaveConsolePlayedLine(path, fileName, 2, wanted) : SaveArcadePlayedLine(path, key, wanted);
    fuzz::Check(saved, "a played line saves");

    PlayedGamesIndex after;
    after.Load(path);
    PlayedValues read;
    fuzz::Check(console ? after.FindConsole(fileName, 2, read) : after.FindArcade(key, read), "the saved game is found");
    fuzz::Check(read.PlayCount == wanted.PlayCount && read.LastPlayed == wanted.LastPlayed && read.PlayTime == wanted.PlayTime,
                "the saved values read back");
    QStringList others = Lines(path);
    fuzz::Check(!others.isEmpty(), "the saved file holds the new line");
    // The new line is expected at the top; what remains is compared with the old lines.
    others.removeFirst();
    QStringList expected = before;
    const int old = console ? FindConsolePlayedLine(before, ConsolePlayedKey(fileName), 2, 0) : -1;
    if (console && old >= 0)
        expected.removeAt(old);
    if (!console)
        for (int i = 0; i < expected.size(); ++i)
            if (expected.at(i).startsWith(key + QLatin1Char('='))) {
                // Only the first line with this key is expected to go, so a duplicate further down
                // must still be in the file.
                expected.removeAt(i);
                break;
            }
    fuzz::Check(others == expected, "every other line stays as it was");

    PlayedGamesFileEdit edit;
    if (edit.Load(path)) {
        PlayedValues reset = wanted;
        const bool found = console ? edit.ResetConsole(fileName, 2, PlayedResetMode::TimesPlayed, reset)
                                   : edit.ResetArcade(key, PlayedResetMode::TimesPlayed, reset);
        fuzz::Check(found && reset.PlayCount == 0, "the saved game is reset");
        fuzz::Check(edit.Save(), "a reset saves");
        PlayedGamesIndex last;
        last.Load(path);
        PlayedValues end;
        fuzz::Check(console ? last.FindConsole(fileName, 2, end) : last.FindArcade(key, end), "the reset game is found");
        // This reset mode clears the play count but must leave the play time alone.
        fuzz::Check(end.PlayCount == 0 && end.PlayTime == wanted.PlayTime, "the reset reads back");
    }
    return 0;
}
