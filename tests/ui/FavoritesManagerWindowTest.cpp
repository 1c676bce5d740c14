// The Favorites Manager as a user meets it: the buttons of "Select a Favorites Profile" that do
// nothing look disabled in both modes, the list takes the keys again after a command, and the
// large-screen arrangement of the manager and of its cleanse dialog.

#include "appearance/ControlTheme.h"
#include "appearance/NightModeSwitch.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "platform/SingleInstanceLock.h"
#include "ui/favorites/uFavoritesManager.h"
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/PixelContrast.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A favorites folder with the default profile and one of the user's, the default active.
struct ProfilesFolder {
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.path() + QStringLiteral("/")};
    QString folder = GetFavoritesFolder();
    QString active = QStringLiteral("favorites.txt");
    QString title = QStringLiteral("Default");

    ProfilesFolder()
    {
        WriteFile(folder + "favorites.txt", "pacman=mame\r\n");
        WriteFile(folder + "shooters.txt", "favorite_title=Shooters\r\ngalaga=mame\r\nnosuchgame=mame\r\n");
    }
    FavoritesManagerContext Context(bool selectOnly = false)
    {
        FavoritesManagerContext context;
        context.Folder = folder;
        context.FavoriteFile = &active;
        context.ActiveTitle = &title;
        context.SelectOnly = selectOnly;
        context.HasGames = [] { return true; };
        context.ValidLines = [] { return QSet<QString>{QStringLiteral("pacman=mame"), QStringLiteral("galaga=mame")}; };
        return context;
    }
};

// How strongly a button's caption stands out from its face (the face read beside the caption).
int CaptionContrast(QPushButton *button)
{
    const QImage shot = button->grab().toImage();
    const QRgb face = shot.pixel(3, shot.height() / 2);
    return MaxContrast(shot, shot.rect().adjusted(4, 4, -4, -4), face);
}

QString FileOfCurrent(const TFormFavoritesManager &manager)
{
    const QTreeWidgetItem *item = manager.ListProfiles->currentItem();
    return item ? item->text(2) : QString();
}

QLineEdit *OpenEditor(QTreeWidget *list)
{
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

}   // namespace

// A close of the manager while it cleanses a profile comes once the cleanse has ended: the
// profile is cleansed as the user confirmed, and the window goes without the box that tells of
// it, which used to show over the windows left once the manager had gone.
TEST(FavoritesManagerWindow, ACloseDuringACleanseComesOnceItHasEnded)
{
    ProfilesFolder profiles;
    // Enough impurities for the cleanse to take a few turns of the window's events.
    QByteArray impure = "favorite_title=Shooters\r\ngalaga=mame\r\n";
    for (int i = 0; i < 3000; ++i)
        impure += "nosuchgame" + QByteArray::number(i) + "=mame\r\n";
    WriteFile(profiles.folder + "shooters.txt", impure);
    TFormFavoritesManager manager(profiles.Context());
    manager.show();
    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("shooters.txt"));
    // The impurities are all confirmed and the question answered Yes; at the next turn of events
    // with nothing asked, the cleanse's, the window is closed.
    QStringList told;
    bool confirmed = false;
    QTimer answers;
    answers.setInterval(5);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *cleanse = qobject_cast<TFormFavoritesManagerCleanseProfile *>(modal)) {
            cleanse->accept();
        } else if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
            told << box->LabelMessageW->toPlainText();
            confirmed = told.size() == 1;
            box->done(confirmed ? MessageResultYes : MessageResultNo);
        } else if (confirmed && !modal && manager.isVisible()) {
            manager.close();
        }
    });
    answers.start();
    manager.RunProfileAction(1);
    answers.stop();
    EXPECT_FALSE(manager.isVisible()) << "the close never came";
    EXPECT_EQ(manager.result(), QDialog::Rejected);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told[0].contains("will be cleansed of all impurities")) << told[0].toStdString();
    EXPECT_EQ(told.size(), 1) << "told after the close: " << told.value(1).toStdString();
    EXPECT_EQ(ReadFile(profiles.folder + "shooters.txt"), "favorite_title=Shooters\r\ngalaga=mame\r\n");
}

// With "Enable Favorites" checked only choosing remains: the other buttons are disabled and drawn
// so, dim beside "Set Selected Profile Active", in Night Mode (the window in the Night Mode look
// the main window gives it as it shows) and in light mode.
TEST(FavoritesManagerWindow, ButtonsOfTheProfileChoiceLookDisabled)
{
    ProfilesFolder profiles;
    for (const int night : {1, 0}) {
        SCOPED_TRACE(night ? "Night Mode" : "light mode");
        const NightModeScope mode(night);
        ApplyApplicationPalette(night != 0);
        TFormFavoritesManager manager(profiles.Context(true));
        EXPECT_EQ(manager.windowTitle(), "Select a Favorites Profile");
        manager.show();
        ApplyNightModeToForm(&manager);
        QApplication::processEvents();
        const int enabled = CaptionContrast(manager.ButtonSetSelectedProfileActive);
        EXPECT_GT(enabled, 120) << "the one command left reads clearly";
        for (QPushButton *b : {manager.ButtonSettings, manager.ButtonNew, manager.ButtonRemoveInvalidEntries,
                               manager.ButtonClearGames, manager.ButtonReplicate, manager.ButtonDelete}) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            const int disabled = CaptionContrast(b);
            EXPECT_GT(disabled, 20) << b->text().toStdString() << " still shows its caption";
            EXPECT_LT(disabled, enabled - 50) << b->text().toStdString() << " is drawn like an enabled button";
        }
    }
    ApplyApplicationPalette(NightModeEnabled != 0);
}

// A profile command clicked with the mouse leaves the list with the keys: F2 and F3 edit the new
// profile's title and file name at once, Space sets it active, Delete deletes it.
TEST(FavoritesManagerWindow, ListKeepsTheKeysAfterACommand)
{
    ProfilesFolder profiles;
    MessageBoxAnswers answers;
    TFormFavoritesManager manager(profiles.Context());
    manager.show();
    manager.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager, 60000));
    const auto click = [](QPushButton *button) {
        button->setFocus();   // where a click leaves the focus
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto key = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    click(manager.ButtonNew);
    ASSERT_EQ(FileOfCurrent(manager), "favorites1.txt");
    EXPECT_EQ(QApplication::focusWidget(), manager.ListProfiles);
    key(Qt::Key_F2);
    QLineEdit *editor = OpenEditor(manager.ListProfiles);
    ASSERT_TRUE(editor) << "F2 edits the new profile's title";
    editor->setText(QStringLiteral("Racing"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadFile(profiles.folder + "favorites1.txt"), "favorite_title=Racing\r\n");

    click(manager.ButtonReplicate);
    ASSERT_EQ(FileOfCurrent(manager), "favorites11.txt");
    key(Qt::Key_F3);
    editor = OpenEditor(manager.ListProfiles);
    ASSERT_TRUE(editor) << "F3 edits the replica's file name";
    editor->setText(QStringLiteral("racing copy"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(profiles.folder + "racing copy.txt"));
    key(Qt::Key_Space);
    EXPECT_EQ(profiles.active, "racing copy.txt");

    // "Clear Games" asks first (No here), then Space still chooses.
    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("shooters.txt"));
    click(manager.ButtonClearGames);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(manager.focusWidget(), manager.ListProfiles);
    manager.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager, 60000)) << "back from the question";
    key(Qt::Key_Space);
    EXPECT_EQ(profiles.active, "shooters.txt");
    EXPECT_TRUE(ReadFile(profiles.folder + "shooters.txt").contains("galaga=mame")) << "No keeps the games";
}

// A rename that fails says why in its box, here while another running copy renames a profile in
// the folder (it holds the folder).
TEST(FavoritesManagerWindow, AFailedRenameSaysWhy)
{
    ProfilesFolder profiles;
    MessageBoxAnswers answers;
    TFormFavoritesManager manager(profiles.Context());
    manager.show();
    manager.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager, 60000));
    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("shooters.txt"));
    manager.ListProfiles->setFocus();
    const FolderInUseLock otherCopy(profiles.folder);
    ASSERT_EQ(otherCopy.GetState(), FolderInUseLock::State::Held);
    QTest::keyClick(manager.ListProfiles, Qt::Key_F3);
    QLineEdit *editor = OpenEditor(manager.ListProfiles);
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("arcade"));
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 500 && answers.texts.isEmpty(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].endsWith("Another running copy of the program is renaming a profile in this folder. Try again once it "
                                          "is done."))
        << answers.texts[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(profiles.folder + "shooters.txt"));
}

// The large-screen arrangement: the manager at 1400 by 950 with font 16, 37-pixel rows, its
// column widths, the 80-pixel tool panel and buttons at least 168 by 45, the font-size items
// disabled; the cleanse dialog at 1180 by 750 with font 16, 37-pixel rows and columns of 620 and
// 537 less a scroll bar at least (the last one fills the list).
TEST(FavoritesManagerWindow, LargeScreenArrangement)
{
    ProfilesFolder profiles;
    const UltraHDModeScope mode(1);
    MessageBoxAnswers answers;
    TFormFavoritesManager manager(profiles.Context());
    manager.show();
    QApplication::processEvents();
    EXPECT_EQ(manager.size(), QSize(1400, 950));
    QTreeWidget *list = manager.ListProfiles;
    EXPECT_EQ(list->columnWidth(1), 110);
    EXPECT_EQ(list->columnWidth(2), 400);
    // The date column at least 240 (wider where its dates need it at this font), the title column
    // 634 less only what the row would otherwise run past the list's edge.
    const int date = list->columnWidth(3);
    EXPECT_GE(date, 240);
    EXPECT_EQ(list->columnWidth(0), std::min(634, list->viewport()->width() - 110 - 400 - date));
    EXPECT_EQ(list->visualItemRect(list->topLevelItem(0)).height(), 37);
    EXPECT_EQ(list->font().pointSize(), 16);
    EXPECT_EQ(manager.PanelTools->height(), 80);
    for (QPushButton *b : manager.PanelTools->findChildren<QPushButton *>()) {
        EXPECT_EQ(b->font().pointSize(), 16) << b->text().toStdString();
        EXPECT_GE(b->width(), 168) << b->text().toStdString();
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 24) << b->text().toStdString() << " has room";
        EXPECT_GE(b->height(), 45) << b->text().toStdString();
    }
    for (QLabel *label : manager.findChildren<QLabel *>())
        EXPECT_EQ(label->font().pointSize(), 16) << label->text().toStdString();
    for (QAction *a : manager.PopupFavoritesManagerSettings->actions())
        if (a->property("Tag").isValid()) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }

    TFormFavoritesManagerCleanseProfile cleanse({QStringLiteral("nosuchgame"), QStringLiteral("lost.nes")},
                                                {QStringLiteral("MAME"), QStringLiteral("Nintendo Entertainment System")}, 4,
                                                &manager);
    cleanse.show();
    QApplication::processEvents();
    EXPECT_EQ(cleanse.size(), QSize(1180, 750));
    QTreeWidget *rows = cleanse.ListImpurities;
    EXPECT_EQ(rows->font().pointSize(), 16);
    EXPECT_EQ(rows->visualItemRect(rows->topLevelItem(0)).height(), 37);
    EXPECT_EQ(rows->columnWidth(0), 620);
    // The system column at least as wide, as the last column filling the list.
    EXPECT_GE(rows->columnWidth(1), 537 - rows->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows));
    EXPECT_EQ(rows->columnWidth(0) + rows->columnWidth(1), rows->viewport()->width());
    for (QWidget *w : cleanse.findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(w) || qobject_cast<QPushButton *>(w)) {
            EXPECT_EQ(w->font().pointSize(), 16) << w->metaObject()->className();
        }
}

// "Date Modified" and its dates are seen whole at every font size of the settings menu and on
// the large screen, in the manager and in its profile choice: the column holds its caption with
// the sort arrow and every date, and ends inside the list.
TEST(FavoritesManagerWindow, DateModifiedIsNeverCut)
{
    ProfilesFolder profiles;
    MessageBoxAnswers answers;
    const struct {
        const char *what;
        int large;
        bool selectOnly;
        int fontTag;   // the settings menu's font size; -1 for none (the large screen has its own)
    } rows[] = {
        {"small font", 0, false, 0},  {"medium font", 0, false, 1},      {"large font", 0, false, 2},
        {"profile choice, large font", 0, true, 2}, {"large screen", 1, false, -1}, {"large screen, profile choice", 1, true, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const UltraHDModeScope mode(row.large);
        TFormFavoritesManager manager(profiles.Context(row.selectOnly));
        manager.show();
        QApplication::processEvents();
        for (QAction *a : manager.PopupFavoritesManagerSettings->actions())
            if (a->property("Tag").isValid() && a->property("Tag").toInt() == row.fontTag)
                a->trigger();
        QApplication::processEvents();
        QTreeWidget *list = manager.ListProfiles;
        QHeaderView *header = list->header();
        ASSERT_GT(list->topLevelItemCount(), 0);
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const int width = list->columnWidth(3);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString date = list->topLevelItem(i)->text(3);
            EXPECT_GE(width, list->fontMetrics().horizontalAdvance(date) + margins) << date.toStdString() << " is cut";
        }
        EXPECT_GE(width, header->fontMetrics().horizontalAdvance(QStringLiteral("Date Modified"))
                             + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margins)
            << "the caption and its sort arrow are cut";
        EXPECT_LE(header->sectionViewportPosition(3) + width, list->viewport()->width()) << "it runs past the list's edge";
    }
}

// The active profile must be there for the window to close; one that another user put in a
// favorites folder others may write to is not the program's to read, and counts as absent: the
// window stays open with the box that says so until the user chooses another.
TEST(FavoritesManagerWindow, AnotherUsersActiveProfileCountsAsAbsent)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file";
    ProfilesFolder profiles;
    ASSERT_EQ(::chmod(QFile::encodeName(profiles.folder).constData(), 01777), 0);
    const QString theirs = profiles.folder + "theirs.txt";
    WriteFile(theirs, "favorite_title=Theirs\r\npacman=mame\r\n");
    ASSERT_EQ(::lchown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    profiles.active = QStringLiteral("theirs.txt");
    TakeUntoldRefusedLinkWrites();
    MessageBoxAnswers answers;
    TFormFavoritesManager manager(profiles.Context());
    manager.show();
    manager.accept();
    EXPECT_TRUE(manager.isVisible()) << "closed on another user's profile";
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("was not found but is listed anyway")) << answers.texts[0].toStdString();
    bool told = false;
    for (const RefusedLinkWrite &refused : TakeUntoldRefusedLinkWrites())
        told = told || (refused.Read && refused.File == theirs);
    EXPECT_TRUE(told) << "the main window tells the user which file was not read";
    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("shooters.txt"));
    QTest::keyClick(manager.ListProfiles, Qt::Key_Return);
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(profiles.active, "shooters.txt");
}
