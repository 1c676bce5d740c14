#include "gamefiles/ScanResults.h"

#include "app/ArcadeSystems.h"
#include "app/DataPaths.h"
#include "app/IniFile.h"
#include "app/TextCodec.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"

#include <QFile>
#include <QSaveFile>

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

QString StatusName(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).toLower();
}

}  // namespace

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

QString StatusFilePath(int arcadeSystem, const QString &softwareList)
{
    if (arcadeSystem < 1 || arcadeSystem >= ArcadeSystemCount)
        return {};
    return GamesListFolder(softwareList.isEmpty() ? 0 : 1, arcadeSystem)
           + GetEmulatorListFileName(arcadeSystem, ListKindStatus, softwareList);
}

bool StatusLines::Load(const QString &fileName)
{
    fileName_ = fileName;
    lines_.clear();
    index_.clear();
    changed_ = false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = DecodeText(file.readAll());
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QString copy = line.toString();
        index_.insert(StatusName(copy), int(lines_.size()));
        lines_.append(copy);
    }
    return !lines_.isEmpty();
}

void StatusLines::Update(const GameRecord &record)
{
    const QString line = SerializeStatusRecord(record);
    const QString key = record.SetName.toLower();
    const auto it = index_.constFind(key);
    if (it != index_.constEnd()) {
        if (lines_[*it] == line)
            return;
        lines_[*it] = line;
    } else {
        // The index learns the new line too, so a second change of the same game replaces it.
        index_.insert(key, int(lines_.size()));
        lines_.append(line);
    }
    changed_ = true;
}

QString StatusLines::Line(const QString &setName) const
{
    const auto it = index_.constFind(setName.toLower());
    return it == index_.constEnd() ? QString() : lines_[*it];
}

bool StatusLines::Save() const
{
    if (!changed_)
        return true;
    if (IniFile::IsReadOnly(fileName_))
        return false;
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    out.reserve(qsizetype(lines_.size()) * 24);
    for (const QString &line : lines_) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return file.write(out) == out.size() && file.commit();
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
