#include "conscomp/ConsoleFileMigrations.h"

#include "catalogue/ListFileText.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/LinkRuleOperations.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "core/uCommonCustom.h"

#include <functional>
#include <vector>

namespace {

// Byte offset of the character `index` (0-based) of a UTF-8 line, and the byte length of that
// character; -1 when the line is shorter. Files in the older 8-bit form count one byte per
// character, which the same walk gives for plain ASCII prefixes.
qsizetype CharOffset(const char *line, qsizetype size, int index, qsizetype &length)
{
    qsizetype at = 0;
    for (int n = 0; at < size; ++n) {
        qsizetype next = at + 1;
        while (next < size && (uchar(line[next]) & 0xC0) == 0x80)
            ++next;
        if (n == index) {
            length = next - at;
            return at;
        }
        at = next;
    }
    return -1;
}

// What one line asks for: delete the character at a byte offset of the line, leave it, or
// stop the walk.
struct LineStep {
    enum Kind { Keep, Delete, Stop } Action = Keep;
    qsizetype Offset = 0;
    qsizetype Length = 0;
};

// Walks the lines from the last to the first, skipping blank ones, and deletes what `step` asks
// for until it says stop. Line ends are kept as they were.
bool MigrateText(QByteArray &text, const std::function<LineStep(const char *, qsizetype)> &step)
{
    struct Line {
        qsizetype Start, Size;
    };
    std::vector<Line> lines;
    ForEachLineSpan(text, [&lines](qsizetype start, qsizetype size) { lines.push_back({start, size}); });
    const char *d = text.constData();
    std::vector<std::pair<qsizetype, qsizetype>> cuts;   // absolute offset, length; last line first
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (QByteArrayView(d + it->Start, it->Size).trimmed().isEmpty())
            continue;
        const LineStep s = step(d + it->Start, it->Size);
        if (s.Action == LineStep::Stop)
            break;
        if (s.Action == LineStep::Delete)
            cuts.emplace_back(it->Start + s.Offset, s.Length);
    }
    if (cuts.empty())
        return false;
    // Cuts run from the end of the text backwards, so earlier offsets stay valid.
    for (const auto &[offset, length] : cuts)
        text.remove(offset, length);
    return true;
}

// Deletes character `index` unless it is `keep`; a line whose character `index` is `stopAt` ends
// the walk. Lines too short to have the character are left alone.
LineStep DeleteCharUnless(const char *line, qsizetype size, int index, char stopAt)
{
    qsizetype length = 0;
    const qsizetype at = CharOffset(line, size, index, length);
    if (at < 0)
        return {};
    if (line[at] == stopAt)
        return {LineStep::Stop};
    return {LineStep::Delete, at, length};
}

using TextMigration = bool (*)(QByteArray &);

void MigrateFile(const QString &path, TextMigration migrate, ConsoleMigrationReport &report)
{
    if (path.isEmpty())
        return;
    // Read as the program reads its own files: one another user put there is left alone.
    const OwnFileContent content = ReadOwnFile(path);
    if (!content.Data || content.Data->isEmpty())
        return;
    QByteArray text = *content.Data;
    if (!migrate(text))
        return;
    // A new file replaces the old one by rename: list files may be mapped by a running load.
    if (WriteFileAtomically(path, text, nullptr))
        ++report.ChangedFiles;
    else
        report.FailedFiles.append(path);
}

ConsoleMigrationReport MigrateEverySystem(const std::function<QString(int)> &pathOf, TextMigration migrate)
{
    ConsoleMigrationReport report;
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        MigrateFile(pathOf(system), migrate, report);
    return report;
}

}  // namespace

bool MigratePlayedGamesText(QByteArray &text)
{
    return MigrateText(text, [](const char *line, qsizetype size) -> LineStep {
        const qsizetype end = QByteArrayView(line, size).indexOf("/>");
        if (end < 0)
            return {LineStep::Stop};
        const qsizetype after = end + 2;
        qsizetype length = 0;
        const qsizetype at = CharOffset(line + after, size - after, 1, length);
        if (at < 0 || line[after + at] == ' ')
            return {};
        // The older form carries one character between the media digit and the blank; a line
        // without that blank is not in it, and deleting from it again at every start would eat
        // its play count.
        if (after + at + length >= size || line[after + at + length] != ' ')
            return {};
        return {LineStep::Delete, after + at, length};
    });
}

bool MigrateConsoleGamesListText(QByteArray &text)
{
    return MigrateText(text, [](const char *line, qsizetype size) { return DeleteCharUnless(line, size, 4, '<'); });
}

bool MigrateGamesExtraDataText(QByteArray &text)
{
    return MigrateText(text, [](const char *line, qsizetype size) { return DeleteCharUnless(line, size, 1, '<'); });
}

ConsoleMigrationReport MigratePlayedGamesFiles()
{
    return MigrateEverySystem(GetSystemPlayedGamesFileName, MigratePlayedGamesText);
}

ConsoleMigrationReport MigrateConsoleGamesLists()
{
    return MigrateEverySystem(
        [](int system) {
            const QString file = SystemGamesListFile(system);
            return file.isEmpty() ? QString() : GamesListFolder(2, 0) + file;
        },
        MigrateConsoleGamesListText);
}

ConsoleMigrationReport MigrateGamesExtraDataFiles()
{
    return MigrateEverySystem(GetGamesExtraDataFileName, MigrateGamesExtraDataText);
}

ConsoleMigrationReport MigrateConsoleFiles()
{
    ConsoleMigrationReport report;
    for (const ConsoleMigrationReport &part :
         {MigratePlayedGamesFiles(), MigrateConsoleGamesLists(), MigrateGamesExtraDataFiles()}) {
        report.ChangedFiles += part.ChangedFiles;
        report.FailedFiles += part.FailedFiles;
    }
    return report;
}
