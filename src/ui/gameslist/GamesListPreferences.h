#pragma once

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"

#include <QElapsedTimer>
#include <QModelIndex>

struct MainIniSettings;

// The games-list preferences of the main INI as the loader and the list model take them.
GamesListLoadOptions GamesListLoadOptionsFrom(const MainIniSettings &settings);
// `current` keeps what the main INI does not hold (the view mode, the favourites filter).
GamesListDisplayOptions GamesListDisplayOptionsFrom(const MainIniSettings &settings, GamesListDisplayOptions current);
// "Game Title Extra Info" choice of the main INI, any stored number mapped into its range.
TitleExtraInfo TitleExtraInfoFrom(const MainIniSettings &settings);

// Typing in a games list view: keys typed less than a second apart make one text, and the first
// row from the current one on (wrapping round) whose search text (the model's
// IncrementalSearchRole: the title or the set name) begins with it, ignoring case, is found.
class IncrementalSearch {
public:
    QModelIndex Find(const QAbstractItemModel *model, const QModelIndex &current, const QString &typed);

private:
    QString text_;
    QElapsedTimer since_;
};
