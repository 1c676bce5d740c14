#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "common/ModeScopes.h"
#include "common/MessageBoxAnswers.h"
#include "common/NamedPipes.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include "core/uCommonCustom.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
MachineChoice Machine(const QString &title, const QString &name, bool missing, int status)
{
    MachineChoice m;
    m.title = title;
    m.name = name;
    m.missingFiles = missing;
    m.driverStatus = status;
    return m;
}
} // namespace

// The "Hz" column shows whole hertz, and MAME's full value in the large arrangement.
TEST(MachineChooser, RateIsWholeHertzButInTheLargeArrangement)
{
    const struct {
        const char *rate;
        const char *normal;
        const char *large;
    } cases[] = {
        {"59.923246", "60 Hz", "59.923246 Hz"}, {"49.860746", "50 Hz", "49.860746 Hz"}, {"60", "60 Hz", "60 Hz"},
        {"", "", ""}, {"unknown", "unknown Hz", "unknown Hz"},
    };
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        for (const auto &c : cases)
            EXPECT_EQ(MachineChooserRateText(QString::fromLatin1(c.rate)), QString::fromLatin1(large ? c.large : c.normal))
                << c.rate << (large ? " large" : " normal");
    }
}

TEST(MachineChooser, FilterKeepsTheCurrentMachine)
{
    QTemporaryDir dir;
    TFormArcadeSoftwareListMachineToRunGame w(nullptr, dir.filePath("zv_extras.ini"));
    w.CurrentMachine = "nespal";
    for (const MachineChoice &m : {Machine("NES (PAL)", "nespal", true, 0), Machine("NES (USA)", "nes", false, 0),
                                   Machine("Famicom", "famicom", true, 0), Machine("Dendy", "dendy", false, 2)})
        w.AddMachine(m);
    w.Prepare();
    EXPECT_EQ(w.SelectedMachine(), "nespal");
    EXPECT_EQ(w.LabelTotalMachines->text(), "Total 4");
    // Fonts by availability; the selection bar follows the machine's.
    auto row = [&w](const char *name) {
        return w.MachinesListView->findItems(QString::fromLatin1(name), Qt::MatchExactly, 1).value(0);
    };
    ASSERT_TRUE(row("nes") && row("dendy") && row("famicom") && row("nespal"));
    EXPECT_TRUE(row("nespal")->font(0).bold()) << "the current machine";
    EXPECT_FALSE(row("nes")->font(0).bold());
    EXPECT_TRUE(row("dendy")->font(0).strikeOut()) << "preliminary";
    EXPECT_NE(row("famicom")->foreground(0).color(), row("nes")->foreground(0).color()) << "missing files";
    const QColor missingBar = w.MachinesListView->palette().color(QPalette::Active, QPalette::Highlight);
    w.MachinesListView->setCurrentItem(row("nes"));
    EXPECT_NE(w.MachinesListView->palette().color(QPalette::Active, QPalette::Highlight), missingBar)
        << "an available machine's bar differs from a missing one's";
    w.MachinesListView->setCurrentItem(row("nespal"));
    w.ShowAvailableMachinesOnly->setChecked(true);
    EXPECT_EQ(w.VisibleCount(), 3) << "the missing current machine stays listed, famicom goes";
    EXPECT_EQ(w.LabelTotalMachines->text(), "Total 3");
    w.HidePreliminaryMachines->setChecked(true);
    EXPECT_EQ(w.VisibleCount(), 2);
    EXPECT_EQ(w.SelectedMachine(), "nespal");
    w.done(7);
    EXPECT_FALSE(QFile::exists(dir.filePath("zv_extras.ini"))) << "options are kept only in an existing file";

    TFormArcadeSoftwareListMachineToRunGame other(nullptr, dir.filePath("zv_extras.ini"));
    other.CurrentMachine = "gone";
    other.AddMachine(Machine("B machine 10", "b10", false, 0));
    other.AddMachine(Machine("B machine 9", "b9", false, 0));
    other.Prepare();
    EXPECT_EQ(other.SelectedMachine(), "b9") << "a current machine not listed selects the first (natural order)";
}

TEST(MachineChooser, StoredChoiceIsReplaced)
{
    QTemporaryDir dir;
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + "/";
    EXPECT_TRUE(StoreSoftwareListMachine(1, "nes", "nespal"));
    EXPECT_TRUE(StoreSoftwareListMachine(1, "snes", "snes"));
    EXPECT_TRUE(StoreSoftwareListMachine(1, "NES", "famicom"));
    EXPECT_EQ(ReadMachinesUserCustomValue("nes", 1), "famicom");
    EXPECT_EQ(ReadMachinesUserCustomValue("snes", 1), "snes");
    QFile f(dir.path() + "/arcade/mame_machines_usercustom.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("NES=famicom\r\nsnes=snes\r\n"));
    ProgramFolder = saved;
}

// The choices of the other lists are never lost: where the file is there but cannot be read (a
// named pipe in its place, or, as root, another user's file in a folder anyone may write to),
// nothing is written over it and the reason is given; nothing waits on the pipe.
TEST(MachineChooser, AFileThatCannotBeReadIsNotWrittenOver)
{
    QTemporaryDir dir;
    const ProgramFolderScope scope(dir.path() + "/");
    const QString file = GetMachinesIniFile(1, 1);
    ASSERT_TRUE(MakeNamedPipe(file));
    QString error;
    EXPECT_FALSE(CallBeside("the store", {file}, [&error] { return StoreSoftwareListMachine(1, "nes", "nespal", &error); }));
    EXPECT_TRUE(error.contains("named pipe")) << error.toStdString();
    EXPECT_FALSE(QFileInfo(file).isFile()) << "the pipe stays";
    if (geteuid() != 0)
        return;
    ASSERT_TRUE(QFile::remove(file));
    WriteFile(file, "snes=snes\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 01777), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    error.clear();
    EXPECT_FALSE(StoreSoftwareListMachine(1, "nes", "nespal", &error));
    EXPECT_TRUE(error.contains("another user")) << error.toStdString();
    EXPECT_EQ(ReadFile(file), "snes=snes\r\n");
}

// The keys follow the main window's browse mode, asked when the window opens: with an arcade
// controller chosen "S" accepts and "Q" aborts while Enter and Esc do nothing; otherwise Enter and
// Esc. They work while the list has the focus (the list's own search does not take them), and
// the accept key takes "Abort" when that button has the focus.
TEST(MachineChooser, KeysFollowTheMainWindowsBrowseMode)
{
    MessageBoxEnvironment &hooks = MessageBoxHooks();
    const MessageBoxEnvironment kept = hooks;
    QTemporaryDir dir;
    const struct {
        bool browse;
        Qt::Key key;
        bool onAbort;   // the key is typed with "Abort" focused
        int result;     // 0: the window stays open
    } cases[] = {
        {true, Qt::Key_S, false, 6},      {true, Qt::Key_Q, false, 7},      {true, Qt::Key_Return, false, 0},
        {true, Qt::Key_Escape, false, 0}, {true, Qt::Key_S, true, 7},       {false, Qt::Key_Return, false, 6},
        {false, Qt::Key_Escape, false, 7}, {false, Qt::Key_S, false, 0},    {false, Qt::Key_Q, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.browse ? "browse mode, key " : "keyboard mode, key ") + std::to_string(int(c.key)));
        const bool browse = c.browse;
        hooks.ArcadeControlBrowsing = [browse] { return browse; };
        TFormArcadeSoftwareListMachineToRunGame w(nullptr, dir.filePath("zv_extras.ini"));
        for (const MachineChoice &m : {Machine("NES (USA)", "nes", false, 0), Machine("Famicom", "famicom", false, 0)})
            w.AddMachine(m);
        w.Prepare();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
        QWidget *target = w.MachinesListView;
        if (c.onAbort) {
            w.ButtonNo->setFocus();
            target = w.ButtonNo;
        }
        QTest::keyClick(target, c.key);
        EXPECT_EQ(w.result(), c.result);
        EXPECT_EQ(w.isVisible(), c.result == 0);
    }
    hooks = kept;
}

// With no machine to offer, the box says why: no MAME software list assigned to the system yet
// (the Systems Editor assigns them), or, with lists assigned, no machine of them in the games list.
TEST(MachineChooser, NoMachineForAConsoleGameSaysWhatIsMissing)
{
    const int system = 2;
    const QByteArray section = "[" + SystemDisplayName(system).toUtf8() + "]\r\n";
    const QByteArray otherSection = "[" + SystemDisplayName(system + 1).toUtf8() + "]\r\n";
    const QString notAssigned = "    No MAME software list is assigned to this system yet. Assign its software lists with "
                                "Console/Computer > Systems Editor.\nSystem: " + SystemDisplayName(system);
    const QString noMachine = "    No MAME machine sets were found. Make sure you have a MAME games list.\nSystem: "
        + SystemDisplayName(system);
    const struct {
        const char *what;
        std::optional<QByteArray> assignment;   // the systems' software lists file; none: no file
        QString told;
    } cases[] = {
        {"no lists file", std::nullopt, notAssigned},
        {"lists of other systems only", otherSection + "sms\r\n", notAssigned},
        {"an empty section", section + otherSection + "sms\r\n", notAssigned},
        {"a list assigned", section + "nes\r\n", noMachine},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        if (c.assignment)
            WriteFile(GetSystemsSoftwareListIniFile(ArcadeSystemMame), *c.assignment);
        ArcadeGameInfo game;
        game.itemKind = 1;
        game.consoleSystem = system;
        game.mediaKind = 1;
        MessageBoxAnswers answers;
        EXPECT_EQ(SelectMAMEMachineForGame(nullptr, game, {}, false), "");
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts[0], c.told);
    }
}
