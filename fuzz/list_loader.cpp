// The whole list loader over one arcade list and its companion files. The input holds the files
// one after the other, each ended by a line "#--": the games list, its status list, its ROMs
// list, its device sets and a category file.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "catalogue/GamesListLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const files[] = {"arcade/games/mame.zv", "arcade/games/mame.zvstatus",
                                        "arcade/games/mame.zvrom", "arcade/games/mame_devicesets.ini",
                                        "arcade/filters/catver.ini"};
    const std::vector<QByteArray> parts = fuzz::SplitParts(data, size, std::size(files));
    for (size_t i = 0; i < parts.size(); ++i)
        fuzz::WriteScratchFile(QString::fromLatin1(files[i]), parts[i]);
    ProgramFolder = fuzz::ScratchFolder();
    GamesListData list;
    GamesListLoadOptions options;
    options.GroupedView = size % 2 == 1;
    const GamesListLoadReport report = LoadGamesList(list, options);
    (void)report.ParseErrorText();
    for (const TEasyGameInfo &item : list.Items)
        (void)item.RomList.ToStringList();
    return 0;
}
