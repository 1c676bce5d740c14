/*
 * Drives three different dialogs through one key script and checks that each moves its selected
 * list row the same way. A table row supplies callbacks that build the dialog, find its list
 * widget and read back the order the dialog itself holds, so the loop needs no knowledge of the
 * concrete classes. Each pass shows and activates a new dialog, focuses its list, checks the
 * starting order, then sends Ctrl+Down twice, Ctrl+Up once and a plain Down. The steps build on
 * each other: each expected order assumes that the key before it had its effect.
 */
#include "arcade/ArcadeMultiSlot.h"
#include "catalogue/GamesListColumns.h"
#include "ui/arcade/uArcadeMultiSlotGames.h"
#include "ui/columns/ColumnsEditor.h"
#include "ui/columns/uColumnsEditor.h"
#include "ui/conscomp/uConsCompMultiFloppyGames.h"
#include "common/QtPrinters.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A window whose list moves its selected row with Ctrl+Up and Ctrl+Down; `order` reads the
// window's own order of the rows it starts with (first, second, third).
struct MoveKeysWindow {
    const char *what;
    std::function<std::unique_ptr<QDialog>()> make;
    // This callback and the next cast the dialog with an unchecked static_cast, so they may only
    // be given a dialog built by the same entry's `make`.
    std::function<QTreeWidget *(QDialog &)> list;
    std::function<QStringList(QDialog &)> order;
    // It is 1 where a fixed row stands above the movable ones, and the rows expected after the
    // moves are counted from it.
    int firstRow;   // the row of "first"
};

GameRecord SlotGame(const char *set)
{
    GameRecord g;
    g.SetName = set;
    g.Title = QString(set) + " title";
    return g;
}

// The file name repeats the title because the dialog gives back only paths: "/disks/first.adf" is
// cut down to "first" when the order is read.
FloppyDiskRow Disk(const char *title)
{
    FloppyDiskRow r;
    r.Title = title;
    r.Path = "/disks/" + QString(title) + ".adf";
    return r;
}

} // namespace

// The keys go to the list of a shown, active window with the list focused, as a user's do: the
// list's own handling of the arrows must not take them first.
TEST(ListMoveKeys, CtrlUpAndDownMoveTheSelectedRowOfTheFocusedList)
{
    const MoveKeysWindow windows[] = {
        {"multi-slot games",
         [] {
             auto w = std::make_unique<TFormArcadeMultiSlotGames>();
             w->SetMachine("megatech", 8);
             for (const char *set : {"first", "second", "third"})
                 w->AddGame(SlotGame(set));
             // The pointer is moved into a base-class one; QDialog's virtual destructor still
             // destroys the whole derived window.
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog &w) { return static_cast<TFormArcadeMultiSlotGames &>(w).GamesList; },
         [](QDialog &w) { return static_cast<TFormArcadeMultiSlotGames &>(w).SlotSets(); }, 0},
        {"multi-floppy games",
         [] {
             return std::unique_ptr<QDialog>(std::make_unique<TFormConsCompMultiFloppyGames>(
                 44, "FS-UAE", "/usr/bin/fs-uae", QList<FloppyDiskRow>{Disk("first"), Disk("second"), Disk("third")}, false,
                 false));
         },
         [](QDialog &w) { return static_cast<TFormConsCompMultiFloppyGames &>(w).GamesList; },
         [](QDialog &w) {
             QStringList order;
             for (const QString &disk : static_cast<TFormConsCompMultiFloppyGames &>(w).Disks())
                 order << QFileInfo(disk).completeBaseName();
             return order;
         },
         0},
        {"columns editor",
         [] { return std::unique_ptr<QDialog>(std::make_unique<TFormColumnsEditor>(ColumnsProfile::Defaults())); },
         [](QDialog &w) { return static_cast<TFormColumnsEditor &>(w).ColumnsListView; },
         [](QDialog &w) {
             // Rows 1 to 3 (the Title row never moves) as first, second, third.
             const ColumnsEditorRows &rows = static_cast<TFormColumnsEditor &>(w).Rows();
             // A row's Column number names it, not its place: Column 1 gives index 0, "first". A
             // number outside 1 to 3 gives "other", so an unexpected column fails the comparison
             // instead of reading past the list.
             const QStringList names{"first", "second", "third"};
             QStringList order;
             for (int row = 1; row <= 3; ++row)
                 order << names.value(rows.Rows()[size_t(row)].Column - 1, "other");
             return order;
         },
         1},
    };
    for (const MoveKeysWindow &window : windows) {
        SCOPED_TRACE(window.what);
        std::unique_ptr<QDialog> w = window.make();
        QTreeWidget *list = window.list(*w);
        w->show();
        w->activateWindow();
        // Keys are sent to the application's focus widget, which is null while none of its windows
        // is active, so a failed wait ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(window.order(*w), (QStringList{"first", "second", "third"}));
        list->setCurrentItem(list->topLevelItem(window.firstRow));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(window.order(*w), (QStringList{"second", "first", "third"})) << "Ctrl+Down moves the row down";
        // The row is not selected again before this press. If the selection had stayed at the old
        // position, "second" would move and the order would return to the starting one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(window.order(*w), (QStringList{"second", "third", "first"})) << "the moved row stays selected";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(window.order(*w), (QStringList{"second", "first", "third"})) << "Ctrl+Up moves it back up";
        // From firstRow the moves go +1, +2 and back to +1. This checks the list widget as well,
        // since `order` reads only the dialog's data.
        EXPECT_EQ(list->currentItem(), list->topLevelItem(window.firstRow + 1));
        EXPECT_TRUE(list->hasFocus());

        // Without Ctrl the arrows only move through the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(window.order(*w), (QStringList{"second", "first", "third"}));
        EXPECT_EQ(list->currentItem(), list->topLevelItem(window.firstRow + 2));
        w->hide();
    }
}
