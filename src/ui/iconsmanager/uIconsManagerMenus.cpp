/*
 * Builds the manager's three popup menus, one for the options button and one for each list, and
 * ties their entries to the window's methods. The builders need the button, the list views and the
 * loaded settings to exist already, since they attach menus and keys to those widgets and copy the
 * initial check marks at build time. The entries hold no state of their own: they read the
 * window's fields when chosen, and those that change a list in memory then refill its view.
 * StyleMenus() comes after the three builders, because it uses the menu pointers they set.
 */
#include "ui/iconsmanager/uIconsManager.h"

#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/iconsmanager/ManagerWindowParts.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

namespace {

// Adds a checkable entry and returns it, so the caller can name it, hide it or put it in a group.
// It listens to triggered and not to toggled: a check mark changed by code or by an exclusive
// group does not run the action, only the user's choice does. The owner is the context of the
// connection, which ends when the owner is destroyed.
QAction *CheckItem(QMenu *menu, const QString &text, bool checked, QObject *owner, std::function<void(bool)> run)
{
    QAction *a = menu->addAction(text);
    a->setCheckable(true);
    a->setChecked(checked);
    QObject::connect(a, &QAction::triggered, owner, std::move(run));
    return a;
}

}   // namespace

// Fills the options menu: the scan switches, the forced icons, the view mode, the games filter and
// the list's own commands. The scan switches only set a flag and start no scan; the lists stay as
// they are until the next one.
void TFormArcadeVexa_IconsManager::BuildMissingOptionsMenu()
{
    QMenu *menu = PopupMissingIconsOptions = new TBcBarPopupMenu(QString(), this);
    menu->setObjectName(QStringLiteral("PopupMissingIconsOptions"));
    CheckItem(menu, QStringLiteral("Search Icons for Clone Games"), SearchCloneGames, this, [this](bool on) { SearchCloneGames = on; })
        ->setObjectName(QStringLiteral("SearchCloneGames"));
    // Built but hidden, so SearchSoftlistGames cannot be changed from this menu.
    CheckItem(menu, QStringLiteral("Search Icons for Softwarelist Games"), SearchSoftlistGames, this,
              [this](bool on) { SearchSoftlistGames = on; })
        ->setVisible(false);
    CheckItem(menu, QStringLiteral("Search Icons for Device Sets"), SearchDeviceSets, this, [this](bool on) { SearchDeviceSets = on; })
        ->setObjectName(QStringLiteral("SearchDeviceSets"));
    menu->addSeparator();
    // SetForceIcons() takes both switches together, so each entry passes its own new state and the
    // other's current setting. With the driver icons on, ticking this one calls
    // SetForceIcons(true, true). The other value is read at the click, not when the menu is built.
    QAction *forceBios = CheckItem(menu, QStringLiteral("Force Game Bios Icons"), settings_.ForceGameBiosIcons, this,
                                   [this](bool on) { SetForceIcons(on, settings_.ForceGameDriverIcons); });
    forceBios->setObjectName(QStringLiteral("ForceGameBiosIcons"));
    QAction *forceDriver = CheckItem(menu, QStringLiteral("Force Game Driver Icons"), settings_.ForceGameDriverIcons, this,
                                     [this](bool on) { SetForceIcons(settings_.ForceGameBiosIcons, on); });
    forceDriver->setObjectName(QStringLiteral("ForceGameDriverIcons"));
    menu->addSeparator();

    auto *views = new TBcBarPopupMenu(QStringLiteral("View Mode"), menu);
    menu->addMenu(views);
    views->setObjectName(QStringLiteral("MissingViewMode"));
    // Action groups are exclusive by default, so exactly one view mode stays checked after a
    // choice. Choosing the checked entry again cannot uncheck it but still triggers it, which is
    // why the handlers ignore the bool and pass their mode.
    auto *viewGroup = new QActionGroup(views);
    const std::pair<int, const char *> modes[] = {
        {MissingDetails16, "Details View (16x16)"}, {MissingDetails32, "Details View (32x32)"}, {MissingTiles32, "Tiles View (32x32)"}};
    for (const auto &[mode, caption] : modes) {
        // The mode is copied into the lambda by name because a structured binding cannot be
        // captured directly before C++20. A stored mode that is none of the three would leave
        // every entry unchecked.
        QAction *a = CheckItem(views, QString::fromLatin1(caption), mode == settings_.MissingViewMode, this,
                               [this, mode = mode](bool) { SetMissingViewMode(mode); });
        viewGroup->addAction(a);
    }

    auto *filters = new TBcBarPopupMenu(QStringLiteral("Games Filter"), menu);
    menu->addMenu(filters);
    filters->setObjectName(QStringLiteral("MissingGamesFilter"));
    auto *filterGroup = new QActionGroup(filters);
    // The numbers are the values handed to SetGamesFilter(), listed in display order and not in
    // numeric order: 7 and 8 come before 5 and 6. The -1 marks a heading and never reaches the
    // proxy.
    const std::pair<int, const char *> choices[] = {
        {0, "Show All Games"},       {1, "Show Parent Games Only"}, {2, "Show Clone Games Only"}, {3, "Show Bios Only"},
        {4, "Show Mechanical Only"}, {7, "Show Devices Only"},      {8, "Show Softwarelist Games Only"},
        {-1, "\"Not Working\" Icons"}, {5, "Show All Driver Status"}, {6, "Show Good/Imperfect Driver Status"}};
    for (const auto &[tag, caption] : choices) {
        if (tag < 0) {
            // A heading drawn on the separator, as the main window's menus draw theirs.
            SetMenuItemHint(filters->addSeparator(), QString::fromLatin1(caption));
            continue;
        }
        // The filters form one group, so they exclude one another: choosing 6, the good or
        // imperfect driver status, drops an earlier 2, the clones. The check mark starts on 0
        // without asking the proxy, so the proxy has to start unfiltered too.
        QAction *a = CheckItem(filters, QString::fromLatin1(caption), tag == 0, this, [this, tag = tag](bool) {
            // The proxy gets its filter first, as ApplyMissingGamesFilter() takes no argument and
            // has to find the new value there.
            MissingProxy->SetGamesFilter(tag);
            ApplyMissingGamesFilter();
        });
        // The softwarelist filter is hidden like the scan switch for those games; its entry still
        // belongs to the group.
        a->setVisible(tag != 8);
        filterGroup->addAction(a);
    }
    menu->addSeparator();
    // The text is made from the whole Missing list and not from the proxy, so games hidden by the
    // current filter are saved as well. An empty path means the dialog was cancelled, and the
    // message appears only when the write reported success.
    AddPopupItem(menu, QStringLiteral("Save Games List To File"), this, [this] {
        const QString path = SaveFileDialog(4, QStringLiteral("Save Missing Vexa_ Icons List To a File"), QString(), QString());
        if (!path.isEmpty() && WriteTextFileAtomically(path, MissingIconsListText(Missing, SystemSelect->currentText())))
            ShowMessageBox(IconsManagerCaption(), QStringLiteral("Save games list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current games list, separated by system.").arg(path));
    });
    AddPopupItem(menu, QStringLiteral("Restore Columns Sizes"), this, [this] { RestoreColumnsSizes(); });
    connect(OptionsMissingGameIconsButton, &QPushButton::clicked, this,
            [this] { PopupMenuBelowControl(OptionsMissingGameIconsButton, PopupMissingIconsOptions); });
}

// Fills the context menu shared by the report view and the tiles view; both must exist before the
// call. The keys are bound to these views and not to the whole window, because Enter and Delete
// have other meanings on the not-used list.
void TFormArcadeVexa_IconsManager::BuildMissingMenu()
{
    QMenu *menu = PopupMissingIcons = new TBcBarPopupMenu(QString(), this);
    menu->setObjectName(QStringLiteral("PopupMissingIcons"));
    const QList<QWidget *> views{MissingIconsList, MissingIconsTiles};
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Play"), this, [this] { PlaySelectedGame(); }), EnterKeys, views);
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Remove Selected"), this, [this] { RemoveSelectedMissing(); }), {QKeySequence(Qt::Key_Delete)}, views);
    // Empties the list in memory and rebuilds the view from it; without the second step the view
    // would still show rows that Missing no longer has. A new scan brings the games back.
    AddPopupItem(menu, QStringLiteral("Clear Games List"), this, [this] {
        Missing.clear();
        FillMissingList();
    });
    AddPopupItem(menu, QStringLiteral("Reload All Icons"), this, [this] { ReloadMissingIcons(false); });
    menu->addSeparator();
    // The argument picks whose icon is opened: F3 passes 0 for the game, F4 passes 1 for its BIOS
    // and F5 passes 2 for its driver.
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Create / Edit"), this, [this] { CreateOrEditSelected(0); }), {QKeySequence(Qt::Key_F3)}, views);
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Create / Edit Bios"), this, [this] { CreateOrEditSelected(1); }), {QKeySequence(Qt::Key_F4)}, views);
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Create / Edit Driver"), this, [this] { CreateOrEditSelected(2); }), {QKeySequence(Qt::Key_F5)},
          views);
    AddPopupItem(menu, QStringLiteral("Reload Icons (Selected Games)"), this, [this] { ReloadMissingIcons(true); })->setVisible(false);
    menu->addSeparator();
    AddPopupItem(menu, QStringLiteral("Search for Game Title"), this, [this] { SearchSelectedGame(0); });
    AddPopupItem(menu, QStringLiteral("Search for Manufacturer"), this, [this] { SearchSelectedGame(1); });
    AddPopupItem(menu, QStringLiteral("Search for Manufacturer+Title"), this, [this] { SearchSelectedGame(2); });
    menu->addSeparator();
    // The filter is applied again once the action has returned, so the view reflects the games as
    // the action left them. The copy entry further down does the same.
    AddPopupItem(menu, QStringLiteral("Update \"Not Working\" Icon Games"), this, [this] {
        RunNotWorkingIconAction(NotWorkingUpdate);
        ApplyMissingGamesFilter();
    });
    AddPopupItem(menu, QStringLiteral("About / How to Use"), this, [] {
        ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Update \"Not Working\" Icon Games\r\nWhat this feature does ?"), -1,
                       MessageIconInfo, 0, 2,
                       QStringLiteral("    Some games have an icon that is only a copy of \"zzz.ico\", the icon of games that do not work. "
                                      "These copies are recognised by their MD5, whatever their name, and the games are listed as "
                                      "games with \"not working\" icons. When you change \"zzz.ico\", this feature copies the new "
                                      "icon over all of them at once.\r\n\r\n"
                                      "    1. Scan for missing icons (\"Scan Missing\").\r\n"
                                      "    2. Edit \"zzz.ico\" in your icons folder and save it.\r\n"
                                      "    3. Choose \"Update \"Not Working\" Icon Games\".\r\n"
                                      "    4. Uncheck the games to leave alone and confirm."));
    });
    // The action is kept in a variable because its visibility is decided anew each time the menu
    // opens.
    QAction *copy = AddPopupItem(menu, QStringLiteral("Copy \"zzz.ico\" to  Selected Games"), this,
                         [this] {
                             RunNotWorkingIconAction(NotWorkingCopy);
                             ApplyMissingGamesFilter();
                         },
                         QStringLiteral("PopupCopyPlaceholderIcon"));
    // Filters 5 and 6 stand under the "Not Working" heading and show games that already have the
    // placeholder's icon, so copying it to them is not offered. With filter 2, the clones, the
    // entry is visible; after a switch to 6 it is gone at the next opening.
    connect(menu, &QMenu::aboutToShow, this, [this, copy] {
        const int filter = MissingProxy->GamesFilter();
        copy->setVisible(filter != 5 && filter != 6);
    });
    PopupOnView(MissingIconsList, menu);
    PopupOnView(MissingIconsTiles, menu);
}

// Fills the context menu of the not-used list, which must exist before the call. Clearing the list
// or removing rows from it concerns only what is listed, while renaming and moving act on the
// files themselves.
void TFormArcadeVexa_IconsManager::BuildNotUsedMenu()
{
    QMenu *menu = PopupNotUsedIcons = new TBcBarPopupMenu(QString(), this);
    menu->setObjectName(QStringLiteral("PopupNotUsedIcons"));
    const QList<QWidget *> view{NotUsedIconsList};
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Edit With Associated Editor"), this, [this] { EditSelectedIcon(); }), EnterKeys, view);
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Rename File"), this,
               [this] {
                   // A rename needs exactly one file, so with no selection or several rows the key
                   // and the entry do nothing.
                   const QList<int> rows = SelectedNotUsed();
                   if (rows.size() != 1)
                       return;
                   // The reference serves only to fill the panel. exec() runs an event loop in
                   // which NotUsed could change, so the element must not be read afterwards;
                   // RenameSelectedIcon() gets just the typed text.
                   const NotUsedIcon &icon = NotUsed[rows[0]];
                   QInputDialog panel(this);
                   panel.setWindowTitle(QStringLiteral("Rename File"));
                   panel.setLabelText(icon.FileName);
                   panel.setTextValue(icon.FileName);
                   // Characters no file name may hold cannot be typed.
                   if (auto *edit = panel.findChild<QLineEdit *>())
                       edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*/:;<>?|\\\\]*")), edit));
                   if (panel.exec() == QDialog::Accepted)
                       RenameSelectedIcon(panel.textValue());
               }),
          {QKeySequence(Qt::Key_F2)}, view);
    AddPopupItem(menu, QStringLiteral("Clear File History"), this, [this] { ClearFileHistory(); });
    menu->addSeparator();
    AddPopupItem(menu, QStringLiteral("Update Selected Icon Info"), this, [this] { UpdateIconsInfo(true); });
    AddPopupItem(menu, QStringLiteral("Update All Icons Info"), this, [this] { UpdateIconsInfo(false); });
    menu->addSeparator();
    // Only the list in memory is emptied, the icon files stay on disk. The view has to be refilled
    // afterwards, as its rows mirror NotUsed.
    AddPopupItem(menu, QStringLiteral("Clear Files List"), this, [this] {
        NotUsed.clear();
        FillNotUsedList();
    });
    KeysOnViews(AddPopupItem(menu, QStringLiteral("Remove Selected"), this, [this] { RemoveSelectedNotUsed(); }), {QKeySequence(Qt::Key_Delete)}, view);
    AddPopupItem(menu, QStringLiteral("Remove Renamed Icons"), this, [this] { RemoveRenamedIcons(); });
    menu->addSeparator();
    AddPopupItem(menu, QStringLiteral("Move Selected to Folder"), this, [this] {
        // Checked before the folder dialog opens, so that the user is not asked for a folder with
        // nothing to move. A cancelled dialog gives an empty folder and ends the action too.
        if (SelectedNotUsed().isEmpty())
            return;
        const QString folder = SelectFolderPath(QStringLiteral("Move Selected Files To Folder"), false);
        if (!folder.isEmpty())
            MoveSelectedToFolder(folder);
    });
    menu->addSeparator();
    AddPopupItem(menu, QStringLiteral("Add Selected To Excluded List"), this, [this] { AddSelectedToExcludedList(); });
    AddPopupItem(menu, QStringLiteral("View/Edit Excluded List"), this, [this] { EditExcludedList(); });
    // Without the file the list in memory is kept, where loading would replace it. Only
    // ExcludeList changes here: rows already listed stay until a later scan or until they are
    // removed.
    AddPopupItem(menu, QStringLiteral("Reload Excluded List"), this, [this] {
        if (QFileInfo::exists(IconExcludeListFile()))
            ExcludeList = LoadIconExcludeList();
    });
    menu->addSeparator();
    // Works like the save entry of the missing games: the whole NotUsed list is written, and the
    // message follows only a successful write.
    AddPopupItem(menu, QStringLiteral("Save Not Used Icons List To File"), this, [this] {
        const QString path = SaveFileDialog(4, QStringLiteral("Save Not Used Vexa_ Icons List To a File"), QString(), QString());
        if (!path.isEmpty() && WriteTextFileAtomically(path, NotUsedIconsListText(NotUsed, SystemSelect->currentText())))
            ShowMessageBox(IconsManagerCaption(), QStringLiteral("Save files list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current files list, separated by system.").arg(path));
    });
    menu->addSeparator();
    auto *sortGroup = new QActionGroup(menu);
    // The two sort orders are an exclusive pair built from one flag, false for file names and true
    // for newest first. The check mark starts on the order held in SortByDateTime at build time.
    for (const bool byDate : {false, true}) {
        QAction *a = CheckItem(menu, byDate ? QStringLiteral("Sort List by Newest Date/Time") : QStringLiteral("Sort List by Filenames"),
                               byDate == SortByDateTime, this, [this, byDate](bool) { SortNotUsedBy(byDate); });
        a->setObjectName(byDate ? QStringLiteral("SortByDateTime") : QStringLiteral("SortByFileName"));
        sortGroup->addAction(a);
    }
    PopupOnView(NotUsedIconsList, menu);
}

// The text quotes button captions, menu entries, the Enter and F2 keys, the exclude file and the
// history folder as literals. Nothing ties it to the code that defines them, so a change to any of
// these has to be repeated here.
void TFormArcadeVexa_IconsManager::ShowHelp()
{
    ShowMessageBox(
        QStringLiteral("Help"), QStringLiteral("Usage tips."), -1, MessageIconInfo, 0, 2,
        QStringLiteral(
            "Games With Missing Icons\r\n"
            "    Select a system by clicking its name, then click \"Scan Missing\". The list shows the games of the loaded games list "
            "that have no icon in your icons folder(s). Select a game and choose \"Play\" (or press Enter) to run it and take a "
            "screenshot you can make an icon from; \"Create / Edit\" makes a blank icon for the game and opens it in your editor. "
            "Remove the games you do not care about from the list, use the games filter of the options button to show parents, "
            "clones, BIOS sets or mechanical games only, and save the list to a text file.\r\n\r\n"
            "Not Used Icons\r\n"
            "    Click \"Scan Not Used\" to list the icon files that no game of the loaded games list uses. Files you want to keep "
            "are removed from the list (they stay on disk); add them to the excluded list (zv_vexa_exclude.ini) to leave them out "
            "of every scan. Save the list to a text file, edit a file with your editor or rename it (F2): every edit, rename and move "
            "is written to the file's history, kept in resources/icons_history. Scan one system at a time. \"Delete Not Used "
            "Icons\" deletes every listed file without the recycle bin, so check the list first."));
}

// Needs all three menus, whose pointers are null until their builders have run. The colours are
// read from host_ at the time of the call, so after a change of theme the menus keep the old ones
// until this runs again.
void TFormArcadeVexa_IconsManager::StyleMenus()
{
    // The menus look like the main window's: its menu font size and Night Mode colours.
    StylePopupMenus({PopupMissingIconsOptions, PopupMissingIcons, PopupNotUsedIcons}, host_.ThemeColors);
}
