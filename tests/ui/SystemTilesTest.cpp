#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/SharedTables.h"
#include "conscomp/SystemSettings.h"
#include "ui/common/SystemListViews.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ListItemPaint.h"
#include "ui/conscomp/uConsCompSelectEmulator.h"
#include "ui/lastplayed/uLastPlayedGames.h"
#include "core/DataPaths.h"
#include "core/uCommonCustom.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QHelpEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <set>

namespace {

// The pixel rows that hold ink of the caption (pure red text) and of the kind line (the grey of
// a detail line by day).
struct InkRows {
    std::set<int> caption;
    std::set<int> kind;
};

InkRows RenderedRows(QListView::ViewMode mode)
{
    QListWidget list;
    list.setViewMode(mode);
    list.setIconSize(QSize(32, 32));
    list.setItemDelegate(new SystemItemDelegate(&list));
    QPalette p = list.palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Text, QColor(0xFF, 0, 0));
    list.setPalette(p);
    auto *item = new QListWidgetItem(QStringLiteral("MAME"), &list);
    item->setData(SystemItemRoles::Image, 1);
    item->setData(SystemItemRoles::StateImage, -1);
    item->setData(SystemItemRoles::KindText, QStringLiteral("      arcade"));
    if (mode == QListView::IconMode)
        list.setGridSize(SystemsTileGridSize(&list, 78));
    list.resize(300, 200);
    list.show();
    QApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    InkRows rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                rows.caption.insert(y);
            else if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 90 && c.red() < 170)
                rows.kind.insert(y);
        }
    return rows;
}

}   // namespace

// A system's kind line ("arcade") stands under its name, in list rows and in icon tiles alike.
TEST(SystemTiles, KindLineNeverCoversTheName)
{
    const quint8 wasNight = NightModeEnabled;
    NightModeEnabled = 0;
    for (const QListView::ViewMode mode : {QListView::ListMode, QListView::IconMode}) {
        const InkRows rows = RenderedRows(mode);
        const char *what = mode == QListView::ListMode ? "list mode" : "icon mode";
        ASSERT_FALSE(rows.caption.empty()) << what;
        ASSERT_FALSE(rows.kind.empty()) << what;
        EXPECT_LT(*rows.caption.rbegin(), *rows.kind.begin()) << what << ": the kind line overlaps the name";
    }
    NightModeEnabled = wasNight;
}

// A row's second line may be longer than its bold name: it runs on to the row's end, never cut
// to the name's width.
TEST(SystemTiles, KindLineOfARowIsNotCutToItsName)
{
    const quint8 wasNight = NightModeEnabled;
    NightModeEnabled = 0;
    QListWidget list;
    list.setViewMode(QListView::ListMode);
    list.setFlow(QListView::LeftToRight);
    list.setWrapping(true);
    list.setGridSize(QSize(400, 40));
    list.setIconSize(QSize(32, 32));
    list.setItemDelegate(new SystemItemDelegate(&list));
    QPalette p = list.palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Text, QColor(0xFF, 0, 0));
    list.setPalette(p);
    // A second line a little longer than the bold name, as the machine types have.
    const QString kind = QStringLiteral("Enable arcade games");
    QPixmap icon(32, 32);
    icon.fill(Qt::darkCyan);
    auto *item = new QListWidgetItem(QIcon(icon), QStringLiteral("Arcade Systems"), &list);
    QFont bold = list.font();
    bold.setBold(true);
    item->setFont(bold);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(SystemItemRoles::KindText, kind);
    list.resize(500, 120);
    list.show();
    QApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    int captionLeft = image.width(), captionBottom = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) {
                captionLeft = std::min(captionLeft, x);
                captionBottom = std::max(captionBottom, y);
            }
        }
    int left = image.width(), right = -1;
    for (int y = captionBottom + 1; y < image.height(); ++y)
        for (int x = captionLeft - 2; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 60 && c.red() < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, left) << "the second line shows";
    // The ink of the whole line, not of "Enable arcade ga..." (a few pixels shorter).
    EXPECT_GE(right - left, QFontMetrics(ItemDetailTextFont(true)).horizontalAdvance(kind) - 4) << "the whole second line";
    NightModeEnabled = wasNight;
}

// The kind picture in the icon's corner leaves the system's picture readable: every pixel of the
// name that a system picture carries (its white ink) shows as it does without the kind picture,
// for console and arcade pictures at the small, the normal and the large size.
TEST(SystemTiles, KindPictureLeavesTheSystemsNameWhole)
{
    ProgramFolderScope scope(QStringLiteral(ZV_PROGRAM_DIR) + QLatin1Char('/'));
    const auto render = [](int image, int stateImage, int size, bool mark) {
        QListWidget list;
        list.setViewMode(QListView::IconMode);
        list.setIconSize(QSize(size, size));
        list.setGridSize(QSize(size + 40, size + 40));
        list.setItemDelegate(new SystemItemDelegate(&list));
        QPalette p = list.palette();
        p.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
        list.setPalette(p);
        auto *item = new QListWidgetItem(QIcon(SystemItemIcon(image, size)), QString(), &list);
        item->setData(SystemItemRoles::Image, image);
        // A console role of 0 is an "All" item's, which has no kind picture.
        item->setData(SystemItemRoles::StateImage, mark ? stateImage : 0);
        list.resize(size + 80, size + 80);
        list.show();
        QApplication::processEvents();
        return list.viewport()->grab().toImage();
    };
    const struct {
        const char *name;
        int image, stateImage;   // the arcade and console roles
    } systems[] = {
        {"Atari 2600", ArcadeSystemCount + 5, 5},
        {"Super Nintendo", ArcadeSystemCount + 1, 1},
        {"Game Boy", ArcadeSystemCount + 20, 20},
        {"MAME", 1, -1},
    };
    for (const auto &system : systems)
        for (const int size : {32, 68, 128}) {
            SCOPED_TRACE(std::string(system.name) + " at " + std::to_string(size));
            const QImage plain = render(system.image, system.stateImage, size, false);
            const QImage marked = render(system.image, system.stateImage, size, true);
            ASSERT_EQ(plain.size(), marked.size());
            EXPECT_NE(plain, marked) << "the kind picture is drawn";
            int ink = 0, hidden = 0;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x) {
                    const auto white = [](QColor c) { return c.red() > 225 && c.green() > 225 && c.blue() > 225; };
                    if (!white(plain.pixelColor(x, y)))
                        continue;
                    ++ink;
                    if (!white(marked.pixelColor(x, y)))
                        ++hidden;
                }
            EXPECT_GT(ink, 0) << "the picture carries a name";
            EXPECT_EQ(hidden, 0) << "of " << ink << " pixels of the name";
        }
}

// Where a systems view draws the kind by the icon: a large tile shows a 32-pixel kind picture
// under its icon with the kind's name beside it and the caption under both, a row a 16-pixel
// picture beside its icon before the caption; the icon itself stays as it is.
TEST(SystemTiles, KindPictureByTheIconStandsUnderATilesIconAndBesideARowsIcon)
{
    const NightModeScope day(0);
    ProgramFolderScope scope(QStringLiteral(ZV_PROGRAM_DIR) + QLatin1Char('/'));
    constexpr int Atari2600 = 5;
    struct Rendered {
        QImage image;
        QRect icon;   // where the style put the icon
        QRect item;
    };
    const auto render = [](bool tile, bool kind) {
        QListWidget list;
        const int icon = tile ? 128 : 32;
        if (tile) {
            SetUpIconTiles(&list, icon, QSize(156, 243));
        } else {
            list.setViewMode(QListView::ListMode);
            list.setIconSize(QSize(icon, icon));
            list.setGridSize(QSize(240, 36));
        }
        list.setItemDelegate(new SystemItemDelegate(&list, KindPicturePlace::ByIcon));
        QPalette p = list.palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, QColor(0xFF, 0, 0));
        list.setPalette(p);
        auto *item = new QListWidgetItem(QIcon(SystemItemIcon(ArcadeSystemCount + Atari2600, icon)), QStringLiteral("Atari 2600"), &list);
        item->setData(SystemItemRoles::Image, ArcadeSystemCount + Atari2600);
        // A console role of 0 is an "All" item's, which has no kind picture.
        item->setData(SystemItemRoles::StateImage, kind ? Atari2600 : 0);
        list.resize(400, 300);
        list.show();
        QApplication::processEvents();
        const QRect rect = list.visualItemRect(item);
        const QPoint corner = tile ? QPoint(rect.center().x() - icon / 2, rect.top()) : rect.topLeft();
        return Rendered{list.viewport()->grab().toImage(), QRect(corner, QSize(icon, icon)), rect};
    };
    const auto red = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    for (const bool tile : {true, false}) {
        SCOPED_TRACE(tile ? "tile" : "row");
        const Rendered plain = render(tile, false);
        const Rendered marked = render(tile, true);
        ASSERT_EQ(plain.image.size(), marked.image.size());
        // What the kind adds, outside the caption's ink of either picture; the caption's ink.
        QRect changed, caption;
        for (int y = 0; y < marked.image.height(); ++y)
            for (int x = 0; x < marked.image.width(); ++x) {
                const QColor c = marked.image.pixelColor(x, y);
                if (red(c))
                    caption |= QRect(x, y, 1, 1);
                const bool nearCaption = [&] {
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx) {
                            const QPoint at(x + dx, y + dy);
                            if (plain.image.valid(at) && (red(plain.image.pixelColor(at)) || red(marked.image.pixelColor(at))))
                                return true;
                        }
                    return false;
                }();
                if (!nearCaption && c != plain.image.pixelColor(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(caption.isEmpty());
        const int itemTop = marked.item.top();
        if (tile) {
            // The kind row: under the icon's 128 pixels, as high as the 32-pixel picture, from the
            // icon's left to the name beside the picture; the caption under it.
            const QRect row = changed.intersected(QRect(0, itemTop + 129, marked.image.width(), 4 + 32 + 4));
            EXPECT_TRUE(changed.intersected(QRect(0, 0, marked.image.width(), itemTop + 129)).isEmpty())
                << "nothing drawn over the icon";
            ASSERT_FALSE(row.isEmpty()) << "the kind picture is drawn under the icon";
            EXPECT_GE(row.width(), 37 + 20) << "the kind's name beside the picture";
            EXPECT_GT(caption.top(), itemTop + 128 + 4 + 32) << "the caption under the kind row";
        } else {
            // Beside the icon, 16 pixels, before the caption.
            ASSERT_FALSE(changed.isEmpty()) << "the kind picture is drawn";
            EXPECT_GE(changed.left(), marked.item.left() + 32) << "nothing drawn over the icon";
            EXPECT_LE(changed.width(), 16 + 2);
            EXPECT_LE(changed.height(), 16 + 2);
            EXPECT_GT(caption.left(), changed.right()) << "the caption after the kind picture";
        }
    }
}

// A tile's caption wraps at word ends into at most two lines; what cannot show whole (a word wider
// than the tile, a third line) ends in an ellipsis, never past the tile, and such a caption has its
// full text as tool tip while a whole one has none.
TEST(SystemTiles, CaptionTooLongForItsTileEndsInAnEllipsisAndShowsWholeAsToolTip)
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    const QFontMetrics m(font);
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char *caption;
        int width;
        QStringList lines;   // empty: only the rules below
        bool whole;
    } cases[] = {
        {"PSP", 200, {"PSP"}, true},
        {"Game Boy Advance", m.horizontalAdvance("Game Boy Advance") + 2, {"Game Boy Advance"}, true},
        {"Game Boy Advance", m.horizontalAdvance("Game Boy") + 2, {"Game Boy", "Advance"}, true},
        // "SuperSystem" is wider than its line.
        {"Atari 5200 SuperSystem", m.horizontalAdvance("Atari 5200") + 2, {}, false},
        // Three lines' worth: the second line ends the caption.
        {"Famicom Disk System", m.horizontalAdvance("Famicom") + 2, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(c.width));
        bool whole = !c.whole;
        const QStringList lines = WrapTileCaption(font, QString::fromLatin1(c.caption), c.width, 2, &whole);
        EXPECT_EQ(whole, c.whole);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), 2);
        for (const QString &line : lines)
            EXPECT_LE(m.horizontalAdvance(line), c.width) << line.toStdString();
        if (!c.whole) {
            EXPECT_TRUE(lines.last().endsWith(ellipsis)) << lines.last().toStdString();
        }
    }

    // In a list: the cut caption tells its full text when the mouse rests on it.
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setWordWrap(true);
    list.setIconSize(QSize(68, 68));
    list.setGridSize(QSize(78, 105));
    list.setFont(font);
    list.setItemDelegate(new SystemItemDelegate(&list));
    auto *cut = new QListWidgetItem(QStringLiteral("Atari 5200 SuperSystem"), &list);
    auto *shown = new QListWidgetItem(QStringLiteral("PSP"), &list);
    list.resize(400, 200);
    list.show();
    QApplication::processEvents();
    // The tip that shows after the mouse rests on the item; a tip left from before is put away
    // first (hiding one only starts its fading).
    const auto tipLabels = [] {
        QList<QWidget *> tips;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("qtooltip_label"))
                tips << top;
        return tips;
    };
    const auto toolTipAt = [&list, &tipLabels](const QListWidgetItem *item) {
        for (QWidget *tip : tipLabels())
            tip->hide();
        const QPoint at = list.visualItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        for (QWidget *tip : tipLabels())
            if (tip->isVisible())
                return QToolTip::text();
        return QString();
    };
    EXPECT_EQ(toolTipAt(cut), QStringLiteral("Atari 5200 SuperSystem"));
    EXPECT_EQ(toolTipAt(shown), QString());
    QToolTip::hideText();
}

// The systems of the last played games on screens of each size: the row holds 19 cells and the
// view as many rows as the systems fill (the screen's rows once every system has played games,
// and what those do not hold scrolls); outside the large-screen mode a screen 2560 or 3840 wide
// shows 68-pixel icons in cells 78 by 105, and every name shows whole in its cell.
TEST(SystemTiles, LastPlayedSystemsFitEachScreen)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const auto played = [](int arcadeSystems, int consoleSystems) {
        for (int s = 1; s <= ArcadeSystemCount - 1; ++s)
            QFile::remove(GetArcadePlayedGamesFile(s));
        QDir(GetConsoleComputerFolder() + QStringLiteral("played_games")).removeRecursively();
        for (int s = 1; s <= arcadeSystems; ++s)
            WriteFile(GetArcadePlayedGamesFile(s), "x");
        for (int s = 1; s <= consoleSystems; ++s)
            WriteFile(GetConsoleComputerFolder() + QStringLiteral("played_games/") + SystemGamesListFile(s), "x");
        return arcadeSystems + consoleSystems;
    };
    const struct {
        int large;
        QSize screen;
        int arcade, console;
        int icon;
        QSize cell;   // empty: the small tiles with their kind line
        int rows;
    } cases[] = {
        {0, {1920, 1080}, 3, 10, 32, {}, 1},
        {0, {1920, 1080}, 8, 30, 32, {}, 2},
        {0, {2560, 1440}, 8, 30, 68, {78, 105}, 2},
        {0, {2560, 1440}, 8, 66, 68, {78, 105}, 4},
        {0, {3840, 2160}, 8, 66, 68, {78, 105}, 4},
        {0, {1600, 900}, 8, 66, 32, {}, 2},
        {1, {3840, 2160}, 8, 50, 128, {156, 243}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()) + (c.large ? " large" : "") + ", "
                     + std::to_string(c.arcade + c.console) + " systems");
        const UltraHDModeScope mode(c.large);
        const int systems = played(c.arcade, c.console);
        TFormLastPlayedGames::Hooks hooks;
        hooks.Screen = c.screen;
        TFormLastPlayedGames window({}, hooks);
        window.show();
        QApplication::processEvents();
        const QListWidget *list = window.SystemsListView;
        EXPECT_EQ(list->iconSize(), QSize(c.icon, c.icon));
        if (!c.cell.isEmpty()) {
            EXPECT_EQ(list->gridSize(), c.cell);
        }
        EXPECT_LE(window.width(), c.screen.width());
        std::set<int> rows;
        int firstRow = 0, shown = 0;
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            if (item->isHidden())
                continue;
            ++shown;
            const QRect cell = list->visualItemRect(item);
            // What the view's rows hold is whole in view; more systems than they hold scroll.
            if (cell.top() < c.rows * list->gridSize().height()) {
                EXPECT_TRUE(list->viewport()->rect().contains(cell)) << item->text().toStdString() << " is not whole in view";
            }
            rows.insert(cell.top());
            firstRow += cell.top() == rows.begin().operator*() ? 1 : 0;
            if (!c.large) {
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, list->gridSize().width() - 2, 1000), Qt::TextWordWrap, item->text());
                EXPECT_LE(wrapped.height(), 2 * metrics.lineSpacing()) << item->text().toStdString();
                for (const QString &word : item->text().split(QLatin1Char(' ')))
                    EXPECT_LE(metrics.horizontalAdvance(word), list->gridSize().width() - 2) << item->text().toStdString();
            }
        }
        EXPECT_EQ(shown, systems);
        EXPECT_EQ(int(rows.size()), (systems + 18) / 19);
        EXPECT_EQ(firstRow, std::min(19, systems)) << "nineteen cells a row";
        EXPECT_EQ(list->height(), c.rows * list->gridSize().height() + 8);
    }
}

// The group heads of the emulator choice show their system's picture: 128 pixels, 32 with
// "Small Icons".
TEST(SystemTiles, EmulatorChoiceHeadsShowTheSystemPicture)
{
    ProgramFolderScope scope(QStringLiteral(ZV_PROGRAM_DIR) + QLatin1Char('/'));
    ConsoleSystemSettings s;
    ResetSystemSettings(s);
    const int genesis = 4;
    ASSERT_EQ(SystemDisplayName(genesis), QStringLiteral("Genesis"));
    s.Emulators[size_t(genesis)].Path[1] = QStringLiteral("/e/gens");
    s.Emulators[size_t(genesis)].Path[2] = QStringLiteral("/e/blastem");
    TFormConsCompSelectEmulator choose(s, genesis, false);
    ASSERT_EQ(choose.EmulatorsList->topLevelItemCount(), 1);
    QTreeWidgetItem *head = choose.EmulatorsList->topLevelItem(0);
    EXPECT_FALSE(head->icon(0).isNull()) << "the system picture";
    EXPECT_EQ(choose.EmulatorsList->iconSize(), QSize(128, 128));
    choose.UseSmallIcons->setChecked(true);
    EXPECT_EQ(choose.EmulatorsList->iconSize(), QSize(32, 32));
    EXPECT_FALSE(head->icon(0).isNull());
}
