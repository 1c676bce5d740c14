// The icons manager's "Not Working" dialog: rows, checks and caption by mode.
#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include "ui/iconsmanager/ManagerWindowParts.h"
#include "ui/iconsmanager/uIconsManager.h"
#include "media/icons/IcoFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

IconGame DialogIconGame(const char *set, bool notWorking = false, int driverStatus = 0)
{
    IconGame g;
    g.SetName = set;
    g.Title = QString::fromLatin1(set).toUpper();
    g.NotWorking = notWorking;
    g.DriverStatus = driverStatus;
    return g;
}

}   // namespace

TEST(IconsManagerDialogs, NotWorkingDialogByMode)
{
    QTemporaryDir dir;
    QImage grey(16, 16, QImage::Format_ARGB32);
    grey.fill(Qt::gray);
    WriteFile(dir.path() + "/zzz.ico", BuildIcoData({grey}));
    PlaceholderIcon placeholder{dir.path() + '/', "zzz.ico"};
    const QList<IconGame> missing{DialogIconGame("a"), DialogIconGame("b", true, 1), DialogIconGame("c", true, 2), DialogIconGame("d")};

    // Copy to three selected games: a first row for the placeholder that never gets checked.
    TFormArcadeVexa_DeleteNotWorkingIcons copy(NotWorkingCopy, 1, nullptr);
    ASSERT_TRUE(copy.Fill(missing, NotWorkingRows(missing, NotWorkingCopy, {0, 1, 3}), placeholder, {}));
    EXPECT_EQ(copy.windowTitle(), QStringLiteral("Copy \"Not Working\" Icons - [3 Games]"));
    EXPECT_TRUE(copy.ButtonSource->isEnabled());
    EXPECT_EQ(copy.ButtonAction->text(), QStringLiteral("Copy Files"));
    QTreeWidgetItem *first = copy.NotWorkingIcons->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("!Icon To Copy"));
    EXPECT_FALSE(first->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(copy.CheckedRows(), QList<int>({0, 1, 3}));
    copy.NotWorkingIcons->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(copy.CheckedRows(), QList<int>({0, 3}));
    EXPECT_NE(copy.NotWorkingIcons->topLevelItem(2)->foreground(0).color(), copy.NotWorkingIcons->topLevelItem(1)->foreground(0).color());

    // Delete: the placeholder copies whose driver is not preliminary, counted as files.
    TFormArcadeVexa_DeleteNotWorkingIcons del(NotWorkingDelete, 1, nullptr);
    ASSERT_TRUE(del.Fill(missing, NotWorkingRows(missing, NotWorkingDelete, {}), placeholder, {}));
    EXPECT_EQ(del.windowTitle(), QStringLiteral("Delete \"Not Working\" Icons - [1 Files]"));
    EXPECT_FALSE(del.ButtonSource->isEnabled());
    EXPECT_EQ(del.CheckedRows(), QList<int>({1}));

    // Without the placeholder file the copy and update modes list nothing.
    TFormArcadeVexa_DeleteNotWorkingIcons update(NotWorkingUpdate, 1, nullptr);
    MessageBoxAnswers answers;
    EXPECT_FALSE(update.Fill(missing, NotWorkingRows(missing, NotWorkingUpdate, {1}), PlaceholderIcon{dir.path() + "/none/"}, {}));
    EXPECT_EQ(update.RowCount(), 0);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("was not found. Cannot proceed..."));
}

// The managers open where they were closed, unless that place was on a larger screen: there they
// come back inside this one.
TEST(IconsManagerDialogs, ManagerWindowsOpenInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    IconsManagerWindowSettings settings;
    settings.Width = area.width() + 800;
    settings.Height = area.height() + 400;
    settings.Left = area.width() - 100;
    settings.Top = area.height() / 2;
    QWidget window;
    RestoreManagerWindowPlace(&window, settings, QSize(200, 150));
    EXPECT_TRUE(area.contains(QRect(window.pos(), window.size())))
        << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();

    settings.Width = 400;
    settings.Height = 300;
    settings.Left = area.left() + 50;
    settings.Top = area.top() + 60;
    QWidget fits;
    RestoreManagerWindowPlace(&fits, settings, QSize(200, 150));
    EXPECT_EQ(QRect(fits.pos(), fits.size()), QRect(area.left() + 50, area.top() + 60, 400, 300)) << "a place that fits is kept";
}
