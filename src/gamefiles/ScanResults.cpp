/*
 * Keeps the results of an audit: it maps icon types between their available and grey forms, builds
 * the paths of the record files, and rewrites status lines. A StatusLines object is used in the
 * order Load, Update for each changed game, Save. Load keeps the file's bytes untouched, Update
 * collects new lines beside them under lower-case set names, and Save merges the two in one pass.
 */
#include "gamefiles/ScanResults.h"

#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"

#include <QFile>

#include <vector>

namespace {

// (available, not available) pairs of every emulator's block.
constexpr int kTwins[][2] = {
    {0, 4},   {1, 5},   {2, 6},   {3, 7},            // MAME
    {8, 10},  {9, 11},                               // Supermodel
    {12, 14}, {13, 15},                              // Daphne
    {16, 19}, {17, 20}, {18, 21},                    // Demul
    {22, 26}, {23, 27}, {24, 28}, {25, 29},          // HBMAME
    {30, 32}, {31, 33},                              // DICE
    {34, 36}, {35, 37},                              // SEGA Model 2
    {38, 41}, {39, 42}, {40, 43},                    // ZiNc
};

// The lower-case set name a status line starts with ("name=digits"), into out (reused, so that
// a pass over a long file allocates nothing for plain names).
void StatusName(QByteArrayView line, QByteArray &out)
{
    const qsizetype eq = line.indexOf('=');
    const QByteArrayView name = eq < 0 ? line : line.first(eq);
    out.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A byte outside ASCII needs real Unicode lower-casing, so the whole name is decoded again
        // and the bytes copied so far are dropped. The result must equal the key Update builds
        // with toLower, or the line wouldn't be matched.
        if (uchar(c) >= 0x80) {
            out = DecodeText(name).toLower().toUtf8();
            return;
        }
        out[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
}

// Calls f with each non-blank line of text, its line end taken off.
template <typename F>
void ForEachLine(const QByteArray &text, F f)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line(text.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            f(line);
        start = end + 1;
    }
}

}  // namespace

// Type 10 gives 8 and type 41 gives 38; a type that isn't the second of a pair comes back
// unchanged.
int AvailableIconTwin(int iconType)
{
    for (const auto &pair : kTwins)
        if (pair[1] == iconType)
            return pair[0];
    return iconType;
}

int UnavailableIconTwin(int iconType)
{
    for (const auto &pair : kTwins)
        if (pair[0] == iconType)
            return pair[1];
    return iconType;
}

QString MissFilePath(int arcadeSystem, const QString &softwareList)
{
    if (arcadeSystem == ArcadeSystemDaphne || arcadeSystem < 1 || arcadeSystem >= ArcadeSystemCount)
        return {};
    return GamesListFolder(softwareList.isEmpty() ? 0 : 1, arcadeSystem)
           + GetEmulatorListFileName(arcadeSystem, ListKindMissing, softwareList);
}

// Unlike the ".miss" path, this one exists for Daphne as well.
QString StatusFilePath(int arcadeSystem, const QString &softwareList)
{
    if (arcadeSystem < 1 || arcadeSystem >= ArcadeSystemCount)
        return {};
    return GamesListFolder(softwareList.isEmpty() ? 0 : 1, arcadeSystem)
           + GetEmulatorListFileName(arcadeSystem, ListKindStatus, softwareList);
}

bool StatusLines::Load(const QString &fileName)
{
    // The name is kept even when reading fails, so Save still knows its target. Changes from an
    // earlier use are dropped here.
    fileName_ = fileName;
    text_.clear();
    count_ = 0;
    pending_.clear();
    lines_.clear();
    OwnFileContent file = ReadOwnFile(fileName);
    if (!file.Data)
        return false;
    text_ = std::move(*file.Data);
    ForEachLine(text_, [this](QByteArrayView) { ++count_; });
    return count_ > 0;
}

void StatusLines::Update(const GameRecord &record)
{
    const QByteArray line = SerializeStatusRecord(record).toUtf8();
    const QByteArray key = record.SetName.toLower().toUtf8();
    const auto it = pending_.constFind(key);
    // A second update of a game overwrites its slot, so the last result wins and the order of
    // first changes holds.
    if (it != pending_.constEnd()) {
        lines_[*it] = line;
    } else {
        pending_.insert(key, lines_.size());
        lines_.append(line);
    }
}

bool StatusLines::Save() const
{
    if (pending_.isEmpty())
        return true;
    QByteArray out;
    // The 24 bytes are an estimate for each changed line; count_ leaves room for the CR that lines
    // ending in a bare LF gain.
    out.reserve(text_.size() + lines_.size() * 24 + count_);
    std::vector<bool> used(size_t(lines_.size()), false);
    bool differs = false;
    QByteArray name;
    ForEachLine(text_, [&](QByteArrayView line) {
        StatusName(line, name);
        const auto it = pending_.constFind(name);
        if (it != pending_.constEnd()) {
            // Marks the change as placed. If the file names a set twice, both lines are replaced.
            used[size_t(*it)] = true;
            differs = differs || line != lines_[*it];
            line = lines_[*it];
        }
        out += line;
        out += "\r\n";
    });
    // Games the file didn't mention go to the end, in the order they were first updated.
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (!used[size_t(i)]) {
            differs = true;
            out += lines_[i];
            out += "\r\n";
        }
    // Only differing lines count: when the new lines match the old ones, the file isn't touched,
    // and its blank lines and line ends stay too.
    if (!differs)
        return true;
    if (IniFile::IsReadOnly(fileName_))
        return false;
    return WriteFileAtomically(fileName_, out, nullptr);
}

void StoreScanResultInItem(const GameRecord &record, TEasyGameInfo &item)
{
    item.IconType = record.IconType;
    item.Availability = record.Availability;
    item.ScanMode = record.ScanMode;
    item.Merged = record.Merged;
    if (item.ShownIconType <= 47)
        item.ShownIconType = record.IconType;
}
