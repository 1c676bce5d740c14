#pragma once

#include <QProxyStyle>

// The program's style over the platform's. In the large-screen mode the plain check boxes and
// radio buttons, and the check marks of lists, take the large marks the program's own check boxes
// and radio buttons have (22 and 23 pixels), so that no mark stays small beside 16-point text.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
};
