/*
 * Places windows and controls on the screen, marks refused input, and opens menus and documents.
 * CenterFormOnScreen measures the area and leaves the arithmetic to CenteredPosition.
 */
#include "browser/ShellHelpers.h"

#include "app/Globals.h"
#include "platform/PlatformServices.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWidget>

QPoint CenteredPosition(QSize size, QRect area)
{
    // In a basis of 1920 an extent of 800 starts at 560; one of 2000 starts at 960 - 1000 - 1 =
    // -41.
    auto place = [](int basis, int extent) { return extent < basis ? (basis - extent) / 2 : basis / 2 - extent / 2 - 1; };
    return {area.left() + place(area.width(), size.width()), area.top() + place(area.height(), size.height())};
}

void CenterFormOnScreen(QWidget *form, bool wholeScreen)
{
    if (!form)
        return;
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry below includes the title bar and borders, so the whole frame is centred.
    const QRect full = screen->geometry();
    const QRect work = screen->availableGeometry();
    const QRect area(full.left(), full.top(), full.width(), wholeScreen ? full.height() : work.height());
    form->move(CenteredPosition(form->frameGeometry().size(), area));
}

void FitControlToScreenHeight(QWidget *control)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!control || !screen)
        return;
    // On a screen 1080 high the control starts at 50 and is 960 high; in the large mode 2160 gives
    // 100 and 1960.
    const QSize s = screen->size();
    const int left = s.width() / 2 - control->width() / 2 - 1;
    if (UltraHD4KMode)
        control->setGeometry(left, 100, control->width(), s.height() - 200);
    else
        control->setGeometry(left, 50, control->width(), s.height() - 120);
}

void HighlightInvalidEdit(QWidget *edit)
{
    if (!edit)
        return;
    edit->setStyleSheet(QStringLiteral("background-color: #7878E6;"));   // 0xE67878 in the stored colour order
    edit->setFocus();
}

void PopupMenuBelowControl(QWidget *control, QMenu *menu)
{
    if (!control || !menu)
        return;
    menu->popup(control->mapToGlobal(QPoint(0, control->height() + 1)));
}

bool OpenInShell(QObject *source, const QString &text)
{
    // A given text wins over the source. QAction is no QWidget, so it needs its own branch.
    QString target = text;
    if (target.isEmpty() && source) {
        if (auto *label = qobject_cast<QLabel *>(source))
            target = label->toolTip();
        else if (auto *action = qobject_cast<QAction *>(source))
            target = action->statusTip();   // menu items keep their address as the hint
        else if (auto *widget = qobject_cast<QWidget *>(source))
            target = widget->toolTip();
    }
    if (target.isEmpty())
        return false;
    return OpenInDesktop(target);
}
