/*
 * Carries panel categories, panel switches and category colours between memory and their INI
 * files. A LayoutCategorySet starts with the defaults of both its category sets, and loading then
 * replaces the slots of the panels each layout has. Saving layouts only changes the IniFile passed
 * in, while saving the appearance loads, changes and writes its file in one call. The range report
 * runs the same loader on a throwaway set, so both judge a value alike.
 */
#include "media/preview/ImageSettingsFiles.h"

#include "core/DisplaySettings.h"
#include "core/IniFile.h"
#include "media/preview/ScreenshotLayouts.h"

int LayoutPanelCount(int layout) { return layout <= 0 ? 1 : layout <= 2 ? 2 : layout <= 8 ? 3 : 4; }

LayoutCategorySet::LayoutCategorySet()
{
    for (int l = 0; l < ScreenshotLayoutCount; ++l) {
        SetDefaults(l, false);
        SetDefaults(l, true);
    }
}

void LayoutCategorySet::SetDefaults(int layout, bool console)
{
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return;
    LayoutCategoryRecord &r = Layouts[size_t(layout)];
    for (int p = 1; p <= 4; ++p) {
        // Slots past the layout's last panel get -1: layout 1 has two panels, so its slots 3 and 4
        // become -1. Slot 0 is not touched, as panels count from 1.
        const int def = p <= LayoutPanelCount(layout) ? GetLayoutDefaultCategory(layout, p) : -1;
        (console ? r.ConsoleCategory : r.Category)[size_t(p)] = def;
    }
}

int StoredLayoutCategory(int value, int defaultCategory)
{
    // Just the low byte counts, so -1, 255 and 511 all give 1. This has to come before the range
    // test, which would turn them into the panel's default.
    if ((value & 0xFF) == 0xFF)
        return 1;
    return value >= 0 && value < ImageCategoryCount ? value : defaultCategory;
}

namespace {

// A stored category as StoredLayoutCategory reads it; any other value outside 0..16 is noted.
int ReadLayoutCategory(const IniFile &ini, const QString &section, const QString &key, int def, QStringList *outOfRange)
{
    const int value = ini.ReadInteger(section, key, def);
    // Tested on the plain value first, because the ranged read would note 255 in outOfRange and
    // return the default.
    if ((value & 0xFF) == 0xFF)
        return StoredLayoutCategory(value, def);
    return ReadIntegerInRange(ini, section, key, def, 0, ImageCategoryCount - 1, outOfRange);
}

}   // namespace

void LoadLayoutCategories(LayoutCategorySet &set, const IniFile &ini, QStringList *outOfRange)
{
    set.UseCustomCategoryConsoleComputer =
        ReadFlagInRange(ini, QStringLiteral("settings"), QStringLiteral("UseCustomCategoryConsoleComputer"), false, outOfRange);
    for (int l = 0; l < ScreenshotLayoutCount; ++l) {
        const QString section = GetLayoutName(l);
        LayoutCategoryRecord &r = set.Layouts[size_t(l)];
        // Slots beyond the panel count keep what the set already held. A key missing from the file
        // gives the layout's default, not the set's earlier value.
        for (int p = 1; p <= LayoutPanelCount(l); ++p) {
            const int def = GetLayoutDefaultCategory(l, p);
            r.Category[size_t(p)] = ReadLayoutCategory(ini, section, QStringLiteral("image%1_category").arg(p), def, outOfRange);
            r.ConsoleCategory[size_t(p)] =
                ReadLayoutCategory(ini, section, QStringLiteral("image%1conscomp_category").arg(p), def, outOfRange);
        }
        // Layouts from 9 on have no panel switches, so their two flags stay as the caller passed
        // them.
        if (l >= 1 && l <= 8)
            r.Image2Enabled = ReadFlagInRange(ini, section, QStringLiteral("image2_enabled"), true, outOfRange);
        if (l >= 3 && l <= 8)
            r.Image3Enabled = ReadFlagInRange(ini, section, QStringLiteral("image3_enabled"), true, outOfRange);
    }
}

void SaveLayoutCategories(const LayoutCategorySet &set, IniFile &ini)
{
    ini.WriteInteger(QStringLiteral("settings"), QStringLiteral("UseCustomCategoryConsoleComputer"),
                     set.UseCustomCategoryConsoleComputer ? 1 : 0);
    for (int l = 0; l < ScreenshotLayoutCount; ++l) {
        const QString section = GetLayoutName(l);
        const LayoutCategoryRecord &r = set.Layouts[size_t(l)];
        const auto write = [&](const QString &key, int value) { ini.WriteInteger(section, key, value); };
        if (l >= 1)
            write(QStringLiteral("visible"), r.Visible ? 1 : 0);
        // The panel count keeps the -1 of unused slots out of the file. Layout 2 writes panels 1
        // and 2 of both sets and the image2 switch; layout 12 writes four panels of both sets and
        // no switch.
        const int panels = LayoutPanelCount(l);
        write(QStringLiteral("image1_category"), r.Category[1]);
        if (panels >= 2)
            write(QStringLiteral("image2_category"), r.Category[2]);
        if (panels >= 3)
            write(QStringLiteral("image3_category"), r.Category[3]);
        if (panels >= 4) {
            write(QStringLiteral("image4_category"), r.Category[4]);
            write(QStringLiteral("image4conscomp_category"), r.ConsoleCategory[4]);
        }
        if (l >= 1 && l <= 8)
            write(QStringLiteral("image2_enabled"), r.Image2Enabled ? 1 : 0);
        if (l >= 3 && l <= 8)
            write(QStringLiteral("image3_enabled"), r.Image3Enabled ? 1 : 0);
        write(QStringLiteral("image1conscomp_category"), r.ConsoleCategory[1]);
        if (panels >= 2)
            write(QStringLiteral("image2conscomp_category"), r.ConsoleCategory[2]);
        if (panels >= 3)
            write(QStringLiteral("image3conscomp_category"), r.ConsoleCategory[3]);
    }
}

bool SaveCategoryAppearance(const ImageAppearance &a, const QString &iniFile, bool night)
{
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    for (int c = 0; c < ImageCategoryCount; ++c) {
        const QString id = QString::fromLatin1(ImageCategoryTable[c].IdKey);   // the keys the reader takes
        // The colours go to the section of the given mode and the other mode's are not written,
        // whereas the enabled keys below go to Category in both modes.
        ini.WriteInteger(night ? QStringLiteral("NightMode") : QStringLiteral("Category"), id + QStringLiteral("_bkcolor"),
                         a.BackgroundColor[size_t(c)]);
        if (c != 1)
            ini.WriteInteger(QStringLiteral("Category"), id + QStringLiteral("_enabled"), a.Enabled[size_t(c)] ? 1 : 0);
    }
    return ini.UpdateFile();
}

QStringList ScreenshotLayoutsOutOfRange(const IniFile &ini)
{
    QStringList outOfRange;
    LayoutCategorySet set;
    LoadLayoutCategories(set, ini, &outOfRange);
    // Layout 0 is left out, as a single panel has no split. The sizes read are discarded, and a
    // missing key counts as 0, which is in range.
    for (int l = 1; l < ScreenshotLayoutCount; ++l) {
        const auto tree = BuildLayoutTree(l);
        for (const LayoutNode *split : LayoutSplits(*tree))
            ReadIntegerInRange(ini, GetLayoutName(l), split->Key, 0, 0, MaxLayoutSize, &outOfRange);
    }
    return outOfRange;
}
