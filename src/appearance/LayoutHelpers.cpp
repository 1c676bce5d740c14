/*
 * Applies sizes, positions and fonts for the large-screen mode and supplies the measurements that
 * depend on it. Font sizes go through SetControlFontSize, and dialog buttons are computed by
 * DialogButtonsLayout before LayoutDialogButtons applies them. The mode flag UltraHD4KMode is read
 * afresh at each call and never written here, so controls sized before a switch keep their old
 * measurements until they are laid out again.
 */
#include "appearance/LayoutHelpers.h"

#include "core/Globals.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeState.h"
#include "platform/PlatformServices.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QListView>
#include <QWidget>

// Since -1 stands for "keep", a control cannot be moved to coordinate -1 through this function.
void SetControlBounds(QWidget *control, int left, int top, int width, int height)
{
    if (!control)
        return;
    const QRect g = control->geometry();
    const QRect wanted(left == -1 ? g.left() : left, top == -1 ? g.top() : top, width == -1 ? g.width() : width,
                       height == -1 ? g.height() : height);
    if (wanted != g)
        control->setGeometry(wanted);
}

void SetControlFontSize(QWidget *control, int fontSize)
{
    // Returning early on an equal size also leaves an inherited font inherited: setFont would mark
    // the control as having its own, which ApplyLargeScreenMetrics tests through WA_SetFont. A
    // font set in pixels reports a point size of -1, so it is converted to points.
    if (!control || fontSize <= 0 || control->font().pointSize() == fontSize)
        return;
    QFont f = control->font();
    f.setPointSize(fontSize);
    control->setFont(f);
}

void SetWindowFontSize(QWidget *window, int fontSize)
{
    if (!window)
        return;
    // The window goes first so that children inheriting its font already have the new size when
    // the loop reaches them and are skipped.
    SetControlFontSize(window, fontSize);
    for (QWidget *w : window->findChildren<QWidget *>())
        SetControlFontSize(w, fontSize);
}

void SetLabelLayout(TShadowLabel *label, int left, int top, int width, int height, int fontSize, int captionIndent)
{
    if (!label)
        return;
    SetControlBounds(label, left, top, width, height);
    if (fontSize != -1)
        SetControlFontSize(label, fontSize);
    if (captionIndent > 0 && label->CaptionIndent() != captionIndent)
        label->SetCaptionIndent(captionIndent);
}

void SetLabelFontName(QWidget *label, const QString &fontName)
{
    if (!label)
        return;
    QFont f = label->font();
    f.setFamily(fontName.isEmpty() ? GetTitleFontName() : fontName);
    // Bold is only ever switched on here; a named family keeps the label's present weight.
    if (fontName.isEmpty())
        f.setBold(true);
    if (f != label->font())
        label->setFont(f);
}

// The centred pair takes 346 pixels, two buttons and a gap of 10: a panel 430 wide with offset 0
// gives left 42 and right 220, leaving 42 on both sides. Otherwise the margin serves both as the
// gap and as the distance from the right edge: 1132 wide with margin -1 gives right 954 and left
// 776. The offset counts only when centred.
DialogButtonsPlacement DialogButtonsLayout(int panelWidth, int panelHeight, bool centered, int margin, int offset)
{
    constexpr int W = 168, H = 45;
    const int top = panelHeight == 100 ? 45 : 16;
    int left = 0, right = 0;
    if (centered) {
        left = (panelWidth - offset - 346) / 2;   // C++ division rounds towards zero
        left += offset;
        right = left + W + 10;
    } else {
        const int m = margin == -1 ? 10 : margin;
        right = panelWidth - W - m;
        left = right - W - m;
    }
    return {QRect(left, top, W, H), QRect(right, top, W, H)};
}

// The panel's size is read at the time of the call, so buttons outside a Qt layout need the panel
// at its final size first. Either button may be null.
void LayoutDialogButtons(QWidget *panel, QWidget *leftButton, QWidget *rightButton, bool centered, int margin,
                         int offset)
{
    if (!panel)
        return;
    const DialogButtonsPlacement p = DialogButtonsLayout(panel->width(), panel->height(), centered, margin, offset);
    for (auto [button, rect] : {std::pair{leftButton, p.left}, std::pair{rightButton, p.right}}) {
        if (!button)
            continue;
        // A row laid out by Qt keeps its arrangement (centred or right-aligned by design); the
        // buttons take the size.
        if (button->parentWidget() && button->parentWidget()->layout()) {
            if (button->minimumSize() != rect.size() || button->maximumSize() != rect.size())
                button->setFixedSize(rect.size());
        } else {
            SetControlBounds(button, rect.left(), rect.top(), rect.width(), rect.height());
        }
        SetControlFontSize(button, 16);
    }
}

void SetListRowHeight(QAbstractItemView *list, int height)
{
    // This replaces any style sheet the list itself had, and the selector matches tree views only.
    if (list)
        list->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(height));
}

int ColorBoxLayoutWidth(int width)
{
    if (width != -1)
        return width;
    // The same two widths stand in LargeScreenMetricsFor as colorBoxWidth; change them together.
    return UltraHD4KMode ? 312 : 185;
}

int BoxItemHeight()
{
    return UltraHD4KMode ? 30 : 16;
}

bool IsUltraHDScreen()
{
    const QSize s = PrimaryScreenSize();
    // Both sides must reach their limit, so a screen turned to 2160 by 3840 does not count.
    return s.width() >= 3840 && s.height() >= 2160;
}

bool UltraHD4KModeAfterDisableClick(bool checked, bool ultraHDScreen)
{
    return !checked && ultraHDScreen;
}

int WidthForWholeTitle(const QWidget *window)
{
    if (!window)
        return 0;
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The allowance grows with the font: a title 200 wide at a font height of 20 gives 200 + 120 +
    // 40 = 360.
    return metrics.horizontalAdvance(window->windowTitle()) + 6 * metrics.height() + 40;
}

QString FourKModeReadMeText()
{
    // The closing advice is about this program's own scaling switch rather than a Windows
    // compatibility tab.
    return QStringLiteral(
        "    What is 4K mode ?\r\nIf you have a monitor with 3840x2160 or higher resolution, the frontend looks tiny "
        "since it does not support screen DPI scale. This mode increase font size to 16, drop-down buttons, icons, "
        "use high resolution custom checkboxes/radiobuttons, and other controls for easy reading.\r\n    It was "
        "implemented to be used with Night Mode. HD CheckBox / HD RadioButton icons are not available in light "
        "mode.\r\n4K mode is the new \"normal\" for UltraHD resolution, but if you need to disable it for any "
        "reason, tick \"Disable 4K Mode\" setting in the main menu.\r\nThis is my personal vision of the frontend, "
        "and screen layouts might be different compared to \"non-4K\" layouts.\r\n\r\n    If your desktop scales "
        "applications by more than 100%, it might be necessary to start \"Zorvane\" with the environment variable "
        "QT_ENABLE_HIGHDPI_SCALING=0.");
}

// The list must not be null.
void SetUpIconTiles(QListView *list, int iconSize, QSize cell, int fontSize)
{
    list->setViewMode(QListView::IconMode);
    // Icon mode by itself lets items be moved freely, so static movement has to be set too.
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setWordWrap(true);
    // Wraps the tiles anew whenever the list is resized; the default keeps the first arrangement.
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(iconSize, iconSize));
    list->setGridSize(cell);
    if (fontSize > 0)
        SetControlFontSize(list, fontSize);
}
