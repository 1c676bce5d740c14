/*
 * Supplies the icons manager's two lists: games without an icon, and icon files not in use. The
 * first is a table model with a proxy that filters and sorts by looking straight into the game
 * list; the second is a list model that can put a caption row before each folder's files. Pictures
 * come from a callback on the model and are refreshed through ImagesChanged. The tile delegates
 * share one frame painter and read their text through the models' roles, so the order of the text
 * lines and the meaning of the roles must stay the same on both sides. After the underlying list
 * changes, Reset has to run so that views and rows match it again.
 */
#include "ui/iconsmanager/IconsManagerModels.h"

#include "core/DosDateTime.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "ui/common/uMessageBox.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListItems.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QListView>
#include <QPainter>
#include <QStyle>

// Night Mode is looked up on each call, so the next repaint after a switch already has the right
// colour.
QColor IconsManagerAccentColor() { return NightModeEnabled ? QColor(250, 80, 80) : QColor(128, 0, 0); }

MissingIconsModel::MissingIconsModel(const QList<IconGame> &games, QObject *parent) : QAbstractTableModel(parent), games_(games) {}

int MissingIconsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(games_.size()); }

int MissingIconsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The column numbers here, the titles in headerData and the cases of MissingIconsProxy::ColumnLess
// belong together: a column added or moved has to change in all three.
QString MissingIconsModel::CellText(const IconGame &g, int column)
{
    switch (column) {
    case 0: return g.Title;
    case 1: return g.SetName;
    case 2: return g.Parent;
    // A set that is its own BIOS shows an empty cell: the name appears only when it differs from
    // the set name, ignoring case.
    case 3: return !g.Bios.isEmpty() && g.Bios.compare(g.SetName, Qt::CaseInsensitive) != 0 ? g.Bios : QString();
    case 4: return g.Driver;
    case 5: return DriverStatusWord(g.DriverStatus);
    case 6: return g.Manufacturer;
    case 7: return g.VersionAdded;
    case 8: return g.Mechanical ? QStringLiteral("Yes") : QString();
    default: return {};
    }
}

// A clone "abc2" of "abc" that needs the BIOS "xyz" gives "abc2 [clone of abc] [bios xyz]"; a part
// that does not apply is left out.
QString MissingIconsModel::TileDetail(const IconGame &g)
{
    QString text = g.SetName;
    if (!g.Parent.isEmpty())
        text += QStringLiteral(" [clone of ") + g.Parent + QLatin1Char(']');
    if (!g.Bios.isEmpty() && g.Bios.compare(g.SetName, Qt::CaseInsensitive) != 0)
        text += QStringLiteral(" [bios ") + g.Bios + QLatin1Char(']');
    return text;
}

QVariant MissingIconsModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the list gives no data instead of reading outside it.
    if (!index.isValid() || index.row() >= games_.size())
        return {};
    const IconGame &g = games_[index.row()];
    switch (role) {
    case Qt::DisplayRole: return CellText(g, index.column());
    // The callback gets the model row, which is also the position in games_. Without a callback
    // the cell simply has no picture.
    case Qt::DecorationRole: return index.column() == 0 && Image ? QVariant(Image(index.row())) : QVariant();
    case TileDetailRole: return TileDetail(g);
    default: return {};
    }
}

QVariant MissingIconsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[ColumnCount] = {"Title",         "Name",         "Clone of",      "Bios Name", "Driver Name",
                                                    "Driver Status", "Manufacturer", "Version Added", "Mechanical"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(titles[section]);
}

// Changes no data itself: it makes attached views and the proxy drop their indexes and read the
// row count and cells again.
void MissingIconsModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void MissingIconsModel::ImagesChanged()
{
    // Only the pictures of column 0 are announced, so the texts need not be read again. An empty
    // list has no last row to name and is skipped.
    if (!games_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(games_.size()) - 1, 0), {Qt::DecorationRole});
}

MissingIconsProxy::MissingIconsProxy(const QList<IconGame> &games, QObject *parent) : QSortFilterProxyModel(parent), games_(games)
{
}

// The meaning of the number lies in MissingGameVisible; here it is stored and every row is tested
// again.
void MissingIconsProxy::SetGamesFilter(int filter)
{
    filter_ = filter;
    invalidateFilter();
}

bool MissingIconsProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // Source row n must be game n of games_, so the proxy has to sit on a model over the same
    // list.
    return sourceRow < games_.size() && MissingGameVisible(games_[sourceRow], filter_);
}

// Compares the games themselves, not the model's cells. Names go through CompareTitles, while
// status words and versions are compared as lower-case text by the rules of the locale.
bool MissingIconsProxy::ColumnLess(const IconGame &a, const IconGame &b, int column)
{
    const auto natural = [](const QString &x, const QString &y) { return CompareTitles(x, y) < 0; };
    const auto words = [](const QString &x, const QString &y) { return QString::localeAwareCompare(x.toLower(), y.toLower()) < 0; };
    switch (column) {
    case 0: return natural(a.Title, b.Title);
    case 1: return natural(a.SetName, b.SetName);
    // Clones sort with their parent, after it.
    case 2: {
        // A game without a parent uses its own set name as the key: "abc" and its clone "abc2"
        // both get "abc" and so stay together.
        const int keys = CompareTitles(a.Parent.isEmpty() ? a.SetName : a.Parent, b.Parent.isEmpty() ? b.SetName : b.Parent);
        if (keys != 0)
            return keys < 0;
        // With equal keys exactly one game without a parent goes first; two clones of one parent
        // fall through to their set names.
        if (a.Parent.isEmpty() != b.Parent.isEmpty())
            return a.Parent.isEmpty();
        return natural(a.SetName, b.SetName);
    }
    case 3: return natural(a.Bios, b.Bios);
    case 4: return natural(a.Driver, b.Driver);
    // Sorts by the word the column shows, not by the status number behind it.
    case 5: return words(DriverStatusWord(a.DriverStatus), DriverStatusWord(b.DriverStatus));
    case 6: return natural(a.Manufacturer, b.Manufacturer);
    case 7: return words(a.VersionAdded, b.VersionAdded);
    // In ascending order the games with an empty cell come before those with "Yes".
    case 8: return int(a.Mechanical) < int(b.Mechanical);
    default: return false;
    }
}

bool MissingIconsProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Qt passes indexes of the source model here, so their rows can be used in games_ directly.
    return ColumnLess(games_[left.row()], games_[right.row()], left.column());
}

// Draws what the tiles have in common, the background with its selection and the picture, and
// returns the tile's inner area for the texts. `opt` comes back filled from the model, with the
// text and font the caller still needs.
QRect IconTileDelegate::PaintTileFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                       QStyleOptionViewItem &opt) const
{
    opt = option;
    initStyleOption(&opt, index);
    // The style draws a copy without text and icon; otherwise its own text and picture would
    // appear beneath the delegate's.
    QStyleOptionViewItem frame = opt;
    frame.text.clear();
    frame.icon = QIcon();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, opt.widget);
    // The inner area loses 4 pixels left and right and 2 above and below. A 32-pixel picture in a
    // tile 44 high thus has 40 to centre in and starts 4 pixels down.
    const QRect r = option.rect.adjusted(4, 2, -4, -2);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, QRect(r.left(), r.top() + (r.height() - pictureSize_) / 2, pictureSize_, pictureSize_));
    return r;
}

void MissingIconTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    const QRect r = PaintTileFrame(painter, option, index, opt);
    const QString title = opt.text;
    const QRect text = r.adjusted(TextIndent(), 0, 0, 0);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm(option.font);
    // The title sits at the bottom of the upper half and the detail at the top of the lower half,
    // so the two lines meet in the middle however high the tile is.
    painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                      fm.elidedText(title, Qt::ElideRight, text.width()));
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : IconsManagerAccentColor());
    painter->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      fm.elidedText(index.data(MissingIconsModel::TileDetailRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

QSize MissingIconTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every tile is alike: no row is asked for its picture to lay the list out.
    return {300, std::max(PictureSize() + 8, 2 * QFontMetrics(option.font).height() + 8)};
}

NotUsedIconsModel::NotUsedIconsModel(const QList<NotUsedIcon> &icons, QObject *parent) : QAbstractListModel(parent), icons_(icons) {}

int NotUsedIconsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // When grouped, the rows are those laid out by the last Reset, captions included; otherwise
    // each file is one row.
    return grouped_ ? int(rows_.size()) : int(icons_.size());
}

// Turns a view row into a position in icons_. It gives -1 for a caption row and for anything out
// of range, so callers treat -1 as "not a file".
int NotUsedIconsModel::FileOfRow(int row) const
{
    if (!grouped_)
        return row >= 0 && row < icons_.size() ? row : -1;
    if (row < 0 || row >= rows_.size() || rows_[row] < 0 || rows_[row] >= icons_.size())
        return -1;
    return rows_[row];
}

QModelIndex NotUsedIconsModel::IndexOfFile(int file) const
{
    if (file < 0 || file >= icons_.size())
        return {};
    if (!grouped_)
        return index(file);
    // Rows come in file order: the file's row lies at or after its own index.
    for (int row = file; row < rows_.size(); ++row)
        if (rows_[row] == file)
            return index(row);
    return {};
}

Qt::ItemFlags NotUsedIconsModel::flags(const QModelIndex &index) const
{
    // A caption row is enabled but not selectable, so it never becomes part of the selection.
    if (index.isValid() && FileOfRow(index.row()) < 0)
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

QVariant NotUsedIconsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int file = FileOfRow(index.row());
    if (file < 0) {
        // Undoes the caption coding of Reset: a stored -4 gives -1 - (-4) = 3, the first file
        // below the caption, whose folder is the caption's text.
        const int opens = grouped_ && index.row() < rows_.size() ? -1 - rows_[index.row()] : -1;
        if (opens < 0 || opens >= icons_.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case GroupCaptionRole: return icons_[opens].Folder;
        case GroupIconRole: return GroupIcon;
        default: return {};
        }
    }
    const NotUsedIcon &icon = icons_[file];
    // A file whose name no longer equals the scanned one, apart from case, is shown in bold and in
    // the accent colour.
    const bool renamed = icon.FileName.compare(icon.ScannedName, Qt::CaseInsensitive) != 0;
    switch (role) {
    case Qt::DisplayRole:
        // NotUsedIconTileDelegate splits this text at the line breaks and expects the name, the
        // size with the date, and the folder in that order.
        return icon.FileName + u'\n' + FormatByteSize(0, false, double(icon.Size)) + SizeDateSeparator
               + FormatFileDate(DateTimeToFileDate(icon.Date), 1, 0) + u'\n' + icon.Folder;
    // The callback gets the file's position in icons_, not the row, which differs once captions
    // are in between.
    case Qt::DecorationRole: return Image ? QVariant(Image(file)) : QVariant();
    case Qt::ToolTipRole: return icon.Path();
    case Qt::FontRole:
        if (renamed) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole: return renamed ? QVariant(IconsManagerAccentColor()) : QVariant();
    // The empty caption marks a file row; the delegate tells captions and tiles apart by it.
    case GroupCaptionRole: return QString();
    default: return {};
    }
}

void NotUsedIconsModel::Reset()
{
    beginResetModel();
    // The wish in GroupByFolder takes effect only here, together with the rows. Changing it alone
    // leaves the current layout valid until the next Reset.
    grouped_ = GroupByFolder;
    rows_.clear();
    if (grouped_) {
        // Room for the worst case, in which every file has a folder of its own and brings a
        // caption with it.
        rows_.reserve(icons_.size() * 2);
        for (int file = 0; file < icons_.size(); ++file) {
            // A file is stored as its position and a caption as -1 minus the position of the file
            // below it. Folders A, A, B give -1, 0, 1, -3, 2. Only neighbours are compared, so
            // icons_ must keep the files of a folder together, or the folder gets several
            // captions.
            if (file == 0 || icons_[file - 1].Folder != icons_[file].Folder)
                rows_ << -1 - file;
            rows_ << file;
        }
    }
    endResetModel();
}

void NotUsedIconsModel::ImagesChanged()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

// Takes a file's position and finds its row first, since captions push the rows down. A file
// without a row is ignored.
void NotUsedIconsModel::RowChanged(int file)
{
    const QModelIndex at = IndexOfFile(file);
    if (at.isValid())
        Q_EMIT dataChanged(at, at);
}

namespace {

QFont DetailFont()
{
    QFont font(ResolveFontFamily(QStringLiteral("Consolas")), 9);
    // Where the named font is not available, the hint still asks for one with equal character
    // widths.
    font.setStyleHint(QFont::Monospace);
    return font;
}

}   // namespace

// Goes from 9 points down in steps of 0.5 to 6 at the lowest, so at most six steps. Text still too
// wide at 6 is returned at that size, and the caller has to shorten it.
QFont TileDetailFontFitting(const QString &text, int width, const QPaintDevice *device)
{
    QFont font = DetailFont();
    constexpr qreal Smallest = 6.0;
    // Measuring on the device that will be painted takes its resolution into account, so the fit
    // holds there.
    const auto advance = [&](const QFont &f) { return device ? QFontMetrics(f, device).horizontalAdvance(text) : QFontMetrics(f).horizontalAdvance(text); };
    while (font.pointSizeF() > Smallest && advance(font) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

// 0 means that the row is a file tile. Both paint and sizeHint decide by this value, so a row is
// measured and painted as the same kind.
int NotUsedIconTileDelegate::CaptionHeight(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (index.data(NotUsedIconsModel::GroupCaptionRole).toString().isEmpty())
        return 0;
    return std::max(20, QFontMetrics(option.font).height() + 8);
}

void NotUsedIconTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A caption row: the group's icon, the folder in bold and a rule under both, across the list.
    const int caption = CaptionHeight(option, index);
    if (caption > 0) {
        const QRect band = option.rect;
        painter->save();
        const QIcon icon = index.data(NotUsedIconsModel::GroupIconRole).value<QIcon>();
        int textLeft = band.left() + 4;
        if (!icon.isNull()) {
            icon.paint(painter, QRect(textLeft, band.top() + (band.height() - 16) / 2, 16, 16));
            // The 16 pixels of the icon and a gap of 6. Without an icon the text starts at the
            // left margin.
            textLeft += 22;
        }
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        // The caption is never selectable, yet reads as plainly as the tiles.
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
        // The two pixels taken off the height keep the text clear of the rule drawn at the bottom.
        const QRect text(textLeft, band.top(), band.right() - textLeft - 4, band.height() - 2);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(NotUsedIconsModel::GroupCaptionRole).toString(),
                                                            Qt::ElideMiddle, text.width()));
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Mid));
        painter->drawLine(band.left() + 4, band.bottom() - 1, band.right() - 4, band.bottom() - 1);
        painter->restore();
        return;
    }
    QStyleOptionViewItem opt;
    const QRect r = PaintTileFrame(painter, option, index, opt);
    // The model's own lines (the style option's text has them joined for one text block).
    const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
    const bool selected = option.state & QStyle::State_Selected;
    const bool listFocused = opt.widget && opt.widget->hasFocus();
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QVariant renamed = index.data(Qt::ForegroundRole);
    painter->save();
    // Three bands of one height: the name, then the size and date and the folder.
    const int band = r.height() / 3;
    // The text starts right of the picture; the same rectangle is then moved down one band for
    // each further line.
    QRect line(r.left() + TextIndent(), r.top(), r.width() - TextIndent(), band);
    // This is the font from the model, bold for a renamed file; option.font would lose that.
    painter->setFont(opt.font);
    // The accent colour of a renamed file gives way to the selection's text colour on a selected
    // tile.
    painter->setPen(renamed.isValid() && !selected ? renamed.value<QColor>() : text);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      painter->fontMetrics().elidedText(lines.value(0), Qt::ElideRight, line.width()));
    painter->setFont(DetailFont());
    // Silver in Night Mode, except on a selected item of a list that has not the focus.
    painter->setPen(NightModeEnabled && !(selected && !listFocused) ? QColor(192, 192, 192) : text);
    for (int i = 1; i < 3; ++i) {
        line.translate(0, band);
        // The size and date are read whole: a smaller face rather than a cut; a folder too long
        // loses its middle.
        if (i == 1)
            painter->setFont(TileDetailFontFitting(lines.value(i), line.width(), painter->device()));
        else
            painter->setFont(DetailFont());
        // The size and date are cut here only if they do not fit even at the smallest size.
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          painter->fontMetrics().elidedText(lines.value(i), Qt::ElideMiddle, line.width()));
    }
    painter->restore();
}

QSize NotUsedIconTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(view);
    const auto *list = qobject_cast<const QListView *>(view);
    // As wide as the list. A list that wraps its tiles lays them out in its width less the
    // spacing on both sides and the room of a vertical scroll bar: a caption row fills that line.
    int room = area ? area->viewport()->width() - 2 : 300;
    // With a viewport of 402, a spacing of 4 and a scroll bar of 17 the room is 400 - 8 - 17 =
    // 375.
    if (list && list->isWrapping())
        room -= 2 * list->spacing() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The lower limit keeps the tiles usable while the list is very narrow or not yet laid out.
    const int listWidth = std::max(120, room);
    if (const int caption = CaptionHeight(option, index); caption > 0)
        return {listWidth, caption};
    const int first = view ? QFontMetrics(option.font, view).height() : QFontMetrics(option.font).height();
    const int detail = view ? QFontMetrics(DetailFont(), view).height() : QFontMetrics(DetailFont()).height();
    return {tileWidth_ > 0 ? tileWidth_ : listWidth, std::max(PictureSize() + 8, 3 * std::max(first, detail) + 6)};
}

#include "moc_IconsManagerModels.cpp"
