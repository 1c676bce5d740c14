#pragma once

#include "core/ArcadeSystems.h"
#include "core/SharedTables.h"

#include <QString>
#include <QStringList>

#include <array>

// The image folders of each arcade emulator, one per image category, and for MAME (set 1) and
// HBMAME (set 2) the same folders split into lists. Owned by the main window.
struct ArcadeImageFolders {
    std::array<std::array<QString, ImageCategoryCount>, ArcadeSystemCount> Table;   // [system][category]
    std::array<std::array<QStringList, ImageCategoryCount>, 3> Lists;               // [set][category]
    QString IconsFolder = QStringLiteral("icons");   // the arcade icon set's folder

    ArcadeImageFolders()
    {
        for (auto &row : Table)
            for (int c = 0; c < ImageCategoryCount; ++c)
                row[size_t(c)] = QString::fromLatin1(ImageCategoryTable[c].DefaultFolder);
    }
    bool operator==(const ArcadeImageFolders &) const = default;
    // The set of lists of a MAME-like system: 1 for MAME, 2 for HBMAME, 0 for others.
    static int ListSet(int system)
    {
        return system == ArcadeSystemMame ? 1 : system == ArcadeSystemHbmame ? 2 : 0;
    }
};
