// The main window's thumbnails, video preview and image settings windows.
#include "mainwindow/uMainMediaTools.h"

#include "appearance/OwnerDrawnMenus.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/FileServices.h"
#include "core/CommandLine.h"
#include "appearance/ThemeState.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/MameOptionFile.h"
#include "core/ProcessRunner.h"
#include "core/SharedTables.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/GamesListViewModes.h"
#include "conscomp/SystemSettings.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainWebPanel.h"
#include "media/icons/ProgramIcons.h"
#include "media/preview/ImageSettingsFiles.h"
#include "media/preview/ManagedFiles.h"
#include "platform/PlatformServices.h"
#include "ui/common/SystemListViews.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/imagesettings/uImageCategorySettings.h"
#include "ui/imagesettings/uImageLayoutSettings.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/imagesettings/uThumbnailViewSettings.h"
#include "ui/imagesettings/uVideoPreviewSettings.h"
#include "ui/imagesmanager/uImageDeleteRename.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace {

// Runs the thumbnails view, the video preview and the image settings windows for the main form.
// The games list asks Thumbnail() for a cell's picture; a cell without one queues a request,
// Delivered() records the result and repaints the cell, and the next paint reads the cache. That
// state sits in vectors indexed by position in Games->Items, so they must be reset when the list
// changes. SelectedGameVideo() finds the clip, PlayVideoPreview() starts it and StopVideoPreview()
// ends it. The settings handlers store accepted changes in the form's State, then refresh what
// shows them.
QString ConsoleFileStem(const QString &fileName)
{
    return RemoveFileExtW(fileName);
}

// The media icon of a console game's media kind in the media icon sequence.
int ConsoleMediaIcon(int media)
{
    // Media kind 2 gives icon 5. A kind outside 0 to 5 gives -1, for which the lookup in
    // Thumbnail() returns a null pixmap, so no media icon is drawn.
    static constexpr int icons[] = {0, 1, 5, 2, 3, 7};
    return media >= 0 && media < 6 ? icons[media] : -1;
}

// The window the media player draws into (mpv's --wid): black until the player draws. A window of
// its own rather than a native child widget: a native child makes raster windows of the panels
// around it, which the main window's OpenGL composition (for the web panel) cannot draw into.
class VideoHostWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::black); }
};

}   // namespace

// The form must already have its Images, GamesIconsListView and GamesModel, since all three are
// used here without a check. BuildMenus() comes last because it sets the state of the play
// controls.
TMainMediaTools::TMainMediaTools(TFormMain *form) : QObject(form), form_(form)
{
    queue_ = form->Images->Area->Loader->Thumbnails();
    connect(queue_.data(), &ThumbnailQueue::Delivered, this, &TMainMediaTools::Delivered);
    form->GamesIconsListView->SetThumbnailSource(
        [this](const QModelIndex &index, QSize area) { return Thumbnail(index, area); });
    // No request outlives the list it was made for.
    connect(form->GamesModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!queue_)
            return;
        // Requests carry only an item number, and number 12 may be another game in the next list,
        // so they go before the states are cleared. The vectors are sized by the list as it stands
        // at this moment; Thumbnail() resets them again if the count turns out different.
        queue_->Flush();
        ResetThumbnailStates();
    });
    // Requests of cells scrolled out of sight are dropped; the cells in sight ask again.
    connect(form->GamesIconsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!queue_)
            return;
        // Only items still marked pending return to the start state. Without this a dropped
        // request would leave its cell pending for good, as Thumbnail() submits nothing for a
        // pending item.
        for (int item : queue_->DropQueued())
            if (item >= 0 && size_t(item) < thumbState_.size() && thumbState_[size_t(item)] == ThumbPending)
                thumbState_[size_t(item)] = ThumbNone;
    });
    player_ = new VideoPlayer(this);
    connect(player_, &VideoPlayer::Finished, this, [this] {
        // The player ended by itself: the panel shows the pictures again.
        playingFlag_ = false;
        HideVideoHost();
    });
    // The container made on the next line takes ownership of this window, so the destructor does
    // not delete it.
    videoWindow_ = new VideoHostWindow;
    videoHost_ = QWidget::createWindowContainer(videoWindow_, form->Images->Area);
    videoHost_->setObjectName(QStringLiteral("VideoPreviewHost"));
    videoHost_->hide();
    // Resizes and layout requests of the area arrive in eventFilter(), which then moves the video
    // host and refreshes the dimensions window.
    form->Images->Area->installEventFilter(this);
    // A dragged or centred bar changes the panels' sizes without resizing the images panel.
    connect(form->Images->Area, &TImagePanelsArea::SplittersMoved, this, [this] { UpdateLayoutDimensions(); });
    BuildMenus();
}

TMainMediaTools::~TMainMediaTools()
{
    // The queue belongs to the image loader and not to this object, so it is checked before use,
    // as in the other methods.
    if (queue_)
        queue_->Flush();
    player_->Stop();
}

// ---- thumbnails ----

void TMainMediaTools::ResetThumbnailStates()
{
    // With no list loaded the count is 0 and the vectors become empty, so the range checks in the
    // other methods turn away each item number.
    const size_t count = form_->Games ? form_->Games->Items.size() : 0;
    thumbState_.assign(count, ThumbNone);
    thumbKey_.assign(count, QString());
    thumbFile_.assign(count, QString());
    thumbFromParent_.assign(count, 0);
    thumbFailures_.clear();
    // The overlay settings are copied here and nowhere else. A change to them shows only after
    // this method has run, which is why ApplyThumbnailSettings() calls it even when the pictures
    // stay.
    const ThumbnailSettings &t = form_->State.Settings.Filters.Thumbnails;
    overlays_.SystemVisible = t.SystemIconVisible != 0;
    overlays_.SystemSize = ThumbnailSystemIconPixels(t.SystemIconSize);
    overlays_.MediaVisible = t.MediaTypeIconVisible != 0;
    overlays_.MediaSize = ThumbnailMediaIconPixels(t.MediaTypeIconSize);
    overlays_.GameVisible = t.GameIconVisible != 0;
    overlays_.FavoriteVisible = t.FavoriteIconVisible != 0;
    overlays_.SpecialVisible = t.SpecialIconVisible != 0;
    overlays_.LeftAlign = t.LeftAlignIcons != 0;
}

// Called for a cell to be painted. It must not wait for a file: it returns what is ready and
// queues the rest. An item goes from none to pending to loaded, not found or failed; the last two
// are not requested again until something resets the state.
ThumbnailPaint TMainMediaTools::Thumbnail(const QModelIndex &index, QSize area)
{
    ThumbnailPaint paint;
    if (!queue_ || !inThumbnails_ || !form_->Games || !form_->Images->Tables)
        return paint;
    const int item = form_->GamesModel->ItemIndexAt(index);
    if (item < 0 || size_t(item) >= form_->Games->Items.size())
        return paint;
    // A safeguard for a list whose number of items changed since the last reset; without it the
    // indexing below could run past the end of the vectors.
    if (thumbState_.size() != form_->Games->Items.size())
        ResetThumbnailStates();
    const TEasyGameInfo &game = form_->Games->Items[size_t(item)];
    quint8 &state = thumbState_[size_t(item)];
    if (state == ThumbLoaded) {
        // The state says loaded, but the cache may have dropped the image since. The item then
        // returns to the start state, and the block below requests it again in this same call.
        if (std::optional<QImage> image = queue_->Cache().Peek(thumbKey_[size_t(item)]))
            paint.Image = *image;
        else
            state = ThumbNone;   // pushed out of the cache: made again
    }
    if (state == ThumbNone) {
        ThumbnailRequest request;
        request.Item = item;
        request.Query.Game.SetName = game.SetName;
        // The parent's name is passed only while parent pictures are wanted; otherwise it stays
        // empty, in agreement with the DisplayParent option below.
        request.Query.Game.Parent = form_->State.Settings.Filters.Thumbnails.ShowParent ? game.CloneOf : QString();
        request.Query.Game.SoftwareList = game.SoftwareList;
        // A stored 255 means no system and becomes -1 in the query, while a system such as 3 is
        // passed unchanged. The console system is treated in the same way.
        request.Query.Game.ArcadeSystem = game.ArcadeSystem == 255 ? -1 : game.ArcadeSystem;
        request.Query.Game.ConsoleSystem = game.ConsoleSystem == 255 ? -1 : game.ConsoleSystem;
        request.Query.Game.Kind = game.GameKind == 1 ? 1 : 0;
        request.Query.Game.NeedsUtf8 = game.NeedsUtf8 != 0;
        request.Query.Category = 1;
        request.Query.ImageNumber = 1;
        request.Query.Options.DisplayParent = form_->State.Settings.Filters.Thumbnails.ShowParent != 0;
        request.Tables = form_->Images->Tables;
        request.Cell = area;
        if (const QScreen *screen = form_->screen())
            request.MostShown = screen->virtualSize();
        request.KeepProportions = form_->State.Settings.Filters.Thumbnails.MaintainAspectRatio != 0;
        // The state turns to pending along with the submission, so further paints of the cell do
        // not queue the same picture again.
        queue_->Submit(std::move(request));
        state = ThumbPending;
    }
    // A snapshot that could not be shown leaves the cell as a game's without one.
    paint.Pending = state == ThumbPending;
    // Icons are drawn over a picture, or over an empty cell once it is settled that no picture is
    // coming and the option asks for them. While the request is pending the cell gets none.
    const bool overlays = !paint.Image.isNull() || (!paint.Pending && form_->State.Settings.Filters.Thumbnails.ShowIconInNoThumbnail);
    if (overlays && overlays_.AnyVisible()) {
        const bool arcade = game.GameKind != 1;
        const ThumbnailOverlayPlaces at = PlaceThumbnailOverlays(overlays_, area, arcade);
        const QStringList media = MediaSequenceFiles();
        const auto mediaIcon = [&](int i) { return i >= 0 && i < media.size() ? InterfaceIcon(media.at(i), overlays_.MediaSize) : QPixmap(); };
        // An icon that could not be found is a null pixmap and is left out, so the list's painting
        // code does not receive empty overlays.
        const auto add = [&](bool shown, QPoint where, const QPixmap &icon) {
            if (shown && !icon.isNull())
                paint.Overlays.emplace_back(where, icon);
        };
        // Console systems start at offset 9 in the system icon sequence, so console system 3 takes
        // item 12. An arcade game with the 255 mark uses icon 0.
        add(overlays_.SystemVisible, at.System,
            arcade ? ArcadeSystemIcon(game.ArcadeSystem == 255 ? 0 : game.ArcadeSystem, overlays_.SystemSize)
                   : SystemItemIcon(9 + game.ConsoleSystem, overlays_.SystemSize));
        if (!arcade)
            add(overlays_.MediaVisible, at.Media, mediaIcon(ConsoleMediaIcon(game.MediaKind)));
        if (arcade)
            add(overlays_.GameVisible, at.Game,
                index.data(Qt::DecorationRole).value<QIcon>().pixmap(overlays_.MediaSize, overlays_.MediaSize));
        // The favorite and special marks come from places 10 and 11 of the same media icon
        // sequence; if the sequence is shorter, the lookup gives a null pixmap and the mark is
        // left out.
        add(overlays_.FavoriteVisible && game.Favorite, at.Favorite, mediaIcon(10));
        add(overlays_.SpecialVisible && game.Special, at.Special, mediaIcon(11));
    }
    return paint;
}

// Takes a finished request from the queue. The image itself is not kept here: only its cache key
// is, and the repaint asked for at the end makes Thumbnail() fetch it from the cache.
void TMainMediaTools::Delivered(const ThumbnailResult &result)
{
    if (result.Item < 0 || size_t(result.Item) >= thumbState_.size())
        return;
    quint8 &state = thumbState_[size_t(result.Item)];
    // A result can arrive after its item was reset or its request dropped. Only an item that still
    // waits accepts one, so a late result cannot overwrite a newer state.
    if (state != ThumbPending)
        return;
    // Nothing found, or found but not shown: drawn as a game without a snapshot; a failed one is
    // not asked for again until a reload.
    state = !result.Found ? ThumbNotFound : result.Image.isNull() ? ThumbFailed : ThumbLoaded;
    thumbKey_[size_t(result.Item)] = result.Key;
    // A path is kept only for a picture that is a file of its own. For one taken from an archive
    // it stays empty, which makes the delete command of the pop-up menu do nothing.
    thumbFile_[size_t(result.Item)] = state == ThumbLoaded && !result.FromArchive ? result.FileName : QString();
    thumbFromParent_[size_t(result.Item)] = result.FromParent ? 1 : 0;
    if (result.Damaged || result.TooLarge) {
        // The picture's size is passed only when it was too large; for a damaged file the empty
        // QSize tells the report which of the two cases it has.
        const ThumbFailure failure{result.FailedName, result.TooLarge ? result.PictureSize : QSize()};
        thumbFailures_.insert(result.Item, failure);
        form_->Images->ReportPictureFailure(failure.Name, failure.TooLarge, TMainImages::NoThumbnail);
        // Told of with the others in the tip; the selected game's own stays the one named.
        if (result.Item != form_->FocusedGameItem)
            SelectedGameThumbnail();
    }
    // An item that the list does not show at present has no valid index. Its result is still
    // recorded; there is just no cell to repaint.
    const QModelIndex index = form_->GamesModel->IndexOfItem(result.Item);
    if (index.isValid())
        form_->GamesIconsListView->viewport()->update(form_->GamesIconsListView->visualRect(index));
}

// Called after the view mode was set. Switching between two modes that are not the thumbnails view
// changes nothing here; only entering or leaving that view flushes the queue and resets the
// states.
void TMainMediaTools::ViewModeApplied()
{
    const bool thumbnails = IsViewThumbnails(form_->ViewMode());
    if (thumbnails == inThumbnails_ || !queue_)
        return;
    inThumbnails_ = thumbnails;
    queue_->Flush();
    ResetThumbnailStates();
    // Leaving the thumbnails view passes true and entering it passes false. During start-up only
    // the entering case runs the update.
    if (!form_->StartupInProgress || thumbnails)
        form_->Images->UpdateSnapshotZipIndexes(!thumbnails);
    for (const char *name : {"PopupThumbnails"})
        if (QAction *a = form_->ActionByName(name))
            a->setVisible(thumbnails);
}

// Makes the thumbnails load again, for the whole list or for the selected items. Nothing is loaded
// here: the states are reset, and the repaint at the end lets the visible cells submit new
// requests.
void TMainMediaTools::ReloadThumbnails(bool selectedOnly)
{
    if (form_->StartupInProgress || !form_->Games || form_->Games->Items.empty() || !queue_)
        return;
    queue_->Flush();
    if (!selectedOnly) {
        ResetThumbnailStates();
        // The cache is emptied only for a full reload. Otherwise pictures of the other items stay
        // usable, and their loaded states are left as they are.
        queue_->Cache().Clear();
    } else {
        for (int item : form_->SelectedItemIndexes())
            if (item >= 0 && size_t(item) < thumbState_.size()) {
                thumbState_[size_t(item)] = ThumbNone;
                thumbFailures_.remove(item);
            }
        // Requests flushed for other items are asked for again when those cells paint.
        for (quint8 &state : thumbState_)
            if (state == ThumbPending)
                state = ThumbNone;
    }
    form_->GamesIconsListView->viewport()->update();
}

// Names the selected game's picture as the one that failed, if it did. Delivered() also calls this
// after reporting some other item, so that the selected game's failure is the last one reported.
void TMainMediaTools::SelectedGameThumbnail()
{
    if (!inThumbnails_)
        return;
    const auto failure = thumbFailures_.constFind(form_->FocusedGameItem);
    if (failure != thumbFailures_.cend())
        form_->Images->ReportPictureFailure(failure->Name, failure->TooLarge, TMainImages::NoThumbnail);
}

// Gives an empty string unless the item's picture is shown and came from a plain file. The file
// may still be the parent's; thumbFromParent_ tells the two apart, and the delete command asks a
// second question in that case.
QString TMainMediaTools::OwnThumbnailFile(int item) const
{
    if (!inThumbnails_ || item < 0 || size_t(item) >= thumbState_.size() || thumbState_[size_t(item)] != ThumbLoaded)
        return QString();
    return thumbFile_[size_t(item)];
}

// Deletes the file behind the one selected thumbnail. Nothing happens while the program is busy,
// with several games selected, or when the picture came from an archive or its file is gone.
void TMainMediaTools::PopupThumbDeleteSelectedGameSnapshotClick()
{
    if (IsBusy() || !IsViewThumbnails(form_->ViewMode()) || form_->SelectedItemIndexes().size() != 1)
        return;
    const int item = form_->SelectedItemIndex();
    const TEasyGameInfo *game = form_->SelectedGameItem();
    const QString path = OwnThumbnailFile(item);
    if (!game || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    TFormImageDeleteRename dialog(0, path, form_->Images->DeleteRenameGameOf(*game, 1), form_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A clone without a snapshot of its own shows its parent's: that file goes only after a Yes of its own.
    if (thumbFromParent_[size_t(item)] && !form_->Images->ConfirmParentPicture(*game, path, false))
        return;
    if (!DeleteManagedFile(path)) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to delete file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file ") + path
                           + QStringLiteral(" could not be deleted. Make sure the file is not being used by another application and "
                                            "that its folder may be written."));
        return;
    }
    // The cell asks for its snapshot again (the parent's, or none now); the panels follow.
    thumbState_[size_t(item)] = ThumbNone;
    // The old key, path and parent mark go together with the state. Otherwise the item would still
    // point at the deleted file until a new result arrived.
    thumbKey_[size_t(item)].clear();
    thumbFile_[size_t(item)].clear();
    thumbFromParent_[size_t(item)] = 0;
    const QModelIndex index = form_->GamesModel->IndexOfItem(item);
    if (index.isValid())
        form_->GamesIconsListView->viewport()->update(form_->GamesIconsListView->visualRect(index));
    // The image panels may be showing the same file, so they are refreshed after the thumbnail's
    // own cell.
    form_->RefreshGameImages(true);
}

// The main "Show Images" action holds the real state. If the wanted state differs, that action is
// triggered and its toggled signal updates the copies in the thumbnail menus; if it already
// matches, only the copies are set to agree with it.
void TMainMediaTools::ThumbnailShowImagesClick(bool on)
{
    QAction *show = form_->ActionByName("MenuShowImages");
    if (show && show->isChecked() != on)
        show->trigger();   // its own handler shows or hides the screenshots area; the items follow it
    else if (show)
        for (const char *name : {"MenuThumbnailShowImages", "PopupThumbnailShowImages"})
            if (QAction *item = form_->ActionByName(name)) {
                const QSignalBlocker block(item);
                item->setChecked(show->isChecked());
            }
}

// ---- video preview ----

VideoSearchPlaces TMainMediaTools::VideoPlacesFor(const TEasyGameInfo &item) const
{
    // Returned as it is, without any folders, when the game's system number is out of range, so
    // such a game gives the search no places from here.
    VideoSearchPlaces places;
    const VideoPreviewSettings &v = form_->State.Display.VideoPreview;
    const auto fromProgram = [](const QString &folder) { return ResolveConfiguredPath(folder, QString(), false); };
    if (item.GameKind != 1) {
        const int system = item.ArcadeSystem;
        // Arcade numbers run from 1 to ArcadeSystemCount - 1, but console numbers, checked further
        // down, run up to and including ConsoleSystemCount. The two tables are sized differently,
        // so the comparisons must not be made alike.
        if (system < 1 || system >= ArcadeSystemCount)
            return places;
        places.Arcade = true;
        places.MameLike = IsMameLikeArcadeSystem(system);
        places.VideoFolder = fromProgram(v.ArcadeVideoFolders[size_t(system)]);
        const QString exe = form_->State.Registry.EmulatorFile[size_t(system)];
        // The search receives the emulator's folder with a closing slash: a program at
        // /opt/emu/run gives /opt/emu/. Without a configured program the folder stays empty.
        if (!exe.isEmpty())
            places.EmulatorFolder = QFileInfo(exe).absolutePath() + QLatin1Char('/');
        if (form_->Images->Tables)
            places.SnapshotFolders = form_->Images->Tables->ArcadeFolders[size_t(system)][1];
        // Systems that are not MAME-like search only the first snapshot folder, even when the
        // table lists more.
        if (!places.MameLike && places.SnapshotFolders.size() > 1)
            places.SnapshotFolders = places.SnapshotFolders.mid(0, 1);
    } else {
        const int system = item.ConsoleSystem;
        if (system < 1 || system > ConsoleSystemCount)
            return places;
        places.Arcade = false;
        places.VideoFolder = fromProgram(v.ConsoleVideoFolders[size_t(system)]);
        const QString snap = form_->State.Console.ImageFolders[size_t(system)][1];
        // An empty setting adds no folder at all. Resolving it anyway would put a place into the
        // search that the user did not set.
        if (!snap.isEmpty())
            places.SnapshotFolders = {fromProgram(snap)};
    }
    return places;
}

// Runs when the selection or the video settings change. The new clip is looked up before the old
// one is stopped, because StopVideoPreview() reads currentVideo_ to decide whether the running
// clip may go on.
void TMainMediaTools::SelectedGameVideo()
{
    const VideoPreviewSettings &v = form_->State.Display.VideoPreview;
    const TEasyGameInfo *item = form_->SelectedGameItem();
    currentVideo_.clear();
    if (v.VideoPreviewEnabled && item) {
        // A console game's set name is a file name, so its extension is removed to match the name
        // of a clip. Parent and software list are passed as empty strings for console games, as
        // only arcade games use them here.
        const QString name = item->GameKind == 1 ? ConsoleFileStem(item->SetName) : item->SetName;
        currentVideo_ = FindVideoSnap(VideoPlacesFor(*item), name, item->GameKind == 1 ? QString() : item->CloneOf,
                                      item->GameKind == 1 ? QString() : item->SoftwareList, v.VideoParentGame, videoFolders_);
    }
    UpdateVideoPreviewButtons();
    StopVideoPreview(false);
    if (!currentVideo_.isEmpty() && v.VideoPreviewEnabled && v.VideoAutoPlay)
        PlayVideoPreview(false);
}

// Starts the selected game's clip, or with dummy set the program's own placeholder clip. An early
// return leaves playingFlag_ false where the file was refused; a failed start also hides the host
// and shows the command line that was tried.
void TMainMediaTools::PlayVideoPreview(bool dummy)
{
    const VideoPreviewSettings &v = form_->State.Display.VideoPreview;
    QString file = currentVideo_;
    // With no parameters set, "%1" stands in for them. The dummy clip uses its own parameters only
    // if some are set, and otherwise the same ones as a real clip.
    QString parameters = v.MediaPlayerParameters.isEmpty() ? QStringLiteral("%1") : v.MediaPlayerParameters;
    if (dummy) {
        file = ProgramFolder + QStringLiteral("resources/images/novideo.avi");
        if (!v.DummyVideoParameters.isEmpty())
            parameters = v.DummyVideoParameters;
        // One of the program's own files: what another user put there is not handed to the player
        // (the refusal is noted for the user).
        if (!QFileInfo(file).isFile() || !ReachableForReading(file)) {
            playingFlag_ = false;
            return;
        }
    }
    if (file.isEmpty())
        return;
    // The player opens the video by its path: not where another user could swap it before then
    // (noted for the user, once for each such folder).
    if (!StableForHandingOn(file)) {
        playingFlag_ = false;
        return;
    }
    const QString player = v.MediaPlayerFile.isEmpty() ? DefaultMediaPlayer() : v.MediaPlayerFile;
    // Stays 0 unless the player is to draw into the panel; VideoPlayerArguments() receives it in
    // either case.
    quint64 window = 0;
    // mpv draws into the first image panel where the window system lets it (X11); elsewhere, and
    // with an output of the user's that opens a window of its own, the panel keeps its picture.
    TImagePanelsArea *area = form_->Images->Area;
    const bool embed = QGuiApplication::platformName() == QLatin1String("xcb") && area->isVisible()
        && area->Panels[1] && area->Panels[1]->isVisible() && VideoPlayerDrawsIntoWindow(player, parameters);
    if (embed) {
        // The host is placed and shown before its window number is read, so that the player is
        // given a window already in its position over the panel.
        ShowVideoHost();
        window = quint64(videoWindow_->winId());
    }
    const QStringList arguments = VideoPlayerArguments(player, parameters, file, window, dummy);
    QString error;
    // An empty player name is caught before Play() is tried. Both cases share the message below,
    // which then names either the missing player or the full command.
    if (player.isEmpty() || !player_->Play(player, arguments, &error)) {
        playingFlag_ = false;
        HideVideoHost();
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Failed to create the process.\r\n\r\n"));
        AddMessageBoxText(player.isEmpty() ? QStringLiteral("No media player is set and mpv was not found on the PATH.")
                                           : JoinCommandLine(player, arguments),
                          ThemePalette[2]);
        if (!error.isEmpty()) {
            const StartErrorLine line = StartErrorLineOf(error);
            AddMessageBoxText(line.Lead);
            AddMessageBoxText(line.Text, ThemePalette[7], 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        }
        ShowMessageBox(QStringLiteral("Video Preview"), QStringLiteral("Unable to play the video."), -1, MessageIconError, 0, 2);
        return;
    }
    // The flag is set for a real clip only. With the dummy it stays false, so a later
    // StopVideoPreview() does not follow one dummy with another.
    playingFlag_ = !dummy;
    // An earlier clip may have been drawn in the panel. If this one is not, the host has to go, or
    // it would cover the panel's picture.
    if (!embed)
        HideVideoHost();
}

void TMainMediaTools::ShowVideoHost()
{
    // The host follows the first panel wherever the layout puts it: its own moves and resizes and
    // those of the splitters and containers it sits in.
    TImagePanelsArea *area = form_->Images->Area;
    // This method can run again while a clip plays, after the layout was rebuilt. The filters of
    // the old chain are removed first, since the panel may now sit in other containers.
    for (const QPointer<QWidget> &w : followed_)
        if (w)
            w->removeEventFilter(this);
    followed_.clear();
    // Walks from the first panel up to the images area, without the area itself, whose filter was
    // installed in the constructor. A move of any container in between shifts the panel without
    // moving it within its own parent.
    for (QWidget *w = area->Panels[1]; w && w != area; w = w->parentWidget()) {
        w->installEventFilter(this);
        followed_.push_back(w);
    }
    PlaceVideoHost();
    videoHost_->show();
    // The host and the panels share the area, so the host must be raised to lie above the panel it
    // covers.
    videoHost_->raise();
}

// Stops following the panel as well as hiding the host, so later moves of the panel no longer
// reach PlaceVideoHost().
void TMainMediaTools::HideVideoHost()
{
    for (const QPointer<QWidget> &w : followed_)
        if (w)
            w->removeEventFilter(this);
    followed_.clear();
    if (videoHost_)
        videoHost_->hide();
}

void TMainMediaTools::PlaceVideoHost()
{
    const TImagePanelsArea *area = form_->Images->Area;
    const TImagePanel *panel = area->Panels[1];
    if (!panel || !area->isAncestorOf(panel))
        return;
    // The host is a child of the area, so the panel's corner is converted to the area's
    // coordinates: a panel at (5, 10) inside a splitter at (100, 0) gives (105, 10).
    const QRect place(panel->mapTo(area, QPoint(0, 0)), panel->size());
    // Setting the geometry only when it differs avoids needless resizes of the player's window
    // while several containers report the same change.
    if (videoHost_->geometry() != place)
        videoHost_->setGeometry(place);
}

void TMainMediaTools::StopVideoPreview(bool force)
{
    // Another game selected: the clip plays on unless the user asked for the dummy video to stop
    // it, and even then while the game selected has a clip of its own (the user plays it or not).
    if (!force && (!form_->State.Display.VideoPreview.PlayDummyVideo || !playingFlag_ || !currentVideo_.isEmpty()))
        return;
    // Read before the stop, which ends the player, and before the flag is cleared. Afterwards it
    // could no longer be told whether a real clip was interrupted.
    const bool wasPlaying = player_->Playing() && playingFlag_;
    player_->Stop();
    HideVideoHost();
    playingFlag_ = false;
    // The dummy follows only a real clip that was still running. A forced stop gets it too when
    // the option is on.
    if (wasPlaying && form_->State.Display.VideoPreview.PlayDummyVideo)
        PlayVideoPreview(true);
}

void TMainMediaTools::UpdateVideoPreviewButtons()
{
    const VideoPreviewSettings &v = form_->State.Display.VideoPreview;
    // The setting decides whether the play controls are visible; whether they can be used depends
    // on a selected game with a clip that was found.
    const bool enabled = !currentVideo_.isEmpty() && form_->SelectedGameItem();
    QAction *popup = form_->ActionByName("PopupVideoPreviewPlay");
    // Tool buttons are widgets and the menu entry is an action, with no common class that has
    // these setters, so each is tried as one and then the other. A control that does not exist is
    // null, fails both casts and is skipped.
    for (QObject *control : {static_cast<QObject *>(playButton_), static_cast<QObject *>(popup),
                             static_cast<QObject *>(form_->WebPanel ? form_->WebPanel->WebButtonVideoPreviewPlay : nullptr)}) {
        if (auto *w = qobject_cast<QWidget *>(control)) {
            w->setVisible(v.VideoPreviewEnabled);
            w->setEnabled(enabled);
        } else if (auto *a = qobject_cast<QAction *>(control)) {
            a->setVisible(v.VideoPreviewEnabled);
            a->setEnabled(enabled);
        }
    }
}

bool TMainMediaTools::eventFilter(QObject *watched, QEvent *event)
{
    // The type comes first: while the main window is torn down its panels still send other events
    // here, and the window's members may not be read then.
    const QEvent::Type type = event->type();
    // Only objects on the followed chain count here. The event is not consumed: the base class
    // decides the return value, so the widgets still handle their own moves and resizes.
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::ParentChange)
        && std::any_of(followed_.cbegin(), followed_.cend(), [watched](const QPointer<QWidget> &w) { return w == watched; })) {
        // A layout built anew while the clip plays puts the panel into other splitters: those are
        // followed once this event is through (not while its filters run).
        if (type == QEvent::ParentChange)
            QMetaObject::invokeMethod(this, [this] {
                // The clip may have ended between the event and this queued call. The check keeps
                // a hidden host from being shown again.
                if (videoHost_ && videoHost_->isVisible())
                    ShowVideoHost();
            }, Qt::QueuedConnection);
        else
            PlaceVideoHost();
    } else if ((type == QEvent::Resize || type == QEvent::LayoutRequest) && watched == form_->Images->Area) {
        // A resize of the whole area can move the first panel, so a visible host is placed again
        // even if no container on the chain has reported a change yet.
        if (videoHost_ && videoHost_->isVisible())
            PlaceVideoHost();
        if (dimensions_)
            UpdateLayoutDimensions();
    }
    return QObject::eventFilter(watched, event);
}

// ---- menus and windows ----

void TMainMediaTools::BuildMenus()
{
    // Adds the commands to menus made elsewhere, found by object name or held by the form. A menu
    // that does not exist is skipped, and its items are then simply missing.
    TFormMain *f = form_;
    // The Images menu and the panels' pop-up.
    if (auto *images = f->findChild<QMenu *>(QStringLiteral("MenuImages"))) {
        images->addSeparator();
        f->AddCommand(images, "MenuImageLayoutSettings", QStringLiteral("Layout Settings"), [this] { MenuImageLayoutSettingsClick(); });
        f->AddCommand(images, "MenuImageCategorySettings", QStringLiteral("Category Settings"),
                      [this] { MenuImageCategorySettingsClick(); }, QStringLiteral("Setup image folders, bk color and visibility"));
        f->AddCommand(images, "MenuImageVideoPreviewSettings", QStringLiteral("Video Preview Settings"),
                      [this] { MenuImageVideoPreviewSettingsClick(); });
        if (QAction *single = f->ActionByName("MenuImageUseSingleBackgroundColor"))
            images->addAction(single);
    }
    if (auto *popup = f->findChild<QMenu *>(QStringLiteral("PopupMenuImages"))) {
        popup->addSeparator();
        f->AddCommand(popup, "PopupImageLayoutSettings", QStringLiteral("Layout Settings"), [this] { MenuImageLayoutSettingsClick(); });
        f->AddCommand(popup, "PopupImageCategorySettings", QStringLiteral("Category Settings"),
                      [this] { MenuImageCategorySettingsClick(); }, QStringLiteral("Setup image folders, bk color and visibility"));
        f->AddCommand(popup, "PopupImageVideoPreviewSettings", QStringLiteral("Video Preview Settings"),
                      [this] { MenuImageVideoPreviewSettingsClick(); });
        QAction *dims = f->AddCommand(popup, "PopupImageShowLayoutDimensions", QStringLiteral("Show Layout Dimensions"), {});
        dims->setCheckable(true);
        // Listens to toggled, so a change of the mark from code would also open or close the
        // window. The window's Closed handler therefore blocks signals when it clears the mark.
        connect(dims, &QAction::toggled, this, [this](bool on) { ShowLayoutDimensions(on); });
    }
    // The Thumbnails menus: in the View menu and, in the Thumbnails view, in the games list's pop-up.
    const auto thumbnailsMenu = [&](QMenu *parent, bool popup) {
        // Used twice, with separate object names for each copy. Those names are how the handlers
        // below find both copies and keep their marks the same.
        auto *menu = new TBcBarPopupMenu(QStringLiteral("Thumbnails"), parent);
        menu->setObjectName(popup ? QStringLiteral("PopupThumbnails") : QStringLiteral("MenuThumbnails"));
        QAction *entry = parent->addMenu(menu);
        // The entry in the parent menu gets the submenu's name, which lets ViewModeApplied() find
        // "PopupThumbnails" and show or hide it.
        entry->setObjectName(menu->objectName());
        f->AddCommand(menu, popup ? "PopupThumbnailSettings" : "MenuThumbnailSettings", QStringLiteral("Customize"),
                      [this] { MenuThumbnailSettingsClick(); });
        QAction *parents = f->AddCommand(menu, popup ? "PopupThumbnailShowParentThumbs" : "MenuThumbnailShowParentThumbs",
                                         QStringLiteral("Show Parent Thumbails"), {});
        parents->setCheckable(true);
        parents->setChecked(form_->State.Settings.Filters.Thumbnails.ShowParent != 0);
        connect(parents, &QAction::triggered, this, [this](bool on) {
            form_->State.Settings.Filters.Thumbnails.ShowParent = on ? 1 : 0;
            for (const char *name : {"MenuThumbnailShowParentThumbs", "PopupThumbnailShowParentThumbs"})
                if (QAction *a = form_->ActionByName(name)) {
                    const QSignalBlocker block(a);
                    a->setChecked(on);
                }
            // The option changes which picture a cell asks for, so everything is loaded again.
            // Outside the thumbnails view this is not needed, because entering the view resets the
            // states.
            if (inThumbnails_)
                ReloadThumbnails(false);
        });
        QAction *images = f->AddCommand(menu, popup ? "PopupThumbnailShowImages" : "MenuThumbnailShowImages",
                                        QStringLiteral("Show Images"), {});
        images->setCheckable(true);
        if (const QAction *show = f->ActionByName("MenuShowImages"))
            images->setChecked(show->isChecked());
        connect(images, &QAction::triggered, this, [this](bool on) { ThumbnailShowImagesClick(on); });
        menu->addSeparator();
        f->AddCommand(menu, popup ? "PopupThumbReloadAll" : "MenuThumbReloadAll", QStringLiteral("Reload All"),
                      [this] { ReloadThumbnails(false); });
        f->AddCommand(menu, popup ? "PopupThumbnailReloadThumbnailsSelectedGames" : "MenuThumbnailReloadThumbnailsSelectedGames",
                      QStringLiteral("Reload Selected"), [this] { ReloadThumbnails(true); });
        if (popup) {
            menu->addSeparator();
            QAction *remove = f->AddCommand(menu, "PopupThumbDeleteSelectedGameSnapshot",
                                            QStringLiteral("Delete Selected ") + QString::fromLatin1(ImageCategoryTable[1].DisplayName),
                                            [this] { PopupThumbDeleteSelectedGameSnapshotClick(); });
            remove->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
            remove->setShortcutContext(Qt::WindowShortcut);
            f->addAction(remove);   // the keys work while the menu is closed
        }
        return entry;
    };
    if (auto *view = f->findChild<QMenu *>(QStringLiteral("MenuView")))
        thumbnailsMenu(view, false);
    if (QMenu *games = f->PopupMenuGamesList) {
        games->addSeparator();
        QAction *entry = thumbnailsMenu(games, true);
        // Hidden at first; ViewModeApplied() shows it when the thumbnails view is entered and
        // hides it when the view is left.
        entry->setVisible(false);
        QAction *play = f->AddCommand(games, "PopupVideoPreviewPlay", QStringLiteral("Play Video Preview"),
                                      [this] { PlayClicked(); }, QStringLiteral("Play a video of selected game"));
        play->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_V));
        play->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the form as well keeps Shift+V working in the window while the
        // pop-up menu is closed.
        f->addAction(play);
        f->AddCommand(games, "PopupVideoPreviewSettings", QStringLiteral("Video Preview Settings"),
                      [this] { MenuImageVideoPreviewSettingsClick(); });
    }
    // The images tool bar's play button, and the web panel's.
    if (auto *row = qobject_cast<QHBoxLayout *>(f->Images->ToolBar->layout())) {
        // Its picture with the caption beside it; in a narrow bar the caption gives way first.
        playButton_ = NewShrinkingToolButton(f->Images->ToolBar);
        playButton_->setObjectName(QStringLiteral("ButtonVideoPreviewPlay"));
        playButton_->setText(QStringLiteral("Video"));
        playButton_->setToolTip(QStringLiteral("Play a video of selected game"));
        playButton_->setAutoRaise(true);
        connect(playButton_, &QToolButton::clicked, this, [this] { PlayClicked(); });
        // Places the button before the last three entries of the row: with 8 entries it goes in at
        // position 5. A row with fewer than three gets it at the front, as the position cannot
        // drop below 0.
        row->insertWidget(std::max(0, row->count() - 3), playButton_);
    }
    // The View menu's "Show Images" and the thumbnail menus' show the same state.
    if (QAction *show = f->ActionByName("MenuShowImages"))
        connect(show, &QAction::toggled, this, [this](bool on) {
            for (const char *name : {"MenuThumbnailShowImages", "PopupThumbnailShowImages"})
                if (QAction *item = form_->ActionByName(name); item && item->isChecked() != on) {
                    const QSignalBlocker block(item);
                    item->setChecked(on);
                }
        });
    if (f->WebPanel && f->WebPanel->WebButtonVideoPreviewPlay)
        connect(f->WebPanel->WebButtonVideoPreviewPlay, &QToolButton::clicked, this, [this] { PlayClicked(); });
    UpdateVideoPreviewButtons();
}

// The play button, the web panel's button and the pop-up entry with its keys all end here, so the
// conditions are checked once more before the clip starts.
void TMainMediaTools::PlayClicked()
{
    if (!form_->State.Display.VideoPreview.VideoPreviewEnabled)
        return;
    UpdateVideoPreviewButtons();
    if (currentVideo_.isEmpty() || !form_->SelectedGameItem())
        return;
    PlayVideoPreview(false);
}

void TMainMediaTools::ReportFailedWrites(const QStringList &files)
{
    ShowSettingsNotSaved(QStringLiteral("Error"), files, QString(), true);
}

// Called by the settings window through its ApplyToList hook. A change of size, proportions or
// title loads the pictures again; other changes only repaint the overlays.
void TMainMediaTools::ApplyThumbnailSettings(const ThumbnailSettings &settings, bool showImages)
{
    ThumbnailSettings &t = form_->State.Settings.Filters.Thumbnails;
    const bool rebuild = t.WidthSize != settings.WidthSize || t.HeightSize != settings.HeightSize
        || t.MaintainAspectRatio != settings.MaintainAspectRatio || t.ShowTitle != settings.ShowTitle;
    // ShowParent is changed from the thumbnail menus and not through this method, so the current
    // value is kept over whatever the incoming settings hold.
    const quint8 showParent = t.ShowParent;
    t = settings;
    t.ShowParent = showParent;
    if (QAction *show = form_->ActionByName("MenuShowImages"); show && show->isChecked() != showImages)
        show->trigger();
    form_->SetListCellSizes();
    if (rebuild && queue_) {
        queue_->Flush();
        ResetThumbnailStates();
    } else {
        // Overlays only: the pictures stay.
        const std::vector<quint8> states = thumbState_;
        // ResetThumbnailStates() is called here for the overlay settings it reads, but it also
        // blanks the per-item vectors. They are copied before the call and put back after it, so
        // that the pictures are not requested again.
        const std::vector<QString> keys = thumbKey_;
        const std::vector<QString> files = thumbFile_;
        const std::vector<quint8> fromParent = thumbFromParent_;
        ResetThumbnailStates();
        thumbState_ = states;
        thumbKey_ = keys;
        thumbFile_ = files;
        thumbFromParent_ = fromParent;
    }
    form_->GamesIconsListView->viewport()->update();
    // New cell sizes move the rows, which could leave the selected game out of sight.
    if (form_->SelectedGameItem())
        form_->ScrollItemIntoView(form_->FocusedGameItem);
}

void TMainMediaTools::MenuThumbnailSettingsClick()
{
    ThumbnailSettings &t = form_->State.Settings.Filters.Thumbnails;
    TFormThumbnailViewSettings window(t, form_->State.Settings.Main.ShowImages != 0, inThumbnails_, form_);
    // The window hands its settings over through this hook, so the result of exec() is not needed.
    window.ApplyToList = [this](const ThumbnailSettings &settings, bool showImages) { ApplyThumbnailSettings(settings, showImages); };
    window.exec();
}

void TMainMediaTools::MenuImageVideoPreviewSettingsClick()
{
    VideoPreviewSettings &v = form_->State.Display.VideoPreview;
    TFormVideoPreviewSettings window(v, form_->SelectedGameItem(), form_);
    // Looks up the parameters saved for a given player. It reads into a temporary settings object,
    // so the ones in use are not touched while the window is open.
    window.SavedParameters = [](const QString &player) {
        VideoPreviewSettings read;
        read.MediaPlayerFile = player;
        LoadVideoPreviewSettings(read, GetVideoPreviewIniFile(false), false, true, false);
        return read.MediaPlayerParameters;
    };
    if (window.exec() != QDialog::Accepted)
        return;
    v = window.Result();
    const QString file = GetVideoPreviewIniFile(false);
    if (IniFile::IsReadOnly(file)) {
        // Applies for this run only.
    } else if (SaveVideoPreviewSettings(v, file)) {
        // Normalized only after the save, so the file receives the template as the window returned
        // it, while the running program uses the normalized form. DisplayLoaded is updated only on
        // success and so does not claim values that were not written.
        v.MediaPlayerParameters = NormalizePlayerTemplate(v.MediaPlayerParameters);
        form_->State.DisplayLoaded.VideoPreview = v;
    } else {
        ReportFailedWrites({file});
    }
    // The search keeps folder data between calls; after the folders may have changed, it has to
    // start afresh.
    videoFolders_.Clear();
    // With the flag cleared, the unforced stop inside SelectedGameVideo() returns early, so
    // changing the settings does not start the dummy video.
    playingFlag_ = false;
    SelectedGameVideo();
}

// A rebuild reads the layout's sizes from its file: the bars the user moved are written there
// first.
void TMainMediaTools::KeepLayoutSizesBeforeRebuild()
{
    TMainImages *images = form_->Images;
    // Nothing is saved during start-up or before the first layout was built, since the bars do not
    // hold sizes of the user's yet. The flag set below allows the save from the next call on.
    if (!form_->StartupInProgress && images->LayoutBuilt)
        images->SaveScreenshotLayout(images->CurrentLayout);
    images->LayoutBuilt = true;
}

void TMainMediaTools::MenuImageLayoutSettingsClick()
{
    ImageAppearance &appearance = form_->State.Settings.Images;
    LayoutCategorySet set;
    const QString file = GetScreenshotLayoutsIniFile();
    LoadLayoutCategories(set, IniFile(file));
    // Layout 0 shows a single category, and the one in use now may differ from the one in the
    // file. The window has to start from the current one, for arcade and console games alike.
    set.Layouts[0].Category[1] = set.Layouts[0].ConsoleCategory[1] = form_->Images->SingleCategory;
    TFormImageLayoutSettings window(set, form_->Images->CurrentLayout, appearance, form_);
    if (window.exec() != QDialog::Accepted)
        return;
    // A read-only file is not written and gives no message; the choice still applies for this run.
    if (!IniFile::IsReadOnly(file) && !window.SaveTo(file))
        ReportFailedWrites({file});
    const LayoutCategorySet &chosen = window.Settings();
    // Starts at 1 because layout 0 has no visible setting taken over here; its category is handled
    // just below.
    for (int l = 1; l < ScreenshotLayoutCount; ++l)
        appearance.LayoutVisible[size_t(l)] = chosen.Layouts[size_t(l)].Visible ? 1 : 0;
    form_->Images->SingleCategory = chosen.Layouts[0].Category[1];
    appearance.SingleLayoutCategory = chosen.Layouts[0].Category[1];
    // Must come before the panels are built again, which would otherwise bring back the sizes from
    // before the user moved the bars.
    KeepLayoutSizesBeforeRebuild();
    if (form_->Images->CurrentLayout == 0)
        form_->Images->SelectImageCategory(chosen.Layouts[0].Category[1]);
    else
        form_->Images->BuildLayoutImagePanels();
    UpdateLayoutDimensions();
}

void TMainMediaTools::MenuImageCategorySettingsClick()
{
    ArcadeEmulatorRegistry &registry = form_->State.Registry;
    TMainImages *images = form_->Images;
    ImageCategoryFolders folders;
    for (int s = 1; s < ArcadeSystemCount; ++s)
        folders.Arcade[size_t(s)] = images->Folders.Table[size_t(s)];
    // MAME's own snapshot folder, as the option file MAME reads holds it now ("$HOME" and "~"
    // as written there).
    std::array<std::optional<QString>, ArcadeSystemCount> mameSnapshots;
    for (int s : {ArcadeSystemMame, ArcadeSystemHbmame})
        if ((mameSnapshots[size_t(s)] = ReadSnapshotDirectory(registry, s)))
            folders.Arcade[size_t(s)][1] = *mameSnapshots[size_t(s)];
    for (int c = 1; c <= ConsoleSystemCount; ++c)
        folders.Console[size_t(c)] = form_->State.Console.ImageFolders[size_t(c)];
    ImageAppearance &appearance = form_->State.Settings.Images;
    // In the single-image layout the window opens on the category shown; in the others it opens on
    // category 1, the snapshots.
    const int category = images->CurrentLayout == 0 ? images->SingleCategory : 1;
    TFormImageCategorySettings window(folders, appearance, form_->SelectedGameItem(), category, form_);
    if (window.exec() != QDialog::Accepted)
        return;
    QStringList failed;
    bool snapshotChanged = false;
    const ImageCategoryFolders &edited = window.Folders();
    // A copy of the folders from before the edit. SaveArcadeImageFolders() gets both, and the loop
    // below overwrites the originals.
    const ArcadeImageFolders before = images->Folders;
    for (int s = 1; s < ArcadeSystemCount; ++s)
        for (int c = 0; c < ImageCategoryCount; ++c) {
            QString text = edited.Arcade[size_t(s)][size_t(c)];
            // MAME's folder is used as the start-up reads it from MAME's file; the file itself
            // may have been changed since by the option editor.
            if (c == 1 && mameSnapshots[size_t(s)])
                text = ExpandMameValue(text);
            // Compared after expansion, so a MAME folder written with "~" that still leads to the
            // folder in use does not count as a change.
            if (text == images->Folders.Table[size_t(s)][size_t(c)])
                continue;
            images->Folders.Table[size_t(s)][size_t(c)] = text;
            // The folders are held both by the images object and in State.Display, and both copies
            // must change together, as must the path lists below.
            form_->State.Display.ImageFolders.Table[size_t(s)][size_t(c)] = text;
            snapshotChanged |= c == 1;
            // Only MAME-like systems have a list of several paths built from the text; the other
            // systems keep just the text.
            if (IsMameLikeArcadeSystem(s)) {
                const QStringList list = BuildPathList(registry, s, text, registry.EmulatorFile[size_t(s)], false);
                images->Folders.Lists[size_t(ArcadeImageFolders::ListSet(s))][size_t(c)] = list;
                form_->State.Display.ImageFolders.Lists[size_t(ArcadeImageFolders::ListSet(s))][size_t(c)] = list;
            }
        }
    for (int c = 1; c <= ConsoleSystemCount; ++c)
        for (int k = 0; k < ImageCategoryCount; ++k)
            if (edited.Console[size_t(c)][size_t(k)] != form_->State.Console.ImageFolders[size_t(c)][size_t(k)]) {
                // Console folders are kept as typed and resolved when they are used, as
                // VideoPlacesFor() does, so no path list is built here.
                form_->State.Console.ImageFolders[size_t(c)][size_t(k)] = edited.Console[size_t(c)][size_t(k)];
                snapshotChanged |= k == 1;
            }
    const bool night = NightModeEnabled != 0;
    appearance = window.Appearance();
    // Category 1 stays enabled whatever the window returned.
    appearance.Enabled[1] = 1;
    // MAME's option file: only its snapshot line, and only when the value differs.
    QStringList notOwn;
    for (int s : {ArcadeSystemMame, ArcadeSystemHbmame}) {
        QString option;
        bool system = false;
        // The folder is handed over as the user typed it, not expanded, so "~" can stay in the
        // option file. A failed write is sorted into one of two lists, because a file that is not
        // the user's own needs a different explanation.
        if (mameSnapshots[size_t(s)] && !WriteSnapshotDirectory(registry, edited.Arcade[size_t(s)][1], s, &option, &system))
            (system ? notOwn : failed) << option;
    }
    if (!notOwn.isEmpty())
        ShowSettingsNotSaved(QStringLiteral("Error"), notOwn,
                             QStringLiteral("It belongs to the system or to another user (links followed), and no copy of "
                                            "your own could take its place in your home folder's .mame folder.")
                                 + (NoHomeReason().isEmpty() ? QString() : QLatin1Char(' ') + NoHomeReason()),
                             true);
    const QString arcadeFile = GetArcadeImageFoldersIniFile();
    // A failed save is reported only when the file could have been written; a read-only file means
    // the change lasts for this run.
    if (!SaveArcadeImageFolders(images->Folders, before, registry, arcadeFile, true, false) && !IniFile::IsReadOnly(arcadeFile))
        failed << arcadeFile;
    form_->State.DisplayLoaded.ImageFolders = form_->State.Display.ImageFolders;
    if (!SaveSystemImageFolders(form_->State.Console))
        failed << GetSysImageFoldersIniName(true);
    const QString categoryFile = GetImageCategoryIniFile();
    if (!IniFile::IsReadOnly(categoryFile)) {
        if (!SaveCategoryAppearance(appearance, categoryFile, night) || !SaveSingleBackgroundColor(appearance, categoryFile, night))
            failed << categoryFile;
    }
    for (const char *name : {"MenuImageUseSingleBackgroundColor", "PopupImageUseSingleBackgroundColor"})
        if (QAction *a = form_->ActionByName(name)) {
            const QSignalBlocker block(a);
            a->setChecked(appearance.SingleBackgroundEnabled);
        }
    images->UpdateSingleBackgroundSwatch();
    ReportFailedWrites(failed);
    // The lookup tables must hold the new folders before the panels below and the thumbnails ask
    // for pictures.
    images->UpdateTables();
    if (images->CurrentLayout == 0) {
        // The window may have disabled the very category the single-image layout was showing; then
        // the choice is made again instead of selecting it as it is.
        if (!appearance.Enabled[size_t(images->SingleCategory)])
            images->ChooseImageCategory(images->SingleCategory, true, true);
        else
            images->SelectImageCategory(images->SingleCategory);
    } else {
        KeepLayoutSizesBeforeRebuild();
        images->BuildLayoutImagePanels();
    }
    UpdateLayoutDimensions();
    // Thumbnail requests use category 1 only, so a change to other folders leaves the loaded
    // thumbnails valid. The archive indexes are updated before the reload, which searches with
    // them.
    if (snapshotChanged && inThumbnails_) {
        images->UpdateSnapshotZipIndexes(false);
        ReloadThumbnails(false);
    }
}

void TMainMediaTools::ShowLayoutDimensions(bool shown)
{
    if (!shown) {
        // Closing the window also deletes it and clears the menu mark, through the attribute and
        // the handler set up below.
        if (dimensions_)
            dimensions_->close();
        return;
    }
    if (dimensions_)
        return;
    dimensions_ = new TFormImageLayoutDimensions(form_);
    dimensions_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dimensions_, &TFormImageLayoutDimensions::Closed, this, [this] {
        // The user may close the window directly, and the mark must follow. Signals are blocked
        // because the toggled signal would call ShowLayoutDimensions(false) for a window that is
        // already closing.
        if (QAction *a = form_->ActionByName("PopupImageShowLayoutDimensions")) {
            const QSignalBlocker block(a);
            a->setChecked(false);
        }
    });
    // Filled in before it is shown, so the window does not first appear without figures.
    UpdateLayoutDimensions();
    dimensions_->show();
}

void TMainMediaTools::UpdateLayoutDimensions()
{
    if (!dimensions_)
        return;
    TImagePanelsArea *area = form_->Images->Area;
    dimensions_->ShowLayoutPicture(form_->Images->CurrentLayout);
    // The sizes are stored by panel number, so panel 3 is in slot 3 and slot 0 stays unused. A
    // panel that is not shown keeps the invalid default QSize, which sets it apart from a panel
    // with a real size.
    std::array<QSize, 5> sizes{};
    for (int p : area->ShownPanels())
        if (p >= 1 && p <= 4 && area->Panels[size_t(p)])
            sizes[size_t(p)] = area->Panels[size_t(p)]->size();
    dimensions_->UpdateLayoutDimensions(area->InnerSize(), sizes);   // the panel less its 7-pixel border
}

#include "moc_uMainMediaTools.cpp"
