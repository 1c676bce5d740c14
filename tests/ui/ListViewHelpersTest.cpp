/*
 * Checks the list helpers in two ways: the moving, editing, clearing and searching ones act on
 * real Qt views, while most colour checks call functions that take a row's state and the mode as
 * arguments. The tree tests share one small two-level model, rebuilt for each use, and read the
 * model back after each helper call. Within a test the steps depend on their order, because
 * selection, an open editor and hidden rows carry over to the next call. The caption editor's
 * colour is the exception among the colours: it follows the global NightModeEnabled, which its
 * test sets and later puts back.
 */
#include "appearance/ThemeSettings.h"
#include "core/Globals.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "ui/common/SystemListViews.h"

#include <QApplication>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Two top-level rows; the first holds three children. Column 1 carries a second text so that the
// exchange of rows is seen in every column.
void FillTree(QStandardItemModel &model)
{
    model.clear();
    // The items are created with plain new because appendRow hands them over: the children to
    // their parent, the top-level rows to the model, which deletes them.
    auto *parent = new QStandardItem("parent");
    for (const char *name : {"a", "b", "c"})
        parent->appendRow({new QStandardItem(name), new QStandardItem(QString(name) + "2")});
    model.appendRow({parent, new QStandardItem("p2")});
    model.appendRow({new QStandardItem("other"), new QStandardItem("o2")});
}

// Reads below the first top-level row only. A row or column that does not exist gives an invalid
// index and so an empty text, not a crash.
QString ChildText(const QStandardItemModel &model, int row, int column = 0)
{
    return model.index(row, column, model.index(0, 0)).data().toString();
}

}  // namespace

TEST(ListViewHelpers, MoveSelectedItemWithinItsGroup)
{
    QStandardItemModel model;
    FillTree(model);
    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    // The second argument is the direction: 0 moves down, 1 moves up.
    EXPECT_FALSE(MoveSelectedListItem(&view, 0)) << "nothing selected";

    // This is "a", the first child of "parent". It is also the first row of its group while not
    // the first row of the view, so the refusal to go up must come from the group's bounds.
    const QModelIndex first = model.index(0, 0, model.index(0, 0));
    view.selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(MoveSelectedListItem(&view, 1)) << "the first row cannot go up";
    EXPECT_EQ(ChildText(model, 0), "a");

    // The children go from a, b, c to b, a, c.
    EXPECT_TRUE(MoveSelectedListItem(&view, 0));
    EXPECT_EQ(ChildText(model, 0), "b");
    EXPECT_EQ(ChildText(model, 1), "a");
    EXPECT_EQ(ChildText(model, 1, 1), "a2") << "the whole row moves";
    EXPECT_EQ(SelectedListItems(&view).first().row(), 1) << "the moved row stays selected";

    // This move gives b, c, a. The next one is refused although "other" follows in the view,
    // because that row belongs to the top level.
    EXPECT_TRUE(MoveSelectedListItem(&view, 0));
    EXPECT_FALSE(MoveSelectedListItem(&view, 0)) << "the last row of its group cannot go down";
    EXPECT_EQ(ChildText(model, 2), "a");
    EXPECT_EQ(model.rowCount(), 2) << "rows never leave their group";
}

TEST(ListViewHelpers, CaptionEditCheckedRowsAndClearing)
{
    QStandardItemModel model;
    FillTree(model);
    QTreeView view;
    view.setModel(&model);
    view.show();
    // Editing is switched off first, so that the successful start further down shows the helper
    // turning the edit triggers on by itself.
    SetListViewEditEnabled(&view, false);
    EXPECT_FALSE(CanStartListItemEdit(&view));
    EXPECT_FALSE(StartListItemEdit(&view, 0)) << "nothing selected";

    view.selectionModel()->setCurrentIndex(model.index(1, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(StartListItemEdit(&view, 1));
    EXPECT_TRUE(IsListViewEditing(&view));
    EXPECT_NE(view.editTriggers(), QAbstractItemView::NoEditTriggers) << "editing turned on";
    EXPECT_FALSE(StartListItemEdit(&view, 0)) << "one edit at a time";
    // The call returns without removing anything while the editor is open; the same call empties
    // the model once the editor has been closed.
    ClearListView(&view);
    EXPECT_EQ(model.rowCount(), 2) << "no clearing under an open edit";

    EXPECT_FALSE(ListHasCheckedItems(&view));
    // The item is "c", a child of the first row, so a search through the top-level rows alone
    // would miss it.
    model.item(0)->child(2)->setCheckable(true);
    model.item(0)->child(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ListHasCheckedItems(&view)) << "a checked child counts";

    view.reset();   // closes the editor
    ClearListView(&view);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(ListHasItems(&view));
}

// The caption editor writes in black by day and in grey at night, whatever the list's colours.
TEST(ListViewHelpers, CaptionEditorTextColourByMode)
{
    const quint8 wasNight = NightModeEnabled;
    for (const bool night : {false, true}) {
        NightModeEnabled = night ? 1 : 0;
        // Model and view are made anew in each pass, after the mode is set, so the editor is
        // created under the mode being checked.
        QStandardItemModel model;
        FillTree(model);
        QTreeView view;
        // White matches neither expected colour, so an editor that merely inherited the view's
        // text colour would fail in both modes.
        QPalette white = view.palette();
        white.setColor(QPalette::Text, Qt::white);   // a dark list's text
        view.setPalette(white);
        view.setModel(&model);
        view.show();
        view.selectionModel()->setCurrentIndex(model.index(1, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_TRUE(StartListItemEdit(&view, 0));
        // For an index being edited, indexWidget returns the open editor, which gives the test
        // access to its palette.
        QWidget *editor = view.indexWidget(model.index(1, 0));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->palette().color(QPalette::Text), night ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black))
            << (night ? "at night" : "by day");
    }
    NightModeEnabled = wasNight;
}

// List views keep their own hidden rows: a hidden first row is neither visible nor chosen.
TEST(ListViewHelpers, HiddenRowsOfAListView)
{
    QListWidget list;
    for (const char *caption : {"MAME", "Daphne", "Genesis"})
        list.addItem(QString::fromLatin1(caption));
    list.setRowHidden(0, true);
    EXPECT_TRUE(ListHasVisibleItems(&list));
    EXPECT_TRUE(FindListItemByCaption(&list, -1, 0, QString()));
    EXPECT_EQ(list.currentRow(), 1) << "the first visible row, not the hidden one";
    // True does not mean that the caption was matched: "MAME" is hidden, and the row that ends up
    // current is "Daphne" at 1.
    EXPECT_TRUE(FindListItemByCaption(&list, -1, 0, QStringLiteral("mame")));
    EXPECT_EQ(list.currentRow(), 1) << "a hidden row never matches";
    // Row 1 was the current one. Hiding it and row 2 leaves nothing visible, so what was chosen
    // before no longer counts and the next search has no row to fall back on.
    list.setRowHidden(1, true);
    list.setRowHidden(2, true);
    EXPECT_FALSE(ListHasVisibleItems(&list));
    EXPECT_FALSE(ListHasSelection(&list)) << "a selection of hidden rows only is none";
    EXPECT_FALSE(FindListItemByCaption(&list, -1, 0, QString()));
}

TEST(ListViewHelpers, SelectionAndGhostedColours)
{
    // Each colour set here is different, so a wrong choice of setting shows in the result. The
    // numbers hold red in the lowest byte: 0x112233 is red 0x33, green 0x22, blue 0x11, and a
    // swapped order would fail.
    ThemeSettings settings;
    settings.light.GamesSelectionFontColor = 0x112233;
    settings.light.GamesSelectionMissROMsFontColor = 0x445566;
    settings.light.GamesSelectionInactiveFontColor = 0x778899;
    settings.night.NightModeGamesSelectionFontColor = 0x0A0B0C;
    const QColor defaultDay = QColor(0, 0, 0);         // built-in normal and inactive colours
    const QColor defaultMissing = QColor(0x80, 0, 0);  // 0x000080 is dark red

    struct Case {
        const char *name;
        ListItemPaintState state;
        bool night;
        // An empty value means that the function names no colour and the row keeps the one it has.
        std::optional<QColor> expected;
    };
    auto row = [](bool selected, bool focused, bool gamesStyle, int availability, int helpContext, bool ghosted) {
        ListItemPaintState s;
        s.Selected = selected;
        s.ListFocused = focused;
        s.GamesStyleList = gamesStyle;
        s.Availability = availability;
        s.HelpContext = helpContext;
        s.Ghosted = ghosted;
        return s;
    };
    // Availability and HelpContext are set against each other on purpose. The available games row
    // has availability 0 and help context 1 and must get the normal colour, while the other list
    // with the same two values must get the missing one. Reading the wrong field would fail one of
    // them. The ghosted row is selected and focused in a games list, yet gets the built-in colour,
    // so ghosting outranks the theme's 0x112233.
    const Case cases[] = {
        {"unselected rows keep their colour", row(false, true, true, 1, 0, false), false, std::nullopt},
        {"games list, available", row(true, true, true, 0, 1, false), false, QColor(0x33, 0x22, 0x11)},
        {"games list, missing ROMs", row(true, true, true, 1, 0, false), false, QColor(0x66, 0x55, 0x44)},
        {"games list, unfocused", row(true, false, true, 1, 0, false), false, QColor(0x99, 0x88, 0x77)},
        {"other list: help context and default colours", row(true, true, false, 0, 1, false), false, defaultMissing},
        {"other list, unfocused: default inactive", row(true, false, false, 0, 0, false), false, defaultDay},
        {"ghosted: the built-in inactive colour", row(true, true, true, 0, 0, true), false, defaultDay},
        {"night, games list", row(true, true, true, 0, 0, false), true, QColor(0x0C, 0x0B, 0x0A)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectedItemFontColor(settings, c.state, c.night), c.expected);
    }

    const QColor dayGrey(0xA0, 0xA0, 0xA4), nightGrey(0x32, 0x32, 0x32);
    // This state is changed step by step, so each check keeps what the earlier ones set: first Tag
    // -1 alone, then Tag 0 with Ghosted, then Selected as well.
    ListItemPaintState checkList;
    checkList.ListHasCheckBoxes = true;
    checkList.Tag = -1;
    EXPECT_EQ(GhostedItemFontColor(checkList, false), dayGrey) << "Tag -1 is always grey";
    checkList.Tag = 0;
    checkList.Ghosted = true;
    EXPECT_EQ(GhostedItemFontColor(checkList, false), dayGrey);
    EXPECT_EQ(GhostedItemFontColor(checkList, true), std::nullopt) << "at night only while selected";
    checkList.Selected = true;
    EXPECT_EQ(GhostedItemFontColor(checkList, true), nightGrey);
    // Without check boxes the night rule differs: a ghosted row is grey at night even when it is
    // not selected.
    ListItemPaintState plain;
    EXPECT_EQ(GhostedItemFontColor(plain, false), std::nullopt);
    plain.Ghosted = true;
    EXPECT_EQ(GhostedItemFontColor(plain, true), nightGrey);

    // The last argument is the state the row already has. Tag -1 ghosts a row that was not
    // ghosted, tag 0 can change the state either way, and 7 gives the state back.
    EXPECT_TRUE(ItemGhostedByTag(-1, true, false));
    EXPECT_TRUE(ItemGhostedByTag(0, false, false));
    EXPECT_FALSE(ItemGhostedByTag(0, true, true));
    EXPECT_TRUE(ItemGhostedByTag(7, true, true)) << "other tags keep their state";

    EXPECT_EQ(ItemDetailTextColor(false, true, true), QColor(0x80, 0x80, 0x80));
    // This call and the next differ only in the last flag, which alone changes the result from the
    // dark night grey to the lighter one.
    EXPECT_EQ(ItemDetailTextColor(true, true, true), nightGrey);
    EXPECT_EQ(ItemDetailTextColor(true, true, false), dayGrey);
    EXPECT_EQ(ListEditFontColor(true, true, true), QColor(0x80, 0x80, 0x80));
    // Only the first flag differs from the call above, and without it no colour is given.
    EXPECT_EQ(ListEditFontColor(false, true, true), std::nullopt);
}

// A system's kind line: dark on the bright bar of a focused selection at night, grey otherwise;
// a ghosted one is dimmed as its name is, and still reads on the dark list at night.
TEST(SystemListViews, KindTextColourFollowsModeSelectionAndFocus)
{
    struct Case {
        bool night, selected, focused, ghosted;
        QColor expected;
    };
    // Ghosting shifts the grey in opposite directions: at night an unselected line goes darker,
    // from 0xA0A0A4 to 0x707070, while by day the ghosted line is the lighter 0xA0A0A4, closer to
    // a light background than 0x808080.
    const Case cases[] = {
        {true, true, true, false, QColor(0x32, 0x32, 0x32)},  {true, true, false, false, QColor(0xA0, 0xA0, 0xA4)},
        {true, false, true, false, QColor(0xA0, 0xA0, 0xA4)}, {false, true, true, false, QColor(0x80, 0x80, 0x80)},
        {true, false, false, true, QColor(0x70, 0x70, 0x70)}, {false, false, false, true, QColor(0xA0, 0xA0, 0xA4)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemKindTextColor(c.night, c.selected, c.focused, c.ghosted), c.expected)
            << c.night << c.selected << c.focused << c.ghosted;
}
