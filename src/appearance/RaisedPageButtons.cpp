#include "appearance/RaisedPageButtons.h"

#include "core/Globals.h"

#include <QHBoxLayout>
#include <QPushButton>

void RaisedPageButtons::Add(QHBoxLayout *row, QPushButton *button)
{
    row->addWidget(button, 0, Qt::AlignBottom);
    buttons_ << button;
}

void RaisedPageButtons::SetCurrent(int index)
{
    const int raise = UltraHD4KMode ? 9 : 3;
    for (int i = 0; i < buttons_.size(); ++i) {
        QPushButton *button = buttons_[i];
        const bool current = i == index;
        if (button->isCheckable())
            button->setChecked(current);
        QFont font = button->font();
        font.setBold(current);
        button->setFont(font);
        button->setFixedHeight(button->sizeHint().height() + (current ? raise : 0));
        QPalette pal = button->palette();
        const QColor text = NightModeEnabled ? button->window()->palette().color(QPalette::ButtonText)
                            : current        ? QColor(0x00, 0x00, 0x00)
                                             : QColor(0x32, 0x32, 0x32);
        pal.setColor(QPalette::ButtonText, text);
        button->setPalette(pal);
    }
}
