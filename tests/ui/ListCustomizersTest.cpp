#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "ui/arcade/uArcadeSoftwareListCustomize.h"
#include "catalogue/GamesListItems.h"
#include "core/uCommonCustom.h"
#include "platform/RegularFiles.h"
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Icons that say where they came from: their width is the size asked, their colour the source.
CustomizeIcons TracingIcons(QStringList &asked)
{
    CustomizeIcons icons;
    icons.Standard = [&asked](int index, int size) {
        asked << QStringLiteral("standard %1 %2").arg(index).arg(size);
        QPixmap p(size, size);
        p.fill(Qt::red);
        return p;
    };
    icons.Interface = [&asked](const QString &file, int size) {
        asked << QStringLiteral("%1 %2").arg(file).arg(size);
        QPixmap p(size, size);
        p.fill(Qt::blue);
        return p;
    };
    return icons;
}

}   // namespace

// An exclusion list whose read failed (an input/output error) is not taken for none: Yes with every
// list in leaves it as it is, and the box says which file and why, the user told of it once.
TEST(ListCustomizers, AnExclusionListNotReadIsKeptAndToldOnceWithWhy)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString file = GetSoftlistExcludeFile(ArcadeSystemMame);
    WriteFile(file, "nes\r\n");
    TakeUntoldRefusedLinkWrites();
    MessageBoxAnswers answers;
    TCheckedListEditor lists(QStringLiteral("Customize Software List"), {"Title", "Software Name", "Media"}, 1, file);
    CheckedListRow nes;
    nes.Columns = {"Nintendo Entertainment System cartridges", "nes", MediaKindCaption(1)};
    nes.Name = "nes";
    nes.MediaKind = 1;
    {
        const FileReadFailsForTests failing(file);
        lists.SetRows({nes});
    }
    lists.ButtonYes->click();
    EXPECT_EQ(ReadFile(file), "nes\r\n");
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(file))) << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[0].contains("could not be read: Input/output error.")) << answers.texts[0].toStdString();
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told again after the box";
}

// Software lists show their media kind's picture, machines their status picture and the driver
// picture in the "Driver" column; "Use Bigger Icon and Font Sizes" takes the bigger pictures.
TEST(ListCustomizers, RowsShowTheirPictures)
{
    const UltraHDModeScope mode(0);
    QStringList asked;
    TCheckedListEditor lists(QStringLiteral("Customize Software List"), {"Title", "Software Name", "Media"}, 1, QString());
    CheckedListRow cd;
    cd.Columns = {"PC Engine CD", "pcecd", MediaKindCaption(2)};
    cd.Name = "pcecd";
    cd.MediaKind = 2;
    lists.SetRows({cd});
    lists.SetIcons(TracingIcons(asked));
    const QString cdIcon = QString::fromLatin1(MediaKindTable[2].IconFile.data(), qsizetype(MediaKindTable[2].IconFile.size()));
    EXPECT_TRUE(asked.contains(cdIcon + " 16")) << asked.join(", ").toStdString();
    EXPECT_TRUE(asked.contains("play_standard.ico 24")) << "the emulator icon of the top bar";
    ASSERT_EQ(lists.List->topLevelItemCount(), 1);
    EXPECT_FALSE(lists.List->topLevelItem(0)->icon(0).isNull());
    asked.clear();
    lists.SetBigger(true);
    EXPECT_TRUE(asked.contains(cdIcon + " 24")) << asked.join(", ").toStdString();
    EXPECT_EQ(lists.RowHeight(), 30);
    EXPECT_EQ(lists.List->font().pointSize(), 14);
    lists.SetBigger(false);
    EXPECT_EQ(lists.RowHeight(), 22);
    EXPECT_EQ(lists.List->iconSize(), QSize(16, 16));

    asked.clear();
    TCheckedListEditor machines(QStringLiteral("Customize MAME Machines List"),
                                {"Title", "Year", "Manufacturer", "Name", "Clone Of", "Driver", "Save State"}, 3, QString());
    TEasyGameInfo nes;
    nes.ArcadeSystem = 1;
    nes.SetName = "nes";
    nes.Title = "NES";
    nes.ShownIconType = 0;
    nes.IconType = 0;
    nes.DriverStatus = 1;
    nes.SoftwareLists = SharedLines::FromLines({"nes"});
    GamesListData games;
    games.Items.push_back(nes);
    const std::vector<CheckedListRow> rows = LoadMachinesRows(games);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].StatusIcon, GetStatusIconIndex(0, QString(), 0, false));
    machines.SetRows(rows);
    machines.SetIcons(TracingIcons(asked));
    EXPECT_TRUE(asked.contains(QStringLiteral("standard %1 16").arg(rows[0].StatusIcon))) << asked.join(", ").toStdString();
    EXPECT_TRUE(asked.contains("scanresult_missroms.ico 16")) << "imperfect driver picture";
    EXPECT_FALSE(machines.List->topLevelItem(0)->icon(5).isNull());
}

// The large arrangement of both windows: window, font, picture and row sizes and the columns.
TEST(ListCustomizers, LargeScreenSizes)
{
    const UltraHDModeScope mode(1);
    QStringList asked;
    TCheckedListEditor lists(QStringLiteral("Customize Software List"), {"Title", "Software Name", "Media"}, 1, QString());
    lists.UseBiggerFontIconSize->show();
    lists.ApplyScreenLayout({1600, 378, 185});
    lists.SetIcons(TracingIcons(asked));
    EXPECT_EQ(lists.size(), QSize(2184, 1211));
    EXPECT_TRUE(lists.UseBiggerFontIconSize->isHidden());
    EXPECT_EQ(lists.RowHeight(), 37);
    EXPECT_EQ(lists.List->iconSize(), QSize(32, 32));
    EXPECT_EQ(lists.List->font().pointSize(), 16);
    EXPECT_EQ(lists.List->columnWidth(0), 1600);
    EXPECT_EQ(lists.List->columnWidth(2), 185);
    EXPECT_TRUE(asked.contains("play_standard.ico 48"));
    EXPECT_EQ(lists.SystemIcon->size(), QSize(128, 128));
    // "Use Bigger Icon and Font Sizes" does not apply in the large arrangement.
    lists.SetBigger(true);
    EXPECT_EQ(lists.RowHeight(), 37);
}

// The machines window at either size: every column but the title and the manufacturer shows its
// texts and its caption whole ("interton/vc4000.cpp" in the driver column, "Unsupported" and
// "Save State" at 16 points), the title column giving up the room they take, and nothing
// scrolls sideways. On a large screen Reset, Confirm and Abort are the large dialogs' buttons.
TEST(ListCustomizers, MachineColumnsShowTheirTextsWhole)
{
    for (const int large : {1, 0}) {
        SCOPED_TRACE(large ? "large screen" : "normal screen");
        const UltraHDModeScope mode(large);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        GamesListData games;
        const struct {
            const char *set, *clone, *driver;
            quint8 saveState;
        } machines[] = {{"nes", "", "nintendo/nes.cpp", 0}, {"famicom", "nes", "nintendo/nes.cpp", 1},
                        {"a2600", "", "atari/a2600.cpp", 0}, {"1292apvs", "", "interton/vc4000.cpp", 0}};
        // Enough machines for the list's vertical scroll bar, which the last column gives room to.
        for (int n = 0; n < 60; ++n) {
            const auto &m = machines[n % 4];
            TEasyGameInfo g;
            g.ArcadeSystem = 1;
            g.SetName = QString::fromLatin1(m.set) + (n < 4 ? QString() : QString::number(n));
            g.CloneOf = QString::fromLatin1(m.clone);
            g.Title = g.SetName + QStringLiteral(" machine");
            g.Year = QStringLiteral("1983");
            g.Manufacturer = QStringLiteral("Nintendo");
            g.DriverName = QString::fromLatin1(m.driver);
            g.SaveState = m.saveState;
            g.DriverStatus = 1;
            g.SoftwareLists = SharedLines::FromLines({"nes"});
            games.Items.push_back(g);
        }
        MachinesCustomizeInput input;
        input.Games = &games;
        const std::unique_ptr<TCheckedListEditor> window = MakeMachinesCustomize(input, nullptr);
        window->show();
        QApplication::processEvents();
        QTreeWidget *list = window->List;
        ASSERT_EQ(list->topLevelItemCount(), 60);
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_EQ(list->font().pointSize(), large ? 16 : 9);
        for (const int c : {1, 3, 4, 5, 6}) {
            EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c)) << "the caption of column " << c << " is cut";
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QTreeWidgetItem *item = list->topLevelItem(row);
                const int icon = item->icon(c).isNull() ? 0 : list->iconSize().width() + 4;
                EXPECT_GE(list->columnWidth(c), QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)) + icon + 6)
                    << "row " << row << " column " << c << ": " << item->text(c).toStdString() << " is cut";
            }
        }
        EXPECT_EQ(list->topLevelItem(0)->text(6), "Unsupported");
        EXPECT_GE(list->columnWidth(1), large ? 70 : 45);
        EXPECT_EQ(list->columnWidth(2), large ? 465 : 120);
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "every column in view";
        if (large) {
            for (const QPushButton *b : {window->ButtonResetToCurrent, window->ButtonYes, window->ButtonNo}) {
                EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
                EXPECT_EQ(b->font().pointSize(), 16) << b->text().toStdString();
            }
            const QWidget *bottom = window->findChild<QWidget *>(QStringLiteral("PanelBottom"));
            ASSERT_NE(bottom, nullptr);
            EXPECT_EQ(bottom->height(), 71);
        }
        window->reject();
    }
}

// Machines are drawn in the games-list font of their files and driver: missing files red, a
// preliminary driver struck out (grey when the files are there), by day and in Night Mode; an
// unchecked row turns grey unless only the unchecked rows are shown.
TEST(ListCustomizers, MachineRowsTakeTheFontOfTheirState)
{
    const UltraHDModeScope mode(0);
    const quint8 oldNight = NightModeEnabled;
    const struct {
        const char *set;
        quint8 availability;
        quint8 driver;
        QColor day;
        QColor night;
        bool struck;
    } cases[] = {
        {"good", 0, 0, Qt::black, Qt::white, false},
        {"imperfect", 0, 1, Qt::black, Qt::white, false},
        {"prelim", 0, 2, QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), true},
        {"missing", 1, 0, QColor(0xFF, 0, 0), QColor(0xFA, 0x50, 0x50), false},
        {"missingprelim", 1, 2, QColor(0xFF, 0, 0), QColor(0xFA, 0x50, 0x50), true},
    };
    GamesListData games;
    for (const auto &c : cases) {
        TEasyGameInfo g;
        g.ArcadeSystem = 1;
        g.SetName = QString::fromLatin1(c.set);
        g.Title = g.SetName;
        g.Availability = c.availability;
        g.DriverStatus = c.driver;
        g.SoftwareLists = SharedLines::FromLines({"nes"});
        games.Items.push_back(g);
    }
    for (const bool night : {false, true}) {
        NightModeEnabled = night ? 1 : 0;
        TCheckedListEditor machines(QStringLiteral("Customize MAME Machines List"),
                                    {"Title", "Year", "Manufacturer", "Name", "Clone Of", "Driver", "Save State"}, 3, QString());
        machines.SetRows(LoadMachinesRows(games));
        ASSERT_EQ(machines.ItemCount(), int(std::size(cases)));
        QHash<QString, QTreeWidgetItem *> rows;
        for (int i = 0; i < machines.ItemCount(); ++i)
            rows.insert(machines.List->topLevelItem(i)->text(3), machines.List->topLevelItem(i));
        for (const auto &c : cases) {
            QTreeWidgetItem *item = rows.value(QString::fromLatin1(c.set));
            ASSERT_NE(item, nullptr) << c.set;
            for (int column : {0, 3}) {
                EXPECT_EQ(item->foreground(column).color(), night ? c.night : c.day)
                    << c.set << " column " << column << " night " << night;
                EXPECT_EQ(item->font(column).strikeOut(), c.struck) << c.set << " column " << column;
            }
        }
        QTreeWidgetItem *missing = rows.value("missing");
        missing->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(missing->foreground(0).color(), QColor(0x80, 0x80, 0x80)) << "unchecked rows are grey";
        machines.FilterShowUncheckedOnly->setChecked(true);
        EXPECT_EQ(missing->foreground(0).color(), night ? QColor(0xFA, 0x50, 0x50) : QColor(0xFF, 0, 0))
            << "shown alone, it keeps its own colour";
        EXPECT_TRUE(rows.value("good")->isHidden());
    }
    NightModeEnabled = oldNight;
}
