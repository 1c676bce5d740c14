/*
 * Adds a "Custom Parameters" submenu to the pop-up of the games list, through which MAME parameter
 * files are set or deleted for a game, its parent, its software list or its machine. The entries
 * are created once and refreshed each time the submenu is about to show, from the selected game.
 * That refresh stores a relative file name in each action's data, and a click reads it back to
 * open the editor or delete the file. An empty name means that there is nothing to act on. A scope
 * number from 0 to 3 ties the entries, captions and names together.
 */
#include "mainwindow/uMainCustomParameters.h"

#include "mainwindow/uMain.h"

#include "arcade/CustomParametersFiles.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "catalogue/GamesListCreation.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "ui/arcade/uCustomParameters.h"
#include "ui/common/uMessageBox.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainIcons.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/TImageList.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListCreation.h"
#include "appearance/uApplyFilterMsgBox.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

namespace {

struct ScopeEntries {
    const char *set;
    const char *remove;
};

// Indexed by scope, so the order must match the CustomParameters scope constants and the prefixes
// in EditParameters. The strings are object names: setup assigns them and the refresh finds the
// actions by them.
const ScopeEntries Entries[] = {
    {"PopupEditGameCustomParameters", "PopupDeleteGameCustomParameters"},
    {"PopupEditParentGameCustomParameters", "PopupDeleteParentGameCustomParameters"},
    {"PopupEditSoftwareListCustomParameters", "PopupDeleteSoftwareListCustomParameters"},
    {"PopupEditMAMEMachineCustomParameters", "PopupDeleteMAMEMachineCustomParameters"},
};

// The machine the user chose for the game's software list. It is empty for a game without a list
// and for a list name that fails IsSafeName, which is tested before the name is used for reading.
// Callers look at SoftwareList to tell "no list" from "none chosen".
QString StoredMachine(const GameRecord &game)
{
    return game.SoftwareList.isEmpty() || !IsSafeName(game.SoftwareList)
               ? QString() : ReadMachinesUserCustomValue(game.SoftwareList, game.ArcadeSystem);
}

// Searches the items of kind 0 one by one; an empty list name finds machines and arcade games
// rather than software. The result points into Games->Items, so it must not be kept once that list
// is rebuilt.
const TEasyGameInfo *FindItem(const TFormMain *form, int system, const QString &list, const QString &name)
{
    if (!form->Games || name.isEmpty())
        return nullptr;
    for (const TEasyGameInfo &item : form->Games->Items)
        if (item.ArcadeSystem == system && item.GameKind == 0 && item.SoftwareList == list && item.SetName == name)
            return &item;
    return nullptr;
}

// Builds the header line from the parts that apply. A machine "abc" that is a clone of "xyz" gives
// "machine name: abc [clone of xyz]"; a BIOS named like the set itself is left out.
QString NameLine(const GameRecord &g, bool machine)
{
    QString line = QStringLiteral("name: ") + g.SetName;
    if (!g.CloneOf.isEmpty())
        line += QStringLiteral(" [clone of ") + g.CloneOf + QLatin1Char(']');
    if (machine)
        line = QStringLiteral("machine ") + line;
    if (!g.BiosName.isEmpty() && g.BiosName != g.SetName)
        line += QStringLiteral(" [bios ") + g.BiosName + QLatin1Char(']');
    if (!g.SoftwareList.isEmpty())
        line += QStringLiteral(" [software ") + g.SoftwareList + QLatin1Char(']');
    if (g.Merged)
        line += QStringLiteral(" [merged]");
    return line;
}

// The status icon of a game's icon type less `typeLower` (the parent's variant is one lower);
// none without one.
QPixmap CustomParamsStatusIcon(const TFormMain *form, const TEasyGameInfo *item, int typeLower, int size)
{
    if (!item || !form->Icons || !form->GamesModel)
        return {};
    // Lowering the type can take it below zero: type 0 less 1 is -1, which skips the lookup and
    // gives an empty picture. SetEntryIcon relies on that to fall back to its own picture.
    const int type = item->ShownIconType - typeLower;
    const int index = type < 0 ? -1
        : GetStatusIconIndex(type, item->SoftwareList, item->Availability,
                             form->GamesModel->DisplayOptions().ShowGrayscaleIconGamesMissROMsCHDs);
    return index < 0 ? QPixmap() : form->Icons->StandardIcon(index, size);
}

// Collects the rows of the machines panel. An arcade game gives just its own entry; a
// software-list game gives each machine of the same arcade system that names the list among its
// own.
QList<MachineChoice> MachinesRunning(const TFormMain *form, const GameRecord &game)
{
    QList<MachineChoice> machines;
    if (!form->Games)
        return machines;
    // The rows' status icons: 16 pixels, 32 on the large screen's 37-pixel rows.
    const int iconSide = UltraHD4KMode ? 32 : 16;
    const auto add = [&](const TEasyGameInfo &item) {
        MachineChoice m;
        m.title = item.Title;
        m.name = item.SetName;
        m.icon = QIcon(CustomParamsStatusIcon(form, &item, 0, iconSide));
        m.refresh = CustomParametersRateText(item.RefreshRate, UltraHD4KMode != 0);
        m.cloneOf = item.CloneOf;
        m.saveState = item.SaveState == 1 ? QStringLiteral("Supported") : QStringLiteral("Unsupported");
        m.availability = item.Availability;
        machines.append(m);
    };
    for (const TEasyGameInfo &item : form->Games->Items) {
        // Machines are the items without a software list of their own, so software entries are
        // passed over.
        if (item.ArcadeSystem != game.ArcadeSystem || item.GameKind != 0 || !item.SoftwareList.isEmpty())
            continue;
        if (game.SoftwareList.isEmpty()) {
            if (item.SetName == game.SetName)
                add(item);
            continue;
        }
        bool runs = false;
        // Each line overwrites runs, so the walk has to end at the first match, which the false
        // return asks for; a later line would reset the result. Names are compared trimmed and
        // without regard to case.
        item.SoftwareLists.ForEach([&](QByteArrayView line) {
            runs = QString::fromUtf8(line.trimmed()).compare(game.SoftwareList, Qt::CaseInsensitive) == 0;
            return !runs;
        });
        if (runs)
            add(item);
    }
    return machines;
}

// MAME's slot and media lists feed the machines panel: each is made first when it is missing
// (builds before 0.162 give none).
void EnsureSlotsAndMediaLists(TFormMain *form, int system)
{
    // Without an emulator file there is no program to make the lists with.
    if (form->State.Registry.EmulatorFile[size_t(system)].isEmpty())
        return;
    GamesListCreationContext context{form->State.Registry, form->Runner, {}, 0, 0};
    // Making the lists takes MAME several seconds: the box says why the window waits.
    context.Hooks.ShowBusyBox = [](const QString &title, const QString &text) { ShowBusyBox(title, text, true); };
    context.Hooks.CloseBusyBox = [] { CloseBusyBox(); };
    for (int which : {1, 0})
        CreateSlotsAndMediaLists(context, system, which, true);
}

// Gathers all that the parameters window shows into one request and opens it. The relative name
// comes from the menu action, so it belongs to the game that was selected when the submenu was
// opened.
void EditParameters(TFormMain *form, int scope, const QString &relative)
{
    const TEasyGameInfo *selected = form->SelectedGameItem();
    if (!selected || relative.isEmpty())
        return;
    const GameRecord game = *selected;
    const QString machine = StoredMachine(game);
    CustomParametersRequest r;
    r.scope = scope;
    r.folder = GetCustomParamsFolder(ArcadeSystemMame);
    r.relativeName = relative;
    r.softwareListGame = !game.SoftwareList.isEmpty();
    r.softwareList = game.SoftwareList;
    r.softwareListTitle = game.Category.isEmpty() ? game.SoftwareList : game.Category;
    // The record that the header describes. It starts as the selected game and is replaced by the
    // parent or machine for those scopes. A parent missing from the list leaves the selected game
    // in place; a missing machine changes only the set name. Being a copy, it can be altered
    // without touching the list.
    GameRecord shown = game;
    static const char *prefixes[] = {"Game ", "Clone Game ", "Software List ", "Machine "};
    r.captionPrefix = QString::fromLatin1(prefixes[scope]);
    if (scope == CustomParametersParentGame) {
        if (const TEasyGameInfo *parent = FindItem(form, game.ArcadeSystem, game.SoftwareList, game.CloneOf))
            shown = *parent;
    } else if (scope == CustomParametersMachine) {
        // The machine scope has no subject until a machine has been chosen for the list.
        if (machine.isEmpty())
            return;
        if (const TEasyGameInfo *m = FindItem(form, game.ArcadeSystem, QString(), machine))
            shown = *m;
        else
            shown.SetName = machine;
    }
    QString machineLine;
    // There are three cases: a chosen machine is named, with its title if it is in the list; a
    // software-list game without one says so; an arcade game leaves the line empty, and the header
    // below then omits it.
    if (!machine.isEmpty()) {
        const TEasyGameInfo *m = FindItem(form, game.ArcadeSystem, QString(), machine);
        machineLine = QStringLiteral("run with machine [") + machine + QStringLiteral("]: ") + (m ? m->Title : QString());
    } else if (r.softwareListGame) {
        machineLine = QStringLiteral("run with machine [none selected]");
    }
    // An arcade game preselects the record shown, which is also the one looked up for the machines
    // list. With clone "abc" of "xyz", the parent scope preselects "xyz" when that parent is
    // found. A software-list game preselects its stored machine, or nothing when none is stored.
    r.preselectedMachine = machine.isEmpty() && !r.softwareListGame ? shown.SetName : machine;
    // The header: the system's picture, and the game's status picture (for a software list the
    // picture of its media kind), on the colours of its availability.
    const int side = UltraHD4KMode ? 48 : 32;
    r.systemIcon = ArcadeSystemIcon(game.ArcadeSystem, side);
    r.availability = shown.Availability;
    if (scope == CustomParametersSoftwareList) {
        r.gameIcon = form->Icons ? form->Icons->MediaTypeIcon(*selected, side) : QPixmap();
    } else {
        // The status icon needs a list item, while shown is only a GameRecord copy, so the item is
        // looked up again. If it is not found, the null pointer yields an empty picture.
        const TEasyGameInfo *shownItem = scope == CustomParametersGame ? selected
            : scope == CustomParametersParentGame ? FindItem(form, game.ArcadeSystem, game.SoftwareList, game.CloneOf)
                                                  : FindItem(form, game.ArcadeSystem, QString(), machine);
        r.gameIcon = CustomParamsStatusIcon(form, shownItem, 0, side);
    }
    if (scope == CustomParametersSoftwareList) {
        r.title = r.softwareListTitle;
        r.headerText = QStringLiteral("software name: ") + game.SoftwareList;
        if (!machineLine.isEmpty())
            r.headerText += QStringLiteral("\r\n") + machineLine;
    } else {
        r.title = shown.Title;
        r.headerText = NameLine(shown, scope == CustomParametersMachine);
        // A record with a software list gets the list's title and the machine line. Others get the
        // MAME version, and so does a machine found in the list, since FindItem matched it on an
        // empty list name.
        if (!shown.SoftwareList.isEmpty()) {
            r.headerText += QStringLiteral("\r\nsoftware list: ") + r.softwareListTitle;
            if (!machineLine.isEmpty())
                r.headerText += QStringLiteral("\r\n") + machineLine;
        } else {
            r.headerText += QStringLiteral("\r\n") + form->State.Registry.EmulatorVersion[ArcadeSystemMame];
        }
    }
    // A software-list game lists the machines of its list; an arcade game's one row is the
    // record shown (the parent's for the parent's file).
    r.machines = MachinesRunning(form, r.softwareListGame ? game : shown);
    // Comes before the two file names are fetched and the window opens, so that lists made just
    // now are there for the panel.
    EnsureSlotsAndMediaLists(form, ArcadeSystemMame);
    r.slotsFile = GetListSlotsFile(ArcadeSystemMame, true);
    r.mediaFile = GetListMediaFile(ArcadeSystemMame, true);
    r.executable = form->State.Registry.EmulatorFile[ArcadeSystemMame];
    r.mainIniFile = GetMainIniFile();
    // This is the address of the live setting and not a copy, so a change made through it lands
    // directly in the form's settings. The form must therefore outlive the window.
    r.machinesPanelSetting = &form->State.Settings.Main.CustomParameters_ShowMachinesPanel;
    // MAME is asked as every other question: the window repaints while it works, the busy box says
    // why, and an answer that comes after the time limit is kept and shown.
    r.runCommand = [](const QString &program, const QStringList &arguments, const std::function<bool()> &stopped) {
        return AskMameSlotsCommand(program, arguments, stopped);
    };
    r.reportError = [](const QString &error) {
        ShowUserMessage(UserMessage{.Caption = QStringLiteral("Error"), .Title = QStringLiteral("Custom Parameters"),
                                    .IconKind = MessageIconError, .Mode = MessageModeClose, .ExtraText = error});
    };
    ShowCustomParametersWindow(form, r);
}

// Asks before deleting, and reports a failure with its error text. The menu needs no update here,
// because the next opening checks the file again.
void DeleteParameters(TFormMain *form, const QString &relative)
{
    if (relative.isEmpty())
        return;
    // The two parts are joined without a separator, so one of them has to bring it; the refresh of
    // the menu joins them in the same way.
    const QString path = GetCustomParamsFolder(ArcadeSystemMame) + relative;
    const QFileInfo info(path);
    // The file may have gone since the menu was filled, in which case there is nothing to ask
    // about.
    if (!info.isFile())
        return;
    // The question is assembled in pieces, in the order in which they are to be read, after
    // PrepareMessageBox and before ShowMessageBox. The path is a piece of its own because it takes
    // a colour from the theme.
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Are you sure you want to delete "));
    AddMessageBoxText(path, qint64(ThemePalette[0]));
    AddMessageBoxText(QStringLiteral(" file ? Recycle bin is not supported. Click No to abort.\r\n\r\nFile Size: ")
                      + FormatByteSize(0, false, double(info.size())) + QStringLiteral("\r\nDate/Time: ")
                      + info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Anything other than Yes keeps the file.
    if (ShowMessageBox(QStringLiteral("Delete File"), QStringLiteral("Delete custom parameters file."), -1,
                       MessageIconQuestion, 0, 0) != MessageResultYes)
        return;
    QString error;
    if (!DeleteCustomParametersFile(path, &error))
        ShowUserMessage(UserMessage{.Caption = QStringLiteral("Error"), .Title = QStringLiteral("Delete custom parameters file."),
                                    .IconKind = MessageIconError, .Mode = MessageModeClose, .ExtraText = error});
    (void)form;
}

// The game's status icon on the game and parent entries (the parent's own variant, one type
// lower), the terminal picture of the pop-up list otherwise or where no icon results.
QPixmap SetEntryIcon(const TFormMain *form, const TEasyGameInfo *item, int scope)
{
    if (scope == CustomParametersGame || scope == CustomParametersParentGame) {
        const QPixmap icon = CustomParamsStatusIcon(form, item, scope == CustomParametersParentGame ? 1 : 0, UltraHD4KMode ? 32 : 16);
        if (!icon.isNull())
            return icon;
    }
    const TImageList *list = form->Icons ? form->Icons->List(QStringLiteral("IL_MenuPopup")) : nullptr;
    return list ? list->Image(32) : QPixmap();
}

// Runs each time the submenu is about to show, so names, icons and the presence of files follow
// the current selection. With no game selected, the names stay empty and all the entries found are
// hidden.
void BuildCustomParametersMenu(TFormMain *form, QMenu *menu)
{
    const TEasyGameInfo *item = form->SelectedGameItem();
    const QString folder = GetCustomParamsFolder(ArcadeSystemMame);
    const QString machine = item ? StoredMachine(*item) : QString();
    for (int scope = 0; scope < 4; ++scope) {
        QAction *set = menu->findChild<QAction *>(QString::fromLatin1(Entries[scope].set));
        QAction *remove = menu->findChild<QAction *>(QString::fromLatin1(Entries[scope].remove));
        if (!set || !remove)
            continue;
        set->setData(QString());
        remove->setData(QString());
        const QString name = item ? CustomParametersScopeName(scope, item->SetName, item->CloneOf, item->SoftwareList, machine)
                                  : QString();
        const QString relative = item ? CustomParametersRelativeName(scope, item->SetName, item->CloneOf, item->SoftwareList, machine)
                                      : QString();
        const QString label = CustomParametersScopeLabel(scope);
        // A scope that yields no file name for this game has no entry. Since both actions carry
        // the name as data, a click acts on exactly the file that was checked here.
        set->setVisible(!relative.isEmpty());
        set->setText(QStringLiteral("Set ") + label + QStringLiteral(" Parameters [") + name + QLatin1Char(']'));
        set->setData(relative);
        set->setIcon(QIcon(SetEntryIcon(form, item, scope)));
        // Delete appears only for a file that exists. For a game whose file has not been made yet,
        // Set is visible while Delete is hidden and holds an empty name, which DeleteParameters
        // ignores.
        const bool exists = !relative.isEmpty() && QFileInfo(folder + relative).isFile();
        remove->setVisible(exists);
        remove->setText(QStringLiteral("Delete ") + label + QStringLiteral(" Parameters [") + name + QLatin1Char(']'));
        remove->setData(exists ? relative : QString());
    }
}

} // namespace

// Meant to run once, after the pop-up has its other entries, as the position is found among them;
// a second call would add a second submenu. The pop-up is the parent and so owns the submenu.
void SetupCustomParametersMenu(TFormMain *form)
{
    QMenu *popup = form->PopupMenuGamesList;
    if (!popup)
        return;
    auto *menu = new QMenu(QStringLiteral("Custom Parameters"), popup);
    menu->setObjectName(QStringLiteral("PopupCustomParametersMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("PopupCustomParameters"));
    for (int scope = 0; scope < 4; ++scope) {
        // A QMenu collapses neighbouring separators by default, so scopes with hidden entries
        // leave no doubled lines.
        if (scope > 0)
            menu->addSeparator();
        // The text stays empty until BuildCustomParametersMenu fills it in. The action becomes a
        // child of the menu, which is what lets findChild reach it there.
        QAction *set = menu->addAction(QString());
        set->setObjectName(QString::fromLatin1(Entries[scope].set));
        QAction *remove = menu->addAction(QString());
        remove->setObjectName(QString::fromLatin1(Entries[scope].remove));
        // The data is read at the click and not when connecting, since it is still empty now and
        // changes with each opening.
        QObject::connect(set, &QAction::triggered, form, [form, set, scope] { EditParameters(form, scope, set->data().toString()); });
        QObject::connect(remove, &QAction::triggered, form, [form, remove] { DeleteParameters(form, remove->data().toString()); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, form, [form, menu] { BuildCustomParametersMenu(form, menu); });
    // After the run entries of the pop-up.
    QAction *before = nullptr;
    const QList<QAction *> actions = popup->actions();
    // insertMenu places the submenu before a given action, so the one following the named entry is
    // wanted. With five actions and the entry at index 2, before is actions[3]. If the entry is
    // last or absent, before stays null and the submenu goes to the end.
    for (int i = 0; i + 1 < actions.size(); ++i)
        if (actions[i]->objectName() == QLatin1String("PopupPlayGameExtraParametersMAME"))
            before = actions[i + 1];
    popup->insertMenu(before, menu);
}
