#include "catalogue/GamesListItems.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/ProcessRunner.h"
#include "core/Globals.h"
#include "media/icons/IcoFile.h"
#include "media/icons/ProgramIcons.h"
#include "ui/arcade/ArcadeGameLauncher.h"
#include "ui/arcade/uArcadeRunExtraParameters.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "ui/arcade/uCustomParameters.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeHelpers.h"
#include "ui/common/uMessageBox.h"
#include "common/ModeScopes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "common/MessageBoxAnswers.h"
#include "common/QtPrinters.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"
#include "common/RealInput.h"
#include "common/XvfbRun.h"

namespace {

void WriteSample(const QString &path, const QByteArray &text = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Custom Parameters of a floppy of the C64 software list, its one machine chosen, with Run Command
// asking the script `mame.sh` of the folder, which writes `script` (after its "#!/bin/sh" line).
CustomParametersRequest C64SlotsRequest(const QTemporaryDir &dir, const QByteArray &script)
{
    CustomParametersRequest request;
    request.folder = dir.filePath("custom_params/mame/");
    request.relativeName = "c64_flop/arthur.txt";
    MachineChoice c64;
    c64.title = "Commodore 64 (NTSC)";
    c64.name = "c64";
    request.machines = {c64};
    request.preselectedMachine = "c64";
    request.executable = dir.filePath("mame.sh");
    WriteSample(request.executable, "#!/bin/sh\n" + script + "\n");
    QFile::setPermissions(request.executable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    request.runCommand = [](const QString &program, const QStringList &arguments, const std::function<bool()> &stopped) {
        return AskMameSlotsCommand(program, arguments, stopped);
    };
    return request;
}


// Answers each program message box with the next answer (then No) and keeps the titles.
class Answers {
public:
    explicit Answers(QList<int> answers) : answers_(std::move(answers))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->LabelMessageW->toPlainText();
                box->done(answers_.isEmpty() ? MessageResultNo : answers_.takeFirst());
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QList<int> answers_;
    QTimer timer_;
};

QStringList RowNames(QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

void SelectName(QTreeWidget *list, const QString &name)
{
    const int row = int(RowNames(list).indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    list->setCurrentItem(list->topLevelItem(row));
}

} // namespace

TEST(RunExtraWindow, PlaybackRecordAndTheFileManager)
{
    QTemporaryDir dir;
    WriteSample(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteSample(dir.filePath("mame/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n");
    WriteSample(dir.filePath("inp/pacman/best.inp"));
    WriteSample(dir.filePath("inp/pacman/best.timecode"));
    WriteSample(dir.filePath("inp/pacman/other.inp"));
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("mame/mame.ini")};
    request.game.SetName = "pacman";
    request.game.Title = "Pac-Man";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.Enabled_PlaybackRecordInput->setChecked(true);
    ASSERT_EQ(window.InputListView->topLevelItemCount(), 2);

    // Playback of the chosen row, as a name below the input folder.
    const int best = int(RowNames(window.InputListView).indexOf("best.inp"));
    window.InputListView->setCurrentItem(window.InputListView->topLevelItem(best));
    ASSERT_TRUE(window.Confirm());
    EXPECT_EQ(window.ExtraRunParameters(), (QStringList{"-playback", "pacman/best.inp"}));

    // Only an explicit Yes deletes, and only the chosen file (with its companion).
    {
        Answers no({MessageResultClosed});
        window.DeleteSelectedFile();
        EXPECT_EQ(no.texts.size(), 1);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("inp/pacman/best.inp")));
    {
        Answers yes({MessageResultYes});
        window.DeleteSelectedFile();
    }
    EXPECT_EQ(QDir(dir.filePath("inp/pacman")).entryList(QDir::Files), QStringList{"other.inp"});
    EXPECT_EQ(RowNames(window.InputListView), QStringList{"other.inp"});

    // Recording under a typed name.
    window.InputRecord->click();
    window.InputFileName->setText("take two");
    ASSERT_TRUE(window.Confirm());
    EXPECT_EQ(window.ExtraRunParameters(), (QStringList{"-record", "pacman/take two.inp"}));

    // A missing record name keeps the window open with the message.
    window.InputFileName->clear();
    Answers message({MessageResultYes});
    EXPECT_FALSE(window.Confirm());
    ASSERT_EQ(message.texts.size(), 1);
    EXPECT_TRUE(message.texts[0].contains("Record input filename is empty.")) << message.texts[0].toStdString();
}

// A rename shows the new name in the page's name box and keeps it for the next choice; while a
// name is edited the window cannot be closed, confirmed or aborted.
// The memory-card page lists the cards where MAME's option file puts them (Debian's MAME:
// "$HOME/.mame/memcard"), not in a "memcard" folder beside the executable.
TEST(RunExtraWindow, MemoryCardsComeFromTheOptionFile)
{
    QTemporaryDir dir;
    WriteSample(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteSample(dir.filePath("etc/mame.ini"), "memcard_directory        $ZV_TEST_CARDS_HOME/.mame/memcard\n");
    WriteSample(dir.filePath("home/.mame/memcard/mslug.neo"));
    WriteSample(dir.filePath("mame/memcard/mslug.neo"));   // a folder MAME does not write to
    WriteSample(dir.filePath("games/mame_memcard_support.ini"), "[neogeo]\nneo\nmemcard\n");
    qputenv("ZV_TEST_CARDS_HOME", dir.filePath("home").toUtf8());
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("etc/mame.ini")};
    request.game.SetName = "mslug";
    request.game.Title = "Metal Slug - Super Vehicle-001";
    request.memcardSupportFile = dir.filePath("games/mame_memcard_support.ini");
    request.memcardSection = "neogeo";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    ASSERT_TRUE(window.PageButtons[2]->isEnabled());
    window.Enabled_InsertMemoryCard->setChecked(true);
    window.ShowPage(2);
    ASSERT_EQ(window.MemoryCardListView->topLevelItemCount(), 1);
    window.MemoryCardListView->setCurrentItem(window.MemoryCardListView->topLevelItem(0));
    window.AssignMemoryCardToSlot(0);
    EXPECT_EQ(window.SlotBoxes[0]->text(), dir.filePath("home/.mame/memcard/mslug.neo"));
    qunsetenv("ZV_TEST_CARDS_HOME");
}

TEST(RunExtraWindow, RenamingShowsTheNewNameAndHoldsTheWindow)
{
    QTemporaryDir dir;
    WriteSample(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteSample(dir.filePath("mame/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n"
                                         "snapshot_directory       " + dir.filePath("snap").toUtf8() + "\n");
    WriteSample(dir.filePath("inp/pacman/best.inp"));
    WriteSample(dir.filePath("snap/record_video/pacman/run.avi"));
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("mame/mame.ini")};
    request.game.SetName = "pacman";
    request.game.Title = "Pac-Man";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.show();
    window.Enabled_PlaybackRecordInput->setChecked(true);
    window.Enabled_RecordMovie->setChecked(true);

    struct Case {
        int page;
        QTreeWidget *list;
        QLineEdit *box;
        QString old, typed, renamed;
        QStringList arguments;
    } cases[] = {
        {0, window.InputListView, window.InputFileName, "best.inp", "champion", "champion.inp",
         {"-playback", "pacman/champion.inp", "-aviwrite", "record_video/pacman/run.avi"}},
        {3, window.RecordMovieListView, window.RecordMovieFileName, "run.avi", "final cut", "final cut.avi",
         {"-playback", "pacman/champion.inp", "-aviwrite", "record_video/pacman/final cut.avi"}},
    };
    for (const Case &c : cases) {
        window.ShowPage(c.page);
        SelectName(c.list, c.old);
        EXPECT_EQ(c.box->text(), c.old);
        window.StartExtraFileRename(c.list);
        ASSERT_TRUE(window.IsRenaming()) << c.old.toStdString();
        EXPECT_FALSE(window.ButtonYes->isEnabled());
        EXPECT_FALSE(window.ButtonNo->isEnabled());
        window.reject();
        window.close();
        EXPECT_TRUE(window.isVisible()) << "closing waits for the edit";
        auto *editor = qobject_cast<QLineEdit *>(c.list->indexWidget(c.list->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();   // the editor commits, then the file is renamed
        EXPECT_FALSE(window.IsRenaming());
        EXPECT_TRUE(window.ButtonYes->isEnabled());
        EXPECT_EQ(RowNames(c.list), QStringList{c.renamed});
        EXPECT_EQ(c.box->text(), c.renamed) << "the name box shows the file's new name";
        ASSERT_TRUE(window.Confirm());
        EXPECT_EQ(window.ExtraRunParameters(), c.arguments);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("inp/pacman/champion.inp")));
    EXPECT_TRUE(QFile::exists(dir.filePath("snap/record_video/pacman/final cut.avi")));

    // Playback remembers the renamed file: after a look at Record it is chosen again.
    window.ShowPage(0);
    window.InputRecord->click();
    window.InputPlayback->click();
    EXPECT_EQ(window.InputFileName->text(), "champion.inp");

    // Once the edit is over the window closes.
    window.reject();
    EXPECT_FALSE(window.isVisible());
}

// However a name got into a box (typed, pasted, or put there by the window), it is checked where
// it becomes part of a command or a path.
TEST(RunExtraWindow, NamesAreCheckedWhereTheyAreUsed)
{
    QTemporaryDir dir;
    WriteSample(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteSample(dir.filePath("mame/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n");
    WriteSample(dir.filePath("inp/pong/old.inp"));
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("mame/mame.ini")};
    request.game.SetName = "pong";
    request.game.Title = "Pong (Rev E): Doubles?";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.Enabled_PlaybackRecordInput->setChecked(true);
    window.InputRecord->click();

    // Pasted text is held to the typing rules.
    window.InputFileName->clear();
    window.InputFileName->insert("../../escaped.x");
    EXPECT_EQ(window.InputFileName->text(), "") << "a name with a folder in it is not taken";
    window.InputFileName->insert("take");
    EXPECT_EQ(window.InputFileName->text(), "take");

    struct Case {
        QString text;
        bool accepted;
    } cases[] = {
        {"../../escaped.x", false},
        {"sub/take", false},
        {"take\nline", false},
        {"take two", true},
    };
    for (const Case &c : cases) {
        window.InputFileName->setText(c.text);
        MessageBoxAnswers answers;
        EXPECT_EQ(window.Confirm(), c.accepted) << c.text.toStdString();
        if (c.accepted) {
            EXPECT_EQ(window.ExtraRunParameters(), (QStringList{"-record", "pong/" + c.text + ".inp"}));
        } else {
            ASSERT_EQ(answers.texts.size(), 1) << c.text.toStdString();
            EXPECT_TRUE(answers.texts[0].contains("Record input filename is not valid.")) << answers.texts[0].toStdString();
        }
    }
    // "Reset to Title" puts the title in as it stands; confirming says why it cannot be used.
    auto *resetToTitle = window.findChild<QPushButton *>("ButtonInputResetToTitle");
    ASSERT_NE(resetToTitle, nullptr);
    resetToTitle->click();
    EXPECT_EQ(window.InputFileName->text(), request.game.Title + ".inp");
    {
        MessageBoxAnswers answers;
        EXPECT_FALSE(window.Confirm());
        EXPECT_EQ(answers.texts.size(), 1);
    }

    // A rename typed in the list's editor: the file stays where it is and the user is told.
    window.InputPlayback->click();
    SelectName(window.InputListView, "old.inp");
    {
        MessageBoxAnswers answers;
        window.RenameSelectedFile("../../escaped");
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("cannot be a file name")) << answers.texts[0].toStdString();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("inp/pong/old.inp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("escaped.inp")));
}

// The large-screen arrangement of the window, and the emulator's and game's icons in its header.
TEST(RunExtraWindow, LargeScreenLayoutAndHeaderIcons)
{
    QTemporaryDir dir;
    ProgramFolderScope program(dir.path() + "/");
    const std::vector<IconFileRef> files = StandardIconFiles();
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.game.SetName = "pacman";
    request.game.Title = "Pac-Man";
    request.game.IconType = 0;
    request.game.Availability = 0;
    const int statusIndex = GetStatusIconIndex(0, QString(), 0, false);
    const int softwareIndex = GetStatusIconIndex(0, "nes", 0, false);
    const int systemIndex = GetSystemIconIndex(1, false);
    for (int index : {statusIndex, softwareIndex, systemIndex}) {
        QImage image(68, 68, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QString folder = files[size_t(index)].Folder;
        WriteFile(folder + files[size_t(index)].Name, BuildIcoData({image}, {IcoStorage::Bitmap32}));
        InvalidateFolderListing(folder);
    }

    struct Case {
        bool large;
        bool softwareList;
        QSize size;
        int iconSide;
    } cases[] = {
        {true, false, {1800, 1075}, 68},
        {true, true, {1800, 1121}, 68},
        {false, false, {1000, 640}, 32},
        {false, true, {1000, 666}, 32},
    };
    for (const Case &c : cases) {
        UltraHDModeScope mode(c.large ? 1 : 0);
        RunExtraRequest r = request;
        if (c.softwareList) {
            r.game.SoftwareList = "nes";
            r.machine = "nes";
        }
        TFormArcadeRunGameExtraMAME window(r);
        EXPECT_EQ(window.size(), c.size) << c.large << c.softwareList;
        EXPECT_EQ(window.GameIcon->pixmap().size(), QSize(c.iconSide, c.iconSide)) << "the game's status icon";
        EXPECT_EQ(window.SystemIcon->pixmap().size(), QSize(c.iconSide, c.iconSide)) << "the emulator's icon";
        // The open page's button grows upwards as a tab does (3 pixels, 9 on a large screen),
        // its bottom on the others' line.
        window.layout()->activate();
        const int lowered = window.PageButtons[1]->height();
        for (size_t page = 0; page < 4; ++page) {
            EXPECT_EQ(window.PageButtons[page]->height(), lowered + (page == 0 ? (c.large ? 9 : 3) : 0)) << page;
            EXPECT_EQ(window.PageButtons[page]->geometry().bottom(), window.PageButtons[1]->geometry().bottom()) << page;
        }
        if (!c.large)
            continue;
        EXPECT_EQ(lowered, 45);
        const int buttonWidths[] = {300, 182, 200, 335};
        for (size_t page = 0; page < 4; ++page) {
            EXPECT_GE(window.PageButtons[page]->width(), buttonWidths[page]) << page;
            EXPECT_GE(window.PageButtons[page]->width(), window.PageButtons[page]->sizeHint().width())
                << page << ": the whole caption shows";
        }
        EXPECT_EQ(window.PanelBottom->height(), 71);
        for (QPushButton *b : {window.ButtonYes, window.ButtonNo}) {
            EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
            EXPECT_EQ(b->font().pointSize(), 16);
        }
        EXPECT_EQ(window.LabelGameName->width(), 1500);
        EXPECT_EQ(window.LabelGameTitle->font().pointSize(), 20);
        EXPECT_EQ(window.InputFileName->font().pointSize(), 16);
        EXPECT_EQ(window.InputFileName->height(), 36);
        const int columns[] = {800, 180, 220, 578};
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(window.InputListView->columnWidth(column), columns[column]) << column;
            EXPECT_EQ(window.RecordMovieListView->columnWidth(column), columns[column]) << column;
        }
        EXPECT_EQ(window.SaveStateListView->columnWidth(0), 1378);
    }
}

// Every box of every page ticked once, and Debian's MAME takes the options the window builds: it
// never stops with "unknown option" ("Error 6: Invalid configuration").
TEST(RunExtraWindow, DebianMameTakesEveryOptionOffered)
{
    const QString mame = "/usr/games/mame";
    ASSERT_TRUE(QFileInfo(mame).isExecutable()) << "the tests run where Debian's MAME is installed";
    QTemporaryDir dir;
    const QByteArray root = dir.path().toUtf8();
    // An option file of an older MAME still names record_timecode: the box must not follow it.
    WriteSample(dir.filePath("ini/mame.ini"), "input_directory          " + root + "/inp\n"
                                        "state_directory          " + root + "/sta\n"
                                        "snapshot_directory       " + root + "/snap\n"
                                        "cfg_directory            " + root + "/cfg\n"
                                        "nvram_directory          " + root + "/nvram\n"
                                        "autosave                 0\n"
                                        "record_timecode          0\n"
                                        "exit_after_playback      0\n");
    WriteSample(dir.filePath("sta/pong/1.sta"));
    WriteSample(dir.filePath("games/mame_memcard_support.ini"), "[neogeo]\nneo\nmemcard\n");
    QDir().mkpath(dir.filePath("home"));
    const MameSwitchList switches = MameUsageSwitches(mame);
    ASSERT_TRUE(switches.known);

    const auto runMame = [&](const QString &set, const QStringList &extra) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(mame, QStringList{set, "-inipath", dir.filePath("ini"), "-video", "none", "-sound", "none", "-nothrottle",
                                  "-seconds_to_run", "1"} + extra);
        EXPECT_TRUE(p.waitForFinished(180000));
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_NE(p.exitCode(), 6) << output.toStdString();
        EXPECT_FALSE(output.contains("unknown option", Qt::CaseInsensitive)) << output.toStdString();
        return p.exitCode();
    };
    const auto request = [&](const QString &set) {
        RunExtraRequest r;
        r.executable = mame;
        r.optionFiles = {dir.filePath("ini/mame.ini")};
        r.game.SetName = set;
        r.game.Title = set;
        r.game.SaveState = 1;
        r.mameVersion = 251;
        r.switches = switches;
        return r;
    };

    // Record, with a save state (auto save ticked) and an AVI movie.
    {
        TFormArcadeRunGameExtraMAME window(request("pong"));
        for (QCheckBox *box : {window.Enabled_PlaybackRecordInput, window.Enabled_LoadSaveState, window.Enabled_RecordMovie})
            box->setChecked(true);
        EXPECT_FALSE(window.PageButtons[2]->isEnabled()) << "pong has no memory card";
        window.InputRecord->click();
        EXPECT_FALSE(!window.InputRecordTimecodeFile->isHidden()) << "MAME 0.251 has no -record_timecode";
        window.InputRecordTimecodeFile->setChecked(true);
        window.InputFileName->setText("take");
        ASSERT_TRUE(!window.AutoSaveState->isHidden());
        window.AutoSaveState->setChecked(true);
        ASSERT_TRUE(window.Confirm());
        const QStringList args = window.ExtraRunParameters();
        EXPECT_EQ(args, (QStringList{"-record", "pong/take.inp", "-state", "1", "-autosave", "-aviwrite", "record_video/pong/pong.avi"}));
        EXPECT_EQ(runMame("pong", args), 0);
        EXPECT_GT(QFileInfo(dir.filePath("inp/pong/take.inp")).size(), 0);
    }
    // Playback of that recording (exit after playback ticked) with an MNG movie, then a WAV file.
    for (int kind : {1, 2}) {
        TFormArcadeRunGameExtraMAME window(request("pong"));
        window.Enabled_PlaybackRecordInput->setChecked(true);
        window.Enabled_RecordMovie->setChecked(true);
        SelectName(window.InputListView, "take.inp");
        ASSERT_TRUE(!window.InputExitEmulatorAfterInputPlayback->isHidden());
        window.InputExitEmulatorAfterInputPlayback->setChecked(true);
        window.MovieKinds[size_t(kind)]->click();
        ASSERT_TRUE(window.Confirm());
        const QStringList args = window.ExtraRunParameters();
        EXPECT_TRUE(args.contains("-exit_after_playback")) << args.join(' ').toStdString();
        EXPECT_EQ(runMame("pong", args), 0);
    }
    // A memory card of a Neo Geo game: MAME takes the slot's option (the game's ROMs are missing).
    {
        RunExtraRequest r = request("mslug");
        r.game.DriverName = "neogeo/neogeo.cpp";
        r.game.BiosName = "neogeo";
        r.memcardSupportFile = dir.filePath("games/mame_memcard_support.ini");
        r.memcardSection = "neogeo";
        TFormArcadeRunGameExtraMAME window(r);
        window.Enabled_InsertMemoryCard->setChecked(true);
        window.SlotBoxes[0]->setText(dir.filePath("memcard/mslug.neo"));
        ASSERT_TRUE(window.Confirm());
        EXPECT_EQ(window.ExtraRunParameters(), (QStringList{"-memcard", dir.filePath("memcard/mslug.neo")}));
        EXPECT_EQ(runMame("mslug", window.ExtraRunParameters()), 2) << "only the ROMs are missing";
    }
}

TEST(CustomParametersWindow, SavesTheTrimmedText)
{
    QTemporaryDir dir;
    CustomParametersRequest r;
    r.folder = dir.filePath("custom_params/mame/");
    r.relativeName = "c64_flop/arthur.txt";
    MachineChoice c64;
    c64.title = "Commodore 64 (NTSC)";
    c64.name = "c64";
    c64.refresh = "60 Hz";
    c64.saveState = "Supported";
    r.machines = {c64};
    r.preselectedMachine = "c64";
    WriteSample(dir.filePath("games/mame_listmedia.txt"), "SYSTEM      MEDIA NAME\n----------\nc64         cassette         (cass)     .wav\nc64p        x\n");
    r.mediaFile = dir.filePath("games/mame_listmedia.txt");
    TFormCustomParameters window(r);
    EXPECT_EQ(window.CustomParameters_Edit->text(), "");
    EXPECT_EQ(window.SelectedMachine(), "c64");
    window.MachinesMediaRadioButton->click();
    EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         cassette         (cass)     .wav");
    window.CustomParameters_Edit->setText("  -autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"  ");
    window.ButtonOkClick();
    QFile saved(dir.filePath("custom_params/mame/c64_flop/arthur.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
}

// Run Command asks MAME as a question, waited for within its time limit: its answer replaces the
// slots shown, its first line becoming the headings. Without an answer in time the list and its
// headings stay as they were and a box says why: an answer still awaited is shown when it comes
// (the command is run once, its answer kept for the next press too, and a press meanwhile says that
// this very command is still awaited), a question held back behind an earlier one is asked once
// that is answered, and a MAME that gave no answer at all is not asked again until its file
// changes. One that never answers is told in the window, naming the command, once. A late MAME
// answers at the test's word, once the window has given up waiting; a silent one never does; one
// that answers at once has a limit far beyond what it takes.
TEST(CustomParametersWindow, RunCommandSaysWhenMameGaveNoAnswer)
{
    enum class Before { Nothing, QuestionAwaited, QuestionUnanswered };
    struct Row {
        const char *what;
        const char *script;     // after "#!/bin/sh" and the line that counts the runs
        Before before;          // an earlier question (-showconfig) put to it
        const char *title;      // the headings shown at once
        const char *info;       // the slots shown at once
        const char *box;        // the start of the box's text ("" none)
        const char *again;      // the start of the box of a second press at once ("" none)
        bool comesLater;        // the answer is shown when it comes, and at the next press
        const char *runs;       // its runs, the earlier question's included
    };
    const char *headings = "SYSTEM      SLOT NAME        SLOT OPTIONS";
    const char *listed = "c64         exp              (expansion)";
    const char *slots = "printf 'SYSTEM      SLOT NAME\\n----------\\nc64         user\\n'";
    const QByteArray late = QByteArray("while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.05; done\n") + slots;
    const char *silent = "exec sleep 600";
    const char *stillAwaited = "    MAME has not answered this command yet. Its answer is still awaited";
    const Row rows[] = {
        {"MAME answers", slots, Before::Nothing, "SYSTEM      SLOT NAME", "c64         user", "", "", false, "run\n"},
        {"MAME answers late", late.constData(), Before::Nothing, headings, listed,
         "    MAME did not answer within 0.3 seconds. Its answer is still awaited", stillAwaited, true, "run\n"},
        {"MAME gives no answer", silent, Before::Nothing, headings, listed,
         "    MAME did not answer within 0.3 seconds. Its answer is still awaited", stillAwaited, false, "run\n"},
        {"its answer to an earlier question is awaited", late.constData(), Before::QuestionAwaited, headings, listed,
         "    MAME has not answered an earlier question yet, so this command is run once it has answered",
         "    MAME has not answered an earlier question yet", true, "run\nrun\n"},
        {"it gave no answer to an earlier question", silent, Before::QuestionUnanswered, headings, listed,
         "    MAME gave no answer to an earlier question, so it is not asked again until its file changes", "", false, "run\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const bool answersAtOnce = !*r.box;
        SetEmulatorAskTimeLimit(answersAtOnce ? 30000 : 300);
        SetEmulatorLateAnswerLimit(answersAtOnce || r.comesLater ? 60000 : 2000);
        QTemporaryDir dir;
        CustomParametersRequest request = C64SlotsRequest(dir, "echo run >> '" + dir.filePath("runs").toUtf8() + "'\n" + r.script);
        WriteSample(dir.filePath("games/mame_listslots.txt"),
                    QByteArray(headings) + "\n----------\n" + listed + "\nc64p        x\n");
        request.slotsFile = dir.filePath("games/mame_listslots.txt");
        if (r.before != Before::Nothing) {
            EXPECT_FALSE(CaptureEmulatorOutput(request.executable, {"-showconfig"}, dir.path()).has_value());
            if (r.before == Before::QuestionUnanswered) {
                for (int waited = 0; waited < 60000 && !EmulatorGaveNoAnswer(request.executable); waited += 50)
                    QTest::qWait(50);
                ASSERT_TRUE(EmulatorGaveNoAnswer(request.executable));
            } else {
                ASSERT_TRUE(EmulatorAnswerIsLate(request.executable));
            }
        }
        TFormCustomParameters window(request);
        window.ShowSlotsMediaInfo("c64");
        EXPECT_EQ(window.MachineSlotsInfoTitleLabel->text(), headings);
        RecordedMessages recorded;
        const auto expectBox = [&](qsizetype at, const char *start, const char *title) {
            ASSERT_GT(recorded.messages.size(), at);
            EXPECT_EQ(recorded.messages[at].Title, QString::fromUtf8(title));
            const QString text = RecordedMessages::Text(recorded.messages[at]);
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(start))) << text.toStdString();
            // Each box names the command (or MAME) and says what the window shows meanwhile: the kept
            // list's slots of the machine, not an answer to the command.
            EXPECT_TRUE(text.endsWith((r.before == Before::Nothing ? request.executable + " c64 -listslots" : request.executable)
                                      + "\r\n\r\n    What the window shows now: the slots of c64, from the list the program keeps "
                                        "of MAME's -listslots output."))
                << text.toStdString();
        };
        window.MachineSlotsRunCommandButtonRunClick();
        EXPECT_EQ(window.MachineSlotsInfoTitleLabel->text(), r.title);
        EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), r.info);
        const bool awaited = *r.box && r.before != Before::QuestionUnanswered;
        if (!*r.box) {
            EXPECT_TRUE(recorded.messages.isEmpty());
        } else {
            EXPECT_EQ(recorded.messages.size(), 1);
            expectBox(0, r.box, awaited ? "MAME's answer is still awaited." : "MAME gave no answer.");
        }
        if (*r.again) {
            window.MachineSlotsRunCommandButtonRunClick();
            EXPECT_EQ(recorded.messages.size(), 2);
            expectBox(1, r.again, "MAME's answer is still awaited.");
            EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), r.info);
        }
        const qsizetype told = recorded.messages.size();
        if (r.comesLater) {
            WriteSample(dir.filePath("release"));
            for (int waited = 0; waited < 60000 && window.MachineSlotsInfo->toPlainText() == r.info; waited += 50)
                QTest::qWait(50);
            EXPECT_EQ(window.MachineSlotsInfoTitleLabel->text(), "SYSTEM      SLOT NAME") << "shown when it came";
            EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         user");
            window.MachineSlotsInfo->clear();
            window.MachineSlotsRunCommandButtonRunClick();
            EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         user") << "kept for the next press";
            EXPECT_EQ(recorded.messages.size(), told);
        } else if (awaited) {
            for (int waited = 0; waited < 60000 && recorded.messages.size() == told; waited += 50)
                QTest::qWait(50);
            EXPECT_TRUE(EmulatorGaveNoAnswer(request.executable));
            EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), r.info) << "nothing came";
            ASSERT_EQ(recorded.messages.size(), told + 1) << "the window tells that the command went unanswered";
            EXPECT_EQ(recorded.messages[told].Title, "Emulator gave no answer");
            const QString text = RecordedMessages::Text(recorded.messages[told]);
            EXPECT_TRUE(text.contains("gave no answer to \"mame.sh c64 -listslots\" within 2 seconds, so its run was ended: the "
                                      "answer Run Command asked for is not shown."))
                << text.toStdString();
            EXPECT_FALSE(ClaimEmulatorNoAnswerNotice(request.executable)) << "the main window does not tell it again";
        }
        EXPECT_EQ(ReadFile(dir.filePath("runs")), r.runs) << "asked once";
    }
    SetEmulatorAskTimeLimit(0);
    SetEmulatorLateAnswerLimit(0);
}

// A close of the window while Run Command waits for MAME (its title bar's, or Escape) ends the
// wait at once and closes the window, telling nothing: the window used to go at once while the
// wait went on to its time limit, and then told over the windows left that the answer was still
// awaited. The answer that comes later is kept for the next press, as any late one.
TEST(CustomParametersWindow, ACloseDuringRunCommandsWaitEndsItAndTellsNothing)
{
    const char *slots = "printf 'SYSTEM      SLOT NAME\\n----------\\nc64         user\\n'";
    const QByteArray atTheTestsWord = QByteArray("while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.05; done\n") + slots;
    const struct {
        const char *what;
        std::function<void(QDialog &)> close;
    } closes[] = {
        {"the window's close", [](QDialog &w) { w.close(); }},
        {"Escape", [](QDialog &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    constexpr int limit = 8000;
    SetEmulatorAskTimeLimit(limit);
    SetEmulatorLateAnswerLimit(60000);
    for (const auto &c : closes) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const CustomParametersRequest request = C64SlotsRequest(dir, atTheTestsWord);
        TFormCustomParameters window(request);
        RecordedMessages recorded;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        QTimer::singleShot(0, &window, [&] { c.close(window); });
        QElapsedTimer waited;
        waited.start();
        window.MachineSlotsRunCommandButtonRunClick();
        EXPECT_LT(waited.elapsed(), limit / 2) << "the wait for MAME went on after the close";
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(recorded.messages.isEmpty()) << "told after the close: " << RecordedMessages::Text(recorded.messages.value(0)).toStdString();
        // The answer comes later, and is kept for the next need.
        WriteSample(dir.filePath("release"));
        EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return !EmulatorAnswerIsLate(request.executable); }));
        EXPECT_TRUE(recorded.messages.isEmpty());
        const SlotsCommandAnswer kept = AskMameSlotsCommand(request.executable, {"c64", "-listslots"});
        EXPECT_EQ(kept.kind, SlotsCommandAnswer::Answered);
        EXPECT_TRUE(kept.output.contains("c64         user")) << kept.output.toStdString();
    }
    SetEmulatorAskTimeLimit(0);
    SetEmulatorLateAnswerLimit(0);
}

// While MAME is late with Run Command's answer the wait shows as every question's does (the busy
// notice naming MAME and the command, once the wait lasts a second, no box of its own at once), and
// the box that tells of the late answer says what the window shows meanwhile: nothing, a
// machine's section of the list the program keeps, or MAME's answer to an earlier command (one
// that came at once, or one that came late and was shown when it came). The answer shows when it
// comes. MAME answers -listmedia at once (or, after a "hold-media" file, at the test's word) and
// -listslots at the test's word.
TEST(CustomParametersWindow, RunCommandSaysWhatShowsWhileMameIsLate)
{
    enum class Before { Nothing, KeptMediaList, EarlierAnswer, EarlierLateAnswer };
    const struct {
        const char *what;
        Before before;
        const char *shown;   // what the window shows before the late command ("" nothing)
        const char *said;    // the box's last sentence ("" none after the command)
    } rows[] = {
        {"nothing shown", Before::Nothing, "", ""},
        {"the kept media list shown", Before::KeptMediaList, "c64         cass1",
         "What the window shows now: the media of c64, from the list the program keeps of MAME's -listmedia output."},
        {"an earlier answer shown", Before::EarlierAnswer, "c64         answer -listmedia",
         "What the window shows now: MAME's answer to c64 -listmedia."},
        {"an earlier answer shown when it came late", Before::EarlierLateAnswer, "c64         answer -listmedia",
         "What the window shows now: MAME's answer to c64 -listmedia."},
    };
    const QByteArray script = "[ \"$2\" = -listslots ] && while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.05; done\n"
                              "[ \"$2\" = -listmedia ] && [ -e \"$(dirname \"$0\")/hold-media\" ] && "
                              "while [ ! -e \"$(dirname \"$0\")/release-media\" ]; do sleep 0.05; done\n"
                              "printf 'SYSTEM      MEDIA\\n----------\\nc64         answer %s\\n' \"$2\"";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // The first wait long enough for the busy notice; the others short, as late for certain.
        SetEmulatorAskTimeLimit(r.before == Before::Nothing ? 3000 : 300);
        SetEmulatorLateAnswerLimit(60000);
        QTemporaryDir dir;
        CustomParametersRequest request = C64SlotsRequest(dir, script);
        if (r.before == Before::KeptMediaList) {
            WriteSample(dir.filePath("games/mame_listmedia.txt"), "SYSTEM      MEDIA\n----------\nc64         cass1\n");
            request.mediaFile = dir.filePath("games/mame_listmedia.txt");
        }
        if (r.before == Before::EarlierLateAnswer)
            WriteSample(dir.filePath("hold-media"));
        TFormCustomParameters window(request);
        RecordedMessages recorded;
        if (r.before != Before::Nothing) {
            window.MachinesMediaRadioButton->click();
            if (r.before == Before::EarlierAnswer || r.before == Before::EarlierLateAnswer)
                window.MachineSlotsRunCommandButtonRunClick();
        }
        if (r.before == Before::EarlierLateAnswer) {
            ASSERT_EQ(recorded.messages.size(), 1) << "the earlier command is late too";
            WriteSample(dir.filePath("release-media"));
            for (int waited = 0; waited < 60000 && window.MachineSlotsInfo->toPlainText().isEmpty(); waited += 50)
                QTest::qWait(50);
        }
        EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), r.shown);
        const qsizetype told = recorded.messages.size();
        EXPECT_EQ(told, r.before == Before::EarlierLateAnswer ? 1 : 0);
        window.MachineSlotsRunCommand->setText("-listslots");
        window.MachineSlotsRunCommandButtonRunClick();
        EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), r.shown) << "nothing new shows yet";
        ASSERT_EQ(recorded.messages.size(), told + 1);
        const QString text = RecordedMessages::Text(recorded.messages[told]);
        const QString command = request.executable + " c64 -listslots";
        EXPECT_TRUE(text.endsWith(*r.said ? command + "\r\n\r\n    " + r.said : command)) << text.toStdString();
        EXPECT_FALSE(text.contains("not shown")) << text.toStdString();
        if (r.before == Before::Nothing) {
            EXPECT_EQ(recorded.notices, (QStringList{"Please wait|Waiting for mame.sh to answer c64 -listslots...|force", "close"}));
        }
        WriteSample(dir.filePath("release"));
        for (int waited = 0; waited < 60000 && !window.MachineSlotsInfo->toPlainText().contains("-listslots"); waited += 50)
            QTest::qWait(50);
        EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         answer -listslots") << "the answer shows when it comes";
    }
    SetEmulatorAskTimeLimit(0);
    SetEmulatorLateAnswerLimit(0);
}

namespace {

constexpr const char *RunCommandTypingChild = "ZV_RUN_COMMAND_TYPING_CHILD";

// Real keys of the window system (xdotool), typed in the parameters box just before Run Command is
// pressed, so that they wait in the window system's queue when the wait for MAME begins: what is
// typed before the wait's busy notice shows (a second in) reaches the box once the wait ends,
// whether MAME answers at once or later; what is typed once the notice shows is dropped. "z",
// typed after, marks that every key before it has been handed on.
void CheckRunCommandKeepsWhatWasTypedBeforeTheBusyNotice()
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
    const char *slots = "printf 'SYSTEM      SLOT NAME\\n----------\\nc64         user\\n'";
    const char *atTheTestsWord = "while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.05; done\n";
    const struct {
        const char *what;
        bool late;   // MAME answers after the wait's first second, at the test's word
    } rows[] = {
        {"MAME answers at once", false},
        {"MAME answers after the busy notice", true},
    };
    SetEmulatorAskTimeLimit(60000);
    SetEmulatorLateAnswerLimit(120000);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const CustomParametersRequest request = C64SlotsRequest(dir, QByteArray(r.late ? atTheTestsWord : "") + slots);
        TFormCustomParameters window(request);
        RecordedMessages recorded;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
        window.CustomParameters_Edit->clear();
        window.CustomParameters_Edit->setFocus();
        if (r.late) {
            // In the wait, once its busy notice shows: more keys, then MAME's answer.
            QTimer::singleShot(0, &window, [&window, &dir] {
                QTimer::singleShot(1200, Qt::PreciseTimer, &window, [&dir] {
                    EXPECT_TRUE(Xdotool({"type", "cd"}));
                    WriteSample(dir.filePath("release"));
                });
            });
        }
        ASSERT_TRUE(Xdotool({"type", "ab"}));
        window.MachineSlotsRunCommandButtonRunClick();
        EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         user") << "MAME's answer shows";
        if (r.late) {
            EXPECT_EQ(recorded.notices.value(0), "Please wait|Waiting for mame.sh to answer c64 -listslots...|force");
        }
        ASSERT_TRUE(Xdotool({"type", "z"}));
        EXPECT_TRUE(ChildProcessChecks::WaitFor([&window] { return window.CustomParameters_Edit->text().contains('z'); }));
        EXPECT_EQ(window.CustomParameters_Edit->text(), "abz");
    }
    SetEmulatorAskTimeLimit(0);
    SetEmulatorLateAnswerLimit(0);
}

}   // namespace

TEST(CustomParametersWindow, RunCommandKeepsWhatWasTypedBeforeTheBusyNotice)
{
    RunOnPrivateDesktop("CustomParametersWindow.RunCommandKeepsWhatWasTypedBeforeTheBusyNotice", RunCommandTypingChild,
                        XvfbOptions{}, CheckRunCommandKeepsWhatWasTypedBeforeTheBusyNotice);
}

// Run Command shows what MAME writes to its console, its errors included (a machine it does not
// know); a MAME that cannot be started is reported in the box that names the command and why.
TEST(CustomParametersWindow, RunCommandShowsMamesErrorsAndWhyItCouldNotStart)
{
    QTemporaryDir dir;
    const CustomParametersRequest request = C64SlotsRequest(dir, "echo \"Unknown system '$1'\" >&2\nexit 1");
    TFormCustomParameters window(request);
    RecordedMessages recorded;
    window.MachineSlotsRunCommandButtonRunClick();
    EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "Unknown system 'c64'");
    EXPECT_TRUE(recorded.messages.isEmpty());

    WriteSample(request.executable, "#!/nonexistent/sh\n");
    window.MachineSlotsRunCommandButtonRunClick();
    ASSERT_EQ(recorded.messages.size(), 1);
    EXPECT_EQ(recorded.messages[0].Caption + "|" + recorded.messages[0].Title, "Error|Run Process and capture console output text");
    const QString text = RecordedMessages::Text(recorded.messages[0]);
    EXPECT_TRUE(text.startsWith("    Failed to create the process.\r\n" + request.executable + " c64 -listslots\r\nError Code 2: "))
        << text.toStdString();
    EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "Unknown system 'c64'") << "what was shown stays";

    // As root, another user's MAME in a folder anyone may write to is refused: the box gives that
    // reason alone, with no error code made up for it, and nothing else tells it again.
    if (geteuid() != 0)
        return;
    WriteSample(request.executable, "#!/bin/sh\necho ran\n");
    ASSERT_EQ(::chown(QFile::encodeName(request.executable).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    recorded.messages.clear();
    window.MachineSlotsRunCommandButtonRunClick();
    QTest::qWait(200);
    ASSERT_EQ(recorded.messages.size(), 1);
    EXPECT_EQ(RecordedMessages::Text(recorded.messages[0]),
              "    Failed to create the process.\r\n" + request.executable + " c64 -listslots\r\nCannot run \"" + request.executable
                  + "\". It is another user's file in a folder that others may write to, so the program does not use it.");
    EXPECT_FALSE(TakeEmulatorNotStarted(request.executable).has_value()) << "no other window tells it again";
}

TEST(CustomParametersWindow, MachinesPanelStateLivesInTheMainIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Zorvane.ini");
    WriteSample(ini, "[Preferences]\r\nNightModeEnabled=0\r\nCustomParameters_ShowMachinesPanel=0\r\n");
    int setting = 0;
    CustomParametersRequest r;
    r.folder = dir.filePath("custom_params/mame/");
    r.relativeName = "pacman.txt";
    r.mainIniFile = ini;
    r.machinesPanelSetting = &setting;
    {
        TFormCustomParameters window(r);
        window.show();
        EXPECT_FALSE(window.MachinesPanelShown()) << "stored as hidden";
        EXPECT_FALSE(window.PanelMachineSlotsGroupBox->isVisible());
        const int narrow = window.width();
        window.ButtonMachinesPanelShowHideClick();
        EXPECT_TRUE(window.PanelMachineSlotsGroupBox->isVisible());
        EXPECT_GT(window.width(), narrow) << "the window widens by the panel";
        window.reject();
    }
    EXPECT_EQ(setting, 1);
    QFile saved(ini);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("CustomParameters_ShowMachinesPanel=1")) << text.constData();
    EXPECT_TRUE(text.contains("NightModeEnabled=0")) << "the other keys stay";

    // Without a main INI the panel shows and nothing is written.
    r.mainIniFile = dir.filePath("missing/Zorvane.ini");
    TFormCustomParameters fresh(r);
    fresh.show();
    EXPECT_TRUE(fresh.MachinesPanelShown());
    fresh.reject();
    EXPECT_FALSE(QFile::exists(r.mainIniFile));
}

// The page buttons show which page is open after the focus has left them: the current one stands
// higher than the others, in its own font; each "Enabled" box takes the colour of its state.
TEST(RunExtraWindow, CurrentPageButtonAndEnabledColours)
{
    QTemporaryDir dir;
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.game.SetName = "pacman";
    request.game.Title = "Pac-Man";
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        TFormArcadeRunGameExtraMAME window(request);
        window.show();
        QApplication::processEvents();
        const auto top = [&](size_t page) { return window.PageButtons[page]->mapTo(&window, QPoint(0, 0)).y(); };
        for (const size_t current : {size_t(0), size_t(3)}) {
            window.PageButtons[current]->click();
            window.ButtonNo->setFocus();
            window.layout()->activate();
            QApplication::processEvents();
            for (size_t page = 0; page < 4; ++page) {
                if (page == current)
                    continue;
                EXPECT_EQ(top(page) - top(current), large ? 9 : 3) << "page " << page << " below page " << current;
                EXPECT_NE(window.PageButtons[page]->font().bold(), window.PageButtons[current]->font().bold());
            }
        }
    }
    const struct {
        int night;
        bool checked;
        QColor colour;
    } boxes[] = {{0, false, QColor(0, 0, 0)},
                 {0, true, QColor(0x00, 0x00, 0x80)},
                 {1, false, QColor(0xFF, 0xFB, 0xF0)},
                 {1, true, QColor(0xFF, 0xA2, 0x3E)}};
    for (const auto &b : boxes) {
        const NightModeScope night(b.night);
        TFormArcadeRunGameExtraMAME window(request);
        window.Enabled_LoadSaveState->setChecked(!b.checked);
        window.Enabled_LoadSaveState->setChecked(b.checked);
        EXPECT_EQ(window.Enabled_LoadSaveState->palette().color(QPalette::WindowText), b.colour)
            << (b.night ? "night, " : "day, ") << (b.checked ? "checked" : "unchecked");
    }
}

// Deleting a file asks with the emulator's and the software list's lines over the file's path;
// every page has a label that names the selected row's folder.
TEST(RunExtraWindow, DeleteBoxNamesEmulatorAndListAndPagesShowTheFolder)
{
    QTemporaryDir dir;
    WriteSample(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteSample(dir.filePath("mame/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n");
    // A software-list game's input file: the machine's folder, then the list's.
    WriteSample(dir.filePath("inp/nes/nes/smb1.inp"));
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("mame/mame.ini")};
    request.game.SetName = "smb1";
    request.game.Title = "Super Mario Bros.";
    request.game.SoftwareList = "nes";
    request.game.Category = "Nintendo Entertainment System cartridges";
    request.machine = "nes";
    request.versionText = "MAME 0.251 (Debian)";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.Enabled_PlaybackRecordInput->setChecked(true);
    ASSERT_EQ(window.InputListView->topLevelItemCount(), 1);
    window.InputListView->clearSelection();
    window.InputListView->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(window.FolderLabels[0]->text(), QLatin1Char(' ') + dir.filePath("inp/nes/nes/"));
    window.InputListView->clearSelection();
    EXPECT_TRUE(window.FolderLabels[0]->text().isEmpty());
    window.InputListView->topLevelItem(0)->setSelected(true);
    Answers answers({MessageResultNo});
    window.DeleteSelectedFile();
    ASSERT_EQ(answers.texts.size(), 1);
    const QString text = answers.texts[0];
    EXPECT_TRUE(text.contains("Emulator   MAME 0.251 (Debian)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Software List   Nintendo Entertainment System cartridges")) << text.toStdString();
    EXPECT_LT(text.indexOf("Software List"), text.indexOf("smb1.inp"));
    EXPECT_TRUE(QFile::exists(dir.filePath("inp/nes/nes/smb1.inp"))) << "No keeps the file";
}

// The custom parameters header shows the system's and the game's pictures on the colours of the
// game's availability.
TEST(CustomParametersWindow, HeaderShowsPicturesOnTheAvailabilityColours)
{
    QTemporaryDir dir;
    CustomParametersRequest r;
    r.folder = dir.filePath("custom_params/mame/");
    r.relativeName = "pacman.txt";
    r.title = "Pac-Man";
    QPixmap system(32, 32);
    system.fill(Qt::red);
    QPixmap game(32, 32);
    game.fill(Qt::green);
    r.systemIcon = system;
    r.gameIcon = game;
    for (const int availability : {0, 1, 2}) {
        for (const int night : {0, 1}) {
            const NightModeScope mode(night);
            r.availability = availability;
            TFormCustomParameters window(r);
            window.show();
            QApplication::processEvents();
            EXPECT_EQ(window.SystemIcon->pixmap().size(), QSize(32, 32));
            EXPECT_EQ(window.GameIcon->pixmap().size(), QSize(32, 32));
            EXPECT_EQ(window.GameIcon->toolTip(), "pacman.txt");
            auto *bar = window.findChild<TPanelEx *>(QStringLiteral("PanelTopBar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->Color1(), *TopBarStatusColor1(availability, night != 0)) << availability << " " << night;
        }
    }
}

// The machine chooser's header shows the selected game's status and media pictures and takes the
// colours of its availability.
TEST(MachineChooser, HeaderShowsTheGamesPictures)
{
    MessageBoxEnvironment &hooks = MessageBoxHooks();
    const MessageBoxEnvironment kept = hooks;
    QList<int> asked;
    hooks.GameStatusIcon = [&asked](int size) {
        asked << size;
        QPixmap p(size, size);
        p.fill(Qt::blue);
        return p;
    };
    hooks.MediaTypeIcon = [&asked](int size) {
        asked << size;
        QPixmap p(size, size);
        p.fill(Qt::yellow);
        return p;
    };
    QTemporaryDir dir;
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        const NightModeScope night(0);
        TFormArcadeSoftwareListMachineToRunGame w(nullptr, dir.filePath("zv_extras.ini"));
        ArcadeGameInfo game;
        game.title = "Super Mario Bros.";
        game.setName = "smb1";
        game.softwareList = "nes";
        game.softwareListTitle = "Nintendo Entertainment System cartridges";
        game.availability = 1;
        w.SetGame(game, "smb1", QString());
        const int side = large ? 48 : 32;
        EXPECT_EQ(w.GameIcon->pixmap().size(), QSize(side, side));
        EXPECT_EQ(w.IconMediaType->pixmap().size(), QSize(side, side));
        EXPECT_EQ(w.TopBar->Color1(), *TopBarStatusColor1(1, false));
    }
    EXPECT_EQ(asked, (QList<int>{32, 32, 48, 48}));
    hooks = kept;
}
