#pragma once

#include "ui/iconsmanager/IconsManagerHost.h"
#include "ui/iconsmanager/IconsManagerModels.h"
#include "media/icons/IconFileCache.h"
#include "media/icons/IconsManager.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QStackedWidget;
class QTreeView;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

inline QString IconsManagerCaption() { return QStringLiteral("Vexa_ Icons Manager (MAME and Arcade Only)"); }

// The game icons manager: games of one arcade system without an icon file, and icon files no game
// uses, with the actions on them. Acts only on the files its scans listed, and asks before it
// deletes anything.
class TFormArcadeVexa_IconsManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeVexa_IconsManager(IconsManagerHost host);
    ~TFormArcadeVexa_IconsManager() override;

    // From a button each scan checks the icon folders and shows the status window itself; "Scan
    // Both" does that once for the two.
    void ScanMissingIcons(bool fromButton = true);
    void ScanNotUsedIcons(bool fromButton = true);
    void ScanBoth();
    void DeleteNotUsedIcons();          // asks first
    // Opens the "Not Working" dialog for a mode (NotWorkingMode) and applies its checked games.
    void RunNotWorkingIconAction(int mode);
    void RenameSelectedIcon(const QString &typed);
    void AddSelectedToExcludedList();
    void EditExcludedList();
    void MoveSelectedToFolder(const QString &folder);
    void PlaySelectedGame();
    void ApplyMissingGamesFilter();

    // The missing list's view (MissingIconsViewMode); a picture size change reloads the pictures.
    void SetMissingViewMode(int mode);
    int MissingViewMode() const { return settings_.MissingViewMode; }
    void SetForceIcons(bool bios, bool driver);
    void RestoreColumnsSizes();
    // Copies the blank template to the game's icon file when it has none, then opens it in the
    // desktop's editor for icons.
    void CreateOrEditGameIcon(const QString &fileName, const QString &softwareList, int arcadeSystem);
    // "Create / Edit" for the selected game's own icon (0), its BIOS's (1) or its driver's (2).
    void CreateOrEditSelected(int which);
    // "Search for ..." the selected game's title (0), manufacturer (1) or both (2).
    void SearchSelectedGame(int which);
    void RemoveSelectedMissing();
    // The not-used list's actions.
    void EditSelectedIcon();
    void UpdateIconsInfo(bool selectedOnly);
    void RemoveSelectedNotUsed();
    void RemoveRenamedIcons();
    void ClearFileHistory();
    void SortNotUsedBy(bool byDateTime);
    void ShowHelp();

    int SelectedSystem() const;
    QList<IconGame> Missing;
    QList<NotUsedIcon> NotUsed;
    QStringList ExcludeList;
    bool SearchCloneGames = false;
    bool SearchDeviceSets = false;
    bool SearchSoftlistGames = false;
    bool SortByDateTime = false;
    PlaceholderIcon Placeholder;
    QHash<QString, QString> NotWorkingIconHashes;   // MD5 to file name, as of the last scan

    QComboBox *SystemSelect = nullptr;
    QStackedWidget *MissingViews = nullptr;
    QTreeView *MissingIconsList = nullptr;       // the report views
    QListView *MissingIconsTiles = nullptr;      // the tiles view
    MissingIconsModel *MissingModel = nullptr;
    MissingIconsProxy *MissingProxy = nullptr;
    QListView *NotUsedIconsList = nullptr;
    NotUsedIconsModel *NotUsedModel = nullptr;
    QPlainTextEdit *HistoryView = nullptr;
    QLabel *MissingCountLabel = nullptr;
    QLabel *NotUsedCountLabel = nullptr;
    QSplitter *MainSplitter = nullptr;
    QSplitter *HistorySplitter = nullptr;
    QPushButton *OptionsMissingGameIconsButton = nullptr;
    QMenu *PopupMissingIconsOptions = nullptr;
    QMenu *PopupMissingIcons = nullptr;
    QMenu *PopupNotUsedIcons = nullptr;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildMissingOptionsMenu();
    void BuildMissingMenu();
    void BuildNotUsedMenu();
    void StyleMenus();
    void LoadWindowSettings();
    bool SaveWindowSettings();   // false when the settings could not be written
    void SortNotUsed();
    QList<int> SelectedMissing() const;   // rows of Missing, in order
    QList<int> SelectedNotUsed() const;   // rows of NotUsed, in order
    QList<IconGame> GamesOfList() const;
    QStringList Folders() const;
    bool CheckIconFoldersReady();
    void FillNotUsedList();
    void FillMissingList();
    void SelectMissingRows(const QList<int> &rows);
    void ShowHistory();
    void MissingColumnResized(int column, int newSize);
    void ReloadMissingIcons(bool selectedOnly);
    QIcon MissingImage(int row);
    QIcon NotUsedImage(int row);
    QIcon StatusIcon(const IconGame &game, int size) const;
    // Runs work that keeps the window alive as it goes (a scan, the "Not Working" actions) with the
    // busy guard held, or within the work under way. A close meanwhile stops the work and comes
    // once it has returned, so that nothing of the window goes while the work still uses it. False
    // when the work did not run (another long job runs) or was stopped.
    bool RunWork(const std::function<void()> &work);
    // Whether the work under way is to stop: the window is to close, or the program, whose close
    // waits for it.
    bool WorkStopped();
    // The status window's progress for a scan, which stops it when the work is to stop.
    ScanProgress WorkProgress();

    IconsManagerHost host_;
    IconFileCache *images_ = nullptr;
    QTimer *imagesTimer_ = nullptr;                 // coalesces the pictures that arrive
    std::shared_ptr<const GameIconSources> sources_;
    QList<std::optional<QString>> missingFiles_;    // per missing row: its icon file once looked up
    QList<QAction *> forceActions_;
    IconsManagerWindowSettings settings_;
    bool shown_ = false;
    bool resizingColumns_ = false;
    bool working_ = false;
    bool stopWork_ = false;
    bool closeAfterWork_ = false;
};

// Opens the manager (one instance, kept above the window of the host).
void ShowIconsManager(const IconsManagerHost &host);

// The exclude list editor: Ok is refused while the text has no line.
class TFormArcadeVexa_ExcludedList : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeVexa_ExcludedList(const QStringList &names, QWidget *parent);
    QStringList Names() const;
    QPlainTextEdit *ExcludedFiles = nullptr;
};

// The "Not Working" icons dialog: the games whose placeholder icon is to be deleted (mode 0),
// copied to (1) or updated (2), each checked; the user unchecks the ones to leave alone.
class TFormArcadeVexa_DeleteNotWorkingIcons : public QDialog {
    Q_OBJECT
public:
    TFormArcadeVexa_DeleteNotWorkingIcons(int mode, int arcadeSystem, QWidget *parent);
    // Lists the rows (indexes into missing); false with an error box when the placeholder file is
    // missing. images gives a row's picture.
    bool Fill(const QList<IconGame> &missing, const QList<int> &rows, const PlaceholderIcon &placeholder,
              const std::function<QIcon(const IconGame &)> &image);
    int RowCount() const;
    QList<int> CheckedRows() const;   // indexes into the missing list
    const PlaceholderIcon &Placeholder() const { return placeholder_; }
    // "Source": gives the placeholder files to choose from (the hashes are rebuilt first).
    std::function<QList<PlaceholderFile>()> SourceFiles;

    QTreeWidget *NotWorkingIcons = nullptr;
    QLabel *LabelHotkeys = nullptr;
    QPushButton *ButtonSource = nullptr;
    QPushButton *ButtonAction = nullptr;
    QPushButton *ButtonCancel = nullptr;

private:
    void SourceClick();
    void RowChanged(QTreeWidgetItem *item);
    int mode_;
    PlaceholderIcon placeholder_;
    bool filling_ = false;
};

// Chooses the placeholder source among the "zzz*.ico" files of the icon folders.
class TFormArcadeVexa_SelectIconFile : public QDialog {
    Q_OBJECT
public:
    TFormArcadeVexa_SelectIconFile(const QString &current, const QList<PlaceholderFile> &files, QWidget *parent);
    // The chosen file; empty name unless confirmed with a row selected.
    PlaceholderFile Chosen() const { return chosen_; }
    QLabel *LabelCurrentSourceFile = nullptr;
    QTreeWidget *FilesListView = nullptr;

private:
    QList<PlaceholderFile> files_;
    PlaceholderFile chosen_;
};
