// The main window's thumbnails and video preview as a user drives them.
#include "catalogue/GamesListViewModes.h"
#include "common/ArchiveTestHelpers.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "core/BusyGuard.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/MameOptionFile.h"
#include "core/RefusedLinkWrites.h"
#include "mainwindow/uMain.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainMediaTools.h"
#include "appearance/TElidedLabel.h"
#include "appearance/TImageList.h"
#include "appearance/TShadowLabel.h"
#include "appearance/TSplitterEx.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/SharedTables.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/imagesettings/uImageCategorySettings.h"
#include "ui/imagesettings/uImageSelectors.h"

#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/QtPrinters.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace main_media_tools_test {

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
        WriteFile(player, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexec sleep 600\n")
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
    // Pictures load at once, in the selection's call.
    void ShowImagesNow()
    {
        form->State.Settings.Main.ShowImages = 1;
        form->State.Settings.Main.DisableThreadedLoading = 1;
        form->resize(1000, 700);
        form->show();
        form->Images->RefreshGameImages(false);
        QApplication::processEvents();
        form->Images->SelectScreenshotLayout(0, false);
        QApplication::processEvents();
    }
    // Waits for what is sure to come; only a fault takes the minute.
    static void WaitFor(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
};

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

// Another game selected leaves a playing clip alone unless "Play Dummy Video" is on: then a
// game without a clip plays the dummy video in its place, and a game with one leaves what plays
// to the user. A game run ends what plays either way.
TEST_F(MediaWindow, AClipPlaysOnForAnotherGameUnlessTheDummyVideoStopsIt)
{
    WriteFile(root + "resources/images/novideo.avi", "dummy");
    QAction *play = form->ActionByName("PopupVideoPreviewPlay");
    ASSERT_NE(play, nullptr);
    VideoPlayer *player = form->MediaTools->Player();
    const auto played = [&] { return QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts); };
    for (const bool dummy : {false, true}) {
        SCOPED_TRACE(dummy ? "Play Dummy Video on" : "Play Dummy Video off");
        form->State.Display.VideoPreview.PlayDummyVideo = dummy;
        QFile::remove(record);
        Select(0);
        ASSERT_TRUE(play->isEnabled()) << "pacman has a clip";
        play->trigger();
        WaitFor([&] { return ReadFile(record).contains("pacman.mp4"); });
        EXPECT_EQ(played(), QStringList{root + "videos/pacman.mp4"});
        const qint64 clip = player->ProcessId();
        ASSERT_GT(clip, 0);

        QFile::remove(record);
        Select(1);
        EXPECT_FALSE(play->isEnabled()) << "galaga has none";
        if (dummy) {
            WaitFor([&] { return ReadFile(record).contains("novideo.avi"); });
            EXPECT_EQ(played(), QStringList{root + "resources/images/novideo.avi"}) << "the dummy video stops the clip";
            EXPECT_NE(::kill(pid_t(clip), 0), 0) << "the clip's player has ended";
        } else {
            EXPECT_EQ(player->ProcessId(), clip) << "the clip plays on";
            EXPECT_EQ(::kill(pid_t(clip), 0), 0) << "the clip's player was ended";
        }
        // Back to a game with a clip, without auto-play: what plays goes on.
        const qint64 playing = player->ProcessId();
        Select(0);
        EXPECT_EQ(player->ProcessId(), playing);
        EXPECT_TRUE(player->Playing());

        form->StopVideoPreview(true);   // a game run
        EXPECT_FALSE(player->Playing());
    }
}

// The dummy video is one of the program's own files: in a program folder others may write to, one
// that another user put there (their file, or one in their folder) is not handed to the player, and
// the user is told; the clip is stopped all the same.
TEST_F(MediaWindow, AnotherUsersDummyVideoIsNotPlayed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files and folders";
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 01777), 0);
    const QString dummy = root + "resources/images/novideo.avi";
    WriteFile(dummy, "dummy");
    form->State.Display.VideoPreview.PlayDummyVideo = true;
    QAction *play = form->ActionByName("PopupVideoPreviewPlay");
    VideoPlayer *player = form->MediaTools->Player();
    // Their file in a folder anyone may write to, or root's file in their folder.
    ASSERT_EQ(::chmod(QFile::encodeName(root + "resources/images").constData(), 01777), 0);
    for (const char *given : {"resources/images/novideo.avi", "resources"}) {
        SCOPED_TRACE(given);
        ASSERT_EQ(::lchown(QFile::encodeName(root + given).constData(), 65534, 65534), 0);
        TakeUntoldRefusedLinkWrites();
        Select(0);
        play->trigger();
        const qint64 clip = player->ProcessId();
        ASSERT_GT(clip, 0);
        Select(1);
        EXPECT_FALSE(player->Playing()) << "their dummy video plays";
        EXPECT_NE(::kill(pid_t(clip), 0), 0) << "the clip's player has ended";
        EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the user is told";
        ASSERT_EQ(::lchown(QFile::encodeName(root + given).constData(), 0, 0), 0);
    }
}

// The player opens what it is given by its path: the dummy video, or a clip, in a folder that others
// may write to without the sticky bit (one shared with another user's group, one anyone may write
// to) is not handed to it, as another user could swap it before the player opens it. The user is
// told once for each such folder, whichever of its files was refused.
TEST_F(MediaWindow, NoVideoAnotherUserCouldSwapIsHandedToThePlayer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user's group";
    WriteFile(root + "resources/images/novideo.avi", "dummy");
    WriteFile(root + "videos/galaga.mp4", "clip");
    const struct {
        const char *folder;
        gid_t group;
        mode_t mode;
    } folders[] = {{"resources/images", 65534, 0775}, {"videos", 0, 0777}};
    for (const auto &f : folders) {
        const QByteArray path = QFile::encodeName(root + f.folder);
        ASSERT_EQ(::chown(path.constData(), 0, f.group), 0);
        ASSERT_EQ(::chmod(path.constData(), f.mode), 0);
    }
    form->State.Display.VideoPreview.PlayDummyVideo = true;
    QAction *play = form->ActionByName("PopupVideoPreviewPlay");
    VideoPlayer *player = form->MediaTools->Player();
    TakeUntoldRefusedLinkWrites();
    const auto toldOf = [](const QString &folder) {
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (told.size() != 1)
            return QStringLiteral("%1 refusals told").arg(told.size());
        return told[0].Reason.contains(folder) && told[0].Reason.contains("without the sticky bit") ? QString() : told[0].Reason;
    };
    for (const int game : {0, 1}) {
        Select(game);
        play->trigger();
        EXPECT_FALSE(player->Playing()) << "game " << game;
        EXPECT_EQ(toldOf(root + "videos"), game == 0 ? QString() : "0 refusals told") << "game " << game;
    }
    form->MediaTools->PlayVideoPreview(true);
    EXPECT_FALSE(player->Playing()) << "the dummy video plays";
    EXPECT_EQ(toldOf(root + "resources/images"), QString());
    EXPECT_FALSE(QFile::exists(record)) << "handed to the player: " << ReadFile(record).constData();
}

// A player another user could swap (theirs, in a folder anyone may write to) is not started: the box
// that says the video could not play gives that reason alone, with no error code made up for it,
// once; a player that is not there keeps the system's code.
TEST_F(MediaWindow, ARefusedPlayerIsToldWithItsReasonAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    const QString shared = root + "shared/";
    WriteFile(shared + "mpv", "#!/bin/sh\necho ran > '" + record.toUtf8() + "'\n");
    ASSERT_EQ(::chmod(QFile::encodeName(shared + "mpv").constData(), 0755), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(shared + "mpv").constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const struct {
        QString player;
        QString told;   // after the command line
    } cases[] = {
        {shared + "mpv", "\nCannot run \"" + shared + "mpv\". It is another user's file in a folder that others may write to, so "
                         "the program does not use it."},
        {root + "none/mpv", "\nError Code 2: No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.player.toStdString());
        form->State.Display.VideoPreview.MediaPlayerFile = c.player;
        Select(0);
        MessageBoxAnswers answers;
        form->ActionByName("PopupVideoPreviewPlay")->trigger();
        WaitFor([&answers] { return !answers.texts.isEmpty(); });
        QTest::qWait(100);
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n--\n").toStdString();
        EXPECT_TRUE(answers.texts[0].startsWith("    Failed to create the process.\n\n" + c.player + " ")) << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].endsWith(c.told)) << answers.texts[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(record)) << "their player ran";
}

// A snapshot past what Qt decodes by default shows, with its own size in the panel's hint; one
// past the program's bound is told in the status bar as too large, not as damaged.
TEST_F(MediaWindow, ALargeSnapshotShowsAndOnePastTheBoundIsToldTooLarge)
{
    WriteFile(root + "mame/snap/pacman.png", PngBytes({8000, 8000}, Qt::blue));
    WriteFile(root + "mame/snap/galaga.png", PngBytes({8193, 8192}, Qt::blue));
    WriteFile(root + "resources/images/zorvane.png", PngBytes({32, 24}, Qt::yellow));   // the missing-image picture
    ShowImagesNow();
    Select(0);
    TImagePanel *snapshot = form->Images->Area->Panels[1];
    ASSERT_TRUE(snapshot->HasPicture());
    EXPECT_EQ(snapshot->PictureSize(), QSize(8000, 8000));
    const QImage shown = snapshot->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    auto *notice = form->findChild<QLabel *>(QStringLiteral("StatusBar_DamagedPicture"));
    EXPECT_TRUE(!notice || notice->isHidden()) << notice->text().toStdString();

    Select(1);
    notice = form->findChild<QLabel *>(QStringLiteral("StatusBar_DamagedPicture"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(form.get()));
    const QString told = "Picture too large: " + root + "mame/snap/galaga.png"
                         + ", 8193x8192 pixels, more than the 67,108,864 (8192x8192) a picture may have"
                           " (the missing-image picture is shown instead)";
    EXPECT_EQ(notice->text(), told);
    // Shown again for the same game (another view of the list), the panel keeps what it shows
    // and the status bar still tells why.
    ASSERT_TRUE(snapshot->HasPicture()) << "the missing-image picture";
    form->Images->ShowGameImages();
    EXPECT_TRUE(notice->isVisibleTo(form.get())) << "the panel shows the missing-image picture untold";
    EXPECT_EQ(notice->text(), told);
}

// A picture larger than the screens is held decoded down while the panel stretches it; with
// Stretch off the panel shows it at its own size, so it is read again whole.
TEST_F(MediaWindow, APictureDecodedDownIsReadAgainWholeWhenStretchGoesOff)
{
    const QSize screens = form->screen()->virtualSize();
    const QSize own = screens * 2;
    WriteFile(root + "mame/snap/pacman.png", PngBytes(own, Qt::blue));
    ShowImagesNow();
    Select(0);
    TImagePanel *snapshot = form->Images->Area->Panels[1];
    ASSERT_TRUE(snapshot->HasPicture());
    EXPECT_EQ(snapshot->PictureSize(), own);
    EXPECT_TRUE(snapshot->PictureDecodedSmaller()) << "held at full size while stretched";
    QAction *stretch = form->ActionByName("PopupImageStretch");
    ASSERT_NE(stretch, nullptr);
    stretch->setChecked(true);   // as the menu shows it, the setting being on
    stretch->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(snapshot->Fit().Stretch);
    EXPECT_TRUE(snapshot->HasPicture());
    EXPECT_FALSE(snapshot->PictureDecodedSmaller()) << "shown unstretched from the picture decoded down";
    EXPECT_EQ(snapshot->PictureSize(), own);
}

// The missing-image picture of a category that another user put in a folder others may write to
// is refused and gives way to the program's own picture, as one that is not there does.
TEST_F(MediaWindow, ARefusedCategoryPictureGivesWayToTheProgramsOwn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    const QString missing = root + "resources/images/img_missing/";
    const QString theirs = missing + QString::fromLatin1(ImageCategoryTable[1].PlaceholderImage);
    WriteFile(theirs, PngBytes({32, 24}, Qt::red));
    WriteFile(root + "resources/images/zorvane.png", PngBytes({32, 24}, Qt::yellow));
    ASSERT_EQ(::chmod(QFile::encodeName(missing).constData(), 01777), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    QFile::remove(root + "mame/snap/galaga.png");
    TakeUntoldRefusedLinkWrites();
    MessageBoxAnswers answers;
    ShowImagesNow();
    Select(1);
    TImagePanel *snapshot = form->Images->Area->Panels[1];
    ASSERT_TRUE(snapshot->HasPicture()) << "the panel is left empty";
    const QImage shown = snapshot->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::yellow));
    WaitFor([&] { return !answers.texts.isEmpty(); });
    EXPECT_TRUE(answers.texts.join(' ').contains(QFileInfo(theirs).fileName())) << "the user is told";
}

// A search that leaves no game in the list leaves no game's picture in the panels and no clip to
// play; the game found again shows its picture again.
TEST_F(MediaWindow, NoGameInTheListShowsNoGamesPicture)
{
    ShowImagesNow();
    Select(0);
    TImagePanel *snapshot = form->Images->Area->Panels[1];
    ASSERT_TRUE(snapshot->HasPicture()) << "pacman's snapshot";
    form->GameFiltersUi->FilterGameTitle_ToolBar->setText(QStringLiteral("no game is called this"));
    form->GameFiltersUi->ApplySearchFilter();
    ASSERT_TRUE(form->GamesModel->VisibleOrder().empty());
    EXPECT_FALSE(snapshot->HasPicture()) << "a picture shows with no game in the list";
    EXPECT_FALSE(form->ActionByName("PopupVideoPreviewPlay")->isEnabled()) << "a clip can be played with no game in the list";

    form->ShowVisibleGames({0, 1});
    ASSERT_NE(form->SelectedGameItem(), nullptr);
    EXPECT_EQ(form->SelectedGameItem()->SetName, "pacman");
    EXPECT_TRUE(snapshot->HasPicture()) << "pacman's snapshot again";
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

// A snapshot the thumbnails cannot show, damaged or past the program's bound, leaves its cell as a
// game's without a snapshot (never the empty cell of one still on its way), and the status bar
// tells which it was, as it does for the panels; selected again, the game is told of again.
TEST_F(MediaWindow, ASnapshotNotShownAsAThumbnailLeavesTheCellAsAGamesWithoutOneAndIsTold)
{
    form->resize(1000, 700);
    form->show();
    form->ButtonViewModeDetailsClick(ViewModes::Thumbnails);
    QApplication::processEvents();
    const QSize area(136, 151);
    const auto settled = [&](int item) {
        ThumbnailPaint paint;
        WaitFor([&] {
            paint = form->MediaTools->Thumbnail(form->GamesModel->IndexOfItem(item), area);
            return !paint.Pending;
        });
        return paint;
    };
    const ThumbnailPaint none = settled(1);
    ASSERT_FALSE(none.Pending) << "galaga, without a snapshot";
    const QString galaga = root + "mame/snap/galaga.png";
    const QByteArray png = PngBytes({64, 48}, Qt::blue);
    const struct {
        const char *what;
        QByteArray file;
        QString told;
    } rows[] = {
        {"damaged", png.left(png.size() / 2), "Damaged picture: " + galaga + " (its cell shows no thumbnail)"},
        {"too large", PngBytes({9000, 9000}, Qt::blue),
         "Picture too large: " + galaga + ", 9000x9000 pixels, more than the 67,108,864 (8192x8192) a picture may have"
                                          " (its cell shows no thumbnail)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        WriteFile(galaga, row.file);
        form->MediaTools->ReloadThumbnails(false);
        const ThumbnailPaint paint = settled(1);
        EXPECT_FALSE(paint.Pending) << "drawn as a snapshot still on its way";
        EXPECT_TRUE(paint.Image.isNull());
        EXPECT_EQ(paint.Overlays.size(), none.Overlays.size()) << "not the overlay icons of a game without a snapshot";
        auto *notice = form->findChild<QLabel *>(QStringLiteral("StatusBar_DamagedPicture"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisibleTo(form.get()));
        EXPECT_EQ(notice->text(), row.told);

        Select(0);
        EXPECT_TRUE(notice->isHidden()) << "it spoke of another game";
        Select(1);
        EXPECT_TRUE(notice->isVisibleTo(form.get())) << "the selected game's snapshot is not told of";
        EXPECT_EQ(notice->text(), row.told);
    }
    // Another cell's snapshot not shown, told after the selected game's, joins the tip; the
    // selected game's stays the one named. (Hidden, the view asks for no cell of its own.)
    const QString pacman = root + "mame/snap/pacman.png";
    WriteFile(pacman, png.left(png.size() / 2));
    form->hide();
    form->MediaTools->ReloadThumbnails(false);
    settled(1);
    settled(0);
    auto *notice = form->findChild<QLabel *>(QStringLiteral("StatusBar_DamagedPicture"));
    EXPECT_EQ(notice->text(), std::end(rows)[-1].told);
    EXPECT_TRUE(notice->toolTip().contains(pacman)) << notice->toolTip().toStdString();
}

// A long message in the status bar (a picture's long path, a job's step, a long game name) never
// widens the window: it is cut, and the label's tip holds the whole text. The game's name gives
// no room to a long message beside it.
TEST_F(MediaWindow, ALongStatusBarMessageNeverWidensTheWindow)
{
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
    const int width = form->width();
    auto *name = qobject_cast<TElidedLabel *>(form->StatusBar_GamesGameName);
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("galaga [clone of galaxian]"));
    QString path = root;
    for (int i = 0; i < 12; ++i)
        path += QStringLiteral("a folder with a long name to show %1/").arg(i);
    path += QStringLiteral("galaga.png");
    const struct {
        const char *label;
        std::function<void()> say;
    } rows[] = {
        {"StatusBar_DamagedPicture", [&] { form->Images->ReportPictureFailure(path, QSize(9000, 9000)); }},
        {"StatusBar_JobText",
         [&] {
             form->ShowJobProgressInWindow(true);
             form->StatusBar_JobText->setText(QStringLiteral("Full Scan All Games: ") + path);
         }},
        {"StatusBar_GamesGameName", [&] { name->setText(path); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        row.say();
        QApplication::processEvents();
        auto *label = form->findChild<TElidedLabel *>(QString::fromLatin1(row.label));
        ASSERT_NE(label, nullptr) << "not a label that cuts its text";
        ASSERT_TRUE(label->isVisibleTo(form.get()));
        EXPECT_EQ(form->width(), width) << "the window grew";
        EXPECT_LE(form->minimumSizeHint().width(), width);
        EXPECT_TRUE(label->text().contains(path)) << "the text is kept whole";
        EXPECT_TRUE(label->Elided());
        EXPECT_GT(label->width(), 4 * label->minimumSizeHint().width()) << "it is left no room to show its text";
        EXPECT_TRUE(label->ShownToolTip().startsWith(label->text())) << label->ShownToolTip().toStdString();
        EXPECT_LE(label->mapTo(form.get(), QPoint(label->width(), 0)).x(), width) << "it reaches past the window";
        if (label != name) {
            EXPECT_FALSE(name->Elided()) << "the game's name is cut";
        }
    }
    form->ShowJobProgressInWindow(false);
}

// In the large-screen mode the status bar's messages, made when first needed, take the size of the
// game's name beside them, as the labels made with the bar do.
TEST(StatusBarMessages, TakeTheLargeScreenSizeOfTheBar)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
    const UltraHDModeScope large(1);
    TFormMain form;
    form.StartupInProgress = false;
    const qreal name = form.StatusBar_GamesGameName->font().pointSizeF();
    ASSERT_GT(name, QApplication::font().pointSizeF()) << "the game's name at the large-screen size";
    form.Images->ReportPictureFailure(dir.path() + QStringLiteral("/snap/galaga.png"));
    form.ShowJobProgressInWindow(true);
    for (const char *label : {"StatusBar_DamagedPicture", "StatusBar_JobText"}) {
        const auto *shown = form.findChild<QLabel *>(QString::fromLatin1(label));
        ASSERT_NE(shown, nullptr) << label;
        EXPECT_EQ(shown->font().pointSizeF(), name) << label;
    }
    form.ShowJobProgressInWindow(false);
}

// Images > Category Settings > Apply with MAME's snapshot folder as Debian's MAME writes it
// ("$HOME/.mame/snap" in the read-only system file, no folder of the user's yet): unchanged, the
// folder read at start (its "$HOME" expanded) stays and no file is written; changed, it is
// expanded as the start-up expands it and goes into the user's copy MAME then reads, the only
// option file made ("-createconfig" would make ui.ini and plugin.ini too).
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
                                  "-createconfig) printf 'rompath                   roms\\nsnapshot_directory        snap\\n' > mame.ini\n"
                                  "  printf 'icons_directory           icons\\n' > ui.ini; printf 'data 1\\n' > plugin.ini ;;\n"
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
    EXPECT_EQ(ReadFile(base + QStringLiteral("/home/.mame/mame.ini")),
              "rompath   roms\nsnapshot_directory        $HOME/pics\n") << "the file MAME read, with the one change";
    EXPECT_EQ(QDir(base + QStringLiteral("/home/.mame")).entryList(QDir::Files), QStringList{QStringLiteral("mame.ini")});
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

// Images > Category Settings > Apply of a new MAME snapshot folder never writes the system file,
// even when it may be written (as for root): the user's copy takes it. A copy that may not be
// written (the home or its MAME folder read-only) is reported in the program's message box with
// its name, and nothing is written.
TEST(ImageCategoryApply, OnlyTheUsersCopyTakesTheSnapshotFolder)
{
    struct Row {
        const char *what;
        bool systemWritable;
        const char *locked;   // made read-only under the temporary folder ("" none)
        bool written;
        bool linkedToOthers = false;   // ~/.mame a link to another user's folder holding mame.ini
    };
    const Row rows[] = {
        {"a writable system file (root)", true, "", true},
        {"home read-only", false, "/home", false},
        {"the user's MAME folder read-only", true, "/home/.mame", false},
        {"the user's MAME folder a link to another user's", true, "", false, true},
    };
    const QByteArray oldHome = qgetenv("HOME");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        ProgramFolderScope scope(base + QStringLiteral("/program/"));
        qputenv("HOME", (base + QStringLiteral("/home")).toUtf8());
        const QString exe = base + QStringLiteral("/bin/mame");
        WriteFile(exe, QStringLiteral("#!/bin/sh\n[ \"$1\" = -showconfig ] && printf 'inipath   %1/home/.mame;%1/etc\\n'\n")
                           .arg(base)
                           .toUtf8());
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString system = base + QStringLiteral("/etc/mame.ini");
        const QByteArray systemText = "rompath   roms\nsnapshot_directory   snap\n";
        WriteFile(system, systemText);
        if (!r.systemWritable)
            QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString locked = *r.locked ? base + QLatin1String(r.locked) : QString();
        if (!locked.isEmpty()) {
            QDir().mkpath(locked);
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QString others = base + QStringLiteral("/others");
        if (r.linkedToOthers) {
            WriteFile(others + QStringLiteral("/mame.ini"), systemText);
            QDir().mkpath(base + QStringLiteral("/home"));
            QFile::link(others, base + QStringLiteral("/home/.mame"));
            if (chown(QFile::encodeName(others).constData(), 4242, 4242) != 0
                || chown(QFile::encodeName(others + QStringLiteral("/mame.ini")).constData(), 4242, 4242) != 0)
                continue;   // only root gives a folder away
        }
        ForgetMameIniFolders();
        {
            TFormMain form;
            form.StartupInProgress = false;
            form.State.Registry.EmulatorFile[1] = exe;
            ReadEmulatorPaths(form.State.Registry, 1, QString(), &form.Images->Folders);
            MessageBoxAnswers answers;
            QTimer::singleShot(0, [] {
                auto *window = qobject_cast<TFormImageCategorySettings *>(QApplication::activeModalWidget());
                ASSERT_NE(window, nullptr);
                window->SelectSystem(true, 1);
                window->SelectCategory(1);
                window->ImageCategoryFolder->setText(QStringLiteral("/srv/pics"));
                window->ButtonOk->click();
            });
            form.ActionByName("MenuImageCategorySettings")->trigger();
            const QString user = base + QStringLiteral("/home/.mame/mame.ini");
            EXPECT_EQ(ReadFile(system), systemText) << "the system file is never written";
            EXPECT_EQ(QFileInfo::exists(user), r.written || r.linkedToOthers);
            if (r.written) {
                EXPECT_EQ(ReadFile(user), "rompath   roms\nsnapshot_directory        /srv/pics\n");
                EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();
            } else {
                ASSERT_EQ(answers.texts.size(), 1) << "the failure is reported, not passed over";
                EXPECT_TRUE(answers.texts[0].contains(user)) << answers.texts[0].toStdString();
                EXPECT_EQ(answers.texts[0].contains("belongs to the system or to another user"), r.linkedToOthers)
                    << answers.texts[0].toStdString();
                if (r.linkedToOthers) {
                    EXPECT_EQ(ReadFile(others + QStringLiteral("/mame.ini")), systemText) << "the other user's file is left alone";
                }
            }
        }
        if (!locked.isEmpty())
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ForgetMameIniFolders();
    }
    qputenv("HOME", oldHome);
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

// Stepping past a panel's last picture keeps that picture, and with it the commands that act on
// its file.
TEST_F(MediaWindow, RenameAndDeleteStayOfferedWhileThePictureShowsPastItsLastImage)
{
    ShowImagesNow();
    Select(0);
    TImagePanelsArea *area = form->Images->Area;
    ASSERT_TRUE(area->Panels[1]->HasPicture());
    auto *popup = form->findChild<QMenu *>(QStringLiteral("PopupMenuImages"));
    QAction *rename = form->ActionByName("PopupRenameCurrentImage");
    QAction *remove = form->ActionByName("PopupDeleteCurrentImage");
    ASSERT_TRUE(popup && rename && remove);
    const auto offered = [&] {
        Q_EMIT popup->aboutToShow();
        return rename->isEnabled() && remove->isEnabled();
    };
    EXPECT_TRUE(offered()) << "the panel shows pacman.png";
    form->findChild<QToolButton *>(QStringLiteral("ButtonNextImage"))->click();
    EXPECT_EQ(area->Panels[1]->ImageNumber, 1) << "there is no second picture";
    EXPECT_TRUE(area->Panels[1]->HasPicture());
    EXPECT_TRUE(offered()) << "pacman.png still shows after a step past it";
    Select(1);
    EXPECT_FALSE(offered()) << "galaga has no picture";
}

// A clone without a picture of its own shows its parent's; the picture commands on it name the
// file as the parent's and delete or rename it only after a Yes of its own, while the game's
// own picture needs no more than the delete window.
TEST_F(MediaWindow, AParentsPictureShownForACloneGoesOnlyAfterItsOwnYes)
{
    auto list = std::make_shared<GamesListData>(*form->Games);
    TEasyGameInfo clone;
    clone.SetName = QStringLiteral("pacmanf");
    clone.Title = QStringLiteral("Pac-Man (speedup hack)");
    clone.CloneOf = QStringLiteral("pacman");
    clone.ArcadeSystem = 1;
    list->Items.push_back(clone);
    form->Games = list;
    form->GamesModel->SetGames(list);
    form->ShowVisibleGames({0, 1, 2});
    const QString picture = root + "mame/snap/pacman.png";

    // Accepts the delete or rename window, answers the message boxes in turn.
    struct Answering {
        QList<int> answers;
        QStringList texts;
        int windows = 0;
        QTimer timer;
        explicit Answering(QList<int> a) : answers(std::move(a))
        {
            QObject::connect(&timer, &QTimer::timeout, [this] {
                QWidget *modal = QApplication::activeModalWidget();
                if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
                    texts << box->LabelMessageW->toPlainText();
                    box->done(answers.isEmpty() ? MessageResultNo : answers.takeFirst());
                } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                    ++windows;
                    dialog->accept();
                }
            });
            timer.start(20);
        }
    };

    // The image panel.
    ShowImagesNow();
    Select(2);
    TImagePanelsArea *area = form->Images->Area;
    ASSERT_TRUE(area->Panels[1]->HasPicture()) << "the parent's picture is shown";
    QAction *remove = form->ActionByName("PopupDeleteCurrentImage");
    QAction *rename = form->ActionByName("PopupRenameCurrentImage");
    ASSERT_TRUE(remove && rename);
    for (QAction *command : {remove, rename}) {
        Answering no({MessageResultNo});
        command->trigger();
        EXPECT_EQ(no.windows, 1);
        ASSERT_EQ(no.texts.size(), 1) << command->text().toStdString();
        EXPECT_TRUE(no.texts[0].contains(QDir::toNativeSeparators(picture) + "  [needed by pacman and its clones]"))
            << no.texts[0].toStdString();
        EXPECT_TRUE(QFile::exists(picture)) << command->text().toStdString();
    }

    // The thumbnail of the clone.
    form->ButtonViewModeDetailsClick(ViewModes::Thumbnails);
    Select(2);
    auto thumbnailShown = [&](int item) {
        return !form->MediaTools->Thumbnail(form->GamesModel->IndexOfItem(item), QSize(136, 151)).Image.isNull();
    };
    WaitFor([&] { return thumbnailShown(2); });
    ASSERT_TRUE(thumbnailShown(2));
    QAction *removeSnapshot = form->ActionByName("PopupThumbDeleteSelectedGameSnapshot");
    ASSERT_NE(removeSnapshot, nullptr);
    {
        Answering no({MessageResultNo});
        removeSnapshot->trigger();
        EXPECT_EQ(no.windows, 1);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].contains("[needed by pacman and its clones]"));
        EXPECT_TRUE(QFile::exists(picture)) << "No keeps the parent's snapshot";
    }
    {
        Answering yes({MessageResultYes});
        removeSnapshot->trigger();
        EXPECT_EQ(yes.texts.size(), 1);
        EXPECT_FALSE(QFile::exists(picture)) << "an explicit Yes deletes it";
    }
}

// Each resampler of the menu draws the stretched picture its own way.
TEST_F(MediaWindow, EachResamplerDrawsItsOwnPicture)
{
    QImage detail(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < detail.height(); ++y)
        for (int x = 0; x < detail.width(); ++x)
            detail.setPixel(x, y, (x + y) % 2 ? qRgb(250, 240, 20) : qRgb(10, 30, 200 - 20 * x));
    ASSERT_TRUE(detail.save(root + "mame/snap/galaga.png"));
    ShowImagesNow();
    Select(1);
    TImagePanel *panel = form->Images->Area->Panels[1];
    ASSERT_TRUE(panel->HasPicture());
    const char *const modes[] = {"MenuImageFilterOff", "MenuImageFilterLinear", "MenuImageFilterCosine", "MenuImageFilterHermite"};
    QList<QImage> drawn;
    for (const char *mode : modes) {
        form->ActionByName(mode)->trigger();
        drawn << panel->grab().toImage();
    }
    for (int a = 0; a < drawn.size(); ++a)
        for (int b = a + 1; b < drawn.size(); ++b)
            EXPECT_FALSE(drawn[a] == drawn[b]) << modes[a] << " and " << modes[b] << " draw the same picture";
}

// The layout dimensions window shows the panels' sizes as a splitter bar is dragged.
TEST_F(MediaWindow, LayoutDimensionsFollowASplitterDrag)
{
    ShowImagesNow();
    Select(0);
    form->Images->SelectScreenshotLayout(2, false);   // Dual [Layout 2]: two panels side by side
    QApplication::processEvents();
    form->ActionByName("PopupImageShowLayoutDimensions")->trigger();
    auto *dimensions = form->findChild<TFormImageLayoutDimensions *>();
    ASSERT_NE(dimensions, nullptr);
    TImagePanel *first = form->Images->Area->Panels[1];
    const auto shown = [&] { return dimensions->LabelImageDimensions[1]->text(); };
    const auto size = [&] { return QStringLiteral("%1x%2").arg(first->width()).arg(first->height()); };
    ASSERT_TRUE(shown().startsWith(size())) << shown().toStdString();
    const QWidget *area = form->Images->Area;
    EXPECT_EQ(dimensions->LabelImagesPanelDimensions->text(),
              QStringLiteral("%1x%2 pixels").arg(area->width() - 14).arg(area->height() - 14))
        << "the images panel less its border";
    auto *split = form->Images->Area->findChild<TSplitterExArea *>(QStringLiteral("Splitter1"));
    ASSERT_NE(split, nullptr);
    TSplitterEx *bar = split->Bar(1);
    ASSERT_NE(bar, nullptr);
    const int before = first->width();
    const QPoint start = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, bar->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(20, 0), Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::NoButton);
    ASSERT_NE(first->width(), before) << "the drag moved the bar";
    EXPECT_TRUE(shown().startsWith(size())) << shown().toStdString() << " after the drag, the panel is " << size().toStdString();
}

// A bar the user moved survives "Apply" of the layout editor and of the category settings, which
// rebuild the layout from its file.
TEST_F(MediaWindow, AMovedBarSurvivesApply)
{
    MessageBoxAnswers answers;
    ShowImagesNow();
    Select(0);
    form->Images->SelectScreenshotLayout(1, false);   // Dual [Layout 1]
    QApplication::processEvents();
    TImagePanelsArea *area = form->Images->Area;
    auto *split = area->findChild<TSplitterExArea *>(QStringLiteral("Splitter1"));
    ASSERT_NE(split, nullptr);
    const QList<int> parts = split->sizes();
    ASSERT_GT(parts.value(0), 200);
    split->setSizes({parts[0] - 150, parts[1] + 150});
    Q_EMIT area->SplittersMoved();
    QApplication::processEvents();
    const QSize moved = area->Panels[1]->size();
    for (const char *command : {"MenuImageLayoutSettings", "MenuImageCategorySettings"}) {
        QTimer::singleShot(0, [] {
            if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                window->accept();
        });
        form->ActionByName(command)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(area->Panels[1]->size(), moved) << command << " with no change";
    }
}

// Quad [Layout 17] stored with panel 4 476 high, in a window that opens at its normal size and
// is maximised after: the panel shows 476 and the file keeps 476, start after start.
TEST_F(MediaWindow, AMaximisedWindowKeepsItsStoredSizes)
{
    form.reset();
    {
        IniFile ini(GetScreenshotLayoutsIniFile());
        ini.WriteInteger(GetLayoutName(17), QStringLiteral("height4"), 476);
        ASSERT_TRUE(ini.UpdateFile());
    }
    for (int start = 1; start <= 2; ++start) {
        form = std::make_unique<TFormMain>();
        form->State.Settings.Main.ShowImages = 1;
        form->State.Settings.Main.DisableThreadedLoading = 1;
        form->StartupInProgress = false;   // no first-run guide: the start below is played by hand
        form->resize(900, 560);
        form->show();
        form->Images->RefreshGameImages(false);
        QApplication::processEvents();
        form->StartupInProgress = true;
        form->Images->SelectScreenshotLayout(17, false);
        QApplication::processEvents();
        form->resize(1900, 1300);   // the window manager maximises it
        QApplication::processEvents();
        form->StartupInProgress = false;
        EXPECT_EQ(form->Images->Area->Panels[4]->height(), 476) << "start " << start;
        form->Images->Close();
        EXPECT_EQ(IniFile(GetScreenshotLayoutsIniFile()).ReadInteger(GetLayoutName(17), QStringLiteral("height4"), 0), 476)
            << "saved after start " << start;
        form.reset();
    }
}

// While a picture archive is listed the main window shows which one, in the screenshots area
// below its tool bar; the notice goes once the lists are made.
TEST_F(MediaWindow, ListingPictureArchivesShowsTheProgressPanel)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage(32, 24, QImage::Format_RGB32).save(&png, "PNG");
    ASSERT_TRUE(MakeZip(root + "mame/snap/snap.zip", {{QStringLiteral("galaga.png"), png.data()}}));
    struct Seen {
        QString title, system, category, file;
        QPoint at;
    };
    QList<Seen> seen;
    // Each step of the panel is painted before its archive is listed.
    class PaintSpy : public QObject {
    public:
        std::function<void(QWidget *)> Painted;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("PanelInitZipFile"))
                Painted(static_cast<QWidget *>(watched));
            return false;
        }
    } spy;
    spy.Painted = [&](QWidget *panel) {
        const auto caption = [&](const char *name) {
            const auto *label = panel->findChild<TShadowLabel *>(QString::fromLatin1(name));
            return label ? label->Caption() : QString();
        };
        seen << Seen{caption("LabelInitZipTitle"), caption("LabelInitZipSystemTitle"), caption("LabelInitZipImageCategory"),
                     caption("LabelInitZipFile"), panel->mapToGlobal(QPoint(0, 0)) - form->PanelImages->mapToGlobal(QPoint(0, 0))};
    };
    qApp->installEventFilter(&spy);
    ShowImagesNow();
    qApp->removeEventFilter(&spy);
    ASSERT_FALSE(seen.isEmpty()) << "no progress panel was painted while snap.zip was listed";
    const Seen &step = seen.last();
    EXPECT_EQ(step.title, "Initializing Zipped Images Contents Array");
    EXPECT_EQ(step.system, ArcadeSystemTitle(1));
    EXPECT_EQ(step.category, "Game Snapshot");
    EXPECT_EQ(step.file, "Parsing \"snap.zip\" list in RAM for fast access.");
    EXPECT_EQ(step.at, QPoint(10, 10 + form->Images->ToolBar->height() + 1));
    auto *panel = form->findChild<QWidget *>(QStringLiteral("PanelInitZipFile"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden()) << "the panel stays after the lists are made";
    Select(1);
    EXPECT_TRUE(form->Images->Area->States[1].FromArchive) << "galaga's snapshot comes from snap.zip";
}

// "Use Single Background Color" of the panels' pop-up and its twin of the View menu: either one
// paints every panel in the single colour, the other follows, and the choice is kept with the
// image category settings.
TEST_F(MediaWindow, SingleBackgroundColourFromThePopupOrTheMenu)
{
    form->State.Settings.Images.SingleBackgroundColor = 0x0000FF;   // red, as Windows stores it
    form->State.Settings.Images.BackgroundColor[1] = 0x00FF00;      // Game Snapshot's own: green
    ShowImagesNow();
    Select(1);                                                       // galaga: no picture, the background shows
    QAction *popupItem = form->ActionByName("PopupImageUseSingleBackgroundColor");
    QAction *menuItem = form->ActionByName("MenuImageUseSingleBackgroundColor");
    ASSERT_NE(popupItem, nullptr) << "the panels' pop-up has no \"Use Single Background Color\"";
    ASSERT_NE(menuItem, nullptr);
    auto *popup = form->findChild<QMenu *>(QStringLiteral("PopupMenuImages"));
    EXPECT_TRUE(popup->actions().contains(popupItem));
    TImagePanel *panel = form->Images->Area->Panels[1];
    const auto background = [&] { return panel->grab().toImage().pixelColor(2, 2); };
    EXPECT_EQ(background(), QColor(0, 255, 0));
    popupItem->trigger();
    EXPECT_TRUE(menuItem->isChecked()) << "the menu item follows the pop-up's";
    EXPECT_EQ(background(), QColor(255, 0, 0));
    menuItem->trigger();
    EXPECT_FALSE(popupItem->isChecked()) << "the pop-up's item follows the menu's";
    EXPECT_EQ(background(), QColor(0, 255, 0));
    popupItem->trigger();
    ASSERT_TRUE(SaveMainSettings(form->State.Settings, true, false).FailedFiles.isEmpty());
    // Both items show the single colour as a swatch of the menus' picture list.
    form->LoadInterfaceIcons();
    const TImageList *pictures = form->Icons->List(QStringLiteral("IL_MenuPopup"));
    ASSERT_TRUE(pictures && pictures->Count() > 30);
    for (QAction *item : {popupItem, menuItem})
        EXPECT_EQ(item->property("imageIndex").toInt(), 30) << item->objectName().toStdString();
    const QImage swatch = pictures->Image(30).toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
    form->State.Settings.Images.SingleBackgroundColor = 0xFF0000;   // blue
    form->Images->UpdateSingleBackgroundSwatch();
    const QImage blue = pictures->Image(30).toImage();
    EXPECT_EQ(blue.pixelColor(blue.width() / 2, blue.height() / 2), QColor(0, 0, 255));
    EXPECT_TRUE(IniFile(GetImageCategoryIniFile()).ReadBool(QStringLiteral("SingleBackground"), QStringLiteral("Enabled"), false));
}

}  // namespace main_media_tools_test
