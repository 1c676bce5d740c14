#pragma once

#include "gamefiles/ArchiveListing.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class IniFile;
struct ArcadeEmulatorRegistry;
struct GameRecord;
struct TEasyGameInfo;
class SharedLines;

// The per-game decision of the ROM audit: finds a game's archives and CHDs and, in a full scan,
// checks every dumped ROM by CRC-32 (SHA-1 for entries whose CRC collides inside a set) and
// every CHD by its header checksum; sets the game's availability, merged flag and icon type and
// writes its section of the missing-files record.

// ScanKind: which games a scan takes.
enum ScanKind {
    ScanKindAll = 0,
    ScanKindAvailable = 1,
    ScanKindMissing = 2,
    ScanKindSingle = 3,
    ScanKindIncomplete = 4,
    ScanKindSelected = 5,
};
QString ScanKindName(int kind);

struct UserMessage;

// What the decision asks of the file system. The audit's own implementation searches the
// emulator's ROM folders; tests give archives held in memory.
class AuditFiles {
public:
    virtual ~AuditFiles() = default;
    // The archive (".zip", or ".7z" where allowed) of a set; subFolder names a software list.
    virtual QString FindRomFile(const QString &set, const QString &subFolder) = 0;
    virtual bool FileExists(const QString &path) = 0;
    // The CRC-32s, or the SHA-1s, of an archive's members; false when it cannot be read.
    virtual bool ArchiveCrcs(const QString &path, QSet<quint32> &crcs) = 0;
    virtual bool ArchiveSha1s(const QString &path, QSet<QString> &sha1s) = 0;
    // A CHD: in the game's folder, then (clones) the parent's, then the parent's CHD name in both.
    virtual QString FindChdFile(const QString &chd, const QString &softwareList, const QString &game,
                                const QString &parent, const QString &parentChd) = 0;
    virtual ChdHeaderResult ReadChdHeader(const QString &path, const QString &expectedHash, int &version) = 0;
};

// The audit's AuditFiles over an emulator's ROM folders. Lookups and listings are kept, so that
// Prefetch can do them for many sets in parallel before the games are decided one by one.
class RomFolderFiles : public AuditFiles {
public:
    RomFolderFiles(const ArcadeEmulatorRegistry &registry, int arcadeSystem);
    QString FindRomFile(const QString &set, const QString &subFolder) override;
    bool FileExists(const QString &path) override;
    bool ArchiveCrcs(const QString &path, QSet<quint32> &crcs) override;
    bool ArchiveSha1s(const QString &path, QSet<QString> &sha1s) override;
    QString FindChdFile(const QString &chd, const QString &softwareList, const QString &game, const QString &parent,
                        const QString &parentChd) override;
    ChdHeaderResult ReadChdHeader(const QString &path, const QString &expectedHash, int &version) override;

    // Finds the archives of these sets (and, with list, lists them) using every core.
    void Prefetch(const QStringList &sets, const QString &subFolder, bool list);

    // For the audit: what a lookup or a listing met that is no file (a named pipe, a socket or a
    // device in a set's archive's or CHD's place, or in a set's folder) is kept, with why, to be
    // told of.
    void KeepNotRegularFiles() { keepNotRegular_ = true; }
    struct RefusedFile {
        QString Path;
        QString Reason;
    };
    // In the order of their paths.
    QList<RefusedFile> RefusedFiles() const;
    // Adds the files to a message that tells of them: each path, then why, the first 20 of them.
    static void AddRefusedFiles(UserMessage &message, const QList<RefusedFile> &files);
    // What stands in a ROM folder where a set's archive ("<set>.zip", "<set>.7z") would be, or with
    // a member where that file of the set's folder would be, and is no file: its path and why.
    std::optional<RefusedFile> NotAFileOfSet(const QString &set, const QString &subFolder, const QString &member = {}) const;

private:
    struct Listing {
        bool Ok = false;
        QSet<quint32> Crcs;
    };
    // Lists an archive's CRCs, keeping what it met that is no file.
    Listing List(const QString &path);
    // Keeps what stands in a set's archive's place, or in a member's, that is no file.
    void KeepNotAFileOfSet(const QString &set, const QString &subFolder, const QString &member = {});
    const ArcadeEmulatorRegistry &registry_;
    int system_;
    QMutex mutex_;
    QHash<QString, QString> found_;     // subFolder "/" set (lower case) -> archive or empty
    QHash<QString, Listing> listed_;    // archive path -> members' CRCs
    bool keepNotRegular_ = false;
    QMap<QString, QString> refused_;    // path -> why it is not read
};

struct AuditContext {
    int ScanMode = 0;    // 0 Full, 1 Quick, 2 Force
    int Kind = ScanKindAll;
    const SetChecksumLists *Devices = nullptr;
    const SetChecksumLists *Bios = nullptr;
    IniFile *MissFile = nullptr;   // null: no record is written
    // A CHD whose header cannot be read (the message box of the program, or nothing).
    std::function<void(ChdHeaderResult, const QString &path, int version)> ChdError;
};

// Whether a ROM list names a dumped ROM or disk that is not optional. A game whose every dumped
// entry is optional runs as it is (MAME: "best available"), so there is nothing to look for.
bool HasRequiredEntry(const SharedLines &romList);

// Decides one game. record starts as a copy of item; its availability, merged flag and icon type
// are set. True when the game's result changed (icon type, availability, scan mode or merged flag
// differ from the item's).
bool ScanGame(const TEasyGameInfo &item, GameRecord &record, const AuditContext &context, AuditFiles &files);
