#include "ui/common/SystemListViews.h"
#include "ui/common/uMessageBox.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/DisplaySettings.h"
#include "core/Globals.h"
#include "core/SharedTables.h"
#include "catalogue/GamesListItems.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ListItemPaint.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace {

QString KindName(int consoleSystem)
{
    QString kind;
    GetSystemKindName(consoleSystem, false, kind);
    return kind;
}

bool NonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

QListWidgetItem *NewItem(const QString &caption, int image, int stateImage)
{
    auto *item = new QListWidgetItem(caption);
    item->setData(SystemItemRoles::Image, image);
    item->setData(SystemItemRoles::StateImage, stateImage);
    item->setData(SystemItemRoles::Tag, 0);
    item->setData(SystemItemRoles::Ghosted, false);
    return item;
}

void MarkAvailability(QListWidget *list, QListWidgetItem *item, bool available, const FillSystemsListOptions &o)
{
    if (o.CheckBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (available)
        return;
    if (o.CheckBoxes)
        item->setData(SystemItemRoles::Tag, -1);
    if (o.GhostInsteadOfHide)
        item->setData(SystemItemRoles::Ghosted, true);
    else
        list->setRowHidden(list->row(item), true);
}

}   // namespace

QString SystemsListArcadeCaption(int arcadeSystem, bool uhd4k)
{
    if (arcadeSystem == ArcadeSystemHbmame)
        return QStringLiteral("HomeBrew MAME");
    QString caption = GetArcadeSystemShortName(arcadeSystem);
    switch (arcadeSystem) {
    case ArcadeSystemSupermodel: caption += uhd4k ? QStringLiteral(" SEGA Model 3") : QStringLiteral(" SEGA Mod3l"); break;
    case ArcadeSystemDaphne: caption += QStringLiteral(" Laserdisc"); break;
    case ArcadeSystemDemul: caption += QStringLiteral(" Sega Emulator"); break;
    default: break;
    }
    return caption;
}

bool SystemItemAvailable(int test, bool arcade, int system)
{
    if (test == SystemHasGamesList) {
        const QString file = arcade ? GamesListFolder(0, system) + GetEmulatorListFileName(system, ListKindGames)
                                    : GamesListFolder(2, 0) + SystemGamesListFile(system);
        return QFileInfo(file).isFile();
    }
    if (test == SystemHasPlayedGames)
        return NonEmptyFile(arcade ? GetArcadePlayedGamesFile(system)
                                   : GetConsoleComputerFolder() + QStringLiteral("played_games/") + SystemGamesListFile(system));
    return true;
}

QPixmap SystemItemIcon(int image, int size)
{
    if (image >= 0 && image < ArcadeSystemCount)
        return ArcadeSystemIcon(image, size);
    if (image == ArcadeSystemCount)
        return InterfaceIcon(QStringLiteral("kestrin.ico"), size);   // all console and computer systems
    return ConsoleSystemIcon(image - ArcadeSystemCount, size);
}

int SystemItemKindImage(int image, int stateImage)
{
    if (image == 0 || stateImage == 0)
        return -1;   // the "All" items
    if (stateImage < 0)
        return 4;
    if (IsConsoleSystem(stateImage))
        return 5;
    if (IsComputerSystem(stateImage))
        return 6;
    if (IsHandheldSystem(stateImage))
        return 7;
    return -1;
}

void SetConsoleSystemItem(QListWidgetItem *item, int system, int iconSize)
{
    item->setData(SystemItemRoles::Image, ArcadeSystemCount + system);
    item->setData(SystemItemRoles::StateImage, system);
    const QPixmap icon = SystemItemIcon(ArcadeSystemCount + system, iconSize);
    if (!icon.isNull())
        item->setIcon(icon);
}

void FillSystemsList(QListWidget *list, const FillSystemsListOptions &options)
{
    list->setUpdatesEnabled(false);
    list->clear();
    const int iconSize = list->iconSize().isValid() ? list->iconSize().width() : 16;
    auto add = [&](QListWidgetItem *item, bool available, const QString &kind) {
        const QPixmap icon = SystemItemIcon(item->data(SystemItemRoles::Image).toInt(), iconSize);
        if (!icon.isNull())
            item->setIcon(icon);
        list->addItem(item);
        if (options.ShowKind)
            item->setData(SystemItemRoles::KindText, kind);
        MarkAvailability(list, item, available, options);
    };
    if (!options.NoAllItems) {
        add(NewItem(QStringLiteral("All Arcade Systems"), 0, -1), true, QString());
        add(NewItem(QStringLiteral("All Computer / Console Systems"), 9, 0), true, QString());
    }
    for (int s = ArcadeSystemMame; s < ArcadeSystemCount; ++s)
        add(NewItem(SystemsListArcadeCaption(s, options.UltraHD4K), s, -1),
            SystemItemAvailable(options.Availability, true, s), QStringLiteral("      arcade"));
    int count = 0;
    const auto order = ConsoleSystemsListOrder(1, count);
    for (int i = 0; i < count; ++i) {
        const int s = order[size_t(i)];
        add(NewItem(SystemDisplayName(s), s + 9, s), SystemItemAvailable(options.Availability, false, s),
            QStringLiteral("      ") + KindName(s).toLower());
    }
    list->setUpdatesEnabled(true);
}

void FillArcadeSystemsList(QListWidget *list, int first, int last)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (int s = std::max(first, 0); s <= std::min(last, ArcadeSystemCount - 1); ++s) {
        QListWidgetItem *item = NewItem(GetArcadeSystemShortName(s), s, -1);
        item->setIcon(ArcadeSystemIconSet(s));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

void FillImageCategoriesList(QListWidget *list, const ImageAppearance &appearance, bool hide, bool checkBoxes)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (int c = 0; c < ImageCategoryCount; ++c) {
        auto *item = NewItem(QString(), c, -1);
        item->setToolTip(QString::fromLatin1(ImageCategoryTable[c].DisplayName));
        item->setData(SystemItemRoles::Tag, appearance.BackgroundColor[size_t(c)]);
        list->addItem(item);
        const bool enabled = appearance.Enabled[size_t(c)] != 0;
        if (checkBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
        }
        if (!enabled) {
            item->setData(SystemItemRoles::Ghosted, true);
            if (hide && !checkBoxes)
                list->setRowHidden(c, true);
        }
    }
    list->setUpdatesEnabled(true);
}

void FillScreenshotLayoutsList(QListWidget *list, const ImageAppearance &appearance)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (int layout = 0; layout < ScreenshotLayoutCount; ++layout) {
        if (layout > 0 && !appearance.LayoutVisible[size_t(layout)])
            continue;
        auto *item = NewItem(QString(), layout, -1);
        item->setToolTip(QString::fromLatin1(ScreenshotLayoutTable[layout].Name));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

void FormatSystemsListCaptions(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setText(item->text().leftJustified(38, QLatin1Char(' ')));
    }
}

bool IsArcadeSystemItem(const QListWidgetItem *item)
{
    return item && item->data(SystemItemRoles::StateImage).toInt() == -1;
}

bool IsArcadeSystemSelected(const QListWidget *list)
{
    const auto selected = list->selectedItems();
    return !selected.isEmpty() && IsArcadeSystemItem(selected.first());
}

int GetSelectedSystemNumber(const QListWidget *list)
{
    const auto selected = list->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QListWidgetItem *item = selected.first();
    return IsArcadeSystemItem(item) ? item->data(SystemItemRoles::Image).toInt()
                                    : item->data(SystemItemRoles::StateImage).toInt();
}

QListWidgetItem *FindSystemItem(QListWidget *list, int number, bool allItems, bool matchConsole)
{
    const int role = matchConsole ? SystemItemRoles::StateImage : SystemItemRoles::Image;
    bool anySearched = false;
    for (int i = 0; i < list->count(); ++i) {
        if (!allItems && list->isRowHidden(i))
            continue;
        anySearched = true;
        if (list->item(i)->data(role).toInt() == number)
            return list->item(i);
    }
    return anySearched ? list->item(0) : nullptr;
}

bool SelectGameSystemItem(QListWidget *list, const TEasyGameInfo *game, bool allItems)
{
    if (!game)
        return false;
    const bool console = game->GameKind == 1;
    QListWidgetItem *item = FindSystemItem(list, console ? game->ConsoleSystem : game->ArcadeSystem, allItems, console);
    if (!item)
        return false;
    list->setCurrentItem(item);
    item->setSelected(true);
    return true;
}

QString DescribeSystemItem(const QListWidgetItem *item, int listTag, QLabel *kindLabel, QLabel *nameLabel)
{
    if (!item)
        return {};
    QString name;
    QString kind;
    if (IsArcadeSystemItem(item)) {
        kind = QStringLiteral("ARCADE");
        name = ArcadeSystemTitle(listTag);
    } else {
        kind = KindName(listTag).toUpper();
        name = SystemDisplayName(item->data(SystemItemRoles::StateImage).toInt());
    }
    if (kindLabel)
        kindLabel->setText(kind);
    if (nameLabel)
        nameLabel->setText(name.toUpper());
    return name;
}

namespace {

QString KindLine(const QModelIndex &index) { return index.data(SystemItemRoles::KindText).toString().trimmed(); }

constexpr int TileCaptionLines = 2;

bool Wraps(const QStyleOptionViewItem &o) { return (o.features & QStyleOptionViewItem::WrapText) != 0; }

// The lines a caption shows as: wrapped into the tile's lines when the view wraps, else one line.
QStringList CaptionShownLines(const QStyleOptionViewItem &o, const QString &caption, int width, int maxLines, bool *whole)
{
    if (Wraps(o) && width > 0)
        return WrapTileCaption(o.font, caption, width, maxLines, whole);
    const QString line = o.fontMetrics.elidedText(caption, Qt::ElideRight, std::max(0, width));
    if (whole)
        *whole = line == caption;
    return {line};
}

// The caption is one line unless the view wraps it into the cell (icon tiles).
int CaptionLines(const QStyleOptionViewItem &o, const QString &caption, int width, int maxLines = TileCaptionLines)
{
    if (!Wraps(o) || width <= 0)
        return 1;
    return int(std::max<qsizetype>(1, WrapTileCaption(o.font, caption, width, maxLines, nullptr).size()));
}

// The lines a tile's caption may take: two, or three where the cell holds them under the text's
// top (and the kind line).
int TileCaptionLineRoom(const QStyleOptionViewItem &o, const QWidget *widget, int textTop, int kindHeight)
{
    const auto *view = qobject_cast<const QListView *>(widget);
    if (!view || !view->gridSize().isValid())
        return TileCaptionLines;
    const int room = (o.rect.top() + view->gridSize().height() - 2 - textTop - kindHeight) / std::max(1, o.fontMetrics.lineSpacing());
    return std::clamp(room, TileCaptionLines, TileCaptionLines + 1);
}

// A tile's lines may use its whole width, as the icon's room above them does.
QRect TileTextArea(const QStyleOptionViewItem &o, QRect textArea)
{
    textArea.setLeft(o.rect.left() + 1);
    textArea.setRight(o.rect.right() - 1);
    return textArea;
}

}   // namespace

QStringList WrapTileCaption(const QFont &font, const QString &caption, int width, int maxLines, bool *whole)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    bool complete = true;
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line holds the rest of the caption; a word too wide for its line is cut at
        // a letter's end and ends in an ellipsis, never drawn past the tile.
        const bool last = lines.size() + 1 >= std::max(1, maxLines);
        const QString text = (last ? caption.mid(line.textStart()) : caption.mid(line.textStart(), line.textLength())).trimmed();
        const QString shown = metrics.horizontalAdvance(text) > width ? metrics.elidedText(text, Qt::ElideRight, width) : text;
        complete = complete && shown == text;
        lines << shown;
        if (last)
            break;
    }
    layout.endLayout();
    if (whole)
        *whole = complete;
    return lines;
}

int TileCaptionWidth(const QListView *list) { return list->gridSize().width() - 2; }

bool FitTileCaptionsFont(QListWidget *list, int smallest)
{
    const int width = TileCaptionWidth(list);
    QFont font = list->font();
    for (;;) {
        bool all = true;
        for (int row = 0; all && row < list->count(); ++row) {
            WrapTileCaption(font, list->item(row)->text(), width, TileCaptionLines, &all);
        }
        if (all || font.pointSize() <= smallest) {
            list->setFont(font);
            return all;
        }
        font.setPointSize(font.pointSize() - 1);
    }
}

void SetSystemTileNamesFont(QListWidget *list, QFont base)
{
    base.setFamily(ResolveFontFamily(QStringLiteral("Verdana")));
    list->setFont(base);
}

SystemItemTextLayout LayoutSystemItemText(const QStyleOptionViewItem &option, const QRect &textArea, const QString &caption,
                                          const QString &kind, int maxLines)
{
    // The caption and the kind line form one block, centred in the text area: below the icon in
    // a tile, beside it in a list row. Neither line ever covers the other.
    SystemItemTextLayout layout;
    const QFontMetrics captionMetrics = option.fontMetrics;
    const QFontMetrics kindMetrics(ItemDetailTextFont(true));
    const int captionHeight = captionMetrics.lineSpacing() * CaptionLines(option, caption, textArea.width(), maxLines);
    const int kindHeight = kind.isEmpty() ? 0 : kindMetrics.lineSpacing();
    const int block = captionHeight + kindHeight;
    const bool tile = option.decorationPosition == QStyleOptionViewItem::Top;
    int top = tile ? textArea.top() : textArea.top() + std::max(0, (textArea.height() - block) / 2);
    layout.Caption = QRect(textArea.left(), top, textArea.width(), captionHeight);
    if (kindHeight > 0)
        layout.Kind = QRect(textArea.left(), layout.Caption.bottom() + 1, textArea.width(), kindHeight);
    return layout;
}

void SystemItemDelegate::MakeRoomBesideIcon(QStyleOptionViewItem &o) const
{
    if (place_ != KindPicturePlace::ByIcon || o.decorationPosition == QStyleOptionViewItem::Top)
        return;
    // A row keeps room beside its icon for the picture, also where an item has none.
    o.decorationSize.setWidth(o.decorationSize.width() + 4 + RowKindPictureSize);
    o.decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

QRect SystemItemDelegate::OwnTextArea(const QStyleOptionViewItem &o, const QString &kind, bool kindPicture, int *captionLines) const
{
    const QWidget *widget = o.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &o, widget);
    if (o.decorationPosition != QStyleOptionViewItem::Top) {
        // A row's lines run to the row's end.
        textArea.setRight(o.rect.right() - 1);
        return textArea;
    }
    // The kind line is often the longer one; a kind row under the icon comes first (an item
    // without a kind, an "All" item, gives its caption that room).
    textArea = TileTextArea(o, textArea);
    if (place_ == KindPicturePlace::ByIcon && kindPicture)
        textArea.setTop(textArea.top() + TileKindRowHeight);
    if (captionLines)
        *captionLines = TileCaptionLineRoom(o, widget, textArea.top(),
                                            kind.isEmpty() ? 0 : QFontMetrics(ItemDetailTextFont(true)).lineSpacing());
    return textArea;
}

QString SystemItemDelegate::ShownKindLine(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (place_ == KindPicturePlace::ByIcon && option.decorationPosition == QStyleOptionViewItem::Top)
        return {};
    return KindLine(index);
}

QSize SystemItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    if (place_ == KindPicturePlace::ByIcon) {
        if (o.decorationPosition == QStyleOptionViewItem::Top)
            size.rheight() += TileKindRowHeight;
        else
            size.rwidth() += RowKindPictureSize + 4;
    }
    const QString kind = ShownKindLine(o, index);
    if (kind.isEmpty())
        return size;
    const QFontMetrics kindMetrics(ItemDetailTextFont(true));
    if (o.decorationPosition == QStyleOptionViewItem::Top) {
        // A tile keeps the icon's room even while its picture is missing.
        const int lines = CaptionLines(o, o.text, std::max(size.width(), o.decorationSize.width()));
        size.setHeight(std::max(size.height() + kindMetrics.lineSpacing(),
                                o.decorationSize.height() + 4 + lines * o.fontMetrics.lineSpacing() + kindMetrics.lineSpacing()));
        size.setWidth(std::max(size.width(), kindMetrics.horizontalAdvance(kind) + 6));
    } else {
        // A list row holds the check box and the icon beside the two lines, the wider of which
        // sets the row's width.
        size.setHeight(std::max(size.height(), o.fontMetrics.lineSpacing() + kindMetrics.lineSpacing() + 4));
        size.setWidth(size.width() + std::max(0, kindMetrics.horizontalAdvance(kind) - o.fontMetrics.horizontalAdvance(o.text)));
    }
    return size;
}

namespace {

// The cell of a row of arcade systems at an icon size: the designed cell (the large-screen mode's
// is higher than the "Large Icons" one), wider or higher where a caption needs more room at the
// list's font than the designed font did.
QSize ArcadeSystemsRowCell(QListWidget *list, int icon)
{
    list->setIconSize(QSize(icon, icon));
    QSize cell = icon != 128 ? QSize(78, 92) : UltraHD4KMode ? LargeScreenArcadeSystemTile : QSize(156, 166);
    for (int row = 0; row < list->count(); ++row)
        cell = cell.expandedTo(list->sizeHintForIndex(list->model()->index(row, 0)));
    return cell;
}

int ArcadeSystemsRowWidth(const QListWidget *list, QSize cell) { return list->count() * cell.width() + 2 * list->frameWidth(); }

// After the row changed size in a shown window: the window grows or shrinks by the row's change
// of height, is at least as wide as the row (and back to its width when the row narrows again),
// and is centred vertically again.
void FitWindowToArcadeSystemsRow(QListWidget *list, int heightChange, const QRect &screenRoom)
{
    QWidget *window = list->window();
    if (window == list || !window->isVisible())
        return;
    static const char WidthBefore[] = "zvWindowWidthBeforeRow";
    int width = window->width();
    const int heightBefore = window->height();
    const QSize frame = window->frameGeometry().size() - QSize(width, heightBefore);
    // The window's least size follows the row first, so that a smaller row lets it shrink.
    if (QLayout *layout = window->layout())
        layout->activate();
    const int needed = window->minimumSizeHint().width();
    if (width < needed) {
        if (!list->property(WidthBefore).isValid())
            list->setProperty(WidthBefore, width);
        width = needed;
    } else if (const QVariant before = list->property(WidthBefore); before.isValid()) {
        width = std::max(needed, before.toInt());
        list->setProperty(WidthBefore, QVariant());
    }
    const int height = std::max(window->minimumSizeHint().height(), heightBefore + heightChange);
    window->resize(width, height);
    if (!screenRoom.isValid())
        return;
    // A window grown past the screen's right edge moves left to show it whole.
    const int x = std::max(screenRoom.left(), std::min(window->x(), screenRoom.right() + 1 - width - frame.width()));
    window->move(x, screenRoom.top() + std::max(0, (screenRoom.height() - height - frame.height()) / 2));
}

}   // namespace

void ApplyArcadeSystemsRowIconSize(QListWidget *list, QAbstractButton *largeIcons)
{
    const QScreen *screen = list->screen() ? list->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int oldHeight = list->minimumHeight();
    // The large row needs a screen at least 720 high and as wide as its eight cells.
    const QSize largeCell = ArcadeSystemsRowCell(list, 128);
    const bool roomy = !room.isValid() || (room.height() >= 720 && room.width() >= ArcadeSystemsRowWidth(list, largeCell) + 40);
    largeIcons->setEnabled(roomy);
    // The large-screen mode always shows the large icons.
    const bool large = UltraHD4KMode || (roomy && largeIcons->isChecked());
    const QSize cell = large ? largeCell : ArcadeSystemsRowCell(list, 68);
    list->setGridSize(cell);
    list->setFixedHeight(cell.height() + 8);
    // Every system of the row is in view: the window is at least as wide as the row, and no
    // scroll bar takes the captions' room.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMinimumWidth(ArcadeSystemsRowWidth(list, cell));
    FitWindowToArcadeSystemsRow(list, list->minimumHeight() - oldHeight, room);
}

QSize SystemsTileGridSize(const QListWidget *list, int width)
{
    const QFontMetrics fm(list->font());
    const QFontMetrics kind(ItemDetailTextFont(true));
    return QSize(width, list->iconSize().height() + 2 * fm.lineSpacing() + kind.lineSpacing() + 12);
}

void SystemItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool ghosted = index.data(SystemItemRoles::Ghosted).toBool() || index.data(SystemItemRoles::Tag).toInt() == -1;
    if (ghosted) {
        // Dimmed, yet readable on the list's own background in both modes.
        const QColor ghost = GhostedSystemItemColor(NightModeEnabled != 0);
        o.palette.setColor(QPalette::Text, ghost);
        o.palette.setColor(QPalette::HighlightedText, ghost);
        if (!o.icon.isNull()) {
            const QPixmap pixmap = o.icon.pixmap(o.decorationSize);
            QPixmap faded(pixmap.size());
            faded.fill(Qt::transparent);
            QPainter p(&faded);
            p.setOpacity(0.25);
            p.drawPixmap(0, 0, pixmap);
            p.end();
            o.icon = QIcon(faded);
        }
    }
    // The kind picture stands at the icon's lower right corner or by the icon, faded with the item.
    const int kindImage = SystemItemKindImage(index.data(SystemItemRoles::Image).toInt(), index.data(SystemItemRoles::StateImage).toInt());
    const QString kind = ShownKindLine(o, index);
    const bool tile = o.decorationPosition == QStyleOptionViewItem::Top;
    const bool byIcon = place_ == KindPicturePlace::ByIcon;
    const int iconSide = o.decorationSize.width();
    MakeRoomBesideIcon(o);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // A row of a grid never reaches into the next cell: what does not fit is elided.
    if (const auto *view = qobject_cast<const QListView *>(widget);
        view && view->viewMode() == QListView::ListMode && view->gridSize().isValid())
        o.rect.setWidth(std::min(o.rect.width(), view->gridSize().width() - 4));
    const QString caption = o.text;
    // The style draws the background, the selection and the icon; with a kind line the two lines
    // are drawn here, each in its own place.
    // A tile's caption is drawn here too, wrapped at word ends, so that a word too wide for the
    // tile ends in an ellipsis instead of being cut at the tile's edge.
    const bool ownText = !kind.isEmpty() || (tile && !caption.isEmpty());
    SystemItemTextLayout layout;
    int captionLines = TileCaptionLines;
    if (ownText) {
        const QRect textArea = OwnTextArea(o, kind, kindImage >= 0, &captionLines);
        layout = LayoutSystemItemText(o, textArea, caption, kind, captionLines);
        o.text.clear();
    }
    if (ownText && tile) {
        // The style would mark the selection and the focus on the empty caption's place, a
        // sliver under the icon: the caption's own block shows them; the icon keeps its
        // selected look.
        if (o.state & QStyle::State_Selected)
            o.icon = QIcon(o.icon.pixmap(o.decorationSize, (o.state & QStyle::State_Enabled) ? QIcon::Selected : QIcon::Disabled));
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = widget && widget->hasFocus();
    if (byIcon && kindImage >= 0) {
        const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, widget);
        painter->save();
        if (tile) {
            // Under the icon, the kind's name beside the picture in plain 14-point text; the
            // selection bar runs behind it and the caption.
            const QRect picture(icon.left(), icon.bottom() + 1 + 4, TileKindPictureSize, TileKindPictureSize);
            if (selected && ownText) {
                const QPalette::ColorGroup barGroup = (o.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
                painter->fillRect(layout.Caption.united(QRect(layout.Caption.left(), picture.top(), layout.Caption.width(), 1)),
                                  o.palette.brush(barGroup, QPalette::Highlight));
            }
            painter->setOpacity(ghosted ? 0.25 : 1.0);
            painter->drawPixmap(picture.topLeft(), SystemKindIcon(kindImage, TileKindPictureSize));
            painter->setOpacity(1.0);
            QFont nameFont = o.font;
            nameFont.setPointSize(14);
            nameFont.setBold(false);
            painter->setFont(nameFont);
            painter->setPen(SystemKindTextColor(NightModeEnabled != 0, selected, focused, ghosted));
            static const char *const names[] = {"Arcade", "Console", "Computer", "Handheld"};
            // The name may run to the end of the cell, past a narrow item.
            const auto *view = qobject_cast<const QListView *>(widget);
            const int cellRight = view && view->gridSize().isValid() ? icon.center().x() + view->gridSize().width() / 2 - 1 : o.rect.right();
            const QRect name(icon.left() + 37, picture.top(), std::max(0, std::max(o.rect.right(), cellRight) - icon.left() - 37),
                             picture.height());
            painter->drawText(name, int(Qt::AlignLeft | Qt::AlignVCenter),
                              QFontMetrics(nameFont).elidedText(QString::fromLatin1(names[kindImage - 4]), Qt::ElideRight, name.width()));
        } else {
            painter->setOpacity(ghosted ? 0.25 : 1.0);
            painter->drawPixmap(icon.left() + iconSide + 4, icon.top() + (icon.height() - RowKindPictureSize) / 2,
                                SystemKindIcon(kindImage, RowKindPictureSize));
        }
        painter->restore();
    }
    // Else the kind picture takes the lower right corner, a quarter of the icon's side: every
    // system picture carries its name across its middle, which a larger mark would hide. Under 8
    // pixels it would tell nothing.
    const int size = o.decorationSize.width() / 4;
    if (!byIcon && kindImage >= 0 && !o.icon.isNull() && size >= 8) {
        const QPixmap mark = SystemKindIcon(kindImage, size);
        const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, widget);
        if (!mark.isNull() && icon.isValid()) {
            painter->save();
            painter->setOpacity(ghosted ? 0.25 : 1.0);
            painter->drawPixmap(icon.right() + 1 - size, icon.bottom() + 1 - size, mark);
            painter->restore();
        }
    }
    if (!ownText)
        return;
    const Qt::Alignment horizontal = tile ? Qt::AlignHCenter : Qt::AlignLeft;
    const QPalette::ColorGroup group = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
    painter->save();
    // The selection bar behind both lines, as the style puts it behind a caption.
    if (selected)
        painter->fillRect(layout.Caption.united(layout.Kind), o.palette.brush(group, QPalette::Highlight));
    painter->setFont(o.font);
    painter->setPen(o.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QStringList lines = CaptionShownLines(o, caption, layout.Caption.width(), captionLines, nullptr);
    const int lineHeight = o.fontMetrics.lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QRect(layout.Caption.left(), layout.Caption.top() + i * lineHeight, layout.Caption.width(), lineHeight),
                          int(horizontal | Qt::AlignVCenter), lines[i]);
    if (tile && (option.state & QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        if (widget)
            focus.initFrom(widget);
        focus.rect = layout.Caption;
        focus.state = option.state | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = o.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    if (kind.isEmpty()) {
        painter->restore();
        return;
    }
    // The kind name is a second, quieter line in the detail style: in Night Mode dark on the
    // bright bar of a selected item in a focused list, else grey.
    const QFont kindFont = ItemDetailTextFont(true);
    painter->setFont(kindFont);
    painter->setPen(SystemKindTextColor(NightModeEnabled != 0, selected, focused, ghosted));
    painter->drawText(layout.Kind, int(horizontal | Qt::AlignVCenter),
                      QFontMetrics(kindFont).elidedText(kind, Qt::ElideRight, layout.Kind.width()));
    painter->restore();
}

bool SystemItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.data(Qt::ToolTipRole).toString().isEmpty()) {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString caption = o.text;
        if (!caption.isEmpty()) {
            MakeRoomBesideIcon(o);
            const QString kind = ShownKindLine(o, index);
            int lines = TileCaptionLines;
            const int kindImage = SystemItemKindImage(index.data(SystemItemRoles::Image).toInt(),
                                                      index.data(SystemItemRoles::StateImage).toInt());
            QRect textArea = OwnTextArea(o, kind, kindImage >= 0, &lines);
            if (o.decorationPosition != QStyleOptionViewItem::Top && kind.isEmpty())
                textArea.adjust(3, 0, -3, 0);   // the style's own margins round a row's caption
            bool whole = true;
            CaptionShownLines(o, caption, textArea.width(), lines, &whole);
            if (!whole) {
                QToolTip::showText(event->globalPos(), caption, view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QColor GhostedSystemItemColor(bool night) { return night ? QColor(0x70, 0x70, 0x70) : QColor(0xA0, 0xA0, 0xA4); }

QColor SystemKindTextColor(bool night, bool selected, bool listFocused, bool ghosted)
{
    // The kind line is a tile's detail line; a ghosted one is dimmed as its name is, and stays
    // readable on the list's dark background at night.
    if (ghosted)
        return GhostedSystemItemColor(night);
    return ItemDetailTextColor(night, selected, listFocused);
}

#include "moc_SystemListViews.cpp"
