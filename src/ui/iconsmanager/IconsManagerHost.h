#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
struct GamesListData;
struct MainIniSettings;
struct MainWindowColors;

// What the icons manager takes from the window that opens it. The data are held by reference:
// the manager stays open while the window reloads its list or changes its settings, and reads
// them as they are at each scan.
struct IconsManagerHost {
    QWidget *Window;                                   // the manager's parent
    const std::shared_ptr<GamesListData> &Games;       // the loaded games list; none before a load
    const QString &IconsFolder;                        // the game icons folder as set
    const MainIniSettings &Main;
    const MainWindowColors &ThemeColors;               // the manager's menus look like the window's
    std::function<QPixmap(int index, int size)> StandardIcon;   // a status or system icon; null without icons
    std::function<QStringList()> IconFolders;          // where game icons are read from
    std::function<void()> SelectIconsFolder;           // lets the user choose the icons folder
    std::function<bool(int item)> IsGameShown;         // the item passes the games list's filters
    std::function<void(int item)> SelectGame;          // in the games list
    std::function<void()> RunSelectedGame;
};
