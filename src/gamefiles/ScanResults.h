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

// The status file held whole in memory with a name index; lines of games that change are
// replaced (or appended when new) and the file is written once, atomically, at the end.
class StatusLines {
public:
    bool Load(const QString &fileName);   // false when missing or empty
    int Count() const { return int(lines_.size()); }
    bool Changed() const { return changed_; }
    // Replaces the line of the record's set name, or appends it.
    void Update(const GameRecord &record);
    QString Line(const QString &setName) const;
    // Writes the lines back (CR LF) when something changed; false when the write failed.
    bool Save() const;

private:
    QString fileName_;
    QStringList lines_;
    QHash<QString, int> index_;   // lower-case set name -> line
    bool changed_ = false;
};

// Copies the record's scan results into its list item; the shown icon follows while it is a game
// icon type (47 or less).
void StoreScanResultInItem(const GameRecord &record, TEasyGameInfo &item);
