/*
 * Drives the windows for console and computer systems: picking systems, choosing and setting up
 * emulators, game folders, floppy sets, and the editors of games and software lists. A test fills
 * settings in memory or files in a temporary program folder, works the widgets as a user would,
 * and checks what the window hands back or writes. The settings windows edit a working copy:
 * accepting copies it to the settings and saves it, rejecting leaves both alone. What was saved is
 * read into fresh settings, so a value that only reached memory does not pass.
 */
#include "ui/conscomp/uConsCompEmulatorsSetup.h"
#include "ui/conscomp/uConsCompGamesEditor.h"
#include "ui/conscomp/uConsCompGamesFolders.h"
#include "ui/conscomp/uConsCompMultiFloppyGames.h"
#include "ui/conscomp/uConsCompSelectEmulator.h"
#include "ui/conscomp/uConsCompSystemSelector.h"
#include "ui/conscomp/uConsCompSystemsEditor.h"
#include "ui/common/uMessageBox.h"
#include "catalogue/SoftwareLists.h"
#include "conscomp/SystemSettings.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/RefusedLinkWrites.h"
#include "core/uCommonCustom.h"
#include "platform/RegularFiles.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "common/TestFiles.h"
#include "common/ModeScopes.h"
#include "common/TestIcons.h"
#include "common/FolderChooserSteps.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

namespace {

// The program's own system numbers. They index the settings arrays and travel in the items' data,
// so they have to agree with its table of systems.
constexpr int Genesis = 4;
constexpr int SegaCd = 19;
constexpr int Nes = 3;
constexpr int Msx = 40;
constexpr int Msx2Plus = 42;
constexpr int NintendoDs = 29;
constexpr int Nintendo3ds = 65;

// Filtered systems stay in the list as hidden items, so count() alone would include them. The
// captions come back in list order.
QStringList ShownCaptions(const QListWidget *list)
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            shown << list->item(i)->text();
    return shown;
}

// Gives settings with nothing carried over. The tests start from them, and also load saved files
// into them, so that whatever is found afterwards came from disk.
ConsoleSystemSettings Reset()
{
    ConsoleSystemSettings s;
    ResetSystemSettings(s);
    return s;
}

} // namespace

TEST(ConsCompSystemSelector, ListCreationOffersOnlySystemsWithFoldersAndAnswersBySelection)
{
    bool createNew = true;
    // The callback stands for "has game folders", here true for two systems. The selector keeps
    // the pointer to createNew and writes through it, so the variable must outlive the window.
    TFormConsCompSystemSelector selector(1, 0, [](int s) { return s == Genesis || s == SegaCd; }, &createNew);
    EXPECT_EQ(selector.windowTitle(), "Select One or More Systems [Create Games List]");
    EXPECT_EQ(ShownCaptions(selector.Systems), (QStringList{"All Systems", "Genesis", "Sega CD"}));
    EXPECT_TRUE(selector.CreateNewList->isChecked());

    // Confirm with nothing selected keeps the window open.
    selector.Systems->clearSelection();
    // A dialog's result is 0 until it is accepted, and accepting would make it 1, so 0 shows that
    // the window refused to close.
    selector.done(QDialog::Accepted);
    EXPECT_EQ(selector.result(), 0);

    // The check box changes the choice at once, also when the selector is then aborted.
    selector.CreateNewList->setChecked(false);
    selector.done(QDialog::Rejected);
    EXPECT_FALSE(createNew);
    EXPECT_EQ(selector.Answer().Result, -1);

    struct Case {
        QList<int> selected;
        int result;
        QList<int> systems;
    };
    // One system answers with its own number. "All Systems", number 0, wins over whatever is
    // selected beside it. Several systems give 500, and only then is the list of systems filled.
    // Nothing selected gives -1, the same answer as an aborted window.
    const Case cases[] = {
        {{Genesis}, Genesis, {}},
        {{0}, 0, {}},
        {{0, Genesis}, 0, {}},
        {{Genesis, SegaCd}, 500, {Genesis, SegaCd}},
        {{}, -1, {}},
    };
    for (const Case &c : cases) {
        const SystemSelectorAnswer a = SystemSelectorAnswerFor(c.selected);
        EXPECT_EQ(a.Result, c.result);
        EXPECT_EQ(a.Systems, c.systems);
    }
}

TEST(ConsCompSystemSelector, FilterModeStartsFromTheFiltersSelection)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    // The files are empty: for the selector it is enough that a system's games list exists.
    for (int s : {Genesis, Nes})
        WriteFile(dir.filePath("console_computer/games/" + SystemGamesListFile(s)), "");
    TFormConsCompSystemSelector selector(0, 0, {}, nullptr);
    EXPECT_EQ(ShownCaptions(selector.Systems), (QStringList{"All Systems", "Genesis", "Nintendo 8-bit"}));
    // The window has not been shown, so isVisible() would be false for every widget. isVisibleTo
    // tells whether the box would show together with the window.
    EXPECT_FALSE(selector.CreateNewList->isVisibleTo(&selector));
    // One flag for each system number, with 0 standing for "All Systems": 66 + 1 = 67.
    std::array<quint8, 67> shown{};
    shown[Nes] = 1;
    shown[SegaCd] = 1;   // hidden: no games list
    selector.SelectFromFilter(shown);
    EXPECT_EQ(selector.SelectedSystems(), QList<int>{Nes});
    // The flag of Nintendo 8-bit is still set, yet "All Systems" must end up selected alone.
    shown[0] = 1;
    selector.SelectFromFilter(shown);
    EXPECT_EQ(selector.SelectedSystems(), QList<int>{0});
    EXPECT_EQ(selector.Systems->currentRow(), 0);

    // The games filter's flags given to the window select its systems when it opens.
    shown[0] = 0;
    TFormConsCompSystemSelector fromFilter(0, 0, {}, nullptr, nullptr, &shown);
    EXPECT_EQ(fromFilter.SelectedSystems(), QList<int>{Nes});
}

// The selector on screens of each size, outside the large-screen mode: from 1280 pixels wide every
// system shows at once, 68-pixel icons in cells 78 by 105, fourteen cells by five rows without a
// scroll bar, the window as wide as the grid and every name whole under its icon in at most two
// lines; a smaller screen keeps the small tiles, which scroll. The check box and its label stand
// in the middle of the bottom row.
TEST(ConsCompSystemSelector, EverySystemShowsWholeOnAWideScreen)
{
    const UltraHDModeScope normal(0);
    const struct {
        QSize screen;
        int icon;
        QSize cell;
        bool grid;
    } cases[] = {
        {{1024, 768}, 32, {150, 76}, false},
        {{1280, 720}, 68, {78, 105}, true},
        {{1920, 1080}, 68, {78, 105}, true},
        {{2560, 1440}, 68, {78, 105}, true},
        {{3840, 2160}, 68, {78, 105}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()));
        bool createNew = true;
        TFormConsCompSystemSelector selector(2, 0, {}, &createNew);
        // The screen size is passed in, so each case can be checked without a screen of that size.
        selector.ArrangeSystems(c.screen);
        selector.show();
        QApplication::processEvents();
        QListWidget *list = selector.Systems;
        EXPECT_EQ(list->iconSize(), QSize(c.icon, c.icon));
        EXPECT_EQ(list->gridSize(), c.cell);
        EXPECT_LE(selector.width(), c.screen.width());
        if (!c.grid) {
            EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << "the small tiles scroll";
            continue;
        }
        ASSERT_EQ(list->count(), 67);
        // Cells are grouped into rows by their top edge. With 14 cells in a row, 67 systems fill
        // four rows (56) and put 11 in a fifth, so five different tops are expected.
        std::set<int> rowTops;
        int firstRow = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QRect cell = list->visualItemRect(list->item(i));
            EXPECT_TRUE(list->viewport()->rect().contains(cell)) << list->item(i)->text().toStdString() << " is cut";
            rowTops.insert(cell.top());
            if (cell.top() == list->visualItemRect(list->item(0)).top())
                ++firstRow;
        }
        EXPECT_EQ(firstRow, 14);
        EXPECT_EQ(rowTops.size(), 5u);
        EXPECT_FALSE(list->verticalScrollBar()->isVisible());
        EXPECT_EQ(selector.width(), list->width()) << "the grid spans the window";
        // The visible area must fit 14 * 78 = 1092 pixels closely: less would push a cell to the
        // next row, more would leave a gap at the side.
        EXPECT_LE(std::abs(list->viewport()->width() - 14 * 78), 2);
        // Each name whole at the list's font: no word wider than the cell, two lines at most,
        // and both lines under the icon inside the cell.
        const QFontMetrics metrics(list->font());
        EXPECT_EQ(list->font().family(), QApplication::font().family());
        EXPECT_GE(list->font().pointSize(), 7);
        // Of the 105 pixels of a cell, 68 go to the icon and 4 to the gap, which leaves 33 for two
        // lines of text. The font's line spacing can therefore be 16 at most.
        EXPECT_LE(c.icon + 4 + 2 * metrics.lineSpacing(), c.cell.height());
        // A pixel is left free on either side, so a word may be 76 wide.
        const int room = c.cell.width() - 2;
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->text();
            // Wrapping happens at spaces only, so a single word that is too wide would be cut even
            // if the name as a whole has room in two lines.
            for (const QString &word : name.split(QLatin1Char(' ')))
                EXPECT_LE(metrics.horizontalAdvance(word), room) << name.toStdString();
            // The rectangle is far higher than needed, so the height that comes back is that of
            // all the lines the name takes.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, name);
            EXPECT_LE(wrapped.height(), 2 * metrics.lineSpacing()) << name.toStdString();
        }
        // Both edges are mapped to the window, since each widget's own position is relative to its
        // parent. The middle between the box's left edge and the label's right edge is what has to
        // be centred.
        const int left = selector.CreateNewList->mapTo(&selector, QPoint(0, 0)).x();
        const int right = selector.LabelCreateNewList->mapTo(&selector, QPoint(selector.LabelCreateNewList->width(), 0)).x();
        EXPECT_LE(std::abs((left + right) / 2 - selector.width() / 2), 3) << "the check box and its label are centred";
    }
}

TEST(ConsCompSelectEmulator, SystemsWithSeveralEmulatorsAndOneChoiceEach)
{
    ConsoleSystemSettings s = Reset();
    // Slots 2 and 4 are filled and 1 and 3 are left empty, so the window must go by the filled
    // slots and keep their numbers.
    s.Emulators[Genesis].Path[2] = "/e/gens";
    s.Emulators[Genesis].Path[4] = "/e/blastem";
    s.Emulators[Genesis].Title[2] = "Gens";
    s.Emulators[Genesis].Title[4] = "BlastEm";
    s.Emulators[Genesis].UseEmulator = 2;
    s.Emulators[Nes].Path[1] = "/e/fceux";   // one emulator: nothing to choose
    for (int system : {NintendoDs, Nintendo3ds}) {
        s.Emulators[size_t(system)].Path[1] = "/e/a";
        s.Emulators[size_t(system)].Path[2] = "/e/b";
    }
    std::vector<int> order;
    for (const EmulatorChoiceGroup &g : EmulatorChoiceGroups(s))
        order.push_back(g.System);
    // Sorted by name, then "Nintendo DS" and "Nintendo 3DS" exchange places although
    // "Nintendo 8-bit" is not listed.
    EXPECT_EQ(order, (std::vector<int>{Genesis, NintendoDs, Nintendo3ds}));

    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    TFormConsCompSelectEmulator choose(s, Genesis, false);
    // Items are looked up by system and emulator slot, not by their place in the tree.
    QTreeWidgetItem *two = choose.ItemOf(Genesis, 2);
    QTreeWidgetItem *four = choose.ItemOf(Genesis, 4);
    ASSERT_TRUE(two && four);
    EXPECT_EQ(two->checkState(0), Qt::Checked);
    // The check boxes of one system behave like radio buttons: checking slot 4 must uncheck slot
    // 2. The choice is held in Working until the window is accepted.
    four->setCheckState(0, Qt::Checked);
    EXPECT_EQ(two->checkState(0), Qt::Unchecked);
    EXPECT_EQ(choose.Working[Genesis], 4);
    four->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(four->checkState(0), Qt::Checked) << "a group keeps its choice";
    choose.done(QDialog::Accepted);
    EXPECT_EQ(s.Emulators[Genesis].UseEmulator, 4);
    ConsoleSystemSettings back = Reset();
    LoadSystemEmulators(back);
    EXPECT_EQ(back.Emulators[Genesis].UseEmulator, 4) << "the choice is written";
    // The paths were never saved in this test, so an empty one here shows that accepting this
    // window does not write the rest of the emulator settings.
    EXPECT_TRUE(back.Emulators[Genesis].Path[4].isEmpty()) << "only the choices are written";
}

TEST(ConsCompSelectEmulator, EnterAndEscCloseWithoutSaving)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    // Qt reports the main Enter key and the one on the number pad as different keys, so both are
    // tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        ConsoleSystemSettings s = Reset();
        s.Emulators[Genesis].Path[1] = "/e/gens";
        s.Emulators[Genesis].Path[2] = "/e/blastem";
        s.Emulators[Genesis].UseEmulator = 1;
        TFormConsCompSelectEmulator choose(s, Genesis, false);
        choose.show();
        // The choice is changed from 1 to 2 before closing, so a key that saved by mistake would
        // show up in the settings and as a file.
        choose.ItemOf(Genesis, 2)->setCheckState(0, Qt::Checked);
        // Enter where the user is: in the list, and on the focused "Apply" button.
        for (QWidget *target : {static_cast<QWidget *>(choose.EmulatorsList), static_cast<QWidget *>(choose.ButtonOk)}) {
            // The key closed the window in the round before, and a hidden window has to be shown
            // again before its widgets can take focus.
            choose.show();
            target->setFocus();
            QTest::keyClick(target, key);
            EXPECT_FALSE(choose.isVisible()) << "key " << key;
            // Enter on the focused "Apply" button is the hard case: the button would normally take
            // the key as a click and accept the window.
            EXPECT_EQ(choose.result(), QDialog::Rejected) << "key " << key;
        }
        EXPECT_EQ(s.Emulators[Genesis].UseEmulator, 1) << "nothing is taken over";
        EXPECT_FALSE(QFileInfo::exists(GetSysEmulatorsIniName())) << "nothing is written";
    }
}

TEST(ConsCompEmulatorsSetup, ParameterKeysAreFoundByStemAndSavedUnderTheExecutablesOwnName)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString defaults = dir.filePath("console_computer/emulator_parameters[default].ini");
    const QString user = dir.filePath("console_computer/emulator_parameters.ini");
    // A key is the emulator's name followed by the medium, with a 2 at the end for the second
    // parameter. The parameters stand under "fooemu", but the title stands under the full
    // "fooemu_x64", so the two are found by different names.
    WriteFile(defaults, "[Genesis]\r\nfooemu ROM=-cart \"%s\"\r\nfooemu ROM2=-fast \"%s\"\r\n"
                        "[Sega CD]\r\nfooemu ISO=-cd \"%s\"\r\nfooemu DISC=-boot\r\n"
                        "[Emulator Title]\r\nfooemu_x64=Foo Emulator\r\n");
    // The user's file starts with an outdated title section and a key of another emulator; the
    // first must go and the second must survive the save.
    WriteFile(user, "[Emulator Title]\r\nold=Old\r\n[Genesis]\r\nkeep ROM=k\r\n");
    struct Case {
        const char *exe;
        const char *stem;
    };
    const IniFile ini(defaults);
    // The first name has no keys of its own and falls back to the stem "fooemu". "FooEmu64" has no
    // such stem and finds nothing. "FOOEMU" differs only in case, and comes back as the executable
    // spells it.
    for (const Case &c : {Case{"/e/fooemu_x64.exe", "fooemu"}, Case{"/e/FooEmu64.exe", ""}, Case{"/e/FOOEMU", "FOOEMU"}})
        EXPECT_EQ(ConsoleEmulatorsSetupModel::FindParameterKeyStem(ini, Genesis, "ROM", c.exe), c.stem) << c.exe;
    EXPECT_EQ(ConsoleEmulatorsSetupModel::FindParameterKeyStem(ini, SegaCd, "ISO", "/e/FooEmu.exe"), "FooEmu") << "exact key in any case";

    ConsoleSystemSettings s = Reset();
    TFormConsCompEmulatorsSetup setup(s, Genesis);
    EXPECT_FALSE(IniFile(user).SectionExists("Emulator Title")) << "opening drops the old title section at once";
    // The emulator is chosen without a file dialog. This fills the title and, through the stem,
    // both parameters of the cartridge row.
    setup.ChooseEmulatorFile("/e/fooemu_x64.exe");
    EXPECT_EQ(setup.EmuDescription->text(), "Foo Emulator");
    EXPECT_EQ(setup.Param1[RowCartridge]->text(), "-cart \"%s\"");
    EXPECT_EQ(setup.Param2[RowCartridge]->text(), "-fast \"%s\"");
    // Nothing has been saved yet: the choice made for Genesis has to wait in the window while Sega
    // CD is edited, and both are saved together.
    setup.SelectSystem(SegaCd);
    setup.ChooseEmulatorFile("/e/fooemu_x64.exe");
    EXPECT_EQ(setup.Param1[RowDiscImage]->text(), "-cd \"%s\"");
    EXPECT_EQ(setup.Param1[RowBootDisc]->text(), "-boot");
    setup.Param2[RowBootDisc]->setText("-boot2");
    // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand
    // to make the window take the text as the user's.
    Q_EMIT setup.Param2[RowBootDisc]->textEdited("-boot2");
    setup.done(QDialog::Accepted);
    EXPECT_TRUE(setup.SaveFailures.isEmpty());

    const IniFile saved(user);
    // The defaults spell this key "fooemu ROM". The saved one must carry the executable's full
    // name, or the parameter would not be found under it later.
    EXPECT_EQ(saved.ReadString("Genesis", "fooemu_x64 ROM", ""), "-cart \"%s\"") << "the key the launcher reads";
    EXPECT_EQ(saved.ReadString("Genesis", "keep ROM", ""), "k");
    EXPECT_FALSE(saved.ValueExists("Genesis", "fooemu_x64 ISO")) << "Genesis takes no discs";
    // The defaults have no second disc parameter, yet its key is written too.
    EXPECT_TRUE(saved.ValueExists("Sega CD", "fooemu_x64 ISO2"));
    EXPECT_EQ(saved.ReadString("Sega CD", "fooemu_x64 DISC2", ""), "-boot2");
    EXPECT_EQ(s.Emulators[Genesis].Path[1], "/e/fooemu_x64.exe");
    EXPECT_EQ(s.Emulators[Genesis].Title[1], "Foo Emulator");
    ConsoleSystemSettings back = Reset();
    LoadSystemEmulators(back);
    EXPECT_EQ(back.Emulators[SegaCd].Path[1], "/e/fooemu_x64.exe");
}

// The open page's button stands out as a tab does, from the window's opening on: it reaches higher
// than the others (3 pixels, 9 on a large screen) with its bottom where theirs is, in bold, by
// day in black.
TEST(ConsCompEmulatorsSetup, CurrentPageButtonIsRaised)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const NightModeScope day(0);
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        ConsoleSystemSettings s = Reset();
        TFormConsCompEmulatorsSetup setup(s, Genesis);
        setup.show();
        // The first page as the window opens, then one the user clicks.
        for (const int current : {1, 3}) {
            // Page 1 is left unclicked on purpose: its button has to be raised as soon as the
            // window opens.
            if (current != 1)
                setup.PageButtons[size_t(current)]->click();
            // Button positions are only right after the pending layout has been carried out, so it
            // is forced before they are read.
            setup.layout()->activate();
            QApplication::processEvents();
            EXPECT_EQ(setup.CurrentPage(), current);
            const QRect raised = setup.PageButtons[size_t(current)]->geometry();
            EXPECT_EQ(setup.PageButtons[size_t(current)]->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
            for (int page = 1; page <= 4; ++page) {
                if (page == current)
                    continue;
                const QRect other = setup.PageButtons[size_t(page)]->geometry();
                // A smaller top with the same bottom means that the button is taller, not merely
                // moved up.
                EXPECT_EQ(other.top() - raised.top(), large ? 9 : 3) << "page " << page << " beside page " << current;
                EXPECT_EQ(other.bottom(), raised.bottom()) << page;
                EXPECT_TRUE(setup.PageButtons[size_t(current)]->font().bold());
                EXPECT_FALSE(setup.PageButtons[size_t(page)]->font().bold()) << page;
                EXPECT_EQ(setup.PageButtons[size_t(page)]->palette().color(QPalette::ButtonText), QColor(0x32, 0x32, 0x32));
            }
        }
        setup.done(QDialog::Rejected);
    }
}

// Each parameter row shows its media's picture right beside its reset icon; a row the system has
// no media for hides both.
TEST(ConsCompEmulatorsSetup, ParameterRowsShowTheirMediaBesideTheResetIcon)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    // Each kind of medium gets an icon in a colour of its own, so the colour read from a label
    // tells which picture it holds. Kinds count from 1, so the first colour is not used.
    const QColor colours[] = {Qt::black, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    // The object names of the picture labels, in the order of the parameter rows; the loop below
    // uses the row as the index.
    const char *const mediaIcons[] = {"IconCartridge",    "IconDiscImage",    "IconBootDisc",
                                      "IconFloppyDisk",   "IconCassetteTape", "IconHardDiskDrive"};
    for (int kind = 1; kind <= 5; ++kind)
        WriteTestIcon(dir.filePath("resources/main_icons/") + QString::fromLatin1(MediaKindTable[size_t(kind)].IconFile.data()),
                      colours[kind]);
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        ConsoleSystemSettings s = Reset();
        TFormConsCompEmulatorsSetup setup(s, SegaCd);
        setup.show();
        // Both systems are shown in the same window one after the other, so rows that were visible
        // for Sega CD have to disappear for Genesis.
        for (const int system : {SegaCd, Genesis}) {
            setup.SelectSystem(system);
            setup.layout()->activate();
            QApplication::processEvents();
            for (int row = 0; row < ParameterRowCount; ++row) {
                SCOPED_TRACE(testing::Message() << SystemDisplayName(system).toStdString() << " row " << row << " large " << large);
                auto *media = setup.findChild<QLabel *>(QString::fromLatin1(mediaIcons[row]));
                QPushButton *reset = setup.ResetIcons[size_t(row)];
                ASSERT_NE(media, nullptr);
                // The expectation comes from the program's own table of media, so the test need
                // not list which rows a system has.
                const bool has = SystemTakesMediaKind(system, ParameterRowMediaKind(row));
                EXPECT_EQ(media->isVisible(), has);
                EXPECT_EQ(reset->isVisible(), has);
                if (!has)
                    continue;
                EXPECT_EQ(LabelPictureColour(media), colours[ParameterRowMediaKind(row)]);
                EXPECT_EQ(media->size(), large ? QSize(32, 32) : QSize(16, 16));
                const QRect m = media->geometry(), r = reset->geometry();
                // The two need not be the same height: it is enough that the middle of the reset
                // icon lies within the picture's height.
                EXPECT_TRUE(m.top() <= r.center().y() && r.center().y() <= m.bottom()) << "on the reset icon's line";
                EXPECT_GT(r.left(), m.right());
                // QRect's right() is the last pixel inside the rectangle, so a difference of 1
                // would mean that they touch. Up to 20 is still taken as beside it.
                EXPECT_LE(r.left() - m.right(), 20) << "beside it";
                EXPECT_GT(m.left(), setup.Param2[size_t(row)]->geometry().right()) << "after the edits";
            }
        }
        setup.done(QDialog::Rejected);
    }
}

// "Reload default parameter" for an emulator the shipped defaults do not hold says so; for one
// they hold it reloads the row.
TEST(ConsCompEmulatorsSetup, ReloadingADefaultThatIsNotThereSaysSo)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    constexpr int Atari2600 = 5;
    // The name goes into the sections and the message expected below, so the test stops here if
    // the number stands for another system.
    ASSERT_EQ(SystemDisplayName(Atari2600), "Atari 2600");
    // The defaults know only stella; mame is the emulator without an entry.
    WriteFile(dir.filePath("console_computer/emulator_parameters[default].ini"), "[Atari 2600]\r\nstella ROM=\"%s\"\r\n");
    WriteFile(dir.filePath("console_computer/emulator_parameters.ini"), "[Atari 2600]\r\n");
    ConsoleSystemSettings s = Reset();
    TFormConsCompEmulatorsSetup setup(s, Atari2600);
    const struct {
        const char *exe;
        const char *typed;
        const char *after;     // the row after the click
        const char *message;   // empty: no box
    } cases[] = {
        {"/usr/games/mame", "a2600 -cart \"%s\"", "a2600 -cart \"%s\"",
         "There is no default parameter for mame and Atari 2600 (ROM) in emulator_parameters[default].ini."},
        {"/usr/games/stella", "-fullscreen \"%s\"", "\"%s\"", ""},
    };
    for (const auto &c : cases) {
        setup.ChooseEmulatorFile(c.exe);
        setup.Param1[RowCartridge]->setText(c.typed);
        // The typed text is announced as an edit, so each row holds the user's own value before
        // the reset icon is clicked.
        Q_EMIT setup.Param1[RowCartridge]->textEdited(c.typed);
        QString shown;
        bool boxSeen = false;
        // The message box is modal, so the click below does not return while it is open. The timer
        // is queued beforehand, runs inside the box's event loop, reads the text and closes the
        // box.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                boxSeen = true;
                shown = box->LabelMessageW->toPlainText();
                box->ButtonYes->click();
            }
        });
        setup.ResetIcons[RowCartridge]->click();
        // When no box came up, the timer is still waiting. It has to run now, while the variables
        // it refers to are alive; it then finds no box and does nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(setup.Param1[RowCartridge]->text(), c.after) << c.exe;
        // An empty message stands for "no box expected". The next check then holds by itself,
        // since every text contains the empty one.
        EXPECT_EQ(boxSeen, *c.message != 0) << c.exe;
        // The box may break the message over several lines; simplified() turns line breaks back
        // into single spaces.
        EXPECT_TRUE(shown.simplified().contains(c.message)) << shown.toStdString();
    }
}

TEST(ConsCompGamesFolders, EditsStayInTheCopyUntilApply)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ConsoleSystemSettings s = Reset();
    // Folders are kept by system and medium, and an entry without a value means that there is no
    // list.
    s.GameFolders[Genesis][MediaCartridge] = QStringList{"/a", "/b"};
    {
        TFormConsCompGamesFolders folders(s, Genesis);
        EXPECT_EQ(folders.CurrentSystem(), Genesis);
        QListWidget *rom = folders.Rows[MediaCartridge].List;
        ASSERT_EQ(rom->count(), 2);
        rom->item(1)->setSelected(true);
        // True moves the selected folder up, so "/b" comes before "/a"; the second window below
        // uses false to move "/a" down to the same result.
        folders.MoveSelected(MediaCartridge, true);
        folders.AddFolder(MediaCartridge, "/c/");
        folders.AddFolder(MediaCartridge, "/c");
        EXPECT_FALSE(folders.Rows[MediaDiscImage].List->isEnabled()) << "Genesis takes no discs";
        // Going to another system and back refills the same list widget, so the new order can only
        // come back if the window keeps it in its working copy.
        folders.SelectSystem(SegaCd);
        folders.AddFolder(MediaDiscImage, "/cd");
        folders.SelectSystem(Genesis);
        EXPECT_EQ(rom->item(0)->text(), "/b") << "the moved order comes back";
        folders.done(QDialog::Rejected);
    }
    EXPECT_EQ(s.Folders(Genesis, MediaCartridge), QStringList({"/a", "/b"})) << "Abort writes nothing";

    TFormConsCompGamesFolders folders(s, Genesis);
    folders.Rows[MediaCartridge].List->item(0)->setSelected(true);
    folders.MoveSelected(MediaCartridge, false);
    // The same folder is added twice on purpose: duplicates are kept, in memory and in the file.
    folders.AddFolder(MediaCartridge, "/same");
    folders.AddFolder(MediaCartridge, "/same");
    folders.SelectSystem(SegaCd);
    folders.AddFolder(MediaDiscImage, "/cd");
    folders.Rows[MediaDiscImage].List->item(0)->setSelected(true);
    folders.DeleteSelected(MediaDiscImage);
    folders.done(QDialog::Accepted);
    EXPECT_EQ(s.Folders(Genesis, MediaCartridge), QStringList({"/b", "/a", "/same", "/same"}));
    // The entry has no value at all, which is different from an empty list and is what the
    // settings held before the folder was added.
    EXPECT_FALSE(s.GameFolders[SegaCd][MediaDiscImage].has_value()) << "the last folder deleted leaves no list";
    ConsoleSystemSettings back = Reset();
    LoadSystemGameFolders(back);
    EXPECT_EQ(back.Folders(Genesis, MediaCartridge), QStringList({"/b", "/a", "/same", "/same"}));
}

TEST(ConsCompGamesFolders, AddWithSubFoldersAppendsTheWholeTree)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString root = dir.filePath("games");
    // mkpath makes the folders in between as well, so this gives four folders below the root: a,
    // a/x, b and b/deep.
    for (const char *sub : {"games/b/deep", "games/a", "games/a/x"})
        ASSERT_TRUE(QDir().mkpath(dir.filePath(sub)));
    ConsoleSystemSettings s = Reset();
    TFormConsCompGamesFolders folders(s, Genesis);
    folders.AddFolders(MediaCartridge, root, false);
    // The root is already listed and is added again. With the four folders below it the list has 1
    // + 5 = 6 entries, sorted by name with each folder before what it contains.
    folders.AddFolders(MediaCartridge, root, true);
    folders.done(QDialog::Accepted);
    EXPECT_EQ(s.Folders(Genesis, MediaCartridge),
              QStringList({root, root, root + "/a", root + "/a/x", root + "/b", root + "/b/deep"}))
        << "without sub-folders the folder alone; with them every folder of the tree, each its own item";
}

// The chooser of "Add" may take seconds to come up: a system picked meanwhile, one whose row of
// the medium is greyed or one that takes the medium too, gets nothing; the folder goes to the
// system and medium the chooser was opened for, its tree too. A greyed row never takes a folder.
TEST(ConsCompGamesFolders, AChosenFolderGoesWhereTheChooserWasOpenedFor)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString disks = dir.filePath("disks");
    ASSERT_TRUE(QDir().mkpath(disks + "/side b"));
    const struct {
        // The system picked while the chooser is open; the folder must still go to MSX.
        int meanwhile;
        bool withSubFolders;
        QStringList added;
    } cases[] = {
        {Nes, false, {disks}},                         // its floppy row is greyed
        {Msx2Plus, false, {disks}},                    // it takes floppies too
        {Genesis, true, {disks, disks + "/side b"}},   // the tree of the folder
        {Msx, false, {disks}},                         // nothing changed
    };
    for (const auto &c : cases) {
        const std::string name = SystemDisplayName(c.meanwhile).toStdString();
        ConsoleSystemSettings s = Reset();
        s.GameFolders[Msx][MediaFloppyDisk] = QStringList{"/first"};
        TFormConsCompGamesFolders folders(s, Msx);
        QString asked;
        // This replaces the real chooser. It switches the system before it answers, which is what
        // a user may do while the dialog is still coming up. Returning true stands for OK.
        folders.ChooseFolder = [&](const QString &title, QString &folder, bool &withSubFolders) {
            asked = title;
            for (int row = 0; row < folders.Systems->count(); ++row)
                if (folders.Systems->item(row)->data(Qt::UserRole).toInt() == c.meanwhile)
                    folders.Systems->setCurrentRow(row);
            // The closing slash has to be gone from the entry in the list, as the expected folders
            // show.
            folder = disks + "/";
            withSubFolders = c.withSubFolders;
            return true;
        };
        folders.Rows[MediaFloppyDisk].Add->click();
        EXPECT_EQ(asked, "Select a folder for floppy disks") << name;
        // Checks that the switch really took place; otherwise the rest would pass without testing
        // anything.
        ASSERT_EQ(folders.CurrentSystem(), c.meanwhile) << name;
        if (c.meanwhile != Msx) {
            EXPECT_FALSE(folders.Working[size_t(c.meanwhile)][MediaFloppyDisk].has_value()) << name << " got the folder";
            EXPECT_EQ(folders.Rows[MediaFloppyDisk].List->count(), 0) << name << " shows the folder";
        }
        folders.SelectSystem(Msx);
        // Back on MSX the folder must show behind the one that was there before, so adding never
        // replaces the list.
        EXPECT_EQ(ShownCaptions(folders.Rows[MediaFloppyDisk].List), QStringList{"/first"} + c.added) << name;
        folders.done(QDialog::Accepted);
        EXPECT_EQ(s.Folders(Msx, MediaFloppyDisk), QStringList{"/first"} + c.added) << name;
        // After accepting, every other system is looked at, so a folder that went to the wrong one
        // is found wherever it landed.
        for (int system = 1; system <= ConsoleSystemCount; ++system) {
            if (system != Msx) {
                EXPECT_FALSE(s.GameFolders[size_t(system)][MediaFloppyDisk].has_value()) << name;
            }
        }
    }

    ConsoleSystemSettings s = Reset();
    TFormConsCompGamesFolders folders(s, Nes);
    EXPECT_FALSE(folders.Rows[MediaFloppyDisk].Add->isEnabled());
    // The disabled button would not let a user get this far. The methods are called directly, to
    // show that they refuse a greyed row by themselves.
    folders.AddFolder(MediaFloppyDisk, disks);
    folders.AddFolders(MediaFloppyDisk, disks, true);
    EXPECT_EQ(folders.Rows[MediaFloppyDisk].List->count(), 0) << "a greyed row took a folder";
    folders.done(QDialog::Accepted);
    EXPECT_FALSE(s.GameFolders[Nes][MediaFloppyDisk].has_value());
}

// "Add" takes exactly the folder the chooser's path box shows at OK, as the user typed it the
// moment the chooser came up (cleaned, without its closing "/"), and the folders below it when the
// user asks for them; the tree's listing that comes in meanwhile changes nothing.
TEST(ConsCompGamesFolders, AddTakesTheFolderTheChooserShows)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString disks = dir.filePath("disks");
    ASSERT_TRUE(QDir().mkpath(disks + "/side b"));
    const struct {
        const char *why;
        QString typed;
        bool withSubFolders;
        QStringList added;
    } cases[] = {
        {"typed with its closing slash", disks + "/", false, {disks}},
        {"typed with a step back", disks + "/side b/..", false, {disks}},
        {"with its sub-folders", disks, true, {disks, disks + "/side b"}},
    };
    for (const auto &c : cases) {
        ConsoleSystemSettings s = Reset();
        s.GameFolders[Msx][MediaFloppyDisk] = QStringList{"/first"};
        TFormConsCompGamesFolders folders(s, Msx);
        bool listed = false;
        // The connection below is tied to this object, so it ends with the round and cannot touch
        // "listed" after that variable is gone.
        QObject context;
        // This has to stand before "Add" is clicked, because the chooser is opened and closed
        // within that click and the checks follow it directly.
        FolderChooserShown shown([&](const FolderChooserParts &chooser) {
            chooser.Type(c.typed);
            chooser.Dialog->findChild<QCheckBox *>("AddSubFolders")->setChecked(c.withSubFolders);
            // OK once a listing has come in after the typing.
            QObject::connect(chooser.Model, &QFileSystemModel::directoryLoaded, &context, [&listed, chooser] {
                // A listing arrives for each folder that is read, so OK is pressed for the first
                // one only. The zero timer lets the chooser finish handling the listing before
                // that.
                if (!std::exchange(listed, true))
                    QTimer::singleShot(0, chooser.Dialog, [chooser] { chooser.PressOk(); });
            });
            // Without this limit a missing listing would leave the test hanging in the chooser;
            // instead it is closed, and the check of "listed" below fails.
            QTimer::singleShot(30000, chooser.Dialog, &QDialog::reject);   // a listing that never comes
        });
        folders.Rows[MediaFloppyDisk].Add->click();
        ASSERT_TRUE(listed) << c.why << ": no folder listing came in";
        EXPECT_EQ(ShownCaptions(folders.Rows[MediaFloppyDisk].List), QStringList{"/first"} + c.added) << c.why;
        folders.done(QDialog::Accepted);
        EXPECT_EQ(s.Folders(Msx, MediaFloppyDisk), QStringList{"/first"} + c.added) << c.why;
    }
}

TEST(MultiFloppyWindow, DisksStartInTitleOrderAndFollowTheUsersMovesAndRemovals)
{
    // Makes a disk with only the title, year and path set; the other fields keep their defaults.
    const auto row = [](const char *title, const char *year, const char *path) {
        FloppyDiskRow r;
        r.Title = title;
        r.Year = year;
        r.Path = path;
        return r;
    };
    const QList<FloppyDiskRow> rows = {row("Game (Disk 10)", "", "/g/d10.adf"), row("Game (Disk 2)", "1990", "/g/d2.adf"),
                                       row("Game (Disk 1)", "", "/g/d1.adf")};
    TFormConsCompMultiFloppyGames ascending(44, "FS-UAE", "/usr/bin/fs-uae", rows, false, false);
    // Numbers in titles compare by value, so disk 2 comes before disk 10, which plain text order
    // would turn round.
    EXPECT_EQ(ascending.Disks(), (QStringList{"/g/d1.adf", "/g/d2.adf", "/g/d10.adf"}));
    EXPECT_FALSE(ascending.GamesList->isColumnHidden(2));   // one disk has a year
    // A column in which no disk has a value is hidden; a single year was enough to keep the one
    // above.
    EXPECT_TRUE(ascending.GamesList->isColumnHidden(3));
    TFormConsCompMultiFloppyGames vice(39, "WinVICE", "/usr/bin/x64sc", rows, true, false);
    // The first flag, true here, turns the starting order round.
    EXPECT_EQ(vice.Disks(), (QStringList{"/g/d10.adf", "/g/d2.adf", "/g/d1.adf"}));

    QTreeWidget *list = ascending.GamesList;
    list->clearSelection();
    // Row 2 holds disk 10. Moved up by one it takes row 1, and the numbers in the first column are
    // given out anew, so it reads "02".
    list->topLevelItem(2)->setSelected(true);
    ascending.MoveSelected(-1);
    EXPECT_EQ(ascending.Disks(), (QStringList{"/g/d1.adf", "/g/d10.adf", "/g/d2.adf"}));
    EXPECT_EQ(list->topLevelItem(1)->text(0), "02");
    // A move needs exactly one row; a removal takes every selected row.
    list->topLevelItem(0)->setSelected(true);
    ascending.MoveSelected(1);
    EXPECT_EQ(ascending.Disks(), (QStringList{"/g/d1.adf", "/g/d10.adf", "/g/d2.adf"}));
    ascending.RemoveSelected();
    EXPECT_EQ(ascending.Disks(), QStringList{"/g/d2.adf"});
    EXPECT_EQ(list->topLevelItem(0)->text(0), "01");
    EXPECT_EQ(ascending.LabelTotal->text(), "1 Floppy Disks");
}

TEST(GamesEditorWindow, MultiEditChangesTheCheckedFieldsAndApplyThenAbortStillReloads)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    // The editor asks this function which file a system's games go to, so games of system 39 end
    // up in extra/39.txt in the temporary folder.
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    std::vector<EditorGame> games;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        EditorGame g;
        g.System = 39;
        g.MediaKind = 3;
        g.FileName = QString(name) + ".d64";
        g.Title = name;
        g.Manufacturer = "Maker";
        // Only Beta has a year, so the edit has to fill empty fields and replace a filled one
        // alike.
        g.Year = name == QString("Beta") ? "1985" : "";
        games.push_back(g);
    }
    TFormConsCompGamesEditor editor(games, fileFor);
    QTreeWidget *list = editor.CustomGamesList;
    // Beta is selected first, so the games are not picked in the order of the list; the edit must
    // reach all three all the same.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    // The field asked for is the only one ticked when the panel opens. The ticks decide what is
    // written, not whether a box has text.
    editor.EditField(1);   // F3
    EXPECT_FALSE(editor.PanelEditSelected->isHidden());
    EXPECT_TRUE(editor.LabelEditSelected_Year->isChecked());
    EXPECT_FALSE(editor.LabelEditSelected_Manufacturer->isChecked());
    EXPECT_EQ(editor.LabelEditSelected_Total->text(), "3 games selected");
    editor.EditSelected_Year->setText("1999");
    // This text must have no effect, because the field's tick is missing; every game keeps
    // "Maker".
    editor.EditSelected_Manufacturer->setText("ignored");
    editor.ConfirmMultiEdit();
    EXPECT_TRUE(editor.PanelEditSelected->isHidden());
    for (const EditorGame &g : editor.Games()) {
        EXPECT_EQ(g.Year, "1999");
        EXPECT_EQ(g.Manufacturer, "Maker");
    }
    // An in-place edit to an empty title is refused.
    list->topLevelItem(0)->setText(0, "");
    EXPECT_EQ(editor.Games()[0].Title, "Alpha");

    // The code is 3 while the changes are not yet saved. Once they have been applied, closing by
    // abort gives 1, since the files have changed and the caller has to read them again.
    EXPECT_EQ(editor.ResultCode(), 3);
    ASSERT_TRUE(editor.ApplyChanges());
    editor.reject();
    EXPECT_EQ(editor.ResultCode(), 1);
    // A line starts with the number of the medium, here 3, followed by the file and the fields
    // that have a value.
    EXPECT_TRUE(ReadFile(fileFor(39)).contains("3<file>Beta.d64/><year>1999/><manuf>Maker/>"));
}

TEST(GamesEditorWindow, MultiEditChangesTheGamesSelectedWhenThePanelOpened)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    std::vector<EditorGame> games;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        EditorGame g;
        g.System = 39;
        g.MediaKind = 3;
        g.FileName = QString(name) + ".d64";
        g.Title = name;
        games.push_back(g);
    }
    TFormConsCompGamesEditor editor(games, fileFor);
    QTreeWidget *list = editor.CustomGamesList;
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    editor.EditField(1);
    ASSERT_FALSE(editor.PanelEditSelected->isHidden());
    // A click in the list behind the panel moves the selection before Confirm.
    list->clearSelection();
    list->topLevelItem(2)->setSelected(true);
    editor.EditSelected_Year->setText("1984");
    editor.ConfirmMultiEdit();
    QStringList years;
    for (const EditorGame &g : editor.Games())
        years << g.Title + "=" + g.Year;
    // Sorted, so the check does not depend on the order in which the editor keeps its games.
    years.sort();
    EXPECT_EQ(years, (QStringList{"Alpha=1984", "Beta=1984", "Gamma="}));
}

namespace {

// The size is stored both as a number and as text. The test of the columns relies on this: the
// text is read back, while the order has to follow the number.
EditorGame EditorRow(int system, const QString &title, qint64 size, const QString &year = QString())
{
    EditorGame g;
    g.System = system;
    g.MediaKind = 1;
    g.FileName = title + ".bin";
    g.Title = title;
    g.Year = year;
    g.Size = size;
    g.SizeText = QString::number(size);
    return g;
}

// Reads one column from top to bottom, so the result shows the order in which the user sees the
// rows.
QStringList Column(const QTreeWidget *view, int column)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(column);
    return texts;
}

}   // namespace

TEST(GamesEditorWindow, ColumnsSortAsTitlesAndSizesAndTheListOrderIsWritten)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    // The middle size is larger than a signed 32-bit number can hold (2147483647), so it would
    // come out wrong if sizes were not kept in 64 bits.
    const std::vector<EditorGame> games = {EditorRow(Genesis, "Game 10", 900, "1992"), EditorRow(Genesis, "game 9", 3000000000LL, "1990"),
                                           EditorRow(Genesis, "Game 2", 40000, "1991")};
    {
        TFormConsCompGamesEditor editor(games, fileFor);
        QTreeWidget *list = editor.CustomGamesList;
        // Titles in natural order on opening; a click on the same head turns the order round.
        EXPECT_EQ(Column(list, 0), (QStringList{"Game 2", "game 9", "Game 10"}));
        editor.SortByColumn(0);
        EXPECT_EQ(Column(list, 0), (QStringList{"Game 10", "game 9", "Game 2"}));
        // As text the order would be 3000000000, 40000, 900, exactly the reverse, so the check
        // tells the two ways of sorting apart.
        editor.SortByColumn(4);   // sizes by value, not by text
        EXPECT_EQ(Column(list, 4), (QStringList{"900", "40000", "3000000000"}));
        editor.SortByColumn(4);
        EXPECT_EQ(Column(list, 4), (QStringList{"3000000000", "40000", "900"}));
        // What is written follows the rows as they stand now, from the largest size down: game 9,
        // Game 2, Game 10. Here the lines hold neither the size nor the title, which equals the
        // file name without its extension.
        ASSERT_TRUE(editor.ApplyChanges());
        editor.accept();
    }
    EXPECT_EQ(ReadFile(fileFor(Genesis)), "1<file>game 9.bin/><year>1990/>\r\n1<file>Game 2.bin/><year>1991/>\r\n"
                                          "1<file>Game 10.bin/><year>1992/>\r\n");
    {
        // Without natural sorting titles compare as plain text.
        GamesEditorOptions plain;
        plain.DisableNaturalSorting = true;
        TFormConsCompGamesEditor editor(games, fileFor, plain);
        // By character "Game 10" comes before "Game 2", because 1 is less than 2, and "game 9"
        // comes last, because capitals come before small letters.
        EXPECT_EQ(Column(editor.CustomGamesList, 0), (QStringList{"Game 10", "Game 2", "game 9"}));
        editor.reject();
    }
}

TEST(GamesEditorWindow, WindowSettingsLastAndClosingWaitsForTheOpenMultiEdit)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    const std::vector<EditorGame> games = {EditorRow(Nes, "Alpha", 1), EditorRow(Nes, "Beta", 2)};
    const QString ini = GetMiscSettingsIniName();
    // The stale key shows whether the editor's own section is replaced as a whole, and the other
    // section whether the rest of the file is left alone.
    WriteFile(ini, "[Games Editor]\r\nStaleKey=1\r\n[Other]\r\nKept=1\r\n");
    {
        TFormConsCompGamesEditor editor(games, fileFor);
        // Only the systems of the listed games are offered, after "All Systems".
        EXPECT_EQ(ShownCaptions(editor.Systems), (QStringList{"All Systems", SystemDisplayName(Nes)}));
        editor.resize(900, 600);
        editor.CustomGamesList->setColumnWidth(2, 333);
        editor.ShowBiggerGamesListFont->setChecked(true);
        EXPECT_EQ(editor.CustomGamesList->font().pointSize(), 12);
        editor.SystemsHideScrollBarArea->setChecked(true);
        editor.CustomGamesList->selectAll();
        editor.EditField(-1);   // F6
        ASSERT_FALSE(editor.PanelEditSelected->isHidden());
        // The panel is dragged by its text, within the games panel.
        editor.show();
        QWidget *games = editor.PanelEditSelected->parentWidget();
        const QPoint start = editor.PanelEditSelected->pos();
        QLabel *handle = editor.LabelEditSelectedDrag;
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
        // The move is built by hand so that it carries a pressed left button and a position far
        // outside the window, up and to the left. The panel must stop at the corner (0, 0) of its
        // parent.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), handle->mapToGlobal(QPointF(-4000, -4000)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(editor.PanelEditSelected->pos(), QPoint(0, 0)) << start.x() << "," << start.y();
        EXPECT_TRUE(games->rect().contains(editor.PanelEditSelected->geometry().topLeft()));
        // Closing waits until the panel is confirmed or cancelled.
        editor.reject();
        EXPECT_TRUE(editor.isVisible());
        QTest::keyClick(editor.EditSelected_Manufacturer, Qt::Key_Escape);
        EXPECT_TRUE(editor.PanelEditSelected->isHidden());
        editor.reject();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(editor.SettingsError.isEmpty());
    }
    // The file is read again after the window is gone, so these are the values written on closing.
    const IniFile written(ini);
    EXPECT_FALSE(written.ValueExists("Games Editor", "StaleKey"));   // the section is written anew
    EXPECT_EQ(written.ReadInteger("Other", "Kept", 0), 1);
    EXPECT_EQ(written.ReadString("Games Editor", "WindowState", ""), "Normal");
    EXPECT_EQ(written.ReadInteger("Games Editor", "GamesListColumnWidth2", 0), 333);
    EXPECT_EQ(written.ReadInteger("Games Editor", "ShowBiggerGamesListFont", 0), 1);
    EXPECT_EQ(written.ReadInteger("Games Editor", "SystemsHideScrollBarArea", 0), 1);
    {
        TFormConsCompGamesEditor editor(games, fileFor);
        // A second editor on the same file must start with the width and both ticks the first one
        // left.
        EXPECT_EQ(editor.CustomGamesList->columnWidth(2), 333);
        EXPECT_TRUE(editor.ShowBiggerGamesListFont->isChecked());
        EXPECT_TRUE(editor.SystemsHideScrollBarArea->isChecked());
        // Its kept width, or the screen's where the kept one is wider (the test screen is narrow).
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        // The expected width is read from the file rather than taken as the 900 set above, since
        // showing the window may have changed it.
        EXPECT_EQ(editor.width(), std::min(screenWidth, written.ReadInteger("Games Editor", "ScreenWidth", 0)));
        // A read-only settings file is left as it is.
        QFile::setPermissions(ini, QFileDevice::ReadOwner);
        const QByteArray before = ReadFile(ini);
        // The changed width gives the editor something new to save, so an unchanged file means
        // that it did not write.
        editor.CustomGamesList->setColumnWidth(2, 100);
        editor.reject();
        EXPECT_EQ(ReadFile(ini), before);
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

namespace {

// The list's name stands in column 1. A null result is used as proof that a list has left a view,
// so a caller that goes straight on to select the item must know that it is there.
QTreeWidgetItem *ItemNamed(QTreeWidget *view, const QString &name)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(1) == name)
            return view->topLevelItem(i);
    return nullptr;
}

// The names in view order, used to compare the whole content of a view at once.
QStringList Names(QTreeWidget *view)
{
    QStringList names;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        names << view->topLevelItem(i)->text(1);
    return names;
}

// ZV_TEST_DATA_DIR has to be a string literal, since it is joined with the path when the code is
// compiled.
const QString SoftListHash = QStringLiteral(ZV_TEST_DATA_DIR "/softlists/hash");

}   // namespace

TEST(ConsCompSystemsEditor, HashFilesGiveNamesDescriptionsAndMediaKinds)
{
    QTemporaryDir dir;
    // The media kind from the file name without reading parts, else from the first part's name.
    const struct {
        const char *file;
        const char *xml;
        int kind;
    } cases[] = {
        {"msx1_flop.xml", "<softwarelist name=\"msx1_flop\" description=\"MSX1 &amp; disks\">\n<part name=\"cart\"/>\n", 3},
        {"plain.xml", "<softwarelist name=\"plain\" description=\"Plain\">\n<part name=\"cart\" interface=\"x\"/>\n", 1},
        {"socket.xml", "<softwarelist name=\"socket\">\n<part name=\"socket\" interface=\"x\"/>\n", 1},
        {"cd.xml", "<softwarelist name=\"cd\">\n<part name=\"cdrom1\" interface=\"x\"/>\n", 2},
        {"quik.xml", "<softwarelist name=\"quik\">\n<part name=\"quik\" interface=\"x\"/>\n<<garbage", 1},
        {"noparts.xml", "<softwarelist name=\"noparts\" description=\"None\">\n</softwarelist>\n", -1},
    };
    for (const auto &c : cases)
        WriteFile(dir.filePath(QString::fromLatin1(c.file)), QByteArray("<?xml version=\"1.0\"?>\n") + c.xml);
    // A valid file one level down, so a scan that went into sub-folders would return one list too
    // many.
    WriteFile(dir.filePath("sub/nested.xml"), "<softwarelist name=\"nested\">\n<part name=\"cart\"/>\n");
    const auto lists = TFormConsCompSystemsEditor::ScanHashFolder(dir.path());
    ASSERT_EQ(lists.size(), std::size(cases));   // not the sub-folder's file
    EXPECT_EQ(lists[0].Name, "cd");               // sorted by path
    for (const auto &c : cases) {
        // Cuts the four characters of ".xml"; every file here carries the name of the list inside
        // it.
        const QString name = QString::fromLatin1(c.file).chopped(4);
        const auto it = std::find_if(lists.begin(), lists.end(), [&name](const auto &l) { return l.Name == name; });
        ASSERT_NE(it, lists.end()) << c.file;
        EXPECT_EQ(it->MediaKind, c.kind) << c.file;
    }
    EXPECT_EQ(lists[1].Name, "msx1_flop");
    // The "&amp;" of the file must arrive as a plain "&".
    EXPECT_EQ(lists[1].Description, "MSX1 & disks");
    EXPECT_TRUE(lists[0].Description.isEmpty());   // none in the file
    EXPECT_TRUE(TFormConsCompSystemsEditor::ScanHashFolder(QString()).empty());
}

// The assignments file whose read failed (an input/output error) is not taken for none: OK leaves
// it as it is, and the error the editor gives says which file and why, the user told of it once.
TEST(ConsCompSystemsEditor, AFileNotReadIsKeptAndToldOnceWithWhy)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    const QByteArray text = "[" + SystemDisplayName(2).toUtf8() + "]\r\nnes\r\n";
    WriteFile(file, text);
    // Empties what earlier tests may have left, so the check at the end sees only messages from
    // this editor.
    TakeUntoldRefusedLinkWrites();
    // The editor has to be built while reading fails but closed after the failure is over. The
    // optional lets it outlive the inner block, so saving would be possible again and only the
    // editor's memory of the failed read holds it back.
    std::optional<TFormConsCompSystemsEditor> editor;
    {
        const FileReadFailsForTests failing(file);
        editor.emplace(SoftListHash, false);
    }
    // The value 1 is OK, the way of closing that normally saves.
    editor->done(1);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_TRUE(editor->SaveError.contains(QDir::toNativeSeparators(file))) << editor->SaveError.toStdString();
    EXPECT_TRUE(editor->SaveError.contains("could not be read: Input/output error.")) << editor->SaveError.toStdString();
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told again after the editor's error";
}

TEST(ConsCompSystemsEditor, AssignRemoveAndSaveOnlyOnOk)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    // A name that is not in the hash folder stays in the file.
    WriteFile(file, "[" + SystemDisplayName(2).toUtf8() + "]\r\ngone_list\r\n");
    int candidates = 0;
    // Lists without a known medium are not offered for assignment, so only the others count.
    for (const auto &l : TFormConsCompSystemsEditor::ScanHashFolder(SoftListHash))
        candidates += l.MediaKind != -1 ? 1 : 0;
    ASSERT_GE(candidates, 3);
    {
        TFormConsCompSystemsEditor editor(SoftListHash, false);
        EXPECT_EQ(editor.SoftListFilesNotAssigned->topLevelItemCount(), candidates);
        editor.SelectSystem(2);
        EXPECT_EQ(editor.SoftListAssignedToSystem->topLevelItemCount(), 0);   // gone_list is not shown
        ItemNamed(editor.SoftListFilesNotAssigned, "nes")->setSelected(true);
        // Selecting two rows before one call shows that assigning takes the whole selection.
        ItemNamed(editor.SoftListFilesNotAssigned, "segacd")->setSelected(true);
        editor.AssignSelected();
        EXPECT_EQ(Names(editor.SoftListAssignedToSystem).size(), 2);
        // An assigned list moves from one view to the other and is not offered twice.
        EXPECT_EQ(ItemNamed(editor.SoftListFilesNotAssigned, "nes"), nullptr);
        EXPECT_TRUE(editor.LabelSoftListAssignedToSystem->text().startsWith("  2 MAME software lists assigned to "));
        // Delete in the assigned view removes its selection.
        editor.SoftListAssignedToSystem->clearSelection();
        ItemNamed(editor.SoftListAssignedToSystem, "segacd")->setSelected(true);
        QTest::keyClick(editor.SoftListAssignedToSystem, Qt::Key_Delete);
        EXPECT_EQ(Names(editor.SoftListAssignedToSystem), QStringList{"nes"});
        EXPECT_NE(ItemNamed(editor.SoftListFilesNotAssigned, "segacd"), nullptr);
        editor.done(1);
        EXPECT_TRUE(editor.SaveError.isEmpty());
    }
    // The name that has no hash file was never shown, yet it is still in the file and stands
    // before the new one.
    EXPECT_EQ(LoadSoftwareListAssignment()[2], (QStringList{"gone_list", "nes"}));
    EXPECT_TRUE(IniFile(GetMiscSettingsIniName()).ReadSections().contains("Systems Editor"));
    {
        // Reopened: the assigned list is not offered again; Cancel keeps the file.
        const QByteArray before = ReadFile(file);
        TFormConsCompSystemsEditor editor(SoftListHash, false);
        EXPECT_EQ(editor.SoftListFilesNotAssigned->topLevelItemCount(), candidates - 1);
        editor.SelectSystem(2);
        EXPECT_EQ(Names(editor.SoftListAssignedToSystem), QStringList{"nes"});
        // The list is removed in the window only; closing with 2, which is Cancel, must leave the
        // file byte for byte as it was.
        editor.SoftListAssignedToSystem->topLevelItem(0)->setSelected(true);
        editor.RemoveSelected();
        editor.done(2);
        EXPECT_EQ(ReadFile(file), before);
    }
    {
        // Removing every list of every system drops the file on Ok.
        TFormConsCompSystemsEditor editor(SoftListHash, false);
        editor.SelectSystem(2);
        editor.SoftListAssignedToSystem->selectAll();
        editor.RemoveSelected();
        editor.done(1);
    }
    // selectAll reaches only what the view shows. The name without a hash file is not among it, so
    // it remains as the system's only entry.
    EXPECT_EQ(LoadSoftwareListAssignment()[2], QStringList{"gone_list"});
}

// The games and systems editors keep the size the user gave them: one kept on a larger screen
// opens whole inside this one, and one that fits keeps its size.
TEST(ConsoleToolWindows, AKeptSizeLargerThanTheScreenComesBackWhole)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    const std::vector<EditorGame> games = {EditorRow(Nes, "Alpha", 1)};
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first size is too large in both directions on any screen; the second is expected to fit
    // and must come back unchanged.
    for (const QSize kept : {QSize(area.width() * 3, area.height() * 2), QSize(600, 420)}) {
        SCOPED_TRACE(kept.width());
        // arg() fills every %1 and then every %2, so both sections get the same size.
        WriteFile(GetMiscSettingsIniName(), QString("[Games Editor]\r\nScreenWidth=%1\r\nScreenHeight=%2\r\n"
                                                    "[Systems Editor]\r\nScreenWidth=%1\r\nScreenHeight=%2\r\n")
                                                .arg(kept.width())
                                                .arg(kept.height())
                                                .toUtf8());
        TFormConsCompGamesEditor gamesEditor(games, fileFor);
        TFormConsCompSystemsEditor systemsEditor(SoftListHash, false);
        for (QWidget *editor : {static_cast<QWidget *>(&gamesEditor), static_cast<QWidget *>(&systemsEditor)}) {
            SCOPED_TRACE(editor->objectName().toStdString());
            if (kept.width() > area.width()) {
                // The window's own minimum goes first: on a screen smaller than that minimum it
                // may stay larger than the screen.
                EXPECT_LE(editor->width(), std::max(area.width(), editor->minimumWidth()));
                EXPECT_LE(editor->height(), std::max(area.height(), editor->minimumHeight()));
            } else {
                EXPECT_EQ(editor->size(), kept);
            }
        }
        gamesEditor.reject();
        systemsEditor.reject();
    }
}
