/*
 * Checks the arcade system chooser, the scan mode window and the plain functions behind them.
 * SelectSystemFacts say what each emulator has, SelectSystemOffers turns them into the systems a
 * purpose offers, and the chooser returns the selection as digits through Result() and its options
 * through Choices(). TakeSelectSystemChoices then writes those options into the settings and can
 * park the old scan values until RestoreParkedScanSettings puts them back. The window tests
 * measure both arrangements, which depend on global mode and look settings that have to be put
 * back afterwards. Manual lookup is tested here too, against files in a temporary folder.
 */
#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "ui/common/SmallDialogs.h"
#include "ui/gamefiles/uArcadeScanGamesMode.h"
#include "ui/gamefiles/uArcadeSelectSystem.h"
#include "common/ModeScopes.h"
#include "common/ProgramLookScopes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// MAME: emulator, list and missing-files record; Supermodel: emulator only; Daphne: emulator,
// list and record; Demul and DICE: emulator and list; HBMAME: list but no emulator.
SelectSystemFacts SampleFacts()
{
    SelectSystemFacts facts;
    for (int s : {1, 2, 3, 4, 6})
        facts.HasEmulator[size_t(s)] = true;
    for (int s : {1, 3, 4, 5, 6})
        facts.HasGamesList[size_t(s)] = true;
    for (int s : {1, 3})
        facts.HasMissFile[size_t(s)] = true;
    // HBMAME's list can be made but it has no emulator here, so list creation offers only MAME
    // until a test sets HasEmulator[5] as well.
    facts.CanCreateList[1] = facts.CanCreateList[5] = true;
    return facts;
}

// Joins the numbers of the offered systems in rising order, so systems 1, 3, 4 and 6 give "1346"
// and a single comparison covers all eight. An opener of -1 means the chooser was not opened from
// a particular system.
QString Offered(int purpose, int opener = -1)
{
    const SelectSystemFacts facts = SampleFacts();
    QString digits;
    for (int s = 1; s <= 8; ++s)
        if (SelectSystemOffers(purpose, s, opener, facts))
            digits += QString::number(s);
    return digits;
}

// Replaces the selection instead of adding to it. setSelected works on greyed items as well, which
// lets a test choose a row that a user could not click. Rows count from 0.
void Select(QListWidget *list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

}   // namespace

TEST(ArcadeSelectSystem, EachPurposeOffersItsEmulators)
{
    // The overlap of the emulators {1, 2, 3, 4, 6} and the games lists {1, 3, 4, 5, 6}; Supermodel
    // drops out for lack of a list and HBMAME for lack of an emulator.
    EXPECT_EQ(Offered(SelectSystemImageTools), QStringLiteral("1346")) << "set up and with a games list";
    EXPECT_EQ(Offered(SelectSystemCreateGamesLists), QStringLiteral("1")) << "set up, and its list can be made here";
    // Needs an emulator but no games list, which is why Supermodel is in; 4 and 6 are set up too
    // and are left out by the purpose itself.
    EXPECT_EQ(Offered(SelectSystemDefaultSettings), QStringLiteral("123")) << "no Demul, no DICE";
    EXPECT_EQ(Offered(SelectSystemRomsPaths), QStringLiteral("124")) << "no Daphne, no DICE";
    EXPECT_EQ(Offered(SelectSystemScanGames), QStringLiteral("1346"));
    // Systems 1 and 3 both have the record, so Daphne's absence is a rule of this purpose and not
    // a missing fact.
    EXPECT_EQ(Offered(SelectSystemScanMissing), QStringLiteral("1")) << "a missing-files record, never Daphne";
    // System 5 has no emulator in the sample facts and is offered all the same: for this purpose
    // the opener decides.
    EXPECT_EQ(Offered(SelectSystemSoftwareLists, 5), QStringLiteral("5")) << "only the opener's emulator";
    EXPECT_EQ(SelectSystemPurposeText(5), QStringLiteral("Scan MAME/Arcade Games With Missing ROMs/CHDs"));
    EXPECT_TRUE(SelectSystemPurposeText(7).isEmpty());
}

// Each purpose takes over only the options it shows. Image tools and default settings change
// nothing and park nothing, even when the choice is for this task only, while a software list
// takes the scan mode and the list mode but leaves the sets mode at 1.
TEST(ArcadeSelectSystem, ChoicesGoIntoSettingsAndTaskOnlyValuesComeBack)
{
    struct Case {
        int purpose;
        bool taskOnly;
        int scanMode, setsMode, listMode, devices;        // settings after OK
        // -1 means nothing is parked. When a task-only choice is parked, both old values are kept,
        // even if the purpose changes just one: the software lists row leaves the sets mode at 1
        // and still parks 0 and 1.
        int parkedScan, parkedSets;                       // parked for the task
        int restoredScan, restoredSets;                   // after the task
    };
    // Start: scan mode 0, sets mode 1, software lists 1, device sets 0. Chosen: scan 2, sets 2,
    // software lists 0, device sets on.
    const Case cases[] = {
        {SelectSystemCreateGamesLists, false, 2, 2, 0, 1, -1, -1, 2, 2},
        {SelectSystemCreateGamesLists, true, 2, 2, 0, 1, 0, 1, 0, 1},
        {SelectSystemScanGames, true, 2, 2, 1, 0, 0, 1, 0, 1},
        {SelectSystemSoftwareLists, true, 2, 1, 0, 0, 0, 1, 0, 1},
        {SelectSystemDefaultSettings, true, 0, 1, 1, 0, -1, -1, 0, 1},
        {SelectSystemImageTools, false, 0, 1, 1, 0, -1, -1, 0, 1},
    };
    for (const Case &c : cases) {
        // Fresh settings and parking for each row, so a value left by one case cannot satisfy the
        // next.
        MainIniSettings settings(false);
        settings.ScanGamesMode = 0;
        settings.ScanSetsModeMAME = 1;
        settings.CreateMAMESoftwareListGames = 1;
        settings.AddMAMEDeviceSetsWithNoROMs = 0;
        ScanTaskParking parking;
        // Filled by position: scan mode, task only, sets mode, software list mode, device sets.
        // Changing the order of the fields in SelectSystemChoices would silently change what this
        // test chooses.
        SelectSystemChoices chosen{2, c.taskOnly, 2, 0, true};
        TakeSelectSystemChoices(c.purpose, chosen, settings, parking);
        const std::string what = "purpose " + std::to_string(c.purpose) + (c.taskOnly ? " task only" : "");
        EXPECT_EQ(settings.ScanGamesMode, c.scanMode) << what;
        EXPECT_EQ(settings.ScanSetsModeMAME, c.setsMode) << what;
        EXPECT_EQ(settings.CreateMAMESoftwareListGames, c.listMode) << what;
        EXPECT_EQ(settings.AddMAMEDeviceSetsWithNoROMs, c.devices) << what;
        EXPECT_EQ(parking.ScanMode, c.parkedScan) << what;
        EXPECT_EQ(parking.ScanSetsModeMAME, c.parkedSets) << what;
        // With nothing parked this must leave the settings alone: the first case keeps its 2 and
        // 2. With 0 and 1 parked, the second case goes back to them. Afterwards the parking is
        // empty again, so old values cannot be restored twice.
        RestoreParkedScanSettings(settings, parking);
        EXPECT_EQ(settings.ScanGamesMode, c.restoredScan) << what;
        EXPECT_EQ(settings.ScanSetsModeMAME, c.restoredSets) << what;
        EXPECT_EQ(parking.ScanMode, -1) << what;
        EXPECT_EQ(parking.ScanSetsModeMAME, -1) << what;
    }
    EXPECT_EQ(ScanModeHint(1), QStringLiteral("Quick Scan (Search Files Only)"));
}

TEST(ArcadeSelectSystem, ListCreationChooserRowsOkAndAnswer)
{
    SelectSystemFacts facts = SampleFacts();
    facts.HasEmulator[5] = true;   // MAME and HBMAME can both be created
    TFormArcadeSelectSystem form(SelectSystemCreateGamesLists, -1, facts, SelectSystemChoices{});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select One or More Systems [Create MAME/Arcade Games List]"));
    QListWidget *list = form.SystemsListView;
    ASSERT_EQ(list->count(), 9) << "All Systems, then the eight emulators";
    EXPECT_TRUE(form.MAMESoftwareListBox->isVisibleTo(&form));
    EXPECT_TRUE(form.AddMAMEDeviceSetWithNoROMs->isVisibleTo(&form));
    EXPECT_TRUE(form.ScanMAMESetsBox->isVisibleTo(&form));

    EXPECT_FALSE(form.ButtonOk->isEnabled()) << "nothing chosen";
    // Row 0 is All Systems here, so a row's number equals its system's number, and row 2 is
    // Supermodel.
    Select(list, {2});
    EXPECT_FALSE(form.ButtonOk->isEnabled()) << "Supermodel's list cannot be made: greyed";
    Select(list, {1});
    EXPECT_TRUE(form.ButtonOk->isEnabled());
    EXPECT_EQ(form.Result(), 1);
    Select(list, {1, 2, 5});
    EXPECT_TRUE(form.ButtonOk->isEnabled()) << "several rows";
    // The result holds one decimal digit per system: rows 1, 2 and 5 are selected, 2 is greyed,
    // and 1 and 5 read together make 15.
    EXPECT_EQ(form.Result(), 15) << "greyed rows are left out of the digits";
    Select(list, {0});
    EXPECT_EQ(form.Result(), 15) << "All Systems: every offered emulator";
}

TEST(ArcadeSelectSystem, SingleChoicePurposes)
{
    SelectSystemFacts facts = SampleFacts();
    facts.Titles[1] = QStringLiteral("Mame");
    SelectSystemChoices start;
    // Starts with software lists disabled. A task that creates such a list would have nothing to
    // do, so Ok stays off until another mode is picked.
    start.SoftwareListMode = 0;
    TFormArcadeSelectSystem lists(SelectSystemSoftwareLists, 1, facts, start);
    EXPECT_EQ(lists.windowTitle(),
              QStringLiteral("Select a Scan Mode and a Software List Mode [Create Software Games List]"));
    ASSERT_EQ(lists.SystemsListView->count(), 8) << "no All Systems row for one choice";
    EXPECT_TRUE(lists.SystemsListView->item(0)->isSelected()) << "the opener's emulator";
    EXPECT_EQ(lists.LabelSystemTitle->text(), QStringLiteral("MAME"));
    EXPECT_FALSE(lists.ButtonOk->isEnabled()) << "software lists disabled";
    // findChildren gives the buttons in the order they were added, so index 1 is the second radio
    // button, whose mode is 1 as Choices() confirms below.
    lists.MAMESoftwareListBox->findChildren<QRadioButton *>().at(1)->click();
    EXPECT_TRUE(lists.ButtonOk->isEnabled());
    // Without the All Systems row everything moves up by one: row 0 is system 1, and this row 1 is
    // system 2.
    EXPECT_FALSE(lists.SystemsListView->item(1)->flags() & Qt::ItemIsEnabled) << "others cannot be chosen";
    EXPECT_EQ(lists.Result(), 1);
    EXPECT_EQ(lists.Choices().SoftwareListMode, 1);

    TFormArcadeSelectSystem settings(SelectSystemDefaultSettings, -1, facts, SelectSystemChoices{});
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("Select a System [Emulator Default Settings]"));
    EXPECT_FALSE(settings.ScanModeBox->isVisibleTo(&settings));
    EXPECT_FALSE(settings.LabelMultiSelect->isVisibleTo(&settings));
    EXPECT_TRUE(settings.SystemsListView->item(0)->isSelected() && settings.ButtonOk->isEnabled())
        << "without an opener the first system offered is chosen, so the row shown as current is the one Ok takes";
    EXPECT_EQ(settings.Result(), 1);
}

TEST(ArcadeSelectSystem, GameManualLookupOrder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    // The lambda returns nothing, as ASSERT_TRUE requires, and makes the parent folders first
    // because QFile::open does not.
    auto touch = [&](const QString &name) {
        QDir().mkpath(QFileInfo(folder + name).path());
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    };
    touch(QStringLiteral("sf2.pdf"));
    touch(QStringLiteral("manuals/SF2CE.PDF"));
    touch(QStringLiteral("nes/manuals/smb.pdf"));
    // Lies in the top folder as bait for two cases that must find nothing: the software set of the
    // same name, and "../mslug", which would lead back to this file from the manuals folder.
    touch(QStringLiteral("mslug.pdf"));
    struct Case {
        // An empty parent or list means the game has none, and an empty expected value means that
        // no manual may be found.
        const char *set, *parent, *list, *expected;
    };
    const Case cases[] = {
        {"sf2", "", "", "sf2.pdf"},
        {"sf2ce", "sf2", "", "manuals/SF2CE.PDF"},     // own manual before the parent's, any case
        {"sf2ua", "sf2", "", "sf2.pdf"},               // a clone falls back to its parent
        {"smb", "", "nes", "nes/manuals/smb.pdf"},     // inside the software list's folder
        {"mslug", "", "nes", ""},                      // not the arcade manual of that name
        {"../mslug", "", "", ""},                      // never outside the folder
        {"zzz", "", "", ""},
    };
    for (const Case &c : cases) {
        // The answer is the full path with the name spelled as on disk: asking for "sf2ce" gives
        // "SF2CE.PDF".
        const QString found = LocateGameManual(folder, QString::fromLatin1(c.set), QString::fromLatin1(c.parent),
                                               QString::fromLatin1(c.list));
        EXPECT_EQ(found, *c.expected ? folder + QString::fromLatin1(c.expected) : QString()) << c.set;
    }
    // With no folder given there is nothing to search, even for a set whose manual was found
    // above.
    EXPECT_TRUE(LocateGameManual(QString(), QStringLiteral("sf2"), QString(), QString()).isEmpty());
}

TEST(ArcadeSelectSystem, ScanModeWindowStartsFromTheSettingsAndShowsTheChoiceBold)
{
    // The values go in through the constructor and are read back from the controls, so each one
    // has to survive the way through its button group or check box.
    SelectSystemChoices start;
    start.ScanMode = 2;
    start.ScanSetsModeMAME = 1;
    start.SoftwareListMode = 0;
    start.AddDeviceSets = true;
    TFormArcadeScanGamesMode form(start);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Scan Games Mode (MAME and Arcade only)"));
    {
        // The title bar shows the whole title: the bold title with the icon and three buttons.
        QFont bold = form.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Room beside the title for the icon and buttons, growing with the font: at a metrics
        // height of 20 it is 6 * 20 + 40 = 160 pixels.
        EXPECT_GE(form.width(), metrics.horizontalAdvance(form.windowTitle()) + 6 * metrics.height() + 40);
        EXPECT_GE(form.width(), 380) << "never narrower than the design";
    }
    // The pointer is null in this window, so Choices() has to do without the box; it then reports
    // ForThisTaskOnly as false, checked below.
    EXPECT_EQ(form.Boxes.ScanModeCurrentTaskOnly, nullptr) << "no For This Task Only here";
    SelectSystemChoices read = form.Boxes.Choices();
    EXPECT_EQ(read.ScanMode, 2);
    EXPECT_EQ(read.ScanSetsModeMAME, 1);
    EXPECT_EQ(read.SoftwareListMode, 0);
    EXPECT_TRUE(read.AddDeviceSets);
    EXPECT_FALSE(read.ForThisTaskOnly);
    // The group's button ids are the scan mode values themselves, so button 1 stands for ScanMode
    // 1.
    QAbstractButton *quick = form.Boxes.ScanModes->button(1);
    quick->click();
    EXPECT_EQ(form.Boxes.Choices().ScanMode, 1);
    EXPECT_TRUE(quick->font().bold());
    EXPECT_FALSE(form.Boxes.ScanModes->button(2)->font().bold()) << "only the chosen mode is bold";
}

// The software-list box of both windows: "?" shows the help, the link opens the list customiser.
TEST(ArcadeSelectSystem, SoftwareListBoxHelpAndCustomiseLink)
{
    int help = 0;
    int customize = 0;
    // The hooks are shared by both windows rather than given to either constructor, which is why
    // one assignment serves the chooser and the scan mode window.
    SoftwareListBoxHooks() = {[&help] { ++help; }, [&customize] { ++customize; }};
    TFormArcadeSelectSystem chooser(SelectSystemSoftwareLists, 1, SampleFacts(), SelectSystemChoices());
    TFormArcadeScanGamesMode scanMode{SelectSystemChoices()};
    // The controls are looked up by object name, so the same steps work on two unrelated window
    // classes, and renaming either control breaks the lookup.
    for (QWidget *form : {static_cast<QWidget *>(&chooser), static_cast<QWidget *>(&scanMode)}) {
        auto *button = form->findChild<QPushButton *>(QStringLiteral("ButtonSoftwareListHelp"));
        auto *link = form->findChild<QLabel *>(QStringLiteral("LabelCustomizeSoftwareLists"));
        ASSERT_TRUE(button && link);
        EXPECT_EQ(button->toolTip(), QStringLiteral("What is this ?"));
        EXPECT_TRUE(link->text().contains(QStringLiteral("customize, disable software lists you don't want")));
        button->click();
        // Emits the label's signal directly, because a real click would have to hit the link's
        // place in the laid-out text.
        Q_EMIT link->linkActivated(QStringLiteral("customize"));
    }
    // One call from each window; a window that ignored the hook would leave the count at 1.
    EXPECT_EQ(help, 2);
    EXPECT_EQ(customize, 2);
    // The lambdas hold references to the two local counters, so the shared hooks must be emptied
    // before these go out of scope.
    SoftwareListBoxHooks() = {};
}

// On the large screen both windows' texts and buttons take the large font and sizes like the
// other windows of that mode.
TEST(ArcadeSelectSystem, WindowsTakeTheLargeScreenSizes)
{
    // Both windows are built while the large mode is on, and the old value is put back at once;
    // the sizes checked below must therefore have been fixed during construction.
    const quint8 was = UltraHD4KMode;
    UltraHD4KMode = 1;
    TFormArcadeScanGamesMode scanMode{SelectSystemChoices()};
    TFormArcadeSelectSystem chooser(SelectSystemDefaultSettings, 1, SampleFacts(), SelectSystemChoices());
    UltraHD4KMode = was;
    EXPECT_GE(scanMode.width(), 710);
    struct Case {
        QDialog *window;
        QPushButton *ok, *cancel;
        // One widget that carries text, a radio button in one window and the list in the other, to
        // show that the large font reaches the contents and not only the dialog.
        QWidget *text;
    } cases[] = {
        {&scanMode, scanMode.ButtonOk, scanMode.ButtonCancel, scanMode.Boxes.ScanModes->button(1)},
        {&chooser, chooser.ButtonOk, chooser.ButtonCancel, chooser.SystemsListView},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        EXPECT_EQ(c.window->font().pointSize(), 16);
        EXPECT_EQ(c.text->font().pointSize(), 16);
        for (QPushButton *button : {c.ok, c.cancel}) {
            EXPECT_EQ(button->font().pointSize(), 16) << button->text().toStdString();
            EXPECT_EQ(button->size(), QSize(168, 45)) << button->text().toStdString();
        }
    }
}

// The chooser shows every emulator whole, three a row in three rows, without a scroll bar: 48-pixel
// icons, and in the large-screen mode the 128-pixel tiles of 156 by 179 of that mode's other arcade
// emulator selectors.
TEST(ArcadeSelectSystem, EveryEmulatorShowsWholeInBothModes)
{
    // The two purposes cover both list lengths: creating games lists has nine entries with All
    // Systems, default settings has eight without it.
    for (const int large : {0, 1})
        for (const int purpose : {SelectSystemCreateGamesLists, SelectSystemDefaultSettings}) {
            SCOPED_TRACE(std::string(large ? "large" : "normal") + " purpose " + std::to_string(purpose));
            // Lives until the end of the pass, so showing and laying out the window fall within
            // its scope as well as the construction.
            const UltraHDModeScope mode(large);
            TFormArcadeSelectSystem chooser(purpose, 1, SampleFacts(), SelectSystemChoices());
            chooser.show();
            QApplication::processEvents();
            const QListWidget *list = chooser.SystemsListView;
            EXPECT_EQ(list->iconSize(), large ? QSize(128, 128) : QSize(48, 48));
            EXPECT_EQ(list->gridSize(), large ? QSize(156, 179) : QSize(96, 84));
            EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            // Cells in one row share their top edge, so the number of different tops is the number
            // of rows. Nine entries fill three rows of three, and eight make 3 + 3 + 2, so both
            // purposes must give 3.
            std::set<int> rows;
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem *item = list->item(i);
                const QRect cell = list->visualItemRect(item);
                EXPECT_TRUE(list->viewport()->rect().contains(cell)) << item->text().toStdString() << " is cut";
                // Leaves 6 pixels beside the name inside its grid cell: a name may take up to 90
                // pixels of the normal 96 and 150 of the large 156.
                EXPECT_LE(list->fontMetrics().horizontalAdvance(item->text()) + 6, list->gridSize().width())
                    << item->text().toStdString();
                rows.insert(cell.top());
            }
            EXPECT_EQ(rows.size(), 3u);
        }
}

// The scan mode window at night: every radio button's mark is seen whole, the unticked ones too,
// in both arrangements; the large one gives each choice a check row of 36 pixels with its large
// mark, its note right under it, and keeps close to its 710 by 811 with every control whole.
TEST(ArcadeSelectSystem, ScanModeChoicesAreLargeAndSeenAtNight)
{
    const ProgramLookScope look(true);
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large" : "normal");
        const UltraHDModeScope mode(large);
        TFormArcadeScanGamesMode form{SelectSystemChoices()};
        form.show();
        QApplication::processEvents();
        // The normal arrangement is held to the style's own indicator width, so the test follows
        // whatever style is in use; the large one has a fixed mark of 23 pixels.
        const int mark = large ? 23 : form.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
        for (QButtonGroup *group : {form.Boxes.ScanModes, form.Boxes.SetModes, form.Boxes.ListModes})
            for (QAbstractButton *radio : group->buttons()) {
                SCOPED_TRACE(radio->text().toStdString());
                const QRect seen = VisibleMark(radio);
                // Measures what can actually be seen of the mark, since a mark in the background's
                // colour would have the right size and still be lost at night. One pixel less than
                // the nominal size is accepted, so 22 will do for 23.
                EXPECT_GE(seen.width(), mark - 1) << (radio->isChecked() ? "ticked" : "unticked");
                EXPECT_GE(seen.height(), mark - 1);
                if (large) {
                    EXPECT_GE(radio->height(), 36);
                }
            }
        const QRect box = VisibleMark(form.Boxes.AddMAMEDeviceSetWithNoROMs);
        EXPECT_GE(box.height(), large ? 21 : 9) << "the device-sets box";
        // The remaining checks concern measures that only the large arrangement promises.
        if (!large)
            continue;
        EXPECT_GE(form.Boxes.AddMAMEDeviceSetWithNoROMs->height(), 36);
        // A note belongs to the choice above it.
        QAbstractButton *full = form.Boxes.ScanModes->button(0);
        // Kept in a named list because the iterator found below points into it.
        const QList<QLabel *> labels = form.Boxes.ScanModeBox->findChildren<QLabel *>();
        const auto note = std::find_if(labels.begin(), labels.end(),
                                       [](QLabel *l) { return l->text().startsWith(QLatin1String("(validate")); });
        ASSERT_NE(note, labels.end());
        // QRect::bottom() is the last pixel inside the rectangle, so the next one is the first
        // free line: a button at y 10 with height 36 ends at 45, and its note starts at 46.
        EXPECT_EQ((*note)->y(), full->geometry().bottom() + 1);
        EXPECT_EQ(form.width(), 710);
        EXPECT_GE(form.height(), 811);
        // Allows an eighth more than the design; in whole numbers 811 * 9 / 8 is 912.
        EXPECT_LE(form.height(), 811 * 9 / 8) << "the window keeps close to its size";
        // If the layout needed more height than the window has, some controls would be squeezed or
        // cut.
        EXPECT_LE(form.minimumSizeHint().height(), form.height()) << "every control whole";
    }
}
