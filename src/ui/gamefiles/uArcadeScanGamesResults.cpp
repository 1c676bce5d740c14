/*
 * Shows the games that the scan records list as incomplete, as a tree with one top-level item per
 * game and its archives, ROMs and CHDs below. The constructor loads the groups of the wanted
 * emulators, sorts them and lets Fill build the whole tree once. After that nothing is reloaded:
 * ShowSystem notes the chosen emulator on the icon label, and ApplyFilters hides or shows the
 * top-level items to suit it and the filter controls. The items find their group again by an index
 * into groups_, so that vector has to keep its order once the tree is filled.
 */
#include "ui/gamefiles/uArcadeScanGamesResults.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "ui/common/uMessageBox.h"
#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/ProgramIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds, on a top-level item, the index of its group in groups_. Child rows do not carry it, so
// read it from top-level items only.
constexpr int kGroupRole = Qt::UserRole + 1;

// The image can be null when no icon is found. The button loop of the constructor checks for that
// and then leaves the button with its text.
QImage SystemIconImage(int system, int size)
{
    IconLoadOptions options;
    options.NightMode = NightModeEnabled != 0;
    return LoadProgramIcon(GetArcadeSystemId(system, QStringLiteral(".ico")), QString(), {size, size}, OverlayNone, options);
}

}  // namespace

// The registry is kept by reference and read at each change of emulator, so it must outlive the
// window; the games are read during construction only. The order inside matters: the controls and
// the tree have to exist before ShowSystem runs, because it goes on to ApplyFilters, which reads
// them.
TFormArcadeScanGamesResults::TFormArcadeScanGamesResults(const GamesListData &games, const ArcadeEmulatorRegistry &registry,
                                                         int mode, int preselectedSystem, int focusedItem, QWidget *parent)
    : QDialog(parent), registry_(registry)
{
    setObjectName(QStringLiteral("FormArcadeScanGamesResults"));
    setWindowTitle(QStringLiteral("Games with Missing ROMs/CHDs"));
    resize(UltraHD4KMode ? QSize(1938, 1200) : QSize(999, 615));

    // The games-list versions, read once: an emulator without a games list has none.
    for (int s = 1; s < ArcadeSystemCount; ++s)
        listVersions_[size_t(s)] = GetGamesListVersion(s);

    const int buttonIcon = UltraHD4KMode ? 64 : 32;
    TopBar = new TPanelEx(this);
    TopBar->setObjectName(QStringLiteral("PanelTopBar"));
    TopBar->SetStyle(TPanelEx::vgSimple);
    if (UltraHD4KMode)
        TopBar->setFixedHeight(150);
    SetTopBarArcadeSystemColors(TopBar, 0, false);
    TopBar->SetColor2(TopBarStatusColor2(false, NightModeEnabled != 0));
    auto *top = new QHBoxLayout(TopBar);
    SystemIcon = new QLabel(TopBar);
    SystemIcon->setObjectName(QStringLiteral("SystemIcon"));
    SystemIcon->setFixedSize(buttonIcon, buttonIcon);
    top->addWidget(SystemIcon);
    // Systems left out of this list keep a null pointer in SystemButtons, which is why later code
    // tests the pointer before using it. The buttons start disabled and are enabled when a record
    // of their emulator is found.
    for (int s : {ArcadeSystemMame, ArcadeSystemSupermodel, ArcadeSystemDemul, ArcadeSystemHbmame, ArcadeSystemDice,
                  ArcadeSystemModel2, ArcadeSystemZinc}) {
        auto *b = new QToolButton(TopBar);
        b->setObjectName(QStringLiteral("sys") + ArcadeSystemKey(s));
        b->setText(GetArcadeSystemShortName(s));
        const QImage icon = SystemIconImage(s, buttonIcon);
        if (!icon.isNull()) {
            b->setIcon(QIcon(QPixmap::fromImage(icon)));
            b->setIconSize({buttonIcon, buttonIcon});
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        b->setToolTip(ArcadeSystemTitle(s));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setEnabled(false);
        // The signal is clicked, not toggled, so checking a button from code does not switch the
        // emulator. The constructor therefore calls ShowSystem itself after setChecked.
        connect(b, &QToolButton::clicked, this, [this, s] { ShowSystem(s); });
        SystemButtons[size_t(s)] = b;
        top->addWidget(b);
    }
    auto *labels = new QVBoxLayout;
    LabelEmulatorVersion = new QLabel(TopBar);
    LabelEmulatorVersion->setObjectName(QStringLiteral("LabelEmulatorVersion"));
    LabelGamesListVersion = new QLabel(TopBar);
    LabelGamesListVersion->setObjectName(QStringLiteral("LabelGamesListVersion"));
    labels->addWidget(LabelEmulatorVersion);
    labels->addWidget(LabelGamesListVersion);
    top->addLayout(labels);
    top->addStretch();

    auto *filters = new QHBoxLayout;
    MAMEMachinesFilter = new QComboBox(this);
    MAMEMachinesFilter->addItems({QStringLiteral("List All"), QStringLiteral("Arcade Games"), QStringLiteral("Software List Games")});
    CheckBoxCHDsOnly = new QCheckBox(QStringLiteral("CHDs Only"), this);
    CheckBoxCHDsOnly->setToolTip(QStringLiteral("Show only sets with CHDs (HDD, CD, Flash Card, VHS)"));
    CheckBoxDeviceROMs = new QCheckBox(QStringLiteral("Device ROMs"), this);
    CheckBoxDeviceROMs->setToolTip(QStringLiteral("Show/hide sets that have device ROMs"));
    CheckBoxDeviceROMs->setChecked(true);
    CheckBoxBiosROMs = new QCheckBox(QStringLiteral("Bios ROMs"), this);
    CheckBoxBiosROMs->setToolTip(QStringLiteral("Show/hide sets that have bios ROMs"));
    CheckBoxBiosROMs->setChecked(true);
    SearchBarEdit = new QLineEdit(this);
    SearchBarEdit->setToolTip(QStringLiteral("Enter a game title or game name"));
    auto *searchButton = new QPushButton(QStringLiteral("Search"), this);
    searchButton->setToolTip(QStringLiteral("Click here to search"));
    auto *toggle = new QPushButton(QStringLiteral("[]"), this);
    toggle->setObjectName(QStringLiteral("ButtonToggleTree"));
    toggle->setToolTip(QStringLiteral("Toggle tree nodes open/close"));
    LabelTotalGames = new QLabel(this);
    for (QWidget *w : std::initializer_list<QWidget *>{MAMEMachinesFilter, CheckBoxCHDsOnly, CheckBoxDeviceROMs,
                                                       CheckBoxBiosROMs, SearchBarEdit, searchButton, toggle,
                                                       LabelTotalGames})
        filters->addWidget(w);
    // The filter signals are connected after the list entries and the initial ticks are set.
    // Connected earlier, those steps would run ApplyFilters while ListView is still null.
    connect(MAMEMachinesFilter, &QComboBox::currentIndexChanged, this, [this] { ApplyFilters(); });
    for (QCheckBox *c : {CheckBoxCHDsOnly, CheckBoxDeviceROMs, CheckBoxBiosROMs})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyFilters(); });
    // A search without a match tints the edit field. An empty text counts as found, so searching
    // with an empty field clears the tint.
    auto search = [this] {
        if (!Search(SearchBarEdit->text()))
            SearchBarEdit->setStyleSheet(QStringLiteral("background: #ffc0c0"));
        else
            SearchBarEdit->setStyleSheet(QString());
    };
    connect(searchButton, &QPushButton::clicked, this, search);
    connect(SearchBarEdit, &QLineEdit::returnPressed, this, search);
    connect(toggle, &QPushButton::clicked, this, [this] { ToggleTree(); });

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setHeaderLabels({QStringLiteral("          Name"), QStringLiteral("CRC32"), QStringLiteral("SHA-1"),
                               QStringLiteral("Size"), QStringLiteral("Device"), QStringLiteral("Status")});
    ListView->setRootIsDecorated(true);
    ListView->setUniformRowHeights(true);
    ListView->header()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TopBar);
    layout->addLayout(filters);
    layout->addWidget(ListView, 1);

    // Every emulator's record (and every software list's record under MAME).
    const GamesListData &g = games;
    // An index outside the games list gives null; in the selected-game mode no record is then
    // loaded and the tree stays empty.
    const TEasyGameInfo *focused =
        focusedItem >= 0 && focusedItem < int(g.Items.size()) ? &g.Items[size_t(focusedItem)] : nullptr;
    // Daphne has no button and its records are not loaded below, so a request for it is turned
    // into "no preference" and the first enabled emulator is taken.
    if (preselectedSystem == ArcadeSystemDaphne)
        preselectedSystem = -1;
    // Loads one record, either an emulator's own (empty list name) or that of one software list,
    // and appends its groups. May be called several times for one emulator, as the software lists
    // of MAME do.
    auto add = [&](int system, const QString &list) {
        std::vector<ScanResultGroup> more =
            LoadScanResultsForSystem(g, registry, system, list, focusedItem, mode == ScanResultsSelectedGame);
        const QString missPath = GamesListFolder(list.isEmpty() ? 0 : 1, system)
                                 + GetEmulatorListFileName(system, ListKindMissing, list);
        // The record file enables the button, not the number of groups found in it. An emulator
        // whose record holds no incomplete game can thus still be chosen and shows "0 Games".
        if (QFileInfo(missPath).isFile() && ReachableForReading(missPath) && SystemButtons[size_t(system)])
            SystemButtons[size_t(system)]->setEnabled(true);
        for (ScanResultGroup &group : more)
            groups_.push_back(std::move(group));
    };
    if (mode == ScanResultsSelectedGame) {
        if (focused)
            add(focused->ArcadeSystem, focused->SoftwareList);
    } else {
        for (int s = 1; s < ArcadeSystemCount; ++s)
            if (s != ArcadeSystemDaphne)
                add(s, QString());
        // The software list's name is the file name without its last suffix: "nes.miss" gives
        // "nes", and "a.b.miss" gives "a.b".
        for (const QString &name : OwnFolderEntries(GamesListFolder(1, ArcadeSystemMame), {QStringLiteral("*.miss")}, QDir::Files))
            add(ArcadeSystemMame, QFileInfo(name).completeBaseName());
    }
    // Sorting has to come before Fill, which stores the positions in groups_ on the items. Sorting
    // later would tie the items to the wrong games.
    SortScanResultGroups(groups_);
    Fill();
    int first = preselectedSystem;
    // The wanted emulator is taken if it has an enabled button, otherwise the lowest-numbered one
    // that has. When no button is enabled, first stays -1, ShowSystem is not called and the
    // captions stay empty.
    if (first < 1 || !SystemButtons[size_t(first)] || !SystemButtons[size_t(first)]->isEnabled()) {
        first = -1;
        for (int s = 1; s < ArcadeSystemCount && first < 0; ++s)
            if (SystemButtons[size_t(s)] && SystemButtons[size_t(s)]->isEnabled())
                first = s;
    }
    if (first > 0) {
        SystemButtons[size_t(first)]->setChecked(true);
        ShowSystem(first);
    }
    if (UltraHD4KMode) {
        ApplyLargeScreenMetrics(this, true);
        ListView->setIconSize({32, 32});
    }
    // Checksums whole; "Size" fitted to its content, at least 35 pixels.
    for (int c : {1, 2, 3})
        ListView->resizeColumnToContents(c);
    // The minimum holds when the contents are narrower: a fitted width of 20 becomes 35, one of 60
    // stays 60.
    ListView->setColumnWidth(3, qMax(ListView->columnWidth(3), 35));
    ListView->setColumnWidth(0, qMax(ListView->columnWidth(0), UltraHD4KMode ? 600 : 300));
    if (ListView->topLevelItemCount() > 0)
        ListView->setCurrentItem(ListView->topLevelItem(0));
}

// Rebuilds the whole tree from groups_, whatever emulator is shown. New items start visible, so
// ApplyFilters has to run afterwards to leave only the groups of the chosen emulator.
void TFormArcadeScanGamesResults::Fill()
{
    ListView->clear();
    // Checksums and names in "Consolas" (its installed stand-in), as large as the list's text.
    QFont fixed = ListView->font();
    fixed.setFamily(ResolveFontFamily(QStringLiteral("Consolas")));
    if (UltraHD4KMode)
        fixed.setPointSize(LargeScreenMetricsFor(true).baseFont);
    const QColor missingText = ThemeColorToQColor(NightModeEnabled ? 0xC0C0C0 : 0x505050);
    const QColor red = ThemeColorToQColor(NightModeEnabled ? 0x5050FA : 0x0000FF);
    const QColor green = ThemeColorToQColor(NightModeEnabled ? 0x99FF33 : 0x005900);
    bool anyDevice = false;
    for (int gi = 0; gi < int(groups_.size()); ++gi) {
        const ScanResultGroup &g = groups_[size_t(gi)];
        auto *group = new QTreeWidgetItem(ListView, {g.Title});
        // Read back by ApplyFilters and Search to get from the item to its group.
        group->setData(0, kGroupRole, gi);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        // Takes effect because the item was created inside the tree; Qt ignores the call on an
        // item that belongs to no tree.
        group->setFirstColumnSpanned(true);
        for (const ScanResultRow &r : g.Rows) {
            QTreeWidgetItem *row;
            if (r.Type == ScanRowRom) {
                row = new QTreeWidgetItem(group, {r.Name, r.Crc, r.Hash, r.SizeText, r.Device, r.Status});
                anyDevice = anyDevice || !r.Device.isEmpty();
                for (int c : {0, 1, 2})
                    row->setFont(c, fixed);
                // A state of 0 keeps the normal text colour. Any other state greys columns 0 to 4
                // and puts the status in column 5 in red.
                if (r.State != 0) {
                    for (int c = 0; c < 5; ++c)
                        row->setForeground(c, missingText);
                    row->setForeground(5, red);
                }
            } else {
                row = new QTreeWidgetItem(group, {r.Label, QString(), QString(), QString(), QString(), r.StateText});
                row->setFont(0, fixed);
                // The colour depends on the wording of the state text. The search is
                // case-sensitive and wants a space on both sides of "not", so a text that begins
                // with "Not" does not turn red. The red test comes first and wins if both phrases
                // occur; a text with neither is green. Changing the wording where the rows are
                // made changes the colours here.
                row->setForeground(5, r.StateText.contains(QLatin1String(" not ")) ? red
                                      : r.StateText.contains(QLatin1String("(No Game ROMs)"))
                                          ? ListView->palette().color(QPalette::Text)
                                          : green);
            }
            // Where the thing that is no file stands, and the whole of a state the column may cut.
            if (!r.NotAFilePath.isEmpty())
                row->setToolTip(5, QDir::toNativeSeparators(r.NotAFilePath) + u'\n' + row->text(5));
        }
    }
    ListView->expandAll();
    // Decided over the ROM rows of all loaded groups, not just those of the shown emulator, so the
    // column does not come and go when the emulator is switched.
    ListView->setColumnHidden(4, !anyDevice);
}

// The "Tag" property must be set before ApplyFilters, which learns the emulator from it through
// ShownSystem. The number also indexes the version arrays, so it has to be a valid system number.
// The machines filter is merely hidden for other emulators: it keeps its choice, which applies
// again when MAME is shown next.
void TFormArcadeScanGamesResults::ShowSystem(int system)
{
    SystemIcon->setProperty("Tag", system);
    SetTopBarArcadeSystemColors(TopBar, system, false);
    SystemIcon->setPixmap(QPixmap::fromImage(SystemIconImage(system, SystemIcon->width())));
    LabelEmulatorVersion->setText(registry_.EmulatorVersion[size_t(system)]);
    LabelGamesListVersion->setText(QStringLiteral("Games List: ") + listVersions_[size_t(system)]);
    MAMEMachinesFilter->setVisible(system == ArcadeSystemMame);
    ApplyFilters();
}

int TFormArcadeScanGamesResults::ShownSystem() const
{
    // The emulator shown is kept in the icon's "Tag", as its button click left it.
    const QVariant tag = SystemIcon->property("Tag");
    // Before the first ShowSystem the property is not set and -1 is returned, an emulator number
    // that the loaded groups do not have.
    return tag.isValid() ? tag.toInt() : -1;
}

// Works out the visibility of each group anew. A group first has to belong to the shown emulator;
// the later tests can only take it away, never bring it back, so their order does not change the
// result. Hidden items stay in the tree, and the total counts the groups left visible.
void TFormArcadeScanGamesResults::ApplyFilters()
{
    int shown = 0;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView->topLevelItem(i);
        const ScanResultGroup &g = groups_[size_t(item->data(0, kGroupRole).toInt())];
        bool visible = g.ArcadeSystem == ShownSystem();
        if (visible && ShownSystem() == ArcadeSystemMame) {
            if (MAMEMachinesFilter->currentIndex() == 1)
                visible = g.SoftwareList.isEmpty();
            else if (MAMEMachinesFilter->currentIndex() == 2)
                visible = !g.SoftwareList.isEmpty();
        }
        if (visible && CheckBoxCHDsOnly->isChecked())
            visible = g.DiskCount > 0;
        // A set that is itself the bios stays visible. With the box unticked, a game "mslug" with
        // the bios "neogeo" is hidden, while the set "neogeo", whose bios name equals its own
        // name, is not.
        if (visible && !g.BiosName.isEmpty() && g.BiosName != g.SetName && !CheckBoxBiosROMs->isChecked())
            visible = false;
        if (visible && g.HasDevices && !CheckBoxDeviceROMs->isChecked())
            visible = false;
        item->setHidden(!visible);
        shown += visible ? 1 : 0;
    }
    LabelTotalGames->setText(QString::number(shown) + QStringLiteral(" Games"));
    ListView->setFocus();
}

// Selects the first visible group whose title or set name begins with the text, regardless of
// case. The search starts at the top each time, so repeating it finds the same game. A word inside
// a title is not matched: "kick" does not find "Side Kick". Groups hidden by the filters are
// passed over.
bool TFormArcadeScanGamesResults::Search(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView->topLevelItem(i);
        if (item->isHidden())
            continue;
        const ScanResultGroup &g = groups_[size_t(item->data(0, kGroupRole).toInt())];
        if (g.Title.startsWith(text, Qt::CaseInsensitive) || g.SetName.startsWith(text, Qt::CaseInsensitive)) {
            // The first child is selected so that the rows of the game come into view; scrolling
            // to it also opens a collapsed group. A group without rows is selected itself.
            QTreeWidgetItem *target = item->childCount() > 0 ? item->child(0) : item;
            ListView->setCurrentItem(target);
            ListView->scrollToItem(target);
            return true;
        }
    }
    return false;
}

// With toggle_ at 0 the next press collapses the tree, which fits the expanded state Fill leaves
// behind; with 1 it expands. The value flips at each press.
void TFormArcadeScanGamesResults::ToggleTree()
{
    if (toggle_ == 0)
        ListView->collapseAll();
    else
        ListView->expandAll();
    toggle_ = 1 - toggle_;
    ListView->setFocus();
}

void TFormArcadeScanGamesResults::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The edit field has already started the search through returnPressed, but the key still
    // travels on to the window. Passed to QDialog, it would also click the default push button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SearchBarEdit->hasFocus())
        return;
    QDialog::keyPressEvent(event);
}

#include "moc_uArcadeScanGamesResults.cpp"
