// The console, computer and handheld side of the main window: the per-system settings at start-up
// and closing, the console menu commands, creating console games lists, and starting console
// games in their own emulators.
#include "mainwindow/uMain.h"
#include "platform/SingleInstanceLock.h"
#include "appearance/ShellHelpers.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/DosDateTime.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "core/uCommonCustom.h"
#include "ui/common/PictureFiles.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/ThemeState.h"
#include "ui/arcade/ArcadeGameLauncher.h"
#include "conscomp/ConsoleGameFileSearch.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/GamesListLoader.h"
#include "conscomp/ConsoleGameLaunch.h"
#include "conscomp/ConsoleListCreation.h"
#include "catalogue/PlayedGames.h"
#include "ui/conscomp/uConsCompEmulatorsSetup.h"
#include "ui/conscomp/uConsCompGamesEditor.h"
#include "ui/conscomp/uConsCompGamesFolders.h"
#include "ui/conscomp/uConsCompSystemsEditor.h"
#include "mainwindow/MainIcons.h"
#include "media/icons/ProgramIcons.h"
#include "catalogue/SoftwareLists.h"
#include "ui/conscomp/uConsCompMultiFloppyGames.h"
#include "conscomp/AssociatedApp.h"
#include "conscomp/EmulatorPreparation.h"
#include "conscomp/MultiFloppyGames.h"
#include "ui/conscomp/uConsCompSelectEmulator.h"
#include "ui/conscomp/uConsCompSystemSelector.h"
#include "media/documents/RichTextDocument.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/TImageList.h"
#include "platform/UserInputDuringWaits.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <cerrno>

namespace {

// The console launcher as the main window answers it: the program's message box and runner.
class MainConsoleLaunchHost : public ConsoleLaunchHost {
public:
    // The host keeps its own shared pointer to the games list as it was at the start of the run.
    // The main window may load another list while the emulator plays; itemIndex still points into
    // the list the game came from, which stays alive as long as this host does.
    MainConsoleLaunchHost(TFormMain &main, int itemIndex) : main_(main), itemIndex_(itemIndex), games_(main.Games) {}

    int ShowMessage(const ArcadeMessage &m) override
    {
        // The arcade launcher is built here only to reuse its message box; it starts no game and
        // lives for this one call.
        ArcadeGameLauncher::Environment env;
        return ArcadeGameLauncher(env).ShowMessage(m);
    }
    int RunProcess(const ProcessCommand &command, bool game) override
    {
        // The flag is up only while the process runs. It goes down again whatever the exit code
        // is, so programs run later through the same runner are not taken for games unless they
        // ask for it.
        main_.Runner.RunningGame = game;
        const int code = main_.Runner.RunProcess(command, true);
        main_.Runner.RunningGame = false;
        return code;
    }
    int LastCrashSignal() override { return main_.Runner.LastCrashSignal; }
    QByteArray LastErrorOutput() override { return main_.Runner.LastErrorOutput; }
    // The leading :: is needed: inside the class the plain name finds this two-parameter method
    // first and the call with three arguments would not compile.
    QString FindRomFile(const QString &set, int arcadeSystem) override { return ::FindRomFile(main_.State.Registry, set, arcadeSystem); }
    // This sleeps on the calling thread, so no events are handled during the pause.
    void Pause(int ms) override { QThread::msleep(ulong(ms)); }
    // Adds one finished run to the played values, saves them to the system's file and then shows
    // them in the list. An index outside the list, or no list at all, drops the record without
    // writing anything.
    void RecordPlay(const ConsoleRunGame &game, quint64 elapsedMs) override
    {
        if (!games_ || itemIndex_ < 0 || itemIndex_ >= int(games_->Items.size()))
            return;
        TEasyGameInfo &item = games_->Items[size_t(itemIndex_)];
        PlayedValues values;
        // The item holds signed numbers and the file values are unsigned. A negative one is raised
        // to 0 first: cast directly, -1 would become 4294967295 plays.
        values.PlayCount = quint32(qMax(0, item.PlayCount));
        values.LastPlayed = item.LastPlayed;
        values.PlayTime = quint64(qMax<qint64>(0, item.PlayTime));
        // The new totals are built in a separate copy. The item is not touched until the values
        // have been handed to the file, so a list replaced meanwhile costs only the display, not
        // the saved record.
        AddPlay(values, DateTimeToFileDate(QDateTime::currentDateTime()), elapsedMs);
        // Console files are stored per console system, under file name and media kind. Other games
        // go to the arcade system's file, under a key made of the set name and its software list.
        if (game.ItemKind == 1)
            SaveConsolePlayedLine(GetSystemPlayedGamesFileName(game.ConsoleSystem), game.FileName, game.MediaKind, values);
        else
            SaveArcadePlayedLine(GetArcadePlayedGamesFile(game.ArcadeSystem), ArcadePlayedKey(game.FileName, game.SoftwareList), values);
        // The item shows the new values when the list is still the one that ran the game.
        if (main_.Games != games_)
            return;
        // The numbers and their two display texts have to change together, as the texts are kept
        // ready-made in the item and not worked out from the numbers when a row is drawn. The
        // model is told last, once all five fields are right.
        item.PlayCount = qint32(values.PlayCount);
        item.LastPlayed = values.LastPlayed;
        item.PlayTime = qint64(values.PlayTime);
        item.LastPlayedText = FormatLastPlayed(values.LastPlayed, main_.State.Settings.Main.HideSecondsLastPlayed != 0);
        item.PlayTimeText = FormatPlayTime(values.PlayTime, main_.State.Settings.Main.HideSecondsTotalPlaytime != 0);
        if (main_.GamesModel)
            main_.GamesModel->ItemChanged(itemIndex_);
    }
    void FinishConsoleRun() override
    {
        main_.FocusGamesList();
        ProcessEventsDroppingInput();
    }

private:
    TFormMain &main_;
    int itemIndex_;
    // Compared with main_.Games by pointer, this tells whether the window still shows the list
    // that ran the game. Being a shared owner, it also rules out a new list getting the same
    // address.
    std::shared_ptr<GamesListData> games_;
};

// Asks before a system's existing list is replaced and turns the box's result into the answer for
// the list creation. Only Yes, Yes To All and Abort are told apart; any other result, such as
// closing the box, counts as No, so nothing is overwritten without a clear choice.
OverwriteAnswer AskOverwriteList(int system)
{
    // The option, the buttons and the keys the text names stand out; the aside is in italics.
    enum Look { Plain, Marked, Aside };
    // The message is cut into pieces, one for each change of look, and the loop below adds them in
    // this order. Spaces and line breaks belong to the pieces themselves, so a piece that is
    // changed must keep those at its edges or words run together.
    static const std::pair<Look, const char16_t *> runs[] = {
        {Plain, u"    Option "},
        {Marked, u"Create New List"},
        {Plain, u" is enabled. \r\nThe list for the current system will be overwritten!\r\n\r\n    To add more games into an existing "
                u"list, "},
        {Marked, u"uncheck"},
        {Plain, u" this option in the select systems dialog...\r\n\r\n    Choose what to do:\r\n- Click "},
        {Marked, u"Yes"},
        {Plain, u" to overwrite the current list (or "},
        {Marked, u"Enter"},
        {Plain, u" key)\r\n- Click "},
        {Marked, u"Yes To All"},
        {Plain, u" to overwrite the list for all selected systems "},
        {Aside, u"(away with this message!)"},
        {Plain, u"\r\n- Click "},
        {Marked, u"No"},
        {Plain, u" to avoid creating the list for the current system (or "},
        {Marked, u"Esc"},
        {Plain, u" key; title's bar "},
        {Marked, u"Close"},
        {Plain, u" button)\r\n- Click "},
        {Marked, u"Abort"},
        {Plain, u" to cancel this procedure for all systems\r\n\r\n    Continue with this operation ?"},
    };
    // The message box is built in steps: prepare it, add the text pieces, adjust the prepared box,
    // then show it. The additional buttons and the icon function have to be set before
    // ShowMessageBox, which waits for the answer.
    PrepareMessageBox(false);
    for (const auto &[look, text] : runs)
        AddMessageBoxText(QString::fromUtf16(text), look == Marked ? qint64(ThemePalette[2]) : -1, 1, QStringLiteral("default"), -1, 0,
                          look == Marked ? MessageStyleBold : look == Aside ? MessageStyleItalic : 0);
    if (TFormMessageBox *box = PreparedMessageBox()) {
        // The box asks for the picture in the size it needs, so the system number is captured by
        // value instead of one finished picture being handed over.
        box->SystemIcon = [system](int size) { return ConsoleSystemIcon(system, size); };
        box->ButtonYestoAll->show();
        box->ButtonAbort->show();
    }
    const int answer = ShowMessageBox(QStringLiteral("Create Games List"), SystemDisplayName(system), -1, MessageIconSystem, 0, 1);
    switch (answer) {
    case MessageResultYes: return OverwriteAnswer::Yes;
    case MessageResultYesToAll: return OverwriteAnswer::YesToAll;
    case MessageResultAbort: return OverwriteAnswer::Abort;
    default: return OverwriteAnswer::No;
    }
}

// Usage rules: rich-text documents of the systems whose multi-disk games need a word of advice.
bool SystemOffersUsageRules(int system)
{
    // A number added here also needs a document under the name UsageRulesDocument builds. Without
    // that file the menu entry still appears, and choosing it only reports that the file was not
    // found.
    return system == 39 || system == 44 || system == 48 || system == 49 || system == 52 || system == 56 || system == 59;
}

// Builds the path of a system's rules document. The Commodore systems share one document and
// system 48 has a fixed name; the others use their display name, so renaming such a system means
// renaming its file too. System 48 gives docs/console_computer/special_rules/Atari 800.rtf below
// the program folder.
QString UsageRulesDocument(int system)
{
    const QString name = IsCommodoreSystem(system) ? QStringLiteral("Commodore 64")
                       : system == 48              ? QStringLiteral("Atari 800")
                                                   : SystemDisplayName(system);
    // The parts are joined without a separator in between, so ProgramFolder has to end with a
    // slash.
    return ProgramFolder + QStringLiteral("docs/console_computer/special_rules/") + name + QStringLiteral(".rtf");
}

void ShowNoFilesFound(int system)
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    No files were found! The games folders have no valid files or are not selected."));
    ShowMessageBox(QStringLiteral("Create Games List"), SystemDisplayName(system), -1, MessageIconInfo, 0, 2);
}

// Shows one box for all the files of a job that could not be written. The list is taken by value
// because it is shortened here: duplicates go first, then the files the user has already been told
// about. If none is left, no box appears.
void ShowWriteFailures(const QString &caption, QStringList files)
{
    // A file whose refusal was told (a link, a read that failed) is not told again.
    files.removeDuplicates();
    files = FilesNotToldOf(files);
    if (files.isEmpty())
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("These files could not be written:\r\n"));
    // Each says why and what became of it: one that was never there kept nothing.
    for (const QString &file : files) {
        // Each file takes two additions: its path in the accent colour, then an indented line with
        // the reason in the normal colour.
        AddMessageBoxText(QStringLiteral("\r\n") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n"), qint64(ThemePalette[2]));
        AddMessageBoxText(QStringLiteral("    ") + UnwrittenFileLine(file) + QStringLiteral("\r\n"));
    }
    ShowMessageBox(caption, QStringLiteral("Files not written."), -1, MessageIconError, 0, 2);
}

} // namespace

// Brings the console commands to life: it connects menu entries that exist already and adds those
// that do not. It begins by resetting the console settings, so it has to run before
// LoadConsoleSettings, whose values it would otherwise wipe. It is meant for one call, as a second
// one would add the entries again.
void TFormMain::SetupConsoleCommands()
{
    ResetSystemSettings(State.Console);
    AssociatedApps = new AssociatedAppLookup(this);
    // Finds a ready-made action by its object name, enables it and connects it. A missing name
    // gives null, which is why each caller tests the result before setting the text; the command
    // is then left out without a message.
    auto wire = [this](const char *name, std::function<void()> run) {
        QAction *action = ActionByName(name);
        if (!action)
            return static_cast<QAction *>(nullptr);
        action->setEnabled(true);
        // The function is moved into the connection, which keeps it for as long as the action and
        // the window both exist. The wrapper also drops the checked argument of the signal, which
        // the handlers have no use for.
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    if (QAction *a = wire("MenuCustomEmulatorsSetup", [this] { MenuCustomEmulatorsSetupClick(); }))
        a->setText(QStringLiteral("Emulators Setup"));
    if (QAction *a = wire("MenuCustomSystemsFoldersSettings", [this] { MenuCustomSystemsFoldersSettingsClick(); }))
        a->setText(QStringLiteral("Games Folders Settings"));
    if (QAction *a = wire("MenuCreateCustomGamesList", [this] { MenuCreateCustomGamesListClick(); }))
        a->setText(QStringLiteral("Create Console/Computer/Handheld Games List"));

    // The menu is looked up by object name. When it is absent, all the entries below are skipped,
    // and the code that later asks for them by name has to cope with null.
    auto *consoles = findChild<QMenu *>(QStringLiteral("MenuConsoleComputer"));
    if (consoles) {
        consoles->addSeparator();
        QAction *choose = consoles->addAction(QStringLiteral("Select Default Emulators-Console/Computer"));
        choose->setObjectName(QStringLiteral("ButtonCustomSelectDefaultEmulators"));
        connect(choose, &QAction::triggered, this, [this] { ButtonCustomSelectDefaultEmulatorsClick(); });
        QAction *filter = consoles->addAction(QStringLiteral("Select Systems [Games Filters]"));
        filter->setObjectName(QStringLiteral("MenuConsoleSystemsFilter"));
        // The filters object is tested at each click and not here, so it may be created after this
        // set-up has run.
        connect(filter, &QAction::triggered, this, [this] {
            if (GameFiltersUi)
                GameFiltersUi->MenuConsoleSystemsFilterClick();
        });
        QAction *gamesEditor = consoles->addAction(QStringLiteral("Games Editor"));
        gamesEditor->setObjectName(QStringLiteral("MenuConsoleGamesEditor"));
        connect(gamesEditor, &QAction::triggered, this, [this] { ShowConsoleGamesEditor(); });
        QAction *systemsEditor = consoles->addAction(QStringLiteral("Systems Editor"));
        systemsEditor->setObjectName(QStringLiteral("MenuCustomSystemsEditor"));
        connect(systemsEditor, &QAction::triggered, this, [this] { MenuCustomSystemsEditorClick(); });
        QAction *cue = consoles->addAction(QStringLiteral("Load Game With Metadata File-Console/Computer"));
        // RunConsoleComputerGame looks this entry up by its object name to read the tick, so the
        // name must stay the same in both places. It starts ticked, which means disc sheets are
        // used until the user turns them off.
        cue->setObjectName(QStringLiteral("ButtonImageCUE"));
        cue->setCheckable(true);
        cue->setChecked(true);
        // The parameter set (1 or 2) of the selected game's system and media kind.
        auto *params = new QMenu(QStringLiteral("Emulator Parameters To Use-Console/Computer"), consoles);
        // The name goes on the menu's own action, not on the menu, because
        // UpdateSelectedConsoleCommands finds that action by this name to enable or disable the
        // whole drop-down.
        params->menuAction()->setObjectName(QStringLiteral("ButtonCustomEmuParameterToUse"));
        // The head: the system's title (its icon, the emulator in use as hint) over the caption
        // of the game's media kind; the menu's style draws a section's picture.
        params->setStyle(SectionPictureMenuStyle::Instance());
        QAction *systemTitle = params->addSection(QString());
        systemTitle->setObjectName(QStringLiteral("MenuCustomParametersSystemTitle"));
        QFont titleFont = systemTitle->font();
        titleFont.setBold(true);
        systemTitle->setFont(titleFont);
        QAction *mediaCaption = params->addSection(QString());
        mediaCaption->setObjectName(QStringLiteral("MenuCustomParametersMediaKind"));
        // An action group is exclusive by default, so ticking one parameter set unticks the other.
        auto *group = new QActionGroup(params);
        for (int set = 1; set <= 2; ++set) {
            QAction *use = params->addAction(QStringLiteral("Use Parameter %1").arg(set));
            use->setObjectName(QStringLiteral("MenuCustomUseParameter%1").arg(set));
            use->setCheckable(true);
            group->addAction(use);
            // The click looks the selected game up again, since the entries are made once and
            // serve whichever game is selected then. The test on kinds 1 to 5 keeps the array
            // index in range; a kind of 255, which RunConsoleComputerGame also meets, is left out
            // here.
            connect(use, &QAction::triggered, this, [this, set] {
                const TEasyGameInfo *item = SelectedGameItem();
                if (item && IsConsoleSystemNumber(item->ConsoleSystem) && item->MediaKind >= 1 && item->MediaKind <= 5)
                    State.Console.Emulators[item->ConsoleSystem].UseParameterIndex[item->MediaKind] = set;
            });
        }
        // Refreshes the drop-down each time it opens: title, icons, the ticked set and the tool
        // tips all depend on the selected game, while the entries themselves stay the same.
        connect(params, &QMenu::aboutToShow, this, [this, params, systemTitle, mediaCaption] {
            const TEasyGameInfo *item = SelectedGameItem();
            if (!item || !IsConsoleSystemNumber(item->ConsoleSystem) || item->MediaKind < 1 || item->MediaKind > 5) {
                // The menu is not on screen yet while this signal is handled, so closing it at
                // once would have no effect. The zero timer closes it on the next turn of the
                // event loop, after it has opened.
                QTimer::singleShot(0, params, &QMenu::close);   // nothing to show for no game or no system
                return;
            }
            const ConsoleEmulatorSettings &emulators = State.Console.Emulators[item->ConsoleSystem];
            const bool mount = emulators.MountDaemonTools;
            mediaCaption->setText(MediaKindCaption(item->MediaKind) + (mount ? QStringLiteral(" (mount)") : QString()));
            systemTitle->setText(QStringLiteral("  ") + SystemDisplayName(item->ConsoleSystem));
            systemTitle->setIcon(QIcon(ConsoleSystemIcon(item->ConsoleSystem, UltraHD4KMode ? 48 : 32)));
            systemTitle->setToolTip(emulators.SelectedPath());
            const MediaKindInfo &kind = MediaKindTable[size_t(item->MediaKind)];
            // The icon's file name is passed with its length, so it need not end with a zero
            // character.
            const QIcon kindIcon(InterfaceIcon(QString::fromLatin1(kind.IconFile.data(), qsizetype(kind.IconFile.size())), 16));
            for (int index = 1; index <= 2; ++index)
                if (QAction *use = params->findChild<QAction *>(QStringLiteral("MenuCustomUseParameter%1").arg(index)))
                    use->setIcon(kindIcon);
            const int set = State.Console.Emulators[item->ConsoleSystem].UseParameterIndex[item->MediaKind];
            // Ticking by code emits toggled but not triggered, so this does not write the setting
            // back. A stored set other than 1 or 2 finds no entry and the tick stays where it was.
            if (QAction *use = params->findChild<QAction *>(QStringLiteral("MenuCustomUseParameter%1").arg(set)))
                use->setChecked(true);
            // Each entry shows the parameter line it stands for.
            const QString emulator = State.Console.Emulators[item->ConsoleSystem].SelectedPath();
            const QString userFile = GetEmulatorParametersIniName(true, 0);
            const QFileInfo userInfo(userFile);
            // An empty file is treated like a missing one. With no emulator chosen the file does
            // not matter: the test is skipped and both entries end up with the tool tip "(empty)".
            if (!emulator.isEmpty() && (!userInfo.isFile() || userInfo.size() == 0)) {
                // The lines live in the user's parameters file: without it the entries keep their
                // texts and the box says where the file belongs, once the drop-down has closed.
                const QString title = item->Title;
                // The title and path are captured as copies, because the item pointer may no
                // longer be valid when the timer fires. The drop-down is closed before the box
                // opens, as an open pop-up would hold the mouse and keyboard.
                QTimer::singleShot(0, this, [params, userFile, title] {
                    params->close();
                    PrepareMessageBox(false);
                    AddMessageBoxText(QStringLiteral("    File "));
                    AddMessageBoxText(userFile, qint64(ThemePalette[0]));
                    AddMessageBoxText(QStringLiteral(" was not found! Emulator parameters must be placed in this file. "
                                                     "Cannot show parameters..."));
                    ShowMessageBox(QStringLiteral("Show Emulator Parameters"), title, -1, MessageIconError, 0, 2);
                });
                return;
            }
            for (int index = 1; index <= 2; ++index) {
                QAction *use = params->findChild<QAction *>(QStringLiteral("MenuCustomUseParameter%1").arg(index));
                if (!use)
                    continue;
                // Mounting has its own parameter lines, which are looked up with media kind 0 and
                // the mount flag. For a game of kind 3, set 2 is read as kind 3 without mounting
                // and as kind 0 with it. A line that is missing and a line that is empty look the
                // same to the user.
                const std::optional<QString> line = emulator.isEmpty() ? std::nullopt
                    : GetEmulatorParameter(emulator, item->ConsoleSystem, mount ? 0 : item->MediaKind, index, mount, userFile,
                                           GetEmulatorParametersIniName(true, 1));
                use->setToolTip(line && !line->isEmpty() ? *line : QStringLiteral("(empty)"));
            }
        });
        params->setToolTipsVisible(true);
        consoles->addMenu(params);
        // The entry starts disabled because no game is selected yet; UpdateSelectedConsoleCommands
        // enables it for a game whose system has an emulator.
        params->menuAction()->setEnabled(false);
    }

    // "Run Game (Console/Computer Emulator)" in the games list's pop-up.
    if (PopupMenuGamesList) {
        // Owner-drawn: each emulator's path is drawn under its name.
        auto *run = new TBcBarPopupMenu(QStringLiteral("Run Game (Console/Computer Emulator)"), PopupMenuGamesList);
        run->setObjectName(QStringLiteral("PopupPlayGameWithCustomSystemMenu"));
        run->menuAction()->setObjectName(QStringLiteral("PopupPlayGameWithCustomSystem"));
        run->menuAction()->setVisible(false);
        // The new sub-menu goes right behind "PopupPlayGame". The loop stops one short of the end
        // so that the next action always exists. If the entry is missing or is the last one,
        // before stays null and insertMenu adds the sub-menu at the end.
        QAction *before = nullptr;
        const QList<QAction *> actions = PopupMenuGamesList->actions();
        for (qsizetype i = 0; i + 1 < actions.size(); ++i)
            if (actions[i]->objectName() == QLatin1String("PopupPlayGame"))
                before = actions[i + 1];
        PopupMenuGamesList->insertMenu(before, run);   // filled by the pop-up's rebuild
    }
}

// Builds the play entries anew for the selected game. Clearing the menu deletes the actions it
// owns, and with them the connections that use those actions as their context. With no game, or a
// game without a console system, the menu stays empty.
void TFormMain::UpdateCustomSystemPopup(QMenu *menu)
{
    menu->clear();
    const TEasyGameInfo *item = SelectedGameItem();
    if (!item || !IsConsoleSystemNumber(item->ConsoleSystem))
        return;
    const int system = item->ConsoleSystem;
    const ConsoleEmulatorSettings &e = State.Console.Emulators[size_t(system)];
    // Mounting is offered only when the game is a disc image and its system has disc images at
    // all. Otherwise the stored mount setting is neither shown nor changed here.
    const bool discMode = item->MediaKind == MediaDiscImage && SystemHasDiscImage(system);
    menu->addSection(SystemDisplayName(system));
    auto *group = new QActionGroup(menu);
    // The first pass lists the plain entries and the second, for disc images only, the same
    // emulators with mounting. Three filled slots therefore give three entries for a cartridge and
    // six for a disc image.
    for (int mount = 0; mount <= (discMode ? 1 : 0); ++mount) {
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot) {
            // Slots count from 1 and may have gaps, so an empty one is passed over and the others
            // keep their numbers. The number in the object name is the slot, not the position in
            // the menu: slot 2 with mounting is MenuCustomPlayWithEmulator2Mount.
            if (e.Path[size_t(slot)].isEmpty())
                continue;
            const QString name = e.Title[size_t(slot)].isEmpty() ? QFileInfo(e.Path[size_t(slot)]).fileName() : e.Title[size_t(slot)];
            QAction *play = menu->addAction(QStringLiteral("Play with ") + name
                                            + (mount ? QStringLiteral(" + Mount Image on Virtual Drive") : QString()));
            play->setObjectName(QStringLiteral("MenuCustomPlayWithEmulator%1%2").arg(slot).arg(mount ? "Mount" : ""));
            play->setToolTip(e.Path[size_t(slot)]);
            play->setStatusTip(e.Path[size_t(slot)]);
            play->setCheckable(true);
            // For a disc image both the slot and the mount choice must match, so just one of a
            // slot's two entries is ticked. For other media the mount setting is ignored;
            // otherwise a system set to mounting would show no tick at all.
            play->setChecked(slot == e.UseEmulator && (!discMode || int(e.MountDaemonTools) == mount));
            group->addAction(play);
            // The choice is stored before the run starts, because the run reads it from the
            // settings. It holds for the whole system, not just this game, and stays in force for
            // later runs. The system is captured by value, while the settings are fetched again at
            // the click.
            connect(play, &QAction::triggered, this, [this, system, slot, mount, discMode] {
                ConsoleEmulatorSettings &settings = State.Console.Emulators[size_t(system)];
                settings.UseEmulator = slot;
                if (discMode)
                    settings.MountDaemonTools = mount != 0;
                RunConsoleComputerGame();
            });
        }
        if (discMode && mount == 0)
            menu->addSeparator();
    }
    if (menu->actions().size() <= 1) {
        QAction *none = menu->addAction(QStringLiteral("Play with Emulator 1 (empty)"));
        none->setEnabled(false);
    }
    if (item->GameKind == 1) {
        menu->addSeparator();
        QAction *associated = menu->addAction(QStringLiteral("Play with Associated Application [")
                                              + ExtractFileExtW(item->SetName) + QLatin1Char(']'));
        associated->setObjectName(QStringLiteral("MenuCustomPlayWithAssociatedApp"));
        associated->setCheckable(true);
        associated->setChecked(State.Console.Emulators[size_t(system)].PlayWithAssociatedApp);
        // The menu opens at once: the item waits for the desktop's answer, which may take seconds.
        const QString kind = AssociatedAppLookup::KindOf(item->SetName);
        // An answer that is known already fills the entry at once. If not, the entry is shown
        // disabled with a waiting text and the connection below completes it.
        if (const std::optional<AssociatedAppAnswer> known = AssociatedApps->Known(item->SetName)) {
            ShowAssociatedApplication(associated, system, *known);
        } else {
            associated->setEnabled(false);
            associated->setToolTip(QStringLiteral("Looking for the application that opens this kind of file..."));
            associated->setStatusTip(associated->toolTip());
        }
        // The action itself is the context of this connection. When the menu is rebuilt and the
        // action deleted, the connection ends with it, so a late answer cannot reach an entry that
        // is gone.
        connect(AssociatedApps, &AssociatedAppLookup::Answered, associated,
                [this, associated, system, kind, file = item->SetName](const QString &answered) {
                    if (answered != kind)
                        return;
                    // The signal says only that the search for this kind has ended. Known can
                    // still be empty then, which is the case of no answer in time, and not the
                    // same as an answer without a program.
                    if (const std::optional<AssociatedAppAnswer> known = AssociatedApps->Known(file)) {
                        ShowAssociatedApplication(associated, system, *known);
                    } else {
                        // The desktop gave no answer in time: the choice stays open, and a run
                        // asks again.
                        associated->setEnabled(true);
                        associated->setToolTip(QStringLiteral("The desktop gave no answer in time: it is asked again "
                                                              "when the game runs"));
                        associated->setStatusTip(associated->toolTip());
                    }
                });
        // Ticking the entry stores the choice and starts the game; unticking only stores it. Like
        // the emulator choice, it applies to the whole system. The entry is ticked by code
        // elsewhere without starting a game, since that does not emit triggered.
        connect(associated, &QAction::triggered, this, [this, system](bool on) {
            State.Console.Emulators[size_t(system)].PlayWithAssociatedApp = on;
            if (on)
                RunConsoleComputerGame();   // the game goes to its associated application
        });
    }
    // The per-game flip list or configuration file, opened in the desktop's text editor.
    const QString config = item->GameKind == 1 ? GameConfigFile(GameConfigFolder(), system, item->MediaKind, e.SelectedPath(), item->SetName)
                                               : QString();
    // The entry appears only if the file exists already; choosing it opens the file and never
    // creates one. An empty path means the game is not a console file or has no such file for this
    // emulator.
    if (!config.isEmpty() && QFileInfo(config).isFile()) {
        menu->addSeparator();
        // The file's ending alone decides between the two texts, and only a .vfl file is read here
        // to list its disks in the tool tip.
        const bool flip = config.endsWith(QLatin1String(".vfl"));
        QAction *edit = menu->addAction(flip ? QStringLiteral("Edit Flip List File with notepad.exe")
                                             : QStringLiteral("Edit Game Config File with notepad.exe"));
        edit->setObjectName(QStringLiteral("MenuCustomEditGameConfigFile"));
        edit->setStatusTip(QLatin1Char('.') + QFileInfo(config).suffix());
        if (flip)
            edit->setToolTip(ReadFlipList(config).join(QLatin1Char('\n')));   // the disks it swaps, in order
        // The path is captured as a copy, so the entry opens the file that was found when the menu
        // was built, even if the selection changes afterwards.
        connect(edit, &QAction::triggered, this, [config] { OpenInShell(config); });
    }
    if (item->GameKind == 1 && SystemOffersUsageRules(system)) {
        menu->addSeparator();
        QAction *rules = menu->addAction(QStringLiteral("Read Usage Rules"));
        rules->setObjectName(QStringLiteral("MenuCustomPlayReadUsageRules"));
        connect(rules, &QAction::triggered, this, [this, system] { MenuCustomPlayReadUsageRulesClick(system); });
    }
}

// Puts the desktop's answer on the menu entry. UpdateCustomSystemPopup calls it directly for a
// known answer and from the lookup's signal for a late one, so it has to set the enabled state,
// texts and icon in full, replacing the waiting text.
void TFormMain::ShowAssociatedApplication(QAction *associated, int system, const AssociatedAppAnswer &answer)
{
    if (answer.Program.isEmpty()) {
        // Nothing would run: the choice cannot stay on.
        associated->setEnabled(false);
        associated->setToolTip(QStringLiteral("No application opens this kind of file: choose one in the desktop's settings"));
        associated->setStatusTip(associated->toolTip());
        associated->setIcon(QIcon());
        // The stored setting goes off together with the tick. If it stayed on,
        // RunConsoleComputerGame would keep sending this system's games to an application that
        // does not exist.
        State.Console.Emulators[size_t(system)].PlayWithAssociatedApp = false;
        associated->setChecked(false);
        return;
    }
    associated->setEnabled(true);
    associated->setToolTip(answer.Program);
    associated->setStatusTip(answer.Program);
    // A desktop entry may give its icon as a full path or as a name from the icon theme. Only an
    // absolute path is read as a picture; anything else is looked up in the theme.
    const QString &icon = answer.Entry.Icon;
    // A picture file the desktop names is opened as any file (a pipe there must not hold the menu).
    associated->setIcon(QFileInfo(icon).isAbsolute() ? QIcon(QPixmap::fromImage(ReadPictureFile(icon))) : QIcon::fromTheme(icon));
}

// Shows the rules document in a window of its own, or one error box. A missing file is named in
// the message; any other failure to read it shows the reason that came with the read.
void TFormMain::MenuCustomPlayReadUsageRulesClick(int system)
{
    const QString file = UsageRulesDocument(system);
    const OwnFileContent document = ReadOwnFile(file);
    if (!document.Data) {
        PrepareMessageBox(false);
        if (document.Error == ENOENT) {
            AddMessageBoxText(QStringLiteral("    File "));
            AddMessageBoxText(file, qint64(ThemePalette[2]), 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
            AddMessageBoxText(QStringLiteral(" was not found! Cannot display the system's usage rules."));
        } else {
            // Not read for another reason (a pipe, another user's file): that reason, told here only.
            AddMessageBoxText(QStringLiteral("    ") + document.ErrorText + QStringLiteral(" Cannot display the system's usage rules."));
            RefusedLinkWriteTold(file);
        }
        ShowMessageBox(QStringLiteral("Error"), SystemDisplayName(system), -1, MessageIconError, 0, 2);
        return;
    }
    // The document is converted before the window is built, and the window lives on the stack:
    // exec returns when it is closed and it is then destroyed.
    TFormConsCompSystemRules rules(system, DocumentBytesToHtml(*document.Data), this);
    rules.exec();
}

// Loads the console settings in a fixed order. The emulators come before the pending restores,
// which are handed the loaded settings, and the restores come before any game can be prepared
// again, so that a leftover change is not taken for the user's own setting.
void TFormMain::LoadConsoleSettings()
{
    SetStatusMessage(QStringLiteral("Loading console settings to RAM: games folders, image categories folders, emulators selections."));
    State.Console.VirtualDrive = LoadVirtualDriveSettings();
    LoadSystemGameFolders(State.Console);
    LoadSystemEmulators(State.Console);
    // A game run that never ended (the program killed meanwhile) left an emulator's own file
    // with the game's entries: the user's come back before anything else reads them.
    const QStringList unrestored = FinishPendingRestores(State.Console);
    // What a run that plays on still holds goes back once it has ended, the program open.
    State.ConsoleRestores.WatchRunsOf(PreparedSettingsFiles(State.Console));
    // One line for each file that could not be put back. The box appears only when there is
    // something to tell, so a normal start passes without it.
    if (!unrestored.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The emulators' own settings changed for a game that did not end were not put back. "
                                         "Unless said otherwise they are kept beside each file and put back at the next start:\r\n\r\n"));
        for (const QString &line : unrestored)
            AddMessageBoxText(line + QStringLiteral("\r\n"), qint64(ThemePalette[2]));
        ShowMessageBox(QStringLiteral("Emulator Settings"), QStringLiteral("Settings not put back."), -1, MessageIconWarning, 0, 2);
    }
    LoadSystemImageFolders(State.Console);
    const QString misc = GetMiscSettingsIniName();
    // Without the file the current value of the icon setting is kept; with the file but without
    // the key it becomes 0.
    if (QFileInfo(misc).isFile())
        SelectDefaultEmulatorSmallIcons =
            IniFile(misc).ReadInteger(QStringLiteral("Miscellaneous"), QStringLiteral("SelectDefaultEmulator_SmallIcons"), 0);
}

// Writes the emulator choices when the program closes and adds the file to the list of failures if
// that does not work. A missing or read-only file is skipped silently: choices made in this
// session are then lost and not reported as a failure.
void TFormMain::SaveConsoleSettingsAtClose(QStringList &failed)
{
    // Only an existing file is updated: the choices of the pop-up and the parameter sets.
    const QString file = GetSysEmulatorsIniName();
    if (QFileInfo(file).isFile() && !IniFile::IsReadOnly(file) && !SaveSystemEmulators(State.Console, false, false))
        failed << file;
}

void TFormMain::MenuCustomEmulatorsSetupClick()
{
    if (IsBusy())
        return;
    const TEasyGameInfo *item = SelectedGameItem();
    // The window opens on the system of the selected game, or gets -1 when no console file is
    // selected. It works on State.Console directly, so changes made there are what the next run
    // sees.
    TFormConsCompEmulatorsSetup setup(State.Console, item && item->GameKind == 1 ? item->ConsoleSystem : -1, this);
    QPointer<TFormConsCompEmulatorsSetup> guard(&setup);
    setup.OpenGamesFolders = [this](int system) { MenuCustomSystemsFoldersSettingsClick(system); };
    setup.exec();
    // The user may have chosen, changed or removed the selected system's emulator, and the
    // parameters drop-down depends on that path.
    UpdateSelectedConsoleCommands();
}

// A system number below zero means "take the selected game's system". The emulators set-up passes
// a real number when it opens this window for the system it shows.
void TFormMain::MenuCustomSystemsFoldersSettingsClick(int system)
{
    if (system < 0) {
        const TEasyGameInfo *item = SelectedGameItem();
        system = item && item->GameKind == 1 ? item->ConsoleSystem : -1;
    }
    TFormConsCompGamesFolders folders(State.Console, system, this);
    folders.exec();
}

void TFormMain::ButtonCustomSelectDefaultEmulatorsClick()
{
    if (IsBusy())
        return;
    const TEasyGameInfo *item = SelectedGameItem();
    const std::vector<int> selected = SelectedItemIndexes();
    // A system is passed only for exactly one selected console file, because several selected
    // games may belong to different systems.
    const int system = item && item->GameKind == 1 && selected.size() == 1 ? item->ConsoleSystem : -1;
    TFormConsCompSelectEmulator choose(State.Console, system, SelectDefaultEmulatorSmallIcons != 0, this);
    choose.exec();
    const int small = choose.UseSmallIcons->isChecked() ? 1 : 0;
    // The tick is read after the window closes, however it was closed. On a 4K screen it is
    // ignored, so the choice made for normal screens is not overwritten.
    if (small != SelectDefaultEmulatorSmallIcons && !UltraHD4KMode) {
        SelectDefaultEmulatorSmallIcons = small;
        const QString misc = GetMiscSettingsIniName();
        // With a read-only file the new choice still holds until the program ends, but is not
        // saved and no message is shown.
        if (!IniFile::IsReadOnly(misc)) {
            IniFile ini(misc);
            ini.WriteInteger(QStringLiteral("Miscellaneous"), QStringLiteral("SelectDefaultEmulator_SmallIcons"), small);
            if (!ini.UpdateFile())
                ShowWriteFailures(QStringLiteral("Select Default Emulators"), {misc});
        }
    }
    FocusGamesList();
}

// Asks which systems to make lists for, creates them and reloads the games list if at least one
// was written. The window's answer is a code: 0 for all systems, 500 for the ones picked, or one
// system's number. Any other value leaves the list of systems empty and nothing is made.
void TFormMain::MenuCreateCustomGamesListClick()
{
    if (IsBusy())
        return;
    SystemSelectorAnswer answer;
    {
        // The selector gets the address of the "create new list" option, which
        // CreateConsoleGamesLists reads afterwards. The inner block destroys the selector before
        // the long work begins.
        TFormConsCompSystemSelector selector(1, 0, [this](int s) { return SystemHasGameFolders(State.Console, s); },
                                             &CreateCustomGamesListNew, this);
        if (selector.exec() != QDialog::Accepted)
            return;
        answer = selector.Answer();
    }
    QList<int> systems;
    bool batch = true;
    bool showNoFiles = true;
    if (answer.Result == 0) {
        for (int s = 1; s <= ConsoleSystemCount; ++s)
            systems << s;
        // With all systems chosen, many of them usually have no games folders; a "no files" box
        // for each would stop the job again and again.
        showNoFiles = false;
    } else if (answer.Result == 500) {
        systems = answer.Systems;
    } else if (IsConsoleSystemNumber(answer.Result)) {
        systems << answer.Result;
        // Only a single system chosen by its number counts as a job on its own. Systems picked
        // from the list run as a batch even if there is just one.
        batch = false;
    }
    if (CreateConsoleGamesLists(systems, batch, showNoFiles))
        RefreshGamesList(true);
    FocusGamesList();
}

// Creates the lists one system after another and returns true if at least one was written, also
// when the user aborted later. The callbacks in run are how the creation code asks, reports and
// keeps the window alive without knowing the main window.
bool TFormMain::CreateConsoleGamesLists(const QList<int> &systems, bool batch, bool showNoFilesMessage)
{
    // This test has to come before the guard below, since the guard makes the program busy and the
    // test would then see its own job.
    if (IsBusy() || systems.isEmpty())
        return false;
    bool written = false;
    {
        BusyGuard busy;   // no second job, reload or game run while the lists are made
        ConsoleListCreationRun run;
        run.CreateNewList = CreateCustomGamesListNew;
        LoadIgnoreExtensions(run.IgnoredExtensions);
        run.AskOverwrite = [](int system) { return AskOverwriteList(system); };
        run.ShowNoFilesMessage = [](int system) { ShowNoFilesFound(system); };
        run.StatusStart = [](int system) {
            SetStatusType(SystemDisplayName(system) + QStringLiteral("\r\nCreate Games List"), false);
            ShowStatusWithTimer();
        };
        run.StatusMessage = [](const QString &text) { SetStatusMessage(text); };
        run.Progress = SetStatusProgressCount;
        // Events are handled between steps so that the window goes on painting. This also lets
        // clicks through to the menu commands, and the busy guard is what makes those return at
        // once.
        run.KeepAlive = ThrottledEventPump();
        // During start-up the status window belongs to the start-up itself and has to stay open,
        // so it is closed only when the lists are made later.
        run.StatusClose = [this] {
            if (FormStatus && !StartupInProgress) {
                FormStatus->StopStatusTimer(true);
                FormStatus->CloseStatus();
            }
        };
        for (int system : systems) {
            // The creation call stands on the left of the "or" on purpose. The other way round,
            // the first written list would make the result true and the remaining systems would
            // never be created.
            written = CreateCustomGamesList(State.Console, system, batch, showNoFilesMessage, run) || written;
            // Abort leaves out the systems still to come; the lists written before it stay, and
            // the result still reports them.
            if (run.Aborted)
                break;
        }
        // The status window is closed again here, before the box with the failures is shown.
        // Failures are gathered over all systems and told once, not after each system.
        if (FormStatus && !StartupInProgress) {
            FormStatus->StopStatusTimer(true);
            FormStatus->CloseStatus();
        }
        ShowWriteFailures(QStringLiteral("Create Games List"), run.FailedFiles);
    }
    return written;
}

// Makes the lists of all systems without the "no files" messages. The result is not used: the list
// is not reloaded here.
void TFormMain::CreateConsoleGamesListsFirstRun()
{
    QList<int> systems;
    for (int s = 1; s <= ConsoleSystemCount; ++s)
        systems << s;
    CreateConsoleGamesLists(systems, true, false);
}

// Starts the focused game in its system's emulator. It gathers the game's data and the run
// settings, then takes one of three ways: the associated application, several floppy disks, or the
// normal run. The first applies only to a single console file, the second only when several games
// are selected.
void TFormMain::RunConsoleComputerGame()
{
    if (IsBusy())
        return;
    // Among several selected games the one the focus is on is the game started (the main disk
    // of several floppies).
    const int focused = FocusedSelectedItemIndex();
    // The index is checked against the list because there may be no list or no focused game; item
    // is then null and nothing happens.
    const TEasyGameInfo *item = Games && focused >= 0 && focused < int(Games->Items.size()) ? &Games->Items[size_t(focused)] : nullptr;
    if (!item || !IsConsoleSystemNumber(item->ConsoleSystem))
        return;
    // The guard is taken only after the checks and held until the function returns, so every way
    // out below releases it, including a cancelled floppy selection.
    BusyGuard busy;   // one run at a time; a close waits for the emulator to end
    ConsoleRunRequest request;
    request.game.ItemKind = item->GameKind == 1 ? 1 : 0;
    request.game.ConsoleSystem = item->ConsoleSystem;
    // A media kind of 255 is run as kind 1, since the settings of a system are kept for kinds 1 to
    // 5 and 255 would point far outside them.
    request.game.MediaKind = item->MediaKind == 255 ? 1 : item->MediaKind;
    request.game.FileName = item->SetName;
    request.game.Title = item->Title;
    request.game.ArcadeSystem = item->ArcadeSystem;
    request.game.SoftwareList = item->SoftwareList;
    request.game.HasRomFiles = GameHasRomFiles(item->HasRomFiles);
    ConsoleRunSettings settings;
    settings.confirmRun = State.Settings.Main.ShowEmulatorFullCommandLine != 0;
    settings.ignoreExitCode1 = State.Settings.Main.IgnoreExitCode1InvalidFunction != 0;
    const QAction *cue = ActionByName("ButtonImageCUE");
    // A missing menu entry counts as ticked, the same as the state it is created with.
    settings.useDiscSheet = !cue || cue->isChecked();
    request.fileSize = item->Size;
    const bool several = SelectedItemIndexes().size() > 1;
    // The host is given the focused index, so the play is recorded for that game even when several
    // are selected.
    MainConsoleLaunchHost host(*this, focused);
    // With several games selected, the associated application is passed over even if it is
    // switched on for this system.
    if (item->GameKind == 1 && !several && State.Console.Emulators[size_t(item->ConsoleSystem)].PlayWithAssociatedApp) {
        // The lookup function is called by the launcher and may wait for the desktop's answer. An
        // empty result means that no answer came, so it is kept apart from an answer that names no
        // application.
        RunWithAssociatedApp(request, State.Console, settings, host,
                             [this](const QString &fileName) -> std::optional<DesktopEntry> {
                                 const std::optional<AssociatedAppAnswer> answer = AssociatedApps->Wait(fileName);
                                 if (!answer)
                                     return std::nullopt;
                                 return answer->Entry;
                             });
        return;
    }
    // The selection window fills request.disks; false means it was cancelled or cannot be done,
    // and the user has already been told where needed. Games that are not console files skip this
    // step and run alone.
    if (item->GameKind == 1 && several && !LoadMultiFloppyGame(*item, request.disks))
        return;
    ::RunConsoleComputerGame(request, State.Console, settings, host);
}

// Lets the user choose and order the disks among the selected games. It returns true only with at
// least one disk in the list; each false has either shown its reason or follows a cancelled
// window, so the caller says nothing more. The disks argument is left untouched on false.
bool TFormMain::LoadMultiFloppyGame(const TEasyGameInfo &focused, QStringList &disks)
{
    const int system = focused.ConsoleSystem;
    const QString title = QStringLiteral("Load Multi-Floppy Game [") + SystemDisplayName(system) + QLatin1Char(']');
    const qint64 hi = qint64(ThemePalette[2]);
    const auto highlight = [hi](const QString &text) {
        AddMessageBoxText(text, hi, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    };
    // Both a wrong system and a wrong media kind end in the same explanation; only the wrong media
    // kind adds a first sentence naming what was selected.
    if (!IsMultiDiskSystem(system) || focused.MediaKind != MediaFloppyDisk) {
        PrepareMessageBox(false);
        if (focused.MediaKind != MediaFloppyDisk)
            AddMessageBoxText(QStringLiteral("    ") + MediaKindCaption(focused.MediaKind) + QStringLiteral(" game selected. "));
        else
            AddMessageBoxText(QStringLiteral("    "));
        AddMessageBoxText(QStringLiteral("Multiple floppy disks loading is only supported on following "));
        highlight(QStringLiteral("systems"));
        AddMessageBoxText(QStringLiteral("/"));
        highlight(QStringLiteral("emulators"));
        AddMessageBoxText(QStringLiteral(":\r\n\r\n"));
        // These lines are plain text for the message. The real decision is made by
        // IsMultiDiskSystem and MultiDiskTargetFor, and the disk limits are not applied here, so a
        // newly supported emulator has to be added in both places.
        const QList<QPair<QString, QString>> lines = {
            {QStringLiteral("Amiga"), QStringLiteral("FS-UAE / WinUAE\r\n")},
            {QStringLiteral("Commodore 64 / 128 / VIC-20"), QStringLiteral("WinVICE\r\n")},
            {QStringLiteral("Atari 400/800/XL"), QStringLiteral("Altirra (15 disks max) / Atari++ (4 disks max)\r\n")},
            {QStringLiteral("Apple II"), QStringLiteral("AppleWin / microM8 (2 disks max)\r\n")},
            {QStringLiteral("Apple IIGS"), QStringLiteral("GSport / GSplus / KEGS32 (11 disks max)\r\n")},
            {QStringLiteral("Amstrad CPC"), QStringLiteral("WinAPE (2 disks max)\r\n")}};
        for (const auto &l : lines) {
            highlight(l.first);
            AddMessageBoxText(QStringLiteral(": ") + l.second);
        }
        AddMessageBoxText(QStringLiteral("\r\n    For "));
        highlight(QStringLiteral("MSX"));
        AddMessageBoxText(QStringLiteral(" multiple disks, use the "));
        highlight(QStringLiteral("v-DRIVE"));
        AddMessageBoxText(QStringLiteral(" feature from "));
        highlight(QStringLiteral("blueMSX"));
        AddMessageBoxText(QStringLiteral(" emulator\r\n\r\nAborting..."));
        ShowMessageBox(QStringLiteral("Zorvane"), title, -1, MessageIconWarning, 0, 2);
        return false;
    }
    const ConsoleEmulatorSettings &emulator = State.Console.Emulators[size_t(system)];
    const QString exe = emulator.SelectedPath();
    const QString emulatorTitle = emulator.Title[size_t(emulator.UseEmulator)];
    // The system may allow several disks while the chosen emulator does not. The message names the
    // emulator by its title, or by its file name when no title was given.
    if (MultiDiskTargetFor(system, exe) == MultiDiskTarget::None) {
        ArcadeMessage m;
        m.caption = QStringLiteral("Zorvane");
        m.title = title;
        m.iconKind = 1;
        m.runs = UnsupportedMultiDiskEmulatorText(system, emulatorTitle.isEmpty() ? QFileInfo(exe).fileName() : emulatorTitle, exe);
        ArcadeGameLauncher::Environment env;
        ArcadeGameLauncher(env).ShowMessage(m);
        return false;
    }

    // The selected floppy disks of this system, in list order, found in its floppy folders.
    QList<FloppyDiskRow> rows;
    // The selected indexes are sorted because they may come in the order the games were clicked;
    // the rows then follow the games list.
    std::vector<int> indexes = SelectedItemIndexes();
    std::sort(indexes.begin(), indexes.end());
    for (int index : indexes) {
        const TEasyGameInfo &item = Games->Items[size_t(index)];
        // Selected games of another system or media kind are left out without a message, since one
        // run can only take disks of the focused game's system.
        if (item.GameKind != 1 || item.ConsoleSystem != system || item.MediaKind != MediaFloppyDisk)
            continue;
        QString path;
        // A disk whose file is not found is skipped too. The user is told only when nothing at all
        // remains, so two found disks out of three simply give two rows.
        if (!FindGameFileInFolderList(State.Console.Folders(system, MediaFloppyDisk), item.SetName, path, false, false, MediaFloppyDisk))
            continue;
        FloppyDiskRow row;
        row.Title = item.Title;
        row.Year = item.Year;
        row.Manufacturer = item.Manufacturer;
        row.Path = path;
        row.PlayCount = item.PlayCount;
        // A time of 0 stands for never played and gives an empty text instead of a formatted date.
        row.LastPlayed = item.LastPlayed ? FormatLastPlayed(item.LastPlayed, false) : QString();
        row.Favorite = item.Favorite != 0;
        rows << row;
    }
    if (rows.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    None of the selected floppy disks was found in the system's floppy disk folders. Aborting..."));
        ShowMessageBox(QStringLiteral("Zorvane"), title, -1, MessageIconWarning, 0, 2);
        return false;
    }
    TFormConsCompMultiFloppyGames window(system, emulatorTitle.isEmpty() ? QFileInfo(exe).fileName() : emulatorTitle, exe, rows,
                                         MultiDiskTargetFor(system, exe) == MultiDiskTarget::FlipList,
                                         State.Settings.Main.DisableNaturalSorting != 0, this);
    // Accepting the window without any disk counts as a cancel, as there would be nothing to
    // start.
    if (window.exec() != QDialog::Accepted || window.Disks().isEmpty())
        return false;
    disks = window.Disks();
    return true;
}

// Enables the parameters drop-down only when the selected game's system has an emulator chosen. It
// has to be called again whenever the selection or the emulator may have changed, as
// MenuCustomEmulatorsSetupClick does after its window.
void TFormMain::UpdateSelectedConsoleCommands()
{
    const TEasyGameInfo *item = SelectedGameItem();
    QAction *params = ActionByName("ButtonCustomEmuParameterToUse");
    if (!params)
        return;
    const bool console = item && IsConsoleSystemNumber(item->ConsoleSystem);
    // The order of the two tests matters: item is read on the right only when console is true,
    // which already proves that it is not null and its system number is in range.
    params->setEnabled(console && !State.Console.Emulators[size_t(item->ConsoleSystem)].SelectedPath().isEmpty());
}

void TFormMain::MenuCustomSystemsEditorClick()
{
    if (IsBusy())
        return;
    ShowStatusWithTimer();
    SetStatusType(QStringLiteral("Custom Games Editor"));
    SetStatusMessage(QStringLiteral("Initializing..."));
    const int mediaSize = UltraHD4KMode != 0 ? 32 : 24;
    // The icon function takes a whole game, so a blank one is made with just the game kind and the
    // media kind filled in. Before the icons are loaded the result is an empty icon.
    auto mediaIcon = [this, mediaSize](int kind) {
        TEasyGameInfo game;
        game.GameKind = 1;
        game.MediaKind = quint8(kind);
        return Icons ? QIcon(Icons->MediaTypeIcon(game, mediaSize)) : QIcon();
    };
    TFormConsCompSystemsEditor editor(GetHashFolder(State.Registry, ArcadeSystemMame), UltraHD4KMode != 0, mediaIcon,
                                      State.Settings.Main.DisableNaturalSorting != 0, this);
    SetConsoleToolWindowLooks(&editor, 20);
    const int result = editor.exec();
    if (!editor.SaveError.isEmpty())
        ShowMessageBox(QStringLiteral("Systems Editor"), QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    ") + editor.SaveError);
    // Result 1 means the systems were changed. The loaded games get their media types again in
    // place and the whole table is redrawn, so the list need not be loaded anew. An empty table is
    // skipped, as its last row would be -1.
    if (result == 1 && Games) {
        RefreshConsoleMediaTypes(*Games);
        if (GamesModel && GamesModel->rowCount() > 0)
            Q_EMIT GamesModel->dataChanged(GamesModel->index(0, 0),
                                           GamesModel->index(GamesModel->rowCount() - 1, GamesModel->columnCount() - 1));
    }
}

// Gives a tool window its icon, and in night mode the dark look of its menus and search box. It
// searches the window's children, so it has to be called after the window has built them and
// before it is shown with exec.
void TFormMain::SetConsoleToolWindowLooks(QDialog *window, int menuImage)
{
    if (Icons)
        if (TImageList *list = Icons->List(QStringLiteral("IL_MenuPopup")))
            window->setWindowIcon(QIcon(list->Image(menuImage)));
    if (!NightModeEnabled)
        return;
    for (QMenu *menu : window->findChildren<QMenu *>())
        ApplyNightModeToPopupMenu(menu, ThemeColors);
    // A tool bar with a search box looks like the main window's search tool bar.
    auto *bar = window->findChild<QWidget *>(QStringLiteral("PanelToolBarGamesEditor"));
    // The tool bar is looked for in the tool window, but its model in the main window. The palette
    // comes from the parent of the main search bar; if any of them is missing, the tool bar keeps
    // its normal colours.
    auto *mainSearch = findChild<QWidget *>(QStringLiteral("FilterGameTitle_ToolBar"));
    if (bar && mainSearch && mainSearch->parentWidget()) {
        bar->setAutoFillBackground(true);
        bar->setPalette(mainSearch->parentWidget()->palette());
    }
    if (auto *box = window->findChild<QLineEdit *>(QStringLiteral("FilterGameTitle"))) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, ThemeColorToQColor(ThemeColors.searchEditBackgroundColor));
        palette.setColor(QPalette::Text, ThemeColorToQColor(ThemeColors.searchEditFontColor));
        box->setPalette(palette);
    }
}

// Opens the games editor on copies of the loaded console games, so nothing done there touches the
// list on screen. The list is loaded again only when the editor reports a change with result 1,
// after any error boxes.
void TFormMain::ShowConsoleGamesEditor()
{
    if (IsBusy())
        return;
    std::vector<EditorGame> games;
    if (Games)
        for (const TEasyGameInfo &item : Games->Items) {
            // Arcade games are left out, even those that carry a console system number, because
            // the editor works on console files.
            if (item.GameKind != 1 || !IsConsoleSystemNumber(item.ConsoleSystem))
                continue;
            EditorGame g;
            g.System = item.ConsoleSystem;
            g.MediaKind = item.MediaKind;
            g.FileName = item.SetName;
            g.Title = item.Title;
            g.Year = item.Year;
            g.Manufacturer = item.Manufacturer;
            g.Players = item.Players;
            g.Favorite = item.Favorite != 0;
            g.Size = item.Size;
            g.SizeText = item.SizeText;
            games.push_back(g);
        }
    GamesEditorOptions options;
    options.LargeScreen = UltraHD4KMode != 0;
    options.DisableNaturalSorting = State.Settings.Main.DisableNaturalSorting != 0;
    // The editor is told the title of the selected game to start on; for an arcade game or no
    // selection the option keeps its default.
    if (const TEasyGameInfo *selected = SelectedGameItem(); selected && selected->GameKind == 1)
        options.SelectTitle = selected->Title;
    // The editor asks this for each system when it needs to, so the answer reflects the files on
    // disk at that moment.
    options.SystemHasGamesList = [](int system) {
        return QFileInfo::exists(GamesListFolder(2, 0) + SystemGamesListFile(system));
    };
    // The copies are moved into the editor, so games must not be used after this line.
    TFormConsCompGamesEditor editor(std::move(games), GetGamesExtraDataFileName, options, this);
    SetConsoleToolWindowLooks(&editor, 23);
    editor.exec();
    if (!editor.FailedFiles.isEmpty())
        ShowWriteFailures(QStringLiteral("Games Editor"), editor.FailedFiles);
    if (!editor.SettingsError.isEmpty())
        ShowMessageBox(QStringLiteral("Games Editor"), QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    ") + editor.SettingsError);
    if (editor.ResultCode() == 1)
        RefreshGamesList(true);
}
