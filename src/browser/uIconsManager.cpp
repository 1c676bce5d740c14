/*
 * Finds games without an icon and icon files no game uses, and lets the user repair both lists. A
 * scan copies the main window's games, compares them with the icon folders and stores its result
 * in Missing or NotUsed; the Fill methods then rebuild the widgets from those lists. Widget items
 * refer back to the lists by index, so a list and its widget have to be changed together.
 * Placeholder icons for games that do not work go through a confirming dialog, which hands back
 * the checked indices. File names and their history are changed together.
 */
#include "browser/uIconsManager.h"

#include "app/ArcadeSystems.h"
#include "app/FileLookup.h"
#include "app/uMessageBox.h"
#include "browser/GamesListModel.h"
#include "browser/MainIcons.h"
#include "browser/uMain.h"
#include "catalogue/GamesListItems.h"
#include "app/DataPaths.h"
#include "app/FileServices.h"
#include "app/IniFile.h"
#include "browser/ShellHelpers.h"
#include "media/icons/IcoFile.h"
#include "platform/NaturalCompare.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Vexa_ Icons Manager (MAME and Arcade Only)");
// Set on a row of the missing list once its icon has been looked up; Qt::UserRole beside it holds
// the row's index into Missing.
constexpr int MissingIconResolvedRole = Qt::UserRole + 1;

// The button gets its parent when the row's layout is added to a window. The owner is the
// connection's context, so run is not called after the owner is gone.
QPushButton *Button(QHBoxLayout *row, const QString &text, QObject *owner, std::function<void()> run)
{
    auto *b = new QPushButton(text);
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, owner, std::move(run));
    return b;
}

// The menu owns the action. With an empty key the action gets no shortcut.
QAction *Item(QMenu *menu, const QString &text, QObject *owner, std::function<void()> run, const QString &key = QString())
{
    QAction *a = menu->addAction(text);
    if (!key.isEmpty())
        a->setShortcut(QKeySequence(key));
    QObject::connect(a, &QAction::triggered, owner, std::move(run));
    return a;
}

// The window deletes itself on closing and the QPointer then turns null, which is how
// ShowIconsManager knows that it must build a new one.
QPointer<TFormArcadeVexa_IconsManager> &Instance()
{
    static QPointer<TFormArcadeVexa_IconsManager> instance;
    return instance;
}

}   // namespace

// Builds the widgets and menus first and loads the stored settings last, because
// LoadWindowSettings sets column widths and the menu check marks follow the loaded values. The
// splitter places wait for showEvent.
TFormArcadeVexa_IconsManager::TFormArcadeVexa_IconsManager(TFormMain *window) : QDialog(window), w_(window)
{
    setObjectName(QStringLiteral("FormArcadeVexa_IconsManager"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(790);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SystemSelect = new QComboBox;
    SystemSelect->setObjectName(QStringLiteral("SystemSelectLabel"));
    SystemSelect->setToolTip(QStringLiteral("Click here to select a system"));
    // System 0 is left out, so the combo index is one less than the system number. The number is
    // kept as item data, and SelectedSystem reads that instead of the index.
    for (int system = 1; system < ArcadeSystemCount; ++system)
        SystemSelect->addItem(QIcon(w_->Icons ? w_->Icons->StandardIcon(SystemIconShownIndex(system, false), 24) : QPixmap()),
                              ArcadeSystemTitle(system), system);
    top->addWidget(SystemSelect, 1);
    Button(top, QStringLiteral("Scan Missing"), this, [this] { ScanMissingIcons(); });
    Button(top, QStringLiteral("Scan Not Used"), this, [this] { ScanNotUsedIcons(); });
    Button(top, QStringLiteral("Scan Both"), this, [this] { ScanBoth(); });
    Button(top, QStringLiteral("Delete Not Used Icons"), this, [this] { DeleteNotUsedIcons(); });
    layout->addLayout(top);

    MainSplitter = new QSplitter(Qt::Horizontal);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    NotUsedCountLabel = new QLabel(QStringLiteral(" Not Used Icons: 0"));
    NotUsedIconsList = new QListWidget;
    NotUsedIconsList->setObjectName(QStringLiteral("NotUsedIconsList"));
    NotUsedIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NotUsedIconsList->setIconSize(QSize(32, 32));
    HistoryView = new QPlainTextEdit;
    HistoryView->setReadOnly(true);
    HistorySplitter = new QSplitter(Qt::Vertical);
    HistorySplitter->setObjectName(QStringLiteral("HistorySplitter"));
    HistorySplitter->addWidget(NotUsedIconsList);
    HistorySplitter->addWidget(HistoryView);
    HistorySplitter->setChildrenCollapsible(false);
    leftLayout->addWidget(NotUsedCountLabel);
    leftLayout->addWidget(HistorySplitter, 1);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    MissingCountLabel = new QLabel(QStringLiteral("Missing Game Icons: 0"));
    MissingIconsList = new QTreeWidget;
    MissingIconsList->setObjectName(QStringLiteral("MissingIconsList"));
    MissingIconsList->setRootIsDecorated(false);
    MissingIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissingIconsList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                                       QStringLiteral("Bios Name"), QStringLiteral("Driver Name"), QStringLiteral("Driver Status"),
                                       QStringLiteral("Manufacturer"), QStringLiteral("Version Added"), QStringLiteral("Mechanical")});
    // A zero-length single shot gathers a burst of scroll, resize and filter changes into one
    // lookup pass, run when control is back in the event loop and the rows have their places.
    missingIconTimer_ = new QTimer(this);
    missingIconTimer_->setSingleShot(true);
    missingIconTimer_->setInterval(0);
    connect(missingIconTimer_, &QTimer::timeout, this, [this] { ResolveShownMissingIcons(); });
    connect(MissingIconsList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleMissingIcons(); });
    // Resizing or showing the viewport can reveal rows without moving the scroll bar, so
    // eventFilter watches for both.
    MissingIconsList->viewport()->installEventFilter(this);
    rightLayout->addWidget(MissingCountLabel);
    rightLayout->addWidget(MissingIconsList, 1);
    MainSplitter->addWidget(left);
    MainSplitter->addWidget(right);
    MainSplitter->setChildrenCollapsible(false);
    layout->addWidget(MainSplitter, 1);

    // Pop-up menus.
    auto *missingMenu = new QMenu(this);
    missingMenu->setObjectName(QStringLiteral("PopupMissingIcons"));
    Item(missingMenu, QStringLiteral("Play"), this, [this] { PlaySelectedGame(); });
    Item(missingMenu, QStringLiteral("Remove Selected"), this, [this] {
        for (QTreeWidgetItem *item : MissingIconsList->selectedItems())
            item->setHidden(true);
    });
    // Missing is emptied before the fill, since the fill builds its rows from it and the rows
    // index into it.
    Item(missingMenu, QStringLiteral("Clear Games List"), this, [this] {
        Missing.clear();
        FillMissingList();
    });
    Item(missingMenu, QStringLiteral("Reload All Icons"), this, [this] { ReloadMissingIcons(false); });
    QAction *reloadSelected = Item(missingMenu, QStringLiteral("Reload Icons (Selected Games)"), this, [this] { ReloadMissingIcons(true); });
    reloadSelected->setVisible(false);
    Item(missingMenu, QStringLiteral("Search for Game Title"), this, [this] {
        // Needs exactly one selected row. The title goes in as a query item, so characters with a
        // meaning in an address, such as "&", do not break the query.
        const QList<QTreeWidgetItem *> selected = MissingIconsList->selectedItems();
        if (selected.size() == 1) {
            QUrl url(QStringLiteral("https://duckduckgo.com/"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("q"), selected[0]->text(0));
            url.setQuery(query);
            QDesktopServices::openUrl(url);
        }
    });
    Item(missingMenu, QStringLiteral("Update \"Not Working\" Icon Games"), this, [this] {
        RunNotWorkingIconAction(NotWorkingUpdate);
        ApplyMissingGamesFilter();
    });
    QAction *copyPlaceholder = Item(missingMenu, QStringLiteral("Copy \"zzz.ico\" to  Selected Games"), this, [this] {
        RunNotWorkingIconAction(NotWorkingCopy);
        ApplyMissingGamesFilter();
    });
    copyPlaceholder->setObjectName(QStringLiteral("PopupCopyPlaceholderIcon"));
    // Filters 5 and 6 are the ones that list games with "not working" icons, as the count label
    // also shows, so copying the placeholder is not offered there. The choice can change between
    // two openings of the menu, hence the test at each one.
    connect(missingMenu, &QMenu::aboutToShow, this,
            [this, copyPlaceholder] { copyPlaceholder->setVisible(MissingGamesFilter != 5 && MissingGamesFilter != 6); });
    Item(missingMenu, QStringLiteral("About / How to Use"), this, [this] {
        ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Update \"Not Working\" Icon Games\r\nWhat this feature does ?"), -1,
                       MessageIconInfo, 0, 2,
                       QStringLiteral("    Games whose icon is a copy of \"zzz.ico\" (or of another \"zzz_\" icon) are recognised by "
                                      "their MD5 and listed as \"not working\" icons.\r\n\r\n"
                                      "    1. Scan for missing icons.\r\n"
                                      "    2. Edit \"zzz.ico\" in the icons folder.\r\n"
                                      "    3. Choose \"Update \"Not Working\" Icon Games\".\r\n"
                                      "    4. Uncheck the games to leave alone and confirm."));
    });
    auto *filterMenu = missingMenu->addMenu(QStringLiteral("Games Filter"));
    // The tags are the values MissingGameVisible receives, not positions in the menu: 7 stands
    // between 4 and 5. A new filter needs a tag that function knows.
    const std::pair<int, const char *> filters[] = {{0, "Show All Games"},        {1, "Show Parent Games Only"},
                                                    {2, "Show Clone Games Only"}, {3, "Show Bios Only"},
                                                    {4, "Show Mechanical Only"},  {7, "Show Devices Only"},
                                                    {5, "Show All Driver Status"}, {6, "Show Good/Imperfect Driver Status"}};
    // Action groups are exclusive by default, so choosing one filter unchecks the one before.
    auto *group = new QActionGroup(filterMenu);
    for (const auto &[tag, caption] : filters) {
        QAction *a = Item(filterMenu, QString::fromLatin1(caption), this, [this, tag] {
            MissingGamesFilter = tag;
            ApplyMissingGamesFilter();
        });
        a->setCheckable(true);
        // Tag 0 is checked at the start; checking by code does not emit triggered, so no filter
        // pass runs here.
        a->setChecked(tag == 0);
        group->addAction(a);
    }
    // Only the option changes. The list stays as it is until the next missing scan reads
    // SearchCloneGames.
    QAction *clones = Item(missingMenu, QStringLiteral("Search Icons for Clone Games"), this, [this] { SearchCloneGames = !SearchCloneGames; });
    clones->setCheckable(true);
    clones->setObjectName(QStringLiteral("SearchCloneGames"));
    QAction *softlists = Item(missingMenu, QStringLiteral("Search Icons for Softwarelist Games"), this,
                              [this] { SearchSoftlistGames = !SearchSoftlistGames; });
    softlists->setCheckable(true);
    softlists->setVisible(false);
    QAction *devices = Item(missingMenu, QStringLiteral("Search Icons for Device Sets"), this, [this] { SearchDeviceSets = !SearchDeviceSets; });
    devices->setCheckable(true);
    // This option changes which icon a row shows, not which games are missing, so the icons are
    // reloaded without a new scan. The flag has to be flipped first, because the deferred lookup
    // reads it.
    QAction *forceBios = Item(missingMenu, QStringLiteral("Force Game Bios Icons"), this, [this] {
        ForceGameBiosIcons = !ForceGameBiosIcons;
        ReloadMissingIcons(false);
    });
    forceBios->setCheckable(true);
    QAction *forceDriver = Item(missingMenu, QStringLiteral("Force Game Driver Icons"), this, [this] {
        ForceGameDriverIcons = !ForceGameDriverIcons;
        ReloadMissingIcons(false);
    });
    forceDriver->setCheckable(true);
    Item(missingMenu, QStringLiteral("Save Games List To File"), this, [this] {
        // The text is made from Missing, not from the widget, so games hidden by the filter are
        // passed on as well. An empty path means the user cancelled.
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Missing Vexa_ Icons List To a File"));
        if (!path.isEmpty() && WriteTextFileAtomically(path, MissingIconsListText(Missing, SystemSelect->currentText())))
            ShowMessageBox(Caption, QStringLiteral("Save games list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current games list, separated by system.").arg(path));
    });
    MissingIconsList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // through the widget would be off by the header's height.
    connect(MissingIconsList, &QWidget::customContextMenuRequested, this,
            [this, missingMenu](const QPoint &at) { missingMenu->popup(MissingIconsList->viewport()->mapToGlobal(at)); });
    connect(MissingIconsList, &QTreeWidget::itemDoubleClicked, this, [this] { PlaySelectedGame(); });

    auto *notUsedMenu = new QMenu(this);
    notUsedMenu->setObjectName(QStringLiteral("PopupNotUsedIcons"));
    Item(notUsedMenu, QStringLiteral("Edit With Associated Editor"), this, [this] {
        const QList<int> rows = SelectedNotUsed();
        if (rows.size() == 1 && QFileInfo(NotUsed[rows[0]].Path()).isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(NotUsed[rows[0]].Path()));
    });
    Item(notUsedMenu, QStringLiteral("Rename File"), this, [this] {
        // The name prompt opens only for a single selected file. RenameSelectedIcon then checks
        // the typed name, asks for confirmation and does the work.
        const QList<int> rows = SelectedNotUsed();
        if (rows.size() != 1)
            return;
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Rename File"), QStringLiteral("New name:"),
                                                    QLineEdit::Normal, NotUsed[rows[0]].FileName, &ok);
        if (ok)
            RenameSelectedIcon(typed);
    }, QStringLiteral("F2"));
    Item(notUsedMenu, QStringLiteral("Remove Selected"), this, [this] {
        QList<int> rows = SelectedNotUsed();
        // Highest row first: with rows 2 and 5, removing 2 first would move the entry at 5 to 4,
        // and the wrong icon would go. Only the list entries are dropped; the files stay on disk.
        std::sort(rows.rbegin(), rows.rend());
        for (int r : rows)
            NotUsed.removeAt(r);
        FillNotUsedList();
    });
    Item(notUsedMenu, QStringLiteral("Move Selected to Folder"), this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Move Selected Files To Folder"));
        if (!folder.isEmpty())
            MoveSelectedToFolder(folder);
    });
    Item(notUsedMenu, QStringLiteral("Add Selected To Excluded List"), this, [this] { AddSelectedToExcludedList(); });
    Item(notUsedMenu, QStringLiteral("View/Edit Excluded List"), this, [this] { EditExcludedList(); });
    Item(notUsedMenu, QStringLiteral("Reload Excluded List"), this, [this] { ExcludeList = LoadIconExcludeList(); });
    auto *sortGroup = new QActionGroup(notUsedMenu);
    // Both actions capture their own byDate value. Their object names matter too: the end of the
    // constructor uses them to find which one to check.
    for (const bool byDate : {false, true}) {
        QAction *a = Item(notUsedMenu, byDate ? QStringLiteral("Sort List by Newest Date/Time") : QStringLiteral("Sort List by Filenames"),
                          this, [this, byDate] {
                              // SortNotUsed orders only the list, so the widget has to be refilled
                              // for its rows to match the indices again.
                              SortByDateTime = byDate;
                              SortNotUsed();
                              FillNotUsedList();
                          });
        a->setCheckable(true);
        a->setObjectName(byDate ? QStringLiteral("SortByDateTime") : QStringLiteral("SortByFileName"));
        sortGroup->addAction(a);
    }
    Item(notUsedMenu, QStringLiteral("Save Not Used Icons List To File"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Not Used Vexa_ Icons List To a File"));
        if (!path.isEmpty() && WriteTextFileAtomically(path, NotUsedIconsListText(NotUsed, SystemSelect->currentText())))
            ShowMessageBox(Caption, QStringLiteral("Save files list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current files list, separated by system.").arg(path));
    });
    NotUsedIconsList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NotUsedIconsList, &QWidget::customContextMenuRequested, this,
            [this, notUsedMenu](const QPoint &at) { notUsedMenu->popup(NotUsedIconsList->viewport()->mapToGlobal(at)); });
    connect(NotUsedIconsList, &QListWidget::itemSelectionChanged, this, [this] { ShowHistory(); });

    // The excluded names have to be loaded before the first scan, which passes them on to leave
    // those files out.
    ExcludeList = LoadIconExcludeList();
    QDir().mkpath(IconHistoryFolder());
    LoadWindowSettings();
    // setChecked does not emit triggered, so the handlers that flip the members do not run and the
    // loaded values stay as they are.
    clones->setChecked(SearchCloneGames);
    softlists->setChecked(SearchSoftlistGames);
    for (QAction *a : sortGroup->actions())
        a->setChecked((a->objectName() == QLatin1String("SortByDateTime")) == SortByDateTime);
}

// Brings back size, position, column widths and search options. Splitter places and the maximised
// state stay in settings_ until showEvent, when the window has its real size.
void TFormArcadeVexa_IconsManager::LoadWindowSettings()
{
    settings_ = LoadIconsManagerSettings(IniFile(GetExtrasIniFile()));
    SearchCloneGames = settings_.SearchCloneGames;
    SearchSoftlistGames = settings_.SearchSoftlistGames;
    SortByDateTime = settings_.SortByDateTime;
    // Stored sizes are raised to a usable minimum: a stored width of 640 gives 790, the
    // constructor's minimum width.
    resize(std::max(790, settings_.Width), std::max(200, settings_.Height));
    // Both coordinates must be set, and 0,0 counts as no stored position; in those cases the
    // window is centred. A position such as 0,40 is used.
    if (settings_.Left != IconsManagerWindowSettings::Unset && settings_.Top != IconsManagerWindowSettings::Unset
        && (settings_.Left != 0 || settings_.Top != 0))
        move(settings_.Left, settings_.Top);
    else
        CenterFormOnScreen(this);
    // Eight of the nine columns have a stored width; the last one, "Mechanical", keeps its
    // default. The floor of 20 keeps a column wide enough to be grabbed with the mouse.
    for (int c = 0; c < 8; ++c)
        MissingIconsList->setColumnWidth(c, std::max(20, settings_.ColumnWidths[size_t(c)]));
}

// Called from done() while the window is still visible, so the sizes read here are those the user
// left. A read-only settings file ends the call before anything is changed.
void TFormArcadeVexa_IconsManager::SaveWindowSettings()
{
    const QString file = GetExtrasIniFile();
    if (IsReadOnlyFileW(file))
        return;
    settings_.Maximized = isMaximized();
    // A maximised window keeps the earlier normal size and position in settings_, so that a later
    // restore does not take the full-screen measures for the normal ones.
    if (!settings_.Maximized) {
        settings_.Width = width();
        settings_.Height = height();
        settings_.Left = x();
        settings_.Top = y();
    }
    // The value falls back to the stored place if the splitter reports no sizes.
    settings_.MainSplitterPos = MainSplitter->sizes().value(0, settings_.MainSplitterPos);
    settings_.HistorySplitterPos = HistorySplitter->sizes().value(0, settings_.HistorySplitterPos);
    settings_.SearchCloneGames = SearchCloneGames;
    settings_.SearchSoftlistGames = SearchSoftlistGames;
    settings_.SortByDateTime = SortByDateTime;
    for (int c = 0; c < 8; ++c)
        settings_.ColumnWidths[size_t(c)] = MissingIconsList->columnWidth(c);
    IniFile ini(file);
    SaveIconsManagerSettings(ini, settings_);
    ini.UpdateFile();
}

void TFormArcadeVexa_IconsManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown repeatedly, for instance after being minimised. Only the first time
    // may set the splitters, or the user's own changes would be lost.
    if (shown_)
        return;
    shown_ = true;
    // The splitters take their stored places once the window has its size, so the places do not
    // drift by the margins at every opening.
    const int main = std::clamp(settings_.MainSplitterPos, 50, std::max(50, MainSplitter->width() - 100));
    MainSplitter->setSizes({main, std::max(50, MainSplitter->width() - MainSplitter->handleWidth() - main)});
    const int history = std::clamp(settings_.HistorySplitterPos, 50, std::max(50, HistorySplitter->height() - 50));
    HistorySplitter->setSizes({history, std::max(50, HistorySplitter->height() - HistorySplitter->handleWidth() - history)});
    // Comes last, so the size and position set earlier remain the ones the window returns to.
    if (settings_.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormArcadeVexa_IconsManager::closeEvent(QCloseEvent *event)
{
    // A minimised window is not closed (it could not show what it asks on the way).
    if (isMinimized()) {
        // The base handler is skipped, so done() does not run: nothing is saved and the window is
        // not deleted.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Accepting, rejecting and closing a visible dialog end here, which makes it the one place to
// save. It has to happen before the base call, which hides the window and, with WA_DeleteOnClose,
// leads to its deletion.
void TFormArcadeVexa_IconsManager::done(int result)
{
    if (isVisible())
        SaveWindowSettings();
    QDialog::done(result);
}

int TFormArcadeVexa_IconsManager::SelectedSystem() const { return SystemSelect->currentData().toInt(); }

QStringList TFormArcadeVexa_IconsManager::Folders() const
{
    return w_->Icons ? w_->Icons->GameIconFolders() : QStringList();
}

// Copies what the scans need from the main games list, so Missing does not depend on that list
// staying loaded. Entries whose GameKind is not 0 are left out. Games of several systems may be in
// the result; the scans get the selected system separately.
QList<IconGame> TFormArcadeVexa_IconsManager::GamesOfList() const
{
    QList<IconGame> games;
    if (!w_->Games)
        return games;
    for (const TEasyGameInfo &item : w_->Games->Items) {
        if (item.GameKind != 0)
            continue;
        IconGame g;
        g.IconType = item.IconType;
        g.ArcadeSystem = item.ArcadeSystem;
        g.Title = item.Title;
        g.Manufacturer = item.Manufacturer;
        g.SetName = item.SetName;
        g.Parent = item.CloneOf;
        g.Driver = item.DriverName;
        g.Bios = item.BiosName;
        g.SoftwareList = item.SoftwareList;
        g.DriverStatus = item.DriverStatus;
        g.VersionAdded = item.VersionAdded;
        g.Mechanical = item.Mechanical != 0;
        games << g;
    }
    return games;
}

// Shows its own message and returns false when no folder is set or no unzipped icon is found. One
// .ico file is enough, either in a listed folder itself or in its "icons" subfolder.
bool TFormArcadeVexa_IconsManager::CheckIconFoldersReady()
{
    const QStringList folders = Folders();
    if (w_->State.Display.ImageFolders.IconsFolder.trimmed().isEmpty() || folders.isEmpty()) {
        ShowMessageBox(Caption, Caption, -1, MessageIconError, 0, 2,
                       QStringLiteral("No folder is selected for Vexa_ icons. Use \"Select a Folder\" of the Vexa_ icons menu."));
        return false;
    }
    // The subfolder is added by plain joining, so the folders in the list are taken to end with a
    // slash.
    for (const QString &folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty()
            || !QDir(folder + QStringLiteral("icons/")).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty())
            return true;
    ShowMessageBox(Caption, QStringLiteral("Folder is empty."), -1, MessageIconWarning, 0, 2,
                   QStringLiteral("    No icons could be found in icons folder. Vexa_ icons manager only works with unzipped icons.\r\n"
                                  "    Please make sure the folder exists and there are .ico files in there."));
    return false;
}

void TFormArcadeVexa_IconsManager::ScanBoth()
{
    // The folders are checked once here, and the scans are told not to check again; otherwise an
    // empty folder would bring the same message twice.
    if (!w_->Games || w_->Games->Items.empty() || !CheckIconFoldersReady())
        return;
    ScanMissingIcons(false);
    ScanNotUsedIcons(false);
}

// Fills Missing for the selected system, shows it, and then offers to delete placeholder copies
// that are no longer needed. Without a games list nothing happens. With fromButton false the
// folder check and the closing "all games have icons" message are left out.
void TFormArcadeVexa_IconsManager::ScanMissingIcons(bool fromButton)
{
    if (!w_->Games || w_->Games->Items.empty() || (fromButton && !CheckIconFoldersReady()))
        return;
    const GameIconSources sources(Folders(), false, {});
    MissingIconScanOptions options;
    options.ArcadeSystem = SelectedSystem();
    options.Clones = SearchCloneGames;
    options.DeviceSets = SearchDeviceSets;
    // The hashes are kept as a member, because later actions must still recognise copies made from
    // the placeholder as it was at this scan.
    NotWorkingIconHashes = LoadNotWorkingIconHashes(Folders());
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free function.
    Missing = ::ScanMissingIcons(GamesOfList(), sources, options, NotWorkingIconHashes);
    FillMissingList();
    // The placeholder copies of games that work now are offered for deletion at once.
    RunNotWorkingIconAction(NotWorkingDelete);
    ApplyMissingGamesFilter();
    if (fromButton && Missing.isEmpty())
        ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    Scan complete, but it seems that all games have icons. If you want to scan clone icons, "
                                      "make sure to select the \"Search Clone Icons\" check box."));
}

// Rebuilds the rows from Missing with a plain standard icon each, then applies the filter, which
// also schedules the lookup of the real icons. The old items are deleted, so selection and item
// pointers are lost.
void TFormArcadeVexa_IconsManager::FillMissingList()
{
    MissingIconsList->clear();
    missingIconCache_.clear();   // the actions may have rewritten icon files
    for (int i = 0; i < Missing.size(); ++i) {
        const IconGame &g = Missing[i];
        // The bios column stays empty when the bios is the game's own set: a set "neogeo" with
        // bios "neogeo" shows nothing there, while another set with that bios shows the name.
        // compare returns 0 for equal names.
        auto *item = new QTreeWidgetItem(MissingIconsList,
                                         {g.Title, g.SetName, g.Parent, g.Bios.compare(g.SetName, Qt::CaseInsensitive) ? g.Bios : QString(),
                                          g.Driver, DriverStatusWord(g.DriverStatus), g.Manufacturer, g.VersionAdded,
                                          g.Mechanical ? QStringLiteral("Yes") : QString()});
        // The index into Missing, by which the other methods find the game of a row. It stays
        // right as long as Missing is not reordered or shortened without a refill.
        item->setData(0, Qt::UserRole, i);
        if (w_->Icons)
            item->setIcon(0, w_->Icons->StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, 0, false), 16));
    }
    ApplyMissingGamesFilter();
}

// Returns the icon a row should show: the file MissingGameIconFile picks under the two force
// options, else the standard icon for the game's type. The cache is keyed by file path, so games
// that resolve to the same file decode it once.
QIcon TFormArcadeVexa_IconsManager::GetMissingIconIndex(const IconGame &game)
{
    const QString file = MissingGameIconFile(game, GameIconSources(Folders(), false, {}), ForceGameBiosIcons, ForceGameDriverIcons);
    if (!file.isEmpty()) {
        auto cached = missingIconCache_.constFind(file);
        if (cached != missingIconCache_.cend())
            return *cached;
        const QImage image = LoadGameIconFile(file, 32);
        const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
        missingIconCache_.insert(file, icon);
        if (!icon.isNull())
            return icon;
    }
    return w_->Icons ? QIcon(w_->Icons->StandardIcon(GetStatusIconIndex(game.IconType, game.SoftwareList, 0, false), 32)) : QIcon();
}

// Starting a running timer again would only push its timeout back, so a request made while one is
// pending joins it.
void TFormArcadeVexa_IconsManager::ScheduleMissingIcons()
{
    if (!missingIconTimer_->isActive())
        missingIconTimer_->start();
}

void TFormArcadeVexa_IconsManager::ResolveShownMissingIcons()
{
    // Only the rows on screen: a list of tens of thousands of games opens at once.
    const int bottom = MissingIconsList->viewport()->height();
    // itemAt(0, 0) is the topmost row in the viewport, and itemBelow steps over hidden rows, so
    // filtered games cost no lookup. An empty list gives null at once.
    for (QTreeWidgetItem *item = MissingIconsList->itemAt(0, 0); item; item = MissingIconsList->itemBelow(item)) {
        if (MissingIconsList->visualItemRect(item).top() > bottom)
            break;
        if (item->data(0, MissingIconResolvedRole).toBool())
            continue;
        // Marked before the lookup, so a game without a file of its own is not searched for again
        // at every scroll.
        item->setData(0, MissingIconResolvedRole, true);
        const QIcon icon = GetMissingIconIndex(Missing[item->data(0, Qt::UserRole).toInt()]);
        if (!icon.isNull())
            item->setIcon(0, icon);
    }
}

// Puts the rows back to the standard icon and clears their mark, so they are looked up again when
// they are on screen. The cache goes too, otherwise changed files would keep showing their old
// picture.
void TFormArcadeVexa_IconsManager::ReloadMissingIcons(bool selectedOnly)
{
    missingIconCache_.clear();
    for (int row = 0; row < MissingIconsList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = MissingIconsList->topLevelItem(row);
        if (selectedOnly && !item->isSelected())
            continue;
        item->setData(0, MissingIconResolvedRole, false);
        const IconGame &g = Missing[item->data(0, Qt::UserRole).toInt()];
        if (w_->Icons)
            item->setIcon(0, w_->Icons->StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, 0, false), 16));
    }
    ScheduleMissingIcons();
}

// Only listens: the event is passed on to the base class whether or not a lookup was scheduled, so
// the viewport handles it as usual.
bool TFormArcadeVexa_IconsManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MissingIconsList->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        ScheduleMissingIcons();
    return QDialog::eventFilter(watched, event);
}

// Hides the rows MissingGameVisible rejects and counts the others for the label. Missing itself is
// not changed, so another filter can bring the rows back without a scan.
void TFormArcadeVexa_IconsManager::ApplyMissingGamesFilter()
{
    int shown = 0;
    for (int row = 0; row < MissingIconsList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = MissingIconsList->topLevelItem(row);
        const bool visible = MissingGameVisible(Missing[item->data(0, Qt::UserRole).toInt()], MissingGamesFilter);
        item->setHidden(!visible);
        shown += visible ? 1 : 0;
    }
    // Hiding rows moves others into view that may not have their icons yet.
    ScheduleMissingIcons();
    MissingCountLabel->setText((MissingGamesFilter == 5 || MissingGamesFilter == 6 ? QStringLiteral("Games With \"Not Working\" Icons")
                                                                                    : QStringLiteral("Missing Game Icons"))
                               + QStringLiteral(": ") + QString::number(shown));
}

// Fills NotUsed for the selected system and sorts and shows it. The excluded names are turned into
// a lower-case set, so the case in which they were typed does not matter. The "nothing was found"
// message appears for either value of fromButton.
void TFormArcadeVexa_IconsManager::ScanNotUsedIcons(bool fromButton)
{
    if (!w_->Games || w_->Games->Items.empty() || (fromButton && !CheckIconFoldersReady()))
        return;
    NotUsed = ::ScanNotUsedIcons(GamesOfList(), Folders(), SelectedSystem(), LowerCaseSet(ExcludeList));
    SortNotUsed();
    if (NotUsed.isEmpty())
        ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("Scanning complete but nothing was found."));
    FillNotUsedList();
}

// Rebuilds the widget with one item per entry in the same order, so a widget row is also the index
// into NotUsed. Any change to NotUsed has to be followed by this call.
void TFormArcadeVexa_IconsManager::FillNotUsedList()
{
    NotUsedIconsList->clear();
    for (const NotUsedIcon &icon : NotUsed) {
        auto *item = new QListWidgetItem(QStringLiteral("%1\n%2   %3\n%4")
                                             .arg(icon.FileName, QLocale().formattedDataSize(icon.Size),
                                                  QLocale().toString(icon.Date, QLocale::ShortFormat), icon.Folder),
                                         NotUsedIconsList);
        item->setIcon(QPixmap::fromImage(LoadGameIconFile(icon.Path(), 32)));
        // A file renamed since the scan is shown bold and dark red: renaming changes FileName but
        // leaves ScannedName. A change of case alone is not marked.
        if (icon.FileName.compare(icon.ScannedName, Qt::CaseInsensitive) != 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setForeground(QColor(128, 0, 0));
        }
    }
    NotUsedCountLabel->setText(QStringLiteral(" Not Used Icons: ") + QString::number(NotUsed.size()));
}

// Gives indices into NotUsed in no promised order; callers that remove entries sort them from high
// to low first.
QList<int> TFormArcadeVexa_IconsManager::SelectedNotUsed() const
{
    QList<int> rows;
    for (QListWidgetItem *item : NotUsedIconsList->selectedItems())
        rows << NotUsedIconsList->row(item);
    return rows;
}

// The history is looked up by file name. With no file or several selected the view is emptied.
void TFormArcadeVexa_IconsManager::ShowHistory()
{
    const QList<int> rows = SelectedNotUsed();
    HistoryView->setPlainText(rows.size() == 1 ? LoadIconHistory(NotUsed[rows[0]].FileName).join(QLatin1Char('\n')) : QString());
}

// Deletes the files of the whole list, not just the selected ones, after a confirmation; any
// answer but Yes leaves everything in place.
void TFormArcadeVexa_IconsManager::DeleteNotUsedIcons()
{
    if (NotUsed.isEmpty())
        return;
    const int answer = ShowMessageBox(
        Caption, QStringLiteral("Delete not used files."), -1, MessageIconQuestion, 1, 0,
        QStringLiteral("    You are about to delete all files on the list. Recycled bin is not supported. If for any reason a file cannot "
                       "be deleted, it will not be removed from the list. History files will not be deleted. Click No button to "
                       "cancel this operation.\r\n"));
    if (answer != MessageResultYes)
        return;
    // Files that could not be removed are collected and become the new list, so the user sees what
    // is left. Building a second list also avoids removing entries from the one being walked.
    QList<NotUsedIcon> kept;
    for (const NotUsedIcon &icon : NotUsed) {
        if (!QFile::remove(icon.Path()))
            kept << icon;
        InvalidateFolderListing(icon.Folder);
    }
    NotUsed = kept;
    FillNotUsedList();
}

// Orders by newest date, or by name through StrCmpLogical. The sort is stable, so files with equal
// keys keep their present order. Only the list is sorted; the widget needs FillNotUsedList
// afterwards.
void TFormArcadeVexa_IconsManager::SortNotUsed()
{
    std::stable_sort(NotUsed.begin(), NotUsed.end(), [this](const NotUsedIcon &a, const NotUsedIcon &b) {
        if (SortByDateTime)
            return a.Date > b.Date;
        return StrCmpLogical(a.FileName, b.FileName) < 0;
    });
}

// Gives indices into Missing in ascending order. A row can stay selected after the filter has
// hidden it, so hidden rows are skipped and an action does not touch games the user cannot see.
QList<int> TFormArcadeVexa_IconsManager::SelectedMissing() const
{
    QList<int> rows;
    for (QTreeWidgetItem *item : MissingIconsList->selectedItems())
        if (!item->isHidden())
            rows << item->data(0, Qt::UserRole).toInt();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Carries out one of three placeholder actions: delete copies, copy the placeholder, or update
// existing copies. It picks the rows, lets the user uncheck some in a dialog, applies the action
// to the checked games and refills the list with the changed ones selected. Copy and update need a
// selection and an existing placeholder file; delete needs neither.
void TFormArcadeVexa_IconsManager::RunNotWorkingIconAction(int mode)
{
    if (Missing.isEmpty())
        return;
    const QList<int> selected = SelectedMissing();
    if (mode != NotWorkingDelete && selected.isEmpty())
        return;
    const QStringList folders = Folders();
    // The folder is searched for again when none is known yet or when the file has gone from the
    // known one, for example after being moved between two actions.
    if (Placeholder.Folder.isEmpty() || !QFileInfo::exists(Placeholder.Path()))
        Placeholder.Folder = PlaceholderFolder(folders, Placeholder.Name);
    if (mode != NotWorkingDelete && Placeholder.Folder.isEmpty()) {
        ShowMessageBox(Caption, QStringLiteral("File not found"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    File ") + Placeholder.Name
                           + QStringLiteral(" was not found. This file is required for this feature to work properly! Cannot proceed..."));
        return;
    }
    const QList<int> rows = NotWorkingRows(Missing, mode, selected);
    if (rows.isEmpty())
        return;
    TFormArcadeVexa_DeleteNotWorkingIcons dialog(mode, SelectedSystem(), this);
    // Called when the user clicks Source, not now, so files added while the dialog is open are
    // found. The current hashes are merged first, because the files may have been edited since the
    // scan. The folders are captured by value.
    dialog.SourceFiles = [this, folders] {
        NotWorkingIconHashes.insert(LoadNotWorkingIconHashes(folders));
        return PlaceholderFiles(LoadNotWorkingIconHashes(folders), folders);
    };
    const GameIconSources sources(folders, false, {});
    // Picks the picture for a row by mode: the found copy for delete, the game's own icon for
    // copy, the placeholder for update. If there is none, the standard icon is used. The reference
    // to sources is fine because Fill uses this function only during its call.
    auto image = [this, mode, &sources](const IconGame &g) -> QIcon {
        if (mode == NotWorkingDelete)
            return QIcon(QPixmap::fromImage(LoadGameIconFile(g.FoundPath, 32)));
        const QImage own = mode == NotWorkingCopy ? LoadGameIconFile(sources.LocateInFolders(g.SetName, QString(), g.ArcadeSystem), 32)
                                                  : LoadGameIconFile(Placeholder.Path(), 32);
        if (!own.isNull())
            return QIcon(QPixmap::fromImage(own));
        return w_->Icons ? QIcon(w_->Icons->StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, 0, false), 32)) : QIcon();
    };
    // Fill returns false when the placeholder file is missing and has then shown its own message.
    if (!dialog.Fill(Missing, rows, Placeholder, image) || dialog.RowCount() == 0)
        return;
    const int result = dialog.exec();
    // Taken over even when the dialog is cancelled, so a source chosen there is still set the next
    // time.
    Placeholder = dialog.Placeholder();
    if (result != QDialog::Accepted)
        return;
    const QList<int> checked = dialog.CheckedRows();
    if (checked.isEmpty())
        return;
    // Copies of the placeholder as it was at the scan and as it is now both count as placeholders.
    QHash<QString, QString> placeholders = NotWorkingIconHashes;
    // insert merges the second hash into the first; the member itself is left alone until the
    // action is done.
    placeholders.insert(LoadNotWorkingIconHashes(folders));
    QList<int> changed;
    for (int index : checked) {
        IconGame &g = Missing[index];
        // Worked out before the action and before the entry changes, so the path belongs to the
        // state the action starts from.
        const QString target = NotWorkingTarget(folders, g);
        // A game whose action fails is skipped: its entry keeps its flag and path, and it is not
        // among the rows selected afterwards.
        if (!ApplyNotWorkingAction(mode, folders, g, Placeholder, placeholders))
            continue;
        // The entry is brought in line with the disk, so no new scan is needed: after a delete it
        // has no file and no mark, after a copy or update it is marked and points to the target.
        g.NotWorking = mode != NotWorkingDelete;
        g.FoundPath = mode == NotWorkingDelete ? QString() : target;
        changed << index;
    }
    if (mode != NotWorkingDelete)
        NotWorkingIconHashes.insert(LoadNotWorkingIconHashes(folders));
    // The refill drops the old rows and their selection. The indices in changed are still right,
    // since Missing was neither reordered nor shortened, and the loop below uses them to select
    // the rows again.
    FillMissingList();
    for (int row = 0; row < MissingIconsList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = MissingIconsList->topLevelItem(row);
        item->setSelected(changed.contains(item->data(0, Qt::UserRole).toInt()));
    }
}

// Renames the one selected icon together with its history, after asking. An empty result of
// CheckedIconRename ends the call, and so does any answer but Yes. The user is told beforehand
// when a file of the new name exists.
void TFormArcadeVexa_IconsManager::RenameSelectedIcon(const QString &typed)
{
    const QList<int> rows = SelectedNotUsed();
    if (rows.size() != 1)
        return;
    NotUsedIcon &icon = NotUsed[rows[0]];
    const QString name = CheckedIconRename(typed, icon.FileName);
    if (name.isEmpty())
        return;
    QString text = QStringLiteral("    Rename file\r\nFrom %1\r\nTo      %2").arg(icon.Path(), icon.Folder + name);
    if (QFileInfo::exists(icon.Folder + name))
        text += QStringLiteral("\r\n\r\n    File %1 already exists. Both .ico and .txt history will be overwritten.").arg(icon.Folder + name);
    text += QStringLiteral("\r\n\r\nAre you sure you want to continue ?");
    if (ShowMessageBox(QStringLiteral("Rename File"), QStringLiteral("A filename is about to be changed."), -1, MessageIconQuestion, 1,
                       0, text) != MessageResultYes)
        return;
    // Copied because icon is a reference into NotUsed and its FileName changes below, while the
    // history still needs the old name.
    const QString oldName = icon.FileName;
    QStringList history = LoadIconHistory(oldName);
    if (MoveIconFile(icon.Path(), icon.Folder + name)) {
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (ok)").arg(oldName, name));
        icon.FileName = name;
        // The history goes under the new name, with the old name passed along; after a failed move
        // it is saved under the old name instead, with a line saying so.
        SaveIconHistory(name, history, oldName);
    } else {
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (failed)").arg(oldName, name));
        SaveIconHistory(oldName, history);
        ShowMessageBox(Caption, QStringLiteral("Failed to rename file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file could not be renamed. Make sure the file is not being used by another application."));
    }
    FillNotUsedList();
}

// Moves the selected files and drops those that moved from the list; a file that could not be
// moved stays listed.
void TFormArcadeVexa_IconsManager::MoveSelectedToFolder(const QString &folderIn)
{
    // Paths are made by plain joining, so the slash is needed: "D:/old" becomes "D:/old/", and a
    // file lands in the folder, not beside it under a merged name.
    const QString folder = folderIn.endsWith(QLatin1Char('/')) ? folderIn : folderIn + QLatin1Char('/');
    QList<int> rows = SelectedNotUsed();
    // From high to low, so that a removal does not shift the rows still to come.
    std::sort(rows.rbegin(), rows.rend());
    for (int r : rows) {
        NotUsedIcon &icon = NotUsed[r];
        if (!MoveIconFile(icon.Path(), folder + icon.FileName))
            continue;
        QStringList history = LoadIconHistory(icon.FileName);
        history << IconHistoryLine(QStringLiteral("File moved from \"%1\" to \"%2\" folder").arg(icon.Folder, folder));
        SaveIconHistory(icon.FileName, history);
        // Has to be the last step: icon refers into this list and must not be used once the entry
        // is removed.
        NotUsed.removeAt(r);
    }
    FillNotUsedList();
}

// Adds the selected names to the excluded list and takes them out of the shown one; the files are
// not touched. Names are compared in lower case, so "Pacman.ico" is not added when "pacman.ico" is
// there. Folders are not stored.
void TFormArcadeVexa_IconsManager::AddSelectedToExcludedList()
{
    QList<int> rows = SelectedNotUsed();
    std::sort(rows.rbegin(), rows.rend());
    const QSet<QString> present = LowerCaseSet(ExcludeList);
    for (int r : rows) {
        if (!present.contains(NotUsed[r].FileName.toLower()))
            ExcludeList << NotUsed[r].FileName;
        NotUsed.removeAt(r);
    }
    SaveIconExcludeList(ExcludeList);
    FillNotUsedList();
}

// The dialog works on its own text, so cancelling changes nothing. The not-used list on screen
// stays as it is; the new names take effect at the next scan.
void TFormArcadeVexa_IconsManager::EditExcludedList()
{
    TFormArcadeVexa_ExcludedList dialog(ExcludeList, this);
    if (dialog.exec() == QDialog::Accepted) {
        ExcludeList = dialog.Names();
        SaveIconExcludeList(ExcludeList);
    }
}

// Finds the single selected game in the main window's list, selects it there and runs it. A game
// that is not loaded, or is hidden by the main filters, gives a message instead.
void TFormArcadeVexa_IconsManager::PlaySelectedGame()
{
    const QList<QTreeWidgetItem *> selected = MissingIconsList->selectedItems();
    if (selected.size() != 1 || !w_->Games)
        return;
    const IconGame &g = Missing[selected[0]->data(0, Qt::UserRole).toInt()];
    for (size_t i = 0; i < w_->Games->Items.size(); ++i) {
        const TEasyGameInfo &item = w_->Games->Items[i];
        // The set name alone is not enough, as the same name can occur in another system or
        // software list; the three fields together pick the entry.
        if (item.SetName == g.SetName && item.ArcadeSystem == g.ArcadeSystem && item.SoftwareList == g.SoftwareList) {
            // Tested before selecting, because the main list must have a row for the game. The
            // index counts in Items, not in the rows shown.
            if (!w_->GamesModel->IsItemShown(int(i))) {
                ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                               QStringLiteral("    The game is not visible in main games list, probably due to selected games filters."));
                return;
            }
            w_->SelectGameItem(int(i));
            w_->RunSelectedGame();
            return;
        }
    }
    ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                   QStringLiteral("    Could not find the game in main games list. For this feature to work, the game must be valid "
                                  "and visible on the main screen. Make sure that the games list for this system is loaded."));
}

// Keeps one window at a time: a second call brings the open one to the front, with its scan
// results intact.
void ShowIconsManager(TFormMain *window)
{
    QPointer<TFormArcadeVexa_IconsManager> &instance = Instance();
    if (!instance)
        instance = new TFormArcadeVexa_IconsManager(window);
    instance->show();
    instance->raise();
    instance->activateWindow();
}

TFormArcadeVexa_ExcludedList::TFormArcadeVexa_ExcludedList(const QStringList &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeVexa_ExcludedList"));
    setWindowTitle(QStringLiteral("Excluded List for Not Used Vexa_ Icons"));
    auto *layout = new QVBoxLayout(this);
    ExcludedFiles = new QPlainTextEdit;
    ExcludedFiles->setPlainText(names.join(QLatin1Char('\n')));
    layout->addWidget(ExcludedFiles, 1);
    layout->addWidget(new QLabel(QStringLiteral(
        "Edit text above. Listed files will never be added into the icons list. Icon filenames only... do NOT add folders!")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Close and update the excluded list"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Close without updating"));
    layout->addWidget(buttons);
    // OK closes the dialog only when at least one usable name is left; with none it stays open and
    // the old list remains.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!Names().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the names from the text at each call, both for the OK test and for the caller after the
// dialog has closed. "  pacman.ico " gives "pacman.ico"; "icons/pacman.ico" and blank lines are
// dropped.
QStringList TFormArcadeVexa_ExcludedList::Names() const
{
    QStringList names;
    for (const QString &line : ExcludedFiles->toPlainText().split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        // File names only: a line with a folder is not a name the scan can match.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
            names << name;
    }
    return names;
}

// ---- "Not Working" icons dialog ------------------------------------------------------------------

namespace {

const QString NotWorkingCaption = QStringLiteral("\"Not Working\" Icons");
// CheckedRows, RowChanged and SourceClick tell the placeholder row from the games by this value
// alone.
constexpr int RowIndexRole = Qt::UserRole;   // index into the missing list; -1 for the placeholder row

QString DialogActionCaption(int mode)
{
    return mode == NotWorkingCopy ? QStringLiteral("Copy Files") : mode == NotWorkingUpdate ? QStringLiteral("Update Files")
                                                                                            : QStringLiteral("Delete Files");
}

}   // namespace

// Builds the window for one mode; the rows come later through Fill, which has to run before exec.
// The mode is clamped to 0..2 because it indexes the title prefixes, whose order therefore has to
// follow the mode values.
TFormArcadeVexa_DeleteNotWorkingIcons::TFormArcadeVexa_DeleteNotWorkingIcons(int mode, int arcadeSystem, QWidget *parent)
    : QDialog(parent), mode_(std::clamp(mode, 0, 2))
{
    setObjectName(QStringLiteral("FormArcadeVexa_DeleteNotWorkingIcons"));
    setProperty("Tag", arcadeSystem);
    static const char *const prefixes[] = {"Delete ", "Copy ", "Update "};
    setWindowTitle(QString::fromLatin1(prefixes[mode_]) + NotWorkingCaption);
    auto *layout = new QVBoxLayout(this);
    NotWorkingIcons = new QTreeWidget;
    NotWorkingIcons->setObjectName(QStringLiteral("NotWorkingIcons"));
    NotWorkingIcons->setRootIsDecorated(false);
    NotWorkingIcons->setIconSize(QSize(32, 32));
    NotWorkingIcons->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                                      QStringLiteral("Driver Name"), QStringLiteral("Driver Status")});
    NotWorkingIcons->setColumnWidth(0, 300);
    layout->addWidget(NotWorkingIcons, 1);
    auto *bottom = new QHBoxLayout;
    LabelHotkeys = new QLabel(QStringLiteral("\"SPACE\": Check/Uncheck   \"ESC\": Cancel   \"ENTER\": ") + DialogActionCaption(mode_));
    LabelHotkeys->setObjectName(QStringLiteral("LabelHotkeys"));
    LabelHotkeys->setProperty("Tag", mode_);
    bottom->addWidget(LabelHotkeys, 1);
    ButtonSource = new QPushButton(QStringLiteral("Source"));
    ButtonSource->setObjectName(QStringLiteral("ButtonSource"));
    ButtonSource->setToolTip(QStringLiteral("Click here to change the .ico source"));
    // Deleting uses no source file, so there is nothing to choose in that mode.
    ButtonSource->setEnabled(mode_ != NotWorkingDelete);
    // Buttons in a dialog are auto-default and would take over Enter when focused; with this off,
    // Enter stays with the action button.
    ButtonSource->setAutoDefault(false);
    ButtonAction = new QPushButton(DialogActionCaption(mode_));
    ButtonAction->setObjectName(QStringLiteral("ButtonAction"));
    ButtonAction->setToolTip(mode_ == NotWorkingCopy     ? QStringLiteral("Click here to copy \"zzz\" icon to checked games")
                             : mode_ == NotWorkingUpdate ? QStringLiteral("Click here to update \"zzz\" icon to checked games")
                                                         : QStringLiteral("Click here to delete checked files"));
    ButtonAction->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Click here to cancel the operation"));
    ButtonCancel->setAutoDefault(false);
    for (QPushButton *b : {ButtonSource, ButtonAction, ButtonCancel})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    connect(ButtonAction, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonSource, &QPushButton::clicked, this, [this] { SourceClick(); });
    // The signal also comes for changes made by code, which is why Fill sets filling_ around its
    // work.
    connect(NotWorkingIcons, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { RowChanged(item); });
    // Enter confirms also while the list has the focus.
    connect(NotWorkingIcons, &QTreeWidget::itemActivated, this, [this] { ButtonAction->click(); });
    resize(760, 480);
}

// Shows one checked row per index in rows, in copy and update mode below a first row for the
// placeholder. Returns false, with a message, if those modes find no placeholder file. The image
// function is called during this call only and may be empty.
bool TFormArcadeVexa_DeleteNotWorkingIcons::Fill(const QList<IconGame> &missing, const QList<int> &rows,
                                                 const PlaceholderIcon &placeholder,
                                                 const std::function<QIcon(const IconGame &)> &image)
{
    placeholder_ = placeholder;
    NotWorkingIcons->clear();
    if (mode_ != NotWorkingDelete && !QFileInfo::exists(placeholder_.Path())) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File not found"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    Required file ") + placeholder_.Folder + placeholder_.Name
                           + QStringLiteral(" was not found. Cannot proceed..."));
        return false;
    }
    filling_ = true;
    if (mode_ != NotWorkingDelete) {
        auto *first = new QTreeWidgetItem(NotWorkingIcons, {mode_ == NotWorkingCopy ? QStringLiteral("!Icon To Copy")
                                                                                    : QStringLiteral("!Icon To Update"),
                                                            placeholder_.Name});
        // The placeholder is no game, so it carries -1 and has no check box; an index of 0 or more
        // would make it count as a game to change.
        first->setData(0, RowIndexRole, -1);
        first->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32))));
        first->setFlags(first->flags() & ~Qt::ItemIsUserCheckable);
        QFont italic = first->font(0);
        italic.setItalic(true);
        for (int c = 0; c < 2; ++c)
            first->setFont(c, italic);
    }
    for (int index : rows) {
        const IconGame &g = missing[index];
        auto *item = new QTreeWidgetItem(NotWorkingIcons, {g.Title, g.SetName, g.Parent, g.Driver, DriverStatusWord(g.DriverStatus)});
        // The row keeps the index into the caller's missing list, so the answer does not depend on
        // where the row stands here.
        item->setData(0, RowIndexRole, index);
        if (image)
            item->setIcon(0, image(g));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Everything starts checked: the user unchecks the games to leave alone.
        item->setCheckState(0, Qt::Checked);
    }
    filling_ = false;
    const int count = RowCount();
    // In copy mode 13 rows are the placeholder and 12 games, so the title ends in "[12 Games]";
    // delete mode has no placeholder row and counts files.
    setWindowTitle(mode_ == NotWorkingDelete ? QString::asprintf("%s - [%u Files]", qPrintable(windowTitle()), unsigned(count))
                                             : QString::asprintf("%s - [%u Games]", qPrintable(windowTitle()), unsigned(count)));
    if (NotWorkingIcons->topLevelItemCount() > 0)
        NotWorkingIcons->setCurrentItem(NotWorkingIcons->topLevelItem(0));
    return true;
}

int TFormArcadeVexa_DeleteNotWorkingIcons::RowCount() const
{
    // The max keeps an unfilled copy or update dialog, with no rows at all, from giving -1.
    return std::max(0, NotWorkingIcons->topLevelItemCount() - (mode_ == NotWorkingDelete ? 0 : 1));
}

// Returns indices into the missing list given to Fill, not row numbers. The placeholder row is
// left out by its negative index.
QList<int> TFormArcadeVexa_DeleteNotWorkingIcons::CheckedRows() const
{
    QList<int> rows;
    for (int r = 0; r < NotWorkingIcons->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = NotWorkingIcons->topLevelItem(r);
        const int index = item->data(0, RowIndexRole).toInt();
        if (index >= 0 && item->checkState(0) == Qt::Checked)
            rows << index;
    }
    return rows;
}

void TFormArcadeVexa_DeleteNotWorkingIcons::RowChanged(QTreeWidgetItem *item)
{
    // Rows being filled in, and the placeholder row, keep their colours.
    if (filling_ || item->data(0, RowIndexRole).toInt() < 0)
        return;
    // An unchecked row is ghosted; checking it again restores it.
    const bool on = item->checkState(0) == Qt::Checked;
    for (int c = 0; c < NotWorkingIcons->columnCount(); ++c)
        item->setForeground(c, on ? QBrush() : QBrush(QColor(128, 128, 128)));
}

// Lets the user pick another placeholder file and shows it in the list. Nothing is written to disk
// here: the choice only changes placeholder_, which the caller reads after the dialog closes.
void TFormArcadeVexa_DeleteNotWorkingIcons::SourceClick()
{
    if (!SourceFiles)
        return;
    const QList<PlaceholderFile> files = SourceFiles();
    if (files.isEmpty()) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("No files found."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    There are no files available in icons folder(s). Aborting..."));
        return;
    }
    TFormArcadeVexa_SelectIconFile chooser(placeholder_.Name, files, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const PlaceholderFile chosen = chooser.Chosen();
    // An empty name means that OK was pressed with no file selected; the name already in use, in
    // any case, is no change either.
    if (chosen.Name.isEmpty() || chosen.Name.compare(placeholder_.Name, Qt::CaseInsensitive) == 0)
        return;
    placeholder_.Name = chosen.Name;
    placeholder_.Folder = chosen.Folder;
    if (QTreeWidgetItem *first = NotWorkingIcons->topLevelItem(0); first && first->data(0, RowIndexRole).toInt() < 0) {
        first->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32))));
        first->setText(1, placeholder_.Name);
    }
    // The update mode shows the placeholder on every game.
    if (mode_ == NotWorkingUpdate) {
        const QIcon icon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32)));
        // Starts at 1 because row 0 is the placeholder, updated above.
        for (int r = 1; r < NotWorkingIcons->topLevelItemCount(); ++r)
            NotWorkingIcons->topLevelItem(r)->setIcon(0, icon);
    }
}

// Lists the files offered as placeholder with icon, size and date. It keeps its own copy of the
// files, and each item holds an index into it.
TFormArcadeVexa_SelectIconFile::TFormArcadeVexa_SelectIconFile(const QString &current, const QList<PlaceholderFile> &files,
                                                               QWidget *parent)
    : QDialog(parent), files_(files)
{
    setObjectName(QStringLiteral("FormArcadeVexa_SelectIconFile"));
    setWindowTitle(QStringLiteral("Select Icon Source File"));
    auto *layout = new QVBoxLayout(this);
    LabelCurrentSourceFile = new QLabel(QStringLiteral("Current Source File: ") + current);
    LabelCurrentSourceFile->setObjectName(QStringLiteral("LabelCurrentSourceFile"));
    layout->addWidget(LabelCurrentSourceFile);
    FilesListView = new QTreeWidget;
    FilesListView->setObjectName(QStringLiteral("FilesListView"));
    FilesListView->setRootIsDecorated(false);
    FilesListView->setIconSize(QSize(32, 32));
    FilesListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date / Time")});
    FilesListView->setColumnWidth(0, 220);
    for (int i = 0; i < files_.size(); ++i) {
        const PlaceholderFile &f = files_[i];
        auto *item = new QTreeWidgetItem(FilesListView, {f.Name, QLocale().formattedDataSize(f.Size),
                                                         QLocale().toString(f.Date, QLocale::ShortFormat)});
        item->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(f.Folder + f.Name, 32))));
        item->setToolTip(0, f.Folder + f.Name);
        item->setData(0, Qt::UserRole, i);
    }
    layout->addWidget(FilesListView, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Close and update selected file"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Close without updating selected file"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A current item need not be selected, so both are checked. Without a selected file
        // chosen_ keeps its start value, and SourceClick takes an empty name for no choice.
        if (const QTreeWidgetItem *item = FilesListView->currentItem(); item && item->isSelected())
            chosen_ = files_.value(item->data(0, Qt::UserRole).toInt());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Goes through the OK button, so a double click stores the file in the same way as pressing
    // OK.
    connect(FilesListView, &QTreeWidget::itemDoubleClicked, buttons, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
    resize(520, 360);
}
