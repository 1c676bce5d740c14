#pragma once

#include "catalogue/GamesListItems.h"

struct GamesListFontSet;

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

// The games list as a Qt model over the loaded items, without any per-item widget: a flat list of
// games, or (grouped) one top-level row per parent game with the parent and its clones beneath.
// Views, filters and delegates sit on top of it; data() only formats what the items hold.
class GamesListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        ImageIndexRole = Qt::UserRole + 1,   // int: the image of column 0 (icon type or system icon)
        StateImageRole,                      // int: state image of the column, -1 for none
        CloneIndentRole,                     // bool: a clone to indent in the grouped view
        IsGroupRole,                         // bool: a parent game's heading
        ItemIndexRole,                       // int: index into the loaded items, -1 for a heading
        SetNameRole,                         // QString
        FontKindRole,                        // int: 0 parent, 1 clone, 2 preliminary, 3 missing, 4 both
        TileDetailRole,                      // QString: the second caption line of a tile
        IncrementalSearchRole,               // QString: what typing in the list looks for (title or set name)
    };

    explicit GamesListModel(QObject *parent = nullptr);

    // Takes the loaded games (a reset of the model); every game shows, in list order, until a
    // visible order is given.
    void SetGames(std::shared_ptr<GamesListData> games);
    // Shows exactly these items (indexes into the loaded items) in this order. In the grouped
    // form a group shows where its first shown game comes, its parent game first and the others
    // in the given order; a group none of whose games is shown disappears.
    void SetVisibleOrder(std::vector<int> order);
    // The shown items in display order (grouped: group by group).
    const std::vector<int> &VisibleOrder() const { return order_; }
    bool IsItemShown(int itemIndex) const;
    const GamesListData *Games() const { return games_.get(); }
    void Clear();

    void SetGrouped(bool grouped);
    bool IsGrouped() const { return grouped_; }
    void SetDisplayOptions(const GamesListDisplayOptions &options);
    const GamesListDisplayOptions &DisplayOptions() const { return options_; }
    // While the machines side panel shows, column 6 is titled "Software List" instead of "Category".
    void SetSoftwareListTitles(bool on);
    // Turns an image index (0..47 icon types, 48.. system icons) into an icon; none by default.
    void SetIconProvider(std::function<QIcon(int)> provider);
    // A game's own icon in place of its status icon; a null icon keeps the status icon.
    void SetGameIconProvider(std::function<QIcon(const TEasyGameInfo &)> provider) { gameIconProvider_ = std::move(provider); }
    // The fonts of the game states and systems (the user's games-list fonts); without them the
    // list draws the built-in state fonts. The set must outlive the model's use of it.
    void SetGameFonts(const GamesListFontSet *fonts);
    QIcon ImageIcon(int imageIndex) const { return iconProvider_ && imageIndex >= 0 ? iconProvider_(imageIndex) : QIcon(); }

    const TEasyGameInfo *ItemAt(const QModelIndex &index) const;
    const TGroupInfo *GroupAt(const QModelIndex &index) const;
    int ItemIndexAt(const QModelIndex &index) const;
    // The row of an item, in the current form.
    QModelIndex IndexOfItem(int itemIndex, int column = 0) const;
    // Tells the views that an item's texts changed (played counts, titles ...).
    void ItemChanged(int itemIndex);

    static QString ColumnTitle(int column, bool shortDriverTitles);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // internalId: 0 for a top-level row; shown group row + 1 for a game under a heading.
    static constexpr quintptr kTopLevel = 0;

    void Arrange(std::vector<int> order);   // fills the rows below from a display order

    std::shared_ptr<GamesListData> games_;
    std::vector<int> order_;                       // display order of the shown items
    std::vector<int> shownGroups_;                 // grouped: group index of each top-level row
    std::vector<std::vector<int>> groupMembers_;   // grouped: the shown items of each top-level row
    std::vector<int> itemRow_;                     // item -> its row under its parent, -1 hidden
    std::vector<int> groupRow_;                    // group -> its top-level row, -1 hidden
    bool grouped_ = false;
    GamesListDisplayOptions options_;
    bool softwareListTitles_ = false;
    std::function<QIcon(int)> iconProvider_;
    std::function<QIcon(const TEasyGameInfo &)> gameIconProvider_;
    const GamesListFontSet *gameFonts_ = nullptr;
};
