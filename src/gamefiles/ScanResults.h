#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct GameRecord;
struct TEasyGameInfo;

// What an audit leaves behind: the verdict digits of each game's status line (icon type,
// availability, scan mode, merged flag) in the games list's ".zvstatus", and the missing and
// failing files of incomplete games in the ".miss" file beside it.

namespace GameAvailabilityValue {
constexpr quint8 Available = 0, MissingFiles = 1, NotAvailable = 2;
}
namespace ScanModeValue {
constexpr int Full = 0, Quick = 1, Force = 2;
}

// The icon type of the same kind of set in the available block, and in the grey block. Types
// already on that side, software-list types (44..47) and unknown types stay as they are.
int AvailableIconTwin(int iconType);
int UnavailableIconTwin(int iconType);

// ".miss" of an emulator's own list or of one of its software lists; empty for Daphne.
QString MissFilePath(int arcadeSystem, const QString &softwareList = QString());
// ".zvstatus" of the same list.
QString StatusFilePath(int arcadeSystem, const QString &softwareList = QString());

// The status file as read, with the lines of games that change kept aside: they replace the
// games' lines (or are appended when new) when the file is written, once and atomically, at the
// end. Nothing is indexed up front, so an audit of a few games costs little on a long list.
class StatusLines {
public:
    bool Load(const QString &fileName);   // false when missing or empty
    int Count() const { return count_; }
    bool Changed() const { return !pending_.isEmpty(); }
    // Replaces the line of the record's set name, or appends it.
    void Update(const GameRecord &record);
    // Writes the lines back (CR LF) when one of them differs; false when the write failed.
    bool Save() const;

private:
    QString fileName_;
    QByteArray text_;
    int count_ = 0;                          // non-blank lines of text_
    QHash<QByteArray, qsizetype> pending_;   // lower-case set name -> index in lines_
    QList<QByteArray> lines_;                // the changed lines, in the order of their first change
};

// Copies the record's scan results into its list item; the shown icon follows while it is a game
// icon type (47 or less).
void StoreScanResultInItem(const GameRecord &record, TEasyGameInfo &item);
