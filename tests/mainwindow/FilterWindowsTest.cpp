/*
 * Exercises the main window's filter dialogs and the functions and files behind them: saved
 * settings, the MAME filters tree, CPU and control type lists, and the layout tables for different
 * screens. The dialog tests put a real main window in a temporary program folder, hook a callback
 * in just before a dialog runs, and let the button handler open it. Inside that callback a test
 * edits controls and queues a click on Ok or Cancel, which the dialog's own event loop delivers.
 * Afterwards the test compares settings, the ini file and a count of list refreshes. Global modes
 * and the program folder are set before the windows that depend on them are built.
 */
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/DisplaySettings.h"
#include "core/SharedTables.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/ListItemPaint.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/ThemeState.h"
#include "mainwindow/MainFilters.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "ui/filters/uArcadeGamesFilter.h"
#include "mainwindow/uMain.h"
#include "catalogue/GamesListLoader.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/filters/uSelectFilterSystem.h"
#include "ui/common/SystemListViews.h"
#include "core/uCommonCustom.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <functional>

namespace {

// The lines of one section as the file has them.
QStringList Section(const QString &path, const char *name) { return IniFile(path).ReadSectionValues(QString::fromLatin1(name)); }

// A main window in a fresh program folder, its filter windows driven by `drive`.
struct Window {
    // Members are built in the order they stand and destroyed in reverse, so this order matters:
    // the scope needs the path of the temporary folder, and the main window must be built while
    // the scope is in force. Moving `main` up would build it against another program folder.
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.path() + QLatin1Char('/')};
    TFormMain main;
    int refreshes = 0;
    Window()
    {
        // With the startup flag off and the refresh hook replaced, a filter change only adds one
        // to `refreshes` instead of filtering a list. Tests can thus tell one pass from none or
        // two.
        main.StartupInProgress = false;
        main.Refresher.ApplyFilters = [this] { ++refreshes; };
    }
    // The callback stays installed until the next Drive replaces it, and it often captures locals
    // of the test by reference. Open the dialog while those locals are still alive.
    void Drive(std::function<void(QDialog *)> drive) { main.GameFiltersUi->BeforeModal = std::move(drive); }
    TMainFilters &F() { return *main.GameFiltersUi; }
};

// Clicks a dialog button once the dialog runs.
void ClickLater(QPushButton *button)
{
    // A click made directly in the BeforeModal callback would come before the dialog's event loop
    // runs. The zero timer holds it back until that loop takes over. The button is the timer's
    // context object, so nothing fires if the button is destroyed first.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

}   // namespace

TEST(FilterWindows, GamesFiltersIniRoundTripOfEverySection)
{
    // Fills a settings object with patterns, saves it, loads the file into a second object and
    // compares the two. Neighbouring flags differ, so a key written to or read from the wrong slot
    // shows up as a mismatch.
    QTemporaryDir dir;
    const QString path = dir.filePath("games_filters.ini");
    GamesFilterSettings s;
    auto flags = MachineTypeFlags(s);
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = quint8(i % 2);
    // The flags array is a separate copy, so the pattern 0, 1, 0, 1 reaches the settings only
    // through this call. The comparison after loading reads both objects back through
    // MachineTypeFlags.
    SetMachineTypeFlags(s, flags);
    for (size_t i = 0; i < s.ArcadeSystemShown.size(); ++i)
        s.ArcadeSystemShown[i] = quint8(i % 3 == 0);
    for (size_t i = 0; i < s.ConsoleSystemShown.size(); ++i)
        s.ConsoleSystemShown[i] = quint8(i % 2);
    // Slot 0 of both quick arrays keeps its default. The whole arrays are compared later, so that
    // slot has to come back unchanged too.
    for (size_t i = 1; i < s.ArcadeQuick.size(); ++i)
        s.ArcadeQuick[i] = quint8(i % 2);
    for (size_t i = 1; i < s.ConsoleQuick.size(); ++i)
        s.ConsoleQuick[i] = quint8(i % 5 == 0);
    // Each value is chosen to differ from its default, so a key lost in the file cannot pass by
    // falling back to it. A non-zero default becomes 0; a zero default becomes a number from 1 to
    // `highest`. With i = 7 and highest = 3 that is 1 + 7 % 3 = 2. `highest` must be at least 1
    // for the remainder to be defined.
    for (size_t i = 0; i < s.Miscellaneous.size(); ++i)
        s.Miscellaneous[i] = MiscellaneousFilterKeys[i].defaultValue ? 0 : 1 + int(i % size_t(MiscellaneousFilterKeys[i].highest));
    s.Thumbnails.ShowBorder = 1;
    ASSERT_TRUE(SaveAllGamesFilterSettings(s, path));

    // A second, fresh object is loaded, so what matches the patterns can only have come from the
    // file.
    GamesFilterSettings back;
    LoadAllGamesFilterSettings(back, path, false);
    EXPECT_EQ(MachineTypeFlags(back), MachineTypeFlags(s));
    EXPECT_EQ(back.ArcadeSystemShown, s.ArcadeSystemShown);
    EXPECT_EQ(back.ConsoleSystemShown, s.ConsoleSystemShown);
    EXPECT_EQ(back.ArcadeQuick, s.ArcadeQuick);
    EXPECT_EQ(back.ConsoleQuick, s.ConsoleQuick);
    EXPECT_EQ(back.Miscellaneous, s.Miscellaneous);
    EXPECT_EQ(back.Thumbnails.ShowBorder, 1);
}

// Opens the same "extra filters" dialog once per case and checks what Ok and Cancel do to the
// settings, the file, the controls and the refresh count. The cases share one window and build on
// each other, so their order is part of the test.
TEST(FilterWindows, MiscellaneousApplyAndCancel)
{
    Window w;
    GamesFilterSettings &f = w.main.State.Settings.Filters;
    // The file starts with two sections this dialog does not own and with no Miscellaneous
    // section. Each Ok must leave the two as they are and add the missing one.
    WriteFile(GetGamesFiltersIniFile(), "[ListFilter_Arcade]\r\nMAME=0\r\n[Keep]\r\na=b\r\n");
    TFormArcadeFiltersExtra *dialog = w.F().FormArcadeFiltersExtra;
    dialog->ControlTypeList = {{"joy", "Joystick"}, {"paddle", "Paddle"}};
    // Refills the combo box from ControlTypeList. "List All" takes index 0, so Joystick is index 1
    // and Paddle index 2; the case that picks index 2 therefore ends with the key "paddle".
    dialog->SetControlTypeItems();
    // The positions are looked up by key, so the cases keep pointing at the right controls when
    // entries are added or moved in the table.
    const size_t cocktail = MiscIndex("Cocktail");
    const size_t mature = MiscIndex("CategoryMature");
    const size_t cpu = MiscIndex("FilterMAMEGamesMainCPU");
    struct Case {
        const char *name;
        std::function<void(TFormArcadeFiltersExtra *)> edit;
        bool apply;
        bool changed;
    };
    // `apply` selects Ok or Cancel, and `changed` is the expected verdict on whether the list
    // needs a new pass. The CPU switch is the odd one: it is applied, yet counts as no change,
    // because it only shows or hides the CPU panel. The last case resets the controls to defaults
    // and cancels, so it needs the values applied earlier to have something to restore.
    const QList<Case> cases = {
        {"apply without a change", {}, true, false},
        {"a list value", [&](auto *d) { d->ListOf(cocktail)->setCurrentIndex(2); }, true, true},
        {"a category box", [&](auto *d) { d->BoxOf(mature)->SetChecked(false); }, true, true},
        {"the control type", [](auto *d) { d->ControlType_New->setCurrentIndex(2); }, true, true},
        {"only the main CPU switch", [&](auto *d) { d->BoxOf(cpu)->SetChecked(true); }, true, false},
        {"default then cancel", [](auto *d) { d->ButtonDefaultOptionsClick(); }, false, false},
    };
    for (const Case &c : cases) {
        // These are copies taken before the dialog opens, `auto` dropping the reference. Comparing
        // against `f` itself after Cancel would prove nothing.
        const auto before = f.Miscellaneous;
        const QString keyBefore = dialog->ControlTypeKey;
        const QByteArray fileBefore = ReadFile(GetGamesFiltersIniFile());
        const int refreshes = w.refreshes;
        // The lambda refers to this round's locals, which works because the button handler below
        // returns only after the dialog has closed. The edit runs at once, while the click waits
        // for the dialog's loop.
        w.Drive([&](QDialog *) {
            if (c.edit)
                c.edit(dialog);
            ClickLater(c.apply ? dialog->ButtonOk : dialog->ButtonCancel);
        });
        w.F().ButtonExtraFiltersClick();
        EXPECT_EQ(dialog->ExtraFiltersChanged, c.changed) << c.name;
        // Only the difference counts here, since `refreshes` keeps growing over the cases.
        EXPECT_EQ(w.refreshes - refreshes, c.changed ? 1 : 0) << c.name;
        if (c.apply) {
            // All 40 keys must be there even after the first case, which applies without a change:
            // Ok writes the section whether or not a value differs.
            EXPECT_EQ(Section(GetGamesFiltersIniFile(), "Miscellaneous").size(), 40) << c.name << ": the section is written";
            EXPECT_EQ(Section(GetGamesFiltersIniFile(), "ListFilter_Arcade"), QStringList{"MAME=0"}) << c.name;
            EXPECT_EQ(Section(GetGamesFiltersIniFile(), "Keep"), QStringList{"a=b"}) << c.name;
        } else {
            EXPECT_EQ(f.Miscellaneous, before) << c.name;
            EXPECT_EQ(dialog->ControlTypeKey, keyBefore) << c.name;
            EXPECT_EQ(ReadFile(GetGamesFiltersIniFile()), fileBefore) << c.name << ": cancel writes nothing";
            // The dialog object lives on between openings, so edits that were cancelled would show
            // up the next time if the controls were not put back.
            EXPECT_EQ(dialog->ControlValues(), before) << c.name << ": the controls are put back";
            // Index 2 is the control type applied two cases earlier. Resetting to defaults must
            // not survive the Cancel.
            EXPECT_EQ(dialog->ControlType_New->currentIndex(), 2) << c.name;
        }
    }
    // The sum of the applied cases: each value set by an earlier case has survived the later ones
    // and the final Cancel.
    EXPECT_EQ(f.MiscellaneousValue("Cocktail"), 2);
    EXPECT_EQ(f.MiscellaneousValue("CategoryMature"), 0);
    EXPECT_EQ(dialog->ControlTypeKey, "paddle");
    EXPECT_EQ(w.F().CurrentFilterState().ControlTypeKey, "paddle");
    EXPECT_FALSE(w.F().PanelFilterCPU->isHidden()) << "the CPU panel follows its switch";

    // A key no longer in the controls file shows "List All" and stays until the next Apply.
    dialog->ControlTypeList = {{"joy", "Joystick"}};
    dialog->SetControlTypeItems();
    EXPECT_EQ(dialog->ControlType_New->currentIndex(), 0);
    EXPECT_EQ(dialog->ControlTypeKey, "paddle");
}

// Three openings of one dialog: Ok with a change, Cancel after edits, then Ok with nothing
// changed. Only the first may add a refresh, so the count stays at 1 from then on.
TEST(FilterWindows, DriverStatusApplyAndCancel)
{
    Window w;
    MainIniSettings &m = w.main.State.Settings.Main;
    TFormArcadeFiltersDriverStatus *dialog = w.F().FormArcadeFiltersDriverStatus;
    w.Drive([&](QDialog *) {
        // The index of a status button is the value stored in DriverStatus, and the combo box
        // index is stored as the category. Checking button 2 and choosing entry 3 must therefore
        // give 2 and 3 in the settings.
        dialog->StatusButtons[2]->SetChecked(true);
        dialog->DriverStatusCategory->setCurrentIndex(3);
        ClickLater(dialog->ButtonOk);
    });
    w.F().ButtonGameFilterDriverStatusClick();
    EXPECT_EQ(m.DriverStatus, 2);
    EXPECT_EQ(m.DriverStatusCategory, 3);
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.F().CurrentFilterState().DriverStatusFilter, 2);

    // Both controls are moved away from the applied 2 and 3, so that the checks after Cancel can
    // tell restored controls from untouched ones.
    w.Drive([&](QDialog *) {
        dialog->StatusButtons[4]->SetChecked(true);
        dialog->DriverStatusCategory->setCurrentIndex(0);
        ClickLater(dialog->ButtonCancel);
    });
    w.F().ButtonGameFilterDriverStatusClick();
    EXPECT_EQ(m.DriverStatus, 2);
    EXPECT_EQ(m.DriverStatusCategory, 3);
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_TRUE(dialog->StatusButtons[2]->Checked()) << "cancel puts the applied status back";
    EXPECT_EQ(dialog->DriverStatusCategory->currentIndex(), 3);

    w.Drive([&](QDialog *) { ClickLater(dialog->ButtonOk); });
    w.F().ButtonGameFilterDriverStatusClick();
    EXPECT_EQ(w.refreshes, 1) << "apply without a change runs no pass";
}

// Unchecks one arcade system in the machine type and systems window, first with Cancel and then
// with Ok, and finally confirms again without an edit. The file is watched as closely as the
// settings, since Ok must rewrite its own sections and leave the others alone.
TEST(FilterWindows, MachineTypeAndSystemsApplyAndCancel)
{
    Window w;
    GamesFilterSettings &f = w.main.State.Settings.Filters;
    MainIniSettings &m = w.main.State.Settings.Main;
    WriteFile(GetGamesFiltersIniFile(), "[Miscellaneous]\r\nCocktail=2\r\n[ListFilter_ArcadeQuick]\r\nZiNc=1\r\n");
    auto uncheckDaphne = [](QDialog *d) {
        auto *dialog = static_cast<TFormSelectFilterSystemMega *>(d);
        // The third argument of FindSystemItem lets hidden rows take part in the search, and the
        // fourth picks console numbers instead of arcade ones. Both kinds count from their own
        // start, so a number alone does not name a system.
        QListWidgetItem *daphne = FindSystemItem(dialog->SystemsListView, ArcadeSystemDaphne, true, false);
        daphne->setCheckState(Qt::Unchecked);
    };

    // A full copy of the settings, kept to compare with after the Cancel.
    const GamesFilterSettings before = f;
    const QByteArray fileBefore = ReadFile(GetGamesFiltersIniFile());
    w.Drive([&](QDialog *d) {
        uncheckDaphne(d);
        ClickLater(static_cast<TFormSelectFilterSystemMega *>(d)->ButtonCancel);
    });
    w.F().ButtonGameFilterMachineTypeSystemsMultiClick();
    EXPECT_EQ(f.ArcadeSystemShown, before.ArcadeSystemShown) << "cancel leaves the settings";
    EXPECT_EQ(ReadFile(GetGamesFiltersIniFile()), fileBefore);
    EXPECT_EQ(w.refreshes, 0);

    // The quick filter is switched on by hand so that the Ok below has something to switch off.
    // Left at 0, the later check would pass without testing anything.
    m.SystemQuickFilterEnabled = 1;
    w.Drive([&](QDialog *d) {
        uncheckDaphne(d);
        ClickLater(static_cast<TFormSelectFilterSystemMega *>(d)->ButtonOk);
    });
    w.F().ButtonGameFilterMachineTypeSystemsMultiClick();
    EXPECT_EQ(f.ArcadeSystemShown[ArcadeSystemDaphne], 0);
    EXPECT_EQ(m.SystemQuickFilterEnabled, 0) << "the full selection replaces the quick one";
    EXPECT_EQ(w.refreshes, 1);
    const QString path = GetGamesFiltersIniFile();
    // The fallback passed here is 1, so a result of 0 proves that the key was written. With 0 as
    // the fallback a missing key would look the same.
    EXPECT_EQ(IniFile(path).ReadInteger("ListFilter_Arcade", "Daphne", 1), 0);
    EXPECT_EQ(Section(path, "Miscellaneous"), QStringList{"Cocktail=2"}) << "confirm writes only its sections";
    EXPECT_EQ(Section(path, "ListFilter_ArcadeQuick"), QStringList{"ZiNc=1"});
    EXPECT_EQ(IniFile(path).ReadSection("MachineType").size(), 8);

    w.Drive([&](QDialog *d) { ClickLater(static_cast<TFormSelectFilterSystemMega *>(d)->ButtonOk); });
    w.F().ButtonGameFilterMachineTypeSystemsMultiClick();
    EXPECT_EQ(w.refreshes, 1) << "apply without a change runs no pass";
}

// First tests the selection functions without a window, then which systems belong to which group,
// and last how the dialog's lists keep its working copy up to date.
TEST(FilterWindows, SystemsSelectionResultsAndGroups)
{
    GamesFilterSettings s;
    struct Case {
        const char *name;
        std::function<void(SystemsSelection &)> edit;
        // Two separate results of applying: `selection` says that the set of shown games changed,
        // `panel` that only the machines panel switch did. Machine type 7 is that switch, while
        // type 6 counts as part of the selection.
        bool selection, panel;
    };
    const QList<Case> cases = {
        {"nothing", {}, false, false},
        {"an arcade and a console system", [](auto &w) { w.Arcade[2] = 0; w.Console[5] = 0; }, true, false},
        {"a machine type", [](auto &w) { w.MachineTypes[6] = 0; }, true, false},
        {"only the machines panel", [](auto &w) { w.MachineTypes[7] = 1; }, false, true},
    };
    for (const Case &c : cases) {
        // Each case starts from a copy of the untouched settings, so unlike the dialog cases these
        // do not depend on their order.
        GamesFilterSettings settings = s;
        SystemsSelection working = CurrentSystemsSelection(settings);
        if (c.edit)
            c.edit(working);
        const SystemsApplyResult r = ApplySystemsSelection(working, settings);
        EXPECT_EQ(r.SelectionChanged, c.selection) << c.name;
        EXPECT_EQ(r.PanelChanged, c.panel) << c.name;
        // Reading the selection back from the settings shows that applying stored the edits and
        // did not merely report them.
        EXPECT_EQ(CurrentSystemsSelection(settings).Console, working.Console) << c.name;
        EXPECT_EQ(MachineTypeFlags(settings), working.MachineTypes) << c.name;
    }

    // Groups: 0 arcade, 1 every kind, 2 console, 3 computer, 4 handheld; never an "All" entry.
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        // The number given to a kind is also the number of its group, so the check below needs no
        // table. A computer system has kind 3 and must be in groups 3 and 1, but not in 0, 2 or 4.
        // A system of no kind gets -1, matches no group and must be in none.
        const int kind = IsConsoleSystem(system) ? 2 : IsComputerSystem(system) ? 3 : IsHandheldSystem(system) ? 4 : -1;
        for (int group = 0; group < 5; ++group)
            EXPECT_EQ(SystemInGroup(group, false, system), group == kind || (group == 1 && kind > 0))
                << system << " in " << group;
    }
    EXPECT_TRUE(SystemInGroup(0, true, ArcadeSystemZinc));
    EXPECT_FALSE(SystemInGroup(0, true, 0));
    EXPECT_FALSE(SystemInGroup(1, false, 0));

    // This dialog is never run modally. The calls work on its Working copy, and `s` keeps its
    // values for the comparison after the reset.
    TFormSelectFilterSystemMega dialog(s);
    dialog.CheckGroup(0, false);
    EXPECT_EQ(dialog.Working.Arcade[0], 1) << "\"All Arcade Systems\" keeps its check";
    for (int a = 1; a < ArcadeSystemCount; ++a)
        EXPECT_EQ(dialog.Working.Arcade[size_t(a)], 0);
    // The row is looked up once and used throughout the loop. Hiding a row of a QListWidget does
    // not renumber the others, so the number stays good after the row has disappeared.
    const int consoleAll = dialog.SystemsListView->row(FindSystemItem(dialog.SystemsListView, 0, true, true));
    // Types 1 to 3 are the console kinds. The "All" row must still be visible before each of the
    // three unchecks and vanish only after the last, so hiding it after the first or second would
    // fail inside the loop.
    for (int type = 1; type <= 3; ++type) {
        EXPECT_FALSE(dialog.SystemsListView->isRowHidden(consoleAll));
        dialog.MachinesTypeList->item(type)->setCheckState(Qt::Unchecked);
    }
    EXPECT_TRUE(dialog.SystemsListView->isRowHidden(consoleAll)) << "hidden once no console kind is shown";
    EXPECT_EQ(dialog.Working.MachineTypes[3], 0);
    dialog.ButtonResetClick();
    EXPECT_EQ(dialog.Working.Arcade, s.ArcadeSystemShown);
}

// Follows the quick filter from a first selection through an empty one to being disabled. Then a
// dialog outside the main window repeats the refused empty selection.
TEST(FilterWindows, QuickFilterApplyDisableAndRefuseEmpty)
{
    Window w;
    GamesFilterSettings &f = w.main.State.Settings.Filters;
    MainIniSettings &m = w.main.State.Settings.Main;
    // Switched on beforehand, because applying the quick filter has to switch it off again.
    f.EnableMAMEMachinesFilterPanel = 1;
    auto select = [](QDialog *d, int system, bool console) {
        auto *dialog = static_cast<TFormSelectFilterSystemSimple *>(d);
        // setSelected adds the row to the selection, whereas setCurrentItem could replace what is
        // selected. Two calls therefore leave two systems selected, which the label confirms at
        // the next opening.
        FindSystemItem(dialog->ConsCompSystemsListView, system, true, console)->setSelected(true);
    };
    w.Drive([&](QDialog *d) {
        select(d, ArcadeSystemMame, false);
        select(d, 3, true);
        ClickLater(static_cast<TFormSelectFilterSystemSimple *>(d)->ButtonOk);
    });
    w.F().ButtonSystemsQuickFilterClick();
    EXPECT_EQ(m.SystemQuickFilterEnabled, 1);
    EXPECT_EQ(f.ArcadeQuick[ArcadeSystemMame], 1);
    EXPECT_EQ(f.ConsoleQuick[3], 1);
    EXPECT_EQ(f.EnableMAMEMachinesFilterPanel, 0) << "the quick filter turns the machines panel off";
    EXPECT_EQ(IniFile(GetGamesFiltersIniFile()).ReadInteger("ListFilter_ArcadeQuick", "MAME", 0), 1);
    // The fresh folder had no ini file, so a Miscellaneous section here would mean that the quick
    // filter writes more than its own settings.
    EXPECT_FALSE(IniFile(GetGamesFiltersIniFile()).SectionExists("Miscellaneous"));
    EXPECT_EQ(w.refreshes, 1);

    // Apply with nothing selected stays a button to press: it says what is missing and the
    // window stays open.
    bool openAfterEmptyApply = false;
    QStringList boxes;
    w.Drive([&](QDialog *d) {
        auto *dialog = static_cast<TFormSelectFilterSystemSimple *>(d);
        EXPECT_EQ(dialog->LabelSysTotalSelected->text(), "2 Systems Selected");
        dialog->ConsCompSystemsListView->clearSelection();
        EXPECT_EQ(dialog->LabelSysTotalSelected->text(), "0 Systems Selected") << "the count follows unselecting";
        EXPECT_TRUE(dialog->ButtonOk->isEnabled());
        // The clicks need the dialog to be visible and running, so they wait for its event loop.
        // The outer lists and flags are captured by reference, and the handler that opens the
        // dialog returns only after this has run.
        QTimer::singleShot(0, dialog, [dialog, &openAfterEmptyApply, &boxes] {
            // Must exist before the click, as it collects the text of the message box that the
            // click brings up. The texts are copied out before it goes out of scope.
            MessageBoxAnswers answers;
            dialog->ButtonOk->click();
            boxes = answers.texts;
            // Read between the two clicks: the first must leave the window open, while the second
            // disables the quick filter and ends the dialog. Reading it later would find the
            // window closed in either case.
            openAfterEmptyApply = dialog->isVisible();
            dialog->ResetToMachineTypeSystemsMegaFilter->click();
        });
    });
    w.F().ButtonSystemsQuickFilterClick();
    EXPECT_EQ(boxes, QStringList{"Nothing is selected. Make sure to select at least one system."});
    EXPECT_TRUE(openAfterEmptyApply);
    EXPECT_EQ(m.SystemQuickFilterEnabled, 0);
    EXPECT_EQ(f.ArcadeQuick[ArcadeSystemMame], 1) << "disabling keeps the quick selection";
    // One pass for the first Ok and one for disabling. The refused empty Ok in between adds none.
    EXPECT_EQ(w.refreshes, 2);

    // Applying an empty selection is refused with a message; the window stays open.
    GamesFilterSettings settings;
    TFormSelectFilterSystemSimple dialog(settings, false);
    dialog.ConsCompSystemsListView->clearSelection();
    // Queued before done() is called, because done() does not return while its message box is
    // open. The timer then fires inside the box's own loop and closes it.
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.done(QDialog::Accepted);
    // A QDialog's result starts at 0 and Accepted is 1, so 0 means that the refused call never
    // reached the base class's closing step.
    EXPECT_EQ(dialog.result(), 0) << "not closed";
    EXPECT_FALSE(settings.AnyQuickSystemSet());
}

// The quick filter's Help tells what the filter does, how it ends, what a restart keeps, what it
// turns off, what its tool-bar button shows and where more choices are.
TEST(FilterWindows, QuickFilterHelpExplainsTheFilter)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    GamesFilterSettings settings;
    TFormSelectFilterSystemSimple dialog(settings, true);
    // Created before the click so that the Help box is answered and its text kept. Otherwise the
    // click would wait for a user to close the box.
    MessageBoxAnswers answers;
    dialog.ButtonHelp->click();
    ASSERT_EQ(answers.texts.size(), 1);
    // simplified() turns line breaks and runs of spaces into single spaces, so the phrases below
    // are found even where the help text wraps in the middle of one.
    const QString help = answers.texts[0].simplified();
    for (const char *point : {"without changing the \"Machine Type / Systems\" filter", "bypasses the full filter",
                              "\"Disable Quick Filter\"", "applying the \"Machine Type / Systems\" filter again",
                              "After a restart, the filter that was active is restored",
                              "\"MAME Machines Filter Panel\" setting is disabled", "green one when it is active",
                              "(disabled by default)", "pop-up menu"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(point))) << point << " missing from: " << help.toStdString();
}

// Covers the path of the filters file: parsing text into groups, looking up one caption, building
// the button hint, and filling the window. The sample has keys out of alphabetical order, a key
// used twice and a family without entries.
TEST(FilterWindows, MameFiltersFileKeepsItsLineOrder)
{
    const QByteArray text =
        "; filters\r\n[main]\r\nallgames=All Games\r\nsega=SEGA\r\nbiossets=BIOS Sets\r\ncapcom=Capcom\r\n"
        "neogeo=Neo-Geo\r\nempty=Empty Family\r\n"
        "[sega]\r\nmodel3=SEGA Model 3\r\nsystem16=System 16\r\nmodel1=SEGA Model 1\r\n"
        "[capcom]\r\ncps2=CPS-2\r\ncps1=CPS-1\r\nsega=SEGA again\r\n[empty]\r\n";
    MameFiltersTree tree;
    ASSERT_EQ(ParseMameFiltersTree(text, tree), MameFiltersLoadResult::Ok);
    // Flattens the tree to one line per group, so that a single comparison covers the captions,
    // the keys and the order of both.
    QStringList shape;
    for (const MameFilterGroup &group : tree.Groups) {
        QStringList keys;
        for (const MameFilterEntry &e : group.Entries)
            keys << e.Key;
        shape << group.Caption + ": " + keys.join(',');
    }
    // Main keys without a section of their own gather under General, in file order. A key with a
    // section starts its own group and is its first entry, so "sega" leads the SEGA group and
    // turns up again as an ordinary entry under Capcom. Nothing is sorted: model3 stays ahead of
    // system16 and model1.
    EXPECT_EQ(shape, QStringList({"General: allgames,biossets,neogeo", "SEGA: sega,model3,system16,model1",
                                  "Capcom: capcom,cps2,cps1,sega", "Empty Family: empty"}));
    EXPECT_EQ(tree.Groups[1].Entries[0].Caption, "List All");
    // A family whose section holds no lines still gets its group, with itself as the one entry,
    // and its main line is recorded here as well.
    EXPECT_EQ(tree.EmptyFamilies, QStringList{"empty=Empty Family"});
    EXPECT_EQ(MameFilterCaption(text, "cps1"), "CPS-1");
    EXPECT_EQ(MameFilterCaption(text, "sega"), "SEGA") << "the first line of the key wins";

    // Three ways to have no usable main section: present but without lines, absent, and a text
    // with nothing in it. All give the same result, even when other sections do have entries.
    for (const QByteArray &bad : {QByteArray("[main]\r\n[sega]\r\nx=y\r\n"), QByteArray("[other]\r\na=b\r\n"), QByteArray()})
        EXPECT_EQ(ParseMameFiltersTree(bad, tree), MameFiltersLoadResult::EmptyMain) << bad.constData();

    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(LoadMameFiltersTree(MameFiltersFile(), tree), MameFiltersLoadResult::MissingFile);
    EXPECT_TRUE(ArcadeFiltersButtonHint(MameFiltersFile(), "cps1").isEmpty()) << "no file: the hint stays";
    // Works on a copy, since `text` is const. Both the main line and the section header of the
    // family go, leaving only families with entries in the file the hint and the window read.
    QByteArray noEmptyFamily = text;
    noEmptyFamily.replace("empty=Empty Family\r\n", "").replace("[empty]\r\n", "");
    WriteFile(MameFiltersFile(), noEmptyFamily);
    EXPECT_EQ(ArcadeFiltersButtonHint(MameFiltersFile(), "cps1"), "Selected MAME and arcade games filter\n -> CPS-1");
    // An unknown key still gets the first line of the hint but no caption. The "favorites" key
    // yields an empty hint, just as a missing file does.
    EXPECT_EQ(ArcadeFiltersButtonHint(MameFiltersFile(), "nokey"), "Selected MAME and arcade games filter");
    EXPECT_TRUE(ArcadeFiltersButtonHint(MameFiltersFile(), "favorites").isEmpty());

    // The window: both entries of a repeated key, and Apply without a selection cancels.
    TFormArcadeGamesFilter window("sega", 2);
    ASSERT_TRUE(window.LoadArcadeFiltersTree(MameFiltersFile()));
    EXPECT_EQ(window.EntriesOfKey("sega").size(), 2);
    // Of the two entries with this key, the first in the file becomes the current one when the
    // window opens.
    EXPECT_EQ(window.FiltersListView->currentItem(), window.EntriesOfKey("sega").first());
    window.FiltersListView->setCurrentItem(window.EntriesOfKey("cps2").first());
    EXPECT_EQ(window.ChosenKey, "cps2");
    EXPECT_TRUE(window.ButtonGoToCurrentFilter->isEnabled());
    // Calling done() directly takes the same route as Ok. With a selection the chosen key stays;
    // once the selection is cleared, the same call sets the key to "cancel", which stands for no
    // choice.
    window.done(QDialog::Accepted);
    EXPECT_EQ(window.ChosenKey, "cps2");
    window.FiltersListView->clearSelection();
    window.done(QDialog::Accepted);
    EXPECT_EQ(window.ChosenKey, "cancel");
}

// Chooses keys through the window opened by the tool-bar button, then switches the favourites
// filter on and off. ArcadeGames holds the active key in both, and "favorites" is simply one more
// value of it.
TEST(FilterWindows, ArcadeGamesFilterButtonSetsTheListKey)
{
    Window w;
    MainIniSettings &m = w.main.State.Settings.Main;
    WriteFile(MameFiltersFile(), "[main]\r\nallgames=All Games\r\ncps1=CPS-1\r\nchd=CHD Games\r\n");
    auto choose = [&](const char *key, bool apply) {
        // `key` and `apply` are captured by value because the callback outlives this call: it
        // remains installed until the next Drive.
        w.Drive([&, key, apply](QDialog *d) {
            auto *dialog = static_cast<TFormArcadeGamesFilter *>(d);
            dialog->FiltersListView->setCurrentItem(dialog->EntriesOfKey(QString::fromLatin1(key)).first());
            ClickLater(apply ? dialog->ButtonOk : dialog->ButtonCancel);
        });
        w.F().ButtonArcadeGamesFiltersClick();
    };
    choose("cps1", false);
    // "allgames" is the key before anything is applied, so the cancelled choice of cps1 has left
    // it alone.
    EXPECT_EQ(m.ArcadeGames, "allgames");
    EXPECT_EQ(w.refreshes, 0);
    choose("cps1", true);
    EXPECT_EQ(m.ArcadeGames, "cps1");
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.F().ButtonArcadeGamesFilters->toolTip(), "Selected MAME and arcade games filter\n -> CPS-1");
    choose("cps1", true);
    EXPECT_EQ(w.refreshes, 1) << "the current key again changes nothing";

    // The favourites filter remembers the key and gives it back; the key button waits meanwhile.
    w.F().ToggleFavoritesFilter();
    EXPECT_EQ(m.ArcadeGames, "favorites");
    EXPECT_FALSE(w.F().ButtonArcadeGamesFilters->isEnabled());
    w.F().ToggleFavoritesFilter();
    EXPECT_EQ(m.ArcadeGames, "cps1");
    EXPECT_TRUE(w.F().ButtonArcadeGamesFilters->isEnabled());
    // The remembered key now differs from the active one. The toggle must go by ArcadeGames, which
    // is "cps1" and not "favorites", and so switch the favourites on rather than return to "chd".
    m.ArcadeGames_LastFilter = "chd";   // left over from an earlier run
    w.F().ToggleFavoritesFilter();
    EXPECT_EQ(m.ArcadeGames, "favorites") << "a stale memory never locks the favourites out";
    // One pass for applying cps1 and one for each of the three toggles. The cancelled choice and
    // the repeated one add none.
    EXPECT_EQ(w.refreshes, 4);
}

// Triggers menu entries as a user would and checks the stored value with the pass count. The index
// of an entry is the value it stores.
TEST(FilterWindows, ToolBarPopupsAndSearchField)
{
    Window w;
    MainIniSettings &m = w.main.State.Settings.Main;
    w.F().PopupGameFilterHaveMiss->actions()[2]->trigger();
    EXPECT_EQ(m.HaveMiss, 2);
    EXPECT_EQ(w.refreshes, 1);
    // Triggering a checkable action normally flips its check. The current entry has to stay
    // checked, or the menu would show no choice at all.
    w.F().PopupGameFilterHaveMiss->actions()[2]->trigger();
    EXPECT_TRUE(w.F().PopupGameFilterHaveMiss->actions()[2]->isChecked());
    EXPECT_EQ(w.refreshes, 1) << "the current item again changes nothing";
    w.F().PopupGameFilterParentClone->actions()[1]->trigger();
    EXPECT_EQ(m.ParentClone, 1);
    EXPECT_EQ(w.refreshes, 2);

    // Choosing the field to search in stores its index and changes the label, but runs no pass:
    // the count is still 2 at the end of the test.
    w.F().SearchFieldItems[9]->trigger();
    EXPECT_EQ(m.SearchBarFilterIndex, 9);
    EXPECT_EQ(w.F().LabelSearchGamesBy_ToolBar->text(), "Game Name");
    // Typing starts nothing, not even a wait; Escape only clears the edit.
    QTest::keyClicks(w.F().FilterGameTitle_ToolBar, "pac");
    // An active timer after typing would mean a delayed search is on its way, so looking at the
    // pass count alone would be too early to notice it.
    for (const QTimer *timer : w.F().findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    QTest::keyClick(w.F().FilterGameTitle_ToolBar, Qt::Key_Escape);
    EXPECT_TRUE(w.F().FilterGameTitle_ToolBar->text().isEmpty());
    EXPECT_EQ(w.refreshes, 2);
}

// Pins down the row order of the systems list, which other code relies on for look-ups, and then
// the look-ups themselves with visible, hidden and missing rows.
TEST(FilterWindows, SystemsListFillAndLookUps)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    QListWidget list;
    FillSystemsListOptions options;
    options.CheckBoxes = true;
    FillSystemsList(&list, options);
    // Rows 0 and 1 are the two "All" entries, rows 2 to 9 the arcade systems and the consoles
    // follow from row 10. Arcade system `a` is therefore at row 1 + a, which the checks below use.
    ASSERT_EQ(list.count(), 2 + 8 + ConsoleSystemCount);
    EXPECT_EQ(list.item(0)->text(), "All Arcade Systems");
    EXPECT_EQ(list.item(1)->text(), "All Computer / Console Systems");
    EXPECT_EQ(list.item(1)->data(SystemItemRoles::StateImage).toInt(), 0);
    for (int a = 1; a < ArcadeSystemCount; ++a) {
        EXPECT_EQ(list.item(1 + a)->data(SystemItemRoles::Image).toInt(), a);
        EXPECT_EQ(list.item(1 + a)->data(SystemItemRoles::Tag).toInt(), -1) << "no games list: unavailable";
    }
    EXPECT_EQ(list.item(2 + ArcadeSystemHbmame - 1)->text(), "HomeBrew MAME");
    EXPECT_EQ(SystemsListArcadeCaption(ArcadeSystemSupermodel, false), "Supermodel SEGA Mod3l");
    EXPECT_EQ(SystemsListArcadeCaption(ArcadeSystemSupermodel, true), "Supermodel SEGA Model 3");
    QStringList consoles;
    for (int i = 10; i < list.count(); ++i)
        consoles << list.item(i)->text();
    // Comparing the captions as plain text would put 128 first, since '1' sorts before '6'. The
    // list must have them in number order.
    EXPECT_LT(consoles.indexOf("Commodore 64"), consoles.indexOf("Commodore 128"));

    list.setCurrentItem(FindSystemItem(&list, 3, true, true));
    EXPECT_EQ(GetSelectedSystemNumber(&list), 3);
    EXPECT_FALSE(IsArcadeSystemSelected(&list));
    // The same look-up with the console flag off. Selected numbers are only meaningful together
    // with IsArcadeSystemSelected, because arcade and console numbers overlap.
    list.setCurrentItem(FindSystemItem(&list, ArcadeSystemZinc, true, false));
    EXPECT_EQ(GetSelectedSystemNumber(&list), ArcadeSystemZinc);
    EXPECT_TRUE(IsArcadeSystemSelected(&list));
    EXPECT_EQ(FindSystemItem(&list, 999, true, true), list.item(0)) << "an unknown number gives the first item";
    // With every row hidden, a search restricted to visible rows has no first item to fall back on
    // and returns null, as it does for an empty list. Callers have to allow for null in those two
    // cases, but not for an unknown number.
    for (int i = 0; i < list.count(); ++i)
        list.setRowHidden(i, true);
    EXPECT_EQ(FindSystemItem(&list, 3, false, true), nullptr) << "no visible item to search";
    QListWidget empty;
    EXPECT_EQ(FindSystemItem(&empty, 3, true, true), nullptr);
    FormatSystemsListCaptions(&list);
    // The caption "All Arcade Systems" has 18 characters before the call and 38 after it, so code
    // that compares captions must do so before they are formatted.
    EXPECT_EQ(list.item(0)->text().size(), 38);
}

// Fills one list widget three times from the same appearance settings. Each count is checked right
// after a fill, so rows left over from the fill before would be noticed.
TEST(FilterWindows, ImageCategoryAndLayoutLists)
{
    ImageAppearance appearance;
    appearance.Enabled[3] = 0;
    appearance.BackgroundColor[5] = 0x123456;
    appearance.LayoutVisible[4] = 0;
    QListWidget list;
    FillImageCategoriesList(&list, appearance, true, false);
    // The disabled category still has its row, only hidden. Row numbers therefore remain category
    // numbers, which the checks on rows 3, 4 and 5 depend on.
    ASSERT_EQ(list.count(), ImageCategoryCount);
    EXPECT_TRUE(list.isRowHidden(3)) << "a disabled category is hidden";
    EXPECT_EQ(list.item(5)->data(SystemItemRoles::Tag).toInt(), 0x123456);
    FillImageCategoriesList(&list, appearance, true, true);
    EXPECT_FALSE(list.isRowHidden(3)) << "with check boxes it stays, unchecked and faded";
    EXPECT_EQ(list.item(3)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(list.item(3)->data(SystemItemRoles::Ghosted).toBool());
    EXPECT_EQ(list.item(4)->checkState(), Qt::Checked);
    FillScreenshotLayoutsList(&list, appearance);
    // With layout 4 switched off the list is one row shorter than the number of layouts, and row 4
    // carries image 5. A row number is thus no layout number here; the Image role is what tells
    // them apart.
    EXPECT_EQ(list.count(), ScreenshotLayoutCount - 1);
    EXPECT_EQ(list.item(4)->data(SystemItemRoles::Image).toInt(), 5);
}

TEST(FilterWindows, TheCpuListIsReadWhenItsPanelFirstShows)
{
    Window w;
    TMainFilters &f = w.F();
    WriteFile(GetMainCpuIniFile(ArcadeSystemMame), "pacman=Zilog Z80\r\nsf2=Motorola MC68000\r\n");
    f.ShowCPUFilterPanel();
    // "[None]" plus the two titles of the file.
    EXPECT_EQ(f.FilterCPUList->count(), 3);
    // The file now has a single title, so a second reading would give 2 entries. The count staying
    // at 3 shows that the panel did not read it again, and the explicit fill then gives "[None]"
    // and one title.
    WriteFile(GetMainCpuIniFile(ArcadeSystemMame), "x=Hitachi SH-2\r\n");
    f.ShowCPUFilterPanel();
    EXPECT_EQ(f.FilterCPUList->count(), 3) << "shown again: the list stays until it is filled anew";
    f.FillCPUFilterList();
    EXPECT_EQ(f.FilterCPUList->count(), 2);
}

// MAME writes "&amp;" and the other references into its -listxml texts, and the main-CPU files
// keep them as written: the CPU list shows "AT&T WE32100", and choosing it shows the games whose
// main CPU it is, as the games list shows their CPU.
TEST(FilterWindows, CpuTitlesReadAsTheGamesListShowsThem)
{
    Window w;
    MessageBoxAnswers answers;   // the fixture's broken line is reported
    CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/"), ProgramFolder);
    // Written after the folder is copied, so these two lines are what gets read whatever the
    // copied lists contain.
    WriteFile(GetMainCpuIniFile(ArcadeSystemMame), "puckman=AT&amp;T WE32100\r\npacman=Zilog Z80 &lt;Z84C00&gt;\r\n");
    w.main.LoadGamesList();
    TMainFilters &f = w.F();
    f.ShowCPUFilterPanel();
    QStringList items;
    for (int i = 0; i < f.FilterCPUList->count(); ++i)
        items << f.FilterCPUList->itemText(i);
    EXPECT_EQ(items, QStringList({"[None]", "AT&T WE32100", "Zilog Z80 <Z84C00>"}));
    w.main.show();
    // Index 0 is "[None]", so index 1 is the title with the ampersand. The filter finds puckman
    // only if the title and the CPU text in the games list were decoded in the same way.
    f.FilterCPUList->setCurrentIndex(1);
    f.ApplyCPUFilter();
    QStringList shown;
    // VisibleOrder gives positions in Games->Items, not the names themselves, so each one is
    // looked up there.
    for (int item : w.main.GamesModel->VisibleOrder())
        shown << w.main.Games->Items[size_t(item)].SetName;
    EXPECT_EQ(shown, QStringList{"puckman"});
    w.main.hide();
}

// "Disable 4K Mode" makes "Miscellaneous Filters" anew in the other arrangement; in Night Mode the
// new window is the one styled: dark, its check boxes with the night text and the chosen icon set.
TEST(FilterWindows, ExtraFiltersMadeAnewAtTheModeSwitchTakeNightMode)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    CopyTestFolder(QStringLiteral(ZV_PROGRAM_DIR "/resources/checkbox_radiobutton/"),
                   ProgramFolder + QStringLiteral("resources/checkbox_radiobutton/"));
    // Both modes are set before the main window exists, so it is built for the large screen at
    // night. Being declared earlier, the scopes also outlast the window.
    UltraHDModeScope large(1);
    NightModeScope night(1);
    TFormMain main;
    main.StartupInProgress = false;
    main.ApplyNightMode(false);
    TMainFilters &f = *main.GameFiltersUi;
    // Kept only to compare addresses. The window it points to is replaced by the mode switch, so
    // it must not be used after that.
    const TFormArcadeFiltersExtra *before = f.FormArcadeFiltersExtra;
    main.ActionByName("Menu4KModeDisable")->trigger();   // this screen is no 4K one: the mode goes off
    ASSERT_EQ(UltraHD4KMode, 0);
    ASSERT_NE(f.FormArcadeFiltersExtra, before) << "the window was made anew";
    // The checks sit in a callback that might never run, in which case the test would pass without
    // checking anything. This flag, tested at the end, rules that out.
    bool seen = false;
    f.BeforeModal = [&seen](QDialog *dialog) {
        // The timer lets the dialog be shown first, so the palette and icons examined are the ones
        // it really appears with. Cancel then ends the modal loop.
        QTimer::singleShot(0, dialog, [dialog, &seen] {
            seen = true;
            EXPECT_LT(dialog->palette().color(QPalette::Window).lightness(), 128) << "a dark window";
            for (TAdvOfficeCheckBoxEx *box : dialog->findChildren<TAdvOfficeCheckBoxEx *>()) {
                EXPECT_EQ(box->FontColor(), ThemeTextColor[1]) << box->objectName().toStdString();
                EXPECT_TRUE(box->CustomIconsEnabled()) << box->objectName().toStdString() << " has the night icons";
            }
            qobject_cast<TFormArcadeFiltersExtra *>(dialog)->ButtonCancel->click();
        });
    };
    f.ButtonExtraFiltersClick();
    EXPECT_TRUE(seen);
}

// Feeds the CPU list and the controls menu from small files and follows one choice through to the
// filter state. Both lists drop repeated titles, but only the CPU list is sorted.
TEST(FilterWindows, ControlsMenuAndCpuListFromTheirFiles)
{
    Window w;
    TMainFilters &f = w.F();
    f.FillCPUFilterList();
    EXPECT_EQ(f.FilterCPUList->count(), 0) << "no main-CPU file: the list stays as it is";
    WriteFile(GetMainCpuIniFile(ArcadeSystemMame), "pacman=Zilog Z80\r\nsf2=Motorola MC68000\r\ngalaga=Zilog Z80\r\n");
    // The second file repeats a title of the first, adds a new one and ends in a blank line.
    // Merged, the two files give three titles, sorted after "[None]", with no entry for the blank
    // line.
    WriteFile(GetMainCpuIniFile(ArcadeSystemHbmame), "kof=Motorola MC68000\r\nx=Hitachi SH-2\r\n\r\n");
    f.FillCPUFilterList();
    QStringList items;
    for (int i = 0; i < f.FilterCPUList->count(); ++i)
        items << f.FilterCPUList->itemText(i);
    EXPECT_EQ(items, QStringList({"[None]", "Hitachi SH-2", "Motorola MC68000", "Zilog Z80"}));

    WriteFile(GetControlTypeIniFile(ArcadeSystemMame), "joy=Joystick\r\ndial=Dial\r\njoy8=JOYSTICK\r\nnone=No Controls\r\n");
    f.BuildControlsFilterMenu();
    EXPECT_EQ(f.ControlTypeList.size(), 3) << "a caption repeated in another case is left out";
    const QList<QAction *> actions = f.PopupSearchBarControlsFilter->actions();
    // Two entries come before the control types, so the three types are at positions 2 to 4 and
    // "No Controls" is actions[4].
    ASSERT_EQ(actions.size(), 2 + 3);
    EXPECT_EQ(actions[0]->text(), "Include Tool Bar Filters");
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[4]->text(), "No Controls");
    TFormArcadeFiltersExtra *extra = f.FormArcadeFiltersExtra;
    // "List All" plus the three types left after the repeated Joystick was dropped. The combo box
    // lists the same entries as ControlTypeList, moved down by one.
    ASSERT_EQ(extra->ControlType_New->count(), 4);
    EXPECT_EQ(extra->ControlType_New->itemText(0), "List All");
    w.Drive([&](QDialog *) {
        QTimer::singleShot(0, extra, [extra] {   // once shown: the first showing loads the applied values
            extra->ControlType_New->setCurrentIndex(2);
            extra->ButtonOk->click();
        });
    });
    f.ButtonExtraFiltersClick();
    EXPECT_EQ(f.CurrentFilterState().ControlTypeKey, "dial") << "the list index less one is the controls file line";
}

// What each icon size gives the MAME filters window; the large-screen mode offers 4K and XL only.
TEST(FilterWindows, MameFiltersSizeTable)
{
    struct Case {
        int size;
        bool uhd4k;
        int size2, icon, row, tileWidth, window, font;
    };
    // An unknown size such as 7 falls back to size 2. In large-screen mode only sizes 0 and 1
    // exist, so 2 and 3 become 1. Size 0 outside that mode has 0 for tile width and window height,
    // meaning it sets none of its own; the window then keeps the size it has.
    const Case cases[] = {
        {0, false, 0, 128, 138, 0, 0, 9},   {1, false, 1, 68, 78, 214, 600, 9},   {2, false, 2, 48, 58, 194, 516, 9},
        {3, false, 3, 30, 34, 184, 516, 8}, {7, false, 2, 48, 58, 194, 516, 9},   {0, true, 0, 128, 138, 380, 900, 16},
        {1, true, 1, 68, 78, 380, 900, 16}, {2, true, 1, 68, 78, 380, 900, 16}, {3, true, 1, 68, 78, 380, 900, 16},
    };
    for (const Case &c : cases) {
        const ArcadeFiltersSizeLayout l = ArcadeFiltersLayoutForSize(c.size, c.uhd4k);
        // Adds the size and mode to each failure message of this round, since the numbers alone
        // would not tell which table row failed.
        SCOPED_TRACE(std::to_string(c.size) + (c.uhd4k ? " 4K" : ""));
        EXPECT_EQ(l.Size, c.size2);
        EXPECT_EQ(l.Icon.width(), c.icon);
        EXPECT_EQ(l.RowHeight, c.row);
        EXPECT_EQ(l.TileWidth, c.tileWidth);
        EXPECT_EQ(l.WindowHeight, c.window);
        EXPECT_EQ(l.ListFontSize, c.font);
    }
    EXPECT_EQ(ArcadeFiltersLayoutForSize(1, true).GroupFontSize, 14);
}

// Every entry's row is as high as its icon at each size, so large icons never overlap.
TEST(FilterWindows, MameFiltersRowsGrowWithTheIconSize)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    WriteFile(MameFiltersFile(), "[main]\r\nallgames=All Games\r\ncapcom=Capcom\r\n[capcom]\r\ncps1=CPS-1\r\ncps2=CPS-2\r\n");
    for (int size = 0; size < 4; ++size) {
        TFormArcadeGamesFilter window("allgames", size);
        ASSERT_TRUE(window.LoadArcadeFiltersTree(MameFiltersFile()));
        // Item rectangles are only dependable once the view has been laid out, so the window is
        // shown and pending events are handled before measuring.
        window.show();
        QApplication::processEvents();
        const ArcadeFiltersSizeLayout l = ArcadeFiltersLayoutForSize(size, false);
        for (const char *key : {"cps1", "cps2"}) {
            const QRect row = window.FiltersListView->visualItemRect(window.EntriesOfKey(QString::fromLatin1(key)).first());
            EXPECT_GE(row.height(), l.Icon.height()) << "size " << size << ", " << key;
        }
        EXPECT_EQ(window.FiltersListView->font().pointSize(), l.ListFontSize);
    }
    // The large-screen mode: the saved Large size becomes Extra Large, at 16 points.
    const quint8 was = UltraHD4KMode;
    UltraHD4KMode = 1;
    {
        // The inner block destroys the window before the mode is put back, so it never lives under
        // a mode it was not built for.
        TFormArcadeGamesFilter window("allgames", 2);
        ASSERT_TRUE(window.LoadArcadeFiltersTree(MameFiltersFile()));
        EXPECT_EQ(window.IconSizeTag, 1);
        EXPECT_EQ(window.FiltersListView->font().pointSize(), 16);
        EXPECT_EQ(window.FiltersListView->iconSize(), QSize(68, 68));
        EXPECT_FALSE(window.IconSizeButtons[2]->isEnabled());
        // Called directly, as a disabled button cannot be clicked. The refusal must therefore be
        // in IconSizeClick itself and not only in the button's state.
        window.IconSizeClick(3);
        EXPECT_EQ(window.IconSizeTag, 1) << "S is not offered in the large-screen mode";
    }
    UltraHD4KMode = was;
}

// The window opens at its full height again after the 4K size was chosen outside the
// large-screen mode and the window cancelled; its entries stand three tiles across under the
// head of their group, and a click on a head folds the group.
TEST(FilterWindows, MameFiltersReopenFullHeightWithThreeTilesAcross)
{
    Window w;
    MainIniSettings &m = w.main.State.Settings.Main;
    WriteFile(MameFiltersFile(), "[main]\r\nallgames=All Games\r\nchd=CHD Games\r\ncapcom=Capcom\r\n"
                                 "[capcom]\r\ncps1=CPS-1\r\ncps2=CPS-2\r\ncps3=CPS-3\r\n");
    // One entry per opening. The first presses the 4K size and cancels, the second just opens the
    // window and records what it finds.
    QSize seen[2];
    for (int run = 0; run < 2; ++run) {
        w.Drive([&, run](QDialog *d) {
            auto *dialog = static_cast<TFormArcadeGamesFilter *>(d);
            if (run == 0) {
                const QSize before = dialog->size();
                dialog->IconSizeButtons[0]->Click();
                EXPECT_EQ(dialog->size(), before) << "the 4K size keeps the window's size";
                EXPECT_EQ(dialog->FiltersListView->iconSize(), QSize(128, 128));
            }
            seen[run] = dialog->size();
            ClickLater(dialog->ButtonCancel);
        });
        w.F().ButtonArcadeGamesFiltersClick();
        // The icon size is saved although the window was cancelled: Cancel only drops the choice
        // of filter. That is why the second opening starts at size 0, the case under test.
        EXPECT_EQ(m.ArcadeGames_IconSize, 0);
    }
    EXPECT_EQ(seen[1].height(), seen[0].height()) << "reopened at another height after 4K and Cancel";
    // 516 is the height the table gives for sizes 2 and 3. Size 0 has no height of its own, so the
    // window needs this one when it starts at size 0.
    EXPECT_EQ(seen[1].height(), 516);
    EXPECT_GE(seen[1].width(), seen[0].width()) << "three tiles wide, as before";

    // The tile is the table's tile width by its row height. For size 0 outside the large-screen
    // mode the table has no width, and the expected tile is 194 wide, the same as for size 2.
    const struct {
        int uhd4k;
        int size;
        QSize tile;
    } cases[] = {{0, 0, {194, 138}}, {0, 1, {214, 78}}, {0, 2, {194, 58}}, {0, 3, {184, 34}}, {1, 1, {380, 78}}};
    for (const auto &c : cases) {
        const UltraHDModeScope mode(c.uhd4k);
        TFormArcadeGamesFilter window("allgames", c.size);
        ASSERT_TRUE(window.LoadArcadeFiltersTree(MameFiltersFile()));
        window.show();
        QApplication::processEvents();
        const auto rect = [&](const char *key) {
            return window.FiltersListView->visualItemRect(window.EntriesOfKey(QString::fromLatin1(key)).first());
        };
        const QString at = QStringLiteral("size %1%2").arg(c.size).arg(c.uhd4k ? " in 4K mode" : "");
        EXPECT_EQ(rect("cps1").size(), c.tile) << at.toStdString();
        const QRect screen = window.screen()->availableGeometry();
        if (window.width() < screen.width()) {   // a desktop too narrow for three tiles narrows the window
            EXPECT_EQ(rect("cps2").top(), rect("capcom").top()) << at.toStdString();
            EXPECT_EQ(rect("cps1").top(), rect("capcom").top()) << at.toStdString();
            // The group has four tiles: its own "List All" entry under the key "capcom", then
            // cps1, cps2 and cps3. Three across puts the fourth, cps3, on the next row.
            EXPECT_GT(rect("cps3").top(), rect("capcom").top()) << "three across: " << at.toStdString();
        }
        EXPECT_GT(rect("capcom").top(), rect("chd").bottom()) << "a group starts a row of its own: " << at.toStdString();
        // Head 0 belongs to General, so Capcom is head 1. It is toggled twice to show that folding
        // hides the entries and that a second click brings them back.
        QListWidgetItem *capcom = window.GroupHeads().at(1);
        EXPECT_EQ(capcom->text(), "Capcom");
        window.ToggleGroup(capcom);
        EXPECT_TRUE(window.EntriesOfKey("cps3").first()->isHidden());
        window.ToggleGroup(capcom);
        EXPECT_FALSE(window.EntriesOfKey("cps3").first()->isHidden());
    }
}

// Each machine type tile has its caption in bold over a second line that says what it enables,
// and its tile is tall enough for both lines and wide enough for the longer of them, so that no
// text runs into the next tile's check box.
TEST(FilterWindows, MachineTypeTilesHaveTheirSecondLine)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    for (const int mode : {0, 1}) {
        // A scope per round, so the dialog below is built in the mode being tested and the earlier
        // mode returns when the round ends.
        const UltraHDModeScope large(mode);
        GamesFilterSettings settings;
        TFormSelectFilterSystemMega dialog(settings);
        QListWidget *types = dialog.MachinesTypeList;
        ASSERT_EQ(types->count(), 8);
        for (int i = 0; i < types->count(); ++i) {
            const QListWidgetItem *item = types->item(i);
            const QString second = item->data(SystemItemRoles::KindText).toString();
            EXPECT_FALSE(second.isEmpty()) << item->text().toStdString();
            EXPECT_TRUE(item->font().bold()) << item->text().toStdString();
            const QFontMetrics caption(item->font());
            // The two lines use different fonts, so their heights are measured separately and
            // added. The grid cell must be at least that high.
            EXPECT_GE(types->gridSize().height(), caption.height() + QFontMetrics(ItemDetailTextFont(true)).height())
                << "both lines fit the tile";
            // The size hint is the width the item asks for when drawn, check box included, while
            // the grid size is what it gets. A hint wider than the cell is what would make
            // neighbours overlap.
            EXPECT_LE(types->sizeHintForIndex(types->model()->index(i, 0)).width(), types->gridSize().width())
                << item->text().toStdString() << ": runs into the next tile";
        }
        EXPECT_EQ(types->item(0)->data(SystemItemRoles::KindText).toString(), "Enable arcade games");
    }
}

// The quick filter's columns: one for a few systems, five from 1080 lines up for more than 17; the
// large-screen mode's rows of icon tiles by the number of systems.
TEST(FilterWindows, QuickFilterColumnsByScreenAndSystems)
{
    struct Case {
        int height, entries;
        bool uhd4k;
        int columns;
    };
    // The column count does not simply grow with the number of systems. In large-screen mode 30
    // systems take 15 columns and fill two rows exactly, while 41 take 14 and leave one of 42
    // cells empty. Without it, the pairs 17 and 18, and 6 and 7, stand on either side of a limit.
    const Case cases[] = {{1080, 74, false, 5}, {1080, 17, false, 1}, {1440, 18, false, 5}, {480, 7, false, 3},
                          {480, 6, false, 1},   {600, 10, false, 3},  {720, 13, false, 7},  {768, 14, false, 5},
                          {900, 3, false, 5},   {2160, 20, true, 10}, {2160, 26, true, 14}, {2160, 74, true, 15},
                          {2160, 41, true, 14}, {2160, 30, true, 15}};
    for (const Case &c : cases)
        EXPECT_EQ(QuickFilterColumns(c.height, c.entries, c.uhd4k), c.columns) << c.height << " " << c.entries;

    // The list shows every system in those columns, none beyond them and nothing to scroll.
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    GamesFilterSettings settings;
    TFormSelectFilterSystemSimple dialog(settings, false);
    dialog.show();
    QApplication::processEvents();
    QListWidget *list = dialog.ConsCompSystemsListView;
    // The expected number comes from the screen the test runs on, so the test holds on desktops of
    // different heights.
    const int columns = QuickFilterColumns(dialog.screen()->size().height(), list->count(), false);
    EXPECT_GE(list->gridSize().width(), list->sizeHintForIndex(list->model()->index(0, 0)).width()) << "a caption fits its cell";
    int lastColumn = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QRect cell = list->visualItemRect(list->item(i));
        EXPECT_TRUE(list->viewport()->rect().contains(cell)) << list->item(i)->text().toStdString();
        // Integer division turns a pixel position into a column: with cells 200 wide, x = 400 is
        // column 2. The highest column found plus one must be the column count, which fails if
        // columns are left unused or exceeded.
        lastColumn = std::max(lastColumn, cell.x() / list->gridSize().width());
    }
    EXPECT_EQ(lastColumn + 1, columns);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

// Tiles per row of the machine type and systems window by screen.
TEST(FilterWindows, SystemsFilterLayoutByScreen)
{
    struct Case {
        int w, h;
        bool uhd4k;
        int systems, types;
    };
    // Neither number depends on the width alone: 1600 by 900 gets six systems per row, while the
    // wider 1920 by 1080 gets five.
    const Case cases[] = {{1920, 1080, false, 5, 4}, {1280, 720, false, 5, 3}, {1600, 900, false, 6, 4},
                          {1366, 768, false, 5, 3},  {1024, 768, false, 4, 2}, {960, 600, false, 4, 2},
                          {1440, 900, false, 6, 4},  {3840, 2160, true, 16, 4}};
    for (const Case &c : cases) {
        const SystemsFilterLayout l = SystemsFilterLayoutFor(QSize(c.w, c.h), c.uhd4k);
        EXPECT_EQ(l.SystemsPerRow, c.systems) << c.w << "x" << c.h;
        EXPECT_EQ(l.TypesPerRow, c.types) << c.w << "x" << c.h;
    }
    const SystemsFilterLayout large = SystemsFilterLayoutFor(QSize(3840, 2160), true);
    EXPECT_EQ(large.SystemIcon, 128);
    EXPECT_EQ(large.TypeIcon, 68);
    EXPECT_EQ(large.FontSize, 16);
    // 76 systems at 16 per row are 4.75 rows, rounded up to 5. An empty list still gets one row,
    // so its height never drops to nothing.
    EXPECT_EQ(SystemsFilterListRows(large, 76), 5) << "five rows of sixteen";
    EXPECT_EQ(SystemsFilterListRows(large, 0), 1);
}

// The window shows all eight machine types without scrolling and ends above the desktop's bottom,
// in both modes.
TEST(FilterWindows, SystemsFilterShowsEveryTypeWithinTheScreen)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const quint8 was = UltraHD4KMode;
    for (const quint8 mode : {quint8(0), quint8(1)}) {
        // Set before the dialog is built, since its icon and font sizes follow from the mode.
        UltraHD4KMode = mode;
        GamesFilterSettings settings;
        TFormSelectFilterSystemMega dialog(settings);
        dialog.show();
        QApplication::processEvents();
        QListWidget *types = dialog.MachinesTypeList;
        ASSERT_EQ(types->count(), 8);
        for (int i = 0; i < types->count(); ++i)
            EXPECT_TRUE(types->viewport()->rect().contains(types->visualItemRect(types->item(i))))
                << "machine type " << i << (mode ? " in 4K mode" : "");
        EXPECT_EQ(types->iconSize().width(), mode ? 68 : 32);
        EXPECT_EQ(dialog.SystemsListView->iconSize().width(), mode ? 128 : 32);
        // Outside the large-screen mode the dialog keeps the application's font size instead of a
        // fixed number, so the expected value is asked for here.
        EXPECT_EQ(dialog.font().pointSize(), mode ? 16 : QApplication::font().pointSize());
        if (!mode) {
            const QRect area = dialog.screen()->availableGeometry();
            // frameGeometry includes the title bar and borders, unlike geometry, so it is the true
            // lower edge that has to end at least 45 pixels above the bottom of the usable
            // desktop.
            EXPECT_LE(dialog.frameGeometry().bottom(), area.bottom() - 45) << "the window reaches below the screen";
        }
    }
    UltraHD4KMode = was;
}
