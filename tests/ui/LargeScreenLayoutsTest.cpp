/*
 * Checks the large-screen layout functions by building small widget trees, running a layout under
 * a scoped screen mode and comparing the sizes, fonts and icon sizes that result. A mode scope is
 * opened before the widgets it applies to, and the expected numbers depend on the mode it holds.
 * Two tests loop over a table with one row for mode 1 and one for mode 0, building fresh widgets
 * for each row. The Boolean results matter as well: true means a layout was applied, false that
 * there was nothing to do.
 */
#include "core/Globals.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "ui/nightmode/uNightMode.h"
#include "common/ModeScopes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small window with the controls the layouts size.
struct Form {
    // Held by value, and owner of the rest: the controls start without a parent, and adding them
    // to the layout makes them children of this widget, which deletes them when the Form goes
    // away.
    QWidget form;
    TAdvOfficeCheckBoxEx *check = new TAdvOfficeCheckBoxEx(QStringLiteral("Check"));
    TColorBoxEx *colors = new TColorBoxEx;
    QLabel *label = new QLabel(QStringLiteral("Label"));
    TComboBox2Ex *list = new TComboBox2Ex;
    TBitBtnEx *ok = new TBitBtnEx;
    TBitBtnEx *cancel = new TBitBtnEx;
    Form()
    {
        auto *v = new QVBoxLayout(&form);
        v->addWidget(check);
        v->addWidget(colors);
        v->addWidget(label);
        v->addWidget(list);
        ok->setObjectName(QStringLiteral("ButtonOk"));
        cancel->setObjectName(QStringLiteral("ButtonCancel"));
        // Has no parent widget yet, so the two buttons are only adopted by the form when addLayout
        // hangs this row into the outer layout.
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        v->addLayout(buttons);
    }
};

}   // namespace

TEST(LargeScreenLayouts, PreferencesAndEditorTakeTheirSizeOnce)
{
    UltraHDModeScope large(1);
    Form prefs;
    ASSERT_TRUE(LayoutPreferencesForm4K(&prefs.form));
    EXPECT_EQ(prefs.form.size(), QSize(1561, 1244));
    EXPECT_EQ(prefs.form.font().pointSize(), 16);
    EXPECT_EQ(prefs.label->font().pointSize(), 16);
    EXPECT_EQ(prefs.check->minimumHeight(), 36);
    // A lower bound, not an exact value, because the hint may come out wider than 312.
    EXPECT_GE(prefs.colors->minimumSizeHint().width(), 312) << "never narrower than the designed box";
    EXPECT_FALSE(LayoutPreferencesForm4K(&prefs.form)) << "the second call changes nothing";

    // A fresh Form is needed here, since prefs has already been laid out and would answer false.
    Form editor;
    ASSERT_TRUE(LayoutNightModeForm4K(&editor.form));
    EXPECT_EQ(editor.form.size(), QSize(2083, 1499));
    EXPECT_FALSE(LayoutNightModeForm4K(&editor.form));

    // Opened while the large scope is still alive, so from here on mode 0 is in force; the scopes
    // end in reverse order, this one first.
    UltraHDModeScope normal(0);
    Form plain;
    // Taken before the call, so the test compares against whatever size an untouched form has
    // instead of a fixed number.
    const QSize before = plain.form.size();
    EXPECT_FALSE(LayoutPreferencesForm4K(&plain.form)) << "nothing outside the large-screen mode";
    EXPECT_EQ(plain.form.size(), before);
}

TEST(LargeScreenLayouts, FilterWindowsAndStatusBarsBothWays)
{
    // One row of expectations per mode: mode 1 wants a 430x610 window, 16 point text and 30 pixel
    // rows, mode 0 wants 250x290, 9 point and 16 pixels.
    struct Case {
        int mode;
        QSize driverStatus;
        int font;
        int barHeight;
        int icon;
        QSize button;
        int itemHeight;
    };
    for (const Case &c : {Case{1, {430, 610}, 16, 36, 32, {168, 45}, 30}, Case{0, {250, 290}, 9, 20, 16, {89, 25}, 16}}) {
        UltraHDModeScope mode(c.mode);
        Form driver;
        // Unlike the preferences layout, this one also sets a size in mode 0, so both rows of the
        // table check exact numbers.
        LayoutDriverStatusFilterForm4K(&driver.form);
        EXPECT_EQ(driver.form.size(), c.driverStatus) << c.mode;
        EXPECT_EQ(driver.form.font().pointSize(), c.font);
        for (TBitBtnEx *button : {driver.ok, driver.cancel}) {
            // Equal minimum and maximum sizes pin the button: 168x45 in mode 1, 89x25 in mode 0,
            // whatever the surrounding layout would give it.
            EXPECT_EQ(button->minimumSize(), c.button) << c.mode;
            EXPECT_EQ(button->maximumSize(), c.button) << c.mode;
            EXPECT_EQ(button->font().pointSize(), c.font) << c.mode;
        }
        EXPECT_EQ(driver.list->ItemHeight(), c.itemHeight) << c.mode;
        // The view reports -1 for a row that does not exist, so an item must be there before row 0
        // is measured. Adding it after the layout call also shows that later rows get the height.
        driver.list->addItem(QStringLiteral("Driver Status (All Systems)"));
        EXPECT_EQ(driver.list->view()->sizeHintForRow(0), c.itemHeight) << "the drop-down rows";
        EXPECT_EQ(driver.check->CustomEnableIconHD(), c.mode == 1);

        Form extra;
        LayoutExtraFiltersForm4K(&extra.form);
        if (c.mode) {
            EXPECT_EQ(extra.form.size(), QSize(1132, 831));
            EXPECT_EQ(extra.ok->minimumSize(), QSize(168, 45));
            EXPECT_GE(extra.check->minimumWidth(), extra.check->sizeHint().width()) << "a check box keeps its whole caption";
        } else {
            // Mode 0 has no exact size to meet here; the form must merely not take the large one.
            EXPECT_NE(extra.form.size(), QSize(1132, 831));
        }

        QWidget bar;
        auto *row = new QHBoxLayout(&bar);
        auto *icon = new QLabel;
        // 24 pixels matches neither expected icon size, 32 or 16, so the source picture cannot
        // supply the right answer by itself.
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
    UltraHDModeScope large(1);
    // Declared before the editor, as are the theme and the flag, so they are destroyed after it
    // and the folder exists for the editor's whole life.
    QTemporaryDir dir;
    ThemeSettings theme;
    int useActive = 0;
    TFormNightMode editor(theme, useActive, dir.path() + QStringLiteral("/"), false);
    ASSERT_TRUE(LayoutNightModeForm4K(&editor));
    for (TColorBoxEx *box : editor.findChildren<TColorBoxEx *>()) {
        EXPECT_GE(box->minimumSizeHint().width(), 312) << qPrintable(box->objectName());
        EXPECT_EQ(box->view()->sizeHintForRow(0), 30) << qPrintable(box->objectName()) << ": the drop-down rows";
    }
    // 2083 is the width the layout gives this window; a larger minimum would not fit into it.
    EXPECT_LE(editor.minimumSizeHint().width(), 2083) << "the four columns fit the large window";
    // The fourth column hands three groups to the foot of the others, so no column runs long.
    const std::pair<const char *, const char *> moved[] = {
        {"NightModeGamesListHeaderBox", "NightModeGamesListStatusBarColorsBox"},
        {"NightModeImagesHintBox", "NightModeCheckBoxRadioButtonBox"},
        {"NightModeImageBorderColorBox", "NightModeGamesListBackgroundBox"}};
    for (const auto &m : moved) {
        QWidget *group = editor.findChild<QWidget *>(QString::fromLatin1(m.first));
        QWidget *anchor = editor.findChild<QWidget *>(QString::fromLatin1(m.second));
        // findChild gives null for an unknown name; the assertion leaves the test before the
        // parents are read through such a pointer.
        ASSERT_TRUE(group && anchor) << m.first;
        EXPECT_EQ(group->parentWidget(), anchor->parentWidget()) << m.first << " stands under " << m.second;
    }
    // Scroll ranges follow from the real geometry, so the window is shown and its pending events
    // handled before the scroll bar is read.
    editor.show();
    QCoreApplication::processEvents();
    auto *scroll = editor.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means there is nothing to scroll to: the content is no wider than the
    // viewport.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "no column is cut off at the right";
}

// The main window's panels as the layouts find them: children by name.
TEST(LargeScreenLayouts, MainWindowPanelsBothWays)
{
    struct Case {
        int mode;
        int cpuHeight;
        QSize cpuEdit;
        int cpuList;
        QSize cpuButton;
        int cpuLabelFont;
        int webExitWidth;
        int webStripHeight;
        int webFont;
        int imageIcon;
        QSize imageButton;
    };
    for (const Case &c : {Case{1, 52, {335, 36}, 335, {36, 37}, 14, 81, 35, 16, 32, {39, 38}},
                          Case{0, 40, {190, 24}, 190, {26, 27}, 8, 57, 24, 9, 24, {31, 31}}}) {
        UltraHDModeScope mode(c.mode);
        QWidget window;
        auto *cpu = new QWidget(&window);
        cpu->setObjectName(QStringLiteral("PanelFilterCPU"));
        // Returns a plain QWidget pointer, so callers needing the real type cast it back; each
        // cast names the type created in that same expression.
        auto named = [](QWidget *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        QWidget *label = named(new QLabel(QStringLiteral("Filter MAME Games by CPU"), cpu), "LabelSelectCPU");
        QWidget *edit = named(new QLineEdit(cpu), "FilterCPU");
        QWidget *list = named(new QComboBox(cpu), "FilterCPUList");
        QWidget *apply = named(new QToolButton(cpu), "ButtonFilterCPUApply");

        auto *web = named(new QWidget(&window), "PanelWebBrowser");
        auto *webBar = named(new QWidget(web), "PanelWebToolBarButtons");
        QWidget *exit = named(new QToolButton(webBar), "WebButtonExit");
        QWidget *strip = named(new QWidget(web), "WebBrowserStatusPanel");
        auto *status = static_cast<QLabel *>(named(new QLabel(strip), "LabelWebBrowserStatus"));
        // Mode 1 starts from 9 and must end at 16, mode 0 the reverse, so the font check below
        // cannot pass on the starting value.
        SetControlFontSize(status, c.mode ? 9 : 16);   // the other mode's arrangement

        auto *images = named(new QWidget(&window), "PanelToolBarImages");
        auto *row = new QHBoxLayout(images);
        // Without margins, nothing is added around the buttons when the panel's height is compared
        // with the button height, 38 or 31.
        row->setContentsMargins(0, 0, 0, 0);
        auto *next = static_cast<QToolButton *>(named(new QToolButton(images), "ButtonNextImage"));
        next->setText(QStringLiteral(">"));
        auto *category = static_cast<QToolButton *>(named(new QToolButton(images), "ButtonImageCategory"));
        // Fixes minimum and maximum at 150, far from the 39 or 31 expected for the other button,
        // so a category button resized like its neighbour would show up.
        category->setFixedWidth(150);
        row->addWidget(next);
        row->addWidget(category);

        // One call on the window has to reach all three panels, which are nested below it.
        LayoutMainFormPanels4K(&window);
        EXPECT_EQ(cpu->minimumHeight(), c.cpuHeight) << c.mode;
        EXPECT_EQ(edit->minimumSize(), c.cpuEdit);
        EXPECT_EQ(list->minimumWidth(), c.cpuList);
        EXPECT_EQ(apply->minimumSize(), c.cpuButton);
        EXPECT_EQ(label->font().pointSize(), c.cpuLabelFont);
        EXPECT_EQ(exit->minimumWidth(), c.webExitWidth);
        EXPECT_EQ(strip->minimumHeight(), c.webStripHeight);
        EXPECT_EQ(status->font().pointSize(), c.webFont);
        EXPECT_EQ(next->iconSize(), QSize(c.imageIcon, c.imageIcon));
        EXPECT_EQ(next->minimumSize(), c.imageButton);
        EXPECT_EQ(category->minimumWidth(), 150) << "a captioned button keeps its width";
        EXPECT_EQ(images->minimumHeight(), c.imageButton.height());

        // These calls must come after the window-wide one and in the same mode: they pass the
        // panels directly and expect false because the sizes already match.
        EXPECT_FALSE(LayoutCPUFilterPanel4K(cpu)) << "a panel already arranged is left alone";
        EXPECT_FALSE(LayoutWebPanel4K(web));
        EXPECT_FALSE(SetImagesToolBarButtonSize(images)) << "no second reload when the size is right";
    }
}
