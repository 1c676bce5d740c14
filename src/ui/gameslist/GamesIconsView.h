#pragma once

#include "ui/gameslist/GamesListPreferences.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include "appearance/SelectionBarDelegate.h"

#include <QListView>

#include <functional>
#include <utility>
#include <vector>

class GamesListModel;
class QItemSelectionModel;

// Cell sizes of the icon styles of the games list.
struct GamesIconsLayout {
    int ViewMode = 2;             // Small Icons, Large Icons, Tiles or Thumbnails
    int TileWidth = 260;          // the tile cell of the "Tiles View Cell Size" choice
    int TileHeight = 58;
    int TileIconSize = 48;
    int TileDetailFontSize = 9;
    int ThumbnailWidth = 144;     // the thumbnail cell of the thumbnail settings, caption included
    int ThumbnailHeight = 178;
    bool ThumbnailTitles = true;  // captions under the thumbnails
    bool ThumbnailBorder = false;
    QColor ThumbnailBorderColor;
    int ThumbnailIconSize = 128;  // the icon drawn when a game has no thumbnail
    bool ShowIconInNoThumbnail = true;
};

// The fixed cell of every item in a style, so the list lays out 45,000 games without measuring
// each one; `lineHeight` is the height of a caption line in the list's font.
QSize GamesIconsCellSize(const GamesIconsLayout &layout, int lineHeight);
// The icon size of a style.
int GamesIconsIconSize(const GamesIconsLayout &layout);

// What a thumbnail cell shows: the finished picture, or nothing yet while it is on its way
// (pending draws an empty cell; neither draws the game's icon when the settings allow).
struct ThumbnailPaint {
    QImage Image;
    bool Pending = false;
    std::vector<std::pair<QPoint, QPixmap>> Overlays;   // from the picture area's top-left corner
};
// Asked for every thumbnail cell that is painted, with the picture area of the cell; asking
// for a cell is what starts its lookup, so only cells on screen are ever looked up.
using ThumbnailSource = std::function<ThumbnailPaint(const QModelIndex &index, QSize area)>;

// Paints one game in an icon style: icon and title, a tile's detail line, or the thumbnail cell
// (the game's icon stands in for a missing picture).
class GamesIconsDelegate : public TSelectionBarDelegate {
public:
    explicit GamesIconsDelegate(QObject *parent = nullptr) : TSelectionBarDelegate(parent) {}
    void SetLayout(const GamesIconsLayout &layout, int lineHeight);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void SetThumbnailSource(ThumbnailSource source) { thumbnails_ = std::move(source); }

private:
    ThumbnailSource thumbnails_;
    void PaintPlaceholder(QPainter *painter, const QRect &area, const QIcon &icon) const;
    GamesIconsLayout layout_;
    QSize cell_;
};

// The games list in its icon styles: Small Icons, Large Icons, Tiles and Thumbnails over the
// same model and selection as the details view. Every cell has one size and the layout runs in
// batches, so a full list scrolls without stalls.
class GamesIconsView : public QListView {
    Q_OBJECT
public:
    explicit GamesIconsView(QWidget *parent = nullptr);

    // Shares the details view's selection, so the current game stays when the style changes.
    void SetGamesModel(GamesListModel *model, QItemSelectionModel *selection);
    GamesListModel *GamesModel() const { return model_; }
    void ApplyLayout(const GamesIconsLayout &layout);
    void SetThumbnailSource(ThumbnailSource source);
    const GamesIconsLayout &Layout() const { return layout_; }
    int CurrentItemIndex() const;
    // Brings the game to the middle of the view, once the batched layout has reached it.
    void ScrollToCentre(const QModelIndex &index);

    // Typing in the list finds a game by its title or set name (the model's choice).
    void keyboardSearch(const QString &search) override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void ScrollWhenLaidOut();
    GamesListModel *model_ = nullptr;
    QPersistentModelIndex pendingScroll_;
    int scrollAttempts_ = 0;
    GamesIconsDelegate *delegate_ = nullptr;
    GamesIconsLayout layout_;
    IncrementalSearch search_;
};
