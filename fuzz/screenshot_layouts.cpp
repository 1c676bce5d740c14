// screenshot_layouts.ini: every layout read from any file has categories in range and a size for
// each of its keys, and sizes saved and read again are the same.
#include "FuzzSupport.h"

#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "media/preview/ScreenshotLayouts.h"

// Treats the input as INI text and puts each layout through a load, a save and a second load, so
// both the reader's range limits and the writer's format are exercised by the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.LoadFromText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The window size varies with the input length, from 640 to 646 by 480 to 484; 12 bytes give
    // 645 by 482.
    const int width = 640 + int(size % 7), height = 480 + int(size % 5);
    for (int layout = 0; layout < ScreenshotLayoutCount; ++layout) {
        const ScreenshotLayoutSettings s = LoadScreenshotLayout(ini, layout, width, height);
        // Index 0 is not checked; -1 is accepted beside the categories 0 to 16.
        for (size_t panel = 1; panel < s.Category.size(); ++panel)
            fuzz::Check(s.Category[panel] >= -1 && s.Category[panel] < 17 && s.ConsoleCategory[panel] >= -1
                            && s.ConsoleCategory[panel] < 17,
                        "a category read lies in range");
        const auto tree = BuildLayoutTree(layout, s.Image2Enabled, s.Image3Enabled);
        for (const LayoutNode *split : LayoutSplits(*tree))
            fuzz::Check(s.Sizes.count(split->Key) == 1, "every shown split has a size");

        // The save works on a copy, so the next layout still loads from the unchanged input.
        IniFile saved;
        saved.LoadFromText(ini.ToText());
        SaveScreenshotLayout(saved, layout, s.Sizes, s.Category[1]);
        IniFile again;
        again.LoadFromText(saved.ToText());
        const ScreenshotLayoutSettings back = LoadScreenshotLayout(again, layout, width, height);
        fuzz::Check(back.Sizes == s.Sizes, "saved sizes read back as the same sizes");
        if (layout == 0 && s.Category[1] >= 0)
            fuzz::Check(back.Category[1] == s.Category[1], "the single layout's category survives a save");
    }
    return 0;
}
