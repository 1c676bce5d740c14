#pragma once

// The program's own look for one test, put back after it: its style over the platform's (as the
// program installs it at start-up) and the Night Mode palette of the standard controls. And the
// check of a plain check box's or radio button's mark as a user sees it.

#include "appearance/NightModeSwitch.h"
#include "appearance/ProgramStyle.h"
#include "core/Globals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

class ProgramLookScope {
public:
    explicit ProgramLookScope(bool night)
        : styleName_(QApplication::style()->name()), palette_(QApplication::palette()), night_(NightModeEnabled)
    {
        NightModeEnabled = night ? 1 : 0;
        QApplication::setStyle(new ProgramStyle(QStyleFactory::create(styleName_)));
        QApplication::setPalette(ModePalette(night));
    }
    ~ProgramLookScope()
    {
        QApplication::setStyle(QStyleFactory::create(styleName_));
        QApplication::setPalette(palette_);
        NightModeEnabled = night_;
    }
    ProgramLookScope(const ProgramLookScope &) = delete;
    ProgramLookScope &operator=(const ProgramLookScope &) = delete;

private:
    QString styleName_;
    QPalette palette_;
    quint8 night_;
};

// The box of the pixels of a check box's or radio button's mark that stand out from the window
// behind it: brighter or darker by more than `least` (perceived brightness 0..255). The mark is
// looked for left of the caption. An empty box: the mark cannot be told from the window.
inline QRect VisibleMark(QAbstractButton *button, int least = 40)
{
    const QImage image = button->grab().toImage();
    const auto brightness = [](QColor c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
    const double base = brightness(button->palette().color(button->backgroundRole()));
    const int right = std::min(image.width(), button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) + 3);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < right; ++x)
            if (std::abs(brightness(image.pixelColor(x, y)) - base) > least)
                box |= QRect(x, y, 1, 1);
    return box;
}
