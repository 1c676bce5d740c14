#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "appearance/ListItemPaint.h"
#include "ui/toolbareditor/ToolBarButtons.h"
#include "ui/toolbareditor/uToolBarEditor.h"
#include "common/ModeScopes.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>

// Each row shows its button's picture at the editor's size (none for the search panel), and a
// hidden button's row is ghosted in the grey every list with check boxes uses.
TEST(ToolBarEditorRows, RowsShowButtonPicturesAndGhostHiddenButtons)
{
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        MainIniSettings main;
        main.GamesFilters_Buttons = QStringLiteral("1011111111111111");
        QList<int> asked;
        ToolBarEditorHost host{main, nullptr, [](int, bool) {}, [](bool) {}, [](int) {},
                               [&asked](int index, int side) {
                                   asked << side;
                                   if (index == ToolBarSearchPanelIndex)
                                       return QPixmap();
                                   QPixmap picture(side, side);
                                   picture.fill(Qt::red);
                                   return picture;
                               }};
        TFormToolBarEditor editor(host);
        const int side = large ? 128 : 48;
        EXPECT_EQ(editor.ToolBarListView->iconSize(), QSize(side, side));
        ASSERT_EQ(editor.ToolBarListView->count(), ToolBarButtonCount + 1);
        for (int row = 0; row < ToolBarButtonCount; ++row)
            EXPECT_FALSE(editor.ToolBarListView->item(row)->icon().isNull()) << "row " << row;
        EXPECT_TRUE(editor.ToolBarListView->item(ToolBarSearchPanelIndex)->icon().isNull());
        EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [side](int s) { return s == side; }));
        EXPECT_EQ(editor.ToolBarListView->item(1)->checkState(), Qt::Unchecked);
    }
    // The name's colour: the list's text for a shown button, the shared ghost grey for a hidden one.
    for (const int night : {0, 1}) {
        const NightModeScope mode(night);
        ListItemPaintState ghost;
        ghost.ListHasCheckBoxes = true;
        ghost.Tag = 0;
        ghost.Ghosted = true;
        ghost.Selected = true;
        const QColor grey = *GhostedItemFontColor(ghost, night != 0);
        EXPECT_EQ(TFormToolBarEditor::RowNameColor(false, true, Qt::blue), grey);
        EXPECT_EQ(TFormToolBarEditor::RowNameColor(true, true, Qt::blue), QColor(Qt::blue));
        EXPECT_EQ(TFormToolBarEditor::RowNameColor(true, false, Qt::blue), QColor(Qt::blue));
    }
    // By day an unselected hidden row is grey as well.
    const NightModeScope day(0);
    EXPECT_NE(TFormToolBarEditor::RowNameColor(false, false, Qt::blue), QColor(Qt::blue));
}

// The bottom row: on a large screen a 71-pixel panel whose check boxes take 16 points and keep
// their whole captions, with the large dialogs' 168 by 45 buttons; at either size all of it
// inside the panel.
TEST(ToolBarEditorBottomRow, TakesTheSizesOfTheMode)
{
    for (const int large : {1, 0}) {
        SCOPED_TRACE(large ? "large screen" : "normal screen");
        const UltraHDModeScope mode(large);
        MainIniSettings main;
        TFormToolBarEditor editor(ToolBarEditorHost{main, nullptr, [](int, bool) {}, [](bool) {}, [](int) {}, {}});
        editor.show();
        QApplication::processEvents();
        QWidget *panel = editor.findChild<QWidget *>(QStringLiteral("PanelBottom"));
        ASSERT_NE(panel, nullptr);
        const QList<QWidget *> row{editor.ButtonDefault, editor.BoundToGamesPanel, editor.ShowHideToolBar, editor.ButtonClose};
        for (QWidget *w : row) {
            SCOPED_TRACE(w->objectName().toStdString());
            if (large) {
                EXPECT_EQ(w->font().pointSize(), 16);
            }
            EXPECT_TRUE(panel->rect().contains(QRect(w->mapTo(panel, QPoint(0, 0)), w->size()))) << "inside the panel";
            EXPECT_GE(w->width(), w->sizeHint().width()) << "the whole caption";
        }
        if (large) {
            EXPECT_EQ(panel->height(), 71);
            EXPECT_EQ(editor.ButtonDefault->size(), QSize(168, 45));
            EXPECT_EQ(editor.ButtonClose->size(), QSize(168, 45));
            EXPECT_GE(editor.BoundToGamesPanel->width(), 245);
            EXPECT_GE(editor.ShowHideToolBar->width(), 210);
        }
    }
}

// Every tile shows its whole name and detail line inside its cell ("Load Game With Metadata File"
// over "Console/Computer" included), the large-screen cells keep their 425 by 156, and the list
// shows its four rows of four without scrolling.
TEST(ToolBarEditorTiles, EveryCaptionIsWholeInItsCell)
{
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large screen" : "normal screen");
        const UltraHDModeScope mode(large);
        MainIniSettings main;
        ToolBarEditorHost host{main, nullptr, [](int, bool) {}, [](bool) {}, [](int) {}, [](int, int side) {
                                   QPixmap picture(side, side);
                                   picture.fill(Qt::red);
                                   return picture;
                               }};
        TFormToolBarEditor editor(host);
        editor.show();
        QApplication::processEvents();
        QListWidget *list = editor.ToolBarListView;
        const QSize cell = list->gridSize();
        if (large) {
            EXPECT_EQ(cell, QSize(425, 156));
        }
        for (int row = 0; row < list->count(); ++row) {
            const QSize needed = list->sizeHintForIndex(list->model()->index(row, 0));
            EXPECT_LE(needed.width(), cell.width()) << list->item(row)->text().toStdString();
            EXPECT_LE(needed.height(), cell.height()) << list->item(row)->text().toStdString();
        }
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "all sixteen tiles in view";
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        EXPECT_TRUE(list->viewport()->rect().contains(QRect(last.topLeft(), cell))) << "the last tile whole";
    }
}
