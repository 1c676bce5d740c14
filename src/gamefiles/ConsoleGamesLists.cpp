/*
 * Builds the key that marks a game's line in a console games list, and removes the lines that hold
 * given keys. The removal reads the whole list, splits it into ranges, marks at most one line per
 * key and writes the unmarked ones back in a single replacement. The file is rewritten only when
 * some line matched.
 */
#include "gamefiles/ConsoleGamesLists.h"

#include "catalogue/GameRecord.h"
#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"

#include <cerrno>

#include <vector>

QByteArray ConsoleGameListKey(const GameRecord &game)
{
    return ConsoleGamesListKey(game.ConsoleSystem, game.MediaKind, game.SetName);
}

QByteArray ConsoleGamesListKey(int consoleSystem, int mediaKind, const QString &fileName)
{
    return QString::asprintf("%03u%u", unsigned(consoleSystem), unsigned(mediaKind)).toLatin1()
           + QByteArrayLiteral("<file>") + fileName.toUtf8() + QByteArrayLiteral("/>");
}

ConsoleListRemovalResult RemoveGamesFromConsoleList(const QString &listFile, const QList<QByteArray> &keys)
{
    ConsoleListRemovalResult result;
    // A list the link rule refuses is taken as absent, as the loading took it.
    const OwnFileContent file = ReadOwnFile(listFile);
    if (file.Error == ENOENT || file.Error == EPERM || file.Error == EISDIR) {
        result.Outcome = ConsoleListRemoval::FileMissing;
        return result;
    }
    // Other read errors also come back as WriteFailed, with the text of the read.
    if (!file.Data) {
        result.Outcome = ConsoleListRemoval::WriteFailed;
        result.ErrorText = file.ErrorText;
        return result;
    }
    const QByteArray &text = *file.Data;

    // Lines as [start, end) with their line ends, so the kept ones are written back unchanged.
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lf = text.indexOf('\n', start);
        // A last line without a line feed ends at the text's size: "ab\ncd" gives [0,3) and [3,5).
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        lines.emplace_back(start, end);
        start = end;
    }
    std::vector<bool> removed(lines.size(), false);
    for (const QByteArray &key : keys) {
        // Every line contains an empty key, so it would remove an unrelated line.
        if (key.isEmpty())
            continue;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Lines already marked are passed over, so a key given twice removes two matching
            // lines if the list has them.
            if (removed[i])
                continue;
            const QByteArrayView line(text.constData() + lines[i].first, lines[i].second - lines[i].first);
            if (line.contains(key)) {
                removed[i] = true;
                ++result.RemovedLines;
                break;
            }
        }
    }
    if (result.RemovedLines == 0)
        return result;
    // Checked only after a match, so a read-only list without the games is no error.
    if (IsReadOnlyFileW(listFile)) {
        result.Outcome = ConsoleListRemoval::WriteFailed;
        result.ErrorText = QStringLiteral("Cannot write file \"%1\". The file is read-only.").arg(listFile);
        result.RemovedLines = 0;
        return result;
    }
    QByteArray out;
    out.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (!removed[i])
            out.append(text.constData() + lines[i].first, lines[i].second - lines[i].first);
    const FileWriteResult written = WriteFileAtomically(listFile, out);
    if (!written) {
        result.Outcome = ConsoleListRemoval::WriteFailed;
        result.ErrorText = written.errorText;
        // The count so far covered marked lines only, and a failed write must not report them as
        // removed.
        result.RemovedLines = 0;
        return result;
    }
    result.Outcome = ConsoleListRemoval::Removed;
    return result;
}
