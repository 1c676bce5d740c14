#pragma once

#include "media/imagetools/ImagesManager.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSplitter;
class TSplitterExArea;
class QAbstractItemView;
struct MainWindowColors;
struct ThemeSettings;
class QTreeView;
class NotUsedIconsModel;
struct GamesListData;
struct MainIniSettings;
struct ImageAppearance;

// What the picture tools take from the window that opens them. The games are read as they are
// at each scan.
struct ImagesManagerHost {
    QWidget *Window = nullptr;
    std::shared_ptr<GamesListData> *Games = nullptr;     // the loaded games list; none before a load
    const MainIniSettings *Main = nullptr;
    const ImageAppearance *Images = nullptr;             // which categories the selector offers
    // The folders of a category of an arcade system, absolute, each with a trailing "/".
    std::function<QStringList(int system, int category)> CategoryFolders;
    std::function<QPixmap(int category, int size)> CategoryIcon;
    std::function<QPixmap(int index, int size)> StandardIcon;   // status and system icons
    std::function<void()> OpenCategorySettings;                 // null when the window has none
    // The program's arcade-system chooser opened on a system: the chosen one, -1 when cancelled.
    std::function<int(int current)> SelectSystem;
    std::function<bool(int item)> IsGameShown;                  // passes the games list's filters
    std::function<void(int item)> SelectGame;
    std::function<void()> RunSelectedGame;
    // The main window's colours as they are now, and its look for a list like the games list
    // (background, selection bar, font); null: the platform's look.
    const MainWindowColors *Colors = nullptr;
    const ThemeSettings *Theme = nullptr;
    std::function<void(QAbstractItemView *)> StyleGamesList;
};

inline QString ImagesManagerCaption() { return QStringLiteral("MAME Images Manager (Unzipped Images Only!)"); }

// The games found by the first two scans: "Title", "Name", "Clone of", "Software List",
// "Driver Name", "Driver Status".
class MissingImagesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MissingImagesModel(const QList<ImageGame> &games, QObject *parent = nullptr);
    std::function<QIcon(const ImageGame &)> StatusIcon;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();

private:
    const QList<ImageGame> &games_;
};

// The games filter (0 all, 1 parents, 2 clones) and the order of the clicked column.
class MissingImagesProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    MissingImagesProxy(const QList<ImageGame> &games, QObject *parent = nullptr);
    void SetGamesFilter(int filter);
    int GamesFilter() const { return filter_; }
    bool NaturalSort = true;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const QList<ImageGame> &games_;
    int filter_ = 0;
};

// The MAME images manager: games without a picture of a category, pictures of games the user
// does not have, and picture files no game uses, with the actions on them. Scans only read;
// every action on files acts on the files listed and chosen, and deleting asks first.
class TFormImagesManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormImagesManager(ImagesManagerHost host);
    ~TFormImagesManager() override;

    // The three scans (each does nothing while another long job runs).
    void ScanMissingImages();
    void ScanImagesOfMissingGames();
    void ScanInvalidImages();
    bool Scanning() const { return scanning_; }

    static constexpr int FileThumbnailSize = 48;   // the pictures of the files list
    static constexpr int FileTileWidth = 288;      // its tiles
    static constexpr int FilesLayoutBatch = 1000;  // its rows laid out at a time

    void SetCategory(int category);
    int Category() const { return category_; }
    void ChooseCategory();

    // The games list.
    void PlaySelectedGame();
    void RemoveSelectedGames();
    void ClearGamesList();
    void SetGamesFilter(int filter);
    void RestoreColumnsSizes();
    void SaveGamesList(const QString &path);     // empty: asks for the file
    // The files list.
    void ViewSelectedFile();
    void StartRenameFile();
    void RenameSelectedFile(const QString &typed);   // asks first
    void UpdateFilesInfo(bool selectedOnly);
    void RemoveSelectedFiles();
    void ClearFilesList();
    void MoveSelectedToFolder(const QString &folder);   // empty: asks for the folder
    void SaveFilesList(const QString &path);
    void DeleteInvalidImages();        // asks first
    void DeleteImagesOfMissingGames(); // asks first
    void ShowHelp();

    QList<ImageGame> Games;            // MissingImagesList's items
    QList<ManagedFile> Files;          // NotUsedImagesList's items
    ImageScanOptions Options;

    QWidget *PanelToolBarButtons = nullptr;
    QPushButton *ImageCategorySelectLabel = nullptr;
    QLabel *ImageCategoryIcon = nullptr;
    QPushButton *ButtonScanMissing = nullptr;
    QPushButton *ButtonScanNotUsedImages = nullptr;     // "Scan Images of Missing Games"
    QPushButton *ButtonScanInvalidImages = nullptr;
    QTreeView *MissingImagesList = nullptr;
    MissingImagesModel *MissingModel = nullptr;
    MissingImagesProxy *MissingProxy = nullptr;
    QListView *NotUsedImagesList = nullptr;
    NotUsedIconsModel *FilesModel = nullptr;
    QLabel *ImagePreview = nullptr;
    QWidget *PanelRenameFile = nullptr;
    QLabel *RenameFileTitleLabel = nullptr;
    QLabel *RenameFileOldFileName = nullptr;
    QLineEdit *RenameFileNewFileName = nullptr;
    QWidget *PanelNotUsed = nullptr;
    QWidget *MissingImagesGroupCaption = nullptr;   // the games list's group: its scan and category
    QWidget *BottomBar = nullptr;
    QLabel *LabelTotalItemsMissing = nullptr;
    QLabel *LabelTotalItemsNotUsed = nullptr;
    QPushButton *ButtonNotUsedImagesDeleteFiles = nullptr;   // deletes the pictures of missing games
    QPushButton *ButtonInvalidImagesDeleteFiles = nullptr;
    TSplitterExArea *SplitterList = nullptr;
    TSplitterExArea *SplitterNotUsed = nullptr;
    QMenu *PopupMissingImages = nullptr;
    QMenu *PopupNotUsedImages = nullptr;
    QPointer<QWidget> SnapPreview;     // the floating "Not Used Image" window

    QList<int> SelectedGames() const;  // rows of Games, in order
    QList<int> SelectedFiles() const;  // rows of Files, in order

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void LoadWindowSettings();
    void SaveWindowSettings();
    QList<ImageGame> GamesOfList(bool shownOnly) const;
    bool CheckCategoryFolder();
    // Runs one scan: status window (with the status text unless the scan tells its own steps),
    // busy guard, stop on close.
    bool RunScan(const QString &status, const std::function<void(const ScanProgress &)> &scan);
    void FillGamesList(const QString &scanCaption);
    void FillFilesList();
    void ShowSelectedFile();
    void ShowSelectedGameImage();
    void OpenSnapPreview();
    void CloseSnapPreview();
    QIcon FileThumbnail(int row);
    // The count labels and buttons of the bottom bar: the files count 4 pixels right of the files
    // panel's left edge, "Delete Invalid Images" 2 pixels from the bar's right end.
    void PlaceBottomBar();
    // The main window's look: lists, splitters, menus and, in Night Mode, the bars and panels.
    void ApplyTheme();

    ImagesManagerHost host_;
    ImagesManagerSettings settings_;
    int category_ = 1;
    bool scanning_ = false;
    bool stopScan_ = false;
    bool closeAfterScan_ = false;
    bool shown_ = false;
    bool resizingColumns_ = false;
    int renameRow_ = -1;
    QHash<QString, QIcon> thumbnails_;
    QLabel *snapImage_ = nullptr;
    QLabel *missingGroupIcon_ = nullptr;
    QLabel *missingGroupText_ = nullptr;
};

// Opens the images manager modally.
void ShowImagesManager(const ImagesManagerHost &host);
