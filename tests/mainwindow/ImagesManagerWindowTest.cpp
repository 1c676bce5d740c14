// The images manager window on a small games list and snapshot folders: a picture of a game the
// games list's filters hide stays in use, and "Delete Invalid Images" deletes only the listed
// files, after Yes, keeping and reporting the one a read-only folder refuses; a rescan starts from an
// empty files list.
#include "core/BusyGuard.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/imagesmanager/uImagesManager.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"

#include "common/StatusWindowWatch.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Png() { return PngBytes(QSize(4, 4), Qt::green); }

// Answers every message box with the given button and keeps its text.
class Answers {
public:
    explicit Answers(int answer)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->LabelMessageW->toPlainText();
                box->done(answer);
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

// A started main window whose MAME list holds these sets, the ones at `visible` shown.
std::unique_ptr<TFormMain> MainWindowWithGames(std::initializer_list<const char *> sets, std::vector<int> visible)
{
    auto form = std::make_unique<TFormMain>();
    form->StartupInProgress = false;
    auto list = std::make_shared<GamesListData>();
    for (const char *set : sets) {
        TEasyGameInfo item;
        item.SetName = set;
        item.Title = QString::fromLatin1(set).toUpper();
        item.ArcadeSystem = 1;
        item.IconType = 0;
        item.HasRomFiles = 1;
        item.Availability = 0;
        list->Items.push_back(item);
    }
    form->Games = list;
    form->GamesModel->SetGames(list);
    form->ShowVisibleGames(std::move(visible));
    return form;
}

}   // namespace

TEST(ImagesManagerWindow, HiddenGamesKeepTheirPicturesAndDeleteTouchesOnlyListedFiles)
{
    const QString saved = ProgramFolder;
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QStringLiteral("/");
    const QString snap = dir.path() + QStringLiteral("/snap/");
    const QString locked = dir.path() + QStringLiteral("/locked/");
    for (const char *name : {"dkong.png", "galaga.png", "pacman0001.png", "junk.png", "Junk2.png"})
        WriteFile(snap + QString::fromLatin1(name), Png());
    WriteFile(locked + QStringLiteral("stuck.png"), Png());
    ClearFolderListingCache();
    {
        auto form = MainWindowWithGames({"dkong", "galaga", "pacman", "xevious"}, {0, 3});   // galaga and pacman filtered out
        form->Images->Folders.Lists[1][1] = QStringList{snap, locked};

        TFormImagesManager manager(form->Images->MakeImagesManagerHost());
        manager.SetCategory(1);
        manager.ScanInvalidImages();
        QStringList listed;
        for (const ManagedFile &f : manager.Files)
            listed << f.Path();
        EXPECT_EQ(listed, (QStringList{locked + "stuck.png", snap + "junk.png", snap + "Junk2.png"}));

        // The games list's filters decide what "Scan Missing Images" looks at.
        manager.ScanMissingImages();
        QStringList missing;
        for (const ImageGame &g : manager.Games)
            missing << g.SetName;
        EXPECT_EQ(missing, QStringList{"xevious"});

        {
            Answers no(MessageResultNo);
            manager.DeleteInvalidImages();
            EXPECT_EQ(no.texts.size(), 1);
        }
        EXPECT_EQ(manager.Files.size(), 3);
        EXPECT_TRUE(QFileInfo::exists(snap + "junk.png"));

        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            Answers yes(MessageResultYes);
            manager.DeleteInvalidImages();
            ASSERT_EQ(yes.texts.size(), 2);   // the question, then the file that stayed
            EXPECT_TRUE(yes.texts[1].contains(locked + "stuck.png")) << yes.texts[1].toStdString();
        }
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_EQ(manager.Files.size(), 1);
        EXPECT_EQ(manager.Files[0].Path(), locked + "stuck.png");
        EXPECT_TRUE(QFileInfo::exists(locked + "stuck.png"));
        EXPECT_FALSE(QFileInfo::exists(snap + "junk.png"));
        EXPECT_FALSE(QFileInfo::exists(snap + "Junk2.png"));
        for (const char *kept : {"dkong.png", "galaga.png", "pacman0001.png"})
            EXPECT_TRUE(QFileInfo::exists(snap + QString::fromLatin1(kept))) << kept;
        manager.close();
    }
    SetBusyEndedHook(nullptr);
    ProgramFolder = saved;
}

// The manager is a modal window over the main window, which the status window steps down for: a
// scan's status window stands above the manager (its transient parent) and forgets it when it
// closes, so that a job of the main window finds it as before; a job that names no window while a
// modal window shows stands above that window too. "Scan Invalid Images" tells its steps: the
// games' names, the files, then the games it validates and the category on a second line, with
// a progress bar over those games to its end.
TEST(ImagesManagerWindow, ScansShowTheirStepsAboveTheManager)
{
    QTemporaryDir dir;
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    const QString snap = dir.path() + QStringLiteral("/snap/");
    for (const char *name : {"dkong.png", "junk.png"})
        WriteFile(snap + QString::fromLatin1(name), Png());
    ClearFolderListingCache();
    auto form = MainWindowWithGames({"dkong", "galaga", "xevious"}, {0, 1});
    form->Images->Folders.Lists[1][2] = QStringList{snap};   // marquees
    form->show();
    {
        StatusWindowWatch watch;
        TFormImagesManager manager(form->Images->MakeImagesManagerHost());
        manager.setWindowModality(Qt::ApplicationModal);
        manager.SetCategory(2);
        manager.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &manager);

        struct Step {
            QString message;
            int percent;
        };
        QList<Step> steps;
        SetStatusMirror([&steps](const QString &, const QString &message, int percent) {
            if (steps.isEmpty() || steps.last().message != message || steps.last().percent != percent)
                steps.append({message, percent});
        });
        manager.ScanInvalidImages();
        SetStatusMirror({});
        QStringList messages;
        for (const Step &step : steps)
            if (messages.isEmpty() || messages.last() != step.message)
                messages << step.message;
        messages.removeAll(QString());   // the closed window's
        EXPECT_EQ(messages, (QStringList{"Parsing games names.", "Building images files list",
                                         "Validating 3 games (30 images per game)\r\nImage category: Marquee"}));
        ASSERT_FALSE(steps.isEmpty());
        int lastPercent = -1;
        for (const Step &step : steps)
            if (step.message.startsWith(QLatin1String("Validating")))
                lastPercent = step.percent;
        EXPECT_EQ(lastPercent, 100) << "the progress bar goes over the games to the end";
        EXPECT_EQ(manager.Files.size(), 1);

        for (const auto &scan : {std::function<void()>([&] { manager.ScanInvalidImages(); }),
                                 std::function<void()>([&] { manager.ScanMissingImages(); })}) {
            watch.Shows.clear();
            {
                Answers close(MessageResultYes);   // the end of a scan may say what it found
                scan();
            }
            ASSERT_EQ(watch.Shows.size(), 1) << "the status window showed for the scan";
            EXPECT_EQ(watch.Shows[0].StandsAbove, &manager);
            EXPECT_EQ(watch.Shows[0].TransientParent, manager.windowHandle());
            EXPECT_FALSE(watch.Status.isVisible());
            EXPECT_EQ(watch.TransientParentNow(), nullptr) << "the closed status window still stands above the manager";
        }

        // A job naming no window while the manager shows.
        watch.Shows.clear();
        ShowStatusWithTimer();
        ASSERT_EQ(watch.Shows.size(), 1);
        EXPECT_EQ(watch.Shows[0].TransientParent, manager.windowHandle());
        watch.Status.CloseStatus();
        manager.close();

        // A job of the main window, as before: above no window, on top of all.
        watch.Shows.clear();
        ShowStatusWithTimer();
        ASSERT_EQ(watch.Shows.size(), 1);
        EXPECT_EQ(watch.Shows[0].StandsAbove, nullptr);
        EXPECT_EQ(watch.Shows[0].TransientParent, nullptr);
        EXPECT_TRUE(watch.Status.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        watch.Status.CloseStatus();
    }
    form->close();
    SetBusyEndedHook(nullptr);
}

// A new "Scan Invalid Images" empties its list before it looks: a rescan that finds no file at
// all, or only used ones, says so over an empty list with a count of 0, and the games list of
// the other scans keeps its content.
TEST(ImagesManagerWindow, ARescanStartsFromAnEmptyFilesList)
{
    QTemporaryDir dir;
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    const QString snap = dir.path() + QStringLiteral("/snap/");
    struct Rescan {
        const char *left;   // the file the folder holds at the rescan, none when empty
        const char *message;
    };
    const Rescan rescans[] = {{nullptr, "No files were found in"}, {"dkong.png", "Scanning complete but nothing was found."}};
    for (const Rescan &rescan : rescans) {
        SCOPED_TRACE(rescan.message);
        QDir(snap).removeRecursively();
        for (const char *name : {"dkong.png", "junk.png", "junk2.png"})
            WriteFile(snap + QString::fromLatin1(name), Png());
        ClearFolderListingCache();
        auto form = MainWindowWithGames({"dkong", "xevious"}, {0, 1});
        form->Images->Folders.Lists[1][1] = QStringList{snap};

        TFormImagesManager manager(form->Images->MakeImagesManagerHost());
        manager.SetCategory(1);
        manager.ScanInvalidImages();
        ASSERT_EQ(manager.Files.size(), 2);
        {
            Answers close(MessageResultYes);
            manager.ScanMissingImages();
        }
        ASSERT_EQ(manager.Games.size(), 1);

        for (const char *name : {"dkong.png", "junk.png", "junk2.png"})
            if (!rescan.left || qstrcmp(name, rescan.left) != 0)
                QFile::remove(snap + QString::fromLatin1(name));
        ClearFolderListingCache();
        // The rows are counted by the timer that answers the box, so always before it closes.
        int rowsUnderMessage = -1;
        QStringList texts;
        QTimer close;
        close.setInterval(20);
        QObject::connect(&close, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                if (rowsUnderMessage < 0)
                    rowsUnderMessage = manager.FilesModel->rowCount();
                texts << box->LabelMessageW->toPlainText();
                box->done(MessageResultYes);
            }
        });
        close.start();
        manager.ScanInvalidImages();
        close.stop();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QString::fromLatin1(rescan.message))) << texts[0].toStdString();
        EXPECT_EQ(rowsUnderMessage, 0) << "the message stands over the old files";
        EXPECT_TRUE(manager.Files.isEmpty());
        EXPECT_EQ(manager.FilesModel->rowCount(), 0);
        EXPECT_EQ(manager.LabelTotalItemsNotUsed->text(), "Invalid Images: 0");
        EXPECT_EQ(manager.Games.size(), 1) << "the games list keeps its content";
        manager.close();
    }
    SetBusyEndedHook(nullptr);
}
