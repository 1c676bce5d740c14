/*
 * Copies the numeric switches of the main INI settings into the option structs of the loader and
 * the list model, a switch counting as on when it is not 0, and finds rows by typed text. The
 * search keeps its text and timer between calls, so the keys typed in one view must go to the same
 * object.
 */
#include "ui/gameslist/GamesListPreferences.h"

#include "core/MainIniSettings.h"
#include "ui/gameslist/GamesListModel.h"

#include <algorithm>

TitleExtraInfo TitleExtraInfoFrom(const MainIniSettings &s)
{
    // A stored 7 becomes 3 and a stored -1 becomes 0, so the cast gets a number from 0 to 3.
    return TitleExtraInfo(std::clamp(s.TitleRemoveExtraText, 0, 3));
}

GamesListLoadOptions GamesListLoadOptionsFrom(const MainIniSettings &s)
{
    GamesListLoadOptions o;
    o.AlternateTitleFormat = s.NewTitleFormat != 0;
    o.ExtraInfo = TitleExtraInfoFrom(s);
    o.AddLeadingZeroToVersion = s.GameAddLeadingZeroVersionInfo != 0;
    o.HideSecondsInLastPlayed = s.HideSecondsLastPlayed != 0;
    o.HideSecondsInPlaytime = s.HideSecondsTotalPlaytime != 0;
    return o;
}

// `o` is the caller's set taken by value: a field not assigned here comes back unchanged.
GamesListDisplayOptions GamesListDisplayOptionsFrom(const MainIniSettings &s, GamesListDisplayOptions o)
{
    o.ShowGrayscaleIconGamesMissROMsCHDs = s.ShowGrayscaleIconGamesMissROMsCHDs != 0;
    o.HideDriverStatusTexts = s.ShowHideStatusTexts != 0;
    o.DriverStatusShowFirstLetterOnly = s.ShowStatusFirstLetterOnly != 0;
    o.ShortDriverColumnTitles = s.ShortDriverStatusColumnTitles != 0;
    o.DisableCloneIndent = s.DisableCloneIndent != 0;
    o.DisableDriverStatusIcons = s.DisableStatusIcons != 0;
    o.ShowFavoriteIconInGamesList = s.ShowFavIconInGame != 0;
    o.ShowPlayersInfoFromNplayersIniOnly = s.PlayersInfoFromIniOnly != 0;
    o.IncrementalSearchBySetName = s.IncrementalSearch == 1;
    return o;
}

QModelIndex IncrementalSearch::Find(const QAbstractItemModel *model, const QModelIndex &current, const QString &typed)
{
    if (!model || typed.isEmpty())
        return QModelIndex();
    if (!since_.isValid() || since_.elapsed() > 1000)
        text_.clear();
    since_.restart();
    text_ += typed;
    // The search begins on the current row itself: once "s" has found a row, a quick "t" stays
    // there if its text begins with "st".
    const QModelIndex start = current.isValid() ? current.siblingAtColumn(0) : model->index(0, 0);
    if (!start.isValid())
        return QModelIndex();
    const QModelIndexList found = model->match(start, GamesListModel::IncrementalSearchRole, text_, 1,
                                               Qt::MatchStartsWith | Qt::MatchWrap | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}
