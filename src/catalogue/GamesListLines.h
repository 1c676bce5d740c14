#pragma once

#include "catalogue/GameRecord.h"
#include "catalogue/NameKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <deque>

// The three line formats that carry a game in the games-list files:
//   GameRecordLine   set=<fields>               (".zv": value without the status part)
//   GameStatusLine   set=TTAMS                  (".zvstatus": icon type, availability, scan mode, merged)
//   RomRecordLine    KKdcbm<name>..../>         (".zvrom": one row per ROM or disk)
// A field is "<" tag ">" value "/>"; an empty value writes nothing.

// One field. Values never carry a line break or the field end "/>": control characters become
// a blank and "/>" becomes "/ >", so a datafile text can never cut a field or split a line.
QString FormatRecordTag(QStringView tag, QStringView value);

enum class RecordForm { Arcade = 0, SoftwareList = 1 };
// The value part of a GameRecordLine (no set name, no status).
QString SerializeGameRecord(const GameRecord &record, RecordForm form);
// The whole GameStatusLine, set name and "=" included.
QString SerializeStatusRecord(const GameRecord &record);
// The console form: system "%.3u", media kind, "file" and "size" (always).
QString SerializeConsoleFileRecord(const GameRecord &record);

// One RomRecordLine. `hash` goes out as "md5" when it has at most 32 characters, else "sha1".
// Empty texts write no field.
QString SerializeRomRecord(int kind, bool crcShared, bool disk, QStringView name, QStringView crc,
                           QStringView size, QStringView hash, bool badDump, bool merged,
                           QStringView region = {}, QStringView offset = {});

// The value of the first field "<tag>"; empty when the line has none. Fields are walked in
// order from the first "<" (a field ends at its "/>", the bare flags "<mech>", "<netboard>" and
// "<reqartwork>" right behind their tag), so text inside a value is never read as a field.
QByteArrayView GetRecordTagValue(QByteArrayView line, QByteArrayView tag);
// A field or bare flag named `tag` ("mech", "softfile" ...) is present.
bool HasRecordField(QByteArrayView line, QByteArrayView tag);

// Decodes repeated field texts (years, makers, drivers ...) once and hands out shared copies, so
// 45,000 games do not hold 45,000 copies of "Capcom".
class TextInterner {
public:
    QString Get(QByteArrayView bytes);
    // The same, remembering the last text of one field (`slot` 0..SlotCount-1): neighbouring games
    // mostly repeat a field (clones after their parent, one driver's games together), and the
    // repeat costs one comparison instead of a hash lookup.
    static constexpr int SlotCount = 16;
    QString Get(QByteArrayView bytes, int slot);

private:
    struct Recent {
        QByteArrayView Bytes;   // into keys_
        QString Text;
    };
    QHash<NameKey, QString> texts_;
    std::deque<QByteArray> keys_;   // the bytes the keys point into
    Recent recent_[SlotCount];
};

// Parses a loaded line "set=" + status value + fields into `record` (cleared by the caller).
// With `deriveArcadeSystem` the ArcadeSystem comes from the icon type. False when the line has
// nothing after "=", or its digit prefix is too short or not digits. A BIOS-typed arcade line
// with an empty "bios" field is repaired (BiosName = set name) and, when `biosWarning` is given,
// described there for the caller's one collected message.
bool ParseGameRecord(QByteArrayView line, GameRecord &record, bool deriveArcadeSystem,
                     QString *biosWarning = nullptr, TextInterner *interner = nullptr);

// RomEntryKind: 3 x media class + set class (0 own set, 1 device set, 2 BIOS set).
namespace RomEntryKinds {
constexpr int Rom = 0, Cartridge = 3, Floppy = 6, Cassette = 9, HardDisk = 12, OpticalDisc = 15,
              MemoryCard = 18, VideoTape = 21;
constexpr int OwnSet = 0, DeviceSet = 1, BiosSet = 2;
constexpr int Count = 24;
}  // namespace RomEntryKinds

bool IsGameRomEntry(int kind);
bool IsDeviceRomEntry(int kind);
bool IsBiosRomEntry(int kind);
bool IsGameDiskEntry(int kind);
bool IsDeviceDiskEntry(int kind);
bool IsBiosDiskEntry(int kind);

// RomRecordLine flag digits 1..4 (positions 3..6): disk, CRC shared, bad dump, merged.
namespace RomFlag {
constexpr int Disk = 1, CrcShared = 2, BadDump = 3, Merged = 4;
}
int RomRecordKind(QByteArrayView row);              // -1 when the row has no two-digit kind
bool RomRecordFlag(QByteArrayView row, int digit);
void SetRomRecordFlag(QString &row, int digit, bool on);
void SetRomRecordFlag(QByteArray &row, int digit, bool on);
