#include "appearance/ProgramStyle.h"

#include "core/Globals.h"

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (UltraHD4KMode) {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight: return 22;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 23;
        default: break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
