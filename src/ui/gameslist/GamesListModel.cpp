/*
 * Presents the loaded games to Qt's views, either as a flat list or as group headings with their
 * games beneath. Games are known by their position in games_->Items, and Arrange turns a list of
 * those positions into the tables that map rows to items and back. Those tables must agree with
 * the indexes views hold, so Arrange is called only between beginResetModel and endResetModel. An
 * index carries kTopLevel as its internal id on the top level, and its heading's row plus one
 * beneath a heading; index(), parent(), IndexOfItem and ItemIndexAt all rely on that.
 */
#include "ui/gameslist/GamesListModel.h"

#include "core/Globals.h"
#include "ui/fonts/FontDialogs.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace {

// The order is the column numbering used throughout the model. The entries at 12 to 16 are not
// read by ColumnTitle, which takes those captions from DriverStatusColumnTitles.
constexpr const char *kColumnTitles[GamesListColumnCount] = {
    "Title",  "Year",         "Manufacturer", "Orientation", "Resolution",    "Refresh Rate",
    "Category", "Version Added", "Game Name",  "Clone of",    "Driver Name",   "Players",
    "Driver", "Emulation",    "Color",        "Sound",       "Graphic",       "Played",
    "Language", "Game Size",  "Last Played",  "Playtime",    "Software Name", "Special",
};

}  // namespace

GamesListModel::GamesListModel(QObject *parent) : QAbstractItemModel(parent) {}

void GamesListModel::SetGames(std::shared_ptr<GamesListData> games)
{
    beginResetModel();
    games_ = std::move(games);
    std::vector<int> all;
    // A new set starts with all games shown in their loaded order; a null pointer leaves the model
    // empty.
    if (games_) {
        all.resize(games_->Items.size());
        std::iota(all.begin(), all.end(), 0);
    }
    Arrange(std::move(all));
    endResetModel();
}

void GamesListModel::Clear() { SetGames(nullptr); }

// The list both sorts and filters: items that are not in it get no row.
void GamesListModel::SetVisibleOrder(std::vector<int> order)
{
    beginResetModel();
    Arrange(std::move(order));
    endResetModel();
}

void GamesListModel::SetGrouped(bool grouped)
{
    if (grouped == grouped_)
        return;
    beginResetModel();
    grouped_ = grouped;
    // Arrange takes its list by value, so moving order_ out first keeps it from being lost when
    // Arrange clears the member. The new form starts from the order the last arrangement left.
    Arrange(std::move(order_));
    endResetModel();
}

void GamesListModel::Arrange(std::vector<int> order)
{
    order_.clear();
    shownGroups_.clear();
    groupMembers_.clear();
    itemRow_.clear();
    groupRow_.clear();
    if (!games_)
        return;
    const int itemCount = int(games_->Items.size());
    // A row of -1 means the item is not shown, which is what IsItemShown tests.
    itemRow_.assign(size_t(itemCount), -1);
    // Indexes out of range and repeats would break the row mapping; they are left out.
    std::vector<int> valid;
    valid.reserve(order.size());
    for (int item : order)
        if (item >= 0 && item < itemCount && itemRow_[size_t(item)] < 0) {
            // The 0 only marks the item as seen; the real row is filled in below. With five items,
            // the order 3, 3, 9, 1 becomes 3, 1.
            itemRow_[size_t(item)] = 0;
            valid.push_back(item);
        }
    if (!grouped_) {
        for (size_t row = 0; row < valid.size(); ++row)
            itemRow_[size_t(valid[row])] = int(row);
        order_ = std::move(valid);
        return;
    }
    // Maps a group to its top-level row; -1 stays for a group with no visible game, which gets no
    // heading.
    groupRow_.assign(games_->Groups.size(), -1);
    for (int item : valid) {
        const int group = games_->Items[size_t(item)].Group;
        if (group < 0 || size_t(group) >= games_->Groups.size()) {
            itemRow_[size_t(item)] = -1;   // a game outside every group has no row in this form
            continue;
        }
        // Headings appear in the order in which their first visible game turns up, so sorting the
        // games also sorts the groups.
        int &row = groupRow_[size_t(group)];
        if (row < 0) {
            row = int(shownGroups_.size());
            shownGroups_.push_back(group);
            groupMembers_.emplace_back();
        }
        groupMembers_[size_t(row)].push_back(item);
    }
    order_.reserve(valid.size());
    for (size_t row = 0; row < shownGroups_.size(); ++row) {
        std::vector<int> &members = groupMembers_[row];
        // The parent heads its group whatever the order of the others.
        const TGroupInfo &group = games_->Groups[size_t(shownGroups_[row])];
        // Only the group's first item counts as parent, and only when it is no clone itself. If it
        // is filtered out, the remaining games keep their given order.
        const auto parent = std::find_if(members.begin(), members.end(), [&](int item) {
            return item == group.First && games_->Items[size_t(item)].CloneOf.isEmpty();
        });
        // Rotating moves the parent to the front without disturbing the others: 4, 7, 2 with
        // parent 2 becomes 2, 4, 7.
        if (parent != members.end())
            std::rotate(members.begin(), parent, parent + 1);
        for (size_t i = 0; i < members.size(); ++i) {
            // In the grouped form the stored row counts within the group, not over the whole list.
            itemRow_[size_t(members[i])] = int(i);
            order_.push_back(members[i]);
        }
    }
}

bool GamesListModel::IsItemShown(int itemIndex) const
{
    return itemIndex >= 0 && size_t(itemIndex) < itemRow_.size() && itemRow_[size_t(itemIndex)] >= 0;
}

void GamesListModel::SetDisplayOptions(const GamesListDisplayOptions &options)
{
    // Compared before options_ is overwritten, because only a changed title choice needs the
    // header signal.
    const bool titlesChanged = options.ShortDriverColumnTitles != options_.ShortDriverColumnTitles;
    options_ = options;
    // An empty model has no last row to build the range from.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, GamesListColumnCount - 1));
    if (titlesChanged)
        Q_EMIT headerDataChanged(Qt::Horizontal, 12, 16);
}

void GamesListModel::SetIconProvider(std::function<QIcon(int)> provider)
{
    iconProvider_ = std::move(provider);
}

// The pointer leads into the shared game data and is null for a heading or an invalid index.
const TEasyGameInfo *GamesListModel::ItemAt(const QModelIndex &index) const
{
    const int item = ItemIndexAt(index);
    return item < 0 ? nullptr : &games_->Items[size_t(item)];
}

const TGroupInfo *GamesListModel::GroupAt(const QModelIndex &index) const
{
    if (!games_ || !grouped_ || !index.isValid() || index.internalId() != kTopLevel)
        return nullptr;
    return &games_->Groups[size_t(shownGroups_[size_t(index.row())])];
}

// The row is used without a range check, so the index must come from the present arrangement.
// Indexes of another model are refused because their rows mean something else.
int GamesListModel::ItemIndexAt(const QModelIndex &index) const
{
    if (!games_ || !index.isValid() || index.model() != this)
        return -1;
    if (!grouped_)
        return order_[size_t(index.row())];
    if (index.internalId() == kTopLevel)
        return -1;
    // Internal id 3 with row 0 is the first game under the heading in row 2.
    return groupMembers_[size_t(index.internalId() - 1)][size_t(index.row())];
}

QModelIndex GamesListModel::IndexOfItem(int itemIndex, int column) const
{
    if (!games_ || !IsItemShown(itemIndex) || column < 0 || column >= GamesListColumnCount)
        return QModelIndex();
    const int row = itemRow_[size_t(itemIndex)];
    if (!grouped_)
        return createIndex(row, column, kTopLevel);
    // A shown item has a valid group here, as Arrange gives no row to a game outside the groups.
    const int group = games_->Items[size_t(itemIndex)].Group;
    return createIndex(row, column, quintptr(groupRow_[size_t(group)]) + 1);
}

void GamesListModel::ItemChanged(int itemIndex)
{
    // A game that is filtered out has no index, so nothing is signalled for it.
    const QModelIndex first = IndexOfItem(itemIndex, 0);
    if (first.isValid())
        Q_EMIT dataChanged(first, IndexOfItem(itemIndex, GamesListColumnCount - 1));
}

QString GamesListModel::ColumnTitle(int column, bool shortDriverTitles)
{
    // Column 14, for example, takes the third driver status title. Numbers outside the columns
    // give an empty string.
    if (column >= 12 && column <= 16)
        return DriverStatusColumnTitles(shortDriverTitles).at(column - 12);
    return column >= 0 && column < GamesListColumnCount ? QString::fromLatin1(kColumnTitles[column]) : QString();
}

QModelIndex GamesListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!games_ || row < 0 || column < 0 || column >= GamesListColumnCount)
        return QModelIndex();
    if (!parent.isValid()) {
        const size_t rows = grouped_ ? shownGroups_.size() : order_.size();
        return size_t(row) < rows ? createIndex(row, column, kTopLevel) : QModelIndex();
    }
    // Only a heading can be a parent: flat rows and the games inside a group have no children.
    if (!grouped_ || parent.internalId() != kTopLevel || parent.model() != this)
        return QModelIndex();
    const auto &members = groupMembers_[size_t(parent.row())];
    return size_t(row) < members.size() ? createIndex(row, column, quintptr(parent.row()) + 1) : QModelIndex();
}

QModelIndex GamesListModel::parent(const QModelIndex &child) const
{
    if (!games_ || !child.isValid() || child.internalId() == kTopLevel)
        return QModelIndex();
    // Undoes the plus one of index(), and uses column 0 because that is where rowCount reports
    // children.
    return createIndex(int(child.internalId() - 1), 0, kTopLevel);
}

int GamesListModel::rowCount(const QModelIndex &parent) const
{
    if (!games_)
        return 0;
    if (!parent.isValid())
        return int(grouped_ ? shownGroups_.size() : order_.size());
    if (!grouped_ || parent.internalId() != kTopLevel || parent.column() != 0)
        return 0;
    return int(groupMembers_[size_t(parent.row())].size());
}

int GamesListModel::columnCount(const QModelIndex &) const { return GamesListColumnCount; }

bool GamesListModel::hasChildren(const QModelIndex &parent) const { return rowCount(parent) > 0; }

QVariant GamesListModel::data(const QModelIndex &index, int role) const
{
    if (!games_ || !index.isValid())
        return QVariant();
    const int column = index.column();
    // Headings are answered completely in this block, so the code after it deals with games only.
    if (const TGroupInfo *group = GroupAt(index)) {
        switch (role) {
        case Qt::DisplayRole: return GroupCaption(*group, column);
        case IsGroupRole: return true;
        case ItemIndexRole: return -1;
        case SetNameRole: return group->SetName;
        case IncrementalSearchRole:
            return options_.IncrementalSearchBySetName ? group->SetName : GroupCaption(*group, 0);
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default: return QVariant();
        }
    }
    const TEasyGameInfo *item = ItemAt(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return GameItemCaption(*item, column, options_);
    case Qt::DecorationRole: {
        const int image = GameItemImageIndex(*item, column, options_);
        if (image < 0 || !iconProvider_)
            return QVariant();
        // For image numbers below 48 a game's own icon is preferred; a null icon falls back to the
        // shared image.
        if (gameIconProvider_ && image < 48) {
            const QIcon own = gameIconProvider_(*item);
            if (!own.isNull())
                return own;
        }
        return iconProvider_(image);
    }
    case ImageIndexRole: return GameItemImageIndex(*item, column, options_);
    case StateImageRole: return GameItemStateImageIndex(*item, column, options_);
    case CloneIndentRole: return ApplyCloneIndent(item->CloneOf, options_);
    case IsGroupRole: return false;
    case ItemIndexRole: return ItemIndexAt(index);
    case SetNameRole: return item->SetName;
    case IncrementalSearchRole:
        return options_.IncrementalSearchBySetName ? item->SetName : GameItemCaption(*item, 0, options_);
    // The column of the index is ignored, so a tile can ask its title index for the detail line.
    case TileDetailRole: return GameItemCaption(*item, PlaySummaryColumn, options_);
    case FontKindRole:
        return GameItemFontKind(item->ConsoleSystem, item->CloneOf, item->DriverStatus, item->Availability,
                                item->GameKind);
    case Qt::ForegroundRole: {
        const int kind = GameItemFontKind(item->ConsoleSystem, item->CloneOf, item->DriverStatus,
                                          item->Availability, item->GameKind);
        if (gameFonts_)
            return QColor(ThemeColorToQColor(quint32(GameItemFontSpec(*gameFonts_, kind).Color)));
        // Without a font set only kinds 2 to 4 have a colour; for the rest an invalid value leaves
        // the choice to the view's palette.
        return kind >= 2 && kind <= 4 ? QVariant(DefaultGameFontColor(kind, NightModeEnabled != 0)) : QVariant();
    }
    case Qt::FontRole: {
        const int kind = GameItemFontKind(item->ConsoleSystem, item->CloneOf, item->DriverStatus,
                                          item->Availability, item->GameKind);
        if (gameFonts_)
            return FontSpecToQFont(GameItemFontSpec(*gameFonts_, kind));
        // Kinds 2 and 4 are struck out by default, while kind 3 differs by colour alone.
        if (kind != 2 && kind != 4)
            return QVariant();
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    default: return QVariant();
    }
}

QVariant GamesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Column 6 is captioned Category unless software list titles are switched on.
    if (section == 6 && softwareListTitles_)
        return QStringLiteral("Software List");
    return ColumnTitle(section, options_.ShortDriverColumnTitles);
}

void GamesListModel::SetSoftwareListTitles(bool on)
{
    if (softwareListTitles_ == on)
        return;
    softwareListTitles_ = on;
    Q_EMIT headerDataChanged(Qt::Horizontal, 6, 6);
}

Qt::ItemFlags GamesListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A group heading is only a caption: the games beneath it are what the user selects.
    if (GroupAt(index))
        return Qt::ItemIsEnabled;
    // The last flag tells views that they need not look for rows beneath a game.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GamesListModel::SetGameFonts(const GamesListFontSet *fonts)
{
    // Only the pointer is kept and data() reads through it, so the set must outlive its use here.
    // Null returns to the default colours and strike-out.
    gameFonts_ = fonts;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole, Qt::ForegroundRole});
}

#include "moc_GamesListModel.cpp"
