// The main window's file tools (delete, copy and move of the selected games' files) on a ROM folder
// where a set's archive or CHD is no file: a named pipe, a socket, a device.

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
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

}   // namespace main_game_files_test
