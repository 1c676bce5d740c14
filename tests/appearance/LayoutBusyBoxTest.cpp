/*
 * Checks the arithmetic of the shared layout helpers and when the busy box shows and how it is
 * arranged. Some helpers work from their arguments alone, with -1 for keep or default, while
 * others depend on UltraHD4KMode, which a guard changes for one block. The busy box is one window
 * reached through FormApplyFilterMsgBox; whether it appears depends on hooks that the test answers
 * from local variables.
 */
#include "core/Globals.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TShadowLabel.h"
#include "appearance/uApplyFilterMsgBox.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {
struct UltraGuard {
    quint8 was = UltraHD4KMode;
    explicit UltraGuard(int u) { UltraHD4KMode = quint8(u); }
    ~UltraGuard() { UltraHD4KMode = was; }
};
}

TEST(LayoutHelpers, DialogButtonPair)
{
    struct Case {
        const char *what;
        int width, height;
        bool centered;
        int margin, offset;
        int left, right, top;
    };
    // The buttons are 168 wide; the margin is also the gap between them, and -1 acts as 10.
    // Right-aligned: 600 - 10 - 168 = 422, then 422 - 10 - 168 = 244. Centred: the pair is 346
    // wide and (600 - 346) / 2 = 127; an offset of 40 moves it by 20. The top leaves 10 below: 71
    // - 45 - 10 = 16.
    const Case cases[] = {
        {"right-aligned, default margin", 600, 71, false, -1, 0, 244, 422, 16},
        {"right-aligned, margin 20", 600, 71, false, 20, 0, 224, 412, 16},
        {"centred", 600, 71, true, -1, 0, 127, 305, 16},
        {"centred with offset", 600, 100, true, -1, 40, 147, 325, 45},
        {"odd width rounds towards zero", 601, 71, true, -1, 0, 127, 305, 16},
    };
    for (const Case &c : cases) {
        const DialogButtonsPlacement p = DialogButtonsLayout(c.width, c.height, c.centered, c.margin, c.offset);
        EXPECT_EQ(p.left.left(), c.left) << c.what;
        EXPECT_EQ(p.right.left(), c.right) << c.what;
        EXPECT_EQ(p.left.top(), c.top) << c.what;
        EXPECT_EQ(p.right.size(), QSize(168, 45)) << c.what;
    }
}

TEST(LayoutHelpers, KeepsAndModeValues)
{
    QWidget w;
    w.setGeometry(10, 20, 30, 40);
    SetControlBounds(&w, -1, 5, -1, 50);
    EXPECT_EQ(w.geometry(), QRect(10, 5, 30, 50));
    TShadowLabel label("x");
    label.SetCaptionIndent(3);
    SetLabelLayout(&label, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(label.CaptionIndent(), 3) << "caption indent 0 keeps the indent";
    {
        UltraGuard g(0);
        EXPECT_EQ(ColorBoxLayoutWidth(-1), 185);
    }
    {
        UltraGuard g(1);
        EXPECT_EQ(ColorBoxLayoutWidth(-1), 312);
        EXPECT_EQ(ColorBoxLayoutWidth(200), 200);
    }
    EXPECT_FALSE(UltraHD4KModeAfterDisableClick(false, false)) << "a small screen never gets the large layout";
    EXPECT_TRUE(UltraHD4KModeAfterDisableClick(false, true));
    EXPECT_FALSE(UltraHD4KModeAfterDisableClick(true, true));
    EXPECT_TRUE(FourKModeReadMeText().startsWith("    What is 4K mode ?\r\n"));
}

TEST(BusyBox, ShowsOnlyWhenAllowedAndKeepsItsArrangement)
{
    bool starting = true, grouped = false;
    // The hooks read these locals by reference, so flipping a flag takes effect at the next
    // ShowBusyBox; they have to be cleared before the locals go out of scope.
    SetBusyBoxHooks({[&] { return starting; }, [&] { return grouped; }});
    TFormApplyFilterMsgBox *box = FormApplyFilterMsgBox();

    ShowBusyBox("Games Filters", "Applying filters, please wait...", true);
    EXPECT_FALSE(box->isVisible()) << "nothing while the program starts";
    starting = false;
    ShowBusyBox("Games Filters", "Applying filters, please wait...", false);
    EXPECT_FALSE(box->isVisible()) << "without Force only in the grouped view";
    grouped = true;
    ShowBusyBox("Games Lists", "Loading", false);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->LabelBoxMessage->Caption(), "Loading");
    CloseBusyBox();
    EXPECT_FALSE(box->isVisible());
    CloseBusyBox();   // harmless when hidden

    {
        UltraGuard g(1);
        LayoutBusyBox();
        EXPECT_EQ(box->size(), QSize(1130, 160));
        EXPECT_EQ(box->MsgIcon->width(), 128);
        EXPECT_EQ(box->LabelBoxMessage->font().pointSize(), 18);
    }
    // The guard has put the old mode back, so the same window has to return to its small
    // arrangement.
    LayoutBusyBox();
    EXPECT_EQ(box->size(), QSize(514, 82));
    EXPECT_EQ(box->LabelBoxMessageTitle->geometry(), QRect(46, 19, 452, 17));
    SetBusyBoxHooks({});
}
