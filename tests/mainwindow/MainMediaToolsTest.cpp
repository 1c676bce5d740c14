// The main window's thumbnails and video preview as a user drives them.
#include "catalogue/GamesListViewModes.h"
#include "common/TestFiles.h"
#include "core/BusyGuard.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/MameOptionFile.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainMediaTools.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/imagesettings/uImageCategorySettings.h"

#include "common/MessageBoxAnswers.h"
#include "common/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class MediaWindow : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    ProgramFolderScope scope_{dir_.path() + QStringLiteral("/")};
    std::unique_ptr<TFormMain> form;
    QString root, player, record;

    void SetUp() override
    {
        root = dir_.path() + QStringLiteral("/");
        SetLinuxMameConfigFolders({root + QStringLiteral("no-config/")});
        WriteFile(root + "mame/mame", "");
        // A player that records its arguments and plays until it is stopped.
        player = root + "player.sh";
        record = root + "played.txt";
        WriteFile(player, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexec sleep 30\n")
                              .arg(record)
                              .toUtf8());
        QFile(player).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WriteFile(root + "videos/pacman.mp4", "clip");
        QImage picture(320, 240, QImage::Format_RGB888);
        picture.fill(Qt::green);
        QDir().mkpath(root + "mame/snap");
        picture.save(root + "mame/snap/pacman.png");

        form = std::make_unique<TFormMain>();
        form->State.Registry.EmulatorFile[1] = root + "mame/mame";
        form->State.Display.VideoPreview.MediaPlayerFile = player;
        form->State.Display.VideoPreview.ArcadeVideoFolders[1] = root + "videos";
        form->Images->Folders.Table[1][1] = root + "mame/snap";
        form->Images->Folders.Lists[1][1] = {root + "mame/snap/"};
        form->Images->UpdateTables();
        form->StartupInProgress = false;
        auto list = std::make_shared<GamesListData>();
        for (const char *set : {"pacman", "galaga"}) {
            TEasyGameInfo item;
            item.SetName = item.Title = QString::fromLatin1(set);
            item.ArcadeSystem = 1;
            list->Items.push_back(item);
        }
        form->Games = list;
        form->GamesModel->SetGames(list);
        form->ShowVisibleGames({0, 1});
    }
    void TearDown() override
    {
        form.reset();
        SetBusyEndedHook(nullptr);
        SetLinuxMameConfigFolders({});
    }
    void Select(int item)
    {
        form->SelectGameItem(item);
        form->FocusedGameItem = item;
        form->SelectedGameChanged(false);
    }
    static void WaitFor(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
};

}   // namespace

TEST_F(MediaWindow, EveryCommandOfTheImageWindowsIsThereAndEnabled)
{
    for (const char *name : {"MenuImageLayoutSettings", "MenuImageCategorySettings", "MenuImageVideoPreviewSettings",
                             "PopupImageLayoutSettings", "PopupImageCategorySettings", "PopupImageVideoPreviewSettings",
                             "PopupImageShowLayoutDimensions", "MenuThumbnailSettings", "PopupThumbnailSettings",
                             "MenuThumbnailShowParentThumbs", "PopupThumbReloadAll", "PopupThumbnailReloadThumbnailsSelectedGames",
                             "PopupVideoPreviewSettings"}) {
        QAction *action = form->ActionByName(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    EXPECT_EQ(form->ActionByName("MenuThumbnailShowParentThumbs")->text(), "Show Parent Thumbails");
}

TEST_F(MediaWindow, AVideoPlaysForItsGameAndStopsWhenAnotherIsSelected)
{
    Select(0);
    QAction *play = form->ActionByName("PopupVideoPreviewPlay");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isEnabled()) << "pacman has a clip";
    play->trigger();
    WaitFor([&] { return ReadFile(record).contains("pacman.mp4"); });
    EXPECT_EQ(QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts), QStringList{root + "videos/pacman.mp4"});
    const qint64 pid = form->MediaTools->Player()->ProcessId();
    ASSERT_GT(pid, 0);

    Select(1);
    EXPECT_FALSE(play->isEnabled()) << "galaga has none";
    EXPECT_FALSE(form->MediaTools->Player()->Playing());
    EXPECT_NE(::kill(pid_t(pid), 0), 0) << "the player's process has ended";

    // A game run stops the preview too.
    Select(0);
    play->trigger();
    ASSERT_TRUE(form->MediaTools->Player()->Playing());
    form->StopVideoPreview(true);
    EXPECT_FALSE(form->MediaTools->Player()->Playing());
}

TEST_F(MediaWindow, ThumbnailsFillTheCellsOnScreen)
{
    form->resize(1000, 700);
    form->show();
    form->ButtonViewModeDetailsClick(ViewModes::Thumbnails);
    EXPECT_TRUE(form->Images->ThumbnailIndexes) << "the snapshot archives are indexed for the view";
    QApplication::processEvents();
    int loaded = 0;
    WaitFor([&] {
        const ThumbnailPaint paint = form->MediaTools->Thumbnail(form->GamesModel->IndexOfItem(0), QSize(136, 151));
        loaded = paint.Image.isNull() ? 0 : paint.Image.width();
        return loaded > 0;
    });
    EXPECT_EQ(loaded, 136) << "pacman's snapshot, fitted to the cell";
    const ThumbnailPaint none = form->MediaTools->Thumbnail(form->GamesModel->IndexOfItem(1), QSize(136, 151));
    EXPECT_TRUE(none.Image.isNull());
    form->ButtonViewModeDetailsClick(ViewModes::Details);
    EXPECT_FALSE(form->Images->ThumbnailIndexes);
}

// Images > Category Settings > Apply with MAME's snapshot folder as Debian's MAME writes it
// ("$HOME/.mame/snap" in the read-only system file, no folder of the user's yet): unchanged, the
// folder read at start (its "$HOME" expanded) stays and no file is written; changed, it is
// expanded as the start-up expands it and goes into the user's copy MAME then reads.
TEST(ImageCategoryApply, MameSnapshotFolderAsTheStartUpReadsIt)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    ProgramFolderScope scope(base + QStringLiteral("/program/"));
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", (base + QStringLiteral("/home")).toUtf8());
    const QString exe = base + QStringLiteral("/bin/mame");
    WriteFile(exe, QStringLiteral("#!/bin/sh\n"
                                  "case \"$1\" in\n"
                                  "-showconfig) printf 'inipath                   %1/home/.mame;%1/etc\\n' ;;\n"
                                  "-createconfig) printf 'rompath                   roms\\nsnapshot_directory        snap\\n' > mame.ini ;;\n"
                                  "esac\n")
                       .arg(base)
                       .toUtf8());
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString system = base + QStringLiteral("/etc/mame.ini");
    const QByteArray systemText = "rompath   roms\nsnapshot_directory   $HOME/.mame/snap\n";
    WriteFile(system, systemText);
    QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ForgetMameIniFolders();

    TFormMain form;
    form.StartupInProgress = false;
    form.State.Registry.EmulatorFile[1] = exe;
    ReadEmulatorPaths(form.State.Registry, 1, QString(), &form.Images->Folders);
    const QString startSnap = base + QStringLiteral("/home/.mame/snap");
    ASSERT_EQ(form.Images->Folders.Table[1][1], startSnap);

    QString shown = QStringLiteral("$HOME/.mame/snap");   // as MAME's file holds it
    const auto apply = [&](const QString &folder) {
        QTimer::singleShot(0, [folder, shown] {
            auto *window = qobject_cast<TFormImageCategorySettings *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            window->SelectSystem(true, 1);
            window->SelectCategory(1);
            EXPECT_EQ(window->ImageCategoryFolder->text(), shown);
            if (!folder.isEmpty())
                window->ImageCategoryFolder->setText(folder);
            window->ButtonOk->click();
        });
        form.ActionByName("MenuImageCategorySettings")->trigger();
    };
    MessageBoxAnswers answers;
    apply(QString());
    EXPECT_EQ(form.Images->Folders.Table[1][1], startSnap) << "the pictures found at start stay";
    EXPECT_EQ(form.Images->Folders.Lists[1][1], QStringList{startSnap});
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/home/.mame/mame.ini")));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();

    apply(QStringLiteral("$HOME/pics"));
    EXPECT_EQ(form.Images->Folders.Table[1][1], base + QStringLiteral("/home/pics"));
    EXPECT_EQ(form.Images->Folders.Lists[1][1], QStringList{base + QStringLiteral("/home/pics")});
    EXPECT_TRUE(ReadFile(base + QStringLiteral("/home/.mame/mame.ini")).contains("snapshot_directory        $HOME/pics\n"));
    EXPECT_EQ(ReadFile(system), systemText);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();

    // The option editor adds a folder to the user's copy: the window lists it and Apply uses it.
    MameOptionFile user(base + QStringLiteral("/home/.mame/mame.ini"));
    ASSERT_TRUE(user.SetOption("snapshot_directory", QStringLiteral("$HOME/pics;/srv/more")));
    ASSERT_TRUE(user.Save());
    shown = QStringLiteral("$HOME/pics;/srv/more");
    apply(QString());
    EXPECT_EQ(form.Images->Folders.Lists[1][1], QStringList({base + QStringLiteral("/home/pics"), QStringLiteral("/srv/more")}));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();
    qputenv("HOME", home);
    ForgetMameIniFolders();
}

// The Thumbnails menus carry "Show Images", in step with the View menu's item; in the Thumbnails
// view the pop-up offers to delete the selected game's own snapshot (Ctrl+Shift+T), which then
// leaves the disk and the cell.
TEST_F(MediaWindow, ThumbnailMenusShowImagesAndDeleteTheSelectedSnapshot)
{
    QAction *show = form->ActionByName("MenuShowImages");
    ASSERT_NE(show, nullptr);
    const char *const items[] = {"MenuThumbnailShowImages", "PopupThumbnailShowImages"};
    for (const char *name : items) {
        QAction *item = form->ActionByName(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(), "Show Images");
        EXPECT_TRUE(item->isEnabled()) << name;
        const bool was = show->isChecked();
        item->trigger();
        EXPECT_EQ(show->isChecked(), !was) << name;
        EXPECT_EQ(form->State.Settings.Main.ShowImages != 0, !was) << name;
        for (const char *other : items)
            EXPECT_EQ(form->ActionByName(other)->isChecked(), !was) << name << " and " << other;
        show->trigger();   // the View menu's item takes the thumbnail items along
        for (const char *other : items)
            EXPECT_EQ(form->ActionByName(other)->isChecked(), was) << other;
    }

    form->resize(1000, 700);
    form->show();
    form->ButtonViewModeDetailsClick(ViewModes::Thumbnails);
    Select(0);
    auto thumbnailShown = [&] {
        return !form->MediaTools->Thumbnail(form->GamesModel->IndexOfItem(0), QSize(136, 151)).Image.isNull();
    };
    WaitFor(thumbnailShown);
    ASSERT_TRUE(thumbnailShown()) << "pacman's snapshot";
    QAction *remove = form->ActionByName("PopupThumbDeleteSelectedGameSnapshot");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    auto offered = [&] {
        Q_EMIT form->PopupMenuGamesList->aboutToShow();
        const bool shown = remove->isVisible() && remove->isEnabled();
        Q_EMIT form->PopupMenuGamesList->aboutToHide();
        return shown;
    };
    ASSERT_TRUE(offered());
    EXPECT_EQ(remove->text(), "Delete Selected Game Snapshot");

    // The user confirms in the delete window.
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++asked;
            dialog->accept();
        }
    });
    answer.start(20);
    remove->trigger();
    answer.stop();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(root + "mame/snap/pacman.png"));
    EXPECT_FALSE(thumbnailShown()) << "the cell lost its picture";
    EXPECT_FALSE(offered()) << "nothing left to delete";
    Select(1);
    EXPECT_FALSE(offered()) << "galaga has no snapshot";
}
