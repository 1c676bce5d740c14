// The games-list preferences of the main INI: the menu items that change them, and the one place
// that hands them to the list model (the loader takes them in LoadGamesList).
#include "mainwindow/uMain.h"

#include "core/Globals.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/GamesListPreferences.h"
#include "appearance/OwnerDrawnMenus.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// Builds the View menu items for the games-list preferences and keeps their marks in step with the
// settings. Each item writes its choice into State.Settings.Main and passes it on: the title items
// rework the loaded list and sort it again, the others go through ApplyListPreferences() to the
// model. A radio item's position in its table is the value stored, so the menus and the sync code
// share these tables. The sync finds items by object name, so it has an effect only once
// SetupListPreferenceMenus() has named them.
struct RadioItem {
    const char *name;
    const char *caption;
};

// The row's position is the stored value: choosing "Remove From Clone Sets", the third row, writes
// 2 to TitleRemoveExtraText. Reordering the rows would change what an already stored number means.
constexpr RadioItem TitleExtraInfoItems[] = {
    {"MenuGameTitleExtraInfo_FullTitle", "Show Full Title (Default)"},
    {"MenuGameTitleExtraInfo_Parents", "Remove From Parent Sets"},
    {"MenuGameTitleExtraInfo_Clones", "Remove From Clone Sets"},
    {"MenuGameTitleExtraInfo_All", "Remove From All Sets"},
};

constexpr RadioItem IncrementalSearchItems[] = {
    {"MenuIncrementalSearchGameTitle", "Game Title"},
    {"MenuIncrementalSearchGameName", "Game Name"},
};

}   // namespace

void TFormMain::SetupListPreferenceMenus()
{
    QMenu *view = findChild<QMenu *>(QStringLiteral("MenuView"));
    if (!view)
        return;
    // The handlers below keep references to the settings fields themselves, so they stay usable
    // after this method returns for as long as State exists.
    MainIniSettings &main = State.Settings.Main;
    view->addSeparator()->setStatusTip(QStringLiteral("Games List"));
    const auto check = [this, view](const char *name, const QString &caption, std::function<void(bool)> run) {
        QAction *item = view->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        // Connected to triggered, not toggled, so that the setChecked() calls of
        // SyncListPreferenceMenus() move the mark without running the handler.
        connect(item, &QAction::triggered, this, [run = std::move(run)](bool checked) { run(checked); });
        return item;
    };
    check("NewTitleFormat", QStringLiteral("Alternate Title Format [Game, The]"), [this, &main](bool checked) {
        main.NewTitleFormat = checked ? 1 : 0;
        if (Games && ApplyAlternateTitleFormat(*Games, checked, TitleExtraInfoFrom(main)))
            SortGamesList();
    });
    const auto radios = [this, view](const char *name, const QString &title, const auto &items, int &field,
                                     std::function<void()> changed) {
        auto *menu = new TBcBarPopupMenu(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        view->addMenu(menu);
        auto *group = new QActionGroup(menu);
        int tag = 0;
        for (const RadioItem &info : items) {
            QAction *item = menu->addAction(QString::fromLatin1(info.caption));
            item->setObjectName(QString::fromLatin1(info.name));
            item->setCheckable(true);
            group->addAction(item);
            // The field is held by reference and the tag by value, so each item keeps the number
            // it had when the loop made it.
            connect(item, &QAction::triggered, this, [&field, tag, changed] {
                // An exclusive group still reports a click on the entry that is already checked;
                // this spares the list the needless work.
                if (field == tag)
                    return;
                field = tag;
                changed();
            });
            ++tag;
        }
        return menu;
    };
    radios("MenuGameTitleExtraInfo", QStringLiteral("Game Title Extra Info"), TitleExtraInfoItems,
           main.TitleRemoveExtraText, [this, &main] {
               if (Games && ApplyTitleExtraInfo(*Games, TitleExtraInfoFrom(main)))
                   SortGamesList();
           })
        ->menuAction()
        ->setStatusTip(QStringLiteral("Remove text after first parenthesis"));
    const auto repaint = [this](int &field) {
        return [this, &field](bool checked) {
            field = checked ? 1 : 0;
            ApplyListPreferences();
        };
    };
    check("MenuShowPlayersInfoFromNplayersIniOnly", QStringLiteral("Show Players Info From nplayers.ini Only"),
          repaint(main.PlayersInfoFromIniOnly));
    check("MenuShowFavoriteIconInGamesList", QStringLiteral("Show Favorite Icon in Games"), repaint(main.ShowFavIconInGame));
    radios("MenuIncrementalSearch", QStringLiteral("Incremental Search"), IncrementalSearchItems, main.IncrementalSearch,
           [this] { ApplyListPreferences(); });
    SyncListPreferenceMenus();
}

void TFormMain::SyncListPreferenceMenus()
{
    const MainIniSettings &main = State.Settings.Main;
    // A name with no action is skipped. For the radio menus only the chosen item is set, because
    // the exclusive action group then clears the others itself.
    const auto set = [this](const char *name, bool checked) {
        if (QAction *item = ActionByName(name))
            item->setChecked(checked);
    };
    set("NewTitleFormat", main.NewTitleFormat != 0);
    set(TitleExtraInfoItems[int(TitleExtraInfoFrom(main))].name, true);
    set("MenuShowPlayersInfoFromNplayersIniOnly", main.PlayersInfoFromIniOnly != 0);
    set("MenuShowFavoriteIconInGamesList", main.ShowFavIconInGame != 0);
    set(IncrementalSearchItems[main.IncrementalSearch == 1 ? 1 : 0].name, true);
}

// Runs after a setting has been written. Without a model only the menu marks are brought up to
// date; with one, its current display options go into the call that makes the new ones.
void TFormMain::ApplyListPreferences()
{
    if (GamesModel)
        GamesModel->SetDisplayOptions(GamesListDisplayOptionsFrom(State.Settings.Main, GamesModel->DisplayOptions()));
    SyncListPreferenceMenus();
}
