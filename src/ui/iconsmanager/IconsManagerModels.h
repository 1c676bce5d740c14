#pragma once

#include "media/icons/IconsManager.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <functional>

class QPaintDevice;

// The icons manager's two lists as models over the window's own item lists; pictures come from
// the window when a row is painted, so only the rows on screen are ever looked up.

// The games without an icon file: "Title", "Name", "Clone of", "Bios Name", "Driver Name",
// "Driver Status", "Manufacturer", "Version Added", "Mechanical".
class MissingIconsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TileDetailRole = Qt::UserRole + 10;   // the second line of a tile
    static constexpr int ColumnCount = 9;

    explicit MissingIconsModel(const QList<IconGame> &games, QObject *parent = nullptr);
    std::function<QIcon(int row)> Image;   // the row's picture

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list was replaced.
    void Reset();
    // Pictures may have changed: the views paint them again.
    void ImagesChanged();

    // The text of a cell (also the text the list is saved with).
    static QString CellText(const IconGame &game, int column);
    // Set name, " [clone of ...]" and " [bios ...]".
    static QString TileDetail(const IconGame &game);

private:
    const QList<IconGame> &games_;
};

// Visibility under the games filter, and the order of the clicked column.
class MissingIconsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    MissingIconsProxy(const QList<IconGame> &games, QObject *parent = nullptr);
    void SetGamesFilter(int filter);
    int GamesFilter() const { return filter_; }
    // Whether a comes before b in the column's ascending order.
    static bool ColumnLess(const IconGame &a, const IconGame &b, int column);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const QList<IconGame> &games_;
    int filter_ = 0;
};

// A tile of either list: drawn as an empty item (background, selection, focus) with its square
// picture (32 pixels unless told) at the left; the lists draw their own lines beside it.
class IconTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit IconTileDelegate(QObject *parent = nullptr, int pictureSize = 32)
        : QStyledItemDelegate(parent), pictureSize_(pictureSize) {}
    int PictureSize() const { return pictureSize_; }

protected:
    // Where the lines beside the picture start, from the tile's inner left edge.
    int TextIndent() const { return pictureSize_ + 8; }
    // opt gets the item's style option; the result is the tile's inner area.
    QRect PaintTileFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                         QStyleOptionViewItem &opt) const;

private:
    int pictureSize_;
};

// A tile of the missing list: the picture, the title and a detail line in dark red.
class MissingIconTileDelegate : public IconTileDelegate {
    Q_OBJECT
public:
    using IconTileDelegate::IconTileDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The icon files no game uses: a tile per file with its name, size and date, and folder. A file
// renamed since the scan is shown bold in dark red.
class NotUsedIconsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A caption row's folder; empty for the rows of files.
    static constexpr int GroupCaptionRole = Qt::UserRole + 11;
    static constexpr int GroupIconRole = Qt::UserRole + 12;

    explicit NotUsedIconsModel(const QList<NotUsedIcon> &icons, QObject *parent = nullptr);
    std::function<QIcon(int file)> Image;   // the picture of a file of the list
    // With GroupByFolder the files are grouped by folder: a caption row (showing GroupIcon and the
    // folder, never selectable) comes before each file whose folder differs from the previous
    // file's, so a group left empty vanishes. Otherwise every row is a file. Takes effect at Reset.
    bool GroupByFolder = false;
    QIcon GroupIcon;
    // What stands between a file's size and its date on the tile's second line.
    QString SizeDateSeparator = QStringLiteral("   ");

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The list was replaced or changed: the rows are laid out anew.
    void Reset();
    void ImagesChanged();
    void RowChanged(int file);

    // The file a row shows (its index in the list), -1 for a caption row.
    int FileOfRow(int row) const;
    // The row that shows a file.
    QModelIndex IndexOfFile(int file) const;

private:
    const QList<NotUsedIcon> &icons_;
    bool grouped_ = false;
    QList<int> rows_;   // grouped: a file's index, or -1 - the index of the file a caption opens
};

// A tile of the not-used list: the picture, the file name, and the size and date and the folder
// in a fixed-pitch face (silver in Night Mode).
class NotUsedIconTileDelegate : public IconTileDelegate {
    Q_OBJECT
public:
    // tileWidth 0: as wide as the list. Caption rows always span the list.
    explicit NotUsedIconTileDelegate(QObject *parent = nullptr, int pictureSize = 32, int tileWidth = 0)
        : IconTileDelegate(parent, pictureSize), tileWidth_(tileWidth) {}
    int TileWidth() const { return tileWidth_; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The height of a caption row (0 for the row of a file).
    static int CaptionHeight(const QStyleOptionViewItem &option, const QModelIndex &index);

private:
    int tileWidth_;
};

// The tiles' fixed-pitch detail face, made smaller (down to 6 points) until `text` fits `width`.
QFont TileDetailFontFitting(const QString &text, int width, const QPaintDevice *device = nullptr);

// Dark red, or light red in Night Mode: the detail line of a tile, a renamed file.
QColor IconsManagerAccentColor();
