#pragma once

#include "media/icons/IconsManager.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class TFormMain;

// The game icons manager: games of one arcade system without an icon file, and icon files no game
// uses, with the actions on them. Acts only on the files its scans listed, and asks before it
// deletes anything.
class TFormArcadeVexa_IconsManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeVexa_IconsManager(TFormMain *window);

    void ScanMissingIcons();
    void ScanNotUsedIcons();
    void DeleteNotUsedIcons();          // asks first
    void DeleteNotWorkingIcons();       // the placeholder copies of the checked games, asks first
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

    QComboBox *SystemSelect = nullptr;
    QTreeWidget *MissingIconsList = nullptr;
    QListWidget *NotUsedIconsList = nullptr;
    QPlainTextEdit *HistoryView = nullptr;
    QLabel *MissingCountLabel = nullptr;
    QLabel *NotUsedCountLabel = nullptr;

private:
    QList<IconGame> GamesOfList() const;
    QStringList Folders() const;
    bool CheckIconFoldersReady();
    void FillNotUsedList();
    void FillMissingList();
    void ShowHistory();
    QList<int> SelectedNotUsed() const;

    TFormMain *w_;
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
