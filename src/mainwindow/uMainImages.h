#pragma once

#include "core/ArcadeImageFolders.h"
#include "media/preview/PreviewSearch.h"

#include <QObject>
#include <QMap>
#include <QSet>
#include <QSize>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TFormMain;
class TImageList;
class TImagePanelsArea;
class TZipIndexPanel;
struct ImageIndexStep;
struct ImagesManagerHost;
struct ImageDeleteRenameGame;
struct TEasyGameInfo;

// A button of the images tool bar with a caption beside its picture that gives way when the
// screenshots area is narrow: the button shows its picture alone rather than widening the area.
QToolButton *NewShrinkingToolButton(QWidget *toolBar);

// The main window's part in showing game pictures: the images panel with its tool bar, the
// "Images" menu and the panels' pop-up menus, and the layout and archive-index steps of the
// start-up, the selection and the close.
class TMainImages : public QObject {
    Q_OBJECT
public:
    explicit TMainImages(TFormMain *form);

    TImagePanelsArea *Area = nullptr;
    QWidget *ToolBar = nullptr;                  // PanelToolBarImages
    ArcadeImageFolders Folders;                  // the arcade image folders, read at start-up
    std::shared_ptr<const PreviewSearchTables> Tables;
    int CurrentLayout = 0;                       // the layout button's tag
    int SingleCategory = 1;                      // the Single layout's category
    bool LayoutBuilt = false;                    // the current layout's sizes may be saved

    void StartUp();                              // first activation: folders, layout, indexes
    // Saves the layout's sizes and the panel width; false when the layouts file could not be
    // written (the caller reports it with the other files of the close).
    bool Close();
    void ShowGameImages();
    void RefreshGameImages(bool keepLayout);
    void ClearGameImages();                      // no game in the list: no game's pictures show
    // Lists the picture archives of the categories in use; the progress panel shows while an
    // archive is listed.
    void BuildImageZipIndexes();
    void FreeImageZipIndexes();
    TZipIndexPanel *ZipIndexPanel = nullptr;     // PanelInitZipFile, made when first needed
    // Builds (free false) or frees the Game Snapshot archive indexes the Thumbnails view uses.
    void UpdateSnapshotZipIndexes(bool free);
    bool ThumbnailIndexes = false;
    void UpdateTables();                         // the search tables from the folders
    void SelectScreenshotLayout(int layout, bool withSelector);
    void StepScreenshotLayout(bool forward);
    void StepImageNumber(bool forward);
    void StepImageCategory(bool forward);
    int ChooseImageCategory(int category, bool withSelector, bool apply);
    void SelectImageCategory(int category);
    // Writes the layout's sizes (Single: its category) into the layouts file; a failed write is
    // shown in a message box unless `report` is off. False when the file could not be written.
    bool SaveScreenshotLayout(int layout, bool report = true);
    void BuildLayoutImagePanels();
    void ApplyLooks();                           // Night Mode or light mode colours
    void ApplyImageStretchToAll();
    // "Use Single Background Color" of the View menu (the pop-up's twin follows it): every
    // panel takes the single colour, or its category's colour again.
    void MenuImageUseSingleBackgroundColorClick();
    // The two items show the single colour as a swatch.
    void UpdateSingleBackgroundSwatch();
    void UpdateLayoutToolbarItems();
    // The tool bar buttons take their pictures from the images tool bar list; a button whose
    // picture is missing shows its caption or arrow instead.
    void ApplyToolBarIcons(const TImageList &list);
    // The picture tools (uMainImageTools.cpp): what they read of the window, and renaming or
    // deleting the picture of the panel the pop-up menu was opened on.
    ImagesManagerHost MakeImagesManagerHost();
    void RenameOrDeleteCurrentImage(bool renaming);
    // What the image delete and rename window shows of a game, for a picture of that category.
    ImageDeleteRenameGame DeleteRenameGameOf(const TEasyGameInfo &item, int category) const;
    // A clone that has no picture of its own shows its parent's, which the parent and every
    // clone use: the file is named as the parent's and deleting (or renaming) it needs its own
    // Yes. True when the user answers Yes.
    bool ConfirmParentPicture(const TEasyGameInfo &item, const QString &path, bool renaming) const;
    // Tells in the status bar that a picture is not shown: too large (its size valid) or damaged.
    // Shown in a panel, the missing-image picture takes its place; as a thumbnail, the cell is
    // drawn as a game's without a snapshot. The tip lists every such picture of the run.
    enum PictureShownInstead { MissingImagePicture, NoThumbnail };
    void ReportPictureFailure(const QString &name, QSize tooLarge = {}, PictureShownInstead instead = MissingImagePicture);

private:
    void BuildToolBar();
    void BuildMenus();
    void BuildImageToolCommands(QMenu *images);
    void MenuShowImagesClick();
    void MenuImageFilterClick(int mode);
    bool ImagesShown() const;
    QAction *Check(QMenu *menu, const char *name, const QString &caption, int *setting);
    void ShowZipIndexPanel();
    void ShowZipIndexStep(const ImageIndexStep &step);
    void HideZipIndexPanel();

    TFormMain *form_;
    QMenu *popup_ = nullptr;                     // PopupMenuImages
    int popupPanel_ = 1;
    QToolButton *categoryButton_ = nullptr;
    QToolButton *layoutButton_ = nullptr;
    QSet<QString> reported_;            // damaged pictures and archives
    QMap<QString, QSize> tooLarge_;     // pictures too large to show, with their sizes
    QLabel *damagedNotice_ = nullptr;   // the status bar's note of pictures not shown
    std::shared_ptr<const ImageZipIndexes> indexes_;
};
