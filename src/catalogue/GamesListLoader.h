#pragma once

#include "catalogue/GamesListItems.h"
#include "catalogue/NameKey.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Reads every games list on disk (arcade lists 1..8, the MAME and HBMAME software lists, the 66
// console lists) with their companion files into list items.

// An INI-shaped file read whole, its sections indexed by name (any case) and served as slices of
// the one buffer: ".zvrom", "_devicesets.ini" and ".zvsoftlist" files.
class SectionFile {
public:
    bool Load(const QString &fileName);   // false (and empty) when missing
    bool IsEmpty() const { return index_.isEmpty(); }
    SharedLines Section(QByteArrayView name) const;
    // Once every section the load needs has been read: the file's pages go back to the system
    // (the sections stay readable; see LineBuffer::ReleasePages).
    void ReleasePages() const;

private:
    LineBufferRef buffer_;
    std::deque<QByteArray> lowered_;   // section names that were not lower case
    QHash<NameKey, QPair<quint32, quint32>> index_;
};

// The lines of every games list, gathered before the items are built. A line stays in its
// file's buffer: an arcade line is the ".zv" line with its ".zvstatus" value spliced in behind
// the "=" when it is parsed; a software-list line also gets "<softfile>" and "<softtitle>".
struct GatheredLine {
    QByteArrayView Line;
    QByteArrayView Status;
    int Source = -1;   // index into Suffixes for software-list lines
    bool Console = false;   // from a console games list
};
// An arcade games list with fewer games than its status file lists (cut short on a full disk
// or by a crash): the games read against the count the status file gives.
struct CutGamesList {
    QString File;
    int ArcadeSystem = 0;
    QString SoftwareList;   // empty for the system's own list
    qsizetype Read = 0;
    qsizetype Listed = 0;
};
struct GatheredLists {
    std::vector<LineBufferRef> Buffers;
    std::vector<QByteArray> Suffixes;
    std::vector<GatheredLine> Lines;
    QStringList CutLines;       // last lines of list files that end in the middle of a line
    QStringList ListWarnings;   // list files that do not match their status file
    std::vector<CutGamesList> CutLists;
    size_t Count() const { return Lines.size(); }
    // The line as it is parsed.
    void Compose(const GatheredLine &line, QByteArray &out) const;
    // Moves the lines of another gathering behind these.
    void Append(GatheredLists &&other);
};

struct GamesListLoadOptions {
    bool GroupedView = false;
    bool AlternateTitleFormat = false;        // "Alternate Title Format [Game, The]"
    TitleExtraInfo ExtraInfo = TitleExtraInfo::ShowFullTitle;
    bool AddLeadingZeroToVersion = true;      // "Add Leading Zero to Version Info (MAME)"
    bool HideSecondsInLastPlayed = false;
    bool HideSecondsInPlaytime = false;
    QString FavoritesFile;                    // the active favorites profile; empty for none
    int Threads = 0;                          // threads filling the items; 0 picks by machine and list size

    bool operator==(const GamesListLoadOptions &) const = default;
};

// What went wrong while loading, for one message box at the end instead of one per line.
struct GamesListLoadReport {
    QStringList ParseErrors;     // the lines that could not be read
    QStringList BiosWarnings;    // BIOS sets listed without their BIOS name
    QStringList ListWarnings;    // a list file cut short, a status file that does not match its list
    std::vector<CutGamesList> CutLists;   // arcade lists that may be created again
    int ListedGames = 0;
    bool HasProblems() const { return !ParseErrors.isEmpty() || !BiosWarnings.isEmpty() || !ListWarnings.isEmpty(); }
    // The text of the one error box: heading and the failing lines (at most `maxLines`).
    QString ParseErrorText(int maxLines = 20) const;
};

struct GamesListLoadCallbacks {
    std::function<void(const QString &)> Status;   // status window message
    std::function<void()> KeepAlive;               // called often; the caller throttles
};

// Gathers the lines of every list into one list (arcade lines with their status spliced in,
// software-list lines with "<softfile>"/"<softtitle>" appended, console lines as stored).
GatheredLists GatherGamesListLines(const GamesListLoadCallbacks &callbacks = {});
// Appends one arcade or software-list games list (".zv" with its ".zvstatus"); false when either
// file is missing. Status values are found through a hash of the status file's names.
bool GatherListPair(GatheredLists &lists, int arcadeSystem, const QString &softwareList);
// Appends the non-empty lines of one console games list.
bool GatherConsoleList(GatheredLists &lists, int system);
// Names (without extension, sorted, no duplicates, any case) of the ".zv" files in the
// software-list games folder of a MAME-like system.
QStringList GetSoftwareListNames(int arcadeSystem);

// Walks the gathered lines once and builds the items (and groups) into `list`, which is cleared.
GamesListLoadReport FillGamesList(GamesListData &list, const GatheredLists &lines, const GamesListLoadOptions &options,
                                  const GamesListLoadCallbacks &callbacks = {});
// Both steps.
GamesListLoadReport LoadGamesList(GamesListData &list, const GamesListLoadOptions &options,
                                  const GamesListLoadCallbacks &callbacks = {});

// The ROM-derived fields of an item from its rows (HasRomFiles, OnlyUndumped, NoOwnRoms, ChdOnly,
// DiskKind, DiskCount) and its RomList.
void ApplyGameRomList(TEasyGameInfo &item, const SharedLines &rows);

// Small text routines of list loading.
QString Utf8ToWide(QByteArrayView text);
QByteArray WideToUtf8(const QString &text);
bool WideDiffersFromAnsi(QByteArrayView ansi, const QString &wide);
QString FormatVersionLeadingZero(const QString &version, bool addZero);
// " * Mature *" marks categories of mature sets.
inline constexpr const char *MatureSuffix = " * Mature *";

// In-place refreshes of loaded items.
bool ApplyVersionLeadingZero(GamesListData &list, bool addZero);   // true when a text changed
void UpdatePlayedTimeTexts(GamesListData &list, bool lastPlayed, bool playTime, bool hideSecondsLastPlayed,
                           bool hideSecondsPlaytime);
void RefreshConsoleMediaTypes(GamesListData &list);

// Texts of the Last Played, Playtime and Game Size columns.
QString FormatLastPlayed(qint32 dosDateTime, bool hideSeconds);
QString FormatPlayTime(quint64 milliseconds, bool hideSeconds);
QString FormatGameSize(qint64 size, bool bits);
int GetSoftwareMediaKind(const QString &interfaceName, const QString &softwareList);
