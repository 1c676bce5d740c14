/*
 * Finds the games that have no icon file and the icon files no game uses, and lets the user act on
 * both lists. The scans copy the host's games, collect their results in locals and put them into
 * Missing and NotUsed only when nothing stopped them; the models read those lists by reference, so
 * each change to a list is followed by a refill or row update. Scans and batch icon actions go
 * through RunWork(), which holds the busy state and turns a close asked for meanwhile into a stop
 * and a later close. Pictures are looked up row by row as they are painted, through missingFiles_,
 * sources_ and the images_ cache, and missingFiles_ has to keep one entry per row of Missing.
 */
#include "ui/iconsmanager/uIconsManager.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/MainIniSettings.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "ui/iconsmanager/ManagerWindowParts.h"
#include "appearance/ShellHelpers.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/ProgramIcons.h"
#include "platform/NaturalCompare.h"
#include "platform/UserInputDuringWaits.h"
#include "core/AtomicFileWriter.h"
#include "core/BusyGuard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The one window, if there is any. It deletes itself when closed, which sets this pointer to null,
// so ShowIconsManager() knows to build a new one.
QPointer<TFormArcadeVexa_IconsManager> &Instance()
{
    static QPointer<TFormArcadeVexa_IconsManager> instance;
    return instance;
}

// The click runs `run` only while `owner` lives, since the connection ends with it. Auto-default
// is off, because a dialog would otherwise let Enter press one of these buttons.
QPushButton *Button(QHBoxLayout *row, const QString &text, QObject *owner, std::function<void()> run)
{
    auto *b = new QPushButton(text);
    b->setAutoDefault(false);
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, owner, std::move(run));
    return b;
}

}   // namespace

// `host` is taken by value and the base class is initialised first, so host.Window is read before
// the host is moved into host_.
TFormArcadeVexa_IconsManager::TFormArcadeVexa_IconsManager(IconsManagerHost host) : QDialog(host.Window), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormArcadeVexa_IconsManager"));
    setWindowTitle(IconsManagerCaption());
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(790);
    images_ = new IconFileCache(this);
    // Gathers bursts of loaded pictures into one repaint: each Ready starts the 30 ms again.
    // Pictures ready at 0, 10 and 20 ms give a single repaint at about 50 ms.
    imagesTimer_ = new QTimer(this);
    imagesTimer_->setSingleShot(true);
    imagesTimer_->setInterval(30);
    connect(images_, &IconFileCache::Ready, imagesTimer_, [this] { imagesTimer_->start(); });
    connect(imagesTimer_, &QTimer::timeout, this, [this] {
        MissingModel->ImagesChanged();
        NotUsedModel->ImagesChanged();
    });

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SystemSelect = new QComboBox;
    SystemSelect->setObjectName(QStringLiteral("SystemSelectLabel"));
    SystemSelect->setToolTip(QStringLiteral("Click here to select a system"));
    // System 0 is left out. The number travels as the item's data, so the box's index 0 stands for
    // system 1 and SelectedSystem() must read the data, not the index.
    for (int system = 1; system < ArcadeSystemCount; ++system)
        SystemSelect->addItem(QIcon(host_.StandardIcon(SystemIconShownIndex(system, false), 24)),
                              ArcadeSystemTitle(system), system);
    top->addWidget(SystemSelect, 1);
    Button(top, QStringLiteral("Scan Missing"), this, [this] { ScanMissingIcons(); });
    Button(top, QStringLiteral("Scan Not Used"), this, [this] { ScanNotUsedIcons(); });
    Button(top, QStringLiteral("Scan Both"), this, [this] { ScanBoth(); });
    Button(top, QStringLiteral("Delete Not Used Icons"), this, [this] { DeleteNotUsedIcons(); });
    Button(top, QStringLiteral("Help"), this, [this] { ShowHelp(); })->setToolTip(QStringLiteral("How do I use this thing ? :)"));
    layout->addLayout(top);

    MainSplitter = new QSplitter(Qt::Horizontal);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    NotUsedCountLabel = new QLabel(QStringLiteral(" Not Used Icons: 0"));
    // The model holds a reference to NotUsed, not a copy. Code that adds, removes or reorders
    // files there has to call FillNotUsedList() before the view asks for rows again.
    NotUsedModel = new NotUsedIconsModel(NotUsed, this);
    NotUsedModel->Image = [this](int row) { return NotUsedImage(row); };
    NotUsedIconsList = new QListView;
    NotUsedIconsList->setObjectName(QStringLiteral("NotUsedIconsList"));
    NotUsedIconsList->setModel(NotUsedModel);
    NotUsedIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NotUsedIconsList->setIconSize(QSize(32, 32));
    // Rows of one size: laying the list out asks no file for its picture.
    NotUsedIconsList->setUniformItemSizes(true);
    NotUsedIconsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NotUsedIconsList->setItemDelegate(new NotUsedIconTileDelegate(NotUsedIconsList));
    HistoryView = new QPlainTextEdit;
    HistoryView->setObjectName(QStringLiteral("HistoryView"));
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
    auto *countRow = new QHBoxLayout;
    MissingCountLabel = new QLabel(QStringLiteral("Missing Game Icons: 0"));
    countRow->addWidget(MissingCountLabel, 1);
    OptionsMissingGameIconsButton = new QPushButton(QStringLiteral("Options"));
    OptionsMissingGameIconsButton->setObjectName(QStringLiteral("OptionsMissingGameIconsButton"));
    OptionsMissingGameIconsButton->setAutoDefault(false);
    countRow->addWidget(OptionsMissingGameIconsButton);
    // A row of this model is an index into Missing. The proxy filters and sorts on top of it, so a
    // row of either view has to be mapped back before it is used on Missing or missingFiles_.
    MissingModel = new MissingIconsModel(Missing, this);
    MissingModel->Image = [this](int row) { return MissingImage(row); };
    MissingProxy = new MissingIconsProxy(Missing, this);
    MissingProxy->setSourceModel(MissingModel);
    MissingIconsList = new QTreeView;
    MissingIconsList->setObjectName(QStringLiteral("MissingIconsList"));
    MissingIconsList->setModel(MissingProxy);
    MissingIconsList->setRootIsDecorated(false);
    MissingIconsList->setUniformRowHeights(true);
    MissingIconsList->setSortingEnabled(true);
    // Turning sorting on sorts by the header's current column at once. Column -1 takes that back:
    // the games stand in the order of the scan until a header is clicked.
    MissingIconsList->sortByColumn(-1, Qt::AscendingOrder);
    MissingIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissingIconsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MissingIconsList->header()->setStretchLastSection(false);
    // Needs the model set already, as the header has no section 8 without it. This last column
    // keeps a fixed width; the eight before it are the ones whose widths are loaded and saved.
    MissingIconsList->header()->setSectionResizeMode(MissingIconsModel::ColumnCount - 1, QHeaderView::Fixed);
    // The signal also comes for widths set by code, not just for a dragged header, which is why
    // MissingColumnResized() needs its guard flag.
    connect(MissingIconsList->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { MissingColumnResized(column, size); });
    MissingIconsTiles = new QListView;
    MissingIconsTiles->setObjectName(QStringLiteral("MissingIconsTiles"));
    MissingIconsTiles->setModel(MissingProxy);
    // Both views share one selection, so switching between them keeps the picked games. It has to
    // follow setModel(), which gives a view a selection model of its own.
    MissingIconsTiles->setSelectionModel(MissingIconsList->selectionModel());
    MissingIconsTiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissingIconsTiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MissingIconsTiles->setViewMode(QListView::ListMode);
    MissingIconsTiles->setFlow(QListView::LeftToRight);
    MissingIconsTiles->setWrapping(true);
    // The tiles flow into as many columns as fit, and are laid out again when the list changes its
    // width.
    MissingIconsTiles->setResizeMode(QListView::Adjust);
    MissingIconsTiles->setUniformItemSizes(true);
    MissingIconsTiles->setItemDelegate(new MissingIconTileDelegate(MissingIconsTiles));
    MissingViews = new QStackedWidget;
    MissingViews->addWidget(MissingIconsList);
    MissingViews->addWidget(MissingIconsTiles);
    rightLayout->addLayout(countRow);
    rightLayout->addWidget(MissingViews, 1);
    MainSplitter->addWidget(left);
    MainSplitter->addWidget(right);
    MainSplitter->setChildrenCollapsible(false);
    layout->addWidget(MainSplitter, 1);

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(MissingIconsList), static_cast<QAbstractItemView *>(MissingIconsTiles)})
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { PlaySelectedGame(); });
    // The selection model is the one setModel() created above; setting another model later would
    // lose this connection.
    connect(NotUsedIconsList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowHistory(); });

    // The settings have to be loaded before the last call here, which takes the view mode from
    // settings_. Setting the mode to its own stored value is not idle: it gives the lists their
    // icon size, row height and visible page for the first time.
    ExcludeList = LoadIconExcludeList();
    ForceFolders(IconHistoryFolder());
    LoadWindowSettings();
    BuildMissingOptionsMenu();
    BuildMissingMenu();
    BuildNotUsedMenu();
    SetMissingViewMode(settings_.MissingViewMode);
}

TFormArcadeVexa_IconsManager::~TFormArcadeVexa_IconsManager()
{
    // The models ask this window for pictures while they are taken down.
    MissingModel->Image = nullptr;
    NotUsedModel->Image = nullptr;
}

// Fills settings_ and the public search and sort switches from the ini file, tells the user which
// values were out of range, and gives the window its place. The splitters wait for showEvent(),
// since their limits depend on the window's real size.
void TFormArcadeVexa_IconsManager::LoadWindowSettings()
{
    QStringList outOfRange;
    settings_ = LoadIconsManagerSettings(IniFile(GetExtrasIniFile()), &outOfRange);
    ShowSettingsOutOfRange(windowTitle(), GetExtrasIniFile(), outOfRange);
    SearchCloneGames = settings_.SearchCloneGames;
    SearchSoftlistGames = settings_.SearchSoftlistGames;
    SortByDateTime = settings_.SortByDateTime;
    RestoreManagerWindowPlace(this, settings_, QSize(790, 200));
    // No column gets narrower than 20 pixels. The resize handler is active here and levels columns
    // 2 to 4, so the last one set wins: stored widths of 100, 120 and 90 leave all three at 90.
    for (int c = 0; c < 8; ++c)
        MissingIconsList->setColumnWidth(c, std::max(20, settings_.ColumnWidths[size_t(c)]));
}

// Gathers the window's current state into settings_ and writes it. False means the file is
// read-only, in which case settings_ is left untouched, or that the update failed.
bool TFormArcadeVexa_IconsManager::SaveWindowSettings()
{
    const QString file = GetExtrasIniFile();
    if (IsReadOnlyFileW(file))
        return false;
    // While the window is maximised this stores just that fact and leaves the earlier size and
    // position, so they are still there to return to.
    KeepManagerWindowPlace(this, settings_);
    // A splitter's place is the size of its first pane; if the splitter reports no sizes, the
    // stored value stays.
    settings_.MainSplitterPos = MainSplitter->sizes().value(0, settings_.MainSplitterPos);
    settings_.HistorySplitterPos = HistorySplitter->sizes().value(0, settings_.HistorySplitterPos);
    settings_.SearchCloneGames = SearchCloneGames;
    settings_.SearchSoftlistGames = SearchSoftlistGames;
    settings_.SortByDateTime = SortByDateTime;
    for (int c = 0; c < 8; ++c)
        settings_.ColumnWidths[size_t(c)] = MissingIconsList->columnWidth(c);
    IniFile ini(file);
    SaveIconsManagerSettings(ini, settings_);
    return ini.UpdateFile();
}

// The menus are styled at each show, while the splitter places and the maximised state are applied
// once, so showing the window again does not undo what the user has dragged since.
void TFormArcadeVexa_IconsManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    StyleMenus();
    if (shown_)
        return;
    shown_ = true;
    // The splitters take their stored places once the window has its size, so the places do not
    // drift by the margins at every opening.
    const int main = std::clamp(settings_.MainSplitterPos, 50, std::max(50, MainSplitter->width() - 100));
    // The first pane keeps at least 50 pixels and leaves 100 to the rest. In a splitter 790 wide
    // with a handle of 5, a stored place of 900 becomes 690 and the right pane gets 790 - 5 - 690
    // = 95.
    MainSplitter->setSizes({main, std::max(50, MainSplitter->width() - MainSplitter->handleWidth() - main)});
    // The same over the height, with 50 pixels left below. At a height of 400 and a handle of 5, a
    // stored 390 becomes 350 and the lower pane asks for max(50, 45) = 50; the splitter fits such
    // sizes to its real height itself.
    const int history = std::clamp(settings_.HistorySplitterPos, 50, std::max(50, HistorySplitter->height() - 50));
    HistorySplitter->setSizes({history, std::max(50, HistorySplitter->height() - HistorySplitter->handleWidth() - history)});
    if (settings_.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormArcadeVexa_IconsManager::closeEvent(QCloseEvent *event)
{
    // Work under way stops first; the window closes once it has returned.
    if (working_) {
        // stopWork_ makes the running scan end at its next progress call, and closeAfterWork_
        // makes RunWork() ask for the close again. Closing now would delete the window under the
        // work's own calls.
        stopWork_ = true;
        closeAfterWork_ = true;
        event->ignore();
        return;
    }
    // A minimised window is not closed (it could not show what it asks on the way).
    if (isMinimized()) {
        event->ignore();
        return;
    }
    // The base class closes a visible dialog through reject(), which ends in done() below, and
    // that is where the settings are saved.
    QDialog::closeEvent(event);
}

// Escape arrives here through reject() without a close event, so the check for running work is
// needed a second time.
void TFormArcadeVexa_IconsManager::done(int result)
{
    if (working_) {
        stopWork_ = true;
        closeAfterWork_ = true;
        return;
    }
    // Saved before the base hides the dialog, and only while it is visible, so that finishing a
    // dialog already hidden does not write the settings again.
    if (isVisible())
        SaveWindowSettings();
    QDialog::done(result);
}

// Runs `work` at once, in this call, as the window's one piece of work. True means it ran to its
// end with no stop asked for; false means it was refused because something else is busy, was
// stopped, or a close is waiting. Callers use the result to hold back their closing messages.
bool TFormArcadeVexa_IconsManager::RunWork(const std::function<void()> &work)
{
    // Work inside work, such as the two scans of ScanBoth(), joins the outer one: no second guard,
    // no reset of the stop flag, and nothing is begun once a stop has been asked for.
    if (working_) {
        if (!WorkStopped())
            work();
        return !WorkStopped();
    }
    // Tested before the guard below exists, because from then on IsBusy() reports this very work.
    if (IsBusy())
        return false;
    working_ = true;
    stopWork_ = false;
    {
        // The inner block ends the busy state before the deferred close is handled.
        const BusyGuard busy;
        work();
    }
    working_ = false;
    // Takes the request and clears it in one step, so it cannot carry over to a later run.
    if (std::exchange(closeAfterWork_, false)) {
        // From the event loop, once the caller has returned too.
        QTimer::singleShot(0, this, [this] { close(); });
        return false;
    }
    return !WorkStopped();
}

// Once a deferred close has been seen the answer stays true, even if the deferral ends, until the
// next outermost RunWork() clears stopWork_. All steps of one piece of work therefore agree that
// it was stopped.
bool TFormArcadeVexa_IconsManager::WorkStopped()
{
    stopWork_ = stopWork_ || IsCloseDeferred();
    return stopWork_;
}

// The status window's part is called first because it lets events through at every 256th item, and
// a close may arrive right there. It returns true each time, so a stop comes from WorkStopped()
// alone.
ScanProgress TFormArcadeVexa_IconsManager::WorkProgress()
{
    const ScanProgress shown = StatusWindowProgress();
    return [this, shown](qsizetype done, qsizetype total) { return shown(done, total) && !WorkStopped(); };
}

// Reads the system number stored with the item; with no current item the result is 0.
int TFormArcadeVexa_IconsManager::SelectedSystem() const { return SystemSelect->currentData().toInt(); }

QStringList TFormArcadeVexa_IconsManager::Folders() const
{
    return host_.IconFolders();
}

// Copies the host's items whose GameKind is 0 and gives an empty list when the host has no games.
// As items are skipped, a position here is not a position in the host's list, so
// PlaySelectedGame() has to search for its game again.
QList<IconGame> TFormArcadeVexa_IconsManager::GamesOfList() const
{
    QList<IconGame> games;
    if (!host_.Games)
        return games;
    for (const TEasyGameInfo &item : host_.Games->Items) {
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
        g.Availability = item.Availability;
        games << g;
    }
    return games;
}

// Makes sure that there is an icons folder and at least one .ico file to work with, asking the
// user for a folder if needed. False means the scan must not begin; the user has then declined,
// left the folder unchanged, or been told that no icons were found.
bool TFormArcadeVexa_IconsManager::CheckIconFoldersReady()
{
    while (host_.IconsFolder.trimmed().isEmpty() || Folders().isEmpty()) {
        if (ShowMessageBox(IconsManagerCaption(), IconsManagerCaption(), -1, MessageIconError, 0, 1,
                           QStringLiteral("No folder is selected for Vexa_ icons. Would you like to select one now ?"))
            != MessageResultYes)
            return false;
        // Copied before the call, which may change the host's folder. An unchanged value is taken
        // as a cancelled choice and ends the loop; a changed one is tested again by the loop's
        // condition.
        const QString before = host_.IconsFolder;
        host_.SelectIconsFolder();
        // The user left the folder unset: ask no more.
        if (host_.IconsFolder == before)
            return false;
    }
    // One .ico file directly in any folder, or in its "icons/" subfolder, is enough. The
    // subfolder's name is simply appended, so the folders have to end with a separator.
    for (const QString &folder : Folders())
        if (!QDir(folder).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty()
            || !QDir(folder + QStringLiteral("icons/")).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty())
            return true;
    ShowMessageBox(IconsManagerCaption(), QStringLiteral("Folder is empty."), -1, MessageIconWarning, 0, 2,
                   QStringLiteral("    No icons could be found in icons folder. Vexa_ icons manager only works with unzipped icons.\r\n"
                                  "    Please make sure the folder exists and there are .ico files in there."));
    return false;
}

// The folder check is made once for both scans, and one status window stands over the two of them.
void TFormArcadeVexa_IconsManager::ScanBoth()
{
    if (!host_.Games || host_.Games->Items.empty() || IsBusy() || !CheckIconFoldersReady())
        return;
    RunWork([this] {
        const ManagerScanStatus status(this, true, IconsManagerCaption());
        // Called with false, because this work already makes IsBusy() true and the checks for a
        // button press would refuse to start. If the first scan is stopped, the second does
        // nothing, as its nested RunWork() sees the stop.
        ScanMissingIcons(false);
        ScanNotUsedIcons(false);
    });
}

// Finds the games of the selected system without an icon and replaces Missing with them.
// `fromButton` is false within ScanBoth(), which has made the checks and owns the status window;
// the closing message is then left out as well.
void TFormArcadeVexa_IconsManager::ScanMissingIcons(bool fromButton)
{
    if (!host_.Games || host_.Games->Items.empty() || (fromButton && (IsBusy() || !CheckIconFoldersReady())))
        return;
    const bool scanned = RunWork([this, fromButton] {
        const ManagerScanStatus status(this, fromButton, IconsManagerCaption());
        const QStringList folders = Folders();
        // Built afresh, so that icon files added since the last scan are seen. It stays local like
        // the other results until the scan is known to be complete.
        auto sources = std::make_shared<const GameIconSources>(folders, false, QStringList());
        MissingIconScanOptions options;
        options.ArcadeSystem = SelectedSystem();
        options.Clones = SearchCloneGames;
        options.DeviceSets = SearchDeviceSets;
        QHash<QString, QString> hashes = LoadNotWorkingIconHashes(folders);
        SetStatusMessage(QStringLiteral("Scanning for games with missing icons and validating \"not working\" icons."));
        QList<IconGame> missing = ::ScanMissingIcons(GamesOfList(), *sources, options, hashes, WorkProgress());
        // A stopped scan leaves the lists as they were.
        if (WorkStopped())
            return;
        // The sources go in before FillMissingList(), which keeps a set that is already there;
        // otherwise the new rows would look for their pictures through the old one.
        sources_ = std::move(sources);
        NotWorkingIconHashes = std::move(hashes);
        Missing = std::move(missing);
        FillMissingList();
        SetStatusMessage(QStringLiteral("Generating list of \"not working\" icons to delete."));
        // The placeholder copies of games that work now are offered for deletion at once.
        if (!WorkStopped())
            RunNotWorkingIconAction(NotWorkingDelete);
        // The action above may have changed which games count as not working, so the filter and
        // the count are worked out again.
        ApplyMissingGamesFilter();
    });
    // The status window belonged to the work and has closed by now, so the message does not
    // compete with it.
    if (scanned && fromButton && Missing.isEmpty())
        ShowMessageBox(IconsManagerCaption(), SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    Scan complete, but it seems that all games have icons. If you want to scan clone icons, "
                                      "make sure to select the \"Search Clone Icons\" check box."));
}

// Call after Missing was replaced or its games' icon files changed. It drops the cached pictures
// and the stored file of each row, then resets the model and counts again.
void TFormArcadeVexa_IconsManager::FillMissingList()
{
    // The actions may have rewritten icon files: every picture is looked up again.
    images_->Clear();
    if (!sources_)
        sources_ = std::make_shared<const GameIconSources>(Folders(), false, QStringList());
    // One slot per game, in the order of Missing: no value means not looked up yet, an empty
    // string means looked up and no file found, anything else is the file. The slots are made
    // before the model is reset, as the views may ask for pictures straight after.
    missingFiles_ = QList<std::optional<QString>>(Missing.size());
    MissingModel->Reset();
    ApplyMissingGamesFilter();
}

// The picture for a game without a usable icon file, chosen by its type, software list and
// availability, and grey where the main window's settings ask for it.
QIcon TFormArcadeVexa_IconsManager::StatusIcon(const IconGame &game, int size) const
{
    const bool grey = host_.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0;
    return QIcon(host_.StandardIcon(GetStatusIconIndex(game.IconType, game.SoftwareList, game.Availability, grey), size));
}

// Called for a row of Missing, not of the view. The file is searched for at the row's first
// painting and remembered in its slot, so later paints cost only a look into the cache.
QIcon TFormArcadeVexa_IconsManager::MissingImage(int row)
{
    // Both sizes are tested because Missing and missingFiles_ are changed one after the other; a
    // row outside either gets an empty picture.
    if (row < 0 || row >= Missing.size() || row >= missingFiles_.size())
        return {};
    const IconGame &game = Missing[row];
    const int size = MissingViewIconSize(settings_.MissingViewMode);
    std::optional<QString> &file = missingFiles_[row];
    if (!file && sources_)
        file = MissingGameIconFile(game, *sources_, settings_.ForceGameBiosIcons, settings_.ForceGameDriverIcons);
    // When the cache has no picture for the file, or only a null one, the status icon stands in.
    // The cache's Ready signal makes the views ask again.
    if (file && !file->isEmpty())
        if (const std::optional<QIcon> icon = images_->Find(*file, size); icon && !icon->isNull())
            return *icon;
    return StatusIcon(game, size);
}

QIcon TFormArcadeVexa_IconsManager::NotUsedImage(int row)
{
    if (row < 0 || row >= NotUsed.size())
        return {};
    const std::optional<QIcon> icon = images_->Find(NotUsed[row].Path(), 32);
    return icon ? *icon : QIcon();
}

// Makes rows search for their icon file again, all of them or just the selected ones. The file
// sources are renewed in both cases, so icons created since are found.
void TFormArcadeVexa_IconsManager::ReloadMissingIcons(bool selectedOnly)
{
    sources_ = std::make_shared<const GameIconSources>(Folders(), false, QStringList());
    const QList<int> rows = selectedOnly ? SelectedMissing() : QList<int>();
    for (int row = 0; row < missingFiles_.size(); ++row)
        if (!selectedOnly || rows.contains(row)) {
            // Without this an icon edited under the same name would keep its old picture, because
            // the cache goes by path.
            if (missingFiles_[row] && !missingFiles_[row]->isEmpty())
                images_->Forget(*missingFiles_[row]);
            missingFiles_[row].reset();
        }
    MissingModel->ImagesChanged();
}

void TFormArcadeVexa_IconsManager::SetMissingViewMode(int mode)
{
    mode = std::clamp(mode, 0, 2);
    // Compared before settings_ takes the new mode; afterwards both sides would be the same. The
    // pictures are asked for again only if the size differs, and MissingImage() then reads that
    // size from settings_.
    const bool sizeChanged = MissingViewIconSize(mode) != MissingViewIconSize(settings_.MissingViewMode);
    settings_.MissingViewMode = mode;
    const int size = MissingViewIconSize(mode);
    MissingIconsList->setIconSize(QSize(size, size));
    // The report rows take their height from the style sheet: the pictures leave the same margin.
    MissingIconsList->setStyleSheet(QStringLiteral("QTreeView#MissingIconsList::item { height: %1px; }").arg(MissingViewRowHeight(mode)));
    MissingIconsTiles->setIconSize(QSize(32, 32));
    // Every mode but MissingTiles32 shows the report list; those modes differ in icon size and row
    // height.
    MissingViews->setCurrentWidget(mode == MissingTiles32 ? static_cast<QWidget *>(MissingIconsTiles) : MissingIconsList);
    if (sizeChanged)
        MissingModel->ImagesChanged();
}

void TFormArcadeVexa_IconsManager::SetForceIcons(bool bios, bool driver)
{
    settings_.ForceGameBiosIcons = bios;
    settings_.ForceGameDriverIcons = driver;
    // The files remembered per row were chosen under the old switches, so all of them have to be
    // searched for again.
    ReloadMissingIcons(false);
}

void TFormArcadeVexa_IconsManager::RestoreColumnsSizes()
{
    // With the flag set each default width stands by itself. Without it the resize handler would
    // level columns 2 to 4 at every step, and all three would end at column 4's default.
    resizingColumns_ = true;
    for (int c = 0; c < 8; ++c)
        MissingIconsList->setColumnWidth(c, DefaultMissingColumnWidths[size_t(c)]);
    resizingColumns_ = false;
}

// Dragging column 3 to 120 pixels sets columns 2 and 4 to 120 too. Those calls raise the same
// signal again, and the flag stops them from starting another round.
void TFormArcadeVexa_IconsManager::MissingColumnResized(int column, int newSize)
{
    // "Clone of", "Bios Name" and "Driver Name" keep one width.
    if (resizingColumns_ || column < 2 || column > 4)
        return;
    resizingColumns_ = true;
    for (int c = 2; c <= 4; ++c)
        if (c != column)
            MissingIconsList->setColumnWidth(c, newSize);
    resizingColumns_ = false;
}

// Has to follow each change to Missing or to the NotWorking marks: the proxy filters and sorts
// anew, and the label counts the rows that pass the filter, not the size of Missing. Under filters
// 5 and 6 the caption names the games with "not working" icons instead.
void TFormArcadeVexa_IconsManager::ApplyMissingGamesFilter()
{
    MissingProxy->invalidate();
    const int filter = MissingProxy->GamesFilter();
    MissingCountLabel->setText((filter == 5 || filter == 6 ? QStringLiteral("Games With \"Not Working\" Icons")
                                                           : QStringLiteral("Missing Game Icons"))
                               + QStringLiteral(": ") + QString::number(MissingProxy->rowCount()));
}

// Indexes into Missing in ascending order, whatever the view's sorting. Callers that remove
// entries rely on that order and walk it backwards.
QList<int> TFormArcadeVexa_IconsManager::SelectedMissing() const { return SelectedSourceRows(MissingIconsList, MissingProxy); }

void TFormArcadeVexa_IconsManager::SelectMissingRows(const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = MissingProxy->mapFromSource(MissingModel->index(row, 0));
        // A game hidden by the filter has no row in the proxy and is passed over.
        if (index.isValid())
            selection.select(index, index);
    }
    // Replaces the old selection. The Rows flag widens each index to its whole row, which
    // SelectedMissing() needs, since selectedRows() reports only rows selected in every column.
    MissingIconsList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Takes the games off the list and touches no file; a new scan can bring them back.
void TFormArcadeVexa_IconsManager::RemoveSelectedMissing()
{
    const QList<int> rows = SelectedMissing();
    // From the last row to the first, so the indexes still to come stay right: with rows 2 and 5,
    // removing 5 leaves 2 where it was. Both lists lose the same entry to stay in step.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        Missing.removeAt(*it);
        missingFiles_.removeAt(*it);
    }
    MissingModel->Reset();
    ApplyMissingGamesFilter();
}

// Finds the icon files that no game uses, apart from the excluded names, and replaces NotUsed with
// them. A stopped scan leaves the list as it was and shows no message.
void TFormArcadeVexa_IconsManager::ScanNotUsedIcons(bool fromButton)
{
    if (!host_.Games || host_.Games->Items.empty() || (fromButton && (IsBusy() || !CheckIconFoldersReady())))
        return;
    // Tells two empty results apart: no icon files in the folders at all, or files of which none
    // is unused. The work runs within this call, so it may write to this local by reference.
    qsizetype found = 0;
    const bool scanned = RunWork([this, fromButton, &found] {
        const ManagerScanStatus status(this, fromButton, IconsManagerCaption());
        SetStatusMessage(QStringLiteral("Parsing games names."));
        const QList<IconGame> games = GamesOfList();
        SetStatusMessage(QStringLiteral("Building icons files list"));
        QList<NotUsedIcon> icons =
            ::ScanNotUsedIcons(games, Folders(), SelectedSystem(), LowerCaseSet(ExcludeList), WorkProgress(), &found);
        if (WorkStopped())
            return;
        NotUsed = std::move(icons);
        SortNotUsed();
        FillNotUsedList();
    });
    if (!scanned)
        return;
    if (found == 0) {
        QString folders;
        // Names the folders actually searched, with the subfolder of the selected system added to
        // each.
        for (const QString &folder : Folders())
            folders += QStringLiteral("\r\n    ") + folder + IconSubfolder(SelectedSystem());
        ShowMessageBox(IconsManagerCaption(), SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                       QStringLiteral("Could not find any icon files in the following folders.") + folders);
    } else if (NotUsed.isEmpty())
        ShowMessageBox(IconsManagerCaption(), SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("Scanning complete but nothing was found."));
}

// Call after files were added to, removed from or reordered in NotUsed. The history is refreshed
// by hand, because a model reset clears the selection without the signal that would do it.
void TFormArcadeVexa_IconsManager::FillNotUsedList()
{
    NotUsedModel->Reset();
    NotUsedCountLabel->setText(QStringLiteral(" Not Used Icons: ") + QString::number(NotUsed.size()));
    ShowHistory();
}

// The view shows the model without a proxy and GroupByFolder is off, so a row is the file's index
// in NotUsed. With grouping on, rows would have to go through FileOfRow() first.
QList<int> TFormArcadeVexa_IconsManager::SelectedNotUsed() const { return SelectedSourceRows(NotUsedIconsList, nullptr); }

// Shows a history only when exactly one file is selected, and clears the text otherwise. Histories
// are found by file name alone, so files of the same name in two folders share one.
void TFormArcadeVexa_IconsManager::ShowHistory()
{
    const QList<int> rows = SelectedNotUsed();
    HistoryView->setPlainText(rows.size() == 1 ? LoadIconHistory(NotUsed[rows[0]].FileName).join(QLatin1Char('\n')) : QString());
}

// Deletes every file on the list, whatever is selected, after a confirmation.
void TFormArcadeVexa_IconsManager::DeleteNotUsedIcons()
{
    if (NotUsed.isEmpty())
        return;
    const int answer = ShowMessageBox(
        IconsManagerCaption(), QStringLiteral("Delete not used files."), -1, MessageIconQuestion, 1, 0,
        QStringLiteral("    You are about to delete all files on the list. Recycled bin is not supported. If for any reason a file cannot "
                       "be deleted, it will not be removed from the list. History files will not be deleted. Click No button to "
                       "cancel this operation.\r\n"));
    if (answer != MessageResultYes)
        return;
    QList<NotUsedIcon> kept;
    for (const NotUsedIcon &icon : std::as_const(NotUsed)) {
        // A file that could not be removed stays on the list, so what remains afterwards shows
        // what failed.
        if (!RemoveFileUnderLinkRule(icon.Path()).ok)
            kept << icon;
        // The cached listing of the folder would otherwise still name the deleted file, and later
        // lookups would believe it.
        InvalidateFolderListing(icon.Folder);
    }
    NotUsed = kept;
    FillNotUsedList();
}

// Newest first, or by name in natural order, where "a2" comes before "a10". The sort is stable, so
// files that compare equal keep their order.
void TFormArcadeVexa_IconsManager::SortNotUsed()
{
    std::stable_sort(NotUsed.begin(), NotUsed.end(), [this](const NotUsedIcon &a, const NotUsedIcon &b) {
        if (SortByDateTime)
            return a.Date > b.Date;
        return StrCmpLogical(a.FileName, b.FileName) < 0;
    });
}

void TFormArcadeVexa_IconsManager::SortNotUsedBy(bool byDateTime)
{
    SortByDateTime = byDateTime;
    SortNotUsed();
    FillNotUsedList();
}

// Deletes, copies or updates "not working" icons, according to `mode`. Deleting considers the
// whole list, while the other modes need a selection and a placeholder file. The user picks the
// games in a dialog, and only the checked ones are processed.
void TFormArcadeVexa_IconsManager::RunNotWorkingIconAction(int mode)
{
    // Offered by a scan too, within its work.
    if (Missing.isEmpty() || (IsBusy() && !working_))
        return;
    const QList<int> selected = SelectedMissing();
    if (mode != NotWorkingDelete && selected.isEmpty())
        return;
    const QStringList folders = Folders();
    // Searched for again when no folder is known or the file has gone since. If it still is not
    // found, deleting goes on without it and the other modes stop with a message.
    if (Placeholder.Folder.isEmpty() || !QFileInfo::exists(Placeholder.Path()))
        Placeholder.Folder = PlaceholderFolder(folders, Placeholder.Name);
    if (mode != NotWorkingDelete && Placeholder.Folder.isEmpty()) {
        ShowMessageBox(IconsManagerCaption(), QStringLiteral("File not found"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    File ") + Placeholder.Name
                           + QStringLiteral(" was not found. This file is required for this feature to work properly! Cannot proceed..."));
        return;
    }
    const QList<int> rows = NotWorkingRows(Missing, mode, selected);
    if (rows.isEmpty())
        return;
    TFormArcadeVexa_DeleteNotWorkingIcons dialog(mode, SelectedSystem(), this);
    // Lets the dialog ask for the placeholder files afresh; the hashes found on the way are also
    // merged into the known ones.
    dialog.SourceFiles = [this, folders] {
        NotWorkingIconHashes.insert(LoadNotWorkingIconHashes(folders));
        return PlaceholderFiles(LoadNotWorkingIconHashes(folders), folders);
    };
    const GameIconSources sources(folders, false, {});
    auto image = [this, mode, &sources](const IconGame &g) -> QIcon {
        if (mode == NotWorkingDelete)
            return QIcon(QPixmap::fromImage(LoadGameIconFile(g.FoundPath, 32)));
        // Copying shows the icon the game has in the folders now, updating shows the placeholder
        // itself. A file that gives no picture is replaced by the status icon.
        const QImage own = mode == NotWorkingCopy ? LoadGameIconFile(sources.LocateInFolders(g.SetName, QString(), g.ArcadeSystem), 32)
                                                  : LoadGameIconFile(Placeholder.Path(), 32);
        return own.isNull() ? StatusIcon(g, 32) : QIcon(QPixmap::fromImage(own));
    };
    if (!dialog.Fill(Missing, rows, Placeholder, image) || dialog.RowCount() == 0)
        return;
    const int result = dialog.exec();
    // Taken over before the result is looked at, so a placeholder chosen in the dialog is
    // remembered even when the dialog is cancelled.
    Placeholder = dialog.Placeholder();
    if (result != QDialog::Accepted)
        return;
    const QList<int> checked = dialog.CheckedRows();
    if (checked.isEmpty())
        return;
    static const char *const titles[] = {"Delete \"Not Working\" Icons", "Copy \"zzz\" Icon To Selected Games",
                                         "Update \"Not Working\" Icons"};
    // The files are all done once begun: a close meanwhile comes after.
    RunWork([&] {
        // Within a scan the status window is already up and belongs to that scan; this work then
        // shows its messages there and leaves the closing to it.
        const bool ownStatus = !FormStatus || !FormStatus->isVisible();
        const ManagerScanStatus status(this, ownStatus, QString::fromLatin1(titles[std::clamp(mode, 0, 2)]));
        SetStatusMessage(QStringLiteral("Processing games."));
        // Copies of the placeholder as it was at the scan and as it is now both count as placeholders.
        QHash<QString, QString> placeholders = NotWorkingIconHashes;
        // Merged rather than replaced: older hashes stay, and where both have the same key the
        // present value wins.
        placeholders.insert(LoadNotWorkingIconHashes(folders));
        QList<int> changed;
        for (int index : checked) {
            // The entry is changed in place. No game is added or removed in this loop, so the
            // checked indexes stay right to its end.
            IconGame &g = Missing[index];
            const QString target = NotWorkingTarget(folders, g);
            // A game whose file could not be handled keeps its marks and is missing from the
            // selection made at the end.
            if (!ApplyNotWorkingAction(mode, folders, g, Placeholder, placeholders))
                continue;
            g.NotWorking = mode != NotWorkingDelete;
            g.FoundPath = mode == NotWorkingDelete ? QString() : target;
            changed << index;
        }
        if (mode != NotWorkingDelete)
            NotWorkingIconHashes.insert(LoadNotWorkingIconHashes(folders));
        // The order matters, as resetting the model would drop the selection made by the next
        // call.
        FillMissingList();
        SelectMissingRows(changed);
    });
}

// Renames the one selected file after a confirmation and carries its history over to the new name.
// An empty result from the name check, or any answer but yes, ends it with nothing changed.
void TFormArcadeVexa_IconsManager::RenameSelectedIcon(const QString &typed)
{
    const QList<int> rows = SelectedNotUsed();
    if (rows.size() != 1)
        return;
    const int row = rows[0];
    NotUsedIcon &icon = NotUsed[row];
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
    const QString oldName = icon.FileName;
    QStringList history = LoadIconHistory(oldName);
    // Forgotten while Path() still gives the old path; after the rename it gives the new one.
    images_->Forget(icon.Path());
    if (MoveIconFile(icon.Path(), icon.Folder + name)) {
        QThread::msleep(50);
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (ok)").arg(oldName, name));
        // Only FileName changes. ScannedName keeps the name from the scan, and the difference
        // between the two is how RemoveRenamedIcons() recognises the file.
        icon.FileName = name;
        SaveIconHistory(name, history, oldName);
        // Games named like either file show their pictures anew.
        const QString oldStem = QFileInfo(oldName).completeBaseName();
        const QString newStem = QFileInfo(name).completeBaseName();
        // After "a.ico" became "b.ico", game "a" may have lost its picture and game "b" gained
        // one, so both slots are emptied, whatever the case of the names. Games from a software
        // list are left alone.
        for (int r = 0; r < Missing.size() && r < missingFiles_.size(); ++r)
            if (Missing[r].SoftwareList.isEmpty()
                && (Missing[r].SetName.compare(oldStem, Qt::CaseInsensitive) == 0
                    || Missing[r].SetName.compare(newStem, Qt::CaseInsensitive) == 0))
                missingFiles_[r].reset();
        // The old sources still know the file by its former name; the emptied slots have to be
        // searched through new ones.
        sources_ = std::make_shared<const GameIconSources>(Folders(), false, QStringList());
        MissingModel->ImagesChanged();
    } else {
        // A failed attempt is recorded too, under the old name, which the file still has.
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (failed)").arg(oldName, name));
        SaveIconHistory(oldName, history);
        ShowMessageBox(IconsManagerCaption(), QStringLiteral("Failed to rename file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file could not be renamed. Make sure the file is not being used by another application "
                                      "and is not locked by Windows."));
    }
    NotUsedModel->RowChanged(row);
    ShowHistory();
}

// Moves the selected files and takes them off the list; a file that cannot be moved stays on it.
// The folder gets its closing separator first, because the file name is appended directly.
void TFormArcadeVexa_IconsManager::MoveSelectedToFolder(const QString &folderIn)
{
    const QString folder = AppendBackslash(folderIn);
    const QList<int> rows = SelectedNotUsed();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Refers to the entry inside NotUsed, so it may not be used after the removal at the end
        // of the loop.
        const NotUsedIcon &icon = NotUsed[*it];
        if (!MoveIconFile(icon.Path(), folder + icon.FileName))
            continue;
        QStringList history = LoadIconHistory(icon.FileName);
        history << IconHistoryLine(QStringLiteral("File moved from \"%1\" to \"%2\" folder").arg(icon.Folder, folder));
        SaveIconHistory(icon.FileName, history);
        NotUsed.removeAt(*it);
    }
    FillNotUsedList();
}

// Adds the selected names to the exclusion list, ignoring case for those already there, and saves
// it. The files stay on disk; they leave this list and later scans pass over them.
void TFormArcadeVexa_IconsManager::AddSelectedToExcludedList()
{
    const QList<int> rows = SelectedNotUsed();
    if (rows.isEmpty())
        return;
    const QSet<QString> present = LowerCaseSet(ExcludeList);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (!present.contains(NotUsed[*it].FileName.toLower()))
            ExcludeList << NotUsed[*it].FileName;
        NotUsed.removeAt(*it);
    }
    SaveIconExcludeList(ExcludeList);
    FillNotUsedList();
}

// An accepted change is saved at once but takes effect with the next scan, as the files already
// listed are not tested again.
void TFormArcadeVexa_IconsManager::EditExcludedList()
{
    TFormArcadeVexa_ExcludedList dialog(ExcludeList, this);
    if (dialog.exec() == QDialog::Accepted) {
        ExcludeList = dialog.Names();
        SaveIconExcludeList(ExcludeList);
    }
}

void TFormArcadeVexa_IconsManager::EditSelectedIcon()
{
    const QList<int> rows = SelectedNotUsed();
    // A file deleted since the scan is not opened and gets no history line.
    if (rows.size() != 1 || !QFileInfo(NotUsed[rows[0]].Path()).isFile())
        return;
    const NotUsedIcon &icon = NotUsed[rows[0]];
    QStringList history = LoadIconHistory(icon.FileName);
    // Noted before the editor is opened, so the line appears in the history view straight away.
    // The tile keeps its cached picture until UpdateIconsInfo() forgets it.
    history << IconHistoryLine(QStringLiteral("Edit with associated editor"));
    SaveIconHistory(icon.FileName, history);
    ShowHistory();
    OpenInShell(icon.Path());
}

// Refreshes the entries where they stand, all or the selected ones, and drops their cached
// pictures. The list is not sorted again, so a changed date does not move a tile.
void TFormArcadeVexa_IconsManager::UpdateIconsInfo(bool selectedOnly)
{
    const QList<int> rows = SelectedNotUsed();
    for (int row = 0; row < NotUsed.size(); ++row) {
        if (selectedOnly && !rows.contains(row))
            continue;
        RefreshNotUsedIcon(NotUsed[row]);
        images_->Forget(NotUsed[row].Path());
        NotUsedModel->RowChanged(row);
    }
}

// Takes the files off the list only. They stay on disk, and the next scan may list them again.
void TFormArcadeVexa_IconsManager::RemoveSelectedNotUsed()
{
    const QList<int> rows = SelectedNotUsed();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        NotUsed.removeAt(*it);
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::RemoveRenamedIcons()
{
    // A file scanned as "a.ico" and now named "b.ico" goes; one renamed to "A.ico" stays, because
    // case is ignored.
    NotUsed.removeIf([](const NotUsedIcon &icon) { return icon.FileName.compare(icon.ScannedName, Qt::CaseInsensitive) != 0; });
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::ClearFileHistory()
{
    const QList<int> rows = SelectedNotUsed();
    if (rows.size() != 1)
        return;
    // The history of "abc.ico" is "abc.txt" in the history folder. The folder of the icon plays no
    // part, so this also clears the history of a file with the same name elsewhere.
    RemoveFileUnderLinkRule(IconHistoryFolder() + QFileInfo(NotUsed[rows[0]].FileName).completeBaseName() + QStringLiteral(".txt"));
    HistoryView->clear();
}

// Opens a game's icon in the associated editor, first creating it from the blank template if it
// does not exist. An existing icon is opened as it is.
void TFormArcadeVexa_IconsManager::CreateOrEditGameIcon(const QString &fileName, const QString &softwareList, int arcadeSystem)
{
    const QString blank = BlankIconTemplate();
    const QString target = CreateEditIconTarget(Folders(), fileName, softwareList, arcadeSystem);
    if (target.isEmpty())
        return;
    const CreateIconResult result = CreateIconFromTemplate(blank, target);
    // Missing or refused (another user's, the refusal told on its own): either way not there.
    if (result == CreateIconResult::TemplateMissing) {
        ShowMessageBox(IconsManagerCaption(), QStringLiteral("Create / Edit"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    Failed to create a blank icon file. File ") + blank + QStringLiteral(" was not found!"));
        return;
    }
    // The pause comes only after a file was written, before it is handed to the editor.
    if (result == CreateIconResult::Created)
        QThread::msleep(80);
    // Any other outcome means there is no file to open, so it ends here with a message.
    if (result != CreateIconResult::Exists && result != CreateIconResult::Created) {
        ShowMessageBox(IconsManagerCaption(), QStringLiteral("Create / Edit"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    Failed to create file \"%1\" or your computer needs a pause higher than 80 milliseconds.")
                           .arg(target));
        return;
    }
    OpenInShell(target);
}

void TFormArcadeVexa_IconsManager::CreateOrEditSelected(int which)
{
    const QList<int> rows = SelectedMissing();
    if (rows.size() != 1)
        return;
    const IconGame &g = Missing[rows[0]];
    // 1 takes the BIOS name, 2 the driver's file name without its extension ("xyz.cpp" gives
    // "xyz"), anything else the set name. A game without a BIOS gives an empty name, and nothing
    // is created.
    QString name = which == 1 ? g.Bios : which == 2 ? QFileInfo(g.Driver).completeBaseName() : g.SetName;
    if (name.isEmpty())
        return;
    CreateOrEditGameIcon(name + QStringLiteral(".ico"), g.SoftwareList, g.ArcadeSystem);
    // The new blank icon shows at once; the edited one after "Reload All Icons".
    ReloadMissingIcons(true);
}

void TFormArcadeVexa_IconsManager::SearchSelectedGame(int which)
{
    const QList<int> rows = SelectedMissing();
    if (rows.size() != 1)
        return;
    const IconGame &g = Missing[rows[0]];
    // 0 searches for the title, 1 for the manufacturer, anything else for both. Trimming removes
    // the leading space left when the manufacturer is empty, and the full encoding escapes spaces
    // and accented letters before the address goes to the shell.
    const QString text = which == 0 ? g.Title : which == 1 ? g.Manufacturer : g.Manufacturer + QLatin1Char(' ') + g.Title;
    OpenInShell(IconWebSearchUrl(settings_.SearchSite, text.trimmed()).toString(QUrl::FullyEncoded));
}

// Runs the selected game through the main window: finds it in the host's list, selects it there
// and starts it.
void TFormArcadeVexa_IconsManager::PlaySelectedGame()
{
    const QList<int> rows = SelectedMissing();
    if (rows.size() != 1 || !host_.Games)
        return;
    const IconGame &g = Missing[rows[0]];
    for (size_t i = 0; i < host_.Games->Items.size(); ++i) {
        const TEasyGameInfo &item = host_.Games->Items[i];
        // Set name, system and software list are compared together, as a set name alone may occur
        // in more than one of them. The list is searched afresh because the rows here keep no
        // index into it, and it may have changed since the scan.
        if (item.SetName == g.SetName && item.ArcadeSystem == g.ArcadeSystem && item.SoftwareList == g.SoftwareList) {
            // A game the filters hide cannot be selected in the games list, so it is not run.
            if (!host_.IsGameShown(int(i))) {
                ShowMessageBox(IconsManagerCaption(), QStringLiteral("Run selected game."), -1, MessageIconError, 0, 2,
                               QStringLiteral("    The game is not visible in main games list, probably due to selected games filters."));
                return;
            }
            host_.SelectGame(int(i));
            // The list shows its selection first. A close of this window meanwhile takes the game's
            // run with it; the run itself (the main window's) does not need this window.
            const QPointer<TFormArcadeVexa_IconsManager> self(this);
            // Copied out of the host, since this window, and host_ with it, may be deleted while
            // the events below or the run itself are under way.
            const std::function<void()> run = host_.RunSelectedGame;
            ProcessEventsDroppingInput();
            QThread::msleep(150);
            if (self)
                run();
            return;
        }
    }
    // Reached only when no item of the host's list matches the game.
    ShowMessageBox(IconsManagerCaption(), SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                   QStringLiteral("    Could not find the game in main games list. For this feature to work, the game must be valid "
                                  "and visible on the main screen. Make sure that the games list for this system is loaded."));
}

// Opens the window, or brings the open one to the front. A window that is already open keeps the
// host it was built with, and the one passed here is not used.
void ShowIconsManager(const IconsManagerHost &host)
{
    QPointer<TFormArcadeVexa_IconsManager> &instance = Instance();
    if (!instance)
        instance = new TFormArcadeVexa_IconsManager(host);
    instance->show();
    instance->raise();
    instance->activateWindow();
}

#include "moc_uIconsManager.cpp"
