/*
 * Builds the dialog in which the games list's fonts and background are chosen, and draws each list
 * item as a tile in its own font. The constructor copies the starting fonts into Edit, builds the
 * list, the controls and the popup menu, then sizes the tiles for the screen. Font changes go into
 * Edit and become visible through RefreshItems, which copies them to the item roles that the tile
 * delegate reads while painting. Background changes go through UpdateBackground, which sets the
 * list's palette and the delegate's detail colour. Start is not written after construction, so the
 * reset commands can go back to it.
 */
#include "ui/fonts/uGamesListFontSettings.h"
#include "appearance/ListItemPaint.h"

#include "core/Globals.h"
#include "ui/common/PictureFiles.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/fonts/FontDialogs.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "appearance/SelectionBarDelegate.h"
#include "core/ArcadeSystems.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"
#include "platform/PlatformServices.h"
#include "ui/common/ColorCopyPastePopup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace {

// BuildList and RefreshItems store the data under these roles and the delegate reads it back. Each
// role needs a number of its own, or one value would overwrite another.
constexpr int ItemRole = Qt::UserRole + 1;      // the item number (0..71)
constexpr int DetailRole = Qt::UserRole + 2;    // QStringList of detail lines
// A QFont made from the item's FontSpec. RefreshItems renews it, so painting does not have to look
// anything up in Edit.
constexpr int CaptionFontRole = Qt::UserRole + 3;

constexpr int KindRole = Qt::UserRole + 4;      // the kind picture beside a large icon, -1 none
constexpr int MissingRole = Qt::UserRole + 5;   // 1: drawn with the missing-ROMs selection bar

// The games-list icons of the five arcade state items (parent, clone, preliminary, missing
// ROMs/CHDs, missing ROMs and preliminary).
constexpr std::array<int, 5> ArcadeItemIcons{0, 9, 12, 30, 25};

// A tile: the caption in the item's own font, the detail lines in the base font.
class FontTileDelegate : public TSelectionBarDelegate {
public:
    using TSelectionBarDelegate::TSelectionBarDelegate;
    // A theme colour value, converted with ThemeColorToQColor when painting. UpdateBackground sets
    // it to contrast with the chosen background colour.
    quint32 detailColor = 0;
    // The whole cell of one tile. The constructor replaces this starting size with the one for the
    // screen.
    QSize tile{312, 78};
    // The hint is the same for every item whatever its font, and four pixels smaller than the cell
    // each way: a 312 by 78 tile reports 308 by 74.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return tile - QSize(4, 4); }
    // Paints the selection first, then the icon with its kind picture, the caption and the detail
    // lines. The variables left and y carry the free position from one step to the next, so the
    // steps depend on this order.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Matches the restore at the end: the pen and font set below must not carry over to the
        // next item drawn with the same painter.
        p->save();
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        QStyleOptionViewItem barOption(option);
        barOption.rect = r;
        QColor selectedText;
        // The bar painter reports whether it drew a bar and receives selectedText to fill with the
        // text colour that goes with it.
        const bool bar = PaintBarPiece(p, barOption, index, &selectedText);
        // Without a bar a selected tile gets the palette's highlight, and the caption colour must
        // then come from the palette too.
        if (!bar && (option.state & QStyle::State_Selected)) {
            p->fillRect(r, option.palette.brush(QPalette::Highlight));
            selectedText = option.palette.color(QPalette::HighlightedText);
        }
        const QFont caption = index.data(CaptionFontRole).value<QFont>();
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        int left = r.left() + 4;
        // The icon is drawn as a square with the side of the view's decoration height, which
        // follows the icon size given to the list.
        const int iconSize = option.decorationSize.height();
        if (!icon.isNull()) {
            // Centres the icon vertically. With r 74 pixels high and a 32 pixel icon, (74 - 32) /
            // 2 leaves 21 pixels above it.
            const QRect iconRect(left, r.top() + (r.height() - iconSize) / 2, iconSize, iconSize);
            icon.paint(p, iconRect);
            left += iconSize + 6;
            // Large icons carry the kind of their system beside them.
            const int kind = index.data(KindRole).toInt();
            // BuildList stores a kind for every entry. That matters here, because a role without
            // data would read as 0 and pass this test.
            if (iconSize >= 68 && kind >= 0) {
                const int side = UltraHD4KMode ? 32 : 16;
                const QPixmap picture = SystemKindIcon(kind, side);
                // QRect::bottom() is the last row inside the rectangle, hence the + 1. For an icon
                // covering rows 10 to 77, a 16 pixel picture starts at row 62 and also ends at row
                // 77.
                if (!picture.isNull())
                    p->drawPixmap(QRect(left - 4, iconRect.bottom() + 1 - side, side, side), picture);
                // The text moves right even if the picture was null, so the captions of tiles with
                // a kind stay in line.
                left += side;
            }
        }
        const QVariant fg = index.data(Qt::ForegroundRole);
        // The item's own font colour gives way to the selection's text colour while the tile is
        // selected.
        p->setPen(option.state & QStyle::State_Selected ? selectedText : fg.value<QColor>());
        p->setFont(caption);
        const QFontMetrics fm(caption);
        int y = r.top() + 4;
        // A caption wider than the room left beside the icon is cut with an ellipsis at its right
        // end.
        p->drawText(QRect(left, y, r.right() - left, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.right() - left));
        y += fm.height();
        // A tile's detail lines, in the standard face.
        QFont detail = ItemDetailTextFont(true);
        // Only the family is replaced. The size and the other attributes stay those of
        // ItemDetailTextFont.
        detail.setFamily(ResolveFontFamily(GetStandardFontName()));
        p->setFont(detail);
        // This pen is set whether or not the tile is selected, so the detail lines keep their
        // colour on a selection bar.
        p->setPen(ThemeColorToQColor(detailColor));
        const QFontMetrics dm(detail);
        // y already stands below the caption, so a taller caption font pushes these lines further
        // down.
        for (const QString &line : index.data(DetailRole).toStringList()) {
            p->drawText(QRect(left, y, r.right() - left, dm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += dm.height();
        }
        p->restore();
    }
};

// The picture of an item: the arcade state icons, the console frontend's own icon for every
// system, else the system's icon.
QIcon FontItemIcon(int item, int size)
{
    // The sign of the system number picks the source of the picture. Item 2, for example, is an
    // arcade state and takes games-list icon 12 from the array, while item 5 has system 0 and
    // takes the program's icon.
    const int system = FontItemSystem(item);
    QPixmap picture;
    if (system < 0 && item >= 0 && item < int(ArcadeItemIcons.size()))
        picture = InterfaceIcon(GetGamesListIconFile(ArcadeItemIcons[size_t(item)]), size, IconFolders::GamesListIcons());
    else if (system == 0)
        picture = InterfaceIcon(QStringLiteral("kestrin.ico"), size);
    else if (system > 0)
        picture = ConsoleSystemIcon(system, size);
    // A null picture becomes a null icon, for which paint keeps no room, so the text then starts
    // at the tile's left edge.
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// The kind picture of an item: arcade for the state items, the kind of a system; none for all
// systems.
int FontItemKind(int item)
{
    // The result goes into KindRole and from there to SystemKindIcon. The tests run in order, so a
    // system that matched two kinds would take the first.
    const int system = FontItemSystem(item);
    if (system < 0)
        return 4;
    if (system == 0)
        return -1;
    if (IsConsoleSystem(system))
        return 5;
    if (IsComputerSystem(system))
        return 6;
    // A system of none of the three kinds gets -1 like the all-systems item, and paint draws no
    // kind picture for it.
    return IsHandheldSystem(system) ? 7 : -1;
}

}   // namespace

// The controls are all created before BuildList, BuildPopup and UpdateBackground run, because
// those use them without testing for null. Icons and tile sizes are set after BuildList, as they
// are applied to the entries it makes.
TFormGamesListFontSettings::TFormGamesListFontSettings(const FontSettingsStart &start, QWidget *parent)
    : QDialog(parent), Start(start), ShowFontName(start.showFontName), ShowAvailableOnly(start.showAvailableOnly)
{
    setObjectName(QStringLiteral("FormGamesListFontSettings"));
    setWindowTitle(QStringLiteral("Games List Font Settings [Mouse Double-click / ENTER Key to Customize]"));
    // This has to come before BuildList, whose RefreshItems reads the font of each item from Edit.
    Edit.fonts = start.current;
    auto *layout = new QVBoxLayout(this);
    GamesFont = new QListWidget;
    GamesFont->setObjectName(QStringLiteral("GamesFont"));
    // Several tiles can be selected for the popup's "Selected" commands, while a double-click or
    // Enter edits just the current one.
    GamesFont->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *tileDelegate = new FontTileDelegate(GamesFont);
    // Tells the base delegate which role holds the item's status, so that entries with 1 there can
    // take the second of the two bars set below.
    tileDelegate->StatusRole = MissingRole;
    if (start.hasSelectionBars)
        tileDelegate->SetBars(start.selection, start.selectionMissing);
    // The list does not take ownership of a delegate set this way. The delegate is deleted with
    // the list because the list is its parent.
    GamesFont->setItemDelegate(tileDelegate);
    layout->addWidget(GamesFont, 1);
    // The clicked entry is not passed on. EditSelectedFont works on the current item, which the
    // mouse press has already set.
    connect(GamesFont, &QListWidget::itemDoubleClicked, this, [this] { EditSelectedFont(); });

    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(bottom);
    row->addWidget(new QLabel(QStringLiteral("Background Color")));
    GamesBackgroundColor = new TColorBoxEx;
    GamesBackgroundColor->setObjectName(QStringLiteral("GamesBackgroundColor"));
    GamesBackgroundColor->setToolTip(QStringLiteral("Games List Background Color"));
    // The default follows the mode that is active when the dialog opens, and the "Default" button
    // reads it back from the colour box.
    GamesBackgroundColor->SetDefaultColorColor(NightModeEnabled ? NightModeColors().NightModeGamesBackgroundColor
                                                                : LightModeColors().GamesBackgroundColor);
    GamesBackgroundColor->SetSelected(start.backgroundColor);
    GamesBackgroundColor->SetLayoutWidth(ColorBoxLayoutWidth(-1));
    connect(GamesBackgroundColor, &TColorBoxEx::colorSelected, this, [this] { UpdateBackground(); });
    AttachColorCopyPastePopup(
        GamesBackgroundColor, [this] { return GamesBackgroundColor->Selected(); },
        [this](quint32 color) {
            GamesBackgroundColor->SetSelected(color);
            // Emitting the signal here sends a pasted colour through the same connection to
            // UpdateBackground as a colour picked by hand.
            Q_EMIT GamesBackgroundColor->colorSelected(GamesBackgroundColor->Selected());
        });
    row->addWidget(GamesBackgroundColor);
    auto *colorDefault = new TBitBtnEx;
    colorDefault->SetCaption(QStringLiteral("Default"));
    colorDefault->setToolTip(QStringLiteral("Set default values"));
    connect(colorDefault, &QPushButton::clicked, this, [this] {
        GamesBackgroundColor->SetSelected(GamesBackgroundColor->DefaultColorColor());
        UpdateBackground();
    });
    row->addWidget(colorDefault);
    ShowImageAsBackground = new TAdvOfficeCheckBoxEx(QStringLiteral("Show Image as Background [.png]"));
    ShowImageAsBackground->SetChecked(start.backgroundImageEnabled);
    connect(ShowImageAsBackground, &TAdvOfficeButtonBase::clicked, this, [this] { UpdateBackground(); });
    row->addWidget(ShowImageAsBackground);
    // Typing is not connected to UpdateBackground. A typed path is previewed after "Update" or the
    // next change of another background control, but BackgroundImage() returns the text as it
    // stands.
    GamesBackgroundImage = new QLineEdit(start.backgroundImage);
    GamesBackgroundImage->setObjectName(QStringLiteral("GamesBackgroundImage"));
    row->addWidget(GamesBackgroundImage, 1);
    auto *select = new TBitBtnEx;
    select->SetCaption(QStringLiteral("Select"));
    select->setToolTip(QStringLiteral("Click here to select a file"));
    connect(select, &QPushButton::clicked, this, [this] {
        // The line edit is handed to the file dialog to take the path. UpdateBackground runs
        // afterwards whether or not a file was chosen, and with unchanged text it sets the same
        // background again.
        OpenFileDialog(5, ShowImageAsBackground->Caption(), QStringLiteral("PNG Image File (*.png)|*.png"), QString(), true,
                       0, GamesBackgroundImage);
        UpdateBackground();
    });
    row->addWidget(select);
    auto *update = new TBitBtnEx;
    update->SetCaption(QStringLiteral("Update"));
    update->setToolTip(QStringLiteral("Click here to load the image if you've made a manual change"));
    connect(update, &QPushButton::clicked, this, [this] { UpdateBackground(); });
    row->addWidget(update);
    Tile = new TAdvOfficeCheckBoxEx(QStringLiteral("Tile"));
    Tile->SetChecked(start.tileBackground);
    Tile->setToolTip(QStringLiteral("Tile the background image on the entire games list canvas"));
    connect(Tile, &TAdvOfficeButtonBase::clicked, this, [this] { UpdateBackground(); });
    row->addWidget(Tile);
    auto *confirm = new TBitBtnEx;
    confirm->setObjectName(QStringLiteral("ButtonConfirm"));
    confirm->SetCaption(QStringLiteral("Confirm"));
    confirm->setToolTip(QStringLiteral("Close and update settings"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    auto *abort = new TBitBtnEx;
    abort->setObjectName(QStringLiteral("ButtonAbort"));
    abort->SetCaption(QStringLiteral("Abort"));
    abort->setToolTip(QStringLiteral("Close without updating"));
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(confirm);
    row->addWidget(abort);
    layout->addWidget(bottom);
    BuildList();
    BuildPopup();
    UpdateBackground();

    // The list's tiles follow the screen (the large-screen mode has its own sizes).
    const FontSettingsLayout tiles = FontSettingsLayoutFor(PrimaryScreenSize(), UltraHD4KMode != 0);
    SetUpIconTiles(GamesFont, tiles.iconSize, QSize(tiles.tileWidth, tiles.tileHeight));
    // The delegate needs the same cell size as the view, or its size hint would not fit the grid.
    // FontTileDelegate has no Q_OBJECT macro, so dynamic_cast is used in place of qobject_cast.
    if (auto *delegate = dynamic_cast<FontTileDelegate *>(GamesFont->itemDelegate()))
        delegate->tile = QSize(tiles.tileWidth, tiles.tileHeight);
    // The icons are set here and not in BuildList because their size comes from the layout chosen
    // above.
    for (int i = 0; i < GamesFont->count(); ++i)
        GamesFont->item(i)->setIcon(FontItemIcon(GamesFont->item(i)->data(ItemRole).toInt(), tiles.iconSize));
    // The large-screen mode shows all its rows; a normal screen at most eight.
    GamesFont->setMinimumSize(tiles.columns * tiles.tileWidth + 20, (UltraHD4KMode ? tiles.rows : qMin(tiles.rows, 8)) * tiles.tileHeight);
    if (UltraHD4KMode)
        SetControlFontSize(this, 16);
}

// These four getters read the controls when called, so the caller must ask before the dialog is
// destroyed.
quint32 TFormGamesListFontSettings::BackgroundColor() const { return GamesBackgroundColor->Selected(); }
bool TFormGamesListFontSettings::BackgroundImageEnabled() const { return ShowImageAsBackground->Checked(); }
QString TFormGamesListFontSettings::BackgroundImage() const { return GamesBackgroundImage->text(); }
bool TFormGamesListFontSettings::TileBackground() const { return Tile->Checked(); }

void TFormGamesListFontSettings::BuildList()
{
    // Item numbers and rows run alike here, yet the number is also stored in the entry, and the
    // other methods take it from ItemRole and not from the row.
    for (int item = 0; item < FontItemCount(); ++item) {
        // Passing the list to the constructor appends the entry and makes the list its owner.
        auto *entry = new QListWidgetItem(FontItemCaption(item), GamesFont);
        entry->setData(ItemRole, item);
        entry->setData(KindRole, FontItemKind(item));
        // The two missing-ROMs/CHDs items show the missing-ROMs selection bar.
        entry->setData(MissingRole, item == 3 || item == 4 ? 1 : 0);
    }
    // Must run before the search below, since it decides which entries are hidden.
    RefreshItems();
    if (GamesFont->count() > 0) {
        for (int i = 0; i < GamesFont->count(); ++i)
            if (!GamesFont->item(i)->isHidden()) {
                // The first visible entry becomes current. Without an arcade list, items 0 to 4
                // are hidden and row 5, the all-systems item, is taken.
                GamesFont->setCurrentRow(i);
                break;
            }
    }
}

// Copies the state of Edit, ShowFontName and ShowAvailableOnly into the entries. Code that changes
// one of these has to call it, because the delegate sees just the item roles.
void TFormGamesListFontSettings::RefreshItems()
{
    for (int i = 0; i < GamesFont->count(); ++i) {
        QListWidgetItem *entry = GamesFont->item(i);
        const int item = entry->data(ItemRole).toInt();
        // A system without a font of its own gets the all-systems font here, so one refresh shows
        // a change of that font on all such tiles.
        const FontSpec &font = Edit.ItemFont(item);
        entry->setData(CaptionFontRole, FontSpecToQFont(font));
        entry->setForeground(ThemeColorToQColor(quint32(font.Color)));
        entry->setData(DetailRole, FontItemDetailLines(font, ShowFontName));
        const int system = FontItemSystem(item);
        // The arcade items depend on the arcade list alone, not on the menu check, and the
        // all-systems item stays visible. With the check on and no list for system 12, item 17 is
        // hidden.
        bool visible = true;
        if (system < 0)
            visible = Start.arcadeListExists;
        else if (ShowAvailableOnly && system >= 1)
            visible = Start.systemHasList[size_t(system)];
        entry->setHidden(!visible);
    }
    GamesFont->viewport()->update();
}

// Returns item numbers, not rows, in the order the list widget reports them, which need not be
// ascending. With nothing selected the result is empty.
std::vector<int> TFormGamesListFontSettings::SelectedItems() const
{
    std::vector<int> items;
    for (const QListWidgetItem *entry : GamesFont->selectedItems())
        items.push_back(entry->data(ItemRole).toInt());
    return items;
}

void TFormGamesListFontSettings::EditSelectedFont()
{
    const QListWidgetItem *entry = GamesFont->currentItem();
    if (!entry)
        return;
    const int item = entry->data(ItemRole).toInt();
    // The font chooser works on a copy, so a cancelled choice leaves Edit as it was.
    FontSpec font = Edit.ItemFont(item);
    if (ChooseFontSpec(this, -1, font)) {
        Edit.SetItemFont(item, font);
        RefreshItems();
    }
    // Gives the list the focus again after the chooser closes, because keyPressEvent reacts to
    // Enter only while the list has it.
    GamesFont->setFocus();
}

// Keeps the flag in the public member, where it can be read after the dialog closes, and applies
// it to the entries at once.
void TFormGamesListFontSettings::SetShowAvailableOnly(bool on)
{
    ShowAvailableOnly = on;
    RefreshItems();
}

void TFormGamesListFontSettings::BuildPopup()
{
    GamesFont->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupGamesFont"));
    // Both modes are read once and captured by value, so the default-font commands use the modes
    // in force when the dialog was built.
    const bool night = NightModeEnabled != 0;
    const bool uhd = UltraHD4KMode != 0;
    // Wraps a command so that the entries are refreshed and the list focused after it. The
    // commands themselves merely change Edit, which would not show without the refresh.
    auto add = [this, menu](const QString &caption, std::function<void()> run) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
            run();
            RefreshItems();
            GamesFont->setFocus();
        });
        return a;
    };
    // The reset commands take their fonts from Start.current, the set the dialog was opened with,
    // so they also undo changes made by other commands.
    add(QStringLiteral("Reset Selected to Current Fonts"), [this] { Edit.ResetSelectedToCurrent(SelectedItems(), Start.current); });
    add(QStringLiteral("Reset All to Current Fonts"), [this] { Edit.ResetAllToCurrent(Start.current); });
    menu->addSeparator();
    add(QStringLiteral("Set Selected to Default Font"), [this, night, uhd] { Edit.SetSelectedToDefault(SelectedItems(), night, uhd); });
    add(QStringLiteral("Set All to Default Fonts"), [this, night, uhd] { Edit.SetAllToDefault(night, uhd); });
    menu->addSeparator();
    add(QStringLiteral("Set Selected To \"All Systems\" Font"), [this] { Edit.SetSelectedToAllSystems(SelectedItems()); });
    add(QStringLiteral("Set Selected To \"Arcade Parent Game\" Font"), [this] { Edit.SetSelectedToParent(SelectedItems()); });
    add(QStringLiteral("Set All Console/Computer To \"All Systems\" Font"), [this] { Edit.SetAllSystemsToAllSystems(); });
    add(QStringLiteral("Set All Console/Computer To \"Arcade Parent Game\" Font"), [this] { Edit.SetAllSystemsToParent(); });
    menu->addSeparator();
    // The command is empty because the work is done on toggled. QAction emits toggled before
    // triggered, so the flag has already changed when the refresh inside add runs.
    QAction *showName = add(QStringLiteral("Show Font Name"), [] {});
    showName->setCheckable(true);
    // Set before the connection below, so the starting state does not cause a refresh.
    showName->setChecked(ShowFontName);
    connect(showName, &QAction::toggled, this, [this](bool on) {
        ShowFontName = on;
        RefreshItems();
    });
    QAction *available = add(QStringLiteral("Show Available Systems Only"), [] {});
    available->setCheckable(true);
    available->setChecked(ShowAvailableOnly);
    connect(available, &QAction::toggled, this, [this](bool on) { SetShowAvailableOnly(on); });
    menu->addSeparator();
    add(QStringLiteral("Help"), [this] { ShowHelp(); });
    // For a scroll area the position arrives in viewport coordinates, so the viewport and not the
    // list has to map it to the screen.
    connect(GamesFont, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(GamesFont->viewport()->mapToGlobal(pos)); });
}

void TFormGamesListFontSettings::ShowHelp()
{
    // Held as qint64 because the same argument also takes -1, as in the first call below.
    const qint64 highlight = ThemePalette[3];
    // The pieces added after this call are joined in order up to ShowMessageBox. A piece without a
    // line break continues the sentence, which is how single words get the highlight colour.
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("Shed some light into the darkness.\r\n\r\n"), -1, 1, QStringLiteral("default"), -1, 0,
                      MessageStyleBold);
    AddMessageBoxText(QStringLiteral("    Customizing game fonts is easy. If you select different fonts, they might have "
                                     "different height in pixels. Even more so if you change the font size.\r\n"));
    AddMessageBoxText(QStringLiteral("For thumbnails view mode this is a problem. To make this easy, you can see a "));
    AddMessageBoxText(QStringLiteral("font height"), highlight);
    AddMessageBoxText(QStringLiteral(" value next to the font size. This can help you choose fonts that have the same "
                                     "height.\r\n\r\n"));
    AddMessageBoxText(QStringLiteral("    By default, all systems are visible in the list. To hide systems you don't have, "
                                     "enable "));
    AddMessageBoxText(QStringLiteral("Show Available Systems Only"), highlight);
    AddMessageBoxText(QStringLiteral(" option in popup menu."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Help"), -1, MessageIconInfo, 0, 2);
}

// Builds the background anew on each call. The plain colour goes in first, so it remains when the
// image is switched off or cannot be read.
void TFormGamesListFontSettings::UpdateBackground()
{
    QPalette pal = GamesFont->palette();
    const quint32 color = GamesBackgroundColor->Selected();
    pal.setColor(QPalette::Base, ThemeColorToQColor(color));
    const QString file = ResolveThemePicturePath(GamesBackgroundImage->text());
    if (ShowImageAsBackground->Checked()) {
        const QPixmap picture = QPixmap::fromImage(ReadPictureFile(file));
        if (!picture.isNull()) {
            // A tiled picture repeats in its own size. Otherwise it is stretched to the viewport's
            // size at the time of this call, without keeping its proportions, as that is the
            // default of QPixmap::scaled.
            if (Tile->Checked())
                pal.setBrush(QPalette::Base, QBrush(picture));
            else
                pal.setBrush(QPalette::Base, QBrush(picture.scaled(GamesFont->viewport()->size())));
        }
    }
    GamesFont->setPalette(pal);
    // The contrast is worked out from the chosen colour, also while an image covers it.
    if (auto *delegate = dynamic_cast<FontTileDelegate *>(GamesFont->itemDelegate()))
        delegate->detailColor = GetContrastTextColor(color);
    GamesFont->viewport()->update();
}

// Handles both the main Enter key and the one on the keypad. Without the early return QDialog
// would press its default button. Other keys, Escape among them, go on to QDialog.
void TFormGamesListFontSettings::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && GamesFont->hasFocus()) {
        EditSelectedFont();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_uGamesListFontSettings.cpp"
