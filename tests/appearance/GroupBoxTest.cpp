/*
 * Drives the caption group box through its setters, then checks what it computes, what it paints
 * and what it does to its children. Positions are compared with the box's own geometry or with
 * text measured in its font, since that font's size varies between machines. In the behaviour
 * tests the check box's action, visibility and state together decide whether children are
 * disabled, ticked or left alone, so the order of the setter calls matters and later steps build
 * on the state left by earlier ones.
 */
#include "appearance/TAdvGroupBoxEx.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(AdvGroupBox, CaptionAreaGeometry)
{
    TAdvGroupBoxEx box;
    box.resize(200, 100);
    box.SetCaption("Scan Mode");
    const QSize text = QFontMetrics(box.font()).boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine | Qt::TextShowMnemonic, "Scan Mode").size();
    struct Case { TAdvGroupBoxEx::TCaptionPosition pos; bool check; int left; int top; };
    // A check square takes 16 pixels plus a gap of 3 before the text. For text 50 wide and 15 high
    // the caption is 69 by 18 with the square and 50 by 17 without.
    const int cwPlain = text.width(), cwCheck = 16 + 3 + text.width();
    const int chPlain = text.height() + 2, chCheck = std::max(16, text.height()) + 2;
    // The side positions keep 7 pixels to the edge. With a 50-pixel text in the 200-pixel box, top
    // right starts at 143, bottom centre at 75, and bottom right with the square at 124.
    const Case cases[] = {
        {TAdvGroupBoxEx::cpTopLeft, false, 7, 0},
        {TAdvGroupBoxEx::cpTopRight, false, 200 - 7 - cwPlain, 0},
        {TAdvGroupBoxEx::cpBottomCenter, false, (200 - cwPlain) / 2, 100 - chPlain},
        {TAdvGroupBoxEx::cpTopLeft, true, 7, 0},
        {TAdvGroupBoxEx::cpBottomRight, true, 200 - 7 - cwCheck, 100 - chCheck},
    };
    for (const Case &c : cases) {
        box.SetCaptionPosition(c.pos);
        box.CheckBox().SetVisible(c.check);
        const QRect a = box.CaptionArea();
        EXPECT_EQ(a.left(), c.left) << int(c.pos) << c.check;
        EXPECT_EQ(a.top(), c.top) << int(c.pos) << c.check;
        EXPECT_EQ(a.width(), c.check ? cwCheck : cwPlain);
        EXPECT_EQ(a.height(), c.check ? chCheck : chPlain);
    }
    box.SetCaptionPosition(TAdvGroupBoxEx::cpTopLeft);
    box.CheckBox().SetVisible(true);
    box.CheckBox().SetCustomEnableIconHD(true);
    EXPECT_EQ(box.CheckSquare().width(), 26);
    EXPECT_EQ(box.CheckSquare().left(), 7);
    box.CheckBox().SetPosition(TGroupBoxCheck::cpRight);
    EXPECT_EQ(box.CheckSquare().right(), box.CaptionArea().right());

    // Client area: the top moves down by max(frame width, caption height), then one more pixel.
    box.CheckBox().SetVisible(false);
    box.SetBorderStyle(TAdvGroupBoxEx::bsAdvDouble);
    box.SetCtl3D(true);
    EXPECT_EQ(box.FrameWidth(), 4);
    // The frame of 4 plus one pixel gives 5 at the left, right and bottom, so the width is 200 -
    // 10 = 190. With a caption 17 high the top is 18 and the height 100 - 17 - 1 - 5 = 77, which
    // ends 5 above the bottom.
    EXPECT_EQ(box.contentsRect(), QRect(5, std::max(4, chPlain) + 1, 190, 100 - std::max(4, chPlain) - 1 - 5));
}

TEST(AdvGroupBox, FrameInterruptedUnderCaption)
{
    TAdvGroupBoxEx box;
    box.resize(120, 60);
    box.SetBorderColor(0x0000FF);
    box.SetTransparent(false);
    // Solid white lies behind a red frame (0x0000FF has red in the low byte), so a gap in the
    // frame can't read as red.
    box.SetColor(0xFFFFFF);
    QImage img = box.grab().toImage();
    EXPECT_EQ(img.pixelColor(60, 0), QColor(255, 0, 0)) << "without a caption the frame runs round the whole box";
    EXPECT_EQ(img.pixelColor(0, 30), QColor(255, 0, 0));

    box.SetCaption("Caption");
    img = box.grab().toImage();
    const QRect area = box.CaptionArea();
    const int frameTop = area.height() / 2;
    EXPECT_EQ(img.pixelColor(area.right() + 20, frameTop), QColor(255, 0, 0)) << "the frame line starts at half the caption";
    EXPECT_NE(img.pixelColor(area.left() + 2, frameTop), QColor(255, 0, 0)) << "and stops under the caption";

    // Clearing the caption lifts the frame line from half the caption's height back to row 0,
    // where the checks below look for it.
    box.SetCaption("");
    box.SetBorderStyle(TAdvGroupBoxEx::bsAdvDualColors);
    box.SetBorderInnerColor(0x00FF00);
    box.SetRoundEdges(true);
    img = box.grab().toImage();
    EXPECT_EQ(img.pixelColor(60, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(60, 1), QColor(0, 255, 0)) << "the inner line one pixel inside";
    EXPECT_EQ(img.pixelColor(1, 1), QColor(0, 255, 0)) << "the inner line has square corners";
    EXPECT_NE(img.pixelColor(0, 0), QColor(255, 0, 0)) << "the outer line is rounded";
}

TEST(AdvGroupBox, CheckBoxActions)
{
    TAdvGroupBoxEx box("  Options");
    box.resize(200, 120);
    // One themed check box and one plain QCheckBox, because both kinds of child have to follow the
    // box.
    auto *a = new TAdvOfficeCheckBoxEx("A", &box);
    auto *b = new QCheckBox("B", &box);
    box.CheckBox().SetVisible(true);
    QSignalSpy boxClicks(&box, &TAdvGroupBoxEx::checkBoxClicked);
    box.show();
    EXPECT_FALSE(a->isEnabled()) << "an unchecked caddisable box shows its children disabled";
    EXPECT_FALSE(b->isEnabled());
    box.CheckBox().SetChecked(true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(boxClicks.count(), 1);

    box.CheckBox().SetAllowGrayed(true);
    box.CheckBox().SetState(cbGrayed);
    EXPECT_TRUE(a->isEnabled()) << "grayed leaves the children as they were";

    // Check all: every child check box set, each notified once.
    box.CheckBox().SetAction(TGroupBoxCheck::caCheckAll);
    // Created just before the state change, so it counts the notifications of that change and
    // nothing earlier.
    QSignalSpy aClicks(a, &TAdvOfficeButtonBase::clicked);
    box.CheckBox().SetState(cbChecked);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(aClicks.count(), 1);

    box.CheckBox().SetAction(TGroupBoxCheck::caDisable);
    box.CheckBox().SetVisible(false);
    box.CheckBox().SetVisible(true);
    EXPECT_TRUE(a->isEnabled()) << "showing the check box applies nothing by itself";

    // A mouse click on the square toggles it.
    box.CheckBox().SetAllowGrayed(false);
    const QPoint sq = box.CheckSquare().center();
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, sq);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, sq);
    EXPECT_FALSE(box.CheckBox().Checked());
    EXPECT_FALSE(a->isEnabled());
}

TEST(AdvGroupBox, RadioButtonChildren)
{
    TAdvGroupBoxEx box("  Choose Scan Mode");
    box.resize(220, 140);
    auto *full = new TAdvOfficeRadioButtonEx("Full Scan", &box);
    auto *quick = new TAdvOfficeRadioButtonEx("Quick Scan", &box);
    auto *force = new TAdvOfficeRadioButtonEx("Force Games Available", &box);
    auto *other = new TAdvOfficeRadioButtonEx("Other group", &box);
    other->SetGroupIndex(1);
    other->SetChecked(true);
    quick->SetChecked(true);
    EXPECT_EQ(box.CheckedRadioButton(), quick);
    EXPECT_EQ(box.CheckedRadioButton(1), other);
    EXPECT_EQ(box.CheckedRadioButton(2), nullptr);

    // The arrow keys move through the group round its end, past disabled buttons and other groups.
    force->setEnabled(false);
    QSignalSpy fullClicks(full, &TAdvOfficeButtonBase::clicked);
    // After quick comes force, which is disabled, and then other, which belongs to group 1, so
    // Down wraps round to full.
    QTest::keyClick(quick, Qt::Key_Down);
    EXPECT_TRUE(full->Checked());
    EXPECT_FALSE(quick->Checked());
    EXPECT_TRUE(other->Checked()) << "another group is left alone";
    EXPECT_EQ(fullClicks.count(), 1);
    // Left from full wraps the other way, past other and force, and lands on quick again.
    QTest::keyClick(full, Qt::Key_Left);
    EXPECT_TRUE(quick->Checked());
    EXPECT_EQ(box.CheckedRadioButton(), quick);

    // The box's check box disables and enables them; "check all" leaves radio buttons alone.
    box.CheckBox().SetVisible(true);
    box.show();
    EXPECT_FALSE(full->isEnabled());
    EXPECT_FALSE(quick->isEnabled());
    box.CheckBox().SetChecked(true);
    EXPECT_TRUE(full->isEnabled());
    // force was disabled by hand above; checking the box enables it too, so a child's own disabled
    // state is not kept.
    EXPECT_TRUE(force->isEnabled());
    box.CheckBox().SetAction(TGroupBoxCheck::caCheckAll);
    box.CheckBox().SetChecked(false);
    EXPECT_TRUE(quick->Checked());
    EXPECT_FALSE(full->Checked());
    EXPECT_TRUE(full->isEnabled());
}

TEST(AdvGroupBox, FreedImageListReadsAsNone)
{
    // The caption picture's list belongs to someone else; freeing it must leave the box with
    // no picture (the caption moves back) instead of a dangling list.
    TAdvGroupBoxEx box;
    box.resize(200, 100);
    box.SetCaption("Scan Mode");
    const int plainWidth = box.CaptionArea().width();
    auto *list = new TImageList(QSize(16, 16));
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    list->Add(pic);
    box.SetImages(list);
    box.SetImageIndex(0);
    // The picture must first widen the caption; otherwise the width returning to plainWidth after
    // the delete would prove nothing.
    EXPECT_GT(box.CaptionArea().width(), plainWidth);
    delete list;
    EXPECT_EQ(box.Images(), nullptr);
    EXPECT_EQ(box.CaptionArea().width(), plainWidth);
    box.grab();   // paints without touching the freed list
}
