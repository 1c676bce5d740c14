#pragma once

#include "media/preview/PreviewSearch.h"

#include <QStringList>

#include <functional>
#include <vector>

// What the archive indexes are built for: the categories the current layout shows and the
// software lists of the loaded games.
struct ImageIndexRequest {
    std::vector<int> ArcadeCategories;       // categories in use for arcade games
    std::vector<int> ConsoleCategories;      // for console, computer and software-list games
    std::array<bool, 9> ArcadeSystems{};     // [1..8]: the system has games and an emulator
    QStringList SoftwareLists;               // MAME's software lists to index
};

// The archive about to be listed, for the progress panel.
enum ImageIndexFamily { IndexFamilyArcade = 0, IndexFamilySoftwareList = 1, IndexFamilySL = 2, IndexFamilyConsole = 3 };
struct ImageIndexStep {
    ImageIndexFamily Family = IndexFamilyArcade;
    int System = 0;                          // the ArcadeSystem, or the console system (console family)
    int Category = 0;
    QString SoftwareList;                    // the software-list family's list
    QString Archive;                         // the archive's path
};
using ImageIndexProgress = std::function<void(const ImageIndexStep &)>;

struct ImageIndexBuildReport {
    QStringList Unreadable;                  // archives that exist but could not be listed
    int Listed = 0;                          // archives listed (not taken from the old indexes)
};

// Finds and lists the picture archives of every family: "<default>.zip" in an emulator's
// category folders, "<list>.zip" or "<list>/<list>.zip" and "<default>_sl.zip" in MAME's, and
// "<default>.zip" of a console system. An archive unchanged since `previous` listed it is taken
// from there. Runs on the user-interface thread while loads go on: they keep their own copy.
// progress, when given, hears of each archive before it is listed (not of those taken over).
std::shared_ptr<const ImageZipIndexes> BuildImageZipIndexes(const ImageIndexRequest &request,
                                                            const PreviewSearchTables &tables,
                                                            const ImageZipIndexes *previous,
                                                            ImageIndexBuildReport *report = nullptr,
                                                            const ImageIndexProgress &progress = {});
