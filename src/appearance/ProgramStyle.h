#pragma once

#include <QProxyStyle>

// The program's style over the platform's. In the large-screen mode the plain check boxes and
// radio buttons, and the check marks of lists, take the large marks the program's own check boxes
// and radio buttons have (22 and 23 pixels), so that no mark stays small beside 16-point text.
// On a dark window (Night Mode) it draws those marks itself: the platform's outline is a shade of
// the window colour and all but vanishes there, so an unticked box or radio button could not be
// seen. Its marks have a frame between the window and its text colours, the control's fill, and
// the tick or dot in the text colour.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
