#pragma once

#include "media/icons/GameIcons.h"
#include "media/icons/ProgramIcons.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSet>

#include <map>
#include <memory>

class QAction;
class QMenu;
class TFormMain;
class TImageList;
class TSpeedButtonEx;
struct TEasyGameInfo;

// The main window's icons: the six standard lists (status, system and emulator icons), the fixed
// interface lists of menus, tool bars and panels, and the per-game icons of the games list.
// Other windows ask here for the icons they draw:
//   StandardIcon(index, size)                       a status/system/emulator icon by layout index
//   List("IL_MenuPopup")                            one of the named interface lists
class TMainIcons : public QObject {
    Q_OBJECT
public:
    explicit TMainIcons(TFormMain *window);
    ~TMainIcons() override;

    IconLoadOptions Options() const;

    // Loading (first show, the alternate switch, Night Mode): every list is rebuilt in place.
    void LoadAll();
    void LoadStandardIcons();
    void LoadMainScreenIcons(bool skipMenus, int part, bool skipExtras);
    void LoadMiscIcons(bool skipMediaLists);
    void LoadDriverStatusIcons();   // the pictures of the driver-status filter window
    // The images tool bar's pictures of the current image category and layout, then its buttons.
    void LoadImagesToolBarStateIcons();
    void AddExecutableFileIcons(TImageList *list);
    void NightModeChanged();
    void LargeScreenModeChanged();
    void MenuUseAlternateFrontendIconsClick();

    // Lookups for other windows.
    QPixmap StandardIcon(int index, int size) const;
    QIcon StandardQIcon(int index) const;
    TImageList *List(const QString &name) const;
    // The media-type icon of a game at 24, 32 or 48 pixels (nothing for other sizes).
    QPixmap MediaTypeIcon(const TEasyGameInfo &game, int size) const;

    // ---- Per-game icons ----
    bool GameIconsEnabled() const;
    GameIconOptions GameOptions() const;
    QIcon GameIcon(const TEasyGameInfo &item);   // null when none (yet): the status icon shows
    void SetGameIconsFolder(const QString &text);
    void LoadIconSets();                          // after enabling or disabling game icons
    void FreeIconSets();
    void ReloadListIcons();                       // every item resolves its icon again
    void RefreshGameIcons();
    void CloseIconArchives();
    int GameIconListWidth() const;
    QStringList GameIconFolders() const;

    QMenu *PopupVexa_Icons = nullptr;
    QAction *PopupEnableVexa_Icons = nullptr;
    bool StartupRequest = false;   // game icons were on at the last exit

Q_SIGNALS:
    void SelectIconsFolderRequested();
    void ManagerRequested();
    void GameIconsToggled(bool on);

private:
    void BuildGameIconsMenu();
    void ApplyIconsToViews();
    void GameIconReady(int generation, const QString &key, int itemIndex, const QImage &image);
    void PopupEnableVexa_IconsClick();

    TFormMain *w_;
    StandardIconSet standard_;
    mutable QHash<int, QIcon> standardIcons_;
    std::map<QString, TImageList *> lists_;
    // Game icons: resolved images by key, pending keys, the sources the workers read.
    std::shared_ptr<const GameIconSources> sources_;
    GameIconCache gameIcons_;
    QSet<QString> pending_;
    int generation_ = 0;
    QString folderSetting_;
};
