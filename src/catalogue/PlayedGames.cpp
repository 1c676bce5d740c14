/*
 * Keeps play count, last-played time and play time per game as text lines, one game to a line, in
 * two forms: console lines keyed by file name and media digit, arcade lines keyed by the text
 * before "=". Lookups go through an index built once from the file, a single finished play is
 * saved by reading, changing and rewriting the whole file, and resets are collected in memory
 * until saved. In all of them the first line for a game counts, and saving a play puts its line at
 * the top. The parsers change just the fields they find, so callers pass in values already
 * initialised.
 */
#include "catalogue/PlayedGames.h"

#include "core/AtomicFileWriter.h"
#include "core/TextLines.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/uCommonCustom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Text that is no number, is negative or exceeds 64 bits gives 0, so a damaged field reads as
// never played.
quint64 ToUInt64(QStringView text)
{
    bool ok = false;
    const quint64 v = text.trimmed().toULongLong(&ok);
    return ok ? v : 0;
}

// Console search text: "<file>" name "/>" + media digit + " ".
QString ConsoleSearchText(const QString &fileName, int mediaKind)
{
    // The closing space ends the media number, so a search for medium 1 doesn't match a line for
    // medium 12.
    return ConsolePlayedKey(fileName) + QString::number(mediaKind) + QLatin1Char(' ');
}

QString ArcadeKeyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

}  // namespace

QString GetSystemPlayedGamesFileName(int system)
{
    // Other systems get an empty name, which callers must check before using it as a path.
    if (!IsConsoleSystemNumber(system))
        return QString();
    return GetConsoleComputerFolder() + QStringLiteral("played_games/") + SystemGamesListFile(system);
}

QString ConsolePlayedKey(const QString &fileName)
{
    return QStringLiteral("<file>") + fileName + QStringLiteral("/>");
}

QString ConsolePlayedLine(const QString &fileName, int mediaKind, const PlayedValues &v)
{
    return ConsoleSearchText(fileName, mediaKind) + QString::number(v.PlayCount) + QLatin1Char(';')
           + QString::number(v.LastPlayed) + QLatin1Char(';') + QString::number(v.PlayTime);
}

QString ArcadePlayedKey(const QString &setName, const QString &softwareList)
{
    return softwareList.isEmpty() ? setName : softwareList + QLatin1Char('\\') + setName;
}

QString ArcadePlayedLine(const QString &key, const PlayedValues &v)
{
    return key + QLatin1Char('=') + QString::number(v.PlayCount) + QLatin1Char(';') + QString::number(v.LastPlayed)
           + QLatin1Char(';') + QString::number(v.PlayTime);
}

// With keyForm 0 the key is already wrapped by ConsolePlayedKey; with any other value it is the
// bare file name and is wrapped here. The match is case-sensitive and may start anywhere in the
// line.
int FindConsolePlayedLine(const QStringList &lines, const QString &key, int mediaKind, int keyForm)
{
    const QString search = keyForm == 0 ? key + QString::number(mediaKind) + QLatin1Char(' ')
                                        : ConsoleSearchText(key, mediaKind);
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(search))
            return i;
    return -1;
}

void ParseConsolePlayedLine(QStringView line, PlayedValues &v)
{
    if (line.isEmpty())
        return;
    const qsizetype end = line.indexOf(u"/>");
    if (end < 0)
        return;
    QStringView rest = line.sliced(end + 2);
    // Skips the media digit and the space after it, so this holds for one-digit media numbers.
    rest = rest.size() >= 2 ? rest.sliced(2) : QStringView();
    const qsizetype first = rest.indexOf(u';');
    if (first < 0) {
        v.PlayCount = quint32(ToUInt64(rest));
        return;
    }
    v.PlayCount = quint32(ToUInt64(rest.first(first)));
    rest = rest.sliced(first + 1);
    const qsizetype second = rest.indexOf(u';');
    v.LastPlayed = qint32(rest.first(second < 0 ? rest.size() : second).trimmed().toInt());
    if (second >= 0)
        v.PlayTime = ToUInt64(rest.sliced(second + 1));
}

// Takes the part after "=", such as "5;1700;60000", with the same rule that absent fields keep
// their old values.
void ParsePlayedRecord(QStringView value, PlayedValues &v)
{
    if (value.isEmpty())
        return;
    // A title may follow the numbers; left in place it would make the last number unreadable and
    // so 0.
    if (const qsizetype title = value.indexOf(u"<title>"); title >= 0)
        value = value.first(title);
    const qsizetype first = value.indexOf(u';');
    if (first < 0) {
        v.PlayCount = quint32(ToUInt64(value));
        return;
    }
    v.PlayCount = quint32(ToUInt64(value.first(first)));
    const QStringView rest = value.sliced(first + 1);
    const qsizetype second = rest.indexOf(u';');
    if (second < 0) {
        v.LastPlayed = qint32(rest.trimmed().toInt());
        return;
    }
    v.LastPlayed = qint32(rest.first(second).trimmed().toInt());
    v.PlayTime = ToUInt64(rest.sliced(second + 1));
}

bool PlayedGamesIndex::Load(const QString &fileName)
{
    Clear();
    if (!ReadTextLines(fileName, lines_))
        return false;
    // Walked bottom-up so that the first of two lines for one game is the one kept, as a
    // top-down search would find it.
    for (int i = int(lines_.size()) - 1; i >= 0; --i) {
        const QString &line = lines_.at(i);
        if (line.startsWith(QLatin1String("<file>"))) {
            const qsizetype end = line.indexOf(QLatin1String("/>"));
            // The key runs to the one character after "/>", the form FindConsole builds without
            // the trailing space. A line that stops at "/>" has no media digit and is left out.
            if (end >= 0 && line.size() >= end + 3)
                console_.insert(line.left(end + 3), i);
        } else if (const QString key = ArcadeKeyOf(line); !key.isEmpty()) {
            arcade_.insert(key, i);
        }
    }
    return true;
}

bool PlayedGamesIndex::FindConsole(const QString &fileName, int mediaKind, PlayedValues &values) const
{
    const QString key = ConsolePlayedKey(fileName) + QString::number(mediaKind);
    const auto it = console_.constFind(key);
    if (it == console_.constEnd())
        return false;
    ParseConsolePlayedLine(lines_.at(*it), values);
    return true;
}

bool PlayedGamesIndex::FindArcade(const QString &key, PlayedValues &values) const
{
    const auto it = arcade_.constFind(key);
    if (it == arcade_.constEnd())
        return false;
    const QString &line = lines_.at(*it);
    // The key was cut from this very line at its "=", so skipping one character more can't run
    // past the end.
    ParsePlayedRecord(QStringView(line).sliced(key.size() + 1), values);
    return true;
}

// Count and play time add up while the last-played time is replaced: 3 plays and 60000 ms plus a
// play of 5000 ms give 4 and 65000.
void AddPlay(PlayedValues &values, qint32 now, quint64 elapsedMs)
{
    ++values.PlayCount;
    values.LastPlayed = now;
    values.PlayTime += elapsedMs;
}

bool SaveConsolePlayedLine(const QString &path, const QString &fileName, int mediaKind, const PlayedValues &values)
{
    QStringList lines;
    // A file that isn't there yet starts as an empty list. Any other read error stops here, since
    // writing on would replace all existing records with this single line.
    if (int error = 0; !ReadTextLines(path, lines, &error) && error != ENOENT)
        return false;
    const int at = FindConsolePlayedLine(lines, ConsolePlayedKey(fileName), mediaKind, 0);
    if (at >= 0)
        lines.removeAt(at);
    lines.prepend(ConsolePlayedLine(fileName, mediaKind, values));
    return WriteTextLines(path, lines);
}

bool SaveArcadePlayedLine(const QString &path, const QString &key, const PlayedValues &values)
{
    QStringList lines;
    if (int error = 0; !ReadTextLines(path, lines, &error) && error != ENOENT)
        return false;
    // Compares whole keys, so saving "pac" leaves "pacman=" alone.
    for (int i = 0; i < lines.size(); ++i)
        if (ArcadeKeyOf(lines.at(i)) == key) {
            lines.removeAt(i);
            break;
        }
    lines.prepend(ArcadePlayedLine(key, values));
    return WriteTextLines(path, lines);
}

void ResetPlayedValues(PlayedResetMode mode, PlayedValues &values)
{
    if (mode == PlayedResetMode::All || mode == PlayedResetMode::TotalPlaytime)
        values.PlayTime = 0;
    if (mode == PlayedResetMode::All || mode == PlayedResetMode::LastPlayed)
        values.LastPlayed = 0;
    if (mode == PlayedResetMode::All || mode == PlayedResetMode::TimesPlayed)
        values.PlayCount = 0;
}

bool PlayedGamesFileEdit::Load(const QString &path)
{
    path_ = path;
    changed_ = false;
    loaded_ = ReadTextLines(path, lines_);
    return loaded_;
}

// The rewritten line takes the fields that aren't reset from `values`, not from the file, so the
// caller must pass the game's current numbers. When no line is found, `values` stays untouched.
bool PlayedGamesFileEdit::ResetConsole(const QString &fileName, int mediaKind, PlayedResetMode mode,
                                       PlayedValues &values)
{
    const int at = loaded_ ? FindConsolePlayedLine(lines_, ConsolePlayedKey(fileName), mediaKind, 0) : -1;
    if (at < 0)
        return false;
    ResetPlayedValues(mode, values);
    // A full reset drops the line instead of storing zeros. Later resets search the list afresh,
    // so the shifted positions do no harm.
    if (mode == PlayedResetMode::All)
        lines_.removeAt(at);
    else
        lines_[at] = ConsolePlayedLine(fileName, mediaKind, values);
    changed_ = true;
    return true;
}

bool PlayedGamesFileEdit::ResetArcade(const QString &key, PlayedResetMode mode, PlayedValues &values)
{
    if (!loaded_)
        return false;
    for (int i = 0; i < lines_.size(); ++i) {
        if (ArcadeKeyOf(lines_.at(i)) != key)
            continue;
        ResetPlayedValues(mode, values);
        if (mode == PlayedResetMode::All)
            lines_.removeAt(i);
        else
            lines_[i] = ArcadePlayedLine(key, values);
        changed_ = true;
        return true;
    }
    return false;
}

// Without a change nothing is written and the result is true, also after a failed Load, because no
// reset can succeed then.
bool PlayedGamesFileEdit::Save() const
{
    return !changed_ || WriteTextLines(path_, lines_);
}

bool ReadTextLines(const QString &path, QStringList &lines, int *error)
{
    lines.clear();
    const OwnFileContent read = ReadOwnFile(path);
    if (error)
        *error = read.Error;
    if (!read.Data)
        return false;
    const QByteArray &data = *read.Data;
    // A byte-order mark from an editor is no part of the first line.
    LineSplitter splitter(QByteArrayView(data).sliced(data.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0));
    QByteArrayView line;
    while (splitter.Next(line))
        lines.append(DecodeText(line));
    return true;
}

bool WriteTextLines(const QString &path, const QStringList &lines, QString *error)
{
    if (IsReadOnlyFileW(path)) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". The file is read-only.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ForceFileFolder(path);
    QByteArray text;
    // Every line, the last included, ends in CR LF; an empty list gives empty content.
    for (const QString &line : lines) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return WriteFileAtomically(path, text, error);
}
