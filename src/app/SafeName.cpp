/*
 * Refuses a name on a substring or a single character, so "a..b" fails too.
 */
#include "app/SafeName.h"

#include <QString>

bool IsSafeName(QStringView name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.isNull())
            return false;
    return true;
}
