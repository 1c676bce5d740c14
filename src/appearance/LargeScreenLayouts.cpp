#include "appearance/LargeScreenLayouts.h"

#include "app/Globals.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TAdvOfficeButtonBase.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

LargeScreenMetrics LargeScreenMetricsFor(bool largeScreen)
{
    if (largeScreen)
        return {16, 36, 312, 168, 45, 32, 36};
    return {9, 0, 185, 0, 0, 16, 20};
}

void ApplyLargeScreenMetrics(QWidget *form, bool largeScreen)
{
    if (!form)
        return;
    const LargeScreenMetrics m = LargeScreenMetricsFor(largeScreen);
    SetControlFontSize(form, m.baseFont);
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->font().pointSize() != m.baseFont && w->testAttribute(Qt::WA_SetFont))
            SetControlFontSize(w, m.baseFont);
        if (qobject_cast<TAdvOfficeButtonBase *>(w) || qobject_cast<QLineEdit *>(w))
            w->setMinimumHeight(m.checkRowHeight);
        else if (qobject_cast<TColorBoxEx *>(w))
            w->setMinimumWidth(m.colorBoxWidth);
        else if (qobject_cast<TBitBtnEx *>(w))
            w->setMinimumHeight(largeScreen ? 36 : 0);
    }
}

bool LayoutPreferencesForm4K(QWidget *form)
{
    if (!form || !UltraHD4KMode || form->width() == 1561)
        return false;
    ApplyLargeScreenMetrics(form, true);
    form->resize(1561, 1244);
    return true;
}

bool LayoutNightModeForm4K(QWidget *form)
{
    if (!form || !UltraHD4KMode || form->width() == 2083)
        return false;
    ApplyLargeScreenMetrics(form, true);
    form->resize(2083, 1499);
    return true;
}

void LayoutExtraFiltersForm4K(QWidget *form)
{
    if (!form || !UltraHD4KMode)
        return;
    ApplyLargeScreenMetrics(form, true);
    form->resize(1132, 831);
}

void LayoutDriverStatusFilterForm4K(QWidget *form)
{
    if (!form)
        return;
    const bool large = UltraHD4KMode != 0;
    ApplyLargeScreenMetrics(form, large);
    form->resize(large ? QSize(430, 610) : QSize(250, 290));
}

void LayoutStatusBar4K(QWidget *bar)
{
    if (!bar)
        return;
    const LargeScreenMetrics m = LargeScreenMetricsFor(UltraHD4KMode != 0);
    if (bar->height() == m.statusBarHeight && bar->minimumHeight() == m.statusBarHeight)
        return;
    bar->setFixedHeight(m.statusBarHeight);
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            SetControlFontSize(label, m.baseFont);
        else
            label->setFixedSize(m.iconSize, m.iconSize);
    }
}
