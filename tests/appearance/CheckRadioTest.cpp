/*
 * Drives the office-style check box and radio button with mouse, key and focus events and compares
 * their state with the signals they send. A click by the user is reported through clicked, while
 * changes made by code are reported through stateChanged or not at all. The later tests cover the
 * indicator, whose picture comes from a ready-made list, from icon files or from the style, and
 * the height of a wrapping caption. Tests that rely on focus first show their window and wait
 * until it is active.
 */
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/TImageList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using OfficeIndicator::Look;

namespace {
// A failed ASSERT leaves only this helper: the test is marked as failed, but its remaining lines
// still run.
void ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window(), 60000));
}
// Both points are in the widget's own coordinates. The move between them carries the left button
// as held, so the widget sees a drag and can notice that the pointer has left before the release.
void ClickAt(QWidget *w, QPoint press, QPoint release)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, QPointF(release), w->mapToGlobal(QPointF(release)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, release);
}
}

TEST(OfficeCheckBox, ClicksCycleStatesAndNotifyOnce)
{
    QWidget host;
    TAdvOfficeCheckBoxEx box("&Grayed too", &host);
    box.SetAllowGrayed(true);
    ShowActive(&host);
    QSignalSpy clicks(&box, &TAdvOfficeButtonBase::clicked);
    // Starting from unchecked, three clicks go once round the cycle and end where they began.
    const TCheckBoxState expected[] = {cbGrayed, cbChecked, cbUnchecked};
    for (TCheckBoxState want : expected) {
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(box.State(), want);
    }
    EXPECT_EQ(clicks.count(), 3);

    // Space toggles on release; the pressed look shows while it is held.
    box.SetAllowGrayed(false);
    box.setFocus();
    QTest::keyPress(&box, Qt::Key_Space);
    EXPECT_TRUE(box.Down());
    QTest::keyRelease(&box, Qt::Key_Space);
    EXPECT_FALSE(box.Down());
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks.count(), 4);
}

TEST(OfficeCheckBox, CodeChangesNotifyOnlyOnChangeAndReadOnly)
{
    TAdvOfficeCheckBoxEx box;
    QSignalSpy clicks(&box, &TAdvOfficeButtonBase::clicked);
    QSignalSpy changes(&box, &TAdvOfficeCheckBoxEx::stateChanged);
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(changes.count(), 1) << "a value that does not change is not reported";
    EXPECT_EQ(clicks.count(), 0) << "code never fires the user's click";

    // The box is checked at this point, so a click that got through would show as unchecked.
    box.SetReadOnly(true);
    ShowActive(&box);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(box.Checked()) << "a read-only box ignores the click";
    EXPECT_EQ(clicks.count(), 1) << "but still reports it";
}

TEST(OfficeCheckBox, ReleaseOutsideChangesNothing)
{
    QWidget host;
    TAdvOfficeCheckBoxEx box(&host);
    ShowActive(&host);
    QSignalSpy clicks(&box, &TAdvOfficeButtonBase::clicked);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(box.Down());
    // At x = 500 the pointer is beyond the box while the button is still held, so only the pressed
    // look goes away.
    QMouseEvent out(QEvent::MouseMove, QPointF(500, 5), box.mapToGlobal(QPointF(500, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.Down());
    QMouseEvent back(QEvent::MouseMove, QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &back);
    EXPECT_TRUE(box.Down()) << "moving back in shows the pressed look again";
    // Presses again and this time releases outside, so no press in this test ends in a click.
    ClickAt(&box, QPoint(5, 5), QPoint(500, 5));
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks.count(), 0);
}

TEST(OfficeRadioButton, ExclusiveWithinParentAndGroupIndex)
{
    QWidget host, other;
    TAdvOfficeRadioButtonEx a("A", &host), b("B", &host), c("C", &host), d("D", &other);
    c.SetGroupIndex(1);
    a.SetChecked(true);
    c.SetChecked(true);
    d.SetChecked(true);
    // Checked last on purpose: by now a, c and d are all checked, and b may release only a, its
    // neighbour with the same parent and group index.
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_TRUE(c.Checked()) << "another group index is left alone";
    EXPECT_TRUE(d.Checked()) << "another parent is left alone";
    EXPECT_EQ(b.focusPolicy(), Qt::StrongFocus) << "the checked button is the tab stop";
    // ClickFocus takes the unchecked button out of the Tab order, so Tab stops once per group.
    EXPECT_EQ(a.focusPolicy(), Qt::ClickFocus);
}

TEST(OfficeRadioButton, MouseClickAndTabNotifyOnce)
{
    QWidget host;
    TAdvOfficeRadioButtonEx a("A", &host), b("B", &host);
    // Keeps the two buttons from lying on top of each other.
    b.move(0, 30);
    a.SetChecked(true);
    ShowActive(&host);
    QSignalSpy clicksB(&b, &TAdvOfficeButtonBase::clicked);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b.Checked()) << "checked when the focus arrives";
    EXPECT_EQ(clicksB.count(), 0) << "the click comes at release";
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicksB.count(), 1);
    EXPECT_FALSE(a.Checked());

    QSignalSpy clicksA(&a, &TAdvOfficeButtonBase::clicked);
    // Being unchecked, a had lost its place in the Tab order; it is put back before the focus
    // arrives as if by Tab.
    a.setFocusPolicy(Qt::StrongFocus);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&a, &tabIn);
    EXPECT_TRUE(a.Checked()) << "tabbing in checks the button";
    // Focus by Tab has no release to follow it, so the click is reported together with the check,
    // unlike with the mouse above.
    EXPECT_EQ(clicksA.count(), 1);
}

TEST(OfficeIndicator, LooksIndexesAndIconSets)
{
    using namespace OfficeIndicator;
    // The arguments are enabled, pressed and hovered; disabled wins over pressed, and pressed over
    // hovered.
    EXPECT_EQ(ChooseLook(false, true, true), Disabled);
    EXPECT_EQ(ChooseLook(true, true, true), Pressed);
    EXPECT_EQ(ChooseLook(true, false, true), Hot);
    // Each state takes four slots in the order normal, hot, pressed, disabled, and the check box
    // states run checked, grayed, unchecked. Grayed and pressed is 4 + 2 = 6. The radio button
    // starts at 12, so unchecked and normal is 12 + 4 = 16.
    EXPECT_EQ(ImageListIndex(CheckBox, cbChecked, Normal), 0);
    EXPECT_EQ(ImageListIndex(CheckBox, cbGrayed, Pressed), 6);
    EXPECT_EQ(ImageListIndex(CheckBox, cbUnchecked, Disabled), 11);
    EXPECT_EQ(ImageListIndex(RadioButton, cbChecked, Hot), 13);
    EXPECT_EQ(ImageListIndex(RadioButton, cbUnchecked, Normal), 16);
    EXPECT_EQ(IconFileName(CheckBox, cbChecked, Pressed), "checkbox_checked_down.ico");
    EXPECT_EQ(IconFileName(RadioButton, cbUnchecked, Hot), "radiobutton_unchecked_hot.ico");

    // A set folder missing "checkbox_grayed_hot.ico": every other icon keeps its slot, and a hovered
    // grayed box falls back to the style's indicator.
    QTemporaryDir dir;
    const TCheckBoxState states[] = {cbChecked, cbGrayed, cbUnchecked};
    for (TCheckBoxState s : states)
        for (int look = Normal; look <= Disabled; ++look) {
            if (s == cbGrayed && look == Hot)
                continue;
            QImage img(13, 13, QImage::Format_ARGB32);
            // The colour encodes state and look: unchecked is 0 and disabled is 3, so that file
            // reads (0, 60, 200).
            img.fill(QColor(10 * int(s), 20 * look, 200));
            ASSERT_TRUE(img.save(dir.filePath(IconFileName(CheckBox, s, Look(look))), "ICO"));
        }
    TAdvOfficeCheckBoxEx box;
    box.SetThemed(true);
    box.SetCustomIconsDirectory(dir.path());
    box.SetCustomIconsEnabled(true);
    // Twelve check box files less the one left out; the folder has no radio button files.
    EXPECT_EQ(box.IconSet().LoadedCount(), 11);
    EXPECT_EQ(box.IconSet().Picture(CheckBox, cbUnchecked, Disabled).toImage().pixelColor(5, 5),
              QColor(0, 60, 200)) << "the slot after the missing file keeps its own picture";
    EXPECT_TRUE(box.IconSet().Picture(CheckBox, cbGrayed, Hot).isNull());
    // 0 means that the indicator comes from the icon set, 1 that the style draws it.
    EXPECT_EQ(box.IndicatorSource(), 0);
    box.SetState(cbGrayed);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&box, &enter);
    EXPECT_EQ(box.IndicatorSource(), 1) << "the style draws the missing look";

    box.SetCustomEnableIconHD(true);
    // The files hold only a 13-pixel image, so the larger picture is scaled up from it.
    EXPECT_EQ(box.IconSet().Picture(CheckBox, cbChecked, Normal).size(), QSize(23, 23)) << "reloaded at 23 pixels";

    // A ready-made list of 20 pictures wins over the files; 19 pictures do not.
    TImageList list(QSize(13, 13)), shortList(QSize(13, 13));
    for (int i = 0; i < 20; ++i) {
        QPixmap pm(13, 13);
        pm.fill(QColor(i, 0, 0));
        list.Add(pm);
        // The short list lacks just the last of the 20 pictures, the closest case that still has
        // to be turned down.
        if (i < 19)
            shortList.Add(pm);
    }
    box.SetCustomEnableIconHD(false);
    box.SetCustomIconsImages(&shortList);
    // (10, 0, 200) is the colour of the file for checked and normal; the short list would have
    // given (0, 0, 0).
    EXPECT_EQ(box.IconSet().Picture(CheckBox, cbChecked, Normal).toImage().pixelColor(5, 5), QColor(10, 0, 200));
    box.SetCustomIconsImages(&list);
    // Grayed and hot is slot 4 + 1 = 5, the look whose file is missing, so this colour can come
    // only from the list.
    EXPECT_EQ(box.IconSet().Picture(CheckBox, cbGrayed, Hot).toImage().pixelColor(5, 5), QColor(5, 0, 0));
}

// A word-wrapping caption takes as many lines as its paint lays out: one wherever the box is as
// wide as its one-line caption needs (a box laid out at that width gets no second, empty line),
// more only where it is narrower.
TEST(OfficeCheckBox, WrappingCaptionIsAsHighAsItsPaintedLines)
{
    // Several font sizes and captions are tried because the text widths, and with them any
    // rounding between measuring and painting, differ for each.
    for (const int points : {9, 12, 16}) {
        for (const char *caption : {"Keep Aspect Ratio", "Wait Vertical Sync", "Validate All Custom Files on Save", "Left"}) {
            SCOPED_TRACE(std::to_string(points) + " points, " + caption);
            TAdvOfficeCheckBoxEx box(QString::fromLatin1(caption));
            QFont font = box.font();
            font.setPointSize(points);
            box.setFont(font);
            box.SetWordWrap(true);
            const QSize oneLine = box.sizeHint();
            // An extra of 0 is the tight case, where a width short by one pixel would fold the
            // caption.
            for (int extra : {0, 1, 30})
                EXPECT_EQ(box.heightForWidth(oneLine.width() + extra), oneLine.height()) << "wider by " << extra;
            // A single word such as "Left" has no place to break, so only captions with a space
            // are expected to grow.
            if (QString::fromLatin1(caption).contains(' ')) {
                EXPECT_GT(box.heightForWidth(box.minimumSizeHint().width()), oneLine.height()) << "folded onto more lines";
            }
        }
    }
}
