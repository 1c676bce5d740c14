/*
 * These tests drive the one-game file tool and its progress window against real files in temporary
 * folders. Some build TFormDeleteGameFiles from a game and its rows, tick rows, and call
 * ProcessCheckedFiles, which opens the progress window modally, so a timer has to be running
 * beforehand to close it. Others hand GameFilesJob values straight to TFormCopyMoveGameFiles, call
 * Run, and read its labels, log and flags as soon as it returns. Questions to the user and the
 * free-space lookup are replaced through the tool's callbacks, so no test waits for a person.
 */
#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/IniFile.h"
#include "core/FileServices.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/SimpleThread.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"
#include "ui/gamefiles/uDeleteGameFiles.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QDateTime>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The title equals the set name here, so a test that checks how the two are shown together has to
// set Title itself.
TEasyGameInfo Mame(const QString &set)
{
    TEasyGameInfo g;
    g.ArcadeSystem = ArcadeSystemMame;
    g.SetName = set;
    g.Title = set;
    return g;
}

// Size is whatever the caller says and is not read from disk: the first test declares 100 and 50
// for files of three bytes to get a round total. Kind is 12 for a CHD row and 0 for the other
// classes.
GameFileRow Row(int fileClass, const QString &path, qint64 size)
{
    GameFileRow r;
    r.Class = fileClass;
    r.Kind = fileClass == GameFileClass::Chd ? 12 : fileClass == GameFileClass::Settings ? 0 : 0;
    r.Path = path;
    r.Size = size;
    return r;
}

// Closes the progress window once its run is over, so that a tool's exec() returns.
struct RunWindowCloser {
    // Polling stops when this object is destroyed, so it has to stay in scope for as long as a run
    // window may open. One instance can serve several runs in a row.
    QTimer timer;
    RunWindowCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            // The cast yields null when no modal window is open or when it is some other dialog,
            // and the tick then does nothing. Waiting for Finished keeps the timer from cutting a
            // run short; the next tick, 20 ms later, tries again.
            if (auto *run = qobject_cast<TFormCopyMoveGameFiles *>(QApplication::activeModalWidget()); run && run->Finished())
                run->accept();
        });
        timer.start(20);
    }
};

// The size is read from disk now, so the file has to be written before this is called. The system
// folder is why results are looked for under it: pacman.zip copied to "out" ends up as
// out/MAME/pacman.zip.
GameFilesJob Job(const QString &path, bool countsAsChange = true)
{
    GameFilesJob job;
    job.Path = path;
    job.Size = QFileInfo(path).size();
    job.CountsAsChange = countsAsChange;
    job.Target.SystemFolder = "MAME";
    return job;
}

}   // namespace

TEST(GameFileTools, OneGameToolChecksBeforeItActs)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("roms/pacman.zip"), chd = dir.filePath("roms/pacman/disk.chd");
    QDir().mkpath(dir.filePath("roms/pacman"));
    WriteFile(zip, "zip");
    WriteFile(chd, "chd");
    const TEasyGameInfo game = Mame("pacman");
    // The declared sizes add up to 150, the number on which the free-space cases below turn.
    const std::vector<GameFileRow> rows{Row(GameFileClass::Archive, zip, 100), Row(GameFileClass::Chd, chd, 50)};
    MessageBoxAnswers answers;

    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Copy);
    TFormDeleteGameFiles copy(GameFilesOperation::Copy, "Copy Selected Games Files to Folder", game, rows, options);
    qint64 free = 0;
    // The lambda holds a reference to the local variable, so each case changes the reported free
    // space by assigning to it, without building a new window.
    copy.FreeSpace = [&free](const QString &) { return std::optional<qint64>(free); };
    EXPECT_FALSE(copy.CheckCfg->isEnabled()) << "no settings files for a copy";

    // The last two cases pin the boundary: with 150 to copy, 150 free is refused and 151 is
    // accepted, so the free space has to be strictly greater than the total.
    struct Case {
        const char *what;
        QString destination;
        qint64 free;
        bool romChecked;
        const char *message;   // start of the refusal, empty when accepted
    } cases[] = {
        {"nothing checked", dir.filePath("out"), 1000, false, "    You haven't checked any files"},
        {"no destination", "", 1000, true, "    You haven't selected a destination folder"},
        {"relative destination", "out", 1000, true, "    Could not detect the destination drive"},
        {"free space equal to the total", dir.filePath("out"), 150, true, "    Can't copy files. There is not enough"},
        {"enough free space", dir.filePath("out"), 151, true, ""},
    };
    // One window serves all the cases, so each pass starts from the state the previous one left
    // and has to set the destination, the free space and both rows again.
    for (const Case &c : cases) {
        copy.EditDestination->setText(c.destination);
        free = c.free;
        // The box is clicked at least once in each pass, so its row is set by the click handler
        // even when the box already had the wanted state. If it was checked and should stay so,
        // the first click clears it and the second checks it again.
        copy.CheckRom->click();
        if (copy.CheckRom->isChecked() != c.romChecked)
            copy.CheckRom->click();
        // The archive row is expected to follow the box; the CHD row is then set by hand to match.
        // "Nothing checked" therefore means both rows, and the other cases count the full 150.
        EXPECT_EQ(copy.ListFiles->item(0)->checkState() == Qt::Checked, c.romChecked) << c.what;
        if (!c.romChecked)
            copy.ListFiles->item(1)->setCheckState(Qt::Unchecked);
        else
            copy.ListFiles->item(1)->setCheckState(Qt::Checked);
        const QString message = copy.ValidationMessage();
        // An accepted case needs its own test for an empty message, because startsWith with an
        // empty string is true for any text and would let a refusal pass.
        EXPECT_TRUE(*c.message ? message.startsWith(QString::fromUtf8(c.message)) : message.isEmpty())
            << c.what << ": " << message.toStdString();
    }

    // Unchecking "ROM" unchecks the archive; a row checked by hand afterwards stays checked.
    copy.CheckRom->click();
    // The last case left the box checked, so a single click clears it.
    EXPECT_FALSE(copy.CheckRom->isChecked());
    EXPECT_EQ(copy.ListFiles->item(0)->checkState(), Qt::Unchecked);
    copy.ListFiles->item(0)->setCheckState(Qt::Checked);
    // The click on the CHD box has to touch only CHD rows; if it applied all the boxes again, the
    // archive ticked by hand would be cleared along with the unchecked "ROM" box.
    copy.CheckChd->click();
    EXPECT_EQ(copy.ListFiles->item(0)->checkState(), Qt::Checked);

    // A delete that is not confirmed with Yes deletes nothing.
    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete Selected Games Files", game, rows,
                             DefaultGameFileToolOptions(GameFilesOperation::Delete));
    // isHidden is used because this window is not shown: isVisible would be false for each of its
    // children and prove nothing.
    EXPECT_TRUE(del.CheckDeleteFileFromDisk->isHidden()) << "console options mean nothing to an arcade game";
    // Refusing here ends the call before a progress window opens, which is why this test needs no
    // closing timer. The replaced callback also means no message box appears, as the empty answers
    // list confirms.
    del.Confirm = [] { return false; };
    EXPECT_FALSE(del.ProcessCheckedFiles());
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(answers.texts.isEmpty());
}

// While it works, the progress window shows the game beside its system's picture and each file
// beside the picture of its type.
TEST(GameFileTools, RunShowsTheGameAndTheFileTypePictures)
{
    QTemporaryDir dir;
    // The pictures are looked up below the program folder, so that folder is pointed at the
    // temporary one and the icons are written there before a window asks for them. Each icon has
    // its own colour, which tells the labels apart.
    ProgramFolderScope scope(dir.path() + "/");
    const QColor mameColour(200, 40, 40), zipColour(220, 180, 20), consoleColour(40, 90, 200), cartColour(90, 90, 90);
    WriteTestIcon(dir.filePath("resources/main_icons/emu_mame.ico"), mameColour);
    WriteTestIcon(dir.filePath("resources/main_icons/zipfile.ico"), zipColour);
    WriteTestIcon(dir.filePath("resources/main_icons/media_cartridge.ico"), cartColour);
    const QString zip = dir.filePath("roms/pacman.zip");
    WriteFile(zip, "zip");
    TEasyGameInfo game = Mame("pacman");
    // A title unlike the set name and a parent set make each part of the header visible: the title
    // on the first line, then the set name with its clone mark.
    game.Title = "Pac-Man (Midway)";
    game.CloneOf = "puckman";

    TFormDeleteGameFiles copy(GameFilesOperation::Copy, "Copy Selected Games Files to Folder", game,
                              {Row(GameFileClass::Archive, zip, 3)}, DefaultGameFileToolOptions(GameFilesOperation::Copy));
    copy.FreeSpace = [](const QString &) { return std::optional<qint64>(1000); };
    copy.Confirm = [] { return true; };
    copy.EditDestination->setText(dir.filePath("out"));
    QColor system, type;
    QString header;
    QTimer watch;
    // This timer does the closer's work but first copies the colours and the header out, while the
    // window is still open. RunWindowCloser would accept the window before anything was read.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *run = qobject_cast<TFormCopyMoveGameFiles *>(QApplication::activeModalWidget());
        if (!run || !run->Finished())
            return;
        system = LabelPictureColour(run->ImageSystemIcon);
        type = LabelPictureColour(run->ImageFileType);
        header = run->LabelGame->text();
        run->accept();
    });
    watch.start(20);
    // The run has to succeed before the comparisons mean anything: without it the colours stay
    // invalid and the header empty.
    ASSERT_TRUE(copy.ProcessCheckedFiles());
    EXPECT_EQ(system, mameColour);
    EXPECT_EQ(type, zipColour);
    EXPECT_EQ(header, "Pac-Man (Midway)\nname: pacman [clone of puckman]");

    // A console game: its system's picture and its medium's.
    const int nes = 3;
    // The path is put together with the program's own functions, so the test icon lies where the
    // lookup for this console system will find it.
    WriteTestIcon(GetConsoleComputerFolder() + QStringLiteral("system_icons/") + SystemIconFile(nes), consoleColour);
    TEasyGameInfo smb;
    smb.GameKind = 1;
    smb.ConsoleSystem = nes;
    smb.MediaKind = 1;
    smb.SetName = "smb.nes";
    smb.Title = "Super Mario Bros.";
    const QString rom = dir.filePath("nes/smb.nes");
    WriteFile(rom, "nes");
    GameFileRow cart = Row(GameFileClass::Archive, rom, 3);
    cart.Console = true;
    cart.MediaKind = 1;
    // The job is built by hand with the header and icon helpers, so this half checks their results
    // for a console game without going through the tool window. Run is called directly and not
    // through exec, so nothing has to close the window.
    GameFilesJob job = Job(rom);
    job.GameHeader = GameFilesRunHeader(smb);
    job.SystemIcon = GameFilesRunSystemIcon(smb);
    job.TypeIcon = GameFileTypeIconFile(cart);
    TFormCopyMoveGameFiles run(GameFilesOperation::Copy, "Copy", {job}, dir.filePath("out"), false, true);
    run.Run();
    EXPECT_EQ(run.LabelGame->text(), "Super Mario Bros.\nname: smb.nes") << "no arcade marks for a console game";
    EXPECT_EQ(LabelPictureColour(run.ImageSystemIcon), consoleColour);
    EXPECT_EQ(LabelPictureColour(run.ImageFileType), cartColour);
}

TEST(GameFileTools, RunDeletesOnlyTheCheckedFilesAndReportsFailures)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("pacman.zip"), cfg = dir.filePath("pacman.cfg");
    WriteFile(zip, "zip");
    WriteFile(cfg, "cfg");
    // One job can succeed and the other names a file that does not exist. The .cfg file is on disk
    // but in no job, so it shows that a run touches only what it was given.
    std::vector<GameFilesJob> jobs(2);
    jobs[0].Path = zip;
    jobs[0].CountsAsChange = true;
    jobs[1].Path = dir.filePath("missing.zip");
    TFormCopyMoveGameFiles run(GameFilesOperation::Delete, "Delete Selected Games Files", jobs, QString(), false, true);
    run.Run();
    EXPECT_TRUE(run.Finished());
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_TRUE(QFile::exists(cfg));
    // One deleted file is enough to raise the change flag, even though the other job failed.
    EXPECT_EQ(run.ChangeFlag(), 1);
    EXPECT_EQ(run.Errors(), 1);
    // The log opens with the number of errors and the operation's title; the failed paths come
    // with it, each after its reason in brackets.
    EXPECT_TRUE(run.MemoLog->toPlainText().startsWith("1 Operation errors [Delete Selected Games Files]"));
    EXPECT_TRUE(run.MemoLog->toPlainText().contains("] delete " + dir.filePath("missing.zip")));
    EXPECT_EQ(run.LabelResult->text(), "Operation finished! Failed to process one or more files. ");
    // A failed job counts as dealt with, so the remaining count still reaches zero.
    EXPECT_EQ(run.LabelRemaining->text(), "Remaining 0 files");
}

// The file line names the file's type and path, then its size and the date it was last
// modified, read before the file is moved away.
TEST(GameFileTools, RunShowsTheFilesSizeAndDate)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("roms/pacman.zip");
    QDir().mkpath(dir.filePath("roms"));
    WriteFile(zip, "zip");
    {
        // The block closes the file before the run moves it. Opening it for reading and writing is
        // needed to set the time and, unlike write-only, does not truncate it, so the size stays 3
        // bytes.
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 5, 17), QTime(14, 3, 22)), QFileDevice::FileModificationTime));
    }
    GameFilesJob job = Job(zip);
    job.TypeCaption = QStringLiteral("ROM Archive");
    TFormCopyMoveGameFiles move(GameFilesOperation::Move, "Move", {job}, dir.filePath("moved"), false, true);
    move.Run();
    ASSERT_FALSE(QFile::exists(zip));
    // The month's short name follows the locale of the machine, so it is asked for rather than
    // written out. The rest of the date has a fixed form: 17 May 2023, 14:03:22 reads as
    // month/17/2023 14:03:22.
    const QString month = QLocale().monthName(5, QLocale::ShortFormat);
    EXPECT_EQ(move.LabelFile->text(), "ROM Archive\n" + zip + "\nSize: 3 Bytes         Date Modified: " + month + "/17/2023 14:03:22");
}

TEST(GameFileTools, OptionsKeepTheirSections)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("zv_extras.ini");
    GameFileToolOptions del = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    // A delete leaves CHDs off by default while a copy includes them; other tests that need CHDs
    // in a delete have to turn them on.
    EXPECT_TRUE(del.Rom && del.Cfg && !del.Chd);
    EXPECT_TRUE(DefaultGameFileToolOptions(GameFilesOperation::Copy).Chd);
    EXPECT_FALSE(SaveGameFileToolOptions(del, GameFilesOperation::Delete, ini)) << "a missing file is not created";
    EXPECT_FALSE(QFile::exists(ini));

    // The file starts with keys of the form DeleteROM_AlwaysSelect in the delete section, so that
    // the save below has older entries to clear.
    WriteFile(ini, "[DeleteFiles]\r\nDeleteROM_AlwaysSelect=0\r\nDeleteCHD_AlwaysSelect=1\r\nDeleteCFG_AlwaysSelect=0\r\n");
    GameFileToolOptions copy = DefaultGameFileToolOptions(GameFilesOperation::Copy);
    copy.DestinationFolder = dir.filePath("out");
    copy.OverwriteFiles = true;
    ASSERT_TRUE(SaveGameFileToolOptions(copy, GameFilesOperation::Copy, ini));
    // The file is opened only after the save, so these checks see what was written. The save was
    // for a copy, yet it removed the old delete key, and it did not put a new-style key in the
    // delete section.
    const IniFile saved(ini);
    EXPECT_FALSE(saved.ValueExists("DeleteFiles", "DeleteROM_AlwaysSelect")) << "old keys go at the first write";
    EXPECT_FALSE(saved.ValueExists("DeleteFiles", "ROM_AlwaysSelect")) << "a copy writes only its own section";
    // Options saved for a copy are loaded for a move: the two operations share their stored
    // settings. The temporary path cannot be a default, so it must have come from the file.
    GameFileToolOptions back = DefaultGameFileToolOptions(GameFilesOperation::Move);
    LoadGameFileToolOptions(back, GameFilesOperation::Move, ini);
    EXPECT_EQ(back.DestinationFolder, copy.DestinationFolder);
    EXPECT_TRUE(back.OverwriteFiles);
}

TEST(GameFileTools, ConsoleGameToolDeletesItsOneFileAndExplainsItself)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("nes/Super Game (USA).zip");
    WriteFile(file, "cart");
    TEasyGameInfo game;
    game.GameKind = 1;
    game.ConsoleSystem = 12;
    game.MediaKind = 1;
    game.SetName = "Super Game (USA).zip";
    game.Title = "Super Game";
    MessageBoxAnswers answers;

    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    // Turning the option off makes the row start unticked, which lets the click further down prove
    // that the box, the row and the option move together.
    options.DeleteGameFileFromDisk = false;
    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete Selected Games Files", game,
                             ListConsoleGameFile(game, file), options);
    // The window has to be shown, since isVisible is false for any child of a window that is not,
    // and the checks for hidden groups would pass for the wrong reason.
    del.show();
    EXPECT_FALSE(del.GroupFileTypes->isVisible()) << "arcade file types mean nothing for a console game";
    EXPECT_TRUE(del.CheckDeleteFileFromDisk->isEnabled());
    EXPECT_TRUE(del.CheckDeleteFromGamesList->isEnabled());
    ASSERT_EQ(del.ListFiles->count(), 1);
    EXPECT_EQ(del.ListFiles->item(0)->checkState(), Qt::Unchecked) << "the row starts as its option box";
    EXPECT_TRUE(del.ListFiles->item(0)->text().startsWith("  Cartridge\n" + file));
    EXPECT_FALSE(del.ListFiles->item(0)->text().contains('[')) << "a console file is never tagged";
    EXPECT_FALSE(del.LabelStatus->isVisible());

    // One click has to reach three places: the row's tick, the count, which is padded to two
    // digits, and the options the tool returns.
    del.CheckDeleteFileFromDisk->click();
    EXPECT_EQ(del.ListFiles->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(del.LabelChecked->text(), "01 Files Checked");
    EXPECT_TRUE(del.Options().DeleteGameFileFromDisk);

    // The help text goes to a message box, whose text the answers object records in order. The
    // size is asserted first so that indexing the list cannot run past its end.
    del.ShowHelp();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Check Arcade File Types To Delete group box"));
    EXPECT_TRUE(answers.texts[0].contains("recycle bin is not supported")) << "the delete paragraph";
    EXPECT_FALSE(answers.texts[0].contains("chd_files")) << "the copy paragraph is for copies only";

    // A copy of the same game hides the delete-only options and counts the file checked.
    TFormDeleteGameFiles copy(GameFilesOperation::Copy, "Copy Selected Games Files to Folder", game,
                              ListConsoleGameFile(game, file), DefaultGameFileToolOptions(GameFilesOperation::Copy));
    copy.show();
    EXPECT_FALSE(copy.CheckDeleteFileFromDisk->isVisible());
    EXPECT_EQ(copy.ListFiles->item(0)->checkState(), Qt::Checked);
    copy.ShowHelp();
    ASSERT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(answers.texts[1].contains("\\system_name\\media_type_name\\"));

    // The run removes the file and reports a change for the list to follow.
    del.Confirm = [] { return true; };
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *run = qobject_cast<TFormCopyMoveGameFiles *>(QApplication::activeModalWidget()); run && run->Finished())
            run->accept();
    });
    closer.start(20);
    // The file is ticked because of the earlier click on its box, and the timer is already
    // running, so the modal progress window can close and let this call return.
    EXPECT_TRUE(del.ProcessCheckedFiles());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(del.ChangeFlag(), 1);
}

// A clone lists files of its parent's set (the archive of a merged set, a CHD in the parent's
// folder). A delete or a move starts with them unticked, the file-type boxes never tick them,
// and ticked by hand they go only after their own Yes; a copy takes them like any file.
TEST(GameFileTools, FilesOtherGamesNeedGoOnlyAfterTheirOwnYes)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("roms/pacman/extra.bin"), parentZip = dir.filePath("roms/puckman.zip"),
                  parentChd = dir.filePath("roms/puckman/puckman.chd");
    for (const QString &f : {own, parentZip, parentChd}) {
        QDir().mkpath(QFileInfo(f).path());
        WriteFile(f, "x");
    }
    TEasyGameInfo game = Mame("pacman");
    game.CloneOf = "puckman";
    std::vector<GameFileRow> rows{Row(GameFileClass::Archive, parentZip, 1), Row(GameFileClass::Chd, parentChd, 1),
                                  Row(GameFileClass::Settings, own, 1)};
    // The two shared files are marked in different ways, one as part of a merged set and one as
    // belonging to the parent. Both name puckman in SharedWith, and both are expected to start in
    // the same state.
    rows[0].Merged = true;
    rows[0].SharedWith = "puckman";
    rows[1].Parent = true;
    rows[1].SharedWith = "puckman";
    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    // CHDs are off by default for a delete. With the option on, the parent's CHD can start
    // unticked only because it is shared, not because its type is off.
    options.Chd = true;

    struct Start {
        GameFilesOperation operation;
        Qt::CheckState shared;
    } starts[] = {{GameFilesOperation::Delete, Qt::Unchecked}, {GameFilesOperation::Move, Qt::Unchecked},
                  {GameFilesOperation::Copy, Qt::Checked}};
    // All three tools get the same rows and options, so only the operation can explain why the
    // shared files start ticked for a copy and unticked for a delete or a move.
    for (const Start &st : starts) {
        TFormDeleteGameFiles tool(st.operation, "Tool", game, rows, options);
        EXPECT_EQ(tool.ListFiles->item(0)->checkState(), st.shared) << int(st.operation);
        EXPECT_EQ(tool.ListFiles->item(1)->checkState(), st.shared) << int(st.operation);
        EXPECT_TRUE(tool.ListFiles->item(0)->text().contains("[needed by puckman and its clones]"))
            << tool.ListFiles->item(0)->text().toStdString();
    }

    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete Selected Games Files", game, rows, options);
    // Two clicks bring the box back to checked and run its handler both ways, so a handler that
    // ticked shared rows would be caught. The game's own file is a settings row and is not
    // affected by this box.
    del.CheckRom->click();
    del.CheckRom->click();
    EXPECT_TRUE(del.CheckRom->isChecked());
    EXPECT_EQ(del.ListFiles->item(0)->checkState(), Qt::Unchecked) << "the box does not tick a file other games need";
    EXPECT_EQ(del.ListFiles->item(2)->checkState(), Qt::Checked);

    del.ListFiles->item(0)->setCheckState(Qt::Checked);
    del.Confirm = [] { return true; };
    QStringList asked;
    bool answer = false;
    // The callback records what it is asked about and refuses. The refusal covers the shared files
    // only: Confirm has already agreed to the run as a whole.
    del.ConfirmShared = [&](const QStringList &files) {
        asked = files;
        return answer;
    };
    RunWindowCloser closer;
    EXPECT_TRUE(del.ProcessCheckedFiles());
    // Only the archive is asked about, because the parent's CHD was never ticked.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(parentZip));
    EXPECT_TRUE(QFile::exists(parentZip)) << "No keeps the parent's archive";
    EXPECT_FALSE(QFile::exists(own)) << "the game's own file still goes";
    // A shared set is reported as gone only when its file was really deleted, so a refusal leaves
    // the list empty.
    EXPECT_TRUE(del.SharedSetsGone().isEmpty());

    // A new tool with just the parent's archive repeats the delete with Yes to both questions. The
    // closer from above is still in scope and closes this second run too.
    TFormDeleteGameFiles again(GameFilesOperation::Delete, "Delete Selected Games Files", game, {rows[0]}, options);
    again.ListFiles->item(0)->setCheckState(Qt::Checked);
    again.Confirm = [] { return true; };
    again.ConfirmShared = [](const QStringList &) { return true; };
    EXPECT_TRUE(again.ProcessCheckedFiles());
    EXPECT_FALSE(QFile::exists(parentZip));
    EXPECT_EQ(again.SharedSetsGone(), QStringList{"puckman"}) << "the parent's games are audited again";
}

// The progress window: a finished run fills its bar, a move counts as a change (files left the
// ROM folders), and a copy leaves no partial copy of its own while a hidden ".zvcopy-" file the
// program did not make stays where it is.
TEST(GameFileTools, RunFinishesTheBarAndTidiesTheDestination)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.filePath("program/"));
    const QString zip = dir.filePath("roms/pacman.zip");
    QDir().mkpath(dir.filePath("roms"));
    WriteFile(zip, "zip");
    const QString leftover = dir.filePath("out/MAME/.zvcopy-Ab12Cd");
    QDir().mkpath(dir.filePath("out/MAME"));
    // The file carries the same name prefix as the program's partial copies and is made an hour
    // old, so neither its name nor its age is a reason to keep it; what counts is that the program
    // has no record of making it.
    WriteFile(leftover, QByteArray(1000, 'p'));
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    TFormCopyMoveGameFiles copy(GameFilesOperation::Copy, "Copy", {Job(zip)}, dir.filePath("out"), false, true);
    copy.Run();
    EXPECT_EQ(copy.LabelResult->text(), "Operation finished! No errors. ");
    EXPECT_EQ(copy.Progress->value(), 100) << "one file done is the whole run";
    EXPECT_EQ(ReadFile(dir.filePath("out/MAME/pacman.zip")), "zip");
    // Background work has to be over before the folder is examined, or the checks could pass
    // merely because a cleanup had not yet run.
    ASSERT_TRUE(WaitForSimpleThreads(10000));
    EXPECT_TRUE(QFile::exists(leftover)) << "a file the program did not record as its own partial copy stays";
    // Hidden entries must be asked for, or names that start with a dot would not be listed.
    // Comparing the whole list also shows that no partial copy of this run was left under another
    // name.
    EXPECT_EQ(QDir(dir.filePath("out/MAME")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".zvcopy-Ab12Cd", "pacman.zip"}));
    // The list of partial copies is kept per process, named after the owner tag of its process id,
    // and the file is gone once nothing is left on it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("program/partial_copies/") + PartialCopyOwnerTag(QCoreApplication::applicationPid()) + ".lst"))
        << "the finished copy's partial left the list";
    // The job is marked as counting as a change, yet a copy does not raise the flag, because the
    // ROM folder is as it was. The move of the same file below does raise it.
    EXPECT_EQ(copy.ChangeFlag(), 0);

    TFormCopyMoveGameFiles move(GameFilesOperation::Move, "Move", {Job(zip)}, dir.filePath("moved"), false, true);
    move.Run();
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_EQ(move.ChangeFlag(), 1) << "a moved archive leaves its game without ROMs";
}

// A set kept as a folder that holds a named pipe by a ROM's name: the run takes its files, and its
// log and its last words say which member stayed behind and why, never "No errors.". A move across
// file systems leaves the pipe in the set's folder.
TEST(GameFileTools, RunNamesWhatASetFolderLeftOut)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.filePath("program/"));
    const QString set = dir.filePath("roms/galaga");
    WriteFile(set + "/gg1_2b.3m", "rom");
    // The system call takes bytes in the file system's encoding, hence encodeName. The pipe sits
    // beside an ordinary file so that one member can be taken and the other refused.
    ASSERT_EQ(::mkfifo(QFile::encodeName(set + "/gg1_1b.3p").constData(), 0666), 0);
    const QString why = "It is a named pipe, not a file, so the program does not open it";
    // The copy has to come first: it leaves the set's folder as it was, while the move takes the
    // ordinary file out of it.
    for (const GameFilesOperation operation : {GameFilesOperation::Copy, GameFilesOperation::Move}) {
        const bool move = operation == GameFilesOperation::Move;
        SCOPED_TRACE(move ? "move" : "copy");
        // The temporary folders may share one file system, where a rename would carry the whole
        // folder along, pipe included. The switch makes the move work file by file, and it is put
        // back right after the run because it would otherwise affect later tests.
        SetMovesAcrossFileSystemsForTests(move);
        GameFilesJob job = Job(set);
        TFormCopyMoveGameFiles run(operation, move ? "Move" : "Copy", {job}, dir.filePath(move ? "moved" : "copies"), false, true);
        run.Run();
        SetMovesAcrossFileSystemsForTests(false);
        EXPECT_EQ(run.LabelResult->text(), "Operation finished! Failed to process one or more files. ");
        const QString log = run.MemoLog->toPlainText();
        // The log line gives the reason, the source, the operation and the intended target, so a
        // copy ends in "copies/MAME/galaga/gg1_1b.3p" and a move in "moved/MAME/galaga/gg1_1b.3p".
        EXPECT_TRUE(log.contains("[Error: " + why + "] " + set + "/gg1_1b.3p " + (move ? "move" : "copy") + " to "
                                 + dir.filePath(move ? "moved" : "copies") + "/MAME/galaga/gg1_1b.3p"))
            << log.toStdString();
        EXPECT_EQ(ReadFile(dir.filePath(move ? "moved" : "copies") + "/MAME/galaga/gg1_2b.3m"), "rom");
    }
    // QDir::System is needed for the listing to include a named pipe; without it the folder would
    // look empty.
    EXPECT_EQ(QDir(set).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{"gg1_1b.3p"})
        << "the pipe stays where it was, the rest has gone";
}

// A set kept as a link to a folder says, before a delete or a move, what happens to the link
// and to the files it points to.
TEST(GameFileTools, LinkedSetsAreExplainedBeforeTheRun)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("store/galaga"));
    WriteFile(dir.filePath("store/galaga/gg1.bin"), "1");
    QDir().mkpath(dir.filePath("roms"));
    ASSERT_TRUE(QFile::link(dir.filePath("store/galaga"), dir.filePath("roms/galaga")));
    // The row is filled in by hand with the folder flag and the link's target, since the caption
    // and the note are built from the row. No run takes place here, so the link and its files stay
    // as they are.
    GameFileRow row = Row(GameFileClass::Archive, dir.filePath("roms/galaga"), 1);
    row.Folder = true;
    row.LinkTarget = dir.filePath("store/galaga");
    const TEasyGameInfo game = Mame("galaga");
    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete", game, {row}, DefaultGameFileToolOptions(GameFilesOperation::Delete));
    EXPECT_TRUE(del.ListFiles->item(0)->text().startsWith("  Game ROMs [folder, symbolic link]\n"));
    EXPECT_TRUE(del.CheckedLinksNote().contains("deleting it removes the link only")) << del.CheckedLinksNote().toStdString();
    TFormDeleteGameFiles move(GameFilesOperation::Move, "Move", game, {row}, DefaultGameFileToolOptions(GameFilesOperation::Move));
    EXPECT_TRUE(move.CheckedLinksNote().contains("then the link is removed"));
    TFormDeleteGameFiles copy(GameFilesOperation::Copy, "Copy", game, {row}, DefaultGameFileToolOptions(GameFilesOperation::Copy));
    EXPECT_TRUE(copy.CheckedLinksNote().isEmpty()) << "a copy changes nothing in the ROM folder";
}

// A game with a few files gets a list just as high as its rows (the window shrinks with it);
// one with more files than the screen's limit keeps the designed height and scrolls.
TEST(GameFileTools, OneGameListFitsAFewRows)
{
    // The limits change just above 800 and 480 lines: 801 allows 7 rows but 800 only 5, and 481
    // allows 5 but 480 only 3. At 2160 lines the flag alone decides between 9 and 7.
    struct Limit {
        int screenHeight;
        bool uhd4k;
        int rows;
    } limits[] = {{2160, true, 9}, {2160, false, 7}, {1080, false, 7}, {801, false, 7}, {800, false, 5}, {481, false, 5}, {480, false, 3}};
    for (const Limit &l : limits)
        EXPECT_EQ(OneGameToolFittedRows(l.screenHeight, l.uhd4k), l.rows) << l.screenHeight << (l.uhd4k ? " large" : "");

    QTemporaryDir dir;
    const TEasyGameInfo game = Mame("pacman");
    const GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    std::vector<GameFileRow> two{Row(GameFileClass::Archive, dir.filePath("roms/pacman.zip"), 100),
                                 Row(GameFileClass::Chd, dir.filePath("roms/pacman/disk.chd"), 50)};
    TFormDeleteGameFiles few(GameFilesOperation::Delete, "Delete", game, two, options);
    // The exact height is the two row heights plus the frame at the top and the bottom. The window
    // is not shown, so the fitting has to be done by the time it is built.
    const int rowsHeight = few.ListFiles->sizeHintForRow(0) + few.ListFiles->sizeHintForRow(1) + 2 * few.ListFiles->frameWidth();
    EXPECT_EQ(few.ListFiles->height(), rowsHeight);
    EXPECT_LT(few.height(), 500) << "the window shrinks with its list";
    EXPECT_LE(few.minimumSizeHint().height(), few.height());

    std::vector<GameFileRow> many;
    // Twelve rows are more than the largest limit of 9, so the list has to scroll whatever screen
    // the test runs on.
    for (int i = 0; i < 12; ++i)
        many.push_back(Row(GameFileClass::Chd, dir.filePath(QStringLiteral("roms/pacman/disk%1.chd").arg(i)), 50));
    TFormDeleteGameFiles scrolled(GameFilesOperation::Delete, "Delete", game, many, options);
    const int screenHeight = scrolled.screen()->geometry().height();
    // The expected height is worked out from the real screen: 12 rows on 1080 lines give 2 extra
    // rows, so 500 plus two row heights, while 800 lines give exactly 500.
    const int extra = OneGameToolScrolledExtraRows(screenHeight, false, 12) * scrolled.ListFiles->sizeHintForRow(0);
    EXPECT_EQ(scrolled.height(), 500 + extra) << "the designed height on a " << screenHeight << "-line screen";
    // A list that scrolls keeps Qt's default maximum, so its height is not pinned as it is when a
    // few rows are fitted.
    EXPECT_EQ(scrolled.ListFiles->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_FALSE(scrolled.ListFiles->viewport()->testAttribute(Qt::WA_Hover)) << "no row lights up under the mouse";

    // The result may be negative: on 480 lines a list of 5 rows makes the window two rows lower
    // than designed, while one of 4 rows leaves it unchanged. With 12 rows, 801 lines add two rows
    // and 800 add none.
    struct Extra {
        int screenHeight;
        bool uhd4k;
        int rows;
        int extraRows;
    } extras[] = {{2160, true, 12, 0}, {2160, false, 12, 2}, {1080, false, 12, 2}, {801, false, 12, 2},
                  {800, false, 12, 0}, {480, false, 5, -2}, {480, false, 4, 0}};
    for (const Extra &e : extras)
        EXPECT_EQ(OneGameToolScrolledExtraRows(e.screenHeight, e.uhd4k, e.rows), e.extraRows)
            << e.screenHeight << " lines, " << e.rows << " rows";
}
