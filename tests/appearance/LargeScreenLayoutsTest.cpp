/*
 * Checks the window sizes, fonts and control sizes that the layout functions give in the
 * large-screen mode and in the normal one. The mode is the global UltraHD4KMode, so a guard sets
 * it before a window is built or laid out and puts the old value back at the end of the scope.
 * Small windows with a few controls serve for the layouts, and the last test lays out the real
 * Night Mode editor.
 */
#include "app/Globals.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/uNightMode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct ModeGuard {
    // The member initializer runs before the constructor body, so this holds the mode from before
    // the change. Guards in one scope unwind in reverse, so stacked changes end at the first
    // value.
    quint8 was = UltraHD4KMode;
    explicit ModeGuard(int m) { UltraHD4KMode = quint8(m); }
    ~ModeGuard() { UltraHD4KMode = was; }
};

// A small window with the controls the layouts size.
struct Form {
    QWidget form;
    TAdvOfficeCheckBoxEx *check = new TAdvOfficeCheckBoxEx(QStringLiteral("Check"));
    TColorBoxEx *colors = new TColorBoxEx;
    QLabel *label = new QLabel(QStringLiteral("Label"));
    Form()
    {
        // The controls start without a parent; adding them to a layout installed on the form hands
        // them to the form, which deletes them.
        auto *v = new QVBoxLayout(&form);
        v->addWidget(check);
        v->addWidget(colors);
        v->addWidget(label);
    }
};

}   // namespace

TEST(LargeScreenLayouts, PreferencesAndEditorTakeTheirSizeOnce)
{
    ModeGuard large(1);
    Form prefs;
    ASSERT_TRUE(LayoutPreferencesForm4K(&prefs.form));
    EXPECT_EQ(prefs.form.size(), QSize(1561, 1244));
    EXPECT_EQ(prefs.form.font().pointSize(), 16);
    EXPECT_EQ(prefs.label->font().pointSize(), 16);
    EXPECT_EQ(prefs.check->minimumHeight(), 36);
    EXPECT_EQ(prefs.colors->minimumWidth(), 312);
    EXPECT_FALSE(LayoutPreferencesForm4K(&prefs.form)) << "the second call changes nothing";

    Form editor;
    ASSERT_TRUE(LayoutNightModeForm4K(&editor.form));
    EXPECT_EQ(editor.form.size(), QSize(2083, 1499));
    EXPECT_FALSE(LayoutNightModeForm4K(&editor.form));

    ModeGuard normal(0);
    Form plain;
    const QSize before = plain.form.size();
    EXPECT_FALSE(LayoutPreferencesForm4K(&plain.form)) << "nothing outside the large-screen mode";
    EXPECT_EQ(plain.form.size(), before);
}

TEST(LargeScreenLayouts, FilterWindowsAndStatusBarsBothWays)
{
    struct Case {
        int mode;
        QSize driverStatus;
        int font;
        int barHeight;
        int icon;
    };
    for (const Case &c : {Case{1, {430, 610}, 16, 36, 32}, Case{0, {250, 290}, 9, 20, 16}}) {
        ModeGuard mode(c.mode);
        Form driver;
        LayoutDriverStatusFilterForm4K(&driver.form);
        EXPECT_EQ(driver.form.size(), c.driverStatus) << c.mode;
        EXPECT_EQ(driver.form.font().pointSize(), c.font);

        Form extra;
        LayoutExtraFiltersForm4K(&extra.form);
        if (c.mode)
            EXPECT_EQ(extra.form.size(), QSize(1132, 831));
        else
            EXPECT_NE(extra.form.size(), QSize(1132, 831));

        QWidget bar;
        auto *row = new QHBoxLayout(&bar);
        auto *icon = new QLabel;
        // 24 pixels matches neither expected icon side (32 or 16), so the minimum size has to come
        // from the layout and not from the picture.
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::red);
        icon->setPixmap(pixmap);
        auto *text = new QLabel(QStringLiteral("000000 Games"));
        row->addWidget(icon);
        row->addWidget(text);
        LayoutStatusBar4K(&bar);
        EXPECT_EQ(bar.minimumHeight(), c.barHeight);
        EXPECT_EQ(icon->minimumSize(), QSize(c.icon, c.icon));
        EXPECT_EQ(text->font().pointSize(), c.font);
    }
}

// The Night Mode editor built in the large-screen mode shows its boxes at the large width.
TEST(LargeScreenLayouts, EditorBoxesInTheLargeMode)
{
    // Set before the editor is constructed, so its boxes are created as well as laid out in the
    // large mode.
    ModeGuard large(1);
    QTemporaryDir dir;
    ThemeSettings theme;
    int useActive = 0;
    TFormNightMode editor(theme, useActive, dir.path() + QStringLiteral("/"), false);
    ASSERT_TRUE(LayoutNightModeForm4K(&editor));
    for (TColorBoxEx *box : editor.findChildren<TColorBoxEx *>())
        EXPECT_GE(box->minimumWidth(), 312) << qPrintable(box->objectName());
}
