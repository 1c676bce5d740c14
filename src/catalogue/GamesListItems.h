#pragma once

#include "core/TextLines.h"
#include "catalogue/GameRecord.h"

#include <QByteArray>
#include <QFile>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

class LineBufferRef;

// Immutable text bytes: a list file mapped into memory (shared by every game read from it), or a
// block of its own. Mapping spares reading tens of megabytes into fresh memory, and another
// program may still cut or rewrite the file while its games are shown: touching a mapped page
// past the file's new end then finds zero bytes (blank lines) in place of the cut text instead of
// ending the program, and the rest reads as the file now holds it. A file that cannot be mapped
// is read. It lives as long as a LineBufferRef holds it.
class LineBuffer {
public:
    // Files from `smallestMapped` bytes on are mapped, smaller ones read. Null when the file is
    // missing, empty or no regular file (opened without waiting, as RegularFiles.h says).
    static constexpr qint64 DefaultSmallestMapped = qint64(1) << 20;
    static LineBufferRef Read(const QString &fileName, qint64 smallestMapped = DefaultSmallestMapped);
    // The same for one of the program's own files (its lists), read under the link rule: *error
    // (when given) gets 0 for a file that was read (empty or not), else the error number of
    // OpenFileForReading or of the read; a file there that could not be read is noted as such
    // (NoteUnreadFile), as ReadOwnFile notes it.
    static LineBufferRef ReadOwn(const QString &fileName, qint64 smallestMapped = DefaultSmallestMapped, int *error = nullptr);
    static LineBufferRef Own(QByteArray bytes);
    QByteArrayView View() const { return QByteArrayView(data_, size_); }
    // Hands the resident pages of a mapped file back to the system once it has been walked; a
    // later read faults them in from the file again. Nothing for a buffer of its own.
    void ReleasePages() const;
    ~LineBuffer();
    LineBuffer(const LineBuffer &) = delete;
    LineBuffer &operator=(const LineBuffer &) = delete;

private:
    friend class LineBufferRef;
    LineBuffer() = default;
    // Takes the descriptor of an open regular file and closes it; `error` takes the number of a
    // read that failed (then null).
    static LineBufferRef FromDescriptor(int fd, qint64 smallestMapped, int &error);
    mutable std::atomic<int> holders_{0};
    void *map_ = nullptr;
    int guardSlot_ = -1;
    QByteArray owned_;
    const char *data_ = nullptr;
    qsizetype size_ = 0;
};

// A counted hold on a LineBuffer, the size of a pointer: every list item keeps three of them.
class LineBufferRef {
public:
    LineBufferRef() = default;
    LineBufferRef(std::nullptr_t) {}
    LineBufferRef(const LineBufferRef &other) : buffer_(other.buffer_) { Hold(); }
    LineBufferRef(LineBufferRef &&other) noexcept : buffer_(std::exchange(other.buffer_, nullptr)) {}
    LineBufferRef &operator=(LineBufferRef other) noexcept
    {
        std::swap(buffer_, other.buffer_);
        return *this;
    }
    ~LineBufferRef() { reset(); }
    void reset()
    {
        if (buffer_ && buffer_->holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete buffer_;
        buffer_ = nullptr;
    }
    const LineBuffer *get() const { return buffer_; }
    const LineBuffer *operator->() const { return buffer_; }
    const LineBuffer &operator*() const { return *buffer_; }
    explicit operator bool() const { return buffer_ != nullptr; }

private:
    friend class LineBuffer;
    // Takes the first hold on a buffer no one holds yet.
    explicit LineBufferRef(LineBuffer *fresh) : buffer_(fresh) { Hold(); }
    void Hold()
    {
        if (buffer_)
            buffer_->holders_.fetch_add(1, std::memory_order_relaxed);
    }
    const LineBuffer *buffer_ = nullptr;
};

// A run of text lines kept compactly as a slice of a LineBuffer: the ROM list, device sets and
// software lists of 45,000 machines cost one mapped file each, not hundreds of thousands of strings.
class SharedLines {
public:
    SharedLines() = default;
    SharedLines(LineBufferRef buffer, qsizetype offset, qsizetype length);
    static SharedLines FromLines(const QList<QByteArray> &lines);

    bool IsEmpty() const { return length_ == 0; }
    int Count() const;
    // Calls f(QByteArrayView) for every non-blank line, without its line end; stops early when f
    // returns false (f may also return void).
    template <typename F>
    void ForEach(F f) const
    {
        LineSplitter lines(Text());
        QByteArrayView line;
        while (lines.Next(line)) {
            if (line.isEmpty() || IsBlank(line))
                continue;
            if constexpr (std::is_same_v<decltype(f(line)), bool>) {
                if (!f(line))
                    return;
            } else {
                f(line);
            }
        }
    }
    QList<QByteArrayView> Lines() const;
    QByteArrayView FirstLine() const;
    QStringList ToStringList() const;
    QByteArrayView Text() const;

private:
    static bool IsBlank(QByteArrayView line)
    {
        for (char c : line)
            if (uchar(c) > ' ')
                return false;
        return true;
    }

    LineBufferRef buffer_;
    quint32 offset_ = 0;
    quint32 length_ = 0;   // 0 when the slice holds no line with text
};

// One row of the games list: a copy of the game's record plus what the item owns. (The thumbnail
// view keeps its pictures' state apart from the items.) The small fields come first: they fill
// the record's tail.
struct TEasyGameInfo : GameRecord {
    int Group = -1;               // index of its group in the grouped form
    quint8 ExtraFlag = 0;
    QString ShortTitle;           // title without its parenthesised extra info; empty: full title
    SharedLines DeviceSets;       // "_devicesets.ini" section of the set (MAME-like)
    SharedLines RomList;          // the game's RomRecordLine rows
    SharedLines SoftwareLists;    // ".zvsoftlist" section of a MAME machine
};

// The heading of a parent game in the grouped view; its games are items [First, First + Count).
struct TGroupInfo {
    qint32 IconType = -1;
    quint8 ArcadeSystem = 255;
    quint8 MachineFlag = 0;
    quint8 GameKind = 0;
    QString Title;
    QString Year;
    QString Manufacturer;
    QString SetName;
    QString SoftwareList;
    int First = 0;
    int Count = 0;
};

// One row of the machines side panel.
struct TMachineGameInfo {
    qint32 ShownIconType = -1;
    qint32 IconType = -1;
    quint8 HasChd = 0;
    quint8 ArcadeSystem = 255;
    QString Title;
    QString Year;
    QString Manufacturer;
    quint8 DriverStatus = 255;
    QString SetName;
    QString CloneOf;
    QString DriverName;
    quint8 SaveState = 255;
    SharedLines SoftwareLists;
    quint8 Merged = 0;
    quint8 Availability = 2;
    quint8 ExtraFlag = 0;
};

// The loaded games: items in list order, and the grouped form over them.
struct GamesListData {
    std::vector<TEasyGameInfo> Items;
    std::vector<TGroupInfo> Groups;
    // Items whose games were taken out of their list files since the load; no filter shows them.
    std::unordered_set<int> RemovedItems;
    void Clear()
    {
        Items.clear();
        Groups.clear();
        RemovedItems.clear();
    }
};

// View modes of the games list, numbered as the main INI stores them (`ViewMode`).
enum class GamesViewMode { Details = 0, Grouped = 1, SmallIcons = 2, LargeIcons = 3, Tiles = 4, Thumbnails = 5 };

// The preferences and menu choices the item captions and images follow.
struct GamesListDisplayOptions {
    GamesViewMode ViewMode = GamesViewMode::Details;
    bool ShowGrayscaleIconGamesMissROMsCHDs = false;
    bool HideDriverStatusTexts = false;
    bool DriverStatusShowFirstLetterOnly = false;
    bool ShortDriverColumnTitles = false;
    bool DisableCloneIndent = false;
    bool DisableDriverStatusIcons = false;
    bool ShowFavoriteIconInGamesList = false;   // MenuShowFavoriteIconInGamesList
    bool EnableFavorites = false;               // PopupEnableFavorites
    bool ShowPlayersInfoFromNplayersIniOnly = false;
    bool IncrementalSearchBySetName = false;    // MenuIncrementalSearch: "Game Name" instead of "Game Title"
};

inline constexpr int GamesListColumnCount = 24;
inline constexpr int PlaySummaryColumn = 50;

// Record <-> item copies.
void CopyItemToGameRecord(const TEasyGameInfo &item, GameRecord &record);       // clears first
TEasyGameInfo MakeGameItem(const GameRecord &record, TitleExtraInfo extraInfo);
TGroupInfo MakeGroupInfo(const GameRecord &record);
TMachineGameInfo MakeMachineItem(const TEasyGameInfo &item);

// Display rules.
int GetStatusIconIndex(int iconType, const QString &softwareList, int availability, bool showGrayscaleIcon);
QString GetDriverStatusText(const QString &word, const GamesListDisplayOptions &options);
QString DriverStatusWord(int status);       // "Good", "Imperfect", "Preliminary"; 255/-1 empty
QString OrientationWord(int orientation);   // "Horizontal", "Vertical"
QString SaveStateWord(int saveState);       // "Unsupported", "Supported"
// Titles of games-list columns 12..16.
QStringList DriverStatusColumnTitles(bool shortTitles);
bool ApplyCloneIndent(const QString &cloneOf, const GamesListDisplayOptions &options);
// Title of the busy box of the list-wide clone-indent pass: "Grouped Mode: Enable Clone Indent" or
// "... Disable ...". The indent itself follows the options at paint time, so the pass has no item
// to change: clones already listed lose or gain their indent at once.
QString CloneIndentBusyTitle(bool disable);

// List-wide passes of the menu items, over every loaded game (both forms share the items). Each
// returns true when a text changed, for the caller to re-sort and repaint.
// "Alternate Title Format [Game, The]": checked moves a leading "The "/"Le " to the end, unchecked
// moves it back; short titles and group headings follow their titles.
bool ApplyAlternateTitleFormat(GamesListData &list, bool checked, TitleExtraInfo extraInfo);
// "Game Title Extra Info": every short title under the chosen form.
bool ApplyTitleExtraInfo(GamesListData &list, TitleExtraInfo extraInfo);

QString GameItemCaption(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options);
int GameItemImageIndex(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options);
int GameItemStateImageIndex(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options);
QString GroupCaption(const TGroupInfo &group, int column);
QString MachineItemCaption(const TMachineGameInfo &item, int column);
int MachineItemImageIndex(const TMachineGameInfo &item, int column, bool showGrayscaleIcon);
int MachineItemStateImageIndex(const TMachineGameInfo &item, int column);
