// The main window's file tools (delete, copy and move of the selected games' files) on a ROM folder
// where a set's archive or CHD is no file: a named pipe, a socket, a device; likewise a game's
// settings files for a delete, and a console game's file in its system's game folders.

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/uCommonCustom.h"
#include "mainwindow/uMain.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uDeleteGameFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "ui/gameslist/GamesListModel.h"

#include "common/NamedPipes.h"
#include "common/TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace main_game_files_test {

TEasyGameInfo MameGame(const QString &set, const QString &title, bool withChd = false)
{
    TEasyGameInfo item;
    item.ArcadeSystem = ArcadeSystemMame;
    item.SetName = set;
    item.Title = title;
    QList<QByteArray> rows{"000000<name>a.bin/><crc>00000011/><size>16/>"};
    if (withChd)
        rows << QByteArray("121000<name>") + set.toLatin1() + ".chd/><sha1>0123456789012345678901234567890123456789/>";
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    item.HasChd = item.DiskCount > 0 ? 1 : 0;
    return item;
}

// A socket bound at the path; it stays there after its descriptor is closed.
bool MakeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    qstrcpy(address.sun_path, name.constData());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// What the tools showed: each message box as "caption | text", each one-game tool as its listed
// files, each several-games tool as its caption; every window is closed as Cancel or Close would.
struct ShownWindows {
    QStringList shown;
    QTimer timer;
    explicit ShownWindows(const QString &roms)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, roms] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
                QString text = box->LabelMessageW->toPlainText().replace(roms + "/", "");
                while (text.endsWith(u'\n'))
                    text.chop(1);
                shown << box->windowTitle() + " | " + text;
                box->done(MessageResultNo);
            } else if (auto *one = qobject_cast<TFormDeleteGameFiles *>(modal)) {
                QStringList files;
                for (int i = 0; i < one->ListFiles->count(); ++i)
                    files << QDir(roms).relativeFilePath(one->Row(i).Path);
                shown << "tool: " + files.join(", ");
                one->reject();
            } else if (auto *several = qobject_cast<TFormDeleteMultipleGamesFiles *>(modal)) {
                shown << "tool: " + several->windowTitle();
                several->reject();
            }
        });
        timer.start(20);
    }
};

class MainGameFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.path() + "/"};
    std::unique_ptr<TFormMain> main;
    QString roms;

    void SetUp() override
    {
        main = std::make_unique<TFormMain>();
        main->StartupInProgress = false;
        roms = dir.filePath("roms");
        QDir().mkpath(roms);
        const QString mame = dir.filePath("emu/mame");
        WriteFile(mame, "#!/bin/sh\n");
        QFile::setPermissions(mame, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ArcadeEmulatorRegistry &registry = main->State.Registry;
        registry.EmulatorFile[ArcadeSystemMame] = mame;
        registry.RomFolderList[ArcadeSystemMame] = {roms};
        registry.EmulatorFile[ArcadeSystemDaphne] = mame;
        registry.RomFolderList[ArcadeSystemDaphne] = {roms};
        // A file, and in a set's place a named pipe, a socket, a device (through a link) and a CHD
        // that is a named pipe beside an archive that is a file.
        WriteFile(roms + "/pacman.zip", "zip");
        ASSERT_TRUE(MakeNamedPipe(roms + "/dkong.zip"));
        ASSERT_TRUE(MakeSocket(roms + "/mspacman.zip"));
        ASSERT_TRUE(QFile::link("/dev/null", roms + "/galaxian.zip"));
        WriteFile(roms + "/kinst.zip", "zip");
        ASSERT_TRUE(MakeNamedPipe(roms + "/kinst/kinst.chd"));
        ASSERT_TRUE(MakeNamedPipe(roms + "/lair.zip"));
        TEasyGameInfo lair = MameGame("lair", "Dragon's Lair");
        lair.ArcadeSystem = ArcadeSystemDaphne;
        auto games = std::make_shared<GamesListData>();
        games->Items = {MameGame("pacman", "Pac-Man"), MameGame("dkong", "Donkey Kong"), MameGame("mspacman", "Ms. Pac-Man"),
                        MameGame("galaxian", "Galaxian"), MameGame("kinst", "Killer Instinct", true), lair};
        main->Games = games;
        main->GamesModel->SetGames(games);
    }
    void TearDown() override { main.reset(); }

    void Select(const QList<int> &items)
    {
        QItemSelectionModel *selection = main->GamesListView->selectionModel();
        selection->clearSelection();
        main->GamesListView->setCurrentIndex(main->GamesModel->IndexOfItem(items.front()));
        for (int item : items)
            selection->select(main->GamesModel->IndexOfItem(item), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(main->SelectedItemIndexes().size(), size_t(items.size()));
    }
};

// What stands in the place of a game's archive or CHD and is no file is not listed by the tools,
// and each tool names it, with why, in the box it shows: the one that finds nothing else to act on,
// or, when other files are listed, one before the tool opens. Every operation, one game and several.
TEST_F(MainGameFilesTest, WhatIsNoFileIsNamedWithWhyByEveryTool)
{
    const QString pipe = "It is a named pipe, not a file, so the program does not open it.";
    const QString socket = "It is a socket, not a file, so the program does not open it.";
    const QString device = "It is a device, not a file, so the program does not open it.";
    const struct {
        const char *command, *caption, *word;
    } operations[] = {
        {"PopupDeleteSelectedGames", "Delete Selected Games Files", "delete"},
        {"PopupCopySelectedGamesFiles", "Copy Selected Games Files to Folder", "copy"},
        {"PopupMoveSelectedGamesFiles", "Move Selected Games Files to Folder", "move"},
    };
    for (const auto &operation : operations) {
        const QString caption = operation.caption, word = operation.word;
        const struct {
            const char *what;
            QList<int> selected;
            QStringList shown;
        } cases[] = {
            {"a game whose archive is a named pipe",
             {1},
             {caption + " | \n    No files were found to " + word + ".\n\n    These were left out: they are no files the program opens.\n\n"
              "dkong.zip\n    " + pipe}},
            {"a game whose archive is a link to a device",
             {3},
             {caption + " | \n    No files were found to " + word + ".\n\n    These were left out: they are no files the program opens.\n\n"
              "galaxian.zip\n    " + device}},
            {"a game whose CHD is a named pipe beside its archive",
             {4},
             {caption + " | " + "    These are left out of the files to " + word + ": they are no files the program opens.\n\n"
                  "kinst/kinst.chd\n    " + pipe,
              "tool: kinst.zip"}},
            {"a Daphne game whose archive is a named pipe",
             {5},
             {caption + " | " + "    The file is left out: it is no file the program opens.\n\nSearch file: lair.zip\n    " + pipe}},
            {"several games, of which one has a file",
             {0, 1, 2, 3},
             {caption + " | " + "    These are left out of the files to " + word + ": they are no files the program opens.\n\n"
                  "dkong.zip\n    " + pipe + "\n\ngalaxian.zip\n    " + device + "\n\nmspacman.zip\n    " + socket,
              "tool: " + caption + " [1 Games]"}},
            {"several games, none with a file",
             {1, 2},
             {caption + " | No files found. There are no files to be processed.\n\n"
                        "    These were left out: they are no files the program opens.\n\n"
                        "dkong.zip\n    " + pipe + "\n\nmspacman.zip\n    " + socket}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(operation.word) + ": " + c.what);
            ASSERT_NO_FATAL_FAILURE(Select(c.selected));
            ShownWindows windows(roms);
            main->ActionByName(operation.command)->trigger();
            EXPECT_EQ(windows.shown, c.shown) << windows.shown.join("\n--\n").toStdString();
        }
    }
    for (const char *name : {"dkong.zip", "kinst/kinst.chd"})
        EXPECT_TRUE(QFileInfo::exists(roms + "/" + name) && !QFileInfo(roms + "/" + name).isFile()) << name << " stays";
}

// A delete also acts on a game's settings files: one that is no file is not listed, and the delete
// tools name it with why, beside the set's files left out, one game and several alike.
TEST_F(MainGameFilesTest, ASettingsFileThatIsNoFileIsNamedWithWhyByTheDeleteTools)
{
    const QString pipe = "It is a named pipe, not a file, so the program does not open it.";
    const QString socket = "It is a socket, not a file, so the program does not open it.";
    // MAME's option file beside it names its folders "cfg" and "nvram" there. Pac-Man's
    // configuration file is a named pipe, a file of its NVRAM folder a socket, its ".nv" file a
    // file; Donkey Kong's configuration file is a named pipe beside its archive that is one too.
    const QString emu = dir.filePath("emu");
    WriteFile(emu + "/mame.ini", ("cfg_directory " + emu + "/cfg\nnvram_directory " + emu + "/nvram\n").toUtf8());
    ASSERT_TRUE(MakeNamedPipe(emu + "/cfg/pacman.cfg"));
    ASSERT_TRUE(QDir().mkpath(emu + "/nvram/pacman"));
    ASSERT_TRUE(MakeSocket(emu + "/nvram/pacman/eeprom"));
    WriteFile(emu + "/nvram/pacman.nv", "nv");
    ASSERT_TRUE(MakeNamedPipe(emu + "/cfg/dkong.cfg"));
    const QString caption = "Delete Selected Games Files";
    const QString leftOutBefore = caption + " |     These are left out of the files to delete: they are no files the program opens.\n\n";
    const struct {
        const char *what;
        QList<int> selected;
        QStringList shown;
    } cases[] = {
        {"a game with files beside its settings files that are none",
         {0},
         {leftOutBefore + "emu/cfg/pacman.cfg\n    " + pipe + "\n\nemu/nvram/pacman/eeprom\n    " + socket,
          "tool: roms/pacman.zip, emu/nvram/pacman.nv"}},
        {"a game with no file at all",
         {1},
         {caption + " | \n    No files were found to delete.\n\n    These were left out: they are no files the program opens.\n\n"
                    "roms/dkong.zip\n    " + pipe + "\n\nemu/cfg/dkong.cfg\n    " + pipe}},
        {"both games",
         {0, 1},
         {leftOutBefore + "emu/cfg/dkong.cfg\n    " + pipe + "\n\nemu/cfg/pacman.cfg\n    " + pipe
              + "\n\nemu/nvram/pacman/eeprom\n    " + socket + "\n\nroms/dkong.zip\n    " + pipe,
          "tool: " + caption + " [1 Games]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Select(c.selected));
        ShownWindows windows(dir.path());
        main->ActionByName("PopupDeleteSelectedGames")->trigger();
        EXPECT_EQ(windows.shown, c.shown) << windows.shown.join("\n--\n").toStdString();
    }
    for (const char *name : {"cfg/pacman.cfg", "cfg/dkong.cfg", "nvram/pacman/eeprom"})
        EXPECT_TRUE(QFileInfo::exists(emu + "/" + name) && !QFileInfo(emu + "/" + name).isFile()) << name << " stays";
}

// A console game's file is searched in its system's game folders and their sub-folders: what
// stands under the game's name there and is no file is named with why by every tool, where
// before the one-game tool said only that the file was not found and the several-games tool
// dropped the game without a word.
TEST_F(MainGameFilesTest, AConsoleGameWhoseFileIsNoFileIsNamedWithWhyByEveryTool)
{
    const QString pipe = "It is a named pipe, not a file, so the program does not open it.";
    const QString socket = "It is a socket, not a file, so the program does not open it.";
    const int nes = 3;
    const QString games = dir.filePath("games");
    WriteFile(games + "/smb.nes", "nes");
    ASSERT_TRUE(MakeNamedPipe(games + "/zelda.nes"));
    ASSERT_TRUE(QDir().mkpath(games + "/usa"));
    ASSERT_TRUE(MakeSocket(games + "/usa/metroid.nes"));
    // The one-game tool takes the folders from the settings, the several-games tool from their file.
    main->State.Console.GameFolders[nes][1] = QStringList{games};
    WriteFile(GetConsoleComputerFolder() + "sysgamefolders.ini",
              ("[" + SystemDisplayName(nes) + "]\r\nROM=" + games + ";\r\n").toUtf8());
    auto console = [nes](const QString &file, const QString &title) {
        TEasyGameInfo item;
        item.GameKind = 1;
        item.ConsoleSystem = nes;
        item.MediaKind = 1;
        item.SetName = file;
        item.Title = title;
        return item;
    };
    auto items = std::make_shared<GamesListData>();
    items->Items = {console("smb.nes", "Super Mario Bros."), console("zelda.nes", "The Legend of Zelda"),
                    console("metroid.nes", "Metroid")};
    main->Games = items;
    main->GamesModel->SetGames(items);

    const struct {
        const char *command, *caption, *word;
    } operations[] = {
        {"PopupDeleteSelectedGames", "Delete Selected Games Files", "delete"},
        {"PopupCopySelectedGamesFiles", "Copy Selected Games Files to Folder", "copy"},
        {"PopupMoveSelectedGamesFiles", "Move Selected Games Files to Folder", "move"},
    };
    for (const auto &operation : operations) {
        const QString caption = operation.caption, word = operation.word;
        const QString gameLine = "\n\nSystem: " + SystemDisplayName(nes) + "\nTitle: ";
        const struct {
            const char *what;
            QList<int> selected;
            QStringList shown;
        } cases[] = {
            {"a game whose file is a named pipe",
             {1},
             {caption + " |     File zelda.nes was not found to " + word + "." + gameLine + "The Legend of Zelda\nMedia Type: Cartridge"
              "\n\n    These were left out: they are no files the program opens.\n\nzelda.nes\n    " + pipe}},
            {"a game whose file in a sub-folder is a socket",
             {2},
             {caption + " |     File metroid.nes was not found to " + word + "." + gameLine + "Metroid\nMedia Type: Cartridge"
              "\n\n    These were left out: they are no files the program opens.\n\nusa/metroid.nes\n    " + socket}},
            {"a game whose file is a file",
             {0},
             {"tool: smb.nes"}},
            {"several games, of which one has a file",
             {0, 1, 2},
             {caption + " |     These are left out of the files to " + word + ": they are no files the program opens.\n\n"
                  "usa/metroid.nes\n    " + socket + "\n\nzelda.nes\n    " + pipe,
              "tool: " + caption + " [1 Games]"}},
            {"several games, none with a file",
             {1, 2},
             {caption + " | No files found. There are no files to be processed.\n\n"
                        "    These were left out: they are no files the program opens.\n\n"
                        "usa/metroid.nes\n    " + socket + "\n\nzelda.nes\n    " + pipe}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(operation.word) + ": " + c.what);
            ASSERT_NO_FATAL_FAILURE(Select(c.selected));
            ShownWindows windows(games);
            main->ActionByName(operation.command)->trigger();
            EXPECT_EQ(windows.shown, c.shown) << windows.shown.join("\n--\n").toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo::exists(games + "/zelda.nes") && !QFileInfo(games + "/zelda.nes").isFile());
}

}   // namespace main_game_files_test
