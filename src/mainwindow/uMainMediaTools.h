#pragma once

#include "core/GamesFilterSettings.h"
#include "media/preview/Thumbnails.h"
#include "media/preview/VideoPreview.h"
#include "ui/gameslist/GamesIconsView.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <vector>

class QAction;
class QToolButton;
class QWidget;
class QWindow;
class TFormMain;
class TFormImageLayoutDimensions;

// The main window's thumbnails, video preview and image settings windows: the Thumbnails view's
// pictures, the "Play Video Preview" controls and the player, and the menu commands that open
// the layout, category, thumbnail and video settings windows and the layout dimensions window.
class TMainMediaTools : public QObject {
    Q_OBJECT
public:
    explicit TMainMediaTools(TFormMain *form);
    ~TMainMediaTools() override;

    // Thumbnails
    ThumbnailPaint Thumbnail(const QModelIndex &index, QSize area);
    void ViewModeApplied();                  // enters or leaves the Thumbnails view
    void ReloadThumbnails(bool selectedOnly);
    // The thumbnail step of a selection change: a game whose snapshot is too large or damaged is
    // told of again in the status bar, which the panels' step has just cleared.
    void SelectedGameThumbnail();
    // The picture file the item's cell shows, when it is a file of its own (not an archive's
    // entry); empty otherwise or outside the Thumbnails view.
    QString OwnThumbnailFile(int item) const;
    // "Delete Selected Game Snapshot": the selected game's own snapshot file, after the user
    // confirms it in the image delete window.
    void PopupThumbDeleteSelectedGameSnapshotClick();
    // "Show Images" of the thumbnail menus: the screenshots area shown or hidden, as the View
    // menu's own "Show Images" does.
    void ThumbnailShowImagesClick(bool on);

    // Video preview
    void SelectedGameVideo();                // the video step of a selection change
    void PlayVideoPreview(bool dummy);
    void StopVideoPreview(bool force);
    void UpdateVideoPreviewButtons();
    VideoPlayer *Player() const { return player_; }

    // Windows
    void MenuThumbnailSettingsClick();
    void MenuImageVideoPreviewSettingsClick();
    void MenuImageLayoutSettingsClick();
    void MenuImageCategorySettingsClick();
    void ShowLayoutDimensions(bool shown);
    void UpdateLayoutDimensions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void KeepLayoutSizesBeforeRebuild();
    void Delivered(const ThumbnailResult &result);
    void ResetThumbnailStates();
    VideoSearchPlaces VideoPlacesFor(const TEasyGameInfo &item) const;
    void ApplyThumbnailSettings(const ThumbnailSettings &settings, bool showImages);
    void ReportFailedWrites(const QStringList &files);
    void PlayClicked();                      // the three "Play Video Preview" controls
    void ShowVideoHost();
    void HideVideoHost();
    void PlaceVideoHost();                   // over the first image panel

    enum : quint8 { ThumbNone, ThumbPending, ThumbLoaded, ThumbNotFound, ThumbFailed };
    TFormMain *form_;
    QPointer<ThumbnailQueue> queue_;   // the preview loader's: it ends with the image panels
    std::vector<quint8> thumbState_;
    std::vector<QString> thumbKey_;
    std::vector<QString> thumbFile_;         // the file of a loaded thumbnail of its own
    std::vector<quint8> thumbFromParent_;    // 1: that file is the parent's snapshot
    struct ThumbFailure {
        QString Name;
        QSize TooLarge;                      // valid: too large; else damaged
    };
    QHash<int, ThumbFailure> thumbFailures_;   // by item, the few snapshots not shown

    bool inThumbnails_ = false;
    ThumbnailOverlaySettings overlays_;
    VideoPlayer *player_ = nullptr;
    VideoFolderCache videoFolders_;
    QString currentVideo_;
    bool playingFlag_ = false;               // a video (not the dummy) was started
    // The player draws into videoWindow_, a window of its own that videoHost_ holds over the
    // first image panel.
    QPointer<QWidget> videoHost_;
    QWindow *videoWindow_ = nullptr;
    std::vector<QPointer<QWidget>> followed_;   // the first panel and the widgets it sits in
    QToolButton *playButton_ = nullptr;
    QPointer<TFormImageLayoutDimensions> dimensions_;
};
