/*
 * Keeps the text behind the games list in reference-counted byte buffers and turns game records
 * into the captions and icon numbers the views show. An opened list file becomes a LineBuffer,
 * mapped when large and copied otherwise, and SharedLines objects hold slices of it, so the buffer
 * lives as long as its last holder. A mapping is kept only with a slot in a process-wide table
 * that the SIGBUS handler reads, and the slot must be given back before the memory is unmapped.
 * The display functions work from an item and the options alone, while the two list-wide title
 * passes rewrite items in place and report whether a text changed.
 */
#include "catalogue/GamesListItems.h"

#include "core/ArcadeSystems.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "core/SharedTables.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mapped list files, for the bus-error handler: a cut file raises SIGBUS when a page past its
// new end is touched. The handler puts zero pages in place of the rest of that mapping and lets
// the access run again; a fault anywhere else goes on to the handler that was there before (or
// ends the program as it would have).
constexpr int GuardSlotCount = 1024;
// The fields are atomic because the handler can interrupt a thread at any point, where waiting for
// a lock could hang. End has a meaning only while Begin holds a real address.
struct GuardSlot {
    std::atomic<uintptr_t> Begin{0};   // 0 free, 1 being filled
    std::atomic<uintptr_t> End{0};
};
GuardSlot guardSlots[GuardSlotCount];
struct sigaction previousBusAction {};
// Must be a power of two, as the address masks rely on it. The value here stands until
// InstallBusErrorGuard asks the system.
uintptr_t pageSize = 4096;

// Looks for the slot whose range holds the faulting address and repairs that mapping. Without a
// match, or when the repair fails, the signal is passed on.
void OnBusError(int signal, siginfo_t *info, void *context)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardSlot &slot : guardSlots) {
        const uintptr_t begin = slot.Begin.load(std::memory_order_acquire);
        const uintptr_t end = slot.End.load(std::memory_order_acquire);
        // Begin values 0 and 1 mark slots without a finished range, so their End must not be used.
        if (begin <= 1 || address < begin || address >= end)
            continue;
        // Rounds down to the start of the page: with 4096-byte pages, 0x53a10 becomes 0x53000.
        const uintptr_t page = address & ~(pageSize - 1);
        // MAP_FIXED replaces the pages where they are, so pointers into the text stay valid.
        // Covering everything up to the end in one call spares a fault for each further page, and
        // the pages before this one still show the file.
        if (::mmap(reinterpret_cast<void *>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED)
            return;
    }
    // The SA_SIGINFO flag tells which of the two handler forms the earlier action holds; calling
    // the other form would pass the wrong arguments.
    if ((previousBusAction.sa_flags & SA_SIGINFO) && previousBusAction.sa_sigaction) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    // SIG_DFL and SIG_IGN are marker values, not functions, and must not be called.
    if (!(previousBusAction.sa_flags & SA_SIGINFO) && previousBusAction.sa_handler != SIG_DFL
        && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);   // the access runs again and ends the program
}

// Can be called from several threads: call_once makes the late ones wait until the handler is in
// place. The page size is set before the handler that needs it is installed.
void InstallBusErrorGuard()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
}

// A slot for the mapping [begin, begin + size), -1 when all are taken.
int GuardMapping(const void *begin, size_t size)
{
    // Has to come before the rounding below, which uses the page size set there.
    InstallBusErrorGuard();
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin);
    // Rounds up to a whole page, because the kernel maps whole pages: 5000 bytes from 0x10000 on
    // end at 0x12000 with 4096-byte pages.
    const uintptr_t end = (first + size + pageSize - 1) & ~(pageSize - 1);
    for (int i = 0; i < GuardSlotCount; ++i) {
        uintptr_t expected = 0;
        // Changing 0 to 1 in one step claims the slot, so two threads mapping files at once cannot
        // get the same one.
        if (!guardSlots[i].Begin.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
            continue;
        // End goes in before Begin: a handler that sees the real Begin then also sees the End that
        // belongs to it.
        guardSlots[i].End.store(end, std::memory_order_release);
        guardSlots[i].Begin.store(first, std::memory_order_release);
        return i;
    }
    return -1;
}

// Undoes GuardMapping in reverse: 1 makes the handler skip the slot, then End is cleared, and the
// final 0 lets another mapping claim it.
void ReleaseGuard(int slot)
{
    guardSlots[slot].Begin.store(1, std::memory_order_release);
    guardSlots[slot].End.store(0, std::memory_order_release);
    guardSlots[slot].Begin.store(0, std::memory_order_release);
}

}  // namespace

LineBufferRef LineBuffer::Read(const QString &fileName, qint64 smallestMapped)
{
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    int error = 0;
    return fd < 0 ? nullptr : FromDescriptor(fd, smallestMapped, error);
}

// An empty file gives null with error 0, so a caller that must tell it from a failed read has to
// look at *error, not at the pointer.
LineBufferRef LineBuffer::ReadOwn(const QString &fileName, qint64 smallestMapped, int *error)
{
    const int fd = OpenFileUnderLinkRule(fileName, O_RDONLY);
    // A failed open returns the error number negated: -2 becomes code 2.
    int code = fd < 0 ? -fd : 0;
    LineBufferRef buffer = fd < 0 ? nullptr : FromDescriptor(fd, smallestMapped, code);
    // As every read of the program's own files: one there that could not be read is no empty one.
    NoteUnreadFile(fileName, code);
    if (error)
        *error = code;
    return buffer;
}

// The descriptor is closed on every path, so the caller must not use it afterwards. `error` is
// written only when a read fails and otherwise keeps the caller's value.
LineBufferRef LineBuffer::FromDescriptor(int fd, qint64 smallestMapped, int &error)
{
    struct stat st {};
    // SharedLines stores offsets and lengths in 32 bits, so files of 4294967295 bytes or more are
    // refused. A mapping of zero bytes is not possible either.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size >= qint64(UINT32_MAX)) {
        ::close(fd);
        return nullptr;
    }
    FailReadsForTests(fd);
    // Most software lists are a few kilobytes: a copy costs less than a mapping of their own (and
    // its unmapping, which stops every thread of the program), and the guard slots stay free for
    // the large lists. Large lists are mapped, populated at once: touching a large list page by
    // page costs far more than one bulk fault-in. The caller sets the size from which a file
    // counts as large.
    void *map = st.st_size < std::max<qint64>(smallestMapped, 1)
                    ? MAP_FAILED
                    : ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    // With all slots taken the result is -1, and the file is read into memory instead of staying
    // mapped unguarded.
    const int slot = map == MAP_FAILED ? -1 : GuardMapping(map, size_t(st.st_size));
    if (slot >= 0) {
        // The buffer starts with no holders, and the LineBufferRef returned below takes the first
        // hold. A mapping stays valid after its descriptor is closed.
        auto *buffer = new LineBuffer;
        buffer->map_ = map;
        buffer->guardSlot_ = slot;
        buffer->data_ = static_cast<const char *>(map);
        buffer->size_ = qsizetype(st.st_size);
        ::close(fd);
        return LineBufferRef(buffer);
    }
    if (map != MAP_FAILED)
        ::munmap(map, size_t(st.st_size));
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    // One read may deliver less than asked for, so it is repeated from where the last one stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        // A signal arrived before any byte was read; this is no failure, and the same read is
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        // Zero means the end came earlier than the size from fstat said, as when the file was cut
        // meanwhile.
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    // What was read before a read failed is no whole file.
    if (done == 0 || error != 0)
        return nullptr;
    // Drops the unfilled tail, whose bytes were never initialised: a file stated as 5000 bytes
    // that ended at 4200 keeps 4200.
    bytes.truncate(done);
    return Own(std::move(bytes));
}

LineBufferRef LineBuffer::Own(QByteArray bytes)
{
    auto *buffer = new LineBuffer;
    buffer->owned_ = std::move(bytes);
    // Taken after the move, since it must point into the array this buffer holds. That array is
    // never changed later, which would make the pointer stale.
    buffer->data_ = buffer->owned_.constData();
    buffer->size_ = buffer->owned_.size();
    return LineBufferRef(buffer);
}

void LineBuffer::ReleasePages() const
{
    // The mapping is private and never written: dropped pages come back as the file holds them
    // (or as zero pages past a cut end, through the guard).
    if (map_)
        ::madvise(map_, size_t(size_), MADV_DONTNEED);
}

// Runs when the last LineBufferRef lets go. Without a mapping the text is in owned_, which frees
// itself.
LineBuffer::~LineBuffer()
{
    if (!map_)
        return;
    // Must come before the unmapping: the system may give the same addresses to something else at
    // once, and a slot still standing would let the handler put zero pages over it.
    ReleaseGuard(guardSlot_);
    ::munmap(map_, size_t(size_));
}

// Offset and length must lie within the buffer, as Text() slices without a check of its own.
// Resetting a blank slice also drops its hold, so it does not keep a file in memory.
SharedLines::SharedLines(LineBufferRef buffer, qsizetype offset, qsizetype length)
    : buffer_(std::move(buffer)), offset_(quint32(offset)), length_(quint32(length))
{
    if (!buffer_)
        length_ = 0;
    // A slice of blank lines is no slice: IsEmpty() must not need a walk.
    if (IsBlank(Text()))
        *this = SharedLines();
}

// Walks the whole slice on every call, so keep the result when it is needed again. Blank lines do
// not count: "a", an empty line and "b" give 2.
int SharedLines::Count() const
{
    int count = 0;
    ForEach([&count](QByteArrayView) { ++count; });
    return count;
}

// Blank lines are copied into the block but skipped by ForEach. When no line has text, the result
// is an empty slice.
SharedLines SharedLines::FromLines(const QList<QByteArray> &lines)
{
    QByteArray block;
    for (const QByteArray &line : lines) {
        block += line;
        block += '\n';
    }
    // Read before the move below, which leaves the block without its bytes.
    const qsizetype size = block.size();
    return SharedLines(LineBuffer::Own(std::move(block)), 0, size);
}

// The view points into the buffer and holds nothing itself, so it must not outlive the last
// holder.
QByteArrayView SharedLines::Text() const
{
    return buffer_ ? buffer_->View().sliced(offset_, length_) : QByteArrayView();
}

QByteArrayView SharedLines::FirstLine() const
{
    QByteArrayView first;
    ForEach([&](QByteArrayView line) {
        first = line;
        // Returning false ends the walk, so the rest of a long slice is not touched.
        return false;
    });
    return first;
}

// The views are not copies: they stay valid only while this slice or another holder keeps the
// buffer alive. ToStringList gives independent strings.
QList<QByteArrayView> SharedLines::Lines() const
{
    QList<QByteArrayView> lines;
    ForEach([&](QByteArrayView line) { lines.append(line); });
    return lines;
}

QStringList SharedLines::ToStringList() const
{
    QStringList lines;
    ForEach([&](QByteArrayView line) { lines.append(QString::fromUtf8(line)); });
    return lines;
}

void CopyItemToGameRecord(const TEasyGameInfo &item, GameRecord &record)
{
    // Assigns the base part alone, so all former content of the record is replaced and the item's
    // own fields, such as its ROM list, stay behind.
    record = static_cast<const GameRecord &>(item);
}

TEasyGameInfo MakeGameItem(const GameRecord &record, TitleExtraInfo extraInfo)
{
    TEasyGameInfo item;
    static_cast<GameRecord &>(item) = record;
    // Has to follow the record's assignment, which would overwrite it.
    item.ShownIconType = record.IconType;
    item.ShortTitle = ShortTitleFor(extraInfo, record.Title, record.CloneOf);
    return item;
}

// First and Count stay 0 for the caller to fill in; until then ApplyAlternateTitleFormat passes
// over the group.
TGroupInfo MakeGroupInfo(const GameRecord &r)
{
    TGroupInfo g;
    g.IconType = r.IconType;
    g.ArcadeSystem = r.ArcadeSystem;
    g.MachineFlag = r.MachineFlag;
    g.GameKind = r.GameKind;
    g.Title = r.Title;
    g.Year = r.Year;
    g.Manufacturer = r.Manufacturer;
    g.SetName = r.SetName;
    g.SoftwareList = r.SoftwareList;
    return g;
}

TMachineGameInfo MakeMachineItem(const TEasyGameInfo &item)
{
    TMachineGameInfo m;
    m.ShownIconType = item.ShownIconType;
    m.IconType = item.IconType;
    m.HasChd = item.HasChd;
    m.ArcadeSystem = item.ArcadeSystem;
    m.Title = item.Title;
    m.Year = item.Year;
    m.Manufacturer = item.Manufacturer;
    m.DriverStatus = item.DriverStatus;
    m.SetName = item.SetName;
    m.CloneOf = item.CloneOf;
    m.DriverName = item.DriverName;
    m.SaveState = item.SaveState;
    // Shares the item's buffer through one more hold; the text is not copied.
    m.SoftwareLists = item.SoftwareLists;
    m.Merged = item.Merged;
    m.Availability = item.Availability;
    return m;
}

// Gives the icon for a stored type in two steps: missing parts (availability 1) fall back to the
// coloured icon unless grey ones are wanted, and games of a software list get the software icons.
int GetStatusIconIndex(int type, const QString &softwareList, int availability, bool showGrayscaleIcon)
{
    const bool software = !softwareList.isEmpty();
    if (!showGrayscaleIcon && availability == 1) {
        // Missing parts only: show the coloured icon of the same kind.
        if (!software) {
            if (type > 47)
                return type;
            // The offset differs by block: here 5 becomes 1 and 27 becomes 23, in the next test 11
            // becomes 9, and in the last 20 becomes 17. Types outside these blocks stay as they
            // are.
            if ((type >= 4 && type <= 7) || (type >= 26 && type <= 29))
                return type - 4;
            if (type == 10 || type == 11 || type == 14 || type == 15 || type == 32 || type == 33 || type == 36
                || type == 37)
                return type - 2;
            if ((type >= 19 && type <= 21) || (type >= 41 && type <= 43))
                return type - 3;
            return type;
        }
        // The grey type and its coloured partner both end at the coloured icon: 0 and 4 for a
        // parent, 1 and 5 for a clone.
        if (type == 0 || type == 4)
            return GameIconTypes::SoftwareParent;
        if (type == 1 || type == 5)
            return GameIconTypes::SoftwareClone;
        return type > 47 ? type : GameIconTypes::SoftwareParent;
    }
    if (!software)
        return type;
    switch (type) {
    case 0: return GameIconTypes::SoftwareParent;
    case 1: return GameIconTypes::SoftwareClone;
    case 4: return GameIconTypes::SoftwareParentNA;
    case 5: return GameIconTypes::SoftwareCloneNA;
    // Numbers above 47 pass unchanged; any other type without a software icon of its own shows the
    // parent's.
    default: return type > 47 ? type : GameIconTypes::SoftwareParent;
    }
}

QString GetDriverStatusText(const QString &word, const GamesListDisplayOptions &options)
{
    if (word.isEmpty() || options.HideDriverStatusTexts)
        return QString();
    // "Good" becomes "G".
    if (options.DriverStatusShowFirstLetterOnly)
        return word.left(1);
    return word;
}

namespace {

// N comes from the table itself, so the range check follows its length. Value 0 reads entry 1; -1
// and values past the end give an empty text.
template <size_t N>
QString Word(const char *const (&table)[N], int value)
{
    const int index = value + 1;   // the tables start at the stored -1
    return index >= 1 && index < int(N) ? QString::fromLatin1(table[index]) : QString();
}

// Status bytes are read as signed: 255 (not known) is -1.
int Signed(quint8 b) { return qint8(b); }


bool DetailsOrGrouped(const GamesListDisplayOptions &o)
{
    return o.ViewMode == GamesViewMode::Details || o.ViewMode == GamesViewMode::Grouped;
}

}  // namespace

QString DriverStatusWord(int status) { return Word(StatusNames, status == 255 ? -1 : status); }
QString OrientationWord(int orientation) { return Word(OrientationNames, orientation); }
QString SaveStateWord(int saveState) { return Word(SupportNames, saveState == 255 ? -1 : saveState); }

// The order must match columns 12 to 16 of GameItemCaption: the first title belongs to column 12.
QStringList DriverStatusColumnTitles(bool shortTitles)
{
    if (shortTitles)
        return {QStringLiteral("Drv"), QStringLiteral("Emu"), QStringLiteral("Clr"), QStringLiteral("Snd"),
                QStringLiteral("Grp")};
    return {QStringLiteral("Driver"), QStringLiteral("Emulation"), QStringLiteral("Color"), QStringLiteral("Sound"),
            QStringLiteral("Graphic")};
}

// A game with an empty CloneOf is a parent and stays at the margin.
bool ApplyCloneIndent(const QString &cloneOf, const GamesListDisplayOptions &options)
{
    return options.ViewMode == GamesViewMode::Grouped && !options.DisableCloneIndent && !cloneOf.isEmpty();
}

QString CloneIndentBusyTitle(bool disable)
{
    return QStringLiteral("Grouped Mode: ") + (disable ? QStringLiteral("Disable") : QStringLiteral("Enable"))
           + QStringLiteral(" Clone Indent");
}

bool ApplyAlternateTitleFormat(GamesListData &list, bool checked, TitleExtraInfo extraInfo)
{
    bool changed = false;
    for (TEasyGameInfo &item : list.Items) {
        QString title = item.Title;
        // A result that differs in letter case alone counts as no change, so the item keeps its
        // title and the caller is spared a new sort.
        if (!ConvertTitleArticle(checked ? 1 : 0, title) || title.compare(item.Title, Qt::CaseInsensitive) == 0)
            continue;
        item.Title = title;
        // The short title is derived from the title and would otherwise show the old form.
        item.ShortTitle = ShortTitleFor(extraInfo, item.Title, item.CloneOf);
        changed = true;
    }
    if (!changed)
        return false;
    // A heading shows its parent's title.
    for (TGroupInfo &group : list.Groups)
        if (group.First >= 0 && size_t(group.First) < list.Items.size() && group.Count > 0) {
            const TEasyGameInfo &parent = list.Items[size_t(group.First)];
            // A group can begin with a clone; its heading then keeps its title, as the first
            // item's title is not the parent's.
            if (parent.CloneOf.isEmpty())
                group.Title = parent.Title;
        }
    return true;
}

// Group headings need no update here, because they show the full title and not the short one.
bool ApplyTitleExtraInfo(GamesListData &list, TitleExtraInfo extraInfo)
{
    bool changed = false;
    for (TEasyGameInfo &item : list.Items) {
        QString shortTitle = ShortTitleFor(extraInfo, item.Title, item.CloneOf);
        if (shortTitle != item.ShortTitle) {
            item.ShortTitle = std::move(shortTitle);
            changed = true;
        }
    }
    return changed;
}

// The column numbers are fixed ids, shared with GameItemStateImageIndex, so renumbering one means
// changing both. An unknown column gives an empty text.
QString GameItemCaption(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options)
{
    auto status = [&](quint8 s) { return GetDriverStatusText(DriverStatusWord(s), options); };
    switch (column) {
    case 0: return item.ShortTitle.isEmpty() ? item.Title : item.ShortTitle;
    case 1: return item.Year;
    case 2: return item.Manufacturer;
    case 3: return OrientationWord(item.Orientation);
    case 4: return item.Resolution;
    case 5: return item.RefreshRate.isEmpty() ? QString() : item.RefreshRate + QStringLiteral(" Hz");
    case 6: return item.Category;
    case 7: return item.VersionAdded;
    case 8: return item.SetName;
    case 9: return item.CloneOf;
    case 10: return item.DriverName;
    case 11: return GetPlayersText(item.Players, item.PlayersIni, options.ShowPlayersInfoFromNplayersIniOnly);
    case 12: return status(item.DriverStatus);
    case 13: return status(item.EmulationStatus);
    case 14: return status(item.ColorStatus);
    case 15: return status(item.SoundStatus);
    case 16: return status(item.GraphicStatus);
    // A game never played shows a blank cell rather than "0x"; 12 plays give "12x".
    case 17: return item.PlayCount == 0 ? QString() : QString::number(quint32(item.PlayCount)) + QLatin1Char('x');
    case 18: return item.Language;
    case 19: return item.SizeText;
    case 20: return item.LastPlayedText;
    case 21: return item.PlayTimeText;
    case 22: return item.SoftwareList;
    case 23: return item.Special ? QStringLiteral("Yes") : QString();
    // Not one of the 24 list columns: a one-line summary that, unlike column 17, also has a text
    // for a game never played.
    case PlaySummaryColumn:
        if (item.PlayCount == 0)
            return QStringLiteral("Played: (none)");
        if (item.LastPlayedText.isEmpty())
            return QStringLiteral("Played %1x").arg(quint32(item.PlayCount));
        return QStringLiteral("Played %1x %2").arg(quint32(item.PlayCount)).arg(item.LastPlayedText);
    default: return QString();
    }
}

int GameItemImageIndex(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options)
{
    if (column != 0)
        return -1;
    if (item.GameKind == 1)
        return item.ConsoleSystem + 47;
    return GetStatusIconIndex(item.ShownIconType, item.SoftwareList, item.Availability,
                              options.ShowGrayscaleIconGamesMissROMsCHDs);
}

// The result is -1 where a cell has no state picture, which includes every cell outside the
// details and grouped views.
int GameItemStateImageIndex(const TEasyGameInfo &item, int column, const GamesListDisplayOptions &options)
{
    if (!DetailsOrGrouped(options))
        return -1;
    int index = -1;
    if (column == 0 && options.ShowFavoriteIconInGamesList && !options.EnableFavorites)
        index = item.Favorite ? 3 : 100;
    // Hiding the status icons leaves the favourite mark of column 0 alone.
    if (options.DisableDriverStatusIcons)
        return index;
    switch (column) {
    // The driver status applies to games of every system, while columns 13 to 16 need a MAME-like
    // one; for others `index` is still -1 there. An unknown status of 255 also becomes -1.
    case 12: return Signed(item.DriverStatus);
    case 13: return IsMameLikeArcadeSystem(item.ArcadeSystem) ? Signed(item.EmulationStatus) : index;
    case 14: return IsMameLikeArcadeSystem(item.ArcadeSystem) ? Signed(item.ColorStatus) : index;
    case 15: return IsMameLikeArcadeSystem(item.ArcadeSystem) ? Signed(item.SoundStatus) : index;
    case 16: return IsMameLikeArcadeSystem(item.ArcadeSystem) ? Signed(item.GraphicStatus) : index;
    default: return index;
    }
}

QString GroupCaption(const TGroupInfo &group, int column)
{
    switch (column) {
    case 0: return group.Title;
    case 1: return group.Year;
    case 2: return group.Manufacturer;
    case 7: return group.SetName;
    default: return QString();
    }
}

// The side panel numbers its columns in its own way: 3 is the set name here but the orientation in
// GameItemCaption.
QString MachineItemCaption(const TMachineGameInfo &item, int column)
{
    switch (column) {
    case 0: return item.Title;
    case 1: return item.Year;
    case 2: return item.Manufacturer;
    case 3: return item.SetName;
    case 4: return item.CloneOf;
    case 5: return item.DriverName;
    case 6: return SaveStateWord(item.SaveState);
    default: return QString();
    }
}

int MachineItemImageIndex(const TMachineGameInfo &item, int column, bool showGrayscaleIcon)
{
    // The empty software list keeps machines on the machine icons, whatever software lists they
    // carry.
    return column == 0 ? GetStatusIconIndex(item.ShownIconType, QString(), item.Availability, showGrayscaleIcon) : -1;
}

int MachineItemStateImageIndex(const TMachineGameInfo &item, int column)
{
    if (column == 0)
        return item.CloneOf.isEmpty() ? -1 : 15;
    // The status picture stands in the driver name's column, as the panel has no status column of
    // its own.
    if (column == 5)
        return Signed(item.DriverStatus);
    return -1;
}
