/*
 * Checks the editor of the games list's columns on two levels: the plain rows, which turn a
 * profile into display order and back, and the window that drives them with keys and check boxes.
 * Visibility and widths in a profile are indexed by column number, not by row, so a test looks up
 * a row's column before it reads them. Column 0, the Title, is the fixed point: it stays first and
 * shown whatever is asked.
 */
#include "ui/columns/ColumnsEditor.h"
#include "ui/columns/uColumnsEditor.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(ColumnsEditor, TitleRowLeadsAndStaysShown)
{
    ColumnsProfile profile = ColumnsProfile::Defaults();
    // Swapping places 1 and 5 must bring column 5 to row 1. Column 3 is not moved, so it is still
    // found in row 3 when its visibility is checked.
    std::swap(profile.Positions[1], profile.Positions[5]);
    profile.Visible[3] = false;
    ColumnsEditorRows rows = ColumnsEditorRows::FromProfile(profile);
    ASSERT_EQ(rows.Count(), GamesListColumnCount);
    EXPECT_EQ(rows.Rows()[1].Column, 5) << "rows follow the display order";
    EXPECT_FALSE(rows.Rows()[3].Visible);

    struct Case { int row; bool up; int expected; const char *what; };
    // The moves run one after another on the same rows. Move returns the row's place afterwards,
    // which is the old one when the move is refused. The third case takes row 1 to 2 and the
    // fourth brings it back, so the order ends as it began.
    const Case cases[] = {
        {0, false, 0, "the Title row never moves"},
        {1, true, 1, "nothing moves above the Title row"},
        {1, false, 2, "down swaps with the next row"},
        {2, true, 1, "up swaps with the previous row"},
        {GamesListColumnCount - 1, false, GamesListColumnCount - 1, "the last row cannot go down"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rows.Move(c.row, c.up), c.expected) << c.what;
    EXPECT_EQ(rows.Rows()[0].Column, 0);

    rows.SetVisible(0, false);
    EXPECT_TRUE(rows.Rows()[0].Visible) << "the Title column cannot be hidden";
    rows.SetVisible(4, false);
    const ColumnsProfile out = rows.ToProfile(profile);
    EXPECT_FALSE(out.Visible[size_t(rows.Rows()[4].Column)]);
    EXPECT_TRUE(out.Visible[0]);
    EXPECT_EQ(out.Positions[0], 0);
}

TEST(ColumnsEditor, WidthTexts)
{
    ColumnsEditorRows rows = ColumnsEditorRows::Defaults();
    const int row = 2;
    const int column = rows.Rows()[row].Column;
    struct Case { const char *text; bool accepted; const char *width; };
    // The cases share one row, so their order matters: a refused text leaves the last accepted
    // width, which is the 80 from " 80 " for the final three. Numbers below 10 are accepted but
    // raised to 10.
    const Case cases[] = {
        {"120", true, "120"}, {"3", true, "10"}, {"-5", true, "10"}, {" 80 ", true, "80"},
        {"", false, "80"}, {"wide", false, "80"}, {"12px", false, "80"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rows.SetWidthText(row, QString::fromLatin1(c.text)), c.accepted) << c.text;
        EXPECT_EQ(rows.Rows()[row].Width, QString::fromLatin1(c.width)) << c.text;
    }
    rows.AdjustWidth(row, +1);
    EXPECT_EQ(rows.Rows()[row].Width, "81");
    rows.SetWidthText(row, "10");
    rows.AdjustWidth(row, -1);
    EXPECT_EQ(rows.Rows()[row].Width, "10") << "never below 10";
    rows.SetDefaultWidth(row);
    EXPECT_EQ(rows.ToProfile(ColumnsProfile::Defaults()).Widths[size_t(column)], GamesListColumnTable[size_t(column)].Width);

    EXPECT_EQ(ColumnsEditorRows::Caption(17).endsWith(" (count)"), true);
    EXPECT_EQ(ColumnsEditorRows::Caption(20).endsWith(" (date)"), true);
}

TEST(ColumnsEditor, WindowKeysMoveRowsAndOkHandsTheLayoutBack)
{
    ColumnsProfile current = ColumnsProfile::Defaults();
    current.Widths[3] = 222;
    TFormColumnsEditor editor(current);
    QTreeWidget *list = editor.ColumnsListView;
    ASSERT_EQ(list->topLevelItemCount(), GamesListColumnCount);
    // Row 1 is moved down, and the selection must go with it to row 2. Only then does the
    // following Ctrl+Right widen the same column, by one pixel.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(editor.Rows().Rows()[2].Column, 1) << "Ctrl+Down moves the row, not only the selection";
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 2);
    QTest::keyClick(list, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(editor.Rows().Rows()[2].Width, QString::number(GamesListColumnTable[1].Width + 1));
    // Unchecking goes through the item, as a click would; the editor has to set the mark again by
    // itself.
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked) << "the Title row is checked again";
    list->topLevelItem(4)->setCheckState(0, Qt::Unchecked);
    const ColumnsProfile result = editor.Result();
    EXPECT_EQ(result.Positions[2], 1);
    EXPECT_FALSE(result.Visible[size_t(editor.Rows().Rows()[4].Column)]);
    EXPECT_EQ(result.Widths[3], 222) << "untouched widths stay";
    // F6 also resets the 222 that was handed in with the profile, not just the changes made in
    // this window.
    QTest::keyClick(list, Qt::Key_F6);
    EXPECT_EQ(editor.Result().Widths[3], GamesListColumnTable[3].Width) << "Default All";
}
