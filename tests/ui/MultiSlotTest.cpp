/*
 * Tests how several selected arcade games are put into the cartridge slots of one machine and run
 * together. The fixture points the global ProgramFolder at a temporary folder and writes the game
 * lists and the machine table there. SelectMultiSlotGames filters the request's games, offers them
 * in a window and turns the accepted order into arguments; a callback stands in for the user,
 * returning 1 to accept or 2 to abort. Other tests pass such a choice to RunArcadeGame through a
 * recording host, press real keys in a shown window, or supply MAME's own slot count.
 */
#include "arcade/ArcadeLauncher.h"
#include "arcade/ArcadeMultiSlot.h"
#include "ui/arcade/uArcadeMultiSlotGames.h"
#include "common/TestFiles.h"

#include "core/DataPaths.h"
#include "core/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTest>
#include <QTemporaryDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/RecordedMessages.h"

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace multi_slot_test {

// A record that qualifies for a Neo-Geo slot once its set is in the list. Tests copy it and change
// one property, so a refusal can be put down to that property.
GameRecord NeoGeoGame(const QString &set)
{
    GameRecord g;
    g.ArcadeSystem = 1;
    g.GameKind = 0;
    g.IconType = 0;   // an available parent
    g.SetName = set;
    g.Title = set + " title";
    g.DriverName = "neogeo/neogeo.cpp";
    g.BiosName = "neogeo";
    return g;
}

// Each test gets its own fixture object and so its own folder. A test may therefore rewrite the
// machine table without affecting the next one.
class MultiSlotTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString savedFolder;

    void SetUp() override
    {
        savedFolder = ProgramFolder;
        // Changed before any file is written, because the path functions below take no folder and
        // have to lead into the temporary one.
        ProgramFolder = dir.path() + "/";
        // Lists ng1 to ng8 as Neo-Geo sets that may take a slot, two more than the largest machine
        // below holds, so the limit can be seen at work.
        QByteArray list;
        for (int i = 1; i <= 8; ++i)
            list += "ng" + QByteArray::number(i) + "=1\r\n";
        WriteFile(GetMulticartIniFile(1, "neogeo", true), list);
        WriteFile(GetMulticartIniFile(1, "stv", true), "shienryu=1\r\nsokyugrt=1\r\n");
        // Two usable machines, with 6 and 4 slots. The key "blank" has no record and must be
        // skipped, and [lastused] makes the 6-slot machine the one first offered.
        WriteFile(GetMultiSlotMachinesFile(1),
              "[neogeo]\r\nneogeo=<title>Neo-Geo MV-6F/><year>1990/><slots>6/>\r\n"
              "ng_mv4f=<title>Neo-Geo MV-4F/><year>1990/><slots>4/>\r\nblank=\r\n[lastused]\r\nneogeo=neogeo\r\n");
    }
    // ProgramFolder is global, so it would go on pointing at a deleted folder if it were not put
    // back.
    void TearDown() override { ProgramFolder = savedFolder; }

    // Asks for ng1 up to the given number, in that order. The icon and slot-count callbacks stay
    // unset, so tests using this request as it is also cover running without them.
    MultiSlotRequest NeoGeoRequest(int games, const QString &build = "0.251")
    {
        MultiSlotRequest r;
        r.machine = "neogeo";
        r.buildText = build;
        for (int i = 1; i <= games; ++i)
            r.selected.append(NeoGeoGame("ng" + QString::number(i)));
        return r;
    }
};

// Tries one departure at a time from a record that qualifies: not in the list, the BIOS itself,
// unavailable, from a software list, or from another arcade system.
TEST_F(MultiSlotTest, WhichSelectedGamesTakeASlot)
{
    // Holds a Neo-Geo and an ST-V set but not pc_smb, which still qualifies for playch10 below:
    // that machine goes by the driver and not by this list.
    const QHash<QString, QString> list{{"mslug", "1"}, {"shienryu", "1"}};
    GameRecord neo = NeoGeoGame("mslug");
    GameRecord pcb = neo;
    // Even with no BIOS name the game takes a slot, because its driver is one of those accepted
    // for neogeo.
    pcb.BiosName.clear();
    pcb.DriverName = "neogeo/neopcb.cpp";
    GameRecord notListed = NeoGeoGame("kof98");
    GameRecord bios = NeoGeoGame("neogeo");
    bios.SetName = "neogeo";
    GameRecord missing = neo;
    missing.IconType = 4;   // not available
    GameRecord softList = neo;
    softList.SoftwareList = "neocd";
    GameRecord hbmame = neo;
    hbmame.ArcadeSystem = 5;
    GameRecord stv;
    stv.ArcadeSystem = 1;
    stv.IconType = 1;
    stv.SetName = "shienryu";
    stv.DriverName = "sega/stv.cpp";
    GameRecord stvBios = stv;
    stvBios.SetName = "stvbios";
    GameRecord pc10;
    pc10.ArcadeSystem = 1;
    pc10.IconType = 0;
    pc10.SetName = "pc_smb";
    pc10.DriverName = "nintendo/playch10.cpp";
    GameRecord pc10Bios = pc10;
    pc10Bios.SetName = "playch10";
    struct Case {
        const char *machine;
        // A reference, so the records above must live as long as the table; they are locals of the
        // same test.
        const GameRecord &game;
        bool takes;
    } cases[] = {
        {"neogeo", neo, true},      {"neogeo", pcb, true},          {"neogeo", notListed, false},
        {"neogeo", bios, false},    {"neogeo", missing, false},     {"neogeo", softList, false},
        {"neogeo", hbmame, false},  {"stv", stv, true},             {"stv", stvBios, false},
        {"playch10", pc10, true},   {"playch10", pc10Bios, false},  {"megatech", pc10, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QualifiesForMultiSlot(c.machine, 1, c.game, list), c.takes) << c.machine << " " << c.game.SetName.toStdString();
}

TEST_F(MultiSlotTest, SlotsFollowTheChosenMachine)
{
    int shown = 0;
    // Eight games offered, six taken (the default machine's slots); a 4-slot machine greys two.
    // Each title shows the game's status icon.
    MultiSlotRequest request = NeoGeoRequest(8);
    // Records the order of the icon requests. With eight games offered it must end at ng6, which
    // shows that games beyond the slots are left out before their icons are fetched.
    QStringList iconsAsked;
    request.gameIcon = [&iconsAsked](const GameRecord &game) {
        iconsAsked << game.SetName;
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        return QIcon(picture);
    };
    // And its driver status picture in the last column.
    request.statusPicture = [](const GameRecord &game) {
        QPixmap picture(16, 16);
        picture.fill(Qt::green);
        return game.SetName == "ng2" ? QIcon() : QIcon(picture);
    };
    // The machines the list holds show theirs too.
    request.machineIcon = [](const QString &machine) {
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        return machine == "neogeo" ? QIcon(picture) : QIcon();
    };
    // The callback gets the filled window in place of a user and its return value decides the
    // outcome. Its checks run inside this call, so shown is counted to prove that it ran at all.
    const MultiSlotChoice choice = SelectMultiSlotGames(nullptr, request, [&](TFormArcadeMultiSlotGames &w) {
        ++shown;
        EXPECT_EQ(w.GameCount(), 6);
        EXPECT_EQ(iconsAsked, (QStringList{"ng1", "ng2", "ng3", "ng4", "ng5", "ng6"}));
        for (int i = 0; i < w.GameCount(); ++i)
            EXPECT_FALSE(w.GamesList->topLevelItem(i)->icon(1).isNull()) << "slot " << i + 1;
        EXPECT_FALSE(w.GamesList->topLevelItem(0)->icon(7).isNull());
        EXPECT_TRUE(w.GamesList->topLevelItem(1)->icon(7).isNull()) << "an unknown status has no picture";
        EXPECT_FALSE(w.MultiSlotMachines->topLevelItem(0)->icon(0).isNull()) << "neogeo is listed";
        EXPECT_TRUE(w.MultiSlotMachines->topLevelItem(1)->icon(0).isNull()) << "ng_mv4f is not";
        EXPECT_EQ(w.SlotCount(), 6);
        EXPECT_TRUE(w.LabelHelpText->text().contains("(6 slots max)")) << w.LabelHelpText->text().toStdString();
        // isVisibleTo asks whether the button would show if the window did, so the answer does not
        // depend on the window being on screen.
        EXPECT_TRUE(w.ButtonChangePanelNeoGeoMVS->isVisibleTo(&w));
        EXPECT_EQ(w.MultiSlotMachines->topLevelItemCount(), 2) << "a machine without a record is skipped";
        // While the machine panel is open Ok is disabled, so the slots cannot be confirmed halfway
        // through a change of machine; AcceptMachine enables it again.
        w.ShowMachinePanel();
        EXPECT_FALSE(w.ButtonOk->isEnabled());
        w.MultiSlotMachines->setCurrentItem(w.MultiSlotMachines->topLevelItem(1));
        w.AcceptMachine();
        EXPECT_TRUE(w.ButtonOk->isEnabled());
        EXPECT_EQ(w.SlotCount(), 4);
        EXPECT_TRUE(w.LabelHelpText->text().contains("(4 slots max)")) << "the help line names the chosen machine's slots";
        // Item 4 is the fifth game, the first without a slot on a 4-slot machine. It is greyed and
        // not removed, so it can still be moved up.
        EXPECT_EQ(w.GamesList->topLevelItem(4)->foreground(1).color(), QColor(0x80, 0x80, 0x80));
        // The last game moved down and the first moved up stay where they are.
        w.GamesList->topLevelItem(5)->setSelected(true);
        w.MoveSelected(1);
        EXPECT_EQ(w.GamesList->topLevelItem(5)->text(2), "ng6");
        // setSelected adds to the selection, so the old one is cleared first; otherwise the move
        // would apply to both rows.
        w.GamesList->clearSelection();
        w.GamesList->topLevelItem(0)->setSelected(true);
        w.MoveSelected(-1);
        // The upward move before this had no effect, so this one gives ng2, ng1, ng3, ng4, ng5,
        // ng6. Removing item 2 then takes out ng3, and ng4 becomes slot 3.
        w.MoveSelected(1);   // ng1 into slot 2
        w.GamesList->clearSelection();
        w.GamesList->topLevelItem(2)->setSelected(true);
        w.RemoveSelected();   // ng3 leaves; slots renumbered
        EXPECT_EQ(w.GamesList->topLevelItem(2)->text(0), "3");
        return 1;
    });
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(choice.used);
    EXPECT_EQ(choice.machine, "ng_mv4f");
    // The list now reads ng2, ng1, ng4, ng5, ng6. The first four fill the slots of ng_mv4f and
    // ng6, the fifth, is left out of the arguments.
    EXPECT_EQ(choice.arguments, (QStringList{"ng_mv4f", "-cart1", "ng2", "-cart2", "ng1", "-cart3", "ng4", "-cart4", "ng5"}));
    EXPECT_EQ(choice.slotTitles.size(), 4);
    // The accepted machine is written back under [lastused], in place of the neogeo entry the
    // fixture put there.
    EXPECT_TRUE(ReadFile(GetMultiSlotMachinesFile(1)).contains("[lastused]\r\nneogeo=ng_mv4f")) << ReadFile(GetMultiSlotMachinesFile(1)).constData();

    // Abort ends the run; build 0.153, one qualifying game or a file without the section.
    EXPECT_TRUE(SelectMultiSlotGames(nullptr, NeoGeoRequest(2), [](TFormArcadeMultiSlotGames &) { return 2; }).aborted);
    shown = 0;
    // The comma expression counts the call and then returns 1, so a window that does open is
    // accepted at once.
    const auto count = [&](TFormArcadeMultiSlotGames &) { return ++shown, 1; };
    EXPECT_FALSE(SelectMultiSlotGames(nullptr, NeoGeoRequest(3, "0.153"), count).used);
    EXPECT_FALSE(SelectMultiSlotGames(nullptr, NeoGeoRequest(1), count).used);
    EXPECT_EQ(shown, 0);
    // Two games and build 0.154 are the smallest values that open the window; the calls above fall
    // one short on either side.
    EXPECT_TRUE(SelectMultiSlotGames(nullptr, NeoGeoRequest(2, "0.154"), count).used);
    EXPECT_EQ(shown, 1);

    // Replaces the table with one that has no [lastused] section, so accepting a machine has to
    // create the section and not just change a line in it.
    WriteFile(GetMultiSlotMachinesFile(1), "[neogeo]\r\nng_mv2f=<title>Neo-Geo MV-2F/><year>1990/><slots>2/>\r\n");
    SelectMultiSlotGames(nullptr, NeoGeoRequest(2), [](TFormArcadeMultiSlotGames &w) {
        w.MultiSlotMachines->setCurrentItem(w.MultiSlotMachines->topLevelItem(0));
        w.AcceptMachine();
        return 1;
    });
    EXPECT_EQ(ReadLastUsedMultiSlotMachine(GetMultiSlotMachinesFile(1)), "ng_mv2f") << "the section is added when missing";
}

// The request names the machine "stv", but the command line starts with "stvbios", the set MAME
// has to be given. The choice is then passed through a whole run to check that it replaces the
// single game.
TEST_F(MultiSlotTest, StvRunsWithItsBiosAndTheBoxListsTheSlots)
{
    MultiSlotRequest r;
    r.machine = "stv";
    r.buildText = "0.251";
    for (const char *set : {"shienryu", "sokyugrt"}) {
        GameRecord g;
        g.ArcadeSystem = 1;
        g.IconType = 0;
        g.SetName = set;
        g.Title = QString(set) + " title";
        g.DriverName = "sega/stv.cpp";
        r.selected.append(g);
    }
    const MultiSlotChoice choice = SelectMultiSlotGames(nullptr, r, [](TFormArcadeMultiSlotGames &) { return 1; });
    EXPECT_EQ(choice.machine, "stv");
    EXPECT_EQ(choice.arguments, (QStringList{"stvbios", "-cart1", "shienryu", "-cart2", "sokyugrt"}));

    // The run takes the slots instead of the game, and the confirmation box lists them.
    struct Host : ArcadeLaunchHost {
        MultiSlotChoice choice;
        QList<ArcadeMessage> messages;
        QList<ArcadeCommand> runs;
        int ShowMessage(const ArcadeMessage &m) override { return messages.append(m), 6; }
        int RunGameProcess(const ArcadeCommand &c, int) override { return runs.append(c), 0; }
        // Hides the free function of the same name inside Host, and gives out the stored choice
        // for "stv" alone, so a request for another machine word would leave the run without
        // slots.
        MultiSlotChoice SelectMultiSlotGames(int, const QString &machine) override
        {
            return machine == "stv" ? choice : MultiSlotChoice();
        }
    } host;
    host.choice = choice;
    const QString mame = dir.filePath("mame/mame");
    WriteFile(mame, "#!/bin/sh\n");
    ArcadeRunEmulators emus;
    // Index 1 matches the request's arcadeSystem, which selects the emulator for the run.
    emus.file[1] = mame;
    emus.version[1] = "MAME v0.251";
    ArcadeRunSettings settings;
    ArcadeRunRequest request;
    request.game.arcadeSystem = 1;
    // The request names a single game. The arguments found in the recorded command must
    // nevertheless be the whole slot list.
    request.game.setName = "shienryu";
    request.game.driver = "sega/stv.cpp";
    request.game.availability = 1;
    request.arcadeFolder = dir.path() + "/arcade/";
    RunArcadeGame(request, emus, settings, host);
    // An ASSERT, because the next line reads runs[0], which an empty list does not have.
    ASSERT_EQ(host.runs.size(), 1);
    EXPECT_EQ(host.runs[0].arguments, choice.arguments);
    ASSERT_FALSE(host.messages.isEmpty());
    const ArcadeMessage &box = host.messages[0];
    EXPECT_EQ(box.title, "Sega Titan Video Game System");
    EXPECT_EQ(box.iconKind, 5);
    // The box numbers the slots with two digits and lists the titles in slot order, one to a line.
    EXPECT_TRUE(box.PlainText().contains("01 shienryu title\r\n02 sokyugrt title\r\n")) << box.PlainText().toStdString();
    EXPECT_FALSE(box.PlainText().contains("WARNING")) << "each slot's game has its own state";
}

// Keys and buttons as a user meets them in the shown window: a moved game stays selected across
// its whole row (every column, as a click selects it), the list keeps the keys after a move and a
// remove, and once a Neo-Geo machine is chosen or the choice cancelled, by button or by Enter in
// the machine list, Enter confirms the slots; it never reaches "Move Up", the next control.
TEST_F(MultiSlotTest, MovedGameStaysWhollySelectedAndEnterConfirmsAfterAMachineChoice)
{
    // The one selected row, every column of it (what the list paints as selected).
    const auto wholeRowSelected = [](const QTreeWidget *list, int row) {
        // selectedRows reports a row just when all its columns are selected, so a half-selected
        // row gives an empty list. Comparing the complete list also rules out a second selected
        // row.
        return list->selectionModel()->selectedRows() == QModelIndexList{list->model()->index(row, 0)};
    };
    const auto order = [](const TFormArcadeMultiSlotGames &w) { return w.SlotSets(); };
    enum class Choose { OkButton, EnterInList, CancelButton };
    // A new window for each way of leaving the machine panel, so that focus and order left by one
    // cannot help the next.
    for (const Choose choose : {Choose::OkButton, Choose::EnterInList, Choose::CancelButton}) {
        SCOPED_TRACE(choose == Choose::OkButton ? "Ok" : choose == Choose::EnterInList ? "Enter in the machine list" : "Cancel");
        TFormArcadeMultiSlotGames w;
        w.SetMachine("neogeo", 6);
        for (const char *set : {"ng1", "ng2", "ng3", "ng4"})
            w.AddGame(NeoGeoGame(set));
        // Naming "neogeo" makes the first machine the current one, which is why a single Down key
        // later reaches the 4-slot machine.
        w.SetNeoGeoMachines(ReadMultiSlotMachines(GetMultiSlotMachinesFile(1)), "neogeo");
        w.show();
        w.activateWindow();
        // focusWidget() is null while no window of the program is active, so the key presses below
        // would have no target. The wait ends as soon as the window is active; 60 seconds is the
        // upper bound.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
        QTreeWidget *list = w.GamesList;
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));

        // Sent to whatever has the focus and not to the list by name, so a lost focus makes the
        // test fail as it would fail a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(order(w), (QStringList{"ng2", "ng1", "ng3", "ng4"}));
        EXPECT_TRUE(wholeRowSelected(list, 1)) << "Ctrl+Down";
        // The button gets the focus first, so finding it on the list afterwards shows that the
        // move handed it back.
        w.ButtonDown->setFocus();
        QTest::mouseClick(w.ButtonDown, Qt::LeftButton);
        EXPECT_EQ(order(w), (QStringList{"ng2", "ng3", "ng1", "ng4"}));
        EXPECT_TRUE(wholeRowSelected(list, 2)) << "Move Down";
        EXPECT_EQ(QApplication::focusWidget(), list);
        w.ButtonUp->setFocus();
        QTest::mouseClick(w.ButtonUp, Qt::LeftButton);
        EXPECT_TRUE(wholeRowSelected(list, 1)) << "Move Up";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(order(w), (QStringList{"ng1", "ng2", "ng3", "ng4"}));
        EXPECT_TRUE(wholeRowSelected(list, 0)) << "Ctrl+Up";
        // Selects the whole of the last row and drops the selection left by the moves, so that
        // Remove takes out ng4 and nothing else.
        list->setCurrentItem(list->topLevelItem(3), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        w.ButtonRemoveFromList->setFocus();
        QTest::mouseClick(w.ButtonRemoveFromList, Qt::LeftButton);
        EXPECT_EQ(order(w), (QStringList{"ng1", "ng2", "ng3"}));
        EXPECT_EQ(QApplication::focusWidget(), list) << "after Remove";

        // "Change": the 4-slot machine chosen (or the choice cancelled) from the keyboard's place.
        w.ButtonChangePanelNeoGeoMVS->setFocus();
        QTest::mouseClick(w.ButtonChangePanelNeoGeoMVS, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w.MultiSlotMachines);
        QTest::keyClick(w.MultiSlotMachines, Qt::Key_Down);
        ASSERT_EQ(w.MultiSlotMachines->currentItem(), w.MultiSlotMachines->topLevelItem(1));
        switch (choose) {
        case Choose::OkButton:
            w.ButtonOkMultiSlotMachines->setFocus();
            QTest::mouseClick(w.ButtonOkMultiSlotMachines, Qt::LeftButton);
            break;
        case Choose::EnterInList: QTest::keyClick(w.MultiSlotMachines, Qt::Key_Return); break;
        case Choose::CancelButton:
            w.ButtonCancelMultiSlotMachines->setFocus();
            QTest::mouseClick(w.ButtonCancelMultiSlotMachines, Qt::LeftButton);
            break;
        }
        EXPECT_TRUE(w.isVisible()) << "choosing a machine does not close the window";
        // The highlighted row has already moved to ng_mv4f in all three passes, so the Cancel pass
        // shows that highlighting alone does not change the machine.
        EXPECT_EQ(w.ChosenMachine(), choose == Choose::CancelButton ? "neogeo" : "ng_mv4f");
        EXPECT_EQ(QApplication::focusWidget(), list);
        // The same Enter key that may just have chosen a machine must now close the window with 1.
        // If the focus had gone to a button instead, it would press that button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), 1) << "Enter confirms";
        EXPECT_EQ(order(w), (QStringList{"ng1", "ng2", "ng3"})) << "and moves nothing";
    }
}

// Whether MAME loads cartridges into a machine comes from MAME itself (its -listmedia output):
// MAME 0.251's PlayChoice-10 has no cartridge slot, so the user is told before any slot window
// and the game runs on its own; a machine MAME gives fewer slots than the table offers only those.
TEST_F(MultiSlotTest, MameSaysWhichMachinesTakeCartridges)
{
    // Output recorded from MAME 0.251. It is asserted to be non-empty, since otherwise the counts
    // below would be compared with nothing.
    const QByteArray output = ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/listxml/mame0251_multislot_listmedia.txt"));
    ASSERT_FALSE(output.isEmpty());
    const struct {
        const char *machine;
        // 0 means that MAME lists the machine without cartridge slots, -1 that it gives no answer
        // for the word. "neo" must give -1 although "neogeo" is listed, so the start of a name is
        // no match.
        int slots;
    } table[] = {{"neogeo", 6}, {"megatech", 8}, {"playch10", 0}, {"stvbios", 4}, {"pc_smb", -1}, {"neo", -1}};
    for (const auto &c : table)
        EXPECT_EQ(CartridgeSlotsInListMedia(output, c.machine), c.slots) << c.machine;
    EXPECT_EQ(CartridgeSlotsInListMedia("Unknown system 'nosuch'\n", "nosuch"), -1) << "no answer is no rule";

    // Builds available games that share one driver. The fixture writes no list for megatech or
    // playch10, so their games have to qualify without one.
    auto gamesOf = [](const char *driver, std::initializer_list<const char *> sets) {
        QList<GameRecord> games;
        for (const char *set : sets) {
            GameRecord g;
            g.ArcadeSystem = 1;
            g.IconType = 0;
            g.SetName = QString::fromLatin1(set);
            g.Title = g.SetName + " title";
            g.DriverName = QString::fromLatin1(driver);
            games.append(g);
        }
        return games;
    };
    struct Case {
        const char *machine;
        const char *driver;
        std::initializer_list<const char *> sets;
        int mameSlots;               // MAME's answer for the machine word
        const char *asked;           // the machine word MAME is asked about
        int windowGames;             // games the window lists; 0: no window
        bool told;                   // the user is told the machine takes no cartridge
    };
    // An answer of 0 means a message and no window; 3 cuts five megatech games down to three; 4
    // leaves both ST-V games in. With -1 MAME's answer sets no limit, and both megatech games are
    // offered.
    const Case cases[] = {
        {"playch10", "nintendo/playch10.cpp", {"pc_smb", "pc_duckh"}, 0, "playch10", 0, true},
        {"stv", "sega/stv.cpp", {"shienryu", "sokyugrt"}, 4, "stvbios", 2, false},
        {"megatech", "sega/megatech.cpp", {"mt_astro", "mt_bbros", "mt_beast", "mt_crack", "mt_fshrk"}, 3, "megatech", 3, false},
        {"megatech", "sega/megatech.cpp", {"mt_astro", "mt_bbros"}, -1, "megatech", 2, false},
    };
    for (const Case &c : cases) {
        // Made inside the loop and before the selection, so the count of messages belongs to this
        // case alone.
        RecordedMessages messages;
        MultiSlotRequest r;
        r.machine = QString::fromLatin1(c.machine);
        r.buildText = QStringLiteral("0.251");
        r.selected = gamesOf(c.driver, c.sets);
        QStringList asked;
        // Returns the row's answer and notes the word asked for. The check below expects exactly
        // one question, and for "stv" it must be about "stvbios".
        r.cartridgeSlots = [&](const QString &word) {
            asked << word;
            return c.mameSlots;
        };
        // Stays 0 when no window opens, which is how the playch10 row is told apart from the
        // others.
        int listed = 0;
        const MultiSlotChoice choice = SelectMultiSlotGames(nullptr, r, [&listed](TFormArcadeMultiSlotGames &w) {
            listed = w.GameCount();
            return 1;
        });
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.asked)}) << c.machine;
        EXPECT_EQ(listed, c.windowGames) << c.machine << " " << c.mameSlots;
        EXPECT_EQ(choice.used, c.windowGames > 0) << c.machine;
        EXPECT_FALSE(choice.aborted) << c.machine << ": the game still runs";
        // An ASSERT, because the message is read by index right after. The other rows must stay
        // silent.
        ASSERT_EQ(messages.messages.size(), c.told ? 1 : 0) << c.machine;
        if (c.told) {
            // The words may change, but the user has to learn which machine and which MAME version
            // the refusal is about.
            const QString text = RecordedMessages::Text(messages.messages[0]);
            EXPECT_TRUE(text.contains(QLatin1String("playch10")) && text.contains(QLatin1String("0.251"))) << text.toStdString();
        }
    }
}

}  // namespace multi_slot_test
