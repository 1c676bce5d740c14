/*
 * Fills in and stores game details through one text file per system, whose path the caller
 * supplies as a function. Loading and saving meet on one key, media kind plus file name in lower
 * case, which LineKey cuts from a stored line and GameKey builds from a row. Loading indexes a
 * system's lines by that key; saving uses it to drop the old lines of the edited games before
 * their new ones are appended.
 */
#include "conscomp/GamesEditorData.h"

#include "catalogue/GameExtraData.h"
#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>

#include <cerrno>

namespace {

// The file's non-blank lines; none when it is not there. *error (when given) takes the error
// number when it is there but cannot be read: another user's file where others may write, a pipe.
QStringList ReadExtraDataLines(const QString &path, int *error = nullptr)
{
    QStringList lines;
    if (error)
        *error = 0;
    if (path.isEmpty())
        return lines;
    const OwnFileContent content = ReadOwnFile(path);
    // A missing file counts as an empty one, so saving can go on and create it; other read errors
    // are passed on.
    if (error)
        *error = content.Data || content.Error == ENOENT ? 0 : content.Error;
    if (!content.Data)
        return lines;
    for (const QByteArray &raw : content.Data->split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

// The key a line starts with: media digit + "<file>" name "/>", compared without case.
QString LineKey(const QString &line)
{
    const qsizetype end = line.indexOf(QLatin1String("/>"));
    return end < 0 ? line.toLower() : line.left(end + 2).toLower();
}

QString GameKey(const EditorGame &g)
{
    return (QString::number(g.MediaKind) + QStringLiteral("<file>") + g.FileName + QStringLiteral("/>")).toLower();
}

} // namespace

void LoadEditorExtraData(std::vector<EditorGame> &games, const ExtraDataFileFor &fileFor)
{
    std::map<int, QHash<QString, QString>> bySystem;
    for (EditorGame &g : games) {
        // One filled field is enough to keep the row as it is.
        if (!g.Year.isEmpty() || !g.Manufacturer.isEmpty() || !g.Players.isEmpty())
            continue;
        auto it = bySystem.find(g.System);
        if (it == bySystem.end()) {
            QHash<QString, QString> index;
            for (const QString &line : ReadExtraDataLines(fileFor(g.System))) {
                const QString key = LineKey(line);
                // With duplicate keys the first line in the file wins.
                if (!index.contains(key))
                    index.insert(key, line);
            }
            it = bySystem.emplace(g.System, std::move(index)).first;
        }
        const auto found = it->second.constFind(GameKey(g));
        if (found == it->second.constEnd())
            continue;
        GameExtraData data;
        if (!ReadGameExtraData(QStringList{*found}, g.FileName, g.MediaKind, data))
            continue;
        // An empty stored title leaves the row's own title in place.
        if (!data.Title.isEmpty())
            g.Title = data.Title;
        g.Year = data.Year;
        g.Manufacturer = data.Manufacturer;
        g.Players = data.Players;
    }
}

bool SaveEditorExtraData(const std::vector<EditorGame> &games, const ExtraDataFileFor &fileFor, QStringList *failed)
{
    // The pointers refer to elements of games, which must not be resized while they are in use.
    std::map<int, std::vector<const EditorGame *>> bySystem;
    for (const EditorGame &g : games)
        bySystem[g.System].push_back(&g);
    bool ok = true;
    for (const auto &[system, list] : bySystem) {
        const QString path = fileFor(system);
        if (path.isEmpty())
            continue;
        QSet<QString> held;
        for (const EditorGame *g : list)
            held.insert(GameKey(*g));
        QStringList lines;
        // A file that is there but was not read is not rewritten without the lines it holds.
        int unread = 0;
        const QStringList old = ReadExtraDataLines(path, &unread);
        if (unread != 0) {
            ok = false;
            if (failed)
                *failed << path;
            continue;
        }
        // Games held here move to the end: with lines A and B and only A in the editor, the result
        // is B, A.
        for (const QString &line : old)
            if (!held.contains(LineKey(line)))
                lines << line;
        for (const EditorGame *g : list) {
            GameExtraData data{g->Title, g->Year, g->Manufacturer, g->Players};
            const QString line = GameExtraDataLine(g->FileName, g->MediaKind, data);
            if (!line.isEmpty())
                lines << line;
        }
        // The comparison is by order too, but blank lines and line ends alone cause no write.
        if (lines == old && (QFileInfo::exists(path) || lines.isEmpty()))
            continue;
        QByteArray text;
        for (const QString &line : lines)
            text += line.toUtf8() + "\r\n";
        ForceFileFolder(path);
        if (!WriteFileAtomically(path, text, nullptr)) {
            ok = false;
            if (failed)
                *failed << path;
        }
    }
    return ok;
}
