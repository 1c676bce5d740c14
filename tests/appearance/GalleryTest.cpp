#include "appearance/ControlGallery.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

// Renders every control in its states, in light and night colours, into the build folder's
// "gallery" folder, so that anyone can look at them.
TEST(ControlGallery, WritesEveryControlInBothColourSets)
{
    const QString folder = QString(ZV_BUILD_DIR) + "/gallery";
    QDir(folder).removeRecursively();
    const QString icons = QString(ZV_PROGRAM_DIR) + "/resources/checkbox_radiobutton/Night Mode 1 Black";
    const QStringList files = ControlGallery::WritePictures(folder, icons);
    const QStringList classes = {"TShadowLabel", "TPanelEx", "TBevelEx", "TAdvOfficeCheckBoxEx",
                                 "TAdvOfficeRadioButtonEx", "TAdvGroupBoxEx", "TSplitterEx", "TGaugeBar2",
                                 "TSpeedButtonEx", "TBitBtnEx", "TEditEx", "TColorBoxEx", "TComboBox2Ex"};
    EXPECT_EQ(files.size(), 2 * classes.size() + 2);
    for (const QString set : {"light", "night"})
        for (const QString &c : classes) {
            const QString file = folder + "/" + set + "/" + c + ".png";
            const QImage img(file);
            ASSERT_FALSE(img.isNull()) << file.toStdString();
            EXPECT_GT(img.width(), 100) << file.toStdString();
        }
    // The night set is drawn on the night form colour, the light set on the light one.
    EXPECT_EQ(QImage(folder + "/night/TBitBtnEx.png").pixelColor(0, 0), QColor(0x27, 0x27, 0x27));
    EXPECT_EQ(QImage(folder + "/light/TBitBtnEx.png").pixelColor(0, 0), QColor(0xFA, 0xFA, 0xFA));
}
