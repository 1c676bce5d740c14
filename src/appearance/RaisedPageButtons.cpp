/*
 * Keeps a row of buttons looking like tabs: Add collects them, and SetCurrent restyles the whole
 * row, which SetLeastHeight repeats once a page has been chosen.
 */
#include "appearance/RaisedPageButtons.h"

#include "core/Globals.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

void RaisedPageButtons::Add(QHBoxLayout *row, QPushButton *button)
{
    row->addWidget(button, 0, Qt::AlignBottom);
    buttons_ << button;
}

void RaisedPageButtons::SetLeastHeight(int height)
{
    least_ = height;
    if (current_ >= 0)
        SetCurrent(current_);
}

void RaisedPageButtons::SetCurrent(int index)
{
    current_ = index;
    const int raise = UltraHD4KMode ? 9 : 3;
    for (int i = 0; i < buttons_.size(); ++i) {
        QPushButton *button = buttons_[i];
        const bool current = i == index;
        if (button->isCheckable())
            button->setChecked(current);
        QFont font = button->font();
        font.setBold(current);
        button->setFont(font);
        // Measured after the font is set, since bold text can need more room. With a least height
        // of 30, a hint of 26 and a raise of 3, the current button gets 33 and the others 30.
        button->setFixedHeight(std::max(least_, button->sizeHint().height()) + (current ? raise : 0));
        QPalette pal = button->palette();
        const QColor text = NightModeEnabled ? button->window()->palette().color(QPalette::ButtonText)
                            : current        ? QColor(0x00, 0x00, 0x00)
                                             : QColor(0x32, 0x32, 0x32);
        pal.setColor(QPalette::ButtonText, text);
        button->setPalette(pal);
    }
}
