// The main window's picture tools: the images manager, the clone pictures window, and renaming
// or deleting the picture a preview panel shows.
#include "mainwindow/uMainImages.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/ConsoleSystemKeys.h"
#include "core/Globals.h"
#include "core/SharedTables.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uArcadeSelectSystem.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/imagesmanager/uImageDeleteRename.h"
#include "ui/imagesmanager/uImagesDeleteClones.h"
#include "ui/imagesmanager/uImagesManager.h"
#include "arcade/ArcadeLauncher.h"
#include "catalogue/GamesListItems.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainTheme.h"
#include "media/icons/ProgramIcons.h"
#include "media/imagetools/ImageFileActions.h"
#include "media/preview/ImageFolders.h"
#include "media/preview/ManagedFiles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

// Links the picture tools to the main window. The images manager and the clone pictures window are
// each opened with a newly built host, through which they reach the window's games, settings and
// looks, and the panels are reloaded when they return. The pop-up's rename and delete work on
// popupPanel_, the panel the pop-up was opened on, and on that panel's entry in Area->States.
// RenameOrDeleteCurrentImage checks the picture, shows a dialog, asks again if the picture is the
// parent's, and then changes the file.
ImagesManagerHost TMainImages::MakeImagesManagerHost()
{
    ImagesManagerHost host;
    host.Window = form_;
    // The host gets addresses of the form's members, not copies: a tool sees a games list or
    // setting replaced while it is open, and the host must not outlive the form.
    host.Games = &form_->Games;
    host.Main = &form_->State.Settings.Main;
    host.Images = &form_->State.Settings.Images;
    // The host passes the system first and the category second, while ImageSearchFolders takes
    // them the other way round. Both are plain ints, so a mix-up would still compile.
    host.CategoryFolders = [this](int system, int category) {
        return ImageSearchFolders(category, system, Folders, form_->State.Registry);
    };
    host.CategoryIcon = [this](int category, int size) {
        // The range is tested before the number is used as an index into ImageCategoryTable. A
        // category outside it, or a window without Icons, gives an empty pixmap.
        if (category < 0 || category >= ImageCategoryCount || !form_->Icons)
            return QPixmap();
        return QPixmap::fromImage(LoadProgramIcon(QString::fromLatin1(ImageCategoryTable[category].IdKey) + QStringLiteral(".ico"),
                                                  IconFolders::MainIcons(), QSize(size, size), OverlayNone, form_->Icons->Options()));
    };
    host.StandardIcon = [this](int index, int size) { return form_->Icons ? form_->Icons->StandardIcon(index, size) : QPixmap(); };
    // Without that menu command OpenCategorySettings stays unset.
    if (QAction *settings = form_->ActionByName("MenuImageCategorySettings"))
        host.OpenCategorySettings = [settings] { settings->trigger(); };
    host.SelectSystem = [this](int current) { return form_->RunSelectSystemDialog(SelectSystemImageTools, current); };
    // The model is looked up at each call, so a host built before there is a games model answers
    // false until there is one.
    host.IsGameShown = [this](int item) { return form_->GamesModel && form_->GamesModel->IsItemShown(item); };
    host.SelectGame = [this](int item) { form_->SelectGameItem(item); };
    host.RunSelectedGame = [this] { form_->RunSelectedGame(); };
    // The tools' lists look like the games list, their menus and splitters like the window's.
    host.Colors = &form_->ThemeColors;
    host.Theme = &form_->Theme;
    // The font is copied when the view is styled; a later change of the games list's font does not
    // reach a view styled before.
    host.StyleGamesList = [this](QAbstractItemView *view) {
        ApplyGamesListViewTheme(view, form_->ThemeColors, true);
        if (form_->GamesListView)
            view->setFont(form_->GamesListView->font());
    };
    return host;
}

// BuildMenus calls this after it has filled popup_, because the rename and delete commands find
// their place by the position of the items already there.
void TMainImages::BuildImageToolCommands(QMenu *images)
{
    images->addSeparator();
    form_->AddCommand(
        images, "MenuImagesManager", QStringLiteral("MAME Images Manager"),
        [this] {
            ShowImagesManager(MakeImagesManagerHost());
            // Pictures may have been renamed, moved or deleted.
            RefreshGameImages(true);
        },
        QStringLiteral("For missing and not used images"));
    form_->AddCommand(images, "MenuImagesDeleteCloneGameImages", QStringLiteral("Delete Images of Clone Games"), [this] {
        ShowImagesDeleteClones(MakeImagesManagerHost());
        RefreshGameImages(true);
    });

    // The panels' pop-up: rename and delete the panel's own picture file.
    const QList<QAction *> items = popup_->actions();
    // Item 0 is "Go To First Image" and item 1 the separator below it, so both commands land
    // between the two. With fewer than two items the null pointer makes insertAction append them.
    QAction *before = items.size() > 1 ? items.at(1) : nullptr;
    QAction *rename = form_->AddCommand(popup_, "PopupRenameCurrentImage", QStringLiteral("Rename Image"),
                                        [this] { RenameOrDeleteCurrentImage(true); });
    QAction *remove = form_->AddCommand(popup_, "PopupDeleteCurrentImage", QStringLiteral("Delete Image"),
                                        [this] { RenameOrDeleteCurrentImage(false); });
    // AddCommand has put them at the end of the pop-up. Taking an action out of a menu does not
    // delete it, so both can be inserted again higher up, Rename first and Delete below it.
    popup_->removeAction(rename);
    popup_->removeAction(remove);
    popup_->insertAction(before, rename);
    popup_->insertAction(before, remove);
    // Checked at each opening, since the picture changes with the selected game. The panel number
    // is current because the area's menu handler sets popupPanel_ before it calls popup.
    connect(popup_, &QMenu::aboutToShow, this, [this, rename, remove] {
        // Only a file of the panel's own: no picture, or one read from an archive, cannot be renamed.
        const bool own = popupPanel_ >= 1 && popupPanel_ <= 4 && Area->States[size_t(popupPanel_)].Found
            && !Area->States[size_t(popupPanel_)].FromArchive && QFileInfo(Area->States[size_t(popupPanel_)].FileName).isFile();
        rename->setEnabled(own);
        remove->setEnabled(own);
    });
}

// Gathers what the rename and delete dialog shows about the game. Game kind 0 is treated as
// arcade, anything else as a console game. Without Icons the pictures stay empty and the texts are
// still filled in.
ImageDeleteRenameGame TMainImages::DeleteRenameGameOf(const TEasyGameInfo &item, int category) const
{
    const bool arcade = item.GameKind == 0;
    // The header's icons: the standard lists' 68 and the 48 media list in the large-screen mode.
    const int headerIcon = UltraHD4KMode ? 68 : 32;
    const int categoryIcon = UltraHD4KMode ? 128 : 64;
    ImageDeleteRenameGame game;
    if (form_->Icons)
        game.GameIcon = form_->Icons->StandardIcon(GetStatusIconIndex(item.IconType, item.SoftwareList, item.Availability, false), headerIcon);
    game.Title = item.Title;
    // An arcade set "abc" of the software list "xyz" gives "name: abc (xyz)", a console game "abc"
    // outside any list gives "filename: abc". A usage text follows on a line of its own.
    game.NameLine = (arcade ? QStringLiteral("name: ") : QStringLiteral("filename: ")) + item.SetName;
    if (!item.SoftwareList.isEmpty())
        game.NameLine += QStringLiteral(" (") + item.SoftwareList + QLatin1Char(')');
    if (!item.Usage.isEmpty())
        game.NameLine += QStringLiteral("\r\nusage: ") + item.Usage;
    game.SystemTitle = arcade ? ArcadeSystemTitle(item.ArcadeSystem) : ConsoleSystemDisplayName(item.ConsoleSystem);
    // The category text is preferred as the list's title and the list's short name stands in when
    // it is empty. A game outside any list has no title here, even if its category is filled.
    game.SoftwareListTitle = item.SoftwareList.isEmpty() ? QString() : (item.Category.isEmpty() ? item.SoftwareList : item.Category);
    if (arcade)
        game.StatusText = GetGameAvailabilityName(item.Availability);
    if (form_->Icons) {
        game.MediaTypeIcon = form_->Icons->MediaTypeIcon(item, UltraHD4KMode ? 48 : 32);
        if (category >= 0 && category < ImageCategoryCount)
            game.CategoryIcon = QPixmap::fromImage(LoadProgramIcon(QString::fromLatin1(ImageCategoryTable[category].IdKey)
                                                                       + QStringLiteral(".ico"),
                                                                   IconFolders::MainIcons(), QSize(categoryIcon, categoryIcon), OverlayNone,
                                                                   form_->Icons->Options()));
    }
    return game;
}

// Asks before a parent's picture is changed through one of its clones. Only an explicit Yes
// returns true; any other result of the box counts as a refusal. The text is collected piece by
// piece between PrepareMessageBox and ShowMessageBox, so that order has to stay.
bool TMainImages::ConfirmParentPicture(const TEasyGameInfo &item, const QString &path, bool renaming) const
{
    const QString word = renaming ? QStringLiteral("rename") : QStringLiteral("delete");
    const QString parent = item.CloneOf.isEmpty() ? QStringLiteral("the parent") : item.CloneOf;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    ") + item.Title + QStringLiteral(" has no picture of its own: the one shown is its parent's, and ")
                      + parent + QStringLiteral(" and every clone of it use it too. To ") + word
                      + QStringLiteral(" it takes the picture away from all of them:\r\n\r\n"));
    AddMessageBoxText(QDir::toNativeSeparators(path) + QStringLiteral("  [needed by ") + parent + QStringLiteral(" and its clones]"),
                      -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral("\r\n\r\nClick Yes to ") + word + QStringLiteral(" it all the same, or No to leave it as it is."));
    return ShowMessageBox(renaming ? QStringLiteral("Rename Image File") : QStringLiteral("Delete Image File"),
                          QStringLiteral("A picture other games use."), -1, MessageIconWarning, 1, 0)
           == MessageResultYes;
}

// Repeats the tests made when the pop-up opened, because the file may have gone or the program
// become busy since. Leaving early changes no file and does not reload the panels.
void TMainImages::RenameOrDeleteCurrentImage(bool renaming)
{
    const TEasyGameInfo *item = form_->SelectedGameItem();
    if (!item || IsBusy() || popupPanel_ < 1 || popupPanel_ > 4)
        return;
    const ImagePanelState &state = Area->States[size_t(popupPanel_)];
    // A copy of the name, so the path acted on stays the one given to the dialog even if the
    // panel's state changes while the dialog is open.
    const QString path = state.FileName;
    if (!state.Found || state.FromArchive || !QFileInfo(path).isFile())
        return;
    const ImageDeleteRenameGame game = DeleteRenameGameOf(*item, state.Category);
    TFormImageDeleteRename dialog(renaming ? 1 : 0, path, game, form_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A picture found through the parent needs a second consent, asked only after the dialog was
    // accepted.
    if (state.FromParent && !ConfirmParentPicture(*item, path, renaming))
        return;
    if (renaming) {
        // An empty target means there is nothing to rename to, and the command ends without a
        // message.
        const QString target = ImageRenameTarget(path, dialog.NewName());
        if (target.isEmpty())
            return;
        // Another picture of that name is replaced only when the user says so.
        const bool exists = QFileInfo::exists(target);
        if (exists
            && ShowMessageBox(QStringLiteral("Rename Image File"), QStringLiteral("A filename is about to be changed."), -1,
                              MessageIconQuestion, 1, 0,
                              QStringLiteral("    File ") + target
                                  + QStringLiteral(" already exists and will be overwritten.\r\n\r\nAre you sure you want to continue ?"))
                   != MessageResultYes)
            return;
        // The last argument is true only if the target was there and the user agreed to overwrite
        // it, since any other answer has returned above.
        if (!MoveManagedFile(path, target, exists))
            ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to rename file."), -1, MessageIconError, 0, 2,
                           QStringLiteral("    The file ") + path
                               + QStringLiteral(" could not be renamed. Make sure the file is not being used by another application "
                                                "and that its folder may be written."));
    } else if (!DeleteManagedFile(path)) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to delete file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file ") + path
                           + QStringLiteral(" could not be deleted. Make sure the file is not being used by another application and "
                                            "that its folder may be written."));
    }
    // Reached after a failed rename or delete as well, so the panels are read again from what is
    // on the disk.
    RefreshGameImages(true);
}
