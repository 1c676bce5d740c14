/*
 * Opens a series of windows in the large-screen mode and compares their sizes, fonts, pictures,
 * rows and the places of their controls with fixed numbers. A table of cases drives it: make
 * builds a window, a common loop shows it, lets its events run and checks its size and base font,
 * and check then looks inside it while it is still open. The mode and a temporary program folder
 * are shared by the cases and have to be set before the first window is made. Small helpers find
 * controls by object name and give their positions in window coordinates, so that controls with
 * different parents can be compared.
 */
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "catalogue/LastPlayedGames.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "ui/fonts/GamesListFontEdit.h"
#include "ui/fonts/uGamesListFontSettings.h"
#include "ui/lastplayed/uLastPlayedGames.h"
#include "ui/arcade/uArcadeFileVersionsLarge.h"
#include "ui/arcade/uArcadeROMsFolders.h"
#include "ui/conscomp/uConsCompSystemSelector.h"
#include "ui/setupguide/uCleanInstallGuide.h"
#include "common/ArcadeSystemsRow.h"
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Finds a descendant by both type and object name. A miss is recorded as a failure without ending
// the caller, and null is returned.
template <typename T> T *Named(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The control's top edge in the window's coordinates, whatever panels it is nested in. A missing
// control gives -1, after Named has already failed the test, so two missing controls that compare
// as level cannot pass unnoticed.
int Top(QWidget &window, const char *name)
{
    QWidget *child = Named<QWidget>(window, name);
    return child ? child->mapTo(&window, QPoint(0, 0)).y() : -1;
}

// The same for the left edge.
int Left(QWidget &window, const char *name)
{
    QWidget *child = Named<QWidget>(window, name);
    return child ? child->mapTo(&window, QPoint(0, 0)).x() : -1;
}

}   // namespace

// Each window that has a large-screen arrangement, opened in that mode: its size, its base font
// and the sizes of its pictures and rows, and the arrangement that the large window shows.
TEST(LargeScreenWindows, WindowsTakeTheirLargeSizes)
{
    const UltraHDModeScope mode(1);
    QTemporaryDir dir;
    // The folder is passed with its closing slash because file names are appended to it directly,
    // as the arcade ROM folders case does with its ini file.
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    struct Case {
        const char *name;
        // Called in the loop, so a case can write the files its window reads just before it builds
        // the window.
        std::function<std::unique_ptr<QWidget>()> make;
        QSize size;   // an empty width or height is not checked
        // With this set both dimensions are compared, so the size has to be a full one; the
        // skipping of empty dimensions applies only to the exact cases.
        bool atLeast;  // the window may grow past the size to keep whole captions
        int font;
        std::function<void(QWidget &)> check;
    };
    const Case cases[] = {
        {"extra filters",
         [] {
             auto form = std::make_unique<TFormArcadeFiltersExtra>();
             // The large arrangement is applied to the finished form before the loop shows it, so
             // the sizes checked are those of the rearranged window.
             LayoutExtraFiltersForm4K(form.get());
             return std::unique_ptr<QWidget>(std::move(form));
         },
         {1132, 831}, true, 16,
         [](QWidget &w) {
             // Three columns of drop-downs, 350 wide: the ROM rows side by side, the next rows under.
             for (const char *name : {"DeviceROMs", "GamesROMs"})
                 EXPECT_EQ(Top(w, name), Top(w, "Bios")) << name;
             EXPECT_LT(Left(w, "Bios"), Left(w, "DeviceROMs"));
             EXPECT_LT(Left(w, "DeviceROMs"), Left(w, "GamesROMs"));
             EXPECT_EQ(Top(w, "AudioType"), Top(w, "ControlType_New"));
             EXPECT_GT(Top(w, "AudioType"), Top(w, "Bios"));
             EXPECT_EQ(Left(w, "Cocktail"), Left(w, "DeviceROMs"));
             EXPECT_EQ(Named<QWidget>(w, "GamesROMs")->width(), 350);
             // The "Hide" boxes of the BIOS and device sets on the labels' line.
             EXPECT_EQ(Top(w, "HideBiosSets") + Named<QWidget>(w, "HideBiosSets")->height() / 2,
                       Top(w, "LabelBios") + Named<QWidget>(w, "LabelBios")->height() / 2);
             EXPECT_LT(Top(w, "HideDeviceSets"), Top(w, "DeviceROMs"));
             // Each stands apart from its label: at its place from the label's left (180 and
             // 163), clear of the label's text.
             const struct {
                 const char *box, *label;
                 int offset;
             } besides[] = {{"HideBiosSets", "LabelBios", 180}, {"HideDeviceSets", "LabelDeviceROMs", 163}};
             for (const auto &b : besides) {
                 QLabel *label = Named<QLabel>(w, b.label);
                 // Measured from the text and not from the label's width, since a label can be
                 // wider than the words it shows.
                 const int textEnd = Left(w, b.label) + label->fontMetrics().horizontalAdvance(label->text());
                 // Together with the exact offset below, this limits the label's text: with the
                 // box 180 from the label's left and a gap of 12, the BIOS caption may be at most
                 // 168 wide, and the device caption 163 - 12 = 151.
                 EXPECT_GE(Left(w, b.box) - textEnd, 12) << b.box << " jammed against " << label->text().toStdString();
                 EXPECT_EQ(Left(w, b.box), Left(w, b.label) + b.offset) << b.box;
             }
             // The other option boxes under the first column, the categories under the others in
             // four columns.
             EXPECT_GT(Top(w, "HideGamesWithCHDFiles"), Top(w, "ScreenOrientation"));
             EXPECT_EQ(Left(w, "HideGamesWithCHDFiles"), Left(w, "Bios"));
             EXPECT_EQ(Left(w, "CategoryFiltersGroupBox"), Left(w, "DeviceROMs"));
             EXPECT_GT(Top(w, "CategoryFiltersGroupBox"), Top(w, "Cocktail"));
             // Being level shows that these two categories head or share a row in different
             // columns.
             EXPECT_EQ(Top(w, "CategoryMahjong"), Top(w, "CategoryCasino")) << "four columns of five";
             EXPECT_EQ(Named<QWidget>(w, "CategoryCasino")->font().pointSize(), 16);
         }},
        {"driver status filter",
         [] {
             auto form = std::make_unique<TFormArcadeFiltersDriverStatus>();
             LayoutDriverStatusFilterForm4K(form.get());
             return std::unique_ptr<QWidget>(std::move(form));
         },
         {430, 610}, false, 16,
         [](QWidget &w) {
             auto &form = static_cast<TFormArcadeFiltersDriverStatus &>(w);
             EXPECT_EQ(Named<QLabel>(w, "LabelFilterCategory")->text(), "Select a Category");
             EXPECT_LT(Top(w, "LabelFilterCategory"), Top(w, "DriverStatusCategory"));
             EXPECT_LT(Top(w, "DriverStatusCategory"), Top(w, "LabelFilterStatus"));
             for (QLabel *image : form.StatusImages)
                 EXPECT_EQ(image->size(), QSize(68, 68));
         }},
        {"games-list fonts",
         [] {
             FontSettingsStart start;
             start.current = GamesListFontSet(false, true);
             start.arcadeListExists = true;
             return std::unique_ptr<QWidget>(std::make_unique<TFormGamesListFontSettings>(start));
         },
         {}, false, 16,
         [](QWidget &w) {
             // Six tiles of 600 by 144 across and twelve rows high, 128-pixel icons.
             auto &form = static_cast<TFormGamesListFontSettings &>(w);
             EXPECT_EQ(form.GamesFont->gridSize(), QSize(600, 144));
             EXPECT_EQ(form.GamesFont->iconSize(), QSize(128, 128));
             // Twelve rows of 144 make 1728, and six tiles of 600 with 20 more make 3620. They are
             // lower bounds, as the list may be larger, and the case leaves the window's own size
             // unchecked.
             EXPECT_GE(form.GamesFont->height(), 12 * 144);
             EXPECT_GE(form.GamesFont->width(), 6 * 600 + 20);
         }},
        {"last played",
         [] {
             // The system counts as played when its played-games file holds a line.
             WriteFile(GetArcadePlayedGamesFile(1), "galaga=12345;0;0\r\n");
             // One game, on the same system number as the played-games file written above, so that
             // the list has exactly one row to measure.
             std::vector<TPlayedGameInfo> played(1);
             played[0].Kind = 0;
             played[0].ArcadeSystem = 1;
             played[0].Title = QStringLiteral("galaga");
             played[0].GameName = QStringLiteral("galaga");
             // 30 December 2026, 23:58:58 as a DOS date and time: the widest date text.
             played[0].Values.LastPlayed = qint32(((2026 - 1980) << 25) | (12 << 21) | (30 << 16) | (23 << 11) | (58 << 5) | 29);
             played[0].Values.PlayTime = 100000;
             played[0].Values.PlayCount = 12345;
             return std::unique_ptr<QWidget>(
                 std::make_unique<TFormLastPlayedGames>(std::move(played), TFormLastPlayedGames::Hooks{}));
         },
         {2980, 0}, false, 16,
         [](QWidget &w) {
             auto &form = static_cast<TFormLastPlayedGames &>(w);
             QTreeWidget *list = form.LastPlayedList;
             EXPECT_EQ(list->font().pointSize(), 16);
             EXPECT_EQ(list->header()->font().pointSize(), 16);
             EXPECT_EQ(list->header()->height(), 37);
             EXPECT_EQ(form.SystemsListView->iconSize(), QSize(128, 128));
             // Fatal, because the checks below read the first row, and topLevelItem(0) is null in
             // an empty list.
             ASSERT_EQ(list->topLevelItemCount(), 1);
             EXPECT_EQ(list->visualItemRect(list->topLevelItem(0)).height(), 37);
             // 25 rows of 37 need 925 pixels of viewport, which leaves the header out of the
             // count.
             EXPECT_GE(list->viewport()->height(), 25 * 37) << "room for 25 rows";
             EXPECT_EQ(list->columnWidth(1), 400);
             EXPECT_EQ(list->columnWidth(2), 700);
             // These columns are compared with the width of their real text in the list's font;
             // the comparison is strict, so a text that fills its column to the last pixel fails
             // too.
             for (const int column : {3, 4}) {
                 const QString text = list->topLevelItem(0)->text(column);
                 EXPECT_GT(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text)) << text.toStdString() << " is cut";
             }
         }},
        {"arcade ROM folders",
         [] {
             // Static, so that the registry still exists after this lambda returns and the window
             // made with it is shown and checked.
             static const ArcadeEmulatorRegistry registry;
             return std::unique_ptr<QWidget>(
                 std::make_unique<TFormArcadeROMsFolders>(registry, nullptr, ProgramFolder + QStringLiteral("zv_extras.ini")));
         },
         {1264, 890}, false, 16,
         [](QWidget &w) {
             // The large icons always, with nothing to choose; the eight systems in view.
             auto &form = static_cast<TFormArcadeROMsFolders &>(w);
             // isHidden() asks whether the box itself was hidden; isVisible() would also be false
             // merely because a parent is not shown.
             EXPECT_TRUE(form.UseLargeIcons->isHidden());
             EXPECT_EQ(form.FoldersList->font().pointSize(), 16);
             EXPECT_GT(form.LabelSystemTitle->font().pointSize(), 16) << "the system's title stands above its folders";
             ExpectWholeArcadeSystemsRow(*form.SystemSelector, 128, true);
             EXPECT_EQ(form.ButtonCancel->size(), QSize(168, 45));
         }},
        {"arcade file versions",
         [] {
             // Five emulators: the first column full, one panel in the second.
             QList<FileVersionsPanel> panels;
             // Systems 1 to 5 give one panel more than the four a column holds, so the fifth has
             // to start the second column.
             for (int system = 1; system <= 5; ++system)
                 panels << FileVersionsPanel{system, QStringLiteral("EMULATOR %1").arg(system), QStringLiteral("/usr/games/emu%1").arg(system),
                                             QStringLiteral("Emulator   : v0.251\nGames List: v0.251")};
             return std::unique_ptr<QWidget>(std::make_unique<TFormArcadeFileVersionsLarge>(panels));
         },
         {}, false, 16,
         [](QWidget &w) {
             // Panels 750 wide, 4 apart, two columns of up to four, and a 16-pixel margin.
             QWidget *first = Named<QWidget>(w, "Panel1");
             // In a check lambda a fatal assertion leaves only the lambda: the loop still closes
             // this window and goes on to the next case.
             ASSERT_NE(first, nullptr);
             EXPECT_EQ(first->width(), 750);
             // The width is 2 * 750 + 4 + 16 = 1520. The height follows the panel's own: with
             // panels 200 high it would be 800 + 12 + 16 = 828.
             EXPECT_EQ(w.size(), QSize(2 * 750 + 4 + 16, 4 * first->height() + 3 * 4 + 16));
             EXPECT_EQ(Top(w, "Panel2") - Top(w, "Panel1"), first->height() + 4);
             EXPECT_EQ(Left(w, "Panel5") - Left(w, "Panel1"), 750 + 4);
             // Half of the 16-pixel margin lies on the left.
             EXPECT_EQ(Left(w, "Panel1"), 8);
             const struct {
                 const char *label;
                 int points;
             } fonts[] = {{"LabelSystemTitle1", 18}, {"LabelEmuFileName1", 16}, {"LabelVersionInfo1", 14}, {"LabelVersionInfo5", 14}};
             for (const auto &f : fonts) {
                 QLabel *label = Named<QLabel>(w, f.label);
                 ASSERT_NE(label, nullptr);
                 EXPECT_EQ(label->font().pointSize(), f.points) << f.label;
                 // A label narrower than its size hint would cut its text.
                 EXPECT_GE(label->width(), label->sizeHint().width()) << f.label << " is cut";
             }
         }},
        {"system rules",
         [] {
             return std::unique_ptr<QWidget>(std::make_unique<TFormConsCompSystemRules>(
                 1, QStringLiteral("<p><b>Usage rules</b></p><p>Games folders.</p>")));
         },
         {1600, 1200}, false, 16,
         [](QWidget &w) {
             // The document at the large font under a large header.
             auto &rules = static_cast<TFormConsCompSystemRules &>(w);
             EXPECT_EQ(rules.RulesFileW->font().pointSize(), 16);
             // The text is laid out in the document's default font, so it is checked besides the
             // widget's own font.
             EXPECT_EQ(rules.RulesFileW->document()->defaultFont().pointSize(), 16);
             EXPECT_EQ(rules.LabelTitle->font().pointSize(), 18);
             EXPECT_EQ(rules.SystemIcon->size(), QSize(128, 128));
         }},
        {"first-run guide",
         [] { return std::unique_ptr<QWidget>(std::make_unique<TFormCleanInstallGuide>()); },
         {1265, 1000}, false, 16,
         [](QWidget &w) {
             // The quick-setup link's text waits in its hint and shows only while the mouse is
             // over it. The empty link keeps the size of its text, so nothing moves when the text
             // appears, and a click where it stands still reaches it.
             auto &guide = static_cast<TFormCleanInstallGuide &>(w);
             QLabel *link = guide.LabelQuickSetupGuide;
             const QString text = QStringLiteral("Click here to view the quick setup guide");
             EXPECT_TRUE(link->text().isEmpty());
             EXPECT_EQ(link->toolTip(), text);
             EXPECT_TRUE(link->isVisible());
             EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(text));
             // Takes the rectangles of all the guide's descendants in window coordinates. Two such
             // lists are equal only if no control was added, moved or resized between them.
             auto places = [&guide] {
                 QList<QRect> rects;
                 for (QWidget *child : guide.findChildren<QWidget *>())
                     rects << QRect(child->mapTo(&guide, QPoint(0, 0)), child->size());
                 return rects;
             };
             const QList<QRect> empty = places();
             // The event is sent straight to the link, so the test does not depend on where the
             // real mouse pointer is.
             QEvent enter(QEvent::Enter);
             QApplication::sendEvent(link, &enter);
             // A changed text makes the label ask for a new layout through a posted event. Without
             // running the events here, the places would be compared before anything had a chance
             // to move.
             QApplication::processEvents();
             EXPECT_EQ(link->text(), text);
             EXPECT_EQ(places(), empty) << "the window's layout moved when the text appeared";
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(link, &leave);
             QApplication::processEvents();
             EXPECT_TRUE(link->text().isEmpty());
             // Compared with the first list again, so the way back must not move anything either.
             EXPECT_EQ(places(), empty);

             const QPoint middle = link->mapTo(&guide, link->rect().center());
             // childAt gives the control that lies on top at that point, so this also fails if a
             // neighbour covers the link.
             EXPECT_EQ(guide.childAt(middle), link) << "the empty link cannot be pointed at";
             QTemporaryDir dir;
             // A fresh, empty program folder replaces the shared one for the click, so the guide's
             // text file cannot be there and the click has to end in the message.
             const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
             // Has to exist before the click, since it collects the text of the message box that
             // the click brings up.
             MessageBoxAnswers answers;
             QTest::mouseClick(link, Qt::LeftButton);
             ASSERT_EQ(answers.texts.size(), 1) << "the click on the empty link went nowhere";
             EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("zv-quick-setup-quide.txt\" was not found.")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        // Layouts settle only when the events of the shown window have run; sizes read earlier
        // could still change.
        QApplication::processEvents();
        if (c.atLeast) {
            EXPECT_GE(window->width(), c.size.width());
            EXPECT_GE(window->height(), c.size.height());
            // The growth for long captions is limited to a quarter: the extra filters window, 1132
            // wide, may reach 1132 * 5 / 4 = 1415.
            EXPECT_LE(window->width(), c.size.width() * 5 / 4) << "the window keeps close to its size";
        } else {
            if (c.size.width() > 0) {
                EXPECT_EQ(window->width(), c.size.width());
            }
            if (c.size.height() > 0) {
                EXPECT_EQ(window->height(), c.size.height());
            }
        }
        EXPECT_EQ(window->font().pointSize(), c.font);
        // Runs while the window is still shown, which the visibility checks and the link's hover
        // and click in the guide's case need.
        c.check(*window);
        window->close();
    }
}
