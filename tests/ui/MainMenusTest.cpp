#include "core/Globals.h"
#include "appearance/TImageList.h"
#include "appearance/OwnerDrawnMenus.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uSelectFile.h"
#include "ui/common/uMessageBox.h"
#include "common/TestFiles.h"
#include "common/FolderChooserSteps.h"
#include "appearance/ShellHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

TEST(MainMenus, AddMenuItemDuplicateAndDisabledRules)
{
    QMenu menu;
    ASSERT_NE(AddMenuItem(&menu, QStringLiteral("Joystick"), -1, false, true, false, QString()), nullptr);
    EXPECT_EQ(AddMenuItem(&menu, QStringLiteral("JOYSTICK"), -1, false, true, false, QString()), nullptr)
        << "a caption differing only in case is a duplicate";
    QAction *again = AddMenuItem(&menu, QStringLiteral("joystick"), -1, false, true, true, QString());
    ASSERT_NE(again, nullptr) << "duplicates allowed";
    EXPECT_EQ(menu.actions().size(), 2);

    struct Case {
        const char *hint;
        bool checked;
    };
    int n = 0;
    for (const Case &c : {Case{"disabled", true}, Case{"DISABLED", true}, Case{"enabled", false}, Case{"", false}}) {
        QAction *item = AddMenuItem(&menu, QStringLiteral("Item %1").arg(++n), 3, false, true, false,
                                    QString::fromLatin1(c.hint));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isChecked(), c.checked) << c.hint;
        EXPECT_EQ(item->property("imageIndex").toInt(), 3);
    }
    QAction *radio1 = AddMenuItem(&menu, QStringLiteral("Radio 1"), -1, true, true, false, QString());
    QAction *radio2 = AddMenuItem(&menu, QStringLiteral("Radio 2"), -1, true, true, false, QString());
    radio1->trigger();
    radio2->trigger();
    EXPECT_FALSE(radio1->isChecked()) << "radio items exclude each other";
    EXPECT_FALSE(radio1->property("imageIndex").isValid());
}

TEST(MainMenus, GutterTableAndCentring)
{
    EXPECT_EQ(MenuGutterFor(16, false).GutterRight, 26);
    EXPECT_EQ(MenuGutterFor(68, false).TextLeft, 77);
    EXPECT_EQ(MenuGutterFor(0, true).GutterRight, 44);
    EXPECT_EQ(MenuGutterFor(0, false).SelectedIndent, 24);
    // A window exactly as wide as the screen goes one pixel past its left edge.
    EXPECT_EQ(CenteredPosition(QSize(1920, 500), QRect(0, 0, 1920, 1080)), QPoint(-1, 290));
    EXPECT_EQ(CenteredPosition(QSize(1130, 570), QRect(0, 0, 1920, 1040)), QPoint(395, 235));
}

TEST(MainMenus, ItemHeightsByMenuAndImageList)
{
    struct Case {
        const char *what, *item, *menu, *parent;
        bool radio, hint;
        int imageSize;
        bool big;
        int expected;
    };
    const Case cases[] = {
        {"no images, hint", "X", "PopupMenuGamesList", "", false, true, 0, false, 34},
        {"no images, plain, big", "X", "PopupMenuGamesList", "", false, false, 0, true, 40},
        {"16-pixel images", "X", "PopupMenuGamesList", "", false, true, 16, false, 22},
        {"24-pixel images", "X", "PopupMenuGamesList", "", false, false, 24, false, 34},
        {"28-pixel images", "X", "PopupMenuGamesList", "", false, false, 28, false, 32},
        {"32-pixel images, big", "X", "PopupMenuGamesList", "", false, false, 32, true, 40},
        {"48-pixel images, big", "X", "PopupMenuGamesList", "", false, false, 48, true, 58},
        {"48-pixel images, normal: as given", "X", "PopupMenuGamesList", "", false, false, 48, false, 19},
        {"named two-line item", "PopupAutoRunGameAlterMAME", "PopupMenuGamesList", "", false, false, 16, false, 34},
        {"item of a two-line submenu", "X", "M", "PopupCustomParameters", false, false, 16, true, 58},
        {"options menu with a hint", "X", "MainMenuOptions", "", false, true, 16, false, 34},
        {"options menu without a hint", "X", "MainMenuOptions", "", false, false, 16, false, 24},
        {"view mode, radio item", "X", "PopupMenuViewMode", "", true, true, 16, false, 22},
        {"view mode, other item", "X", "PopupMenuViewMode", "", false, true, 16, false, 34},
        {"console emulator without a hint", "X", "M", "PopupPlayGameWithCustomSystem", false, false, 24, false, 24},
        {"console emulator with a hint", "X", "M", "PopupPlayGameWithCustomSystem", false, true, 24, false, 34},
        {"console emulator with a hint, big", "X", "M", "PopupPlayGameWithCustomSystem", false, true, 24, true, 58},
    };
    for (const Case &c : cases) {
        MenuItemFacts f;
        f.ItemName = QString::fromLatin1(c.item);
        f.MenuName = QString::fromLatin1(c.menu);
        f.ParentItemName = QString::fromLatin1(c.parent);
        f.Radio = c.radio;
        f.HasHint = c.hint;
        f.ImageWidth = f.ImageHeight = c.imageSize;
        f.Big = c.big;
        f.GivenHeight = 19;
        EXPECT_EQ(MenuItemHeight(f), c.expected) << c.what;
    }
}

TEST(MainMenus, PaintsTwoLineItemsAndSeparators)
{
    TBcBarPopupMenu menu;
    QAction *plain = menu.addAction(QStringLiteral("Plain"));
    QAction *twoLines = menu.addAction(QStringLiteral("Run Game (Extra)"));
    SetMenuItemHint(twoLines, QStringLiteral("Input/SaveState/MemCard/RecVideo"));
    menu.addSeparator()->setStatusTip(QStringLiteral("Game info"));
    menu.adjustSize();
    EXPECT_GT(menu.actionGeometry(twoLines).height(), 22);
    EXPECT_LT(menu.actionGeometry(plain).height(), menu.actionGeometry(twoLines).height());
    EXPECT_GT(menu.actionGeometry(twoLines).width(),
              menu.fontMetrics().horizontalAdvance(QStringLiteral("Input/SaveState/MemCard/RecVideo")));
    QImage image(menu.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    const quint8 night = NightModeEnabled;
    NightModeEnabled = 0;
    menu.render(&image);
    NightModeEnabled = night;
    // The gutter carries the light background colour.
    const QRect r = menu.actionGeometry(plain);
    EXPECT_EQ(image.pixelColor(r.left() + 3, r.center().y()), MenuColor(MenuBackground, false));
}

// Every hint a menu item is given is seen: an owner-drawn item draws it on its second line, and a
// hover shows what the item does not draw (a plain menu's hint, a tool tip of any menu, whether the
// menu shows tool tips or not) and nothing that is already on screen.
TEST(MainMenus, AHoverShowsEveryHintAnItemDoesNotDraw)
{
    TBcBarPopupMenu owner;
    QMenu plain;
    plain.setStyle(MenuPaintStyle::Instance());   // a sub-menu painted like its pop-up
    struct Row {
        QMenu *menu;
        const char *caption, *hint, *tip;
        bool drawn;
        const char *hover;
    };
    const Row rows[] = {
        {&owner, "Play with Stella", "/usr/games/stella", "/usr/games/stella", true, ""},
        {&owner, "Edit Flip List File", ".vfl", "disk 1\ndisk 2", true, "disk 1\ndisk 2"},
        {&owner, "Run Game", "", "", false, ""},
        {&owner, "Same", "Same", "", false, ""},
        {&owner, "Reload All Icons...", "", "Clear cache and reload icons", false, "Clear cache and reload icons"},
        {&plain, "Play with Stella", "/usr/games/stella", "/usr/games/stella", false, "/usr/games/stella"},
        {&plain, "Play with &Associated Application [.a26]", "The desktop gave no answer in time", "", false,
         "The desktop gave no answer in time"},
        {&plain, "Edit Flip List File", ".vfl", "disk 1", false, ".vfl\ndisk 1"},
        {&plain, "Copy...\tCtrl+C", "", "", false, ""},
    };
    QList<QAction *> actions;
    for (const Row &row : rows) {
        QAction *a = row.menu->addAction(QString::fromUtf8(row.caption));
        SetMenuItemHint(a, QString::fromUtf8(row.hint));
        if (*row.tip)
            a->setToolTip(QString::fromUtf8(row.tip));
        actions << a;
    }
    owner.adjustSize();
    plain.adjustSize();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Row &row = rows[i];
        EXPECT_EQ(MenuItemDrawsHint(row.menu, actions[i]), row.drawn) << row.caption;
        EXPECT_EQ(MenuItemHoverText(row.menu, actions[i]), QString::fromUtf8(row.hover)) << row.caption;
    }

    // The tool-tip request a pause over an item makes shows the text, in a menu that leaves its
    // tool tips off.
    ShowMenuHintsOnHover();
    ASSERT_FALSE(plain.toolTipsVisible());
    plain.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain, 60000));
    for (int i : {6, 7}) {
        const QPoint at = plain.actionGeometry(actions[i]).center();
        QHelpEvent hover(QEvent::ToolTip, at, plain.mapToGlobal(at));
        QApplication::sendEvent(&plain, &hover);
        EXPECT_TRUE(QToolTip::isVisible()) << rows[i].caption;
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(rows[i].hover)) << rows[i].caption;
    }
    QToolTip::hideText();
    plain.hide();
}

// A hover text stands beside the menu, level with its item: on the right, on the left where the
// right has no room or where the item opens a sub-menu; never over an item of the menu.
TEST(MainMenus, AHoverTextStandsBesideItsItemNeverOverAnother)
{
    ShowMenuHintsOnHover();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QMenu menu;
    menu.setStyle(MenuPaintStyle::Instance());
    QList<QAction *> items;
    for (const char *caption : {"Run Game", "Run Game (Extra)", "Edit Flip List File", "Play with Stella", "Copy Set Name"}) {
        QAction *a = menu.addAction(QString::fromLatin1(caption));
        SetMenuItemHint(a, QStringLiteral("What ") + QString::fromLatin1(caption) + QStringLiteral(" does"));
        items << a;
    }
    QMenu sub(QStringLiteral("Parameters"));
    sub.addAction(QStringLiteral("Use Parameter 1"));
    QAction *opensSub = menu.addMenu(&sub);
    SetMenuItemHint(opensSub, QStringLiteral("The parameter sets"));
    items << opensSub;
    menu.adjustSize();
    const QSize size = menu.sizeHint();

    enum Side { Right, Left };
    struct Case {
        const char *where;
        QPoint at;
        Side side, subSide;
    };
    const Case cases[] = {
        {"top left", screen.topLeft() + QPoint(10, 10), Right, Right},   // no room on the left for the sub-menu's item
        {"middle", screen.center() - QPoint(size.width() / 2, size.height() / 2), Right, Left},
        {"right edge", QPoint(screen.right() + 1 - size.width(), screen.top() + 10), Left, Left},
        {"bottom right", QPoint(screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()), Left, Left},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        menu.popup(c.at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 60000));
        const QRect placed = menu.geometry();
        for (QAction *item : items) {
            SCOPED_TRACE(item->text().toStdString());
            const QPoint middle = menu.actionGeometry(item).center();
            QHelpEvent hover(QEvent::ToolTip, middle, menu.mapToGlobal(middle));
            QApplication::sendEvent(&menu, &hover);
            QWidget *tip = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->windowType() == Qt::ToolTip && w->isVisible())
                    tip = w;
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(QToolTip::text(), MenuItemHint(item));
            const QRect hint = tip->frameGeometry();
            const QRect row = menu.actionGeometry(item).translated(placed.topLeft());
            for (QAction *other : menu.actions())
                EXPECT_FALSE(hint.intersects(menu.actionGeometry(other).translated(placed.topLeft())))
                    << "over " << other->text().toStdString();
            EXPECT_FALSE(hint.intersects(placed)) << "over the menu";
            EXPECT_TRUE(screen.contains(hint)) << "off the screen";
            EXPECT_TRUE(hint.top() <= row.bottom() && hint.bottom() >= row.top()) << "not level with its item";
            const Side side = item == opensSub ? c.subSide : c.side;
            EXPECT_EQ(hint.left() > placed.right() ? Right : Left, side);
        }
        QToolTip::hideText();
        menu.hide();
    }
}

// A titled section of a plain menu shows its picture before its caption, at the size the picture
// was made (the parameters menu's system pictures: 32, and 48 on a large screen), in a row tall
// enough for it.
TEST(MainMenus, SectionShowsItsPicture)
{
    for (const int side : {32, 48}) {
        QMenu menu;
        menu.setStyle(SectionPictureMenuStyle::Instance());
        QPixmap picture(side, side);
        picture.fill(QColor(230, 40, 40));
        QAction *title = menu.addSection(QIcon(picture), QStringLiteral("  Nintendo 8-bit"));
        menu.addAction(QStringLiteral("Use Parameter 1"));
        menu.adjustSize();
        const QRect row = menu.actionGeometry(title);
        EXPECT_GE(row.height(), menu.style()->pixelMetric(QStyle::PM_SmallIconSize));
        EXPECT_GE(row.height(), side) << side << ": the row holds the picture";
        QImage image(menu.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        menu.render(&image);
        int red = 0;
        QRect drawn;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + row.height() + 8; ++x)
                if (image.pixelColor(x, y) == QColor(230, 40, 40)) {
                    ++red;
                    drawn |= QRect(x, y, 1, 1);
                }
        EXPECT_GT(red, 20) << side << ": the section's picture is drawn at its start";
        EXPECT_EQ(drawn.size(), QSize(side, side)) << "the picture is drawn at its own size";
    }
}

// A titled section of a plain menu is as wide as its whole caption, in the section's own font (a
// bold system title) and at the large screen's text size, beside a picture or without one, though
// the menu's commands are shorter: drawn at the menu's own width, the caption loses no pixel to
// the same menu drawn far wider.
TEST(MainMenus, SectionCaptionIsNotCut)
{
    struct Case {
        const char *caption;
        int picture;   // 0: none
        bool bold;
        int points;
    } cases[] = {
        {"  Nintendo 8-bit", 32, true, 9},
        {"  Nintendo 8-bit", 48, true, 16},
        {"  Nintendo Entertainment System / Famicom", 48, true, 16},
        {"Floppy Disk/Cassette (mount)", 0, false, 16},
        {"Cartridge", 0, true, 9},
    };
    // The caption's own pixels: blue, clearly more than the faint rule after it.
    const auto captionPixels = [](QMenu &menu, QAction *section) {
        menu.resize(menu.sizeHint());   // as a pop-up opens: no more than the screen bounds
        QImage image(menu.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        menu.render(&image);
        const QRect row = menu.actionGeometry(section);
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                count += image.pixelColor(x, y).blue() - image.pixelColor(x, y).red() > 100 ? 1 : 0;
        return count;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        QMenu menu;
        menu.setStyle(SectionPictureMenuStyle::Instance());
        QFont font = menu.font();
        font.setPointSize(c.points);
        menu.setFont(font);
        QPalette palette = menu.palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        menu.setPalette(palette);
        QPixmap picture(c.picture ? c.picture : 1, c.picture ? c.picture : 1);
        picture.fill(QColor(230, 40, 40));
        QAction *section = menu.addSection(c.picture ? QIcon(picture) : QIcon(), QString::fromLatin1(c.caption));
        QFont sectionFont = section->font();
        sectionFont.setBold(c.bold);
        section->setFont(sectionFont);
        menu.addAction(QStringLiteral("Use Parameter 1"));
        const int shown = captionPixels(menu, section);
        menu.setMinimumWidth(menu.width() + 600);
        const int whole = captionPixels(menu, section);
        EXPECT_GT(whole, 20) << "the caption is drawn";
        EXPECT_EQ(shown, whole) << "the caption is cut at the menu's width";
    }
}

// An item whose hint is drawn on a second line is tall enough for both lines, also in a menu
// with small images and in the large mode.
TEST(MainMenus, HintLineIsNotCut)
{
    for (int large : {0, 1}) {
        const quint8 was = UltraHD4KMode;
        UltraHD4KMode = quint8(large);
        TImageList images(large ? QSize(32, 32) : QSize(16, 16));
        TBcBarPopupMenu menu;
        menu.setObjectName(QStringLiteral("MainMenuArcade"));
        QFont font = menu.font();
        font.setPointSize(large ? 16 : 9);
        menu.setFont(font);
        menu.Images = &images;
        QAction *item = menu.addAction(QStringLiteral("Emulators Setup"));
        item->setProperty("imageIndex", 0);
        SetMenuItemHint(item, QStringLiteral("Select the arcade emulators"));
        menu.adjustSize();
        QFont small = font;
        small.setPointSizeF(font.pointSizeF() - (large ? 2 : 1));
        const int bothLines = QFontMetrics(font).height() + QFontMetrics(small).height();
        EXPECT_GE(menu.actionGeometry(item).height(), bothLines + 2) << "large " << large;
        EXPECT_GE(menu.actionGeometry(item).height(), TwoLineItemHeight(font, large != 0));
        UltraHD4KMode = was;
    }
}

// A separator's caption keeps its whole line (the descenders of "Filter games by...") in the
// menu fonts of both modes and in a larger font of the user's; a separator without a caption stays
// a thin line.
TEST(MainMenus, SeparatorCaptionIsNotCut)
{
    struct Case {
        bool large;
        int pointSize;
    };
    for (const Case c : {Case{false, 9}, Case{false, 14}, Case{true, 16}}) {
        SCOPED_TRACE(testing::Message() << (c.large ? "large" : "normal") << " mode, " << c.pointSize << " pt");
        const quint8 was = UltraHD4KMode;
        UltraHD4KMode = quint8(c.large);
        TBcBarPopupMenu menu;
        menu.setObjectName(QStringLiteral("PopupFilterGameTitle"));
        QFont font = menu.font();
        font.setPointSize(c.pointSize);
        menu.setFont(font);
        menu.addAction(QStringLiteral("Include Tool Bar Filters"));
        QAction *captioned = menu.addSeparator();
        captioned->setStatusTip(QStringLiteral("Filter games by..."));
        menu.addAction(QStringLiteral("Title"));
        QAction *plain = menu.addSeparator();
        menu.addAction(QStringLiteral("Help"));
        menu.adjustSize();
        // On a large screen the caption is drawn two points smaller than the items.
        QFont captionFont = font;
        if (c.large)
            captionFont.setPointSize(c.pointSize - 2);
        EXPECT_GE(menu.actionGeometry(captioned).height(), QFontMetrics(captionFont).height());
        if (!c.large) {
            EXPECT_LT(menu.actionGeometry(plain).height(), menu.actionGeometry(captioned).height());
        }
        UltraHD4KMode = was;
    }
}

TEST(MainMenus, FileChooserDeleteAsksFirst)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/game.inp");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto saved = TFormSelectFile::ConfirmDelete();
    QStringList asked;
    for (bool answer : {false, true}) {
        TFormSelectFile chooser;
        chooser.FilesFolder->setText(dir.path());
        chooser.Paths = {path};
        chooser.FillList();
        chooser.SelectFile_FilesListView->setCurrentItem(chooser.SelectFile_FilesListView->topLevelItem(0));
        TFormSelectFile::ConfirmDelete() = [&](const QString &p) {
            asked << p;
            return answer;
        };
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(chooser.SelectFile_FilesListView, &key);
        EXPECT_EQ(QFile::exists(path), !answer) << "answer " << answer;
        EXPECT_EQ(chooser.SelectFile_FilesListView->topLevelItemCount(), answer ? 0 : 1);
    }
    EXPECT_EQ(asked, QStringList({path, path}));
    TFormSelectFile::ConfirmDelete() = saved;
}

TEST(MainMenus, FolderChooserStaysInsideItsRoot)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/roms");
    QDir().mkpath(root + QStringLiteral("/a"));
    QTimer okAtOnce;
    okAtOnce.setInterval(20);
    QString shown;
    QObject::connect(&okAtOnce, &QTimer::timeout, [&shown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelSelectedPath")))
                shown = label->text();
            dialog->accept();
        }
    });
    okAtOnce.start();
    QString path;
    bool sub = false;
    EXPECT_TRUE(SelectDirectoryDialog(QStringLiteral("Folder"), false, path, root, sub));
    EXPECT_EQ(path, root) << "OK pressed at once answers the root, never the home folder outside it";
    EXPECT_EQ(shown, root) << "the folder OK would answer is named before anything is clicked";
}

TEST(MainMenus, ChooserHelpers)
{
    QLineEdit edit;
    PutPathIntoEdit(&edit, QStringLiteral("/roms"), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("/roms")) << "no leading ; in an empty edit";
    PutPathIntoEdit(&edit, QStringLiteral("/more"), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("/roms;/more"));
    PutPathIntoEdit(&edit, QStringLiteral("/only"), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("/only"));

    QString ext;
    EXPECT_EQ(OpenDialogFilter(15, QString(), &ext), QStringLiteral("Icon Files (zzz*.ico)|zzz*.ico"));
    EXPECT_EQ(ext, QStringLiteral("ico"));
    EXPECT_EQ(OpenDialogFilter(22, QStringLiteral("Mine|*.x"), &ext), QStringLiteral("Mine|*.x"));
    EXPECT_TRUE(OpenDialogFilter(23, QString()).isEmpty());
    EXPECT_EQ(ToQtFilter(QStringLiteral("Executable Files (*.exe)|*.exe|All Files (*.*)|*.*")),
              QStringLiteral("Executable Files (*.exe);;All Files (*)"))
        << "*.* would hide programs without an extension, and each pattern list shows once";
    EXPECT_EQ(ToQtFilter(SaveDialogFilter(6)), QStringLiteral("CSV Files (*.csv)"));
    EXPECT_EQ(ToQtFilter(OpenDialogFilter(0, QString())),
              QStringLiteral("Executable Files: programs and scripts (*);;All Files (*)"));
    // Every chooser offers what Linux files look like: "*" for all files, scripts beside batch files.
    for (int kind = 0; kind < 22; ++kind) {
        for (const QString &filter : {OpenDialogFilter(kind, QString()), SaveDialogFilter(kind)}) {
            EXPECT_FALSE(filter.contains(QStringLiteral("*.*"))) << kind << " " << filter.toStdString();
            if (filter.contains(QStringLiteral("*.bat"))) {
                EXPECT_TRUE(filter.contains(QStringLiteral("*.sh"))) << kind << " " << filter.toStdString();
            }
        }
    }
    EXPECT_EQ(OpenDialogFilter(12, QString()), QStringLiteral("All Files (*)|*"));

    auto items = [](std::initializer_list<int> selected, std::initializer_list<int> ghosted) {
        QList<SystemChoiceItem> list;
        for (int s = 0; s <= 8; ++s)
            list.append({s, std::find(ghosted.begin(), ghosted.end(), s) != ghosted.end(),
                         std::find(selected.begin(), selected.end(), s) != selected.end()});
        return list;
    };
    EXPECT_EQ(SystemChoiceResult(items({1, 3, 7}, {}), true), 137);
    EXPECT_EQ(SystemChoiceResult(items({0}, {6}), true), 1234578);
    EXPECT_EQ(SystemChoiceResult(items({5}, {}), true), 5);
    EXPECT_EQ(SystemChoiceResult(items({2, 6}, {6}), true), 2);
    EXPECT_EQ(SystemChoiceResult(items({}, {}), true), -1);
    EXPECT_EQ(SystemChoiceResult(items({4}, {}), false), 4);
}

// The border colours kept on a pop-up menu are its frame: outer line and inner line.
TEST(MainMenus, PopupMenuDrawsItsBorderColours)
{
    TBcBarPopupMenu menu;
    menu.addAction(QStringLiteral("Plain"));
    menu.setProperty("BorderColor", 0x0000FFu);        // red (0x00BBGGRR)
    menu.setProperty("InnerBorderColor", 0x00FF00u);   // green
    menu.adjustSize();
    QImage image(menu.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    menu.render(&image);
    EXPECT_EQ(image.pixelColor(0, menu.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(menu.width() - 1, menu.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, menu.height() / 2), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(menu.width() / 2, 1), QColor(0, 255, 0));
}

namespace {

// HOME pointed at a folder for one test.
struct HomeScope {
    QByteArray old = qgetenv("HOME");
    explicit HomeScope(const QString &home) { qputenv("HOME", home.toLocal8Bit()); }
    ~HomeScope() { qputenv("HOME", old); }
};

}   // namespace

// Choosers open in a folder of the user's own: the requested one when it is, else the last
// folder chosen, else the home folder; never a system folder such as the emulator's.
TEST(MainMenus, ChoosersStartInTheUsersOwnFolders)
{
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString roms = home + QStringLiteral("/roms");
    const QString snaps = home + QStringLiteral("/snaps");
    QDir().mkpath(roms);
    QDir().mkpath(snaps);
    HomeScope scope(home);
    RememberChooserFolder(dir.path() + QStringLiteral("/gone/a.png"));   // a last folder that is no more
    struct Case {
        QString requested, expected;
        const char *why;
    };
    const Case fresh[] = {{QString(), home, "nothing asked: the home folder"},
                          {roms, roms, "a folder of the user's own"},
                          {QStringLiteral("/usr/games"), home, "the emulator's system folder"},
                          {QStringLiteral("/usr"), home, "a system folder"},
                          {home + QStringLiteral("/gone"), home, "a missing folder"}};
    for (const Case &c : fresh)
        EXPECT_EQ(ChooserStartFolder(c.requested), c.expected) << c.why;
    RememberChooserFolder(snaps + QStringLiteral("/pacman.png"));
    EXPECT_EQ(ChooserStartFolder(QString()), snaps) << "the last folder chosen";
    EXPECT_EQ(ChooserStartFolder(QStringLiteral("/usr/games")), snaps);
    EXPECT_EQ(ChooserStartFolder(roms), roms);
    // Choosing the emulator in a system folder leaves no trace there for the next chooser.
    RememberChooserFolder(QStringLiteral("/usr/games/mame"));
    EXPECT_EQ(ChooserStartFolder(QString()), home) << "the last folder was the emulator's system folder";
}

// The folder chooser takes a typed or pasted path ("~" for the home folder); a path that names no
// folder, and an empty box, are refused with a message and the chooser stays open: OK never answers
// another folder than the box shows, such as the row the tree still has.
TEST(MainMenus, FolderChooserTakesATypedPath)
{
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString myroms = home + QStringLiteral("/myroms");
    QDir().mkpath(myroms + QStringLiteral("/deep"));
    {
        QFile file(home + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    HomeScope scope(home);
    struct Case {
        QString typed;
        bool chosen;
        QString answer;
        int refusals;   // message boxes before the chooser is cancelled
        QString root = QString();
        const char *header = "";   // the refusal's heading
        QString said = QString();  // in the refusal's text
    };
    ProgramFolderScope program(myroms + QStringLiteral("/"));
    const Case cases[] = {
        {myroms + QStringLiteral("/deep"), true, myroms + QStringLiteral("/deep"), 0},
        {QStringLiteral("~/myroms/"), true, myroms, 0},
        {QStringLiteral("  ") + myroms + QStringLiteral("  "), true, myroms, 0},   // pasted with blanks
        {home + QStringLiteral("/nothing"), false, QString(), 1, QString(), "Folder not found"},
        {home + QStringLiteral("/notes.txt"), false, QString(), 1, QString(), "Folder not found"},   // a file
        {QString(), false, QString(), 1, QString(), "No folder chosen"},                               // the box emptied
        // A folder that is there but outside the chooser's root is refused for that rule, named.
        {home, false, QString(), 1, myroms, "Folder outside the program folder",
         "Only a folder inside the program folder \"" + myroms + "\" can be chosen here"},
        {myroms, false, QString(), 1, myroms + QStringLiteral("/deep"), "Folder outside the chooser's folder",
         "The folder \"" + myroms + "\" lies outside it"},
        {myroms + QStringLiteral("/deep"), true, myroms + QStringLiteral("/deep"), 0, myroms},
    };
    for (const Case &c : cases) {
        int refusals = 0;
        QString header, said;
        QTimer driver;
        driver.setInterval(20);
        bool typed = false;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal->objectName() != QStringLiteral("FormSelectDirectory")) {
                ++refusals;   // the refusal: close it, then give up the chooser
                if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
                    header = box->TitleText;
                    said = box->LabelMessageW->toPlainText();
                }
                static_cast<QDialog *>(modal)->done(0);
                return;
            }
            auto *dialog = static_cast<QDialog *>(modal);
            if (typed && refusals > 0) {
                dialog->reject();
                return;
            }
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("EditFolderPath"));
            ASSERT_NE(edit, nullptr);
            if (!typed) {
                typed = true;   // typing lets the timer run again: type once
                edit->selectAll();
                if (c.typed.isEmpty())
                    QTest::keyClick(edit, Qt::Key_Delete);
                else
                    QTest::keyClicks(edit, c.typed);
                // Enter takes the typed path; pressed from a slot of its own, so that this timer
                // runs again to close a refusal.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        driver.start();
        QString path;
        bool sub = false;
        EXPECT_EQ(SelectDirectoryDialog(QStringLiteral("Folder"), false, path, c.root, sub), c.chosen) << c.typed.toStdString();
        EXPECT_EQ(path, c.answer) << c.typed.toStdString();
        EXPECT_EQ(refusals, c.refusals) << c.typed.toStdString();
        EXPECT_EQ(header, QString::fromLatin1(c.header)) << c.typed.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
}

// The emulator and player chooser lists what may be run, extension or not, and opens in the
// user's folders rather than the emulator's.
TEST(MainMenus, ExecutableChooserListsProgramsWithoutExtension)
{
    QTemporaryDir dir;
    HomeScope scope(dir.path());
    RememberChooserFolder(dir.path() + QStringLiteral("/gone/a.png"));
    // A program without extension, a script, and a text file beside them.
    const QString games = dir.path() + QStringLiteral("/games");
    QDir().mkpath(games);
    for (const char *name : {"mame", "run.sh", "notes.txt"}) {
        QFile f(games + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (QByteArray(name) != "notes.txt")
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    QStringList filters;
    QStringList shown;
    QString folder;
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        filters = chooser->nameFilters();
        folder = chooser->directory().absolutePath();
        QAbstractItemModel *listing = chooser->proxyModel();
        ASSERT_NE(listing, nullptr) << "the chooser filters what may be run";
        auto *files = qobject_cast<QFileSystemModel *>(static_cast<QSortFilterProxyModel *>(listing)->sourceModel());
        ASSERT_NE(files, nullptr);
        const QModelIndex at = files->setRootPath(games);
        QElapsedTimer wait;
        wait.start();
        while (files->rowCount(at) < 3 && wait.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex shownAt = static_cast<QSortFilterProxyModel *>(listing)->mapFromSource(at);
        for (int row = 0; row < listing->rowCount(shownAt); ++row)
            shown << listing->index(row, 0, shownAt).data().toString();
        chooser->reject();
    });
    EXPECT_TRUE(ChooseExecutableFile(nullptr, QStringLiteral("Select an emulator file for MAME"),
                                     QStringLiteral("/usr/games/mame"))
                    .isEmpty());
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters.first(), QStringLiteral("Executable Files/Batch Files: programs and scripts (*)"));
    EXPECT_FALSE(filters.join(QLatin1Char(' ')).contains(QStringLiteral(".exe"))) << "programs here have no extension";
    shown.sort();
    EXPECT_EQ(shown, QStringList({"mame", "run.sh"})) << "the files that may be run, extension or not";
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath()) << "not the emulator's system folder";
}

// The folder chooser shows a title written with "\r\n" on separate lines, without stray marks.
TEST(MainMenus, FolderChooserTitleKeepsItsLineBreaks)
{
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelTitle")))
            shown = label->text();
        dialog->reject();
    });
    QString path;
    bool sub = false;
    EXPECT_FALSE(SelectDirectoryDialog(QStringLiteral("Select a folder for video preview\r\nSUPER NINTENDO"), false, path,
                                       QString(), sub));
    EXPECT_EQ(shown, QStringLiteral("Select a folder for video preview\nSUPER NINTENDO"));
}

namespace {

bool BusyCursorShows()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Notes whether the busy cursor shows when the first dialog to open is shown, and whether it ends
// while the dialog is still open once it has painted, then closes it.
class ChooserOpeningWatch : public QObject {
public:
    bool Shown = false;
    bool BusyAtShow = false;
    bool BusyEndedWhileOpen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog)
            return false;
        if (event->type() == QEvent::Show && !Shown) {
            Shown = true;
            BusyAtShow = BusyCursorShows();
        } else if (event->type() == QEvent::Paint && Shown && !watching_) {
            watching_ = true;
            auto *poll = new QTimer(dialog);
            auto *since = new QElapsedTimer;
            since->start();
            QObject::connect(poll, &QTimer::timeout, dialog, [this, dialog, poll, since] {
                BusyEndedWhileOpen = !BusyCursorShows();
                if (BusyEndedWhileOpen || since->elapsed() > 60000) {
                    poll->stop();
                    delete since;
                    dialog->reject();
                }
            });
            poll->start(10);
        }
        return false;
    }

private:
    bool watching_ = false;
};

}   // namespace

// A chooser is made and lists its folder on the window thread, seconds on a busy machine: from the
// user's request until it has painted the busy cursor shows; it ends while the chooser is open
// (a folder chooser's tree may still be listing), and none is left afterwards.
TEST(MainMenus, ChoosersShowTheBusyCursorUntilPainted)
{
    QTemporaryDir dir;
    HomeScope scope(dir.path());
    struct Case {
        const char *chooser;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"save chooser", [] { SaveFileDialog(4, QStringLiteral("Save Not Used Vexa_ Icons List To a File"), QString(), QString()); }},
        {"folder chooser", [] {
             QString path;
             bool sub = false;
             SelectDirectoryDialog(QStringLiteral("Move Selected Files To Folder"), false, path, QString(), sub);
         }},
    };
    for (const Case &c : cases) {
        ChooserOpeningWatch watch;
        qApp->installEventFilter(&watch);
        c.open();
        qApp->removeEventFilter(&watch);
        EXPECT_TRUE(watch.Shown) << c.chooser;
        EXPECT_TRUE(watch.BusyAtShow) << c.chooser << ": no busy sign while it was made";
        EXPECT_TRUE(watch.BusyEndedWhileOpen) << c.chooser << ": still busy a minute after it painted";
        EXPECT_FALSE(BusyCursorShows()) << c.chooser << ": busy after it closed";
    }
}


// The path box is the chooser's one answer. What the user typed as it came up stays while the
// tree's folders are listed and sorted afterwards; a click on a row or a move with the keys puts
// that folder into the box, a click on the row the tree already has too; OK answers the box.
TEST(MainMenus, FolderChooserKeepsWhatTheUserTypedOrPicked)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/root");
    for (const char *folder : {"a", "b", "home", "z"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
    HomeScope scope(root + QStringLiteral("/home"));
    const QString a = root + QStringLiteral("/a");
    const QString b = root + QStringLiteral("/b");
    struct Case {
        const char *why;
        QString typed;
        std::function<QString(const FolderChooserParts &)> then;   // the user's next step: the folder it picks
    };
    const Case cases[] = {
        {"typed, then the listings came", b, nullptr},
        {"typed, then a click on another row", b,
         [&a](const FolderChooserParts &chooser) {
             chooser.Click(chooser.Model->index(a));
             return a;
         }},
        {"typed no folder, then a click on the row the tree stayed at", b + QStringLiteral("x"),
         [](const FolderChooserParts &chooser) {
             const QModelIndex stayed = chooser.Tree->currentIndex();
             chooser.Click(stayed);
             return chooser.Model->filePath(stayed);
         }},
        {"typed, then a key in the tree", b,
         [&b](const FolderChooserParts &chooser) {
             const QString below = chooser.Model->filePath(chooser.Tree->indexBelow(chooser.Model->index(b)));
             QTest::keyClick(chooser.Tree, Qt::Key_Down);
             return below;
         }},
    };
    for (const Case &c : cases) {
        RememberChooserFolder(root + QStringLiteral("/home"));
        bool stepped = false;
        QString boxAfterListing, labelAfterListing, picked, boxAfterPick, labelAfterPick;
        FolderChooserShown shown([&](const FolderChooserParts &chooser) {
            chooser.Type(c.typed);
            // Once the root's folders have come in and are sorted, the tree has followed a typed
            // folder and painted: the user's next step, then OK.
            const auto step = [&, chooser] {
                const QModelIndex at = chooser.Model->index(root);
                QStringList rows;
                for (int row = 0; row < chooser.Model->rowCount(at); ++row)
                    rows << chooser.Model->index(row, 0, at).data().toString();
                const QString folder = QDir::cleanPath(c.typed);
                const bool followed = !QFileInfo(folder).isDir() || chooser.Tree->currentIndex() == chooser.Model->index(folder);
                if (rows != QStringList({"a", "b", "home", "z"}) || !followed || stepped)
                    return;
                stepped = true;
                QTimer::singleShot(0, chooser.Dialog, [&, chooser] {
                    const auto *label = chooser.Dialog->findChild<QLabel *>(QStringLiteral("LabelSelectedPath"));
                    boxAfterListing = chooser.Path->text();
                    labelAfterListing = label->text();
                    if (c.then) {
                        chooser.Tree->viewport()->repaint();   // the rows as the user sees them
                        picked = c.then(chooser);
                        boxAfterPick = chooser.Path->text();
                        labelAfterPick = label->text();
                    }
                    chooser.PressOk();
                });
            };
            new FolderChooserTreePainted(chooser, step);
            QObject::connect(chooser.Model, &QFileSystemModel::directoryLoaded, chooser.Dialog, step);
            QObject::connect(chooser.Model, &QFileSystemModel::layoutChanged, chooser.Dialog, step);
            QObject::connect(chooser.Tree->selectionModel(), &QItemSelectionModel::currentChanged, chooser.Dialog, step);
            QTimer::singleShot(30000, chooser.Dialog, &QDialog::reject);   // a listing that never comes
        });
        QString path;
        bool sub = false;
        const bool chosen = SelectDirectoryDialog(QStringLiteral("Folder"), false, path, root, sub);
        ASSERT_TRUE(stepped) << c.why << ": the root's folders never came in, or the tree never followed";
        const QString typedFolder = QDir::cleanPath(c.typed);
        EXPECT_EQ(boxAfterListing, c.typed) << c.why << ": the listing changed what the user typed";
        EXPECT_EQ(labelAfterListing, QFileInfo(typedFolder).isDir() ? typedFolder : QString()) << c.why;
        if (c.then) {
            EXPECT_EQ(boxAfterPick, picked) << c.why << ": the folder picked is not in the box";
            EXPECT_EQ(labelAfterPick, picked) << c.why;
        }
        EXPECT_TRUE(chosen) << c.why;
        EXPECT_EQ(path, c.then ? picked : typedFolder) << c.why << ": OK answered another folder than the box showed";
    }
}

// The tree lists and sorts its folders in the background while the user reads and clicks it.
// What the user saw holds: the rows shown stay in place (the one under the pointer, else the
// chosen one) whatever is sorted meanwhile, and a click answers the row that was shown where it
// landed, not one that has moved there since the tree last painted.
TEST(MainMenus, FolderChooserRowsStayWhereTheyWereShown)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/root");
    QStringList names;
    // More rows than the tree shows, on both sides of the starting folder, unevenly.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'));
    names << QStringLiteral("home");
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : std::as_const(names))
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + name));
    const QString home = root + QStringLiteral("/home");
    HomeScope scope(home);
    RememberChooserFolder(home);
    QCursor::setPos(0, 0);   // away from where the chooser comes up
    bool listed = false;
    int homeShownAt = -1, homeAfterSort = -2, pointerRowShownAt = -1, pointerRowAfterSort = -2;
    QString clickedRow, rowLaidThereNow, boxAfterClick, pointerRow;
    QObject context;
    FolderChooserShown shown([&](const FolderChooserParts &chooser) {
        QObject::connect(chooser.Model, &QFileSystemModel::layoutChanged, &context, [&, chooser] {
            if (listed || chooser.Model->rowCount(chooser.Tree->rootIndex()) < names.size())
                return;
            listed = true;
            QTimer::singleShot(0, chooser.Dialog, [&, chooser] {
                QTreeView *tree = chooser.Tree;
                QFileSystemModel *model = chooser.Model;
                tree->viewport()->repaint();
                const QPersistentModelIndex start = model->index(home);
                homeShownAt = tree->visualRect(start).top();
                const QModelIndex third = tree->indexBelow(tree->indexBelow(tree->indexBelow(start)));
                clickedRow = model->filePath(third);
                const QPoint at = tree->visualRect(third).center();
                // Sorted the other way round before the tree paints again, then clicked.
                model->sort(0, Qt::DescendingOrder);
                homeAfterSort = tree->visualRect(start).top();
                rowLaidThereNow = model->filePath(tree->indexAt(at));
                chooser.ClickAt(at);
                boxAfterClick = chooser.Path->text();
                // With the pointer over a row, that row keeps its place.
                tree->viewport()->repaint();
                const QPersistentModelIndex under = tree->indexBelow(tree->indexBelow(start));
                pointerRow = model->filePath(under);
                QCursor::setPos(tree->viewport()->mapToGlobal(tree->visualRect(under).center()));
                pointerRowShownAt = tree->visualRect(under).top();
                model->sort(0, Qt::AscendingOrder);
                pointerRowAfterSort = tree->visualRect(under).top();
                chooser.PressOk();
            });
        });
        QTimer::singleShot(30000, chooser.Dialog, &QDialog::reject);   // a listing that never comes
    });
    QString path;
    bool sub = false;
    const bool chosen = SelectDirectoryDialog(QStringLiteral("Folder"), false, path, root, sub);
    QCursor::setPos(0, 0);
    ASSERT_TRUE(listed) << "the root's folders never came in";
    EXPECT_EQ(homeAfterSort, homeShownAt) << "the chosen row moved while the pointer was away from the tree";
    EXPECT_NE(rowLaidThereNow, clickedRow) << "the sort left the clicked place as it was";
    EXPECT_EQ(boxAfterClick, clickedRow) << "the click picked a row that moved there since the tree painted";
    EXPECT_EQ(pointerRowAfterSort, pointerRowShownAt) << pointerRow.toStdString() << " moved from under the pointer";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, clickedRow);
}

// Typing a path into the folder chooser touches the tree only once the typing pauses: no row is
// chosen and no folder opened for each key (each lays the tree out again, seconds a key on a busy
// machine); then the tree follows what the box shows, once, and a row picked during the pause
// stays picked. The rows are cheap to lay out and paint: one height for all, one icon made once
// for every row, and a folder that changes all the time is not listed again on each change.
TEST(MainMenus, FolderChooserFollowsTheTypingOncePaused)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/root");
    const QString deep = root + QStringLiteral("/a/ab/abc/abcd");   // every step of the way a folder
    for (const QString &folder : {deep, root + QStringLiteral("/a/aa"), root + QStringLiteral("/home"), root + QStringLiteral("/z")})
        ASSERT_TRUE(QDir().mkpath(folder));
    HomeScope scope(root + QStringLiteral("/home"));
    const QString z = root + QStringLiteral("/z");
    const struct {
        const char *why;
        bool pickAtOnce;   // the user clicks a row right after typing
        QString answer;
    } cases[] = {
        {"a whole path typed", false, deep},
        {"typed, then a row picked before the pause ended", true, z},
    };
    for (const auto &c : cases) {
        RememberChooserFolder(root + QStringLiteral("/home"));
        int currentChanges = 0, opened = 0, changesWhileTyping = -1, openedWhileTyping = -1;
        QString boxAfterTyping, currentAtEnd;
        bool typing = false, uniformRows = false, watching = true, iconsOfItsOwn = false, oneIconForEveryRow = false;
        QObject context;
        FolderChooserShown shown([&](const FolderChooserParts &chooser) {
            const auto end = [&, chooser] {
                currentAtEnd = chooser.Model->filePath(chooser.Tree->currentIndex());
                const auto *icons = dynamic_cast<const FolderChooserIcons *>(chooser.Model->iconProvider());
                iconsOfItsOwn = icons != nullptr;
                oneIconForEveryRow = icons != nullptr;
                for (QModelIndex row = chooser.Tree->indexAt(QPoint(0, 0)); icons && row.isValid(); row = chooser.Tree->indexBelow(row))
                    oneIconForEveryRow = oneIconForEveryRow
                                         && row.data(Qt::DecorationRole).value<QIcon>().cacheKey()
                                                == icons->icon(QAbstractFileIconProvider::Folder).cacheKey();
                chooser.PressOk();
            };
            QObject::connect(chooser.Tree->selectionModel(), &QItemSelectionModel::currentChanged, &context,
                             [&, chooser, end](const QModelIndex &now) {
                                 ++currentChanges;
                                 if (!c.pickAtOnce && chooser.Model->filePath(now) == deep)
                                     QTimer::singleShot(0, chooser.Dialog, end);
                             });
            QObject::connect(chooser.Tree, &QTreeView::expanded, &context, [&opened] { ++opened; });
            uniformRows = chooser.Tree->uniformRowHeights();
            watching = !chooser.Model->testOption(QFileSystemModel::DontWatchForChanges);
            // Once the tree has painted: the typing, and the click right after it, in one go.
            new FolderChooserTreePainted(chooser, [&, chooser, end] {
                if (std::exchange(typing, true))
                    return;
                const int changesBefore = currentChanges, openedBefore = opened;
                chooser.Type(deep);
                changesWhileTyping = currentChanges - changesBefore;
                openedWhileTyping = opened - openedBefore;
                boxAfterTyping = chooser.Path->text();
                if (c.pickAtOnce) {
                    const QModelIndex row = chooser.Model->index(z);   // shown, listed or not
                    chooser.Tree->viewport()->repaint();
                    chooser.Click(row);
                    // Timers run in the order they fall due: this one well after the pause.
                    QTimer::singleShot(30 * 300, chooser.Dialog, end);
                }
            });
            QTimer::singleShot(30000, chooser.Dialog, &QDialog::reject);   // a listing that never comes
        });
        QString path;
        bool sub = false;
        const bool chosen = SelectDirectoryDialog(QStringLiteral("Folder"), false, path, root, sub);
        EXPECT_EQ(boxAfterTyping, deep) << c.why;
        EXPECT_EQ(changesWhileTyping, 0) << c.why << ": the tree moved for keys of a typing that had not paused";
        EXPECT_EQ(openedWhileTyping, 0) << c.why << ": folders opened for keys of a typing that had not paused";
        EXPECT_EQ(currentChanges, 1) << c.why << ": the tree moved more than once";
        EXPECT_EQ(currentAtEnd, c.answer) << c.why;
        EXPECT_TRUE(chosen) << c.why;
        EXPECT_EQ(path, c.answer) << c.why;
        EXPECT_TRUE(uniformRows) << c.why << ": every row is measured for each layout";
        EXPECT_FALSE(watching) << c.why << ": a folder that changes all the time is listed again and again";
        EXPECT_TRUE(iconsOfItsOwn) << c.why << ": the rows' icons are looked up in the theme";
        EXPECT_TRUE(oneIconForEveryRow) << c.why;
    }
}
