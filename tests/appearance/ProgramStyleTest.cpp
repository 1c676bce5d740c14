#include "appearance/ProgramStyle.h"
#include "common/ModeScopes.h"
#include "common/ProgramLookScopes.h"

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

namespace {

// The box of the pixels of the image's left part (the mark, before the caption) that differ from
// its top-left corner, the widget's background.
QRect MarkBounds(const QImage &image, int right)
{
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(right, image.width()); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

}   // namespace

// Plain check boxes and radio buttons, and the check marks of lists, take the large marks of the
// program's own check boxes in the large-screen mode (22 and 23 pixels, drawn at that size), and
// the platform's marks otherwise.
TEST(ProgramStyle, LargeMarksInTheLargeScreenModeOnly)
{
    ProgramStyle style;
    QCheckBox check(QStringLiteral("Overwrite Files"));
    QRadioButton radio(QStringLiteral("Playback"));
    check.setStyle(&style);
    radio.setStyle(&style);
    check.setChecked(true);
    radio.setChecked(true);
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large" : "normal");
        const UltraHDModeScope mode(large);
        QStyleOptionButton checkOption;
        checkOption.initFrom(&check);
        QStyleOptionButton radioOption;
        radioOption.initFrom(&radio);
        QStyleOptionViewItem itemOption;
        // The style keeps the layout of the last item it measured: each mode measures another.
        itemOption.rect = QRect(0, 0, 300, 40 + large);
        itemOption.features = QStyleOptionViewItem::HasCheckIndicator;
        const struct {
            const char *what;
            QStyle::SubElement element;
            const QStyleOption *option;
            const QWidget *widget;
            int largeSide;
        } marks[] = {
            {"check box", QStyle::SE_CheckBoxIndicator, &checkOption, &check, 22},
            {"radio button", QStyle::SE_RadioButtonIndicator, &radioOption, &radio, 23},
            {"list check mark", QStyle::SE_ItemViewItemCheckIndicator, &itemOption, nullptr, 22},
        };
        for (const auto &m : marks) {
            const QSize side = style.subElementRect(m.element, m.option, m.widget).size();
            const QSize platform = style.baseStyle()->subElementRect(m.element, m.option, m.widget).size();
            EXPECT_EQ(side, large ? QSize(m.largeSide, m.largeSide) : platform) << m.what;
        }
        check.adjustSize();
        radio.adjustSize();
        for (QWidget *box : {static_cast<QWidget *>(&check), static_cast<QWidget *>(&radio)}) {
            const QRect mark = MarkBounds(box->grab().toImage(), large ? 26 : 16);
            EXPECT_GE(mark.height(), large ? 20 : 9) << box->metaObject()->className() << " drawn at the mark's size";
            EXPECT_LE(mark.height(), large ? 24 : 15) << box->metaObject()->className();
        }
    }
}

// On a dark window (Night Mode) an unticked check box or radio button still shows its whole mark,
// its frame well apart from the window colour, in both modes; a tick or dot stands out further.
// The platform's marks drew their outline in a shade of the window and all but vanished there.
TEST(ProgramStyle, MarksStandOutOnADarkWindow)
{
    const ProgramLookScope look(true);
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        QCheckBox check(QStringLiteral("Show Available Only"));
        QRadioButton radio(QStringLiteral("Quick Scan"));
        const struct {
            QAbstractButton *button;
            QStyle::PixelMetric side;
        } marks[] = {{&check, QStyle::PM_IndicatorWidth}, {&radio, QStyle::PM_ExclusiveIndicatorWidth}};
        for (const auto &m : marks) {
            SCOPED_TRACE(std::string(m.button->metaObject()->className()) + (large ? " large" : " normal"));
            m.button->adjustSize();
            const int side = m.button->style()->pixelMetric(m.side, nullptr, m.button);
            if (large) {
                EXPECT_GE(side, 22);
            }
            m.button->setChecked(false);
            const QRect unticked = VisibleMark(m.button);
            EXPECT_GE(unticked.width(), side - 1) << "the unticked mark is seen whole";
            EXPECT_GE(unticked.height(), side - 1);
            EXPECT_TRUE(VisibleMark(m.button, 150).isEmpty()) << "nothing of an unticked mark looks ticked";
            m.button->setChecked(true);
            EXPECT_FALSE(VisibleMark(m.button, 150).isEmpty()) << "the tick or dot stands out";
        }
    }
}
