#pragma once

#include "media/icons/IconsManager.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFormMain;

// The game icons manager: games of one arcade system without an icon file, and icon files no game
// uses, with the actions on them. Acts only on the files its scans listed, and asks before it
// deletes anything.
class TFormArcadeVexa_IconsManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeVexa_IconsManager(TFormMain *window);

    // From a button each scan checks the icon folders itself; "Scan Both" checks them once.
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

    int SelectedSystem() const;
    QList<IconGame> Missing;
    QList<NotUsedIcon> NotUsed;
    QStringList ExcludeList;
    int MissingGamesFilter = 0;
    bool SearchCloneGames = false;
    bool SearchDeviceSets = false;
    bool SearchSoftlistGames = false;
    bool SortByDateTime = false;
    bool ForceGameBiosIcons = false;
    bool ForceGameDriverIcons = false;
    PlaceholderIcon Placeholder;
    QHash<QString, QString> NotWorkingIconHashes;   // MD5 to file name, as of the last scan

    QComboBox *SystemSelect = nullptr;
    QTreeWidget *MissingIconsList = nullptr;
    QListWidget *NotUsedIconsList = nullptr;
    QPlainTextEdit *HistoryView = nullptr;
    QLabel *MissingCountLabel = nullptr;
    QLabel *NotUsedCountLabel = nullptr;
    QSplitter *MainSplitter = nullptr;
    QSplitter *HistorySplitter = nullptr;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LoadWindowSettings();
    void SaveWindowSettings();
    void SortNotUsed();
    QList<int> SelectedMissing() const;
    QList<IconGame> GamesOfList() const;
    QStringList Folders() const;
    bool CheckIconFoldersReady();
    void FillNotUsedList();
    void FillMissingList();
    void ShowHistory();
    QList<int> SelectedNotUsed() const;
    // Missing-list images resolve lazily, for the rows on screen only.
    void ScheduleMissingIcons();
    void ResolveShownMissingIcons();
    void ReloadMissingIcons(bool selectedOnly);
    QIcon GetMissingIconIndex(const IconGame &game);

    TFormMain *w_;
    QTimer *missingIconTimer_ = nullptr;
    QHash<QString, QIcon> missingIconCache_;   // by icon file path
    IconsManagerWindowSettings settings_;
    bool shown_ = false;
};

// Opens the manager (one instance, kept above the main window).
void ShowIconsManager(TFormMain *window);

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
