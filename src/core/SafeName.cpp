#include "core/SafeName.h"

#include <QString>

bool IsSafeName(QStringView name)
{
    // "." names the folder itself: a set called that would take every file beside it. Dots inside
    // a name ("Game..bin", "Wait... (USA).nes") lead nowhere without a separator.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.isNull())
            return false;
    return true;
}

bool IsUsableSetName(QStringView name)
{
    if (!IsSafeName(name) || name.front() == u'[' || name.front() == u';' || name.front().isSpace()
        || name.back().isSpace())
        return false;
    // U+FEFF opening a list file reads back as a byte-order mark and is dropped; no name needs it.
    for (const QChar c : name)
        if (c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0xfeff)
            return false;
    return true;
}
