/*
 * Exercises the custom push buttons, speed buttons, edit, colour box and combo box through their
 * public methods and through synthetic Qt events, then reads the result back from getters, signal
 * spies and single pixels of a grabbed image. Rules that need no widget, such as placing an image
 * and caption or choosing a selection frame, are checked by calling the helper functions directly.
 * Colours handed to the controls are numbers with red in the low byte, so 0x0000FF has to come
 * back as QColor(255, 0, 0). Each test builds its own widgets and shares no state with the others.
 */
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace ControlPaint;

TEST(SpeedButtonEx, GroupsAndAllowAllUp)
{
    // The parents are declared before their buttons so that the buttons are destroyed first; a
    // parent going first would delete children that live on the stack.
    QWidget host, other;
    TSpeedButtonEx plain(&host), a(&host), b(&host), c(&other);
    QSignalSpy clicks(&plain, &TSpeedButtonEx::clicked);
    plain.Click();
    EXPECT_FALSE(plain.Down()) << "a button without a group is never down";
    EXPECT_EQ(clicks.count(), 1);

    // The buttons a and b share both the group number and the parent, while c shares only the
    // number, so c shows that a group ends at its parent.
    for (TSpeedButtonEx *btn : {&a, &b, &c})
        btn->SetGroupIndex(1);
    a.SetDown(true);
    c.SetDown(true);
    b.Click();
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down()) << "pushing the second releases the first";
    EXPECT_TRUE(c.Down()) << "the same group on another parent is untouched";
    b.Click();
    EXPECT_TRUE(b.Down()) << "without AllowAllUp the down button stays down";
    // With AllowAllUp on, clicking the down button releases it and leaves the group with no button
    // down.
    b.SetAllowAllUp(true);
    b.Click();
    EXPECT_FALSE(b.Down());
    b.SetAllowAllUp(false);
    // Puts b down again with AllowAllUp off, the state in which a click could not release it, so
    // that the next step shows SetGroupIndex(0) doing so by itself.
    b.Click();
    ASSERT_TRUE(b.Down());
    b.SetGroupIndex(0);
    EXPECT_FALSE(b.Down()) << "leaving the group releases a down button even without AllowAllUp";
    // The setter reports the refusal by returning false and keeps the value it had, here the
    // initial -1.
    EXPECT_FALSE(b.SetMargin(-2)) << "Margin -2 is refused";
    EXPECT_EQ(b.Margin(), -1);
}

TEST(SpeedButtonEx, ActionLink)
{
    QWidget host;
    TSpeedButtonEx a(&host), b(&host);
    // The actions are declared after the buttons and so are destroyed first; the buttons outlive
    // the actions they are linked to.
    QAction grid("&Grid"), list("List");
    for (QAction *act : {&grid, &list}) {
        act->setCheckable(true);
        // The group and image index travel as dynamic properties under these exact names, since
        // QAction has no members for them. They are set before SetAction, which picks them up.
        act->setProperty("GroupIndex", 1);
    }
    grid.setProperty("ImageIndex", 5);
    b.SetGroupIndex(2);
    a.SetAction(&grid);
    b.SetAction(&list);
    EXPECT_EQ(a.Caption(), "&Grid");
    EXPECT_EQ(a.GroupIndex(), 1) << "a button without a group takes the action's";
    EXPECT_EQ(a.ImageIndex(), 5);
    EXPECT_EQ(b.GroupIndex(), 2) << "a button's own group index stays";
    // Moves b into the group that a took from its action, so that from here on the two exclude
    // each other.
    b.SetGroupIndex(1);

    grid.setChecked(true);
    EXPECT_TRUE(a.Down()) << "Down follows the action";
    // The spy starts after the links are made, so it counts only what the click on b causes.
    QSignalSpy triggered(&list, &QAction::triggered);
    b.Click();
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(list.isChecked());
    EXPECT_FALSE(a.Down());
    EXPECT_FALSE(grid.isChecked()) << "a released button unchecks its action";
    EXPECT_EQ(triggered.count(), 1);
    // Triggering a checkable QAction normally flips its checked state, so a second click could
    // leave b down with its action unchecked. Button and action have to stay in step.
    b.Click();
    EXPECT_TRUE(b.Down()) << "without AllowAllUp the down button stays down";
    EXPECT_TRUE(list.isChecked()) << "and its action stays checked";

    // Later changes to a linked action, its enabled state as well as its text, reach the button
    // without another SetAction.
    grid.setEnabled(false);
    grid.setText("Grid view");
    EXPECT_FALSE(a.isEnabled());
    EXPECT_EQ(a.Caption(), "Grid view");

    TSpeedButtonEx plain(&host);
    QAction run("Run");
    QSignalSpy runs(&run, &QAction::triggered);
    plain.SetAction(&run);
    plain.Click();
    EXPECT_EQ(runs.count(), 1) << "a click triggers the action once";
    EXPECT_FALSE(plain.Down());
}

TEST(ButtonsEx, PlacementOfImageAndCaption)
{
    using ButtonsEx::Place;
    // Both -1: the free space split in three.
    auto p = Place(QSize(100, 20), QSize(16, 16), QSize(40, 12), blGlyphLeft, -1, -1, false);
    // Free width is 100 - 16 - 40 = 44; a third of it, rounded down, is 14, used once before the
    // image and once between image and caption.
    EXPECT_EQ(p.image.left(), 14);
    EXPECT_EQ(p.caption.left(), 14 + 16 + 14);
    // Margin -1: image and caption centred as a block with the spacing.
    p = Place(QSize(100, 20), QSize(16, 16), QSize(40, 12), blGlyphLeft, -1, 4, false);
    // The block is 16 + 4 + 40 = 60 wide, so it starts at (100 - 60) / 2 = 20 and the caption
    // follows at 20 + 16 + 4 = 40. Vertically the image sits at (20 - 16) / 2 = 2.
    EXPECT_EQ(p.image.left(), 20);
    EXPECT_EQ(p.caption.left(), 40);
    EXPECT_EQ(p.image.top(), 2);
    // Without an image the spacing is 0 and the caption is centred.
    p = Place(QSize(100, 20), QSize(), QSize(40, 12), blGlyphLeft, -1, 4, false);
    // An empty image size also drops the spacing of 4: (100 - 40) / 2 = 30, where keeping it would
    // shift the caption.
    EXPECT_EQ(p.caption.left(), 30);
    // Image right, mirrored for right-to-left reading.
    p = Place(QSize(100, 20), QSize(16, 16), QSize(40, 12), blGlyphLeft, 2, 4, true);
    EXPECT_EQ(p.image.left(), 100 - 2 - 16);
}

TEST(ButtonsEx, CustomDrawColoursAndBorder)
{
    // The host's background gets a colour found nowhere else in the test, so any pixel that shows
    // what lies under the button can be told from frame and gradient.
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(1, 2, 3));
    host.setPalette(pal);
    TBitBtnEx b(&host);
    // The frame takes rows 0 and 65, which leaves rows 1 to 64 for the gradient; the checks below
    // read exactly the first and the last of them.
    b.resize(40, 66);   // 64 rows inside the frame: one gradient step a row
    b.SetUseCustomDraw(true);
    TButtonExColors c;
    c.GradientColorTop = 0x0000FF;
    c.GradientColorBottom = 0xFF0000;
    c.FrameColor = 0x00FF00;
    b.SetColors(c);
    QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 1), QColor(255, 0, 0)) << "the first band is the top colour";
    EXPECT_EQ(img.pixelColor(20, 64), QColor(0, 0, 255)) << "the last band is the bottom colour";
    EXPECT_EQ(img.pixelColor(20, 0), QColor(0, 255, 0)) << "the frame";
    EXPECT_EQ(img.pixelColor(1, 1), Lighten2(QColor(0, 255, 0))) << "corner arc lightened by 2 %";
    EXPECT_EQ(img.pixelColor(0, 1), BlendPercent(QColor(1, 2, 3), QColor(0, 255, 0), 25)) << "25 % of what lies under";

    // The extra border moves the frame one pixel inwards: row 0, which was the frame, now shows
    // the host, and row 1 has the frame colour.
    b.SetCustomDraw1PixelBorder(true);
    img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 0), QColor(1, 2, 3)) << "the outer ring stays the background";
    EXPECT_EQ(img.pixelColor(20, 1), QColor(0, 255, 0));

    b.setEnabled(false);
    EXPECT_EQ(b.DrawState(), ButtonsEx::Disabled);

    // The corners show what the parent paints there, not its palette colour.
    struct Painted : QWidget {
        // Fills the widget with a colour that differs from the Window colour of its palette, so
        // the corner pixels reveal which of the two the button used.
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(200, 100, 0)); }
    } picture;
    picture.setPalette(pal);
    picture.resize(80, 80);
    TBitBtnEx onPicture(&picture);
    onPicture.setGeometry(10, 10, 40, 30);
    onPicture.SetUseCustomDraw(true);
    onPicture.SetColors(c);
    img = onPicture.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(200, 100, 0));
    EXPECT_EQ(img.pixelColor(0, 1), BlendPercent(QColor(200, 100, 0), QColor(0, 255, 0), 25));
}

TEST(BitBtnEx, KindTable)
{
    TBitBtnEx b;
    b.SetKind(TBitBtnEx::bkYes);
    EXPECT_EQ(b.Caption(), "&Yes");
    EXPECT_TRUE(b.Default());
    EXPECT_EQ(b.ModalResult(), TBitBtnEx::mrYes);
    EXPECT_EQ(b.Kind(), TBitBtnEx::bkYes);
    // Kind is tied to the properties it set: changing one of them by hand turns it to bkCustom.
    b.SetDefault(false);
    EXPECT_EQ(b.Kind(), TBitBtnEx::bkCustom) << "a changed Default makes the kind custom";

    TBitBtnEx c;
    c.SetCaption("Go");
    // The second argument protects a caption that is already there; the call with bkCancel below
    // leaves it out, and "Go" is replaced.
    c.SetKind(TBitBtnEx::bkOK, true);
    EXPECT_EQ(c.Caption(), "Go") << "a caption already given is kept";
    EXPECT_EQ(c.ModalResult(), TBitBtnEx::mrOk);
    c.SetKind(TBitBtnEx::bkCancel);
    EXPECT_EQ(c.Caption(), "Cancel");
    EXPECT_TRUE(c.Cancel());
}

TEST(BitBtnEx, EscapeClicksCancelAndOneFocusRing)
{
    QDialog dlg;
    TBitBtnEx ok(TBitBtnEx::bkOK, &dlg), cancel(TBitBtnEx::bkCancel, &dlg);
    QLineEdit edit(&dlg);
    ok.SetUseCustomDraw(true);
    cancel.SetUseCustomDraw(true);
    cancel.move(0, 40);
    edit.move(0, 80);
    dlg.show();
    // The focus ring depends on real keyboard focus, which Qt gives only to widgets of an active
    // window, so the test stops here if the dialog does not become active within a minute.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, 60000));

    // With the focus in the edit, the ring falls to the default button, ok; once cancel itself has
    // the focus, the ring moves there.
    edit.setFocus();
    EXPECT_TRUE(ok.ShowsFocusRing()) << "the default button shows the ring while the focus is off the buttons";
    EXPECT_FALSE(cancel.ShowsFocusRing());
    cancel.setFocus();
    EXPECT_TRUE(cancel.ShowsFocusRing());
    EXPECT_FALSE(ok.ShowsFocusRing()) << "only one ring at a time";

    QSignalSpy clicked(&cancel, &QPushButton::clicked);
    edit.setFocus();
    // The key goes to the edit, not to the button, so the click proves that Esc finds the Cancel
    // button from elsewhere in the dialog.
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(clicked.count(), 1) << "Esc clicks the Cancel button";
    EXPECT_EQ(dlg.result(), TBitBtnEx::mrCancel);

    TBitBtnEx plain(&dlg);
    plain.SetCancel(false);
    cancel.SetCancel(false);
    // The first Esc ended the dialog, so it is shown again before the second one is sent.
    dlg.show();
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(clicked.count(), 1) << "no Cancel button: Esc does not click it";
}

TEST(BitBtnEx, HelpAsksForTheNearestHelpContext)
{
    // Button, panel and window form a chain of three parents and children. The contexts are added
    // from the outside in, so each new one has to hide the one set before it.
    QWidget window;
    QWidget panel(&window);
    TBitBtnEx help(TBitBtnEx::bkHelp, &panel);
    QSignalSpy asked(&help, &TBitBtnEx::helpRequested);
    help.click();
    EXPECT_EQ(asked.count(), 0) << "no help context anywhere: nothing to show";
    TBitBtnEx::SetHelpContextOf(&window, 7);
    help.click();
    TBitBtnEx::SetHelpContextOf(&panel, 12);
    help.click();
    TBitBtnEx::SetHelpContextOf(&help, 3);
    help.click();
    ASSERT_EQ(asked.count(), 3);
    // The first click came before any context was set and sent no signal, so entry 0 belongs to
    // the second click.
    EXPECT_EQ(asked[0][0].toInt(), 7);
    EXPECT_EQ(asked[1][0].toInt(), 12) << "the nearest parent wins";
    EXPECT_EQ(asked[2][0].toInt(), 3) << "the button's own context first";
    // Changing Default makes the kind custom, and a custom button no longer asks for help although
    // its context 3 is still set.
    help.SetDefault(true);   // no longer a Help button
    help.click();
    EXPECT_EQ(asked.count(), 3);
}

TEST(EditEx, FrameColourByState)
{
    QWidget host;
    TEditEx e(&host);
    e.resize(80, 22);
    e.SetColor(0x000000);
    e.SetColorFrame(0x0000FF);
    e.SetColorFrameFocused(0x00FF00);
    e.SetColorFrameDisabled(0xFF0000);
    // The event objects are built by hand and sent straight to the edit, so the test needs neither
    // a visible window nor a real pointer.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&e, &enter);
    EXPECT_FALSE(e.Hovered()) << "without the custom frame hover is not tracked";

    e.SetUseCustomBorder(true);
    EXPECT_EQ(e.CurrentFrameColor(), QColor(255, 0, 0));
    // Enter has to be sent again: the first one came before the custom frame was on and was not
    // remembered.
    QApplication::sendEvent(&e, &enter);
    EXPECT_EQ(e.CurrentFrameColor(), QColor(0, 255, 0));
    // Focus arrives before the pointer leaves, so the edit has a second reason for the focused
    // colour when the hover ends.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &in);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&e, &leave);
    EXPECT_EQ(e.CurrentFrameColor(), QColor(0, 255, 0)) << "leaving a focused edit keeps the focused colour";
    // Checks the drawn frame as well as the getter: a point in the middle of the top edge has the
    // plain colour, the corner its darkened shade.
    QImage img = e.grab().toImage();
    EXPECT_EQ(img.pixelColor(40, 0), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(0, 0), DarkenPercent(QColor(0, 255, 0), 8)) << "corner darkened by 8 %";
    e.setEnabled(false);
    EXPECT_EQ(e.CurrentFrameColor(), QColor(0, 0, 255)) << "disabled wins over focus and hover";
}

TEST(ColorBoxEx, SelectionFrameRuleAndStates)
{
    TComboExColors c;
    // Stays true for the whole test, so the refusals below come from the other conditions: the
    // second argument, or a frame colour that would add nothing to a plain bar.
    c.SelectionShowFrame = true;
    c.SelectionBarCustomColor_Top = 0x111111;
    c.SelectionBarCustomColor_Bottom = 0x222222;
    EXPECT_TRUE(ColorBoxEx::DrawsSelectionFrame(c, true)) << "a gradient bar always gets its frame";
    EXPECT_FALSE(ColorBoxEx::DrawsSelectionFrame(c, false));
    // Equal top and bottom colours make the bar plain, and only then does the frame colour decide.
    c.SelectionBarCustomColor_Bottom = 0x111111;
    c.SelectionShowFrameColor = clNone;
    EXPECT_FALSE(ColorBoxEx::DrawsSelectionFrame(c, true)) << "plain bar, clNone frame";
    c.SelectionShowFrameColor = 0x111111;
    EXPECT_FALSE(ColorBoxEx::DrawsSelectionFrame(c, true)) << "plain bar, frame in the bar's colour";
    c.SelectionShowFrameColor = 0x333333;
    EXPECT_TRUE(ColorBoxEx::DrawsSelectionFrame(c, true));

    WinColor frame, arrow;
    ColorBoxEx::StateColors(c, false, true, frame, arrow);
    EXPECT_EQ(frame, c.FrameColorDisabled) << "disabled even while hovered";
    EXPECT_EQ(arrow, c.ButtonArrowColorDisabled);
    ColorBoxEx::StateColors(c, true, true, frame, arrow);
    EXPECT_EQ(frame, c.FrameColorFocused);

    // Read from the low byte up, 0x0080FF is FF, 80, 00, which gives 255, 128, 0. The numbers are
    // added only to the custom entry and only when it holds a colour; "Red" stays as it is.
    EXPECT_EQ(ColorBoxEx::ItemDisplayText("Custom...", 0x0080FF), "Custom RGB(255, 128, 0)");
    EXPECT_EQ(ColorBoxEx::ItemDisplayText("Custom...", clNone), "Custom...");
    EXPECT_EQ(ColorBoxEx::ItemDisplayText("Red", 0x0000FF), "Red");
}

TEST(ColorBoxEx, PlainNamesAreTheColourNames)
{
    TColorBoxEx box;
    box.SetStyle(TColorBoxEx::cbStandardColors | TColorBoxEx::cbIncludeDefault | TColorBoxEx::cbIncludeNone);
    EXPECT_GE(box.findText("clDefault"), 0);
    EXPECT_GE(box.findText("clNone"), 0);
    EXPECT_GE(box.findText("clRed"), 0);
    // Adding the flag to the current style renames entries already in the list, so the list is
    // filled again on a style change.
    box.SetStyle(box.Style() | TColorBoxEx::cbPrettyNames);
    EXPECT_GE(box.findText("Default"), 0);
    EXPECT_GE(box.findText("None"), 0);
}

TEST(ColorBoxEx, CustomColourEntry)
{
    TColorBoxEx box;
    box.SetSelected(0x0000FF);
    EXPECT_EQ(box.Selected(), 0x0000FFu);
    EXPECT_EQ(box.itemText(box.currentIndex()), "Red");
    box.SetSelected(0x0080FF);
    EXPECT_EQ(box.currentIndex(), 0) << "a colour the list lacks goes into the custom entry";
    // ItemText is the box's own method and gives the text as displayed; it is not
    // QComboBox::itemText, used above for "Red".
    EXPECT_EQ(box.ItemText(0), "Custom RGB(255, 128, 0)");

    QSignalSpy chosen(&box, &TColorBoxEx::colorSelected);
    // Stands in for the colour dialog, so the test never opens one; an empty optional means the
    // user cancelled.
    box.CustomColorChooser = [](WinColor) -> std::optional<WinColor> { return 0x123456; };
    box.SetSelected(0x00FF00);
    box.setCurrentIndex(0);   // the user picks "Custom..."
    // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the test
    // emits it itself to complete the pick.
    box.activated(0);
    EXPECT_EQ(box.Selected(), 0x123456u);
    ASSERT_EQ(chosen.count(), 1);
    // Picks Lime the way a user would, which gives the cancelled dialog below a known entry to
    // return to.
    const int before = box.findText("Lime");
    box.setCurrentIndex(before);
    box.activated(before);
    box.CustomColorChooser = [](WinColor) -> std::optional<WinColor> { return std::nullopt; };
    box.setCurrentIndex(0);
    box.activated(0);
    EXPECT_EQ(box.Selected(), 0x00FF00u) << "a cancelled dialog keeps the previous entry";
}

TEST(ColorBoxEx, LongTextStaysOffTheArrow)
{
    // Standard look: the drop-down button's pixels are the same whatever the item's text.
    TColorBoxEx box;
    box.resize(110, 24);
    box.SetSelected(0x0000FF);
    const QImage shortText = box.grab().toImage();
    box.SetSelected(0x0080FF);   // "Custom RGB(255, 128, 0)" is far wider than the box
    const QImage longText = box.grab().toImage();
    QStyleOptionComboBox opt;
    // Copies the box's rectangle and state into the option; without them the style could not work
    // out where the arrow lies.
    opt.initFrom(&box);
    const QRect arrow = box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &box);
    // An empty rectangle would let the loop below pass without comparing a single pixel.
    ASSERT_FALSE(arrow.isEmpty());
    for (int y = arrow.top(); y <= arrow.bottom(); ++y)
        for (int x = arrow.left(); x <= arrow.right(); ++x)
            ASSERT_EQ(shortText.pixel(x, y), longText.pixel(x, y)) << x << "," << y;
}

// The wheel over a box the user has not focused scrolls the page it stands in; a focused box
// changes its value as usual.
TEST(ColorBoxEx, WheelChangesOnlyAFocusedBox)
{
    QScrollArea page;
    auto *content = new QWidget;
    // Far higher than the 200 pixels of the page, so there is something for the wheel to scroll.
    content->setMinimumHeight(2000);
    auto *box = new TColorBoxEx(content);
    box->move(10, 10);
    // The scroll area takes ownership of the content and, through it, of the box, which is why
    // both are made with new and not deleted here.
    page.setWidget(content);
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 60000));
    box->SetSelected(0x0000FF);
    const int index = box->currentIndex();
    auto wheel = [&] {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
        return event.isAccepted();
    };
    box->clearFocus();
    EXPECT_FALSE(wheel()) << "left to the page around the box";
    EXPECT_EQ(box->currentIndex(), index) << "an unfocused box keeps its colour";
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus) << "the wheel does not take the focus";
    box->setFocus();
    QApplication::processEvents();
    // Being exposed does not make a window active, so the box may not get the focus on every
    // platform; the second half runs only when it did.
    if (box->hasFocus()) {
        wheel();
        EXPECT_NE(box->currentIndex(), index) << "a focused box changes";
    }
}

TEST(ComboBox2Ex, StyleRoundTrip)
{
    TComboBox2Ex box;
    box.addItems({"One", "Two"});
    box.SetStyle(TComboBox2Ex::csDropDown);
    EXPECT_TRUE(box.isEditable());
    // Custom colours need an owner-drawn list, so switching them on replaces the style, and
    // switching them off brings back the one set before.
    box.SetCustomColorsEnabled(true);
    EXPECT_EQ(box.Style(), TComboBox2Ex::csOwnerDrawFixed);
    EXPECT_FALSE(box.isEditable());
    box.SetCustomColorsEnabled(false);
    EXPECT_EQ(box.Style(), TComboBox2Ex::csDropDown);
    EXPECT_TRUE(box.isEditable());
    // The second round starts from another style, which shows that the earlier style is remembered
    // rather than a fixed one restored.
    box.SetStyle(TComboBox2Ex::csDropDownList);
    box.SetCustomColorsEnabled(true);
    box.SetCustomColorsEnabled(false);
    EXPECT_EQ(box.Style(), TComboBox2Ex::csDropDownList);

    // A disabled box frames itself in the disabled colour even under the pointer.
    box.SetCustomColorsEnabled(true);
    TComboExColors c;
    c.FrameColorDisabled = 0x0000FF;
    c.FrameColorFocused = 0x00FF00;
    box.SetColors(c);
    box.resize(120, 24);
    box.setEnabled(false);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The pointer enters after the box was disabled; a frame in the focused colour would come out
    // green instead of red.
    QApplication::sendEvent(&box, &enter);
    EXPECT_EQ(box.grab().toImage().pixelColor(60, 0), QColor(255, 0, 0));
}

TEST(ComboBox2Ex, OwnerDrawEventDrawsTheItems)
{
    TComboBox2Ex box;
    box.addItems({"One", "Two", "Three"});
    box.SetStyle(TComboBox2Ex::csDropDownList);
    box.resize(120, 24);
    struct Call {
        int index;
        TOwnerDrawState state;
        QColor brush, pen;
    };
    // Collects what the handler was given at each call, so that the number of calls and their
    // arguments can be checked after the painting is over.
    std::vector<Call> calls;
    box.OnDrawItem = [&](TComboBox2Ex *, int index, const QRect &r, QPainter &canvas, const TOwnerDrawState &st) {
        calls.push_back({index, st, canvas.brush().color(), canvas.pen().color()});
        canvas.fillRect(r, Qt::green);
    };
    box.grab();
    EXPECT_TRUE(calls.empty()) << "a list that is not owner-drawn draws its items itself";

    box.SetStyle(TComboBox2Ex::csOwnerDrawFixed);
    box.setCurrentIndex(1);
    // Grabbing the closed box paints only its face, hence one call, for the current item.
    box.grab();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_TRUE(calls[0].state.comboBoxEdit) << "the closed box's face";

    // A selected line of the drop-down list with the custom colours on.
    TComboExColors c;
    c.SelectionBarCustomColor_Top = 0x0000FF;
    c.SelectionBarCustomColor_Bottom = 0x0000FF;
    c.SelectionFontCustomColor = 0x00FFFF;
    box.SetColors(c);
    box.SetCustomColorsEnabled(true);
    // Drops the call for the face, so that the count below covers only the line painted through
    // the delegate.
    calls.clear();
    QImage line(100, 18, QImage::Format_RGB32);
    line.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&line);
        QStyleOptionViewItem opt;
        opt.rect = line.rect();
        opt.state = QStyle::State_Enabled | QStyle::State_Selected;
        // Row 2 is not the current item, which is 1, so the index shows that the handler gets the
        // row being painted.
        box.itemDelegate()->paint(&p, opt, box.model()->index(2, 0));
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, 2);
    EXPECT_TRUE(calls[0].state.selected);
    EXPECT_FALSE(calls[0].state.comboBoxEdit);
    EXPECT_EQ(calls[0].brush, QColor(255, 0, 0)) << "the canvas brush is the selection bar";
    EXPECT_EQ(calls[0].pen, QColor(255, 255, 0)) << "the canvas pen is the selected text colour";
    EXPECT_EQ(line.pixelColor(50, 9), QColor(0, 255, 0)) << "the owner's drawing is what shows";
}
