#include "catalogue/GameExtraData.h"

#include "core/FileServices.h"
#include "core/DataPaths.h"
#include "core/TextCodec.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/PlayedGames.h"
#include "core/uCommonCustom.h"

namespace {

QString FileKey(const QString &fileName, int mediaKind)
{
    return QString::number(mediaKind) + QStringLiteral("<file>") + fileName + QStringLiteral("/>");
}

QString TagText(QStringView line, const char *tag)
{
    // The value is a view into these bytes, so it is decoded before they go out of scope.
    const QByteArray bytes = line.toUtf8();
    const QByteArrayView value = GetRecordTagValue(bytes, tag);
    return DecodeText(value);
}

bool TagPresent(QStringView line, const char *tag)
{
    return line.contains(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>'));
}

}  // namespace

QString GetGamesExtraDataFileName(int system)
{
    if (!IsConsoleSystemNumber(system))
        return QString();
    return GamesListFolder(3, 0) + SystemGamesListFile(system);
}

QString GameExtraDataLine(const QString &fileName, int mediaKind, const GameExtraData &data)
{
    QString fields;
    // Compared with case, so a title that differs from the file name only in capitals is kept.
    if (data.Title != RemoveFileExtW(fileName))
        fields += FormatRecordTag(u"title", data.Title);
    fields += FormatRecordTag(u"year", data.Year);
    fields += FormatRecordTag(u"manuf", data.Manufacturer);
    fields += FormatRecordTag(u"nplayer", data.Players);
    return fields.isEmpty() ? QString() : FileKey(fileName, mediaKind) + fields;
}

// Looks for the key anywhere in the line and with case, while ReadGameExtraData wants it at the
// start in any case.
int FindGameExtraDataLine(const QStringList &lines, const QString &fileName, int mediaKind)
{
    const QString key = FileKey(fileName, mediaKind);
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(key))
            return i;
    return -1;
}

void ApplyGameExtraData(QStringView line, GameRecord &record)
{
    // A field whose tag is absent leaves the record's own value alone.
    if (TagPresent(line, "title"))
        record.Title = TagText(line, "title");
    if (TagPresent(line, "year"))
        record.Year = TagText(line, "year");
    if (TagPresent(line, "manuf"))
        record.Manufacturer = TagText(line, "manuf");
    if (TagPresent(line, "nplayer"))
        record.Players = TagText(line, "nplayer");
}

bool ReadGameExtraData(const QStringList &lines, const QString &fileName, int mediaKind, GameExtraData &data)
{
    const QString key = FileKey(fileName, mediaKind);
    for (const QString &line : lines) {
        if (!line.startsWith(key, Qt::CaseInsensitive))
            continue;
        data.Title = TagText(line, "title");
        data.Year = TagText(line, "year");
        data.Manufacturer = TagText(line, "manuf");
        data.Players = TagText(line, "nplayer");
        return true;
    }
    return false;
}

bool WriteGamesExtraDataFile(int system, const QStringList &lines)
{
    const QString path = GetGamesExtraDataFileName(system);
    if (path.isEmpty())
        return false;
    if (lines.isEmpty())
        return true;
    return WriteTextLines(path, lines);
}

bool ParseConsoleGameRecord(QByteArrayView line, GameRecord &record)
{
    if (line.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    // "0121" gives system 12 and media kind 1.
    const int system = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    record.GameKind = 1;
    // Capped because the field holds one byte: 999 would otherwise wrap to 231.
    record.ConsoleSystem = quint8(system <= 255 ? system : 255);
    record.MediaKind = quint8(line[3] - '0');
    record.SetName = DecodeText(GetRecordTagValue(line, "file"));
    bool ok = false;
    const qint64 size = GetRecordTagValue(line, "size").toByteArray().toLongLong(&ok);
    record.Size = ok ? size : 0;
    if (record.Title.isEmpty())
        record.Title = RemoveFileExtW(record.SetName);
    return true;
}

bool GameExtraDataIndex::Load(const QString &fileName)
{
    Clear();
    if (!ReadTextLines(fileName, lines_))
        return false;
    // Runs backwards so that, of several lines with one key, the first is inserted last and wins,
    // as in the linear searches.
    for (int i = int(lines_.size()) - 1; i >= 0; --i) {
        const QString &line = lines_.at(i);
        const qsizetype end = line.indexOf(QLatin1String("/>"));
        if (end > 0 && line.indexOf(QLatin1String("<file>")) == 1)
            index_.insert(line.left(end + 2), i);
    }
    return true;
}

const QString *GameExtraDataIndex::Find(const QString &fileName, int mediaKind) const
{
    const auto it = index_.constFind(FileKey(fileName, mediaKind));
    return it == index_.constEnd() ? nullptr : &lines_.at(*it);
}
