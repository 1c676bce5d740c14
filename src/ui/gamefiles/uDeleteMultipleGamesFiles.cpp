/*
 * Shows a list of games as tiles and deletes, copies or moves their files, or just takes console
 * games off their games lists, after a confirmation. The constructor builds the widgets and
 * FillList lays out one tile per element of entries_; each list item carries its index into that
 * vector, so a change to entries_ has to be followed by a refill. ProcessGames checks the choice
 * and asks for a Yes, then goes to RemoveFromGamesLists or to RunFiles. RunFiles turns the chosen
 * files into jobs, runs them, and uses the per-job results to decide on a new audit and on the
 * games list lines. Message boxes are put together in a fixed order: PrepareMessageBox, then the
 * text calls, then ShowMessageBox.
 */
#include "ui/gamefiles/GameFileToolParts.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"

#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/ListTheme.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "catalogue/GamesListItems.h"
#include "conscomp/SystemSettings.h"
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uDeleteMultipleGamesViewFiles.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Holds a game's index in entries_, as FillList stores it. The delegate, the selection code and
// the parent search read it back, so it is valid just until entries_ next loses an element.
constexpr int EntryRole = Qt::UserRole + 1;

// The tile and detail widths the window starts from.
constexpr int FormTileWidth = 600;
constexpr int FormTileWidth4K = 1400;
constexpr int FormDetailWidth = 84;
constexpr int FormDetailWidth4K = 124;

// Rows shown by screen height: {height, copy/move/list-only rows, delete rows}.
struct RowsByHeight {
    int height, rows, deleteRows;
};
// SeveralGamesLayout looks for an exact height here. A height that is not listed, such as 1000,
// keeps the fallback of 11 rows, or 12 for a delete.
constexpr RowsByHeight VisibleRowsTable[] = {
    {720, 10, 11}, {768, 11, 12}, {800, 11, 12}, {864, 13, 14}, {900, 14, 15}, {960, 14, 15},
    {1024, 17, 18}, {1050, 17, 18}, {1080, 18, 19}, {1200, 21, 22}, {1440, 26, 27}, {1536, 28, 29},
    {1600, 29, 30}, {2160, 41, 42},
};

// Adds a bold run to the message being put together, so it belongs between PrepareMessageBox and
// ShowMessageBox.
void AddBold(const QString &text)
{
    AddMessageBoxText(text, ThemePalette[3], 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
}

// The text with every part between two Bold marks set in bold.
constexpr QChar Bold(0x0001);
// Splitting at the marks puts plain text at even indexes and bold text at odd ones: "Click *No*
// button", with * for the mark, gives "Click ", "No" and " button". A text that opens with a mark
// gives an empty part 0, which is skipped but keeps the odd and even places right. Marks therefore
// have to come in pairs.
void AddRuns(const QString &text)
{
    const QStringList parts = text.split(Bold);
    for (int i = 0; i < parts.size(); ++i)
        if (!parts[i].isEmpty()) {
            if (i % 2 == 1)
                AddBold(parts[i]);
            else
                AddMessageBoxText(parts[i]);
        }
}

// "name: set [clone of parent] [software: list] [driver: driver]", or a console game's path.
QString DetailLine(const SeveralGamesEntry &entry, int width)
{
    const TEasyGameInfo &g = entry.Game;
    // A console game shows the path of its first file, shortened to width by FitPath; with no
    // files the line stays empty.
    if (entry.IsConsole())
        return entry.Files.empty() ? QString() : FitPath(QDir::toNativeSeparators(entry.Files.front().Path), width);
    QString text = QStringLiteral("name: ") + g.SetName;
    if (!g.CloneOf.isEmpty())
        text += QStringLiteral(" [clone of ") + g.CloneOf + u']';
    if (!g.SoftwareList.isEmpty())
        text += QStringLiteral(" [software: ") + g.SoftwareList + u']';
    if (!g.DriverName.isEmpty())
        text += QStringLiteral(" [driver: ") + g.DriverName + u']';
    // The arcade line is cut at width characters without an ellipsis, so the driver, added last,
    // is lost first.
    return text.left(width);
}

// The colour the selection bar shows at height y of rect (its gradient, or its top colour).
QColor BarColourAt(const SelectionBarColors &bar, bool active, const QRect &rect, int y)
{
    const QColor top = ThemeColorToQColor(active ? bar.gradientTop : bar.inactiveGradientTop);
    // Below a height of 2 there is no gradient to speak of, and a height of 1 would make the
    // divisor below zero.
    if (!bar.gradient || rect.height() < 2)
        return top;
    const QColor bottom = ThemeColorToQColor(active ? bar.gradientBottom : bar.inactiveGradientBottom);
    // t runs from 0 on the top row of rect to 1 on its bottom row. With a top of 10 and a height
    // of 41, y = 30 gives 20 / 40 = 0.5, halfway between the two colours. The clamp gives a y
    // outside rect the nearer end colour.
    const double t = std::clamp(double(y - rect.top()) / (rect.height() - 1), 0.0, 1.0);
    return QColor::fromRgbF(float(top.redF() + (bottom.redF() - top.redF()) * t),
                            float(top.greenF() + (bottom.greenF() - top.greenF()) * t),
                            float(top.blueF() + (bottom.blueF() - top.blueF()) * t));
}

// Weighted brightness from 0 to 255; the weights add up to 1000. Pure green gives 587 * 255 / 1000
// = 149, pure blue just 29.
int Brightness(const QColor &c)
{
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}

// The bar's text colour where it stands out from the bar behind it, else black or white, whichever
// stands out more: a tile is taller than a list row, so its lines sit where the bar may be as
// light as its text.
QColor ReadableOn(const QColor &text, const QColor &background)
{
    // On a background of brightness 200, a text of 100 differs by 100 and is kept; a text of 230
    // differs by 30 and is replaced, by black since 200 is above 127.
    constexpr int MinimumDifference = 90;
    const int back = Brightness(background);
    if (std::abs(Brightness(text) - back) >= MinimumDifference)
        return text;
    return back > 127 ? QColor(Qt::black) : QColor(Qt::white);
}

// A tile: the game's status (or system) icon, its emulator (or media) icon, the title, the
// detail line and, at the foot on the right, the kinds of files found.
class GameTileDelegate : public QStyledItemDelegate {
public:
    // Keeps references, not copies: the delegate sees removals from the form's entries_ without
    // being told, and both the vector and the form have to exist while tiles are painted.
    GameTileDelegate(const std::vector<SeveralGamesEntry> &entries, const TFormDeleteMultipleGamesFiles &form, QObject *parent)
        : QStyledItemDelegate(parent), entries_(entries), form_(form)
    {
    }
    // Called by FillList each time the layout is worked out, because the tile and detail widths
    // depend on how many games are left.
    void SetTile(int width, int height, int detailWidth)
    {
        tileWidth_ = width;
        tileHeight_ = height;
        detailWidth_ = detailWidth;
    }
    // The same size for each index, which setUniformItemSizes(true) on the list relies on.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {tileWidth_, tileHeight_}; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int e = index.data(EntryRole).toInt();
        // An index outside entries_ draws nothing, rather than reading past the end of the vector.
        if (e < 0 || size_t(e) >= entries_.size())
            return;
        const SeveralGamesEntry &entry = entries_[size_t(e)];
        const TEasyGameInfo &g = entry.Game;
        // The pen and font are changed several times below; restore at the end hands the painter
        // on to the next tile as it came.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const bool active = option.state & QStyle::State_Active;
        // The selection bar of the game's availability, drawn as the games list draws it.
        const QRect barRect = option.rect.adjusted(1, 1, -1, -1);
        // Console games have no availability of their own here and take bar 0, as
        // CurrentAvailability does for the list's palette.
        const SelectionBarColors bar = form_.TileSelectionBar(entry.IsConsole() ? 0 : int(g.Availability));
        const QColor barText = ThemeColorToQColor(active ? bar.text : bar.inactiveText);
        if (selected)
            PaintSelectionBar(*painter, barRect, bar, active);
        // The text colour is worked out per line of text: with a gradient, the bar behind the
        // title and the bar at the foot differ, so one colour may be readable at one height and
        // not at the other.
        auto selectedText = [&](int y) { return ReadableOn(barText, BarColourAt(bar, active, barRect, y)); };
        const QRect r = option.rect.adjusted(4, 3, -4, -3);
        const bool big = UltraHD4KMode != 0;
        // The icon sides also fix where the text starts, so both are taken from the one function
        // rather than written out here.
        const SeveralGamesTileIcons sides = SeveralGamesTileIconSides(UltraHD4KMode != 0);
        const int statusSide = sides.Status;
        const int systemSide = sides.Small;
        QPixmap status, system;
        if (entry.IsConsole()) {
            // A console game fills the large icon with its system's and leaves the small one null,
            // so the second drawPixmap is skipped.
            status = ConsoleSystemIcon(g.ConsoleSystem, statusSide);
        } else {
            // StandardIcon may be unset; the status pixmap then stays null and is not drawn, while
            // its space is kept.
            if (form_.StandardIcon)
                status = form_.StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, g.Availability, false),
                                            statusSide);
            system = ArcadeSystemIcon(g.ArcadeSystem, systemSide);
        }
        if (!status.isNull())
            painter->drawPixmap(r.left(), r.top() + (r.height() - statusSide) / 2, status);
        if (!system.isNull())
            painter->drawPixmap(r.left() + statusSide + 4, r.top(), system);
        // Room for both icons is kept even when one is missing, so the titles line up: 32 + 16 + 8
        // = 56 pixels from the left at the normal size, 68 + 32 + 8 = 108 in the large-screen
        // mode.
        const int textLeft = r.left() + statusSide + systemSide + 8;
        // The title in the games list's font of the game's kind; a selected tile takes the bar's text.
        const int kind = GameItemFontKind(g.ConsoleSystem, g.CloneOf, g.DriverStatus, g.Availability, g.GameKind);
        QFont title = DefaultGameFont(kind, true);
        title.setBold(true);
        painter->setFont(title);
        const QFontMetrics tm(title);
        // This pen also colours the foot of a tile that is not selected, since no other pen is set
        // for it further down.
        painter->setPen(selected ? selectedText(r.top() + tm.height() / 2) : DefaultGameFontColor(kind, NightModeEnabled != 0));
        painter->drawText(QRect(textLeft, r.top(), r.right() - textLeft, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          tm.elidedText(g.Title, Qt::ElideRight, r.right() - textLeft));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(big ? 14 : 8);
        painter->setFont(mono);
        const QFontMetrics mm(mono);
        // The colour is picked again at the middle of the foot line, where the bar's gradient is
        // near its bottom colour.
        if (selected)
            painter->setPen(selectedText(r.bottom() - mm.height() / 2));
        // The kinds found, at the foot on the right; a console game shows its file as an archive.
        QStringList kinds;
        if (entry.IsConsole() || entry.HasClass(GameFileClass::Archive))
            kinds << QStringLiteral("zipfile");
        if (!entry.IsConsole() && entry.HasClass(GameFileClass::Chd))
            kinds << QStringLiteral("chd");
        if (!entry.IsConsole() && entry.HasClass(GameFileClass::Settings))
            kinds << QStringLiteral("settings");
        // The left edge of what is already taken at the foot. It moves left with each icon, and
        // what remains between textLeft and right is the detail line's.
        int right = r.right();
        // Taken from last to first because placing goes from the right edge to the left. With all
        // three kinds, settings lands at the edge and zipfile furthest left, so they read in the
        // order of the list.
        for (auto it = kinds.crbegin(); it != kinds.crend(); ++it) {
            const QPixmap icon = InterfaceIcon(*it + QStringLiteral(".ico"), systemSide);
            // Used when the icon is null: a framed "ZIP", or the first three letters of the kind,
            // which gives "CHD" and "SET".
            const QString badge = *it == QLatin1String("zipfile") ? QStringLiteral("ZIP") : it->left(3).toUpper();
            // A badge is as wide as its text plus 6 pixels, an icon is square; both take the small
            // icon's height.
            const int w = icon.isNull() ? mm.horizontalAdvance(badge) + 6 : systemSide;
            const QRect place(right - w, r.bottom() - systemSide, w, systemSide);
            if (icon.isNull()) {
                painter->drawRect(place.adjusted(0, 0, -1, -1));
                painter->drawText(place, Qt::AlignCenter, badge);
            } else {
                painter->drawPixmap(place.topLeft(), icon);
            }
            right -= w + 3;
        }
        // The detail width of the layout, less room for a scroll bar and the icons drawn; never
        // wider than the room left on the tile.
        const bool scrolls = form_.ListGames && form_.ListGames->verticalScrollBar()->isVisible();
        // Counts as one even when no kind was found, so the width taken off below is at least 3
        // characters.
        const int n = std::max(1, int(kinds.size()));
        // The font is a fixed-width one, so the width of "0" serves for each character.
        const int fits = (right - textLeft) / std::max(1, mm.horizontalAdvance(u'0'));
        // With a detail width of 84, a visible scroll bar and two icons, 84 - 2 - 5 = 77
        // characters are wanted; if 60 fit before the icons, 60 are used. The result does not go
        // below 10.
        const int detailWidthChars = std::max(10, std::min(fits, detailWidth_ - (scrolls ? 2 : 0) - (2 * n + 1)));
        painter->drawText(QRect(textLeft, r.bottom() - mm.height(), right - textLeft, mm.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, DetailLine(entry, detailWidthChars));
        painter->restore();
    }

private:
    const std::vector<SeveralGamesEntry> &entries_;
    const TFormDeleteMultipleGamesFiles &form_;
    // Starting values until FillList makes its first call to SetTile.
    int tileWidth_ = FormTileWidth;
    int tileHeight_ = 46;
    int detailWidth_ = FormDetailWidth;
};

}   // namespace

// The sides in pixels, the status icon's first and the small icon's second. The small side also
// serves for the icons of the file kinds at the foot of the tile.
SeveralGamesTileIcons SeveralGamesTileIconSides(bool uhd4k)
{
    return uhd4k ? SeveralGamesTileIcons{68, 32} : SeveralGamesTileIcons{32, 16};
}

// The tile has to hold the status icon: paint takes 3 pixels off the top and bottom, which leaves
// 74 for the 68-pixel icon in the large-screen mode and 40 for the 32-pixel one otherwise.
int SeveralGamesTileHeight(bool uhd4k)
{
    return uhd4k ? 80 : 46;
}

// Works by overriding: first the defaults, then the rows for the screen's height, then the columns
// for its width, and last the single wide column for a short list. On 1920 x 1080, copying 50
// games gives 18 rows and, as 50 is not below 39, 3 columns of 600. With 10 games the last step
// wins, as 10 is below 18: 1 column, 1399 wide, with 198 characters of detail.
SeveralGamesTileLayout SeveralGamesLayout(int screenWidth, int screenHeight, int games, bool deleting, bool uhd4k)
{
    SeveralGamesTileLayout l;
    l.TileWidth = uhd4k ? FormTileWidth4K : FormTileWidth;
    l.DetailWidth = uhd4k ? FormDetailWidth4K : FormDetailWidth;
    l.VisibleRows = deleting ? 12 : 11;
    for (const RowsByHeight &r : VisibleRowsTable)
        if (r.height == screenHeight)
            l.VisibleRows = deleting ? r.deleteRows : r.rows;
    // The table's 41 and 42 rows for 2160 lines are for tiles of 46 pixels. In the large-screen
    // mode a tile is 80 high, so 20 rows already take 1600 pixels. This has to come after the
    // table loop to replace its result.
    if (screenHeight == 2160 && uhd4k)
        l.VisibleRows = deleting ? 20 : 19;

    // For the cases that change the tile along with the columns; those that assign Columns alone
    // keep the default tile and detail widths.
    auto set = [&l](int columns, int tile, int detail) {
        l.Columns = columns;
        l.TileWidth = tile;
        l.DetailWidth = detail;
    };
    // Widths are matched exactly. Any other width keeps the column count that
    // SeveralGamesTileLayout starts with.
    switch (screenWidth) {
    case 1024:
        if (games > 12)
            set(2, 492, 63);
        break;
    case 1152:
        if (games > 12)
            set(2, 550, 73);
        break;
    // 38 games make two columns, 39 make three; the next two widths work alike with their own
    // limits.
    case 1920: l.Columns = games < 39 ? 2 : 3; break;
    case 2048: l.Columns = games < 57 ? 2 : 3; break;
    case 2560: l.Columns = games < 55 ? 2 : 3; break;
    case 3840:
        // In this mode 40 games or fewer keep the 1400-pixel tile. From 41 there are three
        // columns, 3 * 1070 = 3210 pixels, and from 61 four, 4 * 870 = 3480, both within the 3840
        // of the screen.
        if (uhd4k) {
            if (games >= 61)
                set(4, 870, 67);
            else if (games >= 41)
                set(3, 1070, 87);
        } else {
            set(games < 71 ? 2 : games < 121 ? 3 : games < 179 ? 4 : 5, 700, 98);
        }
        break;
    default: break;
    }
    // Games that fit in one column get one wide column.
    if (games < l.VisibleRows) {
        // Strictly fewer games than rows: with 18 rows, 17 games get the wide column and 18 keep
        // the columns chosen by the screen's width. This has to stay last, since it replaces what
        // the switch set.
        l.Columns = 1;
        if (uhd4k) {
            l.TileWidth = FormTileWidth4K;
            l.DetailWidth = FormDetailWidth4K;
        } else if (screenWidth >= 1024 && screenWidth < 1600) {
            // A screen narrower than 1024 meets neither condition and keeps the 600-pixel tile.
            l.TileWidth = 899;
            l.DetailWidth = 135;
        } else if (screenWidth >= 1600) {
            l.TileWidth = 1399;
            l.DetailWidth = 198;
        }
    }
    return l;
}

// Takes over the entries, sets the replaceable functions to their real versions, builds and
// connects the widgets, and ends with FillList. FillList has to be last: it shows and hides the
// option boxes and, through SelectionChanged, enables the actions, so all of them must exist by
// then.
TFormDeleteMultipleGamesFiles::TFormDeleteMultipleGamesFiles(SeveralGamesMode mode, const QString &caption,
                                                             std::vector<SeveralGamesEntry> entries,
                                                             const GameFileToolOptions &options, QWidget *parent)
    : QDialog(parent), mode_(mode), hint_(caption), entries_(std::move(entries))
{
    setObjectName(QStringLiteral("FormDeleteMultipleGamesFiles"));
    setWindowTitle(caption);
    setToolTip(QString());
    // ProcessGames, RunFiles and RemoveFromGamesLists reach the disk space, list files, questions
    // and file runs through these members, so replacing one changes the behaviour without touching
    // those methods.
    FreeSpace = FreeBytesAt;
    ConsoleListFile = GetSystemGamesListFileName;
    // The text may hold Bold marks, which AddRuns turns into bold runs. Any result other than Yes,
    // closing the box included, comes back as false.
    AskYes = [](const QString &boxCaption, const QString &title, const QString &text, bool yesFocused) {
        PrepareMessageBox(false);
        AddRuns(text);
        return ShowMessageBox(boxCaption, title, -1, MessageIconQuestion, yesFocused ? 0 : 1, 0) == MessageResultYes;
    };
    // Reads the destination and the overwrite box when the run starts, not when this function is
    // set. exec blocks until the run window closes, and Done then gives the results that RunFiles
    // matches to its files by position.
    RunJobs = [this](GameFilesOperation operation, std::vector<GameFilesJob> jobs, bool addSystemFolder) {
        TFormCopyMoveGameFiles run(operation, windowTitle(), std::move(jobs), EditDestination->text().trimmed(),
                                   CheckOverwrite->isChecked(), addSystemFolder, this);
        run.exec();
        return run.Done();
    };

    const bool del = mode_.Operation == GameFilesOperation::Delete;
    const QString word = GameFilesOperationWord(mode_.Operation);
    auto *layout = new QVBoxLayout(this);

    ListGames = new QListWidget;
    ListGames->setObjectName(QStringLiteral("ListViewGames"));
    ListGames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListGames->setViewMode(QListView::ListMode);
    // With wrapping on, tiles fill a row from left to right and go on in the next. The number of
    // columns shown thus follows from the list's width, which is why FillList sets a minimum width
    // for the columns it wants.
    ListGames->setFlow(QListView::LeftToRight);
    ListGames->setWrapping(true);
    ListGames->setResizeMode(QListView::Adjust);
    ListGames->setUniformItemSizes(true);
    // Has to be given the member entries_: the parameter entries has been moved from by now.
    ListGames->setItemDelegate(new GameTileDelegate(entries_, *this, ListGames));
    ListGames->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListGames, 1);

    ActionRemove = new QAction(QStringLiteral("Remove Selected Games"), this);
    ActionRemove->setObjectName(QStringLiteral("PopupRemoveSelectedGames"));
    ActionRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the Delete key to the list having the focus, so that it still deletes text in the
    // destination field.
    ActionRemove->setShortcutContext(Qt::WidgetShortcut);
    ActionSelectParent = new QAction(QStringLiteral("Select Parent Game"), this);
    ActionSelectParent->setObjectName(QStringLiteral("PopupSelectParentGame"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    ActionViewSelected = new QAction(QStringLiteral("View Selected Files List"), this);
    ActionViewSelected->setObjectName(QStringLiteral("PopupViewSelectedFilesList"));
    ActionViewAll = new QAction(QStringLiteral("View Files List (All Games)"), this);
    ActionViewAll->setObjectName(QStringLiteral("PopupViewFilesListAllGames"));
    // The Delete key works in the list; the pop-up holds the same commands.
    ListGames->addActions({ActionRemove, ActionSelectParent, separator, ActionViewSelected, ActionViewAll});
    PopupGames = new QMenu(this);
    PopupGames->setObjectName(QStringLiteral("PopupGames"));
    // The menu holds the list's own action objects, so the enabling and hiding done in
    // SelectionChanged counts for both the menu and the Delete key.
    PopupGames->addActions(ListGames->actions());
    connect(ListGames, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        SetPopupMenuFontSize(PopupGames);
        PopupGames->popup(ListGames->viewport()->mapToGlobal(at));
    });
    // In lists-only mode no files are processed, so there are none to view; the separator goes
    // too, or it would end the menu with a bare line.
    ActionViewSelected->setVisible(!mode_.ListsOnly);
    ActionViewAll->setVisible(!mode_.ListsOnly);
    separator->setVisible(!mode_.ListsOnly);
    connect(ActionRemove, &QAction::triggered, this, &TFormDeleteMultipleGamesFiles::RemoveSelectedGames);
    connect(ActionSelectParent, &QAction::triggered, this, &TFormDeleteMultipleGamesFiles::SelectParentGame);
    connect(ActionViewSelected, &QAction::triggered, this, [this] { ViewFiles(false); });
    connect(ActionViewAll, &QAction::triggered, this, [this] { ViewFiles(true); });
    connect(ListGames, &QListWidget::itemSelectionChanged, this, &TFormDeleteMultipleGamesFiles::SelectionChanged);
    // Connected besides itemSelectionChanged because the current item can move while the selection
    // stays, as with Ctrl and an arrow key, and the bar's colours follow the current item.
    connect(ListGames, &QListWidget::currentItemChanged, this, [this] { UpdateSelectionColors(false); });

    // File types, console options, totals and buttons.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(UltraHD4KMode ? 10 : 4);
    GroupFileTypes = new QGroupBox(QStringLiteral(" Check Arcade File Types to ") + word + u' ');
    GroupFileTypes->setObjectName(QStringLiteral("GroupBoxFileTypes"));
    auto *types = new QHBoxLayout(GroupFileTypes);
    CheckRom = MakeToolCheckBox(QStringLiteral("ROM"), "CheckBoxROM", options.Rom);
    CheckChd = MakeToolCheckBox(QStringLiteral("CHD"), "CheckBoxCHD", options.Chd);
    // Settings files are handled by a delete alone: for a copy or move the box starts clear and is
    // disabled, and Choice leaves them out as well.
    CheckCfg = MakeToolCheckBox(QStringLiteral("CFG/NVRAM"), "CheckBoxCFG", options.Cfg && del);
    CheckCfg->setEnabled(del);
    for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg})
        types->addWidget(b);
    bottom->addWidget(GroupFileTypes);
    CheckDeleteFromList = MakeToolCheckBox(QStringLiteral("Delete Game From Games List"), "CheckBoxDeleteGameFromGamesList",
                                options.DeleteGameFromGamesList);
    CheckDeleteFileFromDisk = MakeToolCheckBox(QStringLiteral("Delete Game File From Disk"), "CheckBoxDeleteGameFileFromDisk",
                                    options.DeleteGameFileFromDisk);
    auto *console = new QVBoxLayout;
    console->addWidget(CheckDeleteFromList);
    console->addWidget(CheckDeleteFileFromDisk);
    bottom->addLayout(console);
    bottom->addStretch(1);
    ButtonHelp = new QPushButton(QStringLiteral("Help"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    // In lists-only mode the button acts on games rather than files, so its caption says so.
    ButtonAction = new QPushButton(mode_.ListsOnly ? QStringLiteral("Delete Games") : word + QStringLiteral(" Files"));
    ButtonAction->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonAction->setToolTip(mode_.ListsOnly ? QStringLiteral("Click here to delete all games on the list")
                                             : QStringLiteral("Click here to process all checked files"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setToolTip(QStringLiteral("Click here to cancel the operation"));
    bottom->addWidget(ButtonHelp);
    bottom->addWidget(ButtonAction);
    bottom->addWidget(cancel);
    ButtonHelp->setVisible(!mode_.ListsOnly);

    PanelDestination = new QWidget;
    PanelDestination->setObjectName(QStringLiteral("PanelDestination"));
    auto *dest = new QHBoxLayout(PanelDestination);
    dest->setContentsMargins(0, 0, 0, 0);
    dest->addWidget(new QLabel(QStringLiteral("Destination folder. Full path, no network path.")));
    EditDestination = new QLineEdit(options.DestinationFolder);
    EditDestination->setObjectName(QStringLiteral("DestinationFolder"));
    dest->addWidget(EditDestination, 1);
    auto *select = new QPushButton(QStringLiteral("Select"));
    select->setObjectName(QStringLiteral("ButtonSelect"));
    dest->addWidget(select);
    CheckOverwrite = MakeToolCheckBox(QStringLiteral("Overwrite Files"), "CheckBoxOverwriteFiles", options.OverwriteFiles);
    CheckOverwrite->setToolTip(QStringLiteral("Check this option to ovewrite existing files in the destination folder"));
    CheckAddSystemFolder = MakeToolCheckBox(QStringLiteral("Add System Folder"), "CheckBoxAddSystemFolder", options.AddSystemFolder);
    dest->addWidget(CheckOverwrite);
    dest->addWidget(CheckAddSystemFolder);
    // The panel is built for a delete too and just hidden, so Options, ProcessGames and RunJobs
    // can read its fields whatever the operation.
    PanelDestination->setVisible(!del);
    layout->addWidget(PanelDestination);
    layout->addLayout(bottom);

    connect(select, &QPushButton::clicked, this, [this] {
        const QString folder = SelectFolderPath(QStringLiteral("Destination folder"), false);
        // An empty result leaves the destination as it was typed.
        if (!folder.isEmpty())
            EditDestination->setText(folder);
    });
    // clicked is sent for the user's own clicks and not for setChecked. The focus goes back to the
    // list so that typing a title and the Delete key work again at once.
    for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg, CheckDeleteFromList, CheckDeleteFileFromDisk})
        connect(b, &QCheckBox::clicked, this, [this] {
            ApplyColors();
            ListGames->setFocus();
        });
    for (QCheckBox *b : {CheckOverwrite, CheckAddSystemFolder})
        connect(b, &QCheckBox::clicked, this, &TFormDeleteMultipleGamesFiles::ApplyColors);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormDeleteMultipleGamesFiles::ShowHelp);
    connect(ButtonAction, &QPushButton::clicked, this, [this] { ProcessGames(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (UltraHD4KMode) {
        // The options and buttons at the mode's font, row and button sizes.
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg, CheckDeleteFromList, CheckDeleteFileFromDisk, CheckOverwrite,
                             CheckAddSystemFolder})
            b->setMinimumHeight(m.checkRowHeight);
        for (QPushButton *b : {ButtonHelp, ButtonAction, cancel, select})
            b->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    }
    FillList();
}

// Rebuilds the list and all that depends on the number and kinds of games: columns, tile size,
// visible options, caption, enabled actions and minimum size. It has to run after each change to
// entries_, because the items hold indexes into it.
void TFormDeleteMultipleGamesFiles::FillList()
{
    // Columns, tile and rows by the screen's size (see SeveralGamesLayout).
    const int games = int(entries_.size());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the layout is worked out for 1280 x 800.
    const QSize size = screen ? screen->size() : QSize(1280, 800);
    const bool big = UltraHD4KMode != 0;
    layout_ = SeveralGamesLayout(size.width(), size.height(), games,
                                 mode_.Operation == GameFilesOperation::Delete && !mode_.ListsOnly, big);
    const int tileHeight = SeveralGamesTileHeight(big);
    ListGames->setGridSize(QSize(layout_.TileWidth, tileHeight));
    // The tile is 4 pixels narrower than its grid cell, which leaves a gap between columns. The
    // cast is needed because itemDelegate returns the base type.
    if (auto *tiles = dynamic_cast<GameTileDelegate *>(ListGames->itemDelegate()))
        tiles->SetTile(layout_.TileWidth - 4, tileHeight, layout_.DetailWidth);
    ListGames->clear();
    hasArcade_ = hasConsole_ = false;
    for (int e = 0; e < int(entries_.size()); ++e) {
        const SeveralGamesEntry &entry = entries_[size_t(e)];
        auto *item = new QListWidgetItem(entry.Game.Title);
        item->setData(EntryRole, e);
        ListGames->addItem(item);
        // In lists-only mode both flags stay false, which hides the file type group and the two
        // console options further down.
        if (!mode_.ListsOnly) {
            hasArcade_ = hasArcade_ || !entry.IsConsole();
            hasConsole_ = hasConsole_ || entry.IsConsole();
        }
    }
    const bool del = mode_.Operation == GameFilesOperation::Delete && !mode_.ListsOnly;
    // Only the options that can act on the listed games are shown.
    GroupFileTypes->setVisible(hasArcade_);
    CheckDeleteFromList->setVisible(del && hasConsole_);
    CheckDeleteFileFromDisk->setVisible(del && hasConsole_);
    UpdateCaption();
    // Called directly because the rebuilt list has nothing selected: the actions that need a
    // selection are disabled here without waiting for a signal.
    SelectionChanged();

    // Rounds up, so a row that is partly filled counts: 10 games in 3 columns give (10 + 2) / 3 =
    // 4 rows.
    const int rowsNeeded = (games + layout_.Columns - 1) / layout_.Columns;
    // At least one row is kept even when the list is empty; above VisibleRows the list scrolls.
    const int rows = std::max(1, std::min(layout_.VisibleRows, rowsNeeded));
    const int frame = 2 * ListGames->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A few pixels to spare so that the last column never wraps to the next row.
    ListGames->setMinimumSize(layout_.Columns * layout_.TileWidth + scrollBar + frame + 6, rows * tileHeight + frame + 2);
}

void TFormDeleteMultipleGamesFiles::showEvent(QShowEvent *event)
{
    // Restyled each time it shows: Night Mode may have changed since the last time.
    ApplyNightModeToForm(this);
    // Follows ApplyNightModeToForm because the colour of a checked option is read from the form's
    // palette.
    ApplyColors();
    // Forced, because the theme may have changed while the current game's availability stayed the
    // same.
    UpdateSelectionColors(true);
    QDialog::showEvent(event);
    // Size and position are set the first time alone, so a window the user has moved or resized
    // stays that way when shown again.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The list's size decides the window's (adjustSize would cap it at two thirds of the screen).
    resize(sizeHint().expandedTo(minimumSizeHint()));
    // rect() has the size just set by resize, so centring has to come after it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Starts from hint_ rather than from the present title, so that the count is replaced and not
// added a second time: a caption "Delete" with 12 games gives "Delete [12 Games]".
void TFormDeleteMultipleGamesFiles::UpdateCaption()
{
    setWindowTitle(hint_ + QStringLiteral(" [") + QString::number(entries_.size()) + QStringLiteral(" Games]"));
}

// Gives indexes into entries_ in the order Qt reports the selected items, which need not be the
// list's order; a caller that depends on the order has to sort them.
std::vector<int> TFormDeleteMultipleGamesFiles::SelectedEntries() const
{
    std::vector<int> out;
    for (const QListWidgetItem *item : ListGames->selectedItems())
        out.push_back(item->data(EntryRole).toInt());
    return out;
}

void TFormDeleteMultipleGamesFiles::ApplyColors()
{
    // Each option box in its checked or unchecked colour.
    const QColor on = palette().color(QPalette::WindowText);
    const QColor off(0x80, 0x80, 0x80);
    for (QCheckBox *box : {CheckRom, CheckChd, CheckCfg, CheckDeleteFromList, CheckDeleteFileFromDisk, CheckOverwrite,
                           CheckAddSystemFolder}) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, box->isChecked() ? on : off);
        box->setPalette(p);
    }
}

// Two bars are kept: availability 1 has its own and other values share bar 0. They are filled by
// UpdateSelectionColors, which has to run before a selected tile is painted.
const SelectionBarColors &TFormDeleteMultipleGamesFiles::TileSelectionBar(int availability) const
{
    return tileBars_[availability == 1 ? 1 : 0];
}

// Goes by the current item, not the selection. No current item and a console game both give 0.
int TFormDeleteMultipleGamesFiles::CurrentAvailability() const
{
    const QListWidgetItem *item = ListGames->currentItem();
    if (!item)
        return 0;
    const SeveralGamesEntry &entry = entries_[size_t(item->data(EntryRole).toInt())];
    return entry.IsConsole() ? 0 : int(entry.Game.Availability);
}

void TFormDeleteMultipleGamesFiles::UpdateSelectionColors(bool force)
{
    // The selection bar in the colours of the current game's availability, as in the games list;
    // each tile draws the bar of its own game's availability.
    const ThemeSettings fallback;
    // With no theme loaded, the default-made settings supply the colours.
    const ThemeSettings &theme = Theme ? *Theme : fallback;
    const QString view = QStringLiteral("GamesListDeleteMulti");
    tileBars_[0] = ListViewSelectionColors(theme, 0, view, false);
    tileBars_[1] = ListViewSelectionColors(theme, 1, view, false);
    // The tiles read tileBars_ while painting, so they are redrawn even when the palette below is
    // left alone.
    ListGames->viewport()->update();
    const int status = CurrentAvailability();
    // The palette is set again for a new status or when forced, rather than on each move through
    // the list.
    if (!SelectionStatusChanged(ListGames, status, force))
        return;
    const SelectionBarColors &bar = TileSelectionBar(status);
    QPalette pal = ListGames->palette();
    pal.setColor(QPalette::Active, QPalette::Highlight, ThemeColorToQColor(bar.gradientTop));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, ThemeColorToQColor(bar.text));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, ThemeColorToQColor(bar.inactiveGradientTop));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, ThemeColorToQColor(bar.inactiveText));
    ListGames->setPalette(pal);
}

void TFormDeleteMultipleGamesFiles::SelectionChanged()
{
    UpdateSelectionColors(false);
    const std::vector<int> selected = SelectedEntries();
    // Set just when exactly one game is selected; the parent search has no meaning for several.
    const SeveralGamesEntry *one = selected.size() == 1 ? &entries_[size_t(selected.front())] : nullptr;
    // Hidden for a single console game. In other cases it is shown, but enabled just for one
    // arcade clone: with several games selected, or a game that has no parent, it is greyed out.
    ActionSelectParent->setVisible(!(one && one->IsConsole()));
    ActionSelectParent->setEnabled(one && !one->IsConsole() && !one->Game.CloneOf.isEmpty());
    ActionRemove->setEnabled(!selected.empty());
    ActionViewSelected->setEnabled(!selected.empty());
    ActionViewAll->setEnabled(!entries_.empty());
}

// Takes the selected games out of this window's list; their files and games lists are not touched.
void TFormDeleteMultipleGamesFiles::RemoveSelectedGames()
{
    std::vector<int> selected = SelectedEntries();
    if (selected.empty())
        return;
    // Sorted so that the loop can erase from the highest index down. With 2 and 5 selected,
    // erasing 5 first leaves 2 where it was; the other way round, index 5 would by then be the
    // game that was at 6.
    std::sort(selected.begin(), selected.end());
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        entries_.erase(entries_.begin() + *it);
    // Needed at once: the items still hold the indexes from before the erasing.
    FillList();
    if (!entries_.empty())
        return;
    // With no games left there is nothing to do in this window, so it closes as if cancelled,
    // after telling the user why.
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("All games were removed from the list. Aborting..."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Remove Selected Games"), -1, MessageIconInfo);
    reject();
}

// Looks for the selected clone's parent among the listed games and moves the selection to it. When
// the parent is not on the list, the selection stays as it is.
void TFormDeleteMultipleGamesFiles::SelectParentGame()
{
    const std::vector<int> selected = SelectedEntries();
    if (selected.size() != 1)
        return;
    const TEasyGameInfo &clone = entries_[size_t(selected.front())].Game;
    if (clone.GameKind != 0 || clone.CloneOf.isEmpty())
        return;
    for (int i = 0; i < ListGames->count(); ++i) {
        QListWidgetItem *item = ListGames->item(i);
        const TEasyGameInfo &g = entries_[size_t(item->data(EntryRole).toInt())].Game;
        // The set name alone is not enough: the same name may occur in another arcade system or
        // software list, so these have to match too.
        if (g.GameKind == 0 && g.ArcadeSystem == clone.ArcadeSystem && g.SetName == clone.CloneOf
            && g.SoftwareList == clone.SoftwareList) {
            // The list allows several selected items, so without this the clone would stay
            // selected beside its parent.
            ListGames->clearSelection();
            item->setSelected(true);
            ListGames->setCurrentItem(item);
            ListGames->scrollToItem(item);
            ListGames->setFocus();
            return;
        }
    }
}

SeveralGamesChoice TFormDeleteMultipleGamesFiles::Choice() const
{
    SeveralGamesChoice c;
    c.Rom = CheckRom->isChecked();
    c.Chd = CheckChd->isChecked();
    // Tested again here so that the rule does not rest on the box being disabled.
    c.Cfg = CheckCfg->isChecked() && mode_.Operation == GameFilesOperation::Delete;
    // The box for console files belongs to a delete and is hidden otherwise. A copy or move
    // therefore takes the console files whatever its state; a delete takes them if it is checked.
    c.ConsoleFiles = mode_.Operation != GameFilesOperation::Delete || CheckDeleteFileFromDisk->isChecked();
    return c;
}

// Opens the file view on all the listed games or on the selected ones, with the options as they
// are checked at this moment. With no games to show it does nothing.
void TFormDeleteMultipleGamesFiles::ViewFiles(bool all)
{
    std::vector<int> games;
    if (all) {
        for (int i = 0; i < ListGames->count(); ++i)
            games.push_back(ListGames->item(i)->data(EntryRole).toInt());
    } else {
        games = SelectedEntries();
    }
    if (games.empty())
        return;
    TFormDeleteMultipleGamesViewFiles view(entries_, games, mode_.Operation, Choice(), StandardIcon, this);
    ApplyNightModeToForm(&view);
    view.exec();
    raise();
    activateWindow();
    ListGames->setFocus();
}

// Gives the boxes as they stand, hidden ones included, whereas Choice gives what the present
// operation will act on.
GameFileToolOptions TFormDeleteMultipleGamesFiles::Options() const
{
    GameFileToolOptions o;
    o.Rom = CheckRom->isChecked();
    o.Chd = CheckChd->isChecked();
    o.Cfg = CheckCfg->isChecked();
    o.DeleteGameFromGamesList = CheckDeleteFromList->isChecked();
    o.DeleteGameFileFromDisk = CheckDeleteFileFromDisk->isChecked();
    o.DestinationFolder = EditDestination->text();
    o.OverwriteFiles = CheckOverwrite->isChecked();
    o.AddSystemFolder = CheckAddSystemFolder->isChecked();
    return o;
}

void TFormDeleteMultipleGamesFiles::ShowError(const QString &text)
{
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(QStringLiteral("Error"), windowTitle(), -1, MessageIconError);
}

// Checks first, asks second and acts last, so a refusal or anything but Yes leaves the files and
// lists alone. True means that the user confirmed and the work was started, not that each file
// succeeded; false covers an empty list, a refusal and a question not answered with Yes.
bool TFormDeleteMultipleGamesFiles::ProcessGames()
{
    if (entries_.empty())
        return false;
    const SeveralGamesChoice choice = Choice();
    // Used here for the size and the notes about links; RunFiles chooses the files again for
    // itself by the same rules.
    const std::vector<SeveralGamesFileRef> chosen = ChooseSeveralGamesFiles(entries_, mode_.Operation, choice);
    SeveralGamesCheck check;
    check.Mode = mode_;
    check.Choice = choice;
    check.HasArcadeGames = hasArcade_;
    check.HasConsoleGames = hasConsole_;
    check.Destination = EditDestination->text();
    // The total size of the chosen files goes along with the free-space function, so that the
    // check can compare the two for the destination.
    check.Bytes = TotalSeveralGamesFiles(entries_, chosen).Bytes();
    check.FreeSpace = FreeSpace;
    // An empty text means no objection; otherwise it is the message to show.
    const QString refusal = SeveralGamesRefusal(check);
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return false;
    }

    const QString word = GameFilesOperationWord(mode_.Operation);
    const bool del = mode_.Operation == GameFilesOperation::Delete;
    QString text = QStringLiteral("    You are about to ") + word.toLower();
    if (mode_.ListsOnly) {
        text += QStringLiteral(" console/computer/handheld games.\r\n");
    } else {
        text += QStringLiteral(":\r\n\r\n");
        // A hidden option can still be checked, so the question names just what is on screen.
        // isVisible is also false while the window itself is not shown.
        if (GroupFileTypes->isVisible()) {
            if (choice.Rom)
                text += QStringLiteral("Game ROMs [.zip / .7z File]\r\n");
            if (choice.Chd)
                text += QStringLiteral("Compressed Hunks of Data [.chd Files]\r\n");
            if (del && choice.Cfg)
                text += QStringLiteral("Game Config/NVRAM Files [CFG, NVRAM, EEPROM, SRAM, FLASH]\r\n");
        }
        if (CheckDeleteFromList->isVisible() && CheckDeleteFromList->isChecked())
            text += QStringLiteral("Console/Computer/Handheld Games From Games List\r\n");
        if (CheckDeleteFileFromDisk->isVisible() && CheckDeleteFileFromDisk->isChecked())
            text += QStringLiteral("Console/Computer/Handheld Game Files\r\n");
        // Sets kept as links to folders: what the run does to them, before it does it.
        const QStringList links = SeveralGamesLinkNotes(entries_, chosen, mode_.Operation);
        if (!links.isEmpty())
            text += QStringLiteral("\r\n") + links.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
    }
    text += QStringLiteral("Click ") + Bold + QStringLiteral("No") + Bold
            + QStringLiteral(" button if you want to go back and review the list or click ") + Bold + QStringLiteral("Yes") + Bold
            + QStringLiteral(" button to confirm.\r\n\r\n") + word
            + (mode_.ListsOnly ? QStringLiteral(" games. ") : QStringLiteral(" files. ")) + Bold + QStringLiteral("Are you sure ?")
            + Bold;
    // Only an explicit Yes goes on: Escape or closing the question changes nothing.
    if (!AskYes || !AskYes(word, windowTitle(), text, false))
        return false;

    // No files are involved in this mode: each entry is handed over, and RemoveFromGamesLists
    // itself passes over arcade games.
    if (mode_.ListsOnly) {
        std::vector<int> all(entries_.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        RemoveFromGamesLists(all);
        return true;
    }
    RunFiles();
    return true;
}

// Runs the chosen files and follows up on the results. chosen, jobs and done go together by
// position, so done[i] tells about chosen[i]; files therefore have to be dropped from chosen
// before the jobs are built, and its order may not change afterwards.
void TFormDeleteMultipleGamesFiles::RunFiles()
{
    const SeveralGamesChoice choice = Choice();
    const GameFilesOperation operation = mode_.Operation;
    const bool del = operation == GameFilesOperation::Delete;
    std::vector<SeveralGamesFileRef> chosen = ChooseSeveralGamesFiles(entries_, operation, choice);

    // A clone lists its parent's files (the archive of a merged set, a CHD in the parent's
    // folder): deleting or moving one takes them from the parent and its other clones, so each
    // goes only after its own Yes.
    const std::vector<SeveralGamesFileRef> shared = SharedSeveralGamesFiles(entries_, chosen, operation);
    // Answering No does not stop the run: the files that wait for their own Yes are taken out and
    // the others go on. If that leaves none, no run window opens.
    if (!shared.empty()) {
        const QString lower = GameFilesOperationWord(mode_.Operation).toLower();
        QString text = QStringLiteral("    These files belong to another set and other games need them too. To ") + lower
                       + QStringLiteral(" them takes their ROMs away from those games as well:\r\n\r\n");
        for (const SeveralGamesFileRef &ref : shared) {
            const GameFileRow &row = entries_[size_t(ref.Entry)].Files[size_t(ref.Row)];
            text += entries_[size_t(ref.Entry)].Game.SetName + QStringLiteral(" -> ") + QDir::toNativeSeparators(row.Path)
                    + SharedGameFileNote(row) + QStringLiteral("\r\n");
        }
        text += QStringLiteral("\r\nClick Yes to ") + lower + QStringLiteral(" them too, or No to leave them where they are.");
        if (!AskYes(GameFilesOperationWord(mode_.Operation), QStringLiteral("Files other games need."), text, false))
            chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                        [this, operation](const SeveralGamesFileRef &ref) {
                                            return WaitsForItsOwnYes(entries_[size_t(ref.Entry)].Files[size_t(ref.Row)],
                                                                     operation);
                                        }),
                         chosen.end());
    }

    // When true, files go into system folders even if that box is clear, so that arcade and
    // console files do not end up together in one folder.
    const bool mixed = IsMixedSeveralGamesSelection(entries_);
    std::vector<GameFilesJob> jobs;
    jobs.reserve(chosen.size());
    for (const SeveralGamesFileRef &ref : chosen) {
        const SeveralGamesEntry &entry = entries_[size_t(ref.Entry)];
        const TEasyGameInfo &g = entry.Game;
        const GameFileRow &row = entry.Files[size_t(ref.Row)];
        GameFilesJob job;
        job.Path = row.Path;
        job.Size = row.Size;
        job.TypeCaption = GameFileRowCaption(g.ArcadeSystem, row);
        job.TypeIcon = GameFileTypeIconFile(row);
        job.SharedWith = row.SharedWith;
        job.GameHeader = GameFilesRunHeader(g);
        job.SystemIcon = GameFilesRunSystemIcon(g);
        // The two kinds of game describe their destination differently: a console game by system
        // name and media kind, an arcade game by system key, software list and whether the file is
        // a CHD.
        if (entry.IsConsole()) {
            job.Target.Console = true;
            job.Target.SystemFolder = SystemDisplayName(g.ConsoleSystem);
            job.Target.MediaKind = g.MediaKind;
        } else {
            job.Target.SystemFolder = ArcadeSystemKey(g.ArcadeSystem);
            job.Target.SoftwareList = g.SoftwareList;
            job.Target.Chd = row.Class == GameFileClass::Chd;
            // Settings files and the files of software-list games do not count as a change; the
            // ROM archive or CHD of a plain arcade set does.
            job.CountsAsChange = row.Class != GameFileClass::Settings && g.SoftwareList.isEmpty();
        }
        jobs.push_back(job);
    }
    std::vector<bool> done;
    if (!jobs.empty() && RunJobs)
        done = RunJobs(operation, std::move(jobs), CheckAddSystemFolder->isChecked() || mixed);
    // Pads with false, so files without a result count as not done and the done[i] below stays
    // within range, also when no run took place.
    done.resize(chosen.size(), false);
    // A copy leaves the ROM folders as they were; a move takes files out of them as a delete does.
    if (operation == GameFilesOperation::Copy)
        return;
    // Adds to the earlier value, so that a later run in which nothing succeeds does not wipe out
    // the change from an earlier one.
    listsChanged_ = listsChanged_ || std::find(done.begin(), done.end(), true) != done.end();

    const SeveralGamesChanges changes = SeveralGamesDeletions(entries_, chosen, done);
    // The conditions are tested in turn, so the question is not asked when there is nothing to
    // audit. It opens with Yes focused, unlike the two questions before the run, as it touches no
    // game files.
    if (changes.Any()
        && AskYes(GameFilesOperationWord(mode_.Operation),
                  del ? QStringLiteral("One or more files were deleted.") : QStringLiteral("One or more files were moved."),
                  QStringLiteral("    Would you like to update the games list now (it might take some time) ? Click No "
                                 "button if you want to scan the games list later."),
                  true)
        && Reaudit) {
        Reaudit(changes);
        auditRan_ = true;
    }

    // A console game leaves its games list when its file went, or when only its line was to go.
    if (del && hasConsole_ && CheckDeleteFromList->isChecked()) {
        // Say game 0's file was deleted, game 1's file was chosen but failed, and game 2 had no
        // file chosen. Games 0 and 2 leave their lists; game 1 stays, because its file is still
        // there.
        std::vector<bool> fileGone(entries_.size(), false), fileChosen(entries_.size(), false);
        for (size_t i = 0; i < chosen.size(); ++i) {
            fileChosen[size_t(chosen[i].Entry)] = true;
            if (done[i])
                fileGone[size_t(chosen[i].Entry)] = true;
        }
        std::vector<int> games;
        for (int e = 0; e < int(entries_.size()); ++e)
            if (entries_[size_t(e)].IsConsole() && (fileGone[size_t(e)] || !fileChosen[size_t(e)]))
                games.push_back(e);
        RemoveFromGamesLists(games);
    }
}

// Collects one pair of list file and game key per console game and has all the lines removed in
// one call. Returns true just when at least one line went, and the reminder to restart is shown in
// that case alone.
bool TFormDeleteMultipleGamesFiles::RemoveFromGamesLists(const std::vector<int> &entries)
{
    std::vector<std::pair<QString, QByteArray>> lines;
    for (int e : entries) {
        const TEasyGameInfo &g = entries_[size_t(e)].Game;
        // Arcade games have no line in a console games list and are passed over, as is a system
        // for which no list file is given.
        if (g.GameKind == 0 || !ConsoleListFile)
            continue;
        const QString file = ConsoleListFile(g.ConsoleSystem);
        if (!file.isEmpty())
            lines.emplace_back(file, ConsoleGamesListKey(g.ConsoleSystem, g.MediaKind, g.SetName));
    }
    if (lines.empty())
        return false;
    const ConsoleListsRemoval result = RemoveConsoleGamesFromListFiles(lines);
    // A list that could not be saved does not end the work: lines may still have gone from other
    // lists, so both messages can appear in turn.
    if (!result.Unwritten.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    These games lists could not be saved, their games stay in them:\r\n\r\n"));
        AddBold(result.Unwritten.join(QStringLiteral("\r\n")));
        ShowMessageBox(QStringLiteral("Error"), windowTitle(), -1, MessageIconError);
    }
    if (result.Removed == 0)
        return false;
    // Set after the test above, so a removal that changed nothing does not mark the lists as
    // changed.
    listsChanged_ = true;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    The main games list must be reloaded as the frontend cannot delete items directly "
                                     "from the list.\r\nPlease restart the frontend when you're done."));
    ShowMessageBox(GameFilesOperationWord(mode_.Operation), QStringLiteral("Games were deleted from the list (game entries, not game files!)."), -1,
                   MessageIconInfo);
    return true;
}

// Puts one long message together from plain and bold runs and shows it once at the end. The names
// of menu items, options and buttons are written out again here, so renaming one in the
// constructor means changing it here too.
void TFormDeleteMultipleGamesFiles::ShowHelp()
{
    const QString word = GameFilesOperationWord(mode_.Operation);
    const QString lower = word.toLower();
    const bool del = mode_.Operation == GameFilesOperation::Delete;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Remove all games from the list that you do not want to ") + lower
                      + QStringLiteral(". Select one or more games and click "));
    AddBold(QStringLiteral("Remove Selected Games"));
    AddMessageBoxText(QStringLiteral(" menu item (popup menu, mouse right-click) or press "));
    AddBold(QStringLiteral("Delete"));
    AddMessageBoxText(QStringLiteral(" hotkey (keyboard).\r\nTo quickly find a parent game (MAME and arcade only), click "));
    AddBold(QStringLiteral("Select Parent Game"));
    AddMessageBoxText(QStringLiteral(" menu item (popup menu).\r\n\r\n    You can choose what files will be processed in the "));
    // The operation's word completes the group box title, as it does in the constructor.
    AddBold(QStringLiteral("Check Arcade File Types To ") + word);
    AddMessageBoxText(QStringLiteral(" group box. These settings are for "));
    AddBold(QStringLiteral("MAME and arcade"));
    AddMessageBoxText(QStringLiteral(" systems only!\r\n    To delete game files of "));
    AddBold(QStringLiteral("console/computer/handheld"));
    AddMessageBoxText(QStringLiteral(" systems, check "));
    AddBold(QStringLiteral("Delete Game File From Disk"));
    AddMessageBoxText(QStringLiteral(" option (not compatible with MAME and arcade games).\r\n\r\n    If you want to delete "
                                     "console/computer/handheld games from main games list (why wouldn't you ?), check "));
    AddBold(QStringLiteral("Delete Game From Games List"));
    AddMessageBoxText(QStringLiteral(". This option is not compatible with MAME and arcade games.\r\n\r\n    You can also "
                                     "view a list of files to be ")
                      + lower + QStringLiteral(" for each game. Select one or more games and call the popup menu. Click "));
    AddBold(QStringLiteral("View Selected Files List"));
    AddMessageBoxText(QStringLiteral(" menu item to view only selected games or "));
    AddBold(QStringLiteral("View Files List (All Games)"));
    AddMessageBoxText(QStringLiteral(" to view files list of all games in the list.\r\nConsole/computer/handheld systems will "
                                     "show the ghost icon from Kestrin frontend.\r\n\r\n    To ")
                      + lower + QStringLiteral(" files, click "));
    // Has the same form as the caption of ButtonAction outside lists-only mode; the Help button is
    // hidden in that mode.
    AddBold(word + QStringLiteral(" Files"));
    AddMessageBoxText(QStringLiteral(" button. You can follow the progress in a detailed dialog box. If there are errors, "
                                     "they will be listed in the log panel.\r\n\r\n    Each MAME and arcade game can have "
                                     "three (3) file type icons at the right side of the item's cell:\r\n"));
    AddBold(QStringLiteral("Zip"));
    AddMessageBoxText(QStringLiteral(" icon for the gamename.zip, if found\r\n"));
    AddBold(QStringLiteral("CHD"));
    AddMessageBoxText(QStringLiteral(" icon for the game CHD file(s), if found\r\n"));
    AddBold(QStringLiteral("Config"));
    AddMessageBoxText(QStringLiteral(" icon for the game settings files, if found\r\n\r\nConsole/computer/handheld games do "
                                     "not need them because they have a single game file.\r\n\r\n"));
    // A delete warns that files cannot be recovered; a copy or move explains instead into which
    // sub-folders the files go.
    if (del) {
        AddMessageBoxText(QStringLiteral("    When deleting files, if there are changes in arcade games, you will be prompted "
                                         "to update the main games list. Be aware that recycle bin is not supported. Files "
                                         "cannot be recovered afterwards.\r\n\r\n"));
    } else {
        AddMessageBoxText(QStringLiteral("    When copying/moving files, MAME and arcade CHD files are sent to a "));
        AddBold(QStringLiteral("\\chd_files\\"));
        AddMessageBoxText(QStringLiteral(" sub-folder and MAME software list game files are sent to a "));
        AddBold(QStringLiteral("\\softlistname\\"));
        AddMessageBoxText(QStringLiteral(" sub-folder.\r\n\r\n    Console/computer/handheld games files are sent to a "));
        AddBold(QStringLiteral("\\system_name\\media_type_name\\"));
        AddMessageBoxText(QStringLiteral(" sub-folder. You can find more details in "));
        AddBold(QDir::toNativeSeparators(SystemsFoldersDocument()));
        AddMessageBoxText(QStringLiteral(" file.\r\n"));
    }
    AddMessageBoxText(QStringLiteral("    Incremental search is supported (quick search), just type a game title."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Things you can do here."), -1, MessageIconInfo);
}

#include "moc_uDeleteMultipleGamesFiles.cpp"
