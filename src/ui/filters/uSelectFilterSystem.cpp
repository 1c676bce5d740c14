/*
 * Two modal dialogs choose the systems whose games are shown: a full filter with check boxes for
 * machine types and systems, and a quick filter that uses the list's selection. Both fill their
 * list with FillSystemsList, load their state from settings_ through a reset or reload method, and
 * write to settings_ only in an accepted done(). The full dialog collects edits in Working on the
 * way; the quick one reads the selected rows when it is applied. An entry is identified by
 * IsArcadeItem together with ItemSystem, because arcade and console numbers index separate arrays.
 * The free functions hold the rules for flags, groups and layout, so that they work without a
 * window.
 */
#include "ui/filters/uSelectFilterSystem.h"

#include "media/icons/ProgramIcons.h"

#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/ThemeState.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "ui/common/SystemListViews.h"
#include "core/uCommonCustom.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "appearance/LayoutHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

using Flag = quint8 GamesFilterSettings::*;
// The position here is the machine type's number everywhere else: 0 arcade, 1 to 3 console,
// computer and handheld, 4 to 6 the MAME types, 7 the panel switch. UpdateSystemsVisibility and
// ApplySystemsSelection use these numbers directly, so a reordering must reach them too. An entry
// left out would be a null member pointer, which MachineTypeFlags would then follow.
constexpr Flag MachineTypeFields[MachineTypeCount] = {
    &GamesFilterSettings::ArcadeSystems,
    &GamesFilterSettings::ConsoleSystems,
    &GamesFilterSettings::ComputerSystems,
    &GamesFilterSettings::HandheldSystems,
    &GamesFilterSettings::MAMEMachinesWithSoftwareList,
    &GamesFilterSettings::MAMEMachinesWithoutSoftwareList,
    &GamesFilterSettings::MAMESoftwareListGames,
    &GamesFilterSettings::EnableMAMEMachinesFilterPanel,
};

// The strings are plain literals turned into QString with fromLatin1 when used, so they must stay
// within Latin-1.
struct MachineTypeRow {
    const char *caption;
    const char *detail;
    const char *icon;
};
// Rows run in the order of MachineTypeFields, since one index picks both the text and the setting.
// The full dialog adds its items in this order as well, and MachineTypeChanged takes the row
// number as the type.
constexpr MachineTypeRow MachineTypeRows[MachineTypeCount] = {
    {"Arcade Systems", "Enable arcade games", "systemtype_arcade.ico"},
    {"Console Systems", "Enable console games", "systemtype_console.ico"},
    {"Computer Systems", "Enable computer games", "systemtype_computer.ico"},
    {"Handheld Systems", "Enable handheld games", "systemtype_handheld.ico"},
    {"MAME Machines With Software Lists", "Enable console/computer machines", "emu_mame.ico"},
    {"MAME Machines Without Software Lists", "Enable console/computer machines", "emu_mame.ico"},
    {"MAME Software List Games", "Enable console/computer games", "emu_ume.ico"},
    {"Enable MAME Machines Filter Panel", "Filter games by machine", "emu_ume.ico"},
};

// 0 console, 1 computer, 2 handheld, -1 none: the first kind that holds.
int ConsoleKind(int system)
{
    // The result serves as an offset: machine type 1 + kind shows the system, and group 2 + kind
    // changes it. A computer system gives 1, hence type 2 and group 3. The tests run in this
    // order, so a system that passed two of them would count as the earlier kind.
    if (IsConsoleSystem(system))
        return 0;
    if (IsComputerSystem(system))
        return 1;
    if (IsHandheldSystem(system))
        return 2;
    // A system of no kind is hidden by UpdateSystemsVisibility and belongs to no group in
    // SystemInGroup.
    return -1;
}

bool IsArcadeItem(const QListWidgetItem *item) { return IsArcadeSystemItem(item); }
// The system number lies under a different role for each sort of entry: Image for arcade,
// StateImage for the others. The number alone is ambiguous, as arcade 3 and console 3 are
// different systems, so callers ask IsArcadeItem as well before they index an array.
int ItemSystem(const QListWidgetItem *item)
{
    return IsArcadeItem(item) ? item->data(SystemItemRoles::Image).toInt() : item->data(SystemItemRoles::StateImage).toInt();
}

// Makes a button owned by its parent. The object name is set from a literal and matches the
// member's name; the 80-pixel minimum keeps short captions such as "Help" from giving a narrow
// button, and the large-screen layouts raise it later.
TBitBtnEx *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *button = new TBitBtnEx(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->setToolTip(hint);
    button->setMinimumWidth(80);
    return button;
}

// Unavailable entries (Tag -1) stay ghosted; the others follow their check.
void UpdateGhosted(QListWidgetItem *item)
{
    // Writing this role makes the list send itemChanged, so callers reached from that signal set
    // filling_ around the call. The previous ghosted value is passed along as an input of the
    // rule, which means the result can depend on the state before.
    item->setData(SystemItemRoles::Ghosted,
                  ItemGhostedByTag(item->data(SystemItemRoles::Tag).toInt(), item->checkState() == Qt::Checked,
                                   item->data(SystemItemRoles::Ghosted).toBool()));
}

// A picture that cannot be had gives an empty QIcon, so the item is still made and shows only its
// text.
QIcon MainIcon(const QString &file, int size)
{
    const QPixmap pixmap = InterfaceIcon(file, size);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}   // namespace

// Copies the separate settings fields into an array by way of the member pointers, so that code
// can loop over the types. SetMachineTypeFlags is the exact reverse and uses the same table, which
// keeps a round trip unchanged.
std::array<quint8, MachineTypeCount> MachineTypeFlags(const GamesFilterSettings &settings)
{
    std::array<quint8, MachineTypeCount> flags{};
    for (int i = 0; i < MachineTypeCount; ++i)
        flags[size_t(i)] = settings.*MachineTypeFields[i];
    return flags;
}

void SetMachineTypeFlags(GamesFilterSettings &settings, const std::array<quint8, MachineTypeCount> &flags)
{
    for (int i = 0; i < MachineTypeCount; ++i)
        settings.*MachineTypeFields[i] = flags[size_t(i)];
}

QString MachineTypeCaption(int type)
{
    // A number outside the table gives an empty string instead of reading past its end.
    return type >= 0 && type < MachineTypeCount ? QString::fromLatin1(MachineTypeRows[type].caption) : QString();
}

// Gathers the three parts of the full filter that ApplySystemsSelection later writes back. A part
// added to one of the two functions has to be added to the other, or the dialog would show it
// without storing it.
SystemsSelection CurrentSystemsSelection(const GamesFilterSettings &settings)
{
    SystemsSelection s;
    s.Arcade = settings.ArcadeSystemShown;
    s.Console = settings.ConsoleSystemShown;
    s.MachineTypes = MachineTypeFlags(settings);
    return s;
}

// Stores the working selection and reports what differed. Type 7, the panel switch, is reported
// apart from the rest: changing only that one gives PanelChanged without SelectionChanged, while
// unticking type 1 gives the opposite. An unchanged selection gives neither.
SystemsApplyResult ApplySystemsSelection(const SystemsSelection &working, GamesFilterSettings &settings)
{
    SystemsApplyResult result;
    result.SelectionChanged = working.Arcade != settings.ArcadeSystemShown || working.Console != settings.ConsoleSystemShown;
    // The old flags are taken and every comparison is made before the writes below; after them the
    // two sides would be equal and no change would ever be reported.
    const auto old = MachineTypeFlags(settings);
    for (int i = 0; i < 7; ++i)
        if (working.MachineTypes[size_t(i)] != old[size_t(i)])
            result.SelectionChanged = true;
    result.PanelChanged = working.MachineTypes[7] != old[7];
    settings.ArcadeSystemShown = working.Arcade;
    settings.ConsoleSystemShown = working.Console;
    SetMachineTypeFlags(settings, working.MachineTypes);
    return result;
}

// Group 0 is arcade, 1 any console, computer or handheld system, 2 to 4 one of those kinds. The
// pop-up menus of both dialogs pass these numbers. A handheld system has kind 2, so it is in
// groups 1 and 4; an arcade system is in group 0 only, and an unknown group matches nothing.
bool SystemInGroup(int group, bool arcade, int system)
{
    if (system <= 0)
        return false;   // the "All" entries are never changed by a group
    if (arcade)
        return group == 0;
    const int kind = ConsoleKind(system);
    switch (group) {
    case 1: return kind >= 0;
    case 2: return kind == 0;
    case 3: return kind == 1;
    case 4: return kind == 2;
    default: return false;
    }
}

// Gives the number of tiles in a row for a screen, and on the large screen the tile, icon and font
// sizes too. Outside that mode only the two counts are set here; the other fields keep the
// defaults of SystemsFilterLayout.
SystemsFilterLayout SystemsFilterLayoutFor(const QSize &screen, bool uhd4k)
{
    SystemsFilterLayout l;
    if (uhd4k) {
        // Sixteen icon tiles of 128-pixel systems a row, four machine types of 68 pixels.
        l.SystemsPerRow = 16;
        l.TypesPerRow = 4;
        l.SystemTile = QSize(180, 243);
        l.TypeTile = QSize(720, 88);
        l.SystemIcon = 128;
        l.TypeIcon = 68;
        l.FontSize = 16;
        l.SystemIconTiles = true;
        l.BottomPanel = 71;
        return l;
    }
    const int w = screen.width();
    const int h = screen.height();
    // The height makes the first choice, and the width checks after the switch can replace it. At
    // 1280x1024 the width is not above 1439, so the result is five systems and three types a row,
    // and no later check alters it.
    switch (h) {
    case 480: case 600: case 664: l.SystemsPerRow = 3; l.TypesPerRow = 2; break;
    case 720: case 800: case 960: case 1024:
        if (w > 1439) { l.SystemsPerRow = 6; l.TypesPerRow = 4; }
        else { l.SystemsPerRow = 5; l.TypesPerRow = 3; }
        break;
    case 864: l.SystemsPerRow = 5; l.TypesPerRow = 3; break;
    case 768: l.SystemsPerRow = 4; l.TypesPerRow = 2; break;
    default:
        if (h == 900 || h >= 1049) { l.SystemsPerRow = 6; l.TypesPerRow = 4; }
        else { l.SystemsPerRow = 5; l.TypesPerRow = 4; }
        break;
    }
    // These widths win over the height. 1366x768 first gets 4 and 2 from its height and ends with
    // 5 and 3; 1920x1080 first gets 6 and 4 and ends with 5 and 4. 1680x1050 matches none of them
    // and keeps 6 and 4.
    if (w == 960) { l.SystemsPerRow = 4; l.TypesPerRow = 2; }
    else if (w == 1360 || w == 1366) { l.SystemsPerRow = 5; l.TypesPerRow = 3; }
    else if (w >= 1920 && w <= 3000) { l.SystemsPerRow = 5; l.TypesPerRow = 4; }
    return l;
}

int SystemsFilterListRows(const SystemsFilterLayout &layout, int visible)
{
    // The lower bound of 1 guards the division. The row count is rounded up: 17 visible entries at
    // 5 a row give (17 + 4) / 5 = 4 rows. With nothing visible the result is still one row, so the
    // list never collapses.
    const int perRow = std::max(1, layout.SystemsPerRow);
    return std::max(1, (visible + perRow - 1) / perRow);
}

// Picks the number of columns for the quick filter from the visible entries. Outside the
// large-screen mode a short list stays in one column, and past a limit that depends on the screen
// height it is split: at 768 pixels 13 entries make one column and 14 make five.
int QuickFilterColumns(int screenHeight, int entries, bool uhd4k)
{
    if (uhd4k) {
        if (entries <= 20)
            return 10;
        const auto in = [entries](int low, int high) { return entries >= low && entries <= high; };
        // The whole chain of ranges is the condition of the ?: operator. Fourteen columns are used
        // where they need no more rows than fifteen and fill the last row better: 28 entries make
        // two full rows of 14 instead of 15 and 13, and 42, 56 and 70 are full rows of 14 too.
        return in(25, 28) || in(40, 42) || in(53, 56) || in(61, 70) ? 14 : 15;
    }
    switch (screenHeight) {
    case 480: return entries > 6 ? 3 : 1;
    case 600: return entries > 9 ? 3 : 1;
    case 720: return entries > 12 ? 7 : 1;
    case 768: return entries > 13 ? 5 : 1;
    default:
        // From 1080 pixels up, as many as 17 entries stay in a single column. The heights not
        // named above and below 1080, such as 900 or 1050, get five columns whatever the count.
        if (screenHeight >= 1080)
            return entries > 17 ? 5 : 1;
        return 5;
    }
}

// ---- Machine type and systems --------------------------------------------------------------------

TFormSelectFilterSystemMega::TFormSelectFilterSystemMega(GamesFilterSettings &settings, QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FormSelectFilterSystemMega"));
    setWindowTitle(QStringLiteral("Machine Type and Systems Filters"));
    // CustomizeWindowHint drops the default title bar hints, leaving only the title that is asked
    // for here. The dialog is therefore meant to be left through its own buttons or the keyboard.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    // Without a screen the layout is worked out for 1920x1080, which outside the large-screen mode
    // means five systems and four types a row.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const SystemsFilterLayout look = SystemsFilterLayoutFor(screen ? screen->size() : QSize(1920, 1080), UltraHD4KMode);
    if (UltraHD4KMode) {
        QFont f = font();
        f.setPointSize(look.FontSize);
        setFont(f);
    }
    auto *main = new QVBoxLayout(this);
    auto *selectMode = new QLabel(QStringLiteral("              Choose what machine types and systems you want to see in the games list."), this);
    selectMode->setObjectName(QStringLiteral("LabelSelectMode"));
    main->addWidget(selectMode);

    MachinesTypeList = new QListWidget(this);
    MachinesTypeList->setObjectName(QStringLiteral("MachinesTypeList"));
    MachinesTypeList->setViewMode(QListView::ListMode);
    MachinesTypeList->setFlow(QListView::LeftToRight);
    MachinesTypeList->setWrapping(true);
    MachinesTypeList->setResizeMode(QListView::Adjust);
    MachinesTypeList->setIconSize(QSize(look.TypeIcon, look.TypeIcon));
    MachinesTypeList->setItemDelegate(new SystemItemDelegate(MachinesTypeList));
    MachinesTypeList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MachinesTypeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both lists have a fixed width made of whole tiles plus this room for a scroll bar and the
    // frame. Without it a vertical scroll bar would eat into the last tile's space and the list
    // would wrap one tile earlier than the layout says.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * MachinesTypeList->frameWidth() + 4;
    main->addWidget(MachinesTypeList, 0, Qt::AlignHCenter);

    SystemsListView = new QListWidget(this);
    SystemsListView->setObjectName(QStringLiteral("SystemsListView"));
    if (look.SystemIconTiles) {
        SetUpIconTiles(SystemsListView, look.SystemIcon, look.SystemTile);
    } else {
        // Rows of icons beside their names, side by side.
        SystemsListView->setViewMode(QListView::ListMode);
        SystemsListView->setMovement(QListView::Static);
        SystemsListView->setFlow(QListView::LeftToRight);
        SystemsListView->setWrapping(true);
        SystemsListView->setResizeMode(QListView::Adjust);
        SystemsListView->setGridSize(look.SystemTile);
        SystemsListView->setIconSize(QSize(look.SystemIcon, look.SystemIcon));
    }
    SystemsListView->setFixedWidth(look.SystemsPerRow * look.SystemTile.width() + scrollBar + frame);
    SystemsListView->setItemDelegate(new SystemItemDelegate(SystemsListView, KindPicturePlace::ByIcon));
    SystemsListView->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(SystemsListView, 1, Qt::AlignHCenter);

    PopupSystems = new TBcBarPopupMenu(QString(), this);
    PopupSystems->setObjectName(QStringLiteral("PopupSystems"));
    const char *groupNames[] = {"Arcade Systems", "Console/Computer/Handheld Systems", "Console Systems",
                                "Computer Systems", "Handheld Systems"};
    // The index is also the group number given to SystemInGroup, so groupNames must stay in that
    // order. The inner loop runs from 1 to 0 to put "Check All" before "Uncheck All" for each
    // group. Both numbers are captured by value, as the loop variables are gone when an action is
    // chosen.
    for (int g = 0; g < 5; ++g)
        for (int check = 1; check >= 0; --check)
            PopupSystems->addAction((check ? QStringLiteral("Check All ") : QStringLiteral("Uncheck All ")) +
                                        QString::fromLatin1(groupNames[g]),
                                    this, [this, g, check] { CheckGroup(g, check != 0); });
    connect(SystemsListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupSystems->popup(SystemsListView->viewport()->mapToGlobal(at)); });

    auto *bottom = new QHBoxLayout;
    ButtonHelp = Button(this, "ButtonHelp", QStringLiteral("Help"), QStringLiteral("I need a little help here!"));
    ButtonReset = Button(this, "ButtonReset", QStringLiteral("Reset"), QStringLiteral("Reset filter selection(s) to current"));
    LabelCategoryIniForMESS = new QLabel(QStringLiteral("click here to download version.ini pack"), this);
    LabelCategoryIniForMESS->setObjectName(QStringLiteral("LabelCategoryIniForMESS"));
    LabelCategoryIniForMESS->setCursor(Qt::PointingHandCursor);
    LabelCategoryIniForMESS->setToolTip(QStringLiteral("https://www.progettosnaps.net/"));
    // Navy on the light window; the light accent of the dark set in Night Mode, so it stays readable.
    const QString linkColour = NightModeEnabled ? ThemeColorToQColor(ThemeAccentTextColor[1]).name() : QStringLiteral("#000080");
    // The link's "open" is only a marker that makes linkActivated fire. The address that is opened
    // is read from the tool tip, so changing the tool tip changes the target as well.
    LabelCategoryIniForMESS->setText(QStringLiteral("<a href=\"open\" style=\"color:%1\">click here to download version.ini pack</a>")
                                         .arg(linkColour));
    connect(LabelCategoryIniForMESS, &QLabel::linkActivated, this,
            [this] { OpenInShell(LabelCategoryIniForMESS->toolTip()); });
    auto *folderLabel = new QLabel(QStringLiteral("place \"mess.ini\" in ") + GetArcadeFolder() + QStringLiteral("filters/"), this);
    folderLabel->setObjectName(QStringLiteral("LabelCategoryIniFolderForMESS"));
    auto *labels = new QVBoxLayout;
    labels->addWidget(LabelCategoryIniForMESS, 0, Qt::AlignHCenter);
    labels->addWidget(folderLabel, 0, Qt::AlignHCenter);
    ButtonOk = Button(this, "ButtonOk", QStringLiteral("Apply"));
    ButtonOk->setDefault(true);   // Enter applies
    ButtonCancel = Button(this, "ButtonCancel", QStringLiteral("Cancel"));
    bottom->addWidget(ButtonHelp);
    bottom->addWidget(ButtonReset);
    bottom->addLayout(labels, 1);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    main->addLayout(bottom);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
    connect(MachinesTypeList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { MachineTypeChanged(item); });
    connect(SystemsListView, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { SystemChanged(item); });

    // The lists are filled and the window takes the current selection.
    filling_ = true;
    // The itemChanged connections already exist, and setting the data or check state of an
    // inserted item fires them. With filling_ set, the handlers ignore this; otherwise the
    // unchecked starting state would be written into Working as if the user had chosen it.
    for (int t = 0; t < MachineTypeCount; ++t) {
        auto *item = new QListWidgetItem(MainIcon(QString::fromLatin1(MachineTypeRows[t].icon), look.TypeIcon),
                                         QString::fromLatin1(MachineTypeRows[t].caption), MachinesTypeList);
        item->setToolTip(QString::fromLatin1(MachineTypeRows[t].detail));
        // The caption in bold over its second line in the detail style.
        item->setData(SystemItemRoles::KindText, QString::fromLatin1(MachineTypeRows[t].detail));
        QFont bold = MachinesTypeList->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Tag 0 is given explicitly because UpdateGhosted reads it: it marks the type as
        // available, so that its ghosting follows the check.
        item->setData(SystemItemRoles::Tag, 0);
        item->setCheckState(Qt::Unchecked);
    }
    // Every machine type shows whole: the tiles as wide as the widest caption or second line
    // needs (so that no text runs into the next tile's check box), side by side in as many rows as
    // they need (two on most screens).
    QSize typeTile = look.TypeTile;
    // Only the width grows, by the widest item's hint plus 8 pixels; the height stays that of the
    // layout. This runs after the captions, bold fonts and second lines are set, since the hint is
    // measured from them.
    for (int t = 0; t < MachinesTypeList->count(); ++t)
        typeTile.setWidth(std::max(typeTile.width(), MachinesTypeList->sizeHintForIndex(MachinesTypeList->model()->index(t, 0)).width() + 8));
    MachinesTypeList->setGridSize(typeTile);
    // Rounded up: 8 types at 3 a row give (8 + 2) / 3 = 3 rows. The list is fixed at exactly this
    // height with its scroll bars off, so a row missing from the count could not be reached.
    const int typeRows = (MachineTypeCount + look.TypesPerRow - 1) / std::max(1, look.TypesPerRow);
    MachinesTypeList->setFixedSize(look.TypesPerRow * typeTile.width() + scrollBar + frame, typeRows * typeTile.height() + frame);
    FillSystemsListOptions options;
    options.CheckBoxes = true;
    options.UltraHD4K = UltraHD4KMode;
    FillSystemsList(SystemsListView, options);
    // The guard is lifted before the reset, which sets and clears it itself. The reset has to come
    // before the rows are counted below, because it is what hides the systems of machine types
    // that are off.
    filling_ = false;
    ButtonResetClick();
    // As many rows of systems as the entries shown need; the window holds both lists.
    int visible = 0;
    for (int i = 0; i < SystemsListView->count(); ++i)
        visible += SystemsListView->isRowHidden(i) ? 0 : 1;
    // The minimum is one row, not the full height, so that showEvent can still shrink the window
    // on a low screen and let this list scroll.
    SystemsListView->setMinimumHeight(look.SystemTile.height() + frame);
    const int systemsHeight = SystemsFilterListRows(look, visible) * look.SystemTile.height() + frame;
    // Of the two layouts, only the large-screen branch sets BottomPanel, so the bigger buttons
    // belong to that mode. They are sized before the layout is measured, or the window height
    // would miss the difference.
    if (look.BottomPanel > 0)
        for (QPushButton *b : {ButtonHelp, ButtonReset, ButtonOk, ButtonCancel})
            b->setMinimumSize(168, 45);
    main->activate();
    // The layout's height without the systems list is found by subtracting the list's own hint;
    // the height wanted for its rows is then added in its place.
    const int others = main->sizeHint().height() - SystemsListView->sizeHint().height();
    resize(main->sizeHint().width(), others + systemsHeight);
}

// Fits the window to the desktop in three steps: shrink, move up, move left. The base call comes
// first, as the frame's real size is needed and is known only once the window is shown.
void TFormSelectFilterSystemMega::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The systems list gives up rows so that the window ends 45 pixels above the desktop's bottom;
    // a window reaching past the right edge moves to the left edge.
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // With a desktop bottom of 1039 the limit is 994; a frame ending at 1050 is 56 pixels over,
    // and the height drops by 56 unless the minimum size stops it.
    const int over = frame.bottom() - (area.bottom() - 45);
    if (over > 0)
        resize(width(), std::max(minimumSizeHint().height(), height() - over));
    // The frame is read again because the resize may have been held back by the minimum size. What
    // still reaches past the limit is gained by moving up, but not above the desktop's top, so
    // that the title bar stays in reach.
    if (frameGeometry().bottom() > area.bottom() - 45)
        move(x(), std::max(area.top(), y() - (frameGeometry().bottom() - (area.bottom() - 45))));
    if (frameGeometry().right() > area.right())
        move(area.left(), y());
}

// Throws away the edits made so far and shows what settings_ holds; the constructor uses it for
// the first display too. As settings_ is written only when the dialog is accepted, this returns to
// the selection the dialog was opened with.
void TFormSelectFilterSystemMega::ButtonResetClick()
{
    Working = CurrentSystemsSelection(settings_);
    // Each check state set below fires itemChanged. The guard keeps SystemChanged and
    // MachineTypeChanged out while Working, already complete, is copied to the items.
    filling_ = true;
    for (int i = 0; i < SystemsListView->count(); ++i) {
        QListWidgetItem *item = SystemsListView->item(i);
        const int system = ItemSystem(item);
        const bool on = IsArcadeItem(item) ? Working.Arcade[size_t(system)] != 0 : Working.Console[size_t(system)] != 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        UpdateGhosted(item);
    }
    for (int t = 0; t < MachineTypeCount; ++t) {
        QListWidgetItem *item = MachinesTypeList->item(t);
        item->setCheckState(Working.MachineTypes[size_t(t)] ? Qt::Checked : Qt::Unchecked);
        UpdateGhosted(item);
    }
    filling_ = false;
    // Runs after the loops, when Working and the checks agree. It only hides or shows rows and
    // leaves the checks alone.
    UpdateSystemsVisibility();
    SystemsListView->setFocus();
}

// Shows the systems whose machine type is ticked, from Working and not from settings_, so that a
// tick takes effect before Apply. A hidden system keeps its check and its value in Working, and
// returns with both when its type is ticked again.
void TFormSelectFilterSystemMega::UpdateSystemsVisibility()
{
    const auto &t = Working.MachineTypes;
    for (int i = 0; i < SystemsListView->count(); ++i) {
        QListWidgetItem *item = SystemsListView->item(i);
        // Entries with another tag, such as the unavailable ones (-1), are passed over, so their
        // rows keep the visibility they already had.
        if (item->data(SystemItemRoles::Tag).toInt() != 0)
            continue;
        // Number 0 is an "All" entry. The arcade one follows the arcade type like any arcade row,
        // while the other stays as long as at least one of the console, computer and handheld
        // types is on.
        const int system = ItemSystem(item);
        bool visible;
        if (IsArcadeItem(item))
            visible = t[0] != 0;
        else if (system == 0)
            visible = t[1] || t[2] || t[3];
        else {
            const int kind = ConsoleKind(system);
            visible = kind >= 0 && t[size_t(1 + kind)] != 0;
        }
        SystemsListView->setRowHidden(i, !visible);
    }
}

void TFormSelectFilterSystemMega::MachineTypeChanged(QListWidgetItem *item)
{
    // Ignores the signals caused by the dialog's own changes, the one from UpdateGhosted below
    // among them; without this the handler would be entered again from inside itself.
    if (filling_)
        return;
    // The row is the machine type's number only while the list keeps the order in which it was
    // filled, so it must not be sorted.
    const int t = MachinesTypeList->row(item);
    const bool on = item->checkState() == Qt::Checked;
    Working.MachineTypes[size_t(t)] = on ? 1 : 0;
    filling_ = true;
    UpdateGhosted(item);
    filling_ = false;
    UpdateSystemsVisibility();
}

void TFormSelectFilterSystemMega::SystemChanged(QListWidgetItem *item)
{
    if (filling_)
        return;
    // The check goes to the array for the entry's sort, at the index of its system number. An
    // "All" entry is stored the same way at index 0; the checks of the single systems are not
    // touched.
    const bool on = item->checkState() == Qt::Checked;
    const int system = ItemSystem(item);
    if (IsArcadeItem(item))
        Working.Arcade[size_t(system)] = on ? 1 : 0;
    else
        Working.Console[size_t(system)] = on ? 1 : 0;
    filling_ = true;
    UpdateGhosted(item);
    filling_ = false;
}

// Changes the checks one by one with filling_ off on purpose, so that each real change goes
// through SystemChanged into Working. Rows that are hidden at the moment are changed as well,
// since only the group is tested.
void TFormSelectFilterSystemMega::CheckGroup(int group, bool check)
{
    if (!ListHasItems(SystemsListView))
        return;
    for (int i = 0; i < SystemsListView->count(); ++i) {
        QListWidgetItem *item = SystemsListView->item(i);
        if (SystemInGroup(group, IsArcadeItem(item), ItemSystem(item)))
            item->setCheckState(check ? Qt::Checked : Qt::Unchecked);   // SystemChanged keeps Working
    }
}

void TFormSelectFilterSystemMega::ButtonHelpClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral(
        "    Tick each machine type and each system whose games you want to see in the games list.\r\n\r\n"
        "    MAME software list games are not part of the console/computer/handheld systems: they follow the "
        "\"MAME Software List Games\" machine type. The \"Arcade Machines\" type includes the MAME games.\r\n\r\n"
        "    \"MAME Machine Without Software List\" needs the category file \"mess.ini\" in the arcade filters folder.\r\n\r\n"
        "    Checking or unchecking \"All Arcade Systems\" and \"All Console/Computer/Handheld Systems\" shows or hides "
        "all their systems without changing the individual checks.\r\n\r\n"
        "    The filter settings are kept in "));
    // The path is added as a piece of its own so that it can carry its own second argument; the
    // pieces appear in the order in which they are added.
    AddMessageBoxText(GetGamesFiltersIniFile(), 0x993300);
    AddMessageBoxText(QStringLiteral(".\r\n\r\n    More options are in the systems list's pop-up menu (right click)."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Systems Filters"), -1, MessageIconInfo, 0, 2);
}

// Accept and reject both end here, so this one place decides about storing. Result is filled
// before the base call, which ends the modal loop and lets the caller read it. On a rejected
// dialog Working is simply dropped.
void TFormSelectFilterSystemMega::done(int result)
{
    if (result == QDialog::Accepted)
        Result = ApplySystemsSelection(Working, settings_);
    QDialog::done(result);
}

// ---- Quick filter ----------------------------------------------------------------------------------

bool ApplyQuickSelection(const std::array<quint8, GamesFilterArcadeCount> &arcade,
                         const std::array<quint8, GamesFilterConsoleCount> &console, GamesFilterSettings &settings)
{
    // Both loops start at 1: index 0 stands for the "All" entries, which the quick filter does not
    // list, and its stored value stays as it is. Only differing values are written, so applying
    // the same selection again returns false.
    bool changed = false;
    for (size_t s = 1; s < arcade.size(); ++s)
        if (settings.ArcadeQuick[s] != arcade[s]) {
            settings.ArcadeQuick[s] = arcade[s];
            changed = true;
        }
    for (size_t s = 1; s < console.size(); ++s)
        if (settings.ConsoleQuick[s] != console[s]) {
            settings.ConsoleQuick[s] = console[s];
            changed = true;
        }
    return changed;
}

TFormSelectFilterSystemSimple::TFormSelectFilterSystemSimple(GamesFilterSettings &settings, bool quickEnabled,
                                                             QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FormSelectFilterSystemSimple"));
    setModal(true);
    auto *main = new QVBoxLayout(this);
    ConsCompSystemsListView = new QListWidget(this);
    ConsCompSystemsListView->setObjectName(QStringLiteral("ConsCompSystemsListView"));
    ConsCompSystemsListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The large screen flows its tiles in rows, the normal one fills columns from top to bottom.
    // FitListToItsSystems works out the size separately for each, so a change of flow here needs
    // one there.
    if (UltraHD4KMode) {
        // Icon tiles of 128-pixel systems, fifteen a row, in a 16-point window.
        QFont large = font();
        large.setPointSize(16);
        setFont(large);
        SetUpIconTiles(ConsCompSystemsListView, LargeScreenSystemIconSize, LargeScreenSystemTile);
    } else {
        ConsCompSystemsListView->setViewMode(QListView::ListMode);
        ConsCompSystemsListView->setFlow(QListView::TopToBottom);
    }
    ConsCompSystemsListView->setWrapping(true);
    ConsCompSystemsListView->setResizeMode(QListView::Adjust);
    ConsCompSystemsListView->setItemDelegate(new SystemItemDelegate(ConsCompSystemsListView, KindPicturePlace::ByIcon));
    ConsCompSystemsListView->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(ConsCompSystemsListView, 1);
    PopupSystems = new TBcBarPopupMenu(QString(), this);
    PopupSystems->setObjectName(QStringLiteral("PopupSystems"));
    const std::pair<int, const char *> groups[] = {{0, "Arcade Systems"}, {2, "Console Systems"},
                                                   {3, "Computer Systems"}, {4, "Handheld Systems"}};
    // Group 1, all three console kinds together, is not offered in this menu, so the numbers are
    // written out and not counted. The init capture g = g is needed because a structured binding
    // cannot be captured directly by a lambda before C++20.
    for (const auto &[g, name] : groups)
        for (int select = 1; select >= 0; --select)
            PopupSystems->addAction((select ? QStringLiteral("Select All ") : QStringLiteral("Unselect All ")) +
                                        QString::fromLatin1(name),
                                    this, [this, g = g, select] { SelectGroup(g, select != 0); });
    connect(ConsCompSystemsListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupSystems->popup(ConsCompSystemsListView->viewport()->mapToGlobal(at));
    });

    // The bottom panel: the selection hint over the buttons.
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *panel = new QVBoxLayout(PanelBottom);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *multi = new QLabel(QStringLiteral("Hold Ctrl or Shift for multiple selections"), PanelBottom);
    multi->setObjectName(QStringLiteral("LabelMultiSelect"));
    panel->addWidget(multi, 0, Qt::AlignHCenter);
    panel->addStretch(1);
    auto *bottom = new QHBoxLayout;
    panel->addLayout(bottom);
    main->addWidget(PanelBottom);
    ButtonReload = Button(PanelBottom, "ButtonReload", QStringLiteral("Reload"), QStringLiteral("Reload quick filter selection(s) to current"));
    ResetToMachineTypeSystemsMegaFilter = Button(PanelBottom, "ResetToMachineTypeSystemsMegaFilter", QStringLiteral("Disable Quick Filter"),
                                                 QStringLiteral("Disable quick filter and reset to machine type / systems full filter"));
    // Shown only while the quick filter is on, as there is nothing to disable otherwise.
    ResetToMachineTypeSystemsMegaFilter->setVisible(quickEnabled);
    LabelSysTotalSelected = new QLabel(PanelBottom);
    LabelSysTotalSelected->setObjectName(QStringLiteral("LabelSysTotalSelected"));
    ButtonHelp = Button(PanelBottom, "ButtonHelp", QStringLiteral("Help"), QStringLiteral("Why another systems filter ?"));
    ButtonOk = Button(PanelBottom, "ButtonOk", QStringLiteral("Apply"), QStringLiteral("Close and enable the quick filter"));
    ButtonOk->setDefault(true);   // Enter applies
    ButtonCancel = Button(PanelBottom, "ButtonCancel", QStringLiteral("Cancel"));
    bottom->addWidget(ButtonReload);
    bottom->addWidget(ResetToMachineTypeSystemsMegaFilter);
    bottom->addWidget(LabelSysTotalSelected, 1);
    bottom->addWidget(ButtonHelp);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    // Has to follow the creation of all the buttons and of the panel's layout, because it sizes
    // each of them.
    if (UltraHD4KMode)
        LayoutQuickFilterBottom4K();

    // Apply stays enabled: with nothing selected it says what is missing (see done()).
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonReload, &QPushButton::clicked, this, [this] { ButtonReloadClick(); });
    // Closes with Rejected like Cancel and stores nothing; the value in FormTag is what tells the
    // two apart, as Cancel does not set it.
    connect(ResetToMachineTypeSystemsMegaFilter, &QPushButton::clicked, this, [this] {
        FormTag = 500;
        QDialog::done(QDialog::Rejected);
    });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
    connect(ConsCompSystemsListView, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // Goes through the Apply button, so a double click gets the same check for an empty selection
    // and the same storing in done().
    connect(ConsCompSystemsListView, &QListWidget::itemDoubleClicked, this, [this] { ButtonOk->click(); });

    // From here the order counts: the title needs the number of entries, the reload needs the
    // items to select, and the fitting comes last because it measures the finished captions.
    FillSystemsListOptions options;
    options.NoAllItems = true;
    options.UltraHD4K = UltraHD4KMode;
    FillSystemsList(ConsCompSystemsListView, options);
    if (!UltraHD4KMode)
        FormatSystemsListCaptions(ConsCompSystemsListView);
    setWindowTitle(QStringLiteral("Systems Quick Filter") + (quickEnabled ? QStringLiteral(" [enabled]") : QStringLiteral(" [disabled]")) +
                   QStringLiteral(" - ") + QString::number(ConsCompSystemsListView->count()) + QStringLiteral(" Systems"));
    ButtonReloadClick();
    FitListToItsSystems();
}

void TFormSelectFilterSystemSimple::LayoutQuickFilterBottom4K()
{
    // A 100-pixel panel: the hint over the row of 45-pixel buttons, Apply and Cancel the large
    // dialogs' pair; the others as wide as that pair or their caption needs.
    PanelBottom->setFixedHeight(100);
    PanelBottom->layout()->setContentsMargins(0, 10, 0, 10);
    LayoutDialogButtons(PanelBottom, ButtonOk, ButtonCancel, false, -1, 0);
    // The font is set before the width is read, because the size hint grows with it. A hint of 200
    // gives 200 + 24 = 224 pixels; one of 120 gives 144 and is raised to 168. The Help button has
    // the lower floor of 68.
    for (TBitBtnEx *button : {ButtonReload, ResetToMachineTypeSystemsMegaFilter, ButtonHelp}) {
        SetControlFontSize(button, 16);
        button->setFixedHeight(45);
        // The caption's own hint leaves it no room at its ends.
        button->setMinimumWidth(std::max(button == ButtonHelp ? 68 : 168, button->sizeHint().width() + 24));
    }
}

void TFormSelectFilterSystemSimple::ButtonHelpClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral(
        "    The quick filter selects one or more systems without changing the \"Machine Type / Systems\" filter. "
        "Applying it bypasses the full filter.\r\n\r\n"
        "    \"Disable Quick Filter\" resets to default, the full filter; applying the \"Machine Type / Systems\" filter "
        "again disables the quick filter too.\r\n\r\n"
        "    After a restart, the filter that was active is restored.\r\n\r\n"
        "    The \"MAME Machines Filter Panel\" setting is disabled while the quick filter is used.\r\n\r\n"
        "    The tool bar button shows a grey funnel when the quick filter is disabled and a green one when it is active "
        "(disabled by default).\r\n\r\n"
        "    More selection options are in the pop-up menu (right click on the systems)."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Systems Quick Filter"), -1, MessageIconInfo, 0, 2);
    ConsCompSystemsListView->setFocus();
}

// Sizes the list so that the visible systems fit without scrolling, then the window around it.
// Grid cells all have one size, so the widest and the highest hint found among the entries decide
// it, with 6 pixels added to each width.
void TFormSelectFilterSystemSimple::FitListToItsSystems()
{
    QListWidget *list = ConsCompSystemsListView;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->size().height() : 1080;
    // Outside the large-screen mode the cells are as wide as the widest (padded) caption.
    int entries = 0;
    QSize cell = UltraHD4KMode ? list->gridSize() : QSize();
    for (int i = 0; i < list->count(); ++i) {
        if (list->isRowHidden(i))
            continue;
        ++entries;
        if (!UltraHD4KMode)
            cell = cell.expandedTo(list->sizeHintForIndex(list->model()->index(i, 0)) + QSize(6, 0));
    }
    if (!UltraHD4KMode && cell.isValid())
        list->setGridSize(cell);
    // With 40 entries on a 1080-pixel screen this gives 5 columns and (40 + 4) / 5 = 8 rows. A
    // single column needs as many rows as there are entries.
    const int columns = QuickFilterColumns(screenHeight, entries, UltraHD4KMode != 0);
    const int rows = std::max(1, columns > 1 ? (entries + columns - 1) / columns : entries);
    const int frame = 2 * list->frameWidth();
    // The large-screen tiles flow in rows across the list, the others down its columns. Room for
    // a scroll bar across the list and another down it: one shown while the list is first laid
    // out must not take a row or a column away for good.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = columns * cell.width() + frame + std::max(20, scrollBar);
    const int height = (UltraHD4KMode ? (entries + columns - 1) / std::max(1, columns) : rows) * cell.height() + frame + 6 + scrollBar;
    // The full size is set as a minimum only to make the layout's size hint include it for the
    // resize below. The minimum height is then lowered to about three rows; left in place, it
    // would keep showEvent from shrinking the window.
    list->setMinimumSize(width, height);
    layout()->activate();
    resize(layout()->sizeHint());
    // The window may be made smaller than that afterwards (a screen too low for it), the list
    // then scrolling its columns.
    list->setMinimumHeight(std::min(height, 3 * cell.height() + frame));
}

void TFormSelectFilterSystemSimple::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The window ends 45 pixels above the desktop's bottom; the list gives up rows for it.
    const QRect area = screen->availableGeometry();
    const int over = frameGeometry().bottom() - (area.bottom() - 45);
    if (over > 0)
        resize(width(), std::max(minimumSizeHint().height(), height() - over));
    if (frameGeometry().bottom() > area.bottom() - 45)
        move(x(), std::max(area.top(), y() - (frameGeometry().bottom() - (area.bottom() - 45))));
    // Here the window moves left only as far as needed, not to the left edge as in the other
    // dialog. With a desktop from 0 to 1919 and a frame 1000 wide it goes to 919. A frame wider
    // than the desktop starts at its left edge.
    if (frameGeometry().right() > area.right())
        move(std::max(area.left(), area.right() - frameGeometry().width()), y());
}

int TFormSelectFilterSystemSimple::SelectedCount() const { return int(ConsCompSystemsListView->selectedItems().size()); }

void TFormSelectFilterSystemSimple::SelectionChanged()
{
    // The count follows every change, unselecting included.
    const int n = SelectedCount();
    LabelSysTotalSelected->setText(QString::number(n) + (n == 1 ? QStringLiteral(" System Selected") : QStringLiteral(" Systems Selected")));
}

// Puts the selection back to the stored quick filter. Every item is set explicitly, on or off,
// after the list has been cleared, so nothing the user selected by hand is left over.
void TFormSelectFilterSystemSimple::ButtonReloadClick()
{
    ClearListViewSelection(ConsCompSystemsListView);
    for (int i = 0; i < ConsCompSystemsListView->count(); ++i) {
        QListWidgetItem *item = ConsCompSystemsListView->item(i);
        const int system = ItemSystem(item);
        const bool on = IsArcadeItem(item) ? settings_.ArcadeQuick[size_t(system)] != 0 : settings_.ConsoleQuick[size_t(system)] != 0;
        item->setSelected(on);
    }
    // Called directly because the list signals only real changes: with an empty stored filter and
    // nothing selected before, no signal would come and the label would stay blank.
    SelectionChanged();
}

// Adds a group to the selection or takes it out and leaves the other groups as they are, so
// several groups can be combined. The count label follows through the list's own selection signal.
void TFormSelectFilterSystemSimple::SelectGroup(int group, bool select)
{
    if (!ListHasItems(ConsCompSystemsListView))
        return;
    for (int i = 0; i < ConsCompSystemsListView->count(); ++i) {
        QListWidgetItem *item = ConsCompSystemsListView->item(i);
        if (SystemInGroup(group, IsArcadeItem(item), ItemSystem(item)))
            item->setSelected(select);
    }
}

void TFormSelectFilterSystemSimple::done(int result)
{
    if (result == QDialog::Accepted) {
        // Returning without the base call keeps the dialog open, so the user can select something
        // or cancel. The test applies to Apply only; Cancel closes with an empty selection too.
        if (SelectedCount() == 0) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("Nothing is selected. Make sure to select at least one system."));
            ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Systems Quick Filter"), -1, MessageIconInfo, 0, 2);
            return;
        }
        // Both arrays start at zero and are filled from the rows, so a system without a row in the
        // list counts as not selected and is switched off in the settings when the filter is
        // applied.
        std::array<quint8, GamesFilterArcadeCount> arcade{};
        std::array<quint8, GamesFilterConsoleCount> console{};
        for (int i = 0; i < ConsCompSystemsListView->count(); ++i) {
            QListWidgetItem *item = ConsCompSystemsListView->item(i);
            // The conditional expression below yields the array element itself, not a copy, as
            // both sides are elements of the same type; the assignment therefore lands in the
            // array that matches the entry.
            const quint8 on = item->isSelected() ? 1 : 0;
            (IsArcadeItem(item) ? arcade[size_t(ItemSystem(item))] : console[size_t(ItemSystem(item))]) = on;
        }
        // Set before the base call closes the dialog, so the caller can read afterwards whether
        // the selection really differs from the stored one. A rejected dialog does not touch it.
        Changed = ApplyQuickSelection(arcade, console, settings_);
    }
    QDialog::done(result);
}

#include "moc_uSelectFilterSystem.cpp"
