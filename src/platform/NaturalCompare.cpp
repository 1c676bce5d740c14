/*
 * Walks both texts side by side with an index for each, taking a whole digit run or a single code
 * unit per step, and returns at the first difference in value or letter. Weaker differences only
 * count once both texts are used up.
 */
#include "platform/NaturalCompare.h"

namespace {
bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}
}

int StrCmpLogical(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    int tieBreak = 0;   // the first difference in leading zeros, used only when all else is equal
    while (i < a.size() && j < b.size()) {
        const QChar ca = a[i], cb = b[j];
        if (IsAsciiDigit(ca) && IsAsciiDigit(cb)) {
            // Compare the digit runs by value without converting them, so any length works.
            qsizetype za = i, zb = j;
            while (za < a.size() && a[za] == u'0')
                ++za;
            while (zb < b.size() && b[zb] == u'0')
                ++zb;
            qsizetype ea = za, eb = zb;
            while (ea < a.size() && IsAsciiDigit(a[ea]))
                ++ea;
            while (eb < b.size() && IsAsciiDigit(b[eb]))
                ++eb;
            const qsizetype lenA = ea - za, lenB = eb - zb;
            // With the zeros skipped, the longer run is the larger number: "10" has two digits
            // against one for "9". Runs of zeros alone both have length 0 and go on as equal.
            if (lenA != lenB)
                return lenA < lenB ? -1 : 1;
            for (qsizetype k = 0; k < lenA; ++k)
                if (a[za + k] != b[zb + k])
                    return a[za + k] < b[zb + k] ? -1 : 1;
            if (tieBreak == 0 && (za - i) != (zb - j))
                tieBreak = (za - i) < (zb - j) ? -1 : 1;
            i = ea;
            j = eb;
            continue;
        }
        const char16_t fa = ca.toCaseFolded().unicode(), fb = cb.toCaseFolded().unicode();
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    // Leftover text outranks leading zeros: "a01" comes before "a1b", although its zero has set
    // tieBreak to 1.
    const qsizetype restA = a.size() - i, restB = b.size() - j;
    if (restA != restB)
        return restA < restB ? -1 : 1;
    if (tieBreak != 0)
        return tieBreak;
    return Sign(a.compare(b, Qt::CaseSensitive));
}
