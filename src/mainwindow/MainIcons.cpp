/*
 * Fills the main window's named image lists from icon files and finds an icon for each game the
 * model asks about. The lists are created once from a fixed table and later refilled in place, so
 * their pointers and index order stay valid when night mode, the screen size or the icon set
 * changes. Game icons follow a slower path: a cache miss queues a lookup on a small thread pool,
 * the image comes back to the GUI thread, enters the cache and triggers a repaint of its row. A
 * generation counter ties these results to the current settings, so whatever resets the cache
 * raises it and late results are dropped.
 */
#include "mainwindow/MainIcons.h"

#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TImageList.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "catalogue/GamesListItems.h"
#include "core/uCommonCustom.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace {

// Selects the folder an entry is read from: Main for the general icons, Filters for the tool bar
// filter icons.
enum Folder { Main, Filters };

// One slot of an image list. File is a bare pointer that the entry does not own, so it must live
// as long as the static table. A null File reserves the slot for a picture chosen at run time,
// which keeps the later indexes in place.
struct ListEntry {
    const char *File;
    Folder Where = Main;
    int Overlay = OverlayNone;
};

// Recipe for one list: the name is both the lookup key and the object name, and the position of an
// entry is its image index. Inserting an entry in the middle shifts every index after it.
struct ListDef {
    const char *Name;
    int Width;
    int Height;
    std::vector<ListEntry> Entries;
    int LargeSide = 0;   // the square size in the large-screen mode; 0: the same as otherwise
};

// Size the list has right now. IL_ViewMode_Small is 30x24 normally and 48x48 in the large-screen
// mode, while IL_Misc_Large has no LargeSide and stays 32x32. It is worked out at each load
// because the mode can change while the table is fixed.
QSize ListSize(const ListDef &def)
{
    return UltraHD4KMode && def.LargeSide ? QSize(def.LargeSide, def.LargeSide) : QSize(def.Width, def.Height);
}

// Media icons in the order of MediaSequenceFiles. The left panel list takes them without the last
// one, the IL_MediaType lists take them all.
std::vector<ListEntry> MediaSequence(bool withoutLast)
{
    std::vector<ListEntry> entries;
    // The converted byte array dies at the end of the statement, so the entry needs its own copy
    // of the name.
    for (const QString &file : MediaSequenceFiles())
        entries.push_back({qstrdup(file.toLatin1().constData())});
    if (withoutLast)
        entries.pop_back();
    return entries;
}

// One icon for each media kind, in table order. Kinds count from 1, so row 0 of MediaKindTable is
// left out and kind 1 becomes the first entry.
std::vector<ListEntry> MediaKindEntries()
{
    std::vector<ListEntry> entries;
    for (int kind = 1; kind <= MediaKindCount; ++kind)
        entries.push_back({MediaKindTable[size_t(kind)].IconFile.data()});
    return entries;
}

// The fixed lists of the main window; the index order is what menus and drawing code rely on.
const std::vector<ListDef> &MainScreenLists()
{
    // Built on the first call and kept for the run. Nothing that depends on a mode or setting may
    // be baked in here; sizes and folders are decided when the icons are loaded.
    static const std::vector<ListDef> lists = [] {
        std::vector<ListDef> l;
        l.push_back({"IL_ViewMode_Small", 30, 24,
                     {{"viewmode_01_details.ico", Filters, OverlayPlain}, {"viewmode_02_grouped.ico", Filters, OverlayPlain},
                      {"viewmode_03_small.ico", Filters, OverlayPlain}, {"viewmode_04_large.ico", Filters, OverlayPlain},
                      {"viewmode_05_tile.ico", Filters, OverlayPlain}, {"viewmode_06_thumbnail.ico", Filters, OverlayPlain}},
                     48});
        l.push_back({"IL_FilterParentClone_Small", 30, 24,
                     {{"filter2_01_both.ico", Filters, OverlayMulti}, {"filter2_02_parent.ico", Filters, OverlayPlain},
                      {"filter2_03_clone.ico", Filters, OverlayPlain}},
                     48});
        l.push_back({"IL_FilterHaveMiss_Small", 30, 24,
                     {{"filter3_01_listall.ico", Filters, OverlayMulti}, {"filter3_02_have.ico", Filters, OverlayPlain},
                      {"filter3_03_miss.ico", Filters, OverlayPlain}, {"filter3_04_missroms.ico", Filters, OverlayPlain},
                      {"filter3_05_have_and_missroms.ico", Filters, OverlayPlain},
                      {"filter3_06_miss_and_missroms.ico", Filters, OverlayPlain}},
                     48});
        l.push_back({"IL_MenuPopup", 16, 16,
                     {{"option_check.ico"}, {"option_radiogroup_on.ico"}, {"emu_mame.ico"}, {"favorite_user.ico"},
                      {"folder.ico"}, {"Zorvane_Orb.ico"}, {"image_view.ico"}, {"settings.ico"}, {"bios_chip.ico"},
                      {"gamedocs.ico"}, {"information.ico"}, {"image.ico"}, {"zipfile.ico"}, {"video_preview.ico"},
                      {"delete.ico"}, {"refresh.ico"}, {"exit.ico"}, {"miscellaneous.ico"}, {"play_standard.ico"},
                      {"Zorvane_Orb.ico"}, {"emu_ume.ico"}, {"multidisks.ico"}, {"Zorvane_Orb.ico"}, {"kestrin.ico"},
                      {"systemtype_arcade.ico"}, {"systemtype_console.ico"}, {"systemtype_computer.ico"},
                      {"systemtype_handheld.ico"}, {"game_manual.ico"}, {"special.ico"}, {"scanresult_notfound.ico"},
                      {"warning.ico"}, {"terminal.ico"}, {"terminal.ico"}, {"terminal.ico"}},
                     32});
        l.push_back({"IL_MiscToolBarPopup", 24, 24,
                     {{"option_check.ico"}, {"option_radiogroup_on.ico"}, {"information.ico"}, {"refresh.ico"},
                      {"stop.ico"}, {"exit.ico"}, {"vexa_.ico"}, {"folder.ico"}, {"favorite_user.ico"}, {"search.ico"},
                      {"settings.ico"}, {"interface_classic.ico"}, {"video_preview.ico"}}});
        // Slots 2 and 5 hold the pictures of the current image category and screenshot layout.
        l.push_back({"IL_ImagesToolBarButtons", 24, 24,
                     {{"image_prev.ico"}, {"image_next.ico"}, {nullptr}, {"image_prev_category.ico"},
                      {"image_next_category.ico"}, {nullptr}, {"image_prev_layout.ico"}, {"image_next_layout.ico"},
                      {"delete.ico"}, {"video_preview.ico"}, {"image_view.ico"}, {"gamedocs.ico"},
                      {"internet_gameinfo.ico"}, {"game_manual.ico"}},
                     32});
        l.push_back({"IL_GroupedMode", 16, 16,
                     {{"scanresult_ok.ico"}, {"scanresult_missroms.ico"}, {"scanresult_badcrc.ico"}, {"favorite_game.ico"},
                      {"systemtype_arcade.ico"}, {"systemtype_console.ico"}, {"systemtype_computer.ico"},
                      {"systemtype_handheld.ico"}},
                     32});
        l.push_back({"IL_MiscToolBarSmall", 30, 24,
                     {{"option_check.ico"}, {"option_radiogroup_on.ico"}, {"folder.ico"}, {"refresh.ico"}, {"settings.ico"},
                      {"vexa_.ico"}, {"favorite_user.ico"}, {"search.ico"}}});
        l.push_back({"IL_Misc_Large", 32, 32,
                     {{"scanresult_ok.ico"}, {"scanresult_notfound.ico"}, {"scanresult_badcrc.ico"},
                      {"scanresult_missroms.ico"}, {"favorite_game.ico"}, {"refresh.ico"}, {"search.ico"}, {"warning.ico"},
                      {"option_check.ico"}}});
        // Both system type lists share these entries, so one index means the same picture at 48
        // and at 24 pixels.
        const std::vector<ListEntry> types{{"systemtype_arcade.ico"}, {"systemtype_console.ico"}, {"systemtype_computer.ico"},
                                           {"systemtype_handheld.ico"}};
        l.push_back({"IL_SystemType_ExtraLarge", 48, 48, types});
        l.push_back({"IL_SystemType_Standard", 24, 24, types});
        // These 15 fixed icons take indexes 0 to 14, so the media icons appended below start at
        // 15. MediaTypeIcon relies on that number; adding or removing an entry here means changing
        // the offset there as well.
        std::vector<ListEntry> left{{"scanresult_ok.ico"}, {"scanresult_notfound.ico"}, {"scanresult_badcrc.ico"},
                                    {"scanresult_missroms.ico"}, {"folder.ico"}, {"help.ico"}, {"search.ico"},
                                    {"refresh.ico"}, {"zipfile.ico"}, {"settings.ico"}, {"favorite_game.ico"},
                                    {"Zorvane_Orb.ico"}, {"exit.ico"}, {"stop.ico"}, {"interface_classic.ico"}};
        for (const ListEntry &e : MediaSequence(true))
            left.push_back(e);
        l.push_back({"IL_LeftPanel", 16, 16, left});
        l.push_back({"IL_MediaType", 24, 24, MediaSequence(false)});
        l.push_back({"IL_MediaType_Large", 32, 32, MediaSequence(false)});
        l.push_back({"IL_MediaType_ExtraLarge", 48, 48, MediaSequence(false)});
        // Indexes 4 and 5, the two terminal icons, are the slots AddExecutableFileIcons may
        // overwrite.
        std::vector<ListEntry> custom{{"option_check.ico"}, {"option_radiogroup_on.ico"}, {"multidisks.ico"},
                                      {"Zorvane_Orb.ico"}, {"terminal.ico"}, {"terminal.ico"}};
        // Six slots with the same picture take indexes 6 to 11, so the media kinds that follow
        // start at 12: kind 1 is at 12, kind 2 at 13.
        for (int i = 0; i < 6; ++i)
            custom.push_back({"Zorvane_Orb.ico"});
        for (const ListEntry &e : MediaKindEntries())
            custom.push_back(e);
        l.push_back({"IL_PopupPlayCustomEmulators", 24, 24, custom, 32});
        return l;
    }();
    return lists;
}

// A single entry with an overlay makes the whole list an overlay list, which decides whether
// LoadMainScreenIcons reloads it for a given call.
bool IsOverlayList(const ListDef &def)
{
    return std::any_of(def.Entries.begin(), def.Entries.end(), [](const ListEntry &e) { return e.Overlay != OverlayNone; });
}

// Cache key of a game icon. The width is part of it, so one game has separate entries for views
// with different icon sizes: set "pacman" of system 0 without a software list gives "0||pacman|16"
// and "0||pacman|32".
QString GameIconKey(const TEasyGameInfo &item, int width)
{
    return QString::number(item.ArcadeSystem) + QLatin1Char('|') + item.SoftwareList + QLatin1Char('|') + item.SetName
        + QLatin1Char('|') + QString::number(width);
}

// Pool used for game icon lookups alone, so clearing it or waiting for it does not touch other
// background work. It belongs to qApp, so the application object must exist before the first call.
QThreadPool &GameIconPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool(qApp);
        // At most two lookups run at once; further requests wait in the queue, where clear() can
        // still remove them.
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

}   // namespace

// Creates the lists empty, so their pointers can be handed out before any icon is read; LoadAll
// fills them. The lists are children of this object.
TMainIcons::TMainIcons(TFormMain *window) : QObject(window), w_(window)
{
    for (const ListDef &def : MainScreenLists()) {
        auto *list = new TImageList(ListSize(def), this);
        list->setObjectName(QString::fromLatin1(def.Name));
        lists_[QString::fromLatin1(def.Name)] = list;
    }
    BuildGameIconsMenu();
}

// Queued lookups are removed and running ones waited for, so no job is still working when the
// members go. A result already posted to qApp finds its QPointer null and does nothing.
TMainIcons::~TMainIcons()
{
    ++generation_;
    GameIconPool().clear();
    GameIconPool().waitForDone();
}

// Snapshot of the settings that change how an icon file is picked and drawn. Each load takes a new
// one, so a changed setting has an effect only after the lists are loaded again.
IconLoadOptions TMainIcons::Options() const
{
    IconLoadOptions o;
    o.AlternateIcons = w_->State.Settings.Main.UseAlternateFrontendIcons != 0;
    o.NightMode = NightModeEnabled != 0;
    o.OverlayIconFolder = w_->Theme.night.ToolBarOverlayIconsFolder;
    return o;
}

// Loads everything in one go. The loads gather the names of files they cannot find in one shared
// list, so the report comes last and covers them all.
void TMainIcons::LoadAll()
{
    LoadMainScreenIcons(false, 0, false);
    LoadMiscIcons(false);
    LoadStandardIcons();
    ReportMissingFiles();
}

// Reloads the standard icons and drops what was made from the old ones: the cached QIcons would
// otherwise keep the former pictures. The game icon cache is emptied too, but the generation
// stays, so lookups under way still deliver their results.
void TMainIcons::LoadStandardIcons()
{
    standard_.Load(Options(), SharedMissingIconFiles());
    standardIcons_.clear();
    gameIcons_.Clear();
    ApplyIconsToViews();
}

// Reloads the lists that LoadMiscIcons does not handle. skipMenus leaves only the lists with
// overlays; part 1 leaves only those without; skipExtras cuts the lists without overlays down to
// IL_MenuPopup. With skipMenus and part 1 together no list is loaded.
void TMainIcons::LoadMainScreenIcons(bool skipMenus, int part, bool skipExtras)
{
    const IconLoadOptions options = Options();
    for (const ListDef &def : MainScreenLists()) {
        const QString name = QString::fromLatin1(def.Name);
        if (name.startsWith(QLatin1String("IL_MediaType")) || name == QLatin1String("IL_LeftPanel")
            || name == QLatin1String("IL_PopupPlayCustomEmulators"))
            continue;   // LoadMiscIcons and the custom emulators pop-up
        const bool overlayList = IsOverlayList(def);
        if (overlayList && part == 1)
            continue;   // icons with overlays never come from "alternate" folders
        if (!overlayList && skipMenus)
            continue;
        if (!overlayList && skipExtras && name != QLatin1String("IL_MenuPopup"))
            continue;
        // The names come from the same table that filled lists_ in the constructor, so at() finds
        // each of them.
        TImageList *list = lists_.at(name);
        // The size is set first because the icons below are rendered at list->Size(). The list
        // object itself is kept, since views and menus may hold its pointer.
        list->SetSize(ListSize(def));
        list->Clear();
        for (const ListEntry &e : def.Entries) {
            if (!e.File) {
                list->Add(QPixmap());   // filled from the state it shows
                continue;
            }
            const QString folder = e.Where == Filters ? IconFolders::ToolBarFilters() : IconFolders::MainIcons();
            list->Add(QPixmap::fromImage(LoadProgramIcon(QString::fromLatin1(e.File), folder, list->Size(), e.Overlay,
                                                         options, &SharedMissingIconFiles(), name)));
        }
        // The file loaded into this slot only holds the place; the swatch is drawn from the
        // setting and has to be put back after each refill.
        if (name == QLatin1String("IL_MenuPopup") && list->Count() > 30) {
            // Index 30 is the swatch of the single background colour.
            list->Replace(30, ColorSwatch(quint32(w_->State.Settings.Images.SingleBackgroundColor), list->Size().width()));
        }
        // The refill left empty pictures in the two state slots, so they are set again at once.
        if (name == QLatin1String("IL_ImagesToolBarButtons"))
            LoadImagesToolBarStateIcons();
    }
    if (part != 1)
        LoadDriverStatusIcons();
    // The button icons are refreshed only after a full load. With skipMenus the caller does it, as
    // NightModeChanged shows. The filters object can still be null when icons are first loaded.
    if (part != 1 && !skipMenus && w_->GameFiltersUi)
        w_->GameFiltersUi->UpdateToolBarButtonIcons();
}

// Sets the pictures that follow the images panel's state: slot 2 for the category and slot 5 for
// the layout, then hands the whole list to the panel. Without a panel, category 1 and layout 0 are
// used. The list must have been filled before; with fewer than six slots nothing happens.
void TMainIcons::LoadImagesToolBarStateIcons()
{
    TImageList *list = List(QStringLiteral("IL_ImagesToolBarButtons"));
    if (!list || list->Count() < 6)
        return;
    const int category = w_->Images ? w_->Images->SingleCategory : 1;
    const int layout = w_->Images ? w_->Images->CurrentLayout : 0;
    const IconLoadOptions options = Options();
    auto load = [&](const QString &file) {
        return QPixmap::fromImage(LoadProgramIcon(file, IconFolders::MainIcons(), list->Size(), OverlayNone, options,
                                                  &SharedMissingIconFiles(), list->objectName()));
    };
    // A category outside the table leaves slot 2 as it was, and a layout without an icon name does
    // the same for slot 5.
    if (category >= 0 && category < ImageCategoryCount)
        list->Replace(2, load(QString::fromLatin1(ImageCategoryTable[size_t(category)].IdKey) + QStringLiteral(".ico")));
    if (const QString layoutIcon = GetLayoutIconName(layout, 0); !layoutIcon.isEmpty())
        list->Replace(5, load(layoutIcon));
    if (w_->Images)
        w_->Images->ApplyToolBarIcons(*list);
}

// Puts the driver status icons on the labels of the filter window, each rendered at its label's
// size. The index in StatusImages is the status passed to ToolBarButtonIcon, so window and tool
// bar show the same symbol. Does nothing until the window exists.
void TMainIcons::LoadDriverStatusIcons()
{
    TFormArcadeFiltersDriverStatus *form = w_->GameFiltersUi ? w_->GameFiltersUi->FormArcadeFiltersDriverStatus : nullptr;
    if (!form)
        return;
    const IconLoadOptions options = Options();
    for (int status = 0; status < int(form->StatusImages.size()); ++status) {
        QLabel *image = form->StatusImages[size_t(status)];
        if (!image)
            continue;
        image->clear();
        const ToolBarIconChoice icon = ToolBarButtonIcon(ToolBarIconButton::DriverStatus, status);
        image->setPixmap(QPixmap::fromImage(LoadProgramIcon(icon.Name, icon.Folder, image->size(), icon.Overlay, options,
                                                            &SharedMissingIconFiles(),
                                                            QStringLiteral("FormArcadeFiltersDriverStatus"))));
    }
}

// Loads exactly the lists LoadMainScreenIcons passes over: the left panel, the custom emulators
// pop-up and the media types. skipMediaLists leaves out the last group. A new list added to the
// skip test there must be added to the condition here, or it stays empty.
void TMainIcons::LoadMiscIcons(bool skipMediaLists)
{
    const IconLoadOptions options = Options();
    for (const ListDef &def : MainScreenLists()) {
        const QString name = QString::fromLatin1(def.Name);
        const bool media = name.startsWith(QLatin1String("IL_MediaType"));
        if (!(name == QLatin1String("IL_LeftPanel") || name == QLatin1String("IL_PopupPlayCustomEmulators") || (media && !skipMediaLists)))
            continue;
        TImageList *list = lists_.at(name);
        list->SetSize(ListSize(def));
        list->Clear();
        for (const ListEntry &e : def.Entries)
            list->Add(QPixmap::fromImage(LoadProgramIcon(QString::fromLatin1(e.File), IconFolders::MainIcons(), list->Size(),
                                                         e.Overlay, options, &SharedMissingIconFiles(), name)));
        // This must follow the refill, as it replaces slots that have to exist already.
        if (name == QLatin1String("IL_PopupPlayCustomEmulators"))
            AddExecutableFileIcons(list);
    }
}

// Each picture is first fetched into a temporary list, so a failed request cannot disturb the real
// one or add a slot to it.
void TMainIcons::AddExecutableFileIcons(TImageList *list)
{
    // Slots 4 and 5 show the desktop's pictures of ".exe" and ".bat" files where its icon theme has
    // them; the terminal icon stays in place otherwise.
    const char *const files[] = {"program.exe", "script.bat"};
    for (int i = 0; i < 2; ++i) {
        TImageList shell(list->Size());
        if (AddShellIconToImageList(QString::fromLatin1(files[i]), &shell) >= 0)
            list->Replace(4 + i, shell.Image(0));
    }
}

// Reloads only the lists with overlays and the driver status icons. skipMenus also suppresses the
// button update inside that call, so it is made here.
void TMainIcons::NightModeChanged()
{
    // The overlay symbols and the recolouring differ between the modes.
    LoadMainScreenIcons(true, 0, false);
    if (w_->GameFiltersUi)
        w_->GameFiltersUi->UpdateToolBarButtonIcons();
    ReportMissingFiles();
}

// Both loads are needed because lists with a large size are split between them: IL_MenuPopup goes
// from 16 to 32 pixels in the first, IL_PopupPlayCustomEmulators from 24 to 32 in the second.
void TMainIcons::LargeScreenModeChanged()
{
    // The menu, grouped-view, custom emulator and images tool bar lists take the mode's sizes.
    LoadMainScreenIcons(false, 0, false);
    LoadMiscIcons(false);
    ReportMissingFiles();
}

// Switches between the normal and the alternate icon files. Part 1 skips the overlay lists, which
// the switch does not affect. Ignored during start-up.
void TMainIcons::MenuUseAlternateFrontendIconsClick()
{
    if (w_->StartupInProgress)
        return;
    ShowBusyBox(QStringLiteral("Frontend Icons"), QStringLiteral("Reloading icons, please wait..."), true);
    LoadMainScreenIcons(false, 1, false);
    LoadMiscIcons(false);
    LoadStandardIcons();
    // LoadStandardIcons has emptied the cache but not cancelled lookups; this also drops the
    // queued ones and starts a new generation.
    if (GameIconsEnabled())
        ReloadListIcons();
    w_->UpdateGamesStatusBar(true);
    w_->UpdateMachinesStatusBar(true);
    CloseBusyBox();
    ReportMissingFiles();
}

QPixmap TMainIcons::StandardIcon(int index, int size) const
{
    return standard_.Icon(index, size);
}

// Joins all available sizes of a standard icon in one QIcon, so Qt can pick the best fit for the
// place it is drawn. The result is cached, even when no size was found, until LoadStandardIcons
// clears it.
QIcon TMainIcons::StandardQIcon(int index) const
{
    const auto it = standardIcons_.constFind(index);
    if (it != standardIcons_.constEnd())
        return *it;
    QIcon icon;
    for (int size : StandardIconSizes) {
        const QPixmap pixmap = standard_.Icon(index, size);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    standardIcons_.insert(index, icon);
    return icon;
}

// Returns null for an unknown name. The pointer stays owned by this object and survives reloads.
TImageList *TMainIcons::List(const QString &name) const
{
    const auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : it->second;
}

// Only 24, 32 and 48 have a media list; other sizes give a null pixmap.
QPixmap TMainIcons::MediaTypeIcon(const TEasyGameInfo &game, int size) const
{
    const char *name = size == 24 ? "IL_MediaType" : size == 32 ? "IL_MediaType_Large" : size == 48 ? "IL_MediaType_ExtraLarge" : nullptr;
    if (!name)
        return {};
    MediaIconQuery q;
    q.ConsoleItem = game.GameKind == 1;
    // A kind counts only for console items and only when it is a known one; -1 tells the query
    // that there is none.
    q.MediaKind = game.GameKind == 1 && IsMediaKind(game.MediaKind) ? game.MediaKind : -1;
    q.HasChd = game.HasChd;
    q.SoftwareList = game.SoftwareList;
    q.Interface = game.SoftwareMedia;
    // MediaTypeIconIndex counts in the numbering of IL_LeftPanel, where media icons start at 15,
    // while the IL_MediaType lists start at 0. Index 17 there is image 2 here.
    return List(QString::fromLatin1(name))->Image(MediaTypeIconIndex(q) - 15);
}

// Connects the model and the list view to the icons and makes the rows repaint. It can run
// repeatedly, as each reload calls it, and does nothing before the model exists.
void TMainIcons::ApplyIconsToViews()
{
    if (!w_->GamesModel)
        return;
    w_->GamesModel->SetIconProvider([this](int index) { return StandardQIcon(index); });
    w_->GamesModel->SetGameIconProvider([this](const TEasyGameInfo &item) { return GameIcon(item); });
    // Driver status and favourite mark of the details and grouped views.
    if (w_->GamesListView)
        if (TImageList *states = List(QStringLiteral("IL_GroupedMode")))
            w_->GamesListView->SetStatePictures([states] { return states->Size(); }, [states](int index) { return states->Image(index); });
    // An empty model has no last row to name, so no signal is sent for it.
    if (w_->GamesModel->rowCount() > 0)
        Q_EMIT w_->GamesModel->dataChanged(w_->GamesModel->index(0, 0), w_->GamesModel->index(w_->GamesModel->rowCount() - 1, 0));
}

// ---- Per-game icons -----------------------------------------------------------------------------

bool TMainIcons::GameIconsEnabled() const
{
    return PopupEnableVexa_Icons && PopupEnableVexa_Icons->isChecked();
}

GameIconOptions TMainIcons::GameOptions() const
{
    const MainIniSettings &m = w_->State.Settings.Main;
    GameIconOptions o;
    o.ShowParentIcons = m.ShowParentIcons != 0;
    o.ShowCloneIcons = m.ShowCloneIcons != 0;
    o.DeviceSetIcon = m.PopupEnableDeviceSetCustomIcon != 0;
    o.ShowGameBiosIcons = m.ShowGameBiosIcons != 0;
    o.ShowGameDriverIcons = m.ShowGameDriverIcons != 0;
    o.ForceGameBiosIcons = m.ForceGameBiosIcons != 0;
    o.ForceGameDriverIcons = m.ForceGameDriverIcons != 0;
    return o;
}

// Icon width of the current view, which is also the width lookups are made for. GameIcon takes 0
// as "no icons here"; without a view 16 is used.
int TMainIcons::GameIconListWidth() const
{
    if (w_->ViewMode() == 5)
        return 0;   // thumbnails show pictures, not icons
    const QAbstractItemView *view = w_->CurrentGamesView();
    return view ? view->iconSize().width() : 16;
}

// The folder setting is parsed against the folder of the MAME executable and the program folder.
// With no MAME set, an empty path is passed, since absolutePath() of an empty file name would give
// the working directory.
QStringList TMainIcons::GameIconFolders() const
{
    const QString mame = w_->State.Registry.EmulatorFile[size_t(ArcadeSystemMame)];
    return ParseGameIconFolders(w_->State.Display.ImageFolders.IconsFolder,
                                mame.isEmpty() ? QString() : QFileInfo(mame).absolutePath(), ProgramFolder);
}

// Called by the model when it needs an icon, so it must not wait for archives. A cached icon is
// returned at once; otherwise a lookup is queued and an empty icon returned, and the repaint from
// GameIconReady asks again. Console items get none. Runs on the GUI thread, as cache and pending_
// have no lock.
QIcon TMainIcons::GameIcon(const TEasyGameInfo &item)
{
    if (!sources_ || item.GameKind == 1 || !GameIconsEnabled())
        return {};
    const int width = GameIconListWidth();
    if (width <= 0)
        return {};
    const QString key = GameIconKey(item, width);
    // A null pixmap in the cache means the lookup ran and found nothing, so it is not repeated at
    // each repaint.
    if (QPixmap icon; gameIcons_.Find(key, &icon))
        return icon.isNull() ? QIcon() : QIcon(icon);
    // A row can be painted many times before its result arrives; the pending key keeps that to one
    // job.
    if (pending_.contains(key) || !w_->Games)
        return {};
    pending_.insert(key);
    GameIconQuery q;
    q.ArcadeSystem = item.ArcadeSystem;
    q.IconType = item.IconType;
    q.SetName = item.SetName;
    q.Parent = item.CloneOf;
    q.Driver = item.DriverName;
    q.Bios = item.BiosName;
    q.SoftwareList = item.SoftwareList;
    // The index comes from the address, so item must be an element of w_->Games->Items itself. A
    // copy would give a meaningless number.
    const int itemIndex = int(&item - w_->Games->Items.data());
    // The job holds its own reference, so replacing or dropping sources_ does not destroy the
    // sources while it reads them.
    const std::shared_ptr<const GameIconSources> sources = sources_;
    const GameIconOptions options = GameOptions();
    const int generation = generation_;
    const QPointer<TMainIcons> self(this);
    // The job works on copies only and does not touch this object. It yields a QImage because
    // pixmaps belong to the GUI thread; the posted call runs there, which also makes the check of
    // self reliable.
    GameIconPool().start([=] {
        const QImage image = sources->Resolve(q, options, width);
        QMetaObject::invokeMethod(qApp, [=] {
            if (self)
                self->GameIconReady(generation, key, itemIndex, image);
        }, Qt::QueuedConnection);
    });
    return {};
}

// Takes a finished lookup on the GUI thread. A result from an older generation is ignored
// entirely: its key was already removed from pending_, and the same key may now stand for a newer
// job.
void TMainIcons::GameIconReady(int generation, const QString &key, int itemIndex, const QImage &image)
{
    if (generation != generation_)
        return;
    pending_.remove(key);
    // Failures are stored too, as null pixmaps, so GameIcon can tell "nothing found" from "not
    // looked up yet".
    gameIcons_.Insert(key, image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    if (image.isNull() || !w_->GamesModel)
        return;
    // The row is looked up now, because filtering or sorting may have moved or removed it since
    // the request.
    const QModelIndex index = w_->GamesModel->IndexOfItem(itemIndex, 0);
    if (index.isValid())
        Q_EMIT w_->GamesModel->dataChanged(index, index, {Qt::DecorationRole});
}

// The setting is stored first, since ReloadListIcons compares it with folderSetting_ to see
// whether the sources must be rebuilt.
void TMainIcons::SetGameIconsFolder(const QString &text)
{
    w_->State.Display.ImageFolders.IconsFolder = text;
    ReloadListIcons();
}

// Brings the icon sources in line with the menu item: switched off, they are freed and the views
// return to standard icons; switched on, they are built again from the current folders and games.
void TMainIcons::LoadIconSets()
{
    if (!GameIconsEnabled()) {
        FreeIconSets();
        LoadStandardIcons();
        ReloadListIcons();
        return;
    }
    ShowBusyBox(QStringLiteral("Vexa_ Icons"), QStringLiteral("Parsing \"icons.zip\" files list in RAM for fast access."), true);
    QStringList lists;
    if (w_->Games) {
        // Each software list is passed once, in the order of its first appearance among the games.
        QSet<QString> seen;
        for (const TEasyGameInfo &item : w_->Games->Items)
            if (!item.SoftwareList.isEmpty() && !seen.contains(item.SoftwareList)) {
                seen.insert(item.SoftwareList);
                lists << item.SoftwareList;
            }
    }
    sources_ = std::make_shared<const GameIconSources>(GameIconFolders(), true, lists);
    // Remembers which folders these sources were built from, so the reload below finds no
    // difference and does not build them a second time.
    folderSetting_ = w_->State.Display.ImageFolders.IconsFolder;
    CloseBusyBox();
    ReloadListIcons();
}

// Drops sources, cache and requests together. A running job finishes on its own reference and its
// result fails the generation check. Afterwards GameIcon returns empty icons until LoadIconSets
// builds new sources.
void TMainIcons::FreeIconSets()
{
    ++generation_;
    GameIconPool().clear();
    sources_.reset();
    gameIcons_.Clear();
    pending_.clear();
}

// Forgets all game icons and lets the views ask again, with the current options and folders.
void TMainIcons::ReloadListIcons()
{
    ++generation_;
    GameIconPool().clear();
    gameIcons_.Clear();
    // Must go with the cleared queue: a key left here without a job would block its icon from
    // being requested again.
    pending_.clear();
    // A changed folder setting re-resolves from the new folders; the archive lists stay.
    if (sources_ && folderSetting_ != w_->State.Display.ImageFolders.IconsFolder) {
        QStringList lists;
        sources_ = std::make_shared<const GameIconSources>(GameIconFolders(), true, lists);
        folderSetting_ = w_->State.Display.ImageFolders.IconsFolder;
    }
    ApplyIconsToViews();
}

void TMainIcons::RefreshGameIcons()
{
    if (GameIconsEnabled())
        ReloadListIcons();
}

// Closes the archives but keeps sources, cache and generation, so icons already found remain in
// use.
void TMainIcons::CloseIconArchives()
{
    // Archive readers reopen on their next read; dropping the sources closes every archive.
    if (!sources_)
        return;
    // Waits for queued jobs as well as running ones, so none reads an archive while it is closed.
    // Clearing the queue instead would strand its keys in pending_.
    GameIconPool().waitForDone();
    sources_->CloseArchives();
}

// Builds the game icons pop-up. The handlers use triggered, which setChecked does not send, so
// bringing the check marks up to date from code neither saves settings nor reloads icons.
void TMainIcons::BuildGameIconsMenu()
{
    PopupVexa_Icons = new TBcBarPopupMenu(QStringLiteral("Vexa_ Icons-MAME and Arcade"), w_);
    PopupVexa_Icons->setObjectName(QStringLiteral("PopupVexa_Icons"));
    PopupVexa_Icons->setToolTipsVisible(true);
    MainIniSettings &m = w_->State.Settings.Main;
    PopupEnableVexa_Icons = PopupVexa_Icons->addAction(QStringLiteral("Enable Vexa_ Icons"));
    PopupEnableVexa_Icons->setObjectName(QStringLiteral("PopupEnableVexa_Icons"));
    PopupEnableVexa_Icons->setCheckable(true);
    PopupEnableVexa_Icons->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    PopupEnableVexa_Icons->setShortcutContext(Qt::WindowShortcut);
    PopupEnableVexa_Icons->setToolTip(QStringLiteral("Show custom arcade game icon"));
    // The action also belongs to the window, so Ctrl+M works while the pop-up is closed.
    w_->addAction(PopupEnableVexa_Icons);
    connect(PopupEnableVexa_Icons, &QAction::triggered, this, [this] { PopupEnableVexa_IconsClick(); });
    QAction *folders = PopupVexa_Icons->addAction(QStringLiteral("Select a Folder"));
    folders->setObjectName(QStringLiteral("PopupSetFoldersVexa_"));
    connect(folders, &QAction::triggered, this, [this] { Q_EMIT SelectIconsFolderRequested(); });
    PopupVexa_Icons->addSeparator();
    // Ties a menu item to its integer setting through a member pointer, so one loop can create,
    // save and refresh all the options.
    struct Option {
        const char *name;
        const char *caption;
        const char *hint;
        int MainIniSettings::*field;
    };
    // Static because the aboutToShow handler reads the table long after this method has returned.
    static const Option options[] = {
        {"PopupShowParentIcons", "Enable Parent Icons", "Show icons for parent games", &MainIniSettings::ShowParentIcons},
        {"PopupShowCloneIcons", "Enable Clone Icons", "Show icons for clone games", &MainIniSettings::ShowCloneIcons},
        {"PopupEnableDeviceSetCustomIcon", "Enable Device Set Custom Icon", "deviceset.ico",
         &MainIniSettings::PopupEnableDeviceSetCustomIcon},
        {"PopupShowGameBiosIcons", "Enable Game Bios Icons", "Show bios icon if game icon not found", &MainIniSettings::ShowGameBiosIcons},
        {"PopupShowGameDriverIcons", "Enable Game Driver Icons", "Show driver icon if no icons are found",
         &MainIniSettings::ShowGameDriverIcons},
        {"PopupForceGameBiosIcons", "Force Game Bios Icons", "Show bios icon even if game icon found", &MainIniSettings::ForceGameBiosIcons},
        {"PopupForceGameDriverIcons", "Force Game Driver Icons", "Show driver icon even if game icon found",
         &MainIniSettings::ForceGameDriverIcons},
    };
    for (const Option &o : options) {
        QAction *a = PopupVexa_Icons->addAction(QString::fromLatin1(o.caption));
        a->setObjectName(QString::fromLatin1(o.name));
        a->setCheckable(true);
        a->setToolTip(QString::fromLatin1(o.hint));
        a->setChecked(m.*(o.field) != 0);
        const auto field = o.field;
        connect(a, &QAction::triggered, this, [this, field](bool on) {
            w_->State.Settings.Main.*field = on ? 1 : 0;
            RefreshGameIcons();
        });
        if (QByteArray(o.name) == "PopupShowGameDriverIcons" || QByteArray(o.name) == "PopupForceGameDriverIcons")
            PopupVexa_Icons->addSeparator();
    }
    QAction *reload = PopupVexa_Icons->addAction(QStringLiteral("Reload All Icons"));
    reload->setObjectName(QStringLiteral("PopupReloadVexa_Icons"));
    reload->setToolTip(QStringLiteral("Clear cache and reload icons"));
    connect(reload, &QAction::triggered, this, [this] { RefreshGameIcons(); });
    QAction *manager = PopupVexa_Icons->addAction(QStringLiteral("Vexa_ Icons Manager"));
    manager->setObjectName(QStringLiteral("PopupVexa_IconsManager"));
    manager->setToolTip(QStringLiteral("For missing and not used icons"));
    connect(manager, &QAction::triggered, this, [this] { Q_EMIT ManagerRequested(); });
    // Refreshes the menu each time it opens, since the settings may have changed elsewhere.
    // Switching on needs an icons folder, but an enabled item stays available so it can be
    // switched off even when the folder is empty.
    connect(PopupVexa_Icons, &QMenu::aboutToShow, this, [this, reload] {
        reload->setEnabled(GameIconsEnabled());
        PopupEnableVexa_Icons->setEnabled(GameIconsEnabled() || !w_->State.Display.ImageFolders.IconsFolder.isEmpty());
        const MainIniSettings &s = w_->State.Settings.Main;
        for (QAction *a : PopupVexa_Icons->actions())
            for (const Option &o : options)
                if (a->objectName() == QLatin1String(o.name))
                    a->setChecked(s.*(o.field) != 0);
    });
}

// Runs after the item has already toggled. Without games, switching on is undone and nothing is
// saved, unless StartupRequest is set; that flag serves one call and is then cleared. The setting
// is stored before LoadIconSets, and the signal follows once the sources match the new state.
void TMainIcons::PopupEnableVexa_IconsClick()
{
    if (PopupEnableVexa_Icons->isChecked() && !StartupRequest && (!w_->Games || w_->Games->Items.empty())) {
        PopupEnableVexa_Icons->setChecked(false);
        return;
    }
    StartupRequest = false;
    w_->State.Settings.Main.EnableVexa_Icons = PopupEnableVexa_Icons->isChecked() ? 1 : 0;
    LoadIconSets();
    Q_EMIT GameIconsToggled(PopupEnableVexa_Icons->isChecked());
    w_->FocusGamesList();
}

#include "moc_MainIcons.cpp"
