#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/IniFile.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"
#include "ui/gamefiles/uDeleteGameFiles.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEasyGameInfo Mame(const QString &set)
{
    TEasyGameInfo g;
    g.ArcadeSystem = ArcadeSystemMame;
    g.SetName = set;
    g.Title = set;
    return g;
}

GameFileRow Row(int fileClass, const QString &path, qint64 size)
{
    GameFileRow r;
    r.Class = fileClass;
    r.Kind = fileClass == GameFileClass::Chd ? 12 : fileClass == GameFileClass::Settings ? 0 : 0;
    r.Path = path;
    r.Size = size;
    return r;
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
    const std::vector<GameFileRow> rows{Row(GameFileClass::Archive, zip, 100), Row(GameFileClass::Chd, chd, 50)};
    MessageBoxAnswers answers;

    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Copy);
    TFormDeleteGameFiles copy(GameFilesOperation::Copy, "Copy Selected Games Files to Folder", game, rows, options);
    qint64 free = 0;
    copy.FreeSpace = [&free](const QString &) { return std::optional<qint64>(free); };
    EXPECT_FALSE(copy.CheckCfg->isEnabled()) << "no settings files for a copy";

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
    for (const Case &c : cases) {
        copy.EditDestination->setText(c.destination);
        free = c.free;
        copy.CheckRom->click();
        if (copy.CheckRom->isChecked() != c.romChecked)
            copy.CheckRom->click();
        EXPECT_EQ(copy.ListFiles->item(0)->checkState() == Qt::Checked, c.romChecked) << c.what;
        if (!c.romChecked)
            copy.ListFiles->item(1)->setCheckState(Qt::Unchecked);
        else
            copy.ListFiles->item(1)->setCheckState(Qt::Checked);
        const QString message = copy.ValidationMessage();
        EXPECT_TRUE(*c.message ? message.startsWith(QString::fromUtf8(c.message)) : message.isEmpty())
            << c.what << ": " << message.toStdString();
    }

    // Unchecking "ROM" unchecks the archive; a row checked by hand afterwards stays checked.
    copy.CheckRom->click();
    EXPECT_FALSE(copy.CheckRom->isChecked());
    EXPECT_EQ(copy.ListFiles->item(0)->checkState(), Qt::Unchecked);
    copy.ListFiles->item(0)->setCheckState(Qt::Checked);
    copy.CheckChd->click();
    EXPECT_EQ(copy.ListFiles->item(0)->checkState(), Qt::Checked);

    // A delete that is not confirmed with Yes deletes nothing.
    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete Selected Games Files", game, rows,
                             DefaultGameFileToolOptions(GameFilesOperation::Delete));
    EXPECT_TRUE(del.CheckDeleteFileFromDisk->isHidden()) << "console options mean nothing to an arcade game";
    del.Confirm = [] { return false; };
    EXPECT_FALSE(del.ProcessCheckedFiles());
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(answers.texts.isEmpty());
}

TEST(GameFileTools, RunDeletesOnlyTheCheckedFilesAndReportsFailures)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("pacman.zip"), cfg = dir.filePath("pacman.cfg");
    WriteFile(zip, "zip");
    WriteFile(cfg, "cfg");
    std::vector<GameFilesJob> jobs(2);
    jobs[0].Path = zip;
    jobs[0].CountsAsChange = true;
    jobs[1].Path = dir.filePath("missing.zip");
    TFormCopyMoveGameFiles run(GameFilesOperation::Delete, "Delete Selected Games Files", jobs, QString(), false, true);
    run.Run();
    EXPECT_TRUE(run.Finished());
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_TRUE(QFile::exists(cfg));
    EXPECT_EQ(run.ChangeFlag(), 1);
    EXPECT_EQ(run.Errors(), 1);
    EXPECT_TRUE(run.MemoLog->toPlainText().startsWith("1 Operation errors [Delete Selected Games Files]"));
    EXPECT_TRUE(run.MemoLog->toPlainText().contains("] delete " + dir.filePath("missing.zip")));
    EXPECT_EQ(run.LabelResult->text(), "Operation finished! Failed to process one or more files. ");
    EXPECT_EQ(run.LabelRemaining->text(), "Remaining 0 files");
}

TEST(GameFileTools, OptionsKeepTheirSections)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("zv_extras.ini");
    GameFileToolOptions del = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    EXPECT_TRUE(del.Rom && del.Cfg && !del.Chd);
    EXPECT_TRUE(DefaultGameFileToolOptions(GameFilesOperation::Copy).Chd);
    EXPECT_FALSE(SaveGameFileToolOptions(del, GameFilesOperation::Delete, ini)) << "a missing file is not created";
    EXPECT_FALSE(QFile::exists(ini));

    WriteFile(ini, "[DeleteFiles]\r\nDeleteROM_AlwaysSelect=0\r\nDeleteCHD_AlwaysSelect=1\r\nDeleteCFG_AlwaysSelect=0\r\n");
    GameFileToolOptions copy = DefaultGameFileToolOptions(GameFilesOperation::Copy);
    copy.DestinationFolder = dir.filePath("out");
    copy.OverwriteFiles = true;
    ASSERT_TRUE(SaveGameFileToolOptions(copy, GameFilesOperation::Copy, ini));
    const IniFile saved(ini);
    EXPECT_FALSE(saved.ValueExists("DeleteFiles", "DeleteROM_AlwaysSelect")) << "old keys go at the first write";
    EXPECT_FALSE(saved.ValueExists("DeleteFiles", "ROM_AlwaysSelect")) << "a copy writes only its own section";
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
    options.DeleteGameFileFromDisk = false;
    TFormDeleteGameFiles del(GameFilesOperation::Delete, "Delete Selected Games Files", game,
                             ListConsoleGameFile(game, file), options);
    del.show();
    EXPECT_FALSE(del.GroupFileTypes->isVisible()) << "arcade file types mean nothing for a console game";
    EXPECT_TRUE(del.CheckDeleteFileFromDisk->isEnabled());
    EXPECT_TRUE(del.CheckDeleteFromGamesList->isEnabled());
    ASSERT_EQ(del.ListFiles->count(), 1);
    EXPECT_EQ(del.ListFiles->item(0)->checkState(), Qt::Unchecked) << "the row starts as its option box";
    EXPECT_TRUE(del.ListFiles->item(0)->text().startsWith("  Cartridge\n" + file));
    EXPECT_FALSE(del.ListFiles->item(0)->text().contains('[')) << "a console file is never tagged";
    EXPECT_FALSE(del.LabelStatus->isVisible());

    del.CheckDeleteFileFromDisk->click();
    EXPECT_EQ(del.ListFiles->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(del.LabelChecked->text(), "01 Files Checked");
    EXPECT_TRUE(del.Options().DeleteGameFileFromDisk);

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
    EXPECT_TRUE(del.ProcessCheckedFiles());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(del.ChangeFlag(), 1);
}
