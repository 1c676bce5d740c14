/*
 * Turns table indexes and stored status numbers into captions, folder names, icon names and words.
 * Each lookup checks its index before touching a table and answers a bad one with an empty string,
 * or with -1 where a category number is asked for, so callers need not check first.
 */
#include "core/SharedTables.h"

#include <iterator>

namespace {

template <std::size_t N>
QString WordAt(const char *const (&table)[N], int index)
{
    // N is taken from the array itself, so a word appended to a table is in range without a change
    // here.
    return index >= 0 && index < int(N) ? QString::fromLatin1(table[index]) : QString();
}

bool IsLayout(int layout) { return layout >= 0 && layout < ScreenshotLayoutCount; }

}   // namespace

QString GetImageCategoryDefaultFolder(int category)
{
    return category >= 0 && category < ImageCategoryCount ? QString::fromLatin1(ImageCategoryTable[category].DefaultFolder)
                                                          : QString();
}

QString GetImageCategoryCaption(int category)
{
    return category >= 0 && category < ImageCategoryCount ? QString::fromLatin1(ImageCategoryTable[category].DisplayName)
                                                          : QString();
}

QString GetLayoutName(int layout)
{
    return IsLayout(layout) ? QString::fromLatin1(ScreenshotLayoutTable[layout].Name) : QString();
}

QString GetLayoutIconName(int layout, int kind)
{
    if (!IsLayout(layout))
        return {};
    const QString stem = QString::fromLatin1(ScreenshotLayoutTable[layout].IconStem);
    switch (kind) {
    case 0: return stem + QStringLiteral(".ico");
    case 1: return stem + QStringLiteral(".png");
    default: return stem;
    }
}

int GetLayoutDefaultCategory(int layout, int panel)
{
    if (layout == 0)
        return 1;   // the single panel answers for any panel number
    if (!IsLayout(layout) || panel < 1 || panel > 4)
        return -1;
    // Panels count from 1, the array from 0: layout 3, panel 3 reads entry 2, category 3. For
    // layout 1, panel 3 the table itself holds the -1.
    return ScreenshotLayoutTable[layout].DefaultCategory[panel - 1];
}

// The shift puts a stored -1 on the empty first word; screen type 1 reads entry 2, "Vector".
QString ScreenTypeName(int value) { return WordAt(ScreenTypeNames, value + 1); }
QString OrientationName(int value) { return WordAt(OrientationNames, value + 1); }
QString StatusName(int value) { return WordAt(StatusNames, value + 1); }
QString SupportName(int value) { return WordAt(SupportNames, value + 1); }
// No shift: this table has no empty first word, so -1 falls outside it and gives an empty string.
QString ScanModeName(int value) { return WordAt(ScanModeNames, value); }
