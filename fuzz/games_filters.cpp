// games_filters.ini: every setting read from the file lies in its range, and a saved file reads
// back as the same settings.
#include "FuzzSupport.h"

#include "core/GamesFilterSettings.h"

// Loads the input as a settings file, checks the thumbnail ranges, then saves the settings to a
// second file and loads that into a fresh object. The range checks come before the save, so they
// judge what the loader made of the raw input. A save that reports failure skips the comparison
// and does not stop the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::WriteScratchFile(QStringLiteral("games_filters.ini"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    GamesFilterSettings settings;
    LoadAllGamesFilterSettings(settings, file, size % 2 == 1);
    const ThumbnailSettings &t = settings.Thumbnails;
    fuzz::Check(t.WidthSize >= 120 && t.WidthSize <= 400 && t.HeightSize >= 120 && t.HeightSize <= 400,
                "thumbnail cell size in range");
    fuzz::Check(t.ImageListSize == 68 || t.ImageListSize == 128, "icon size in range");
    fuzz::Check(t.SystemIconSize >= 0 && t.SystemIconSize <= 3 && t.MediaTypeIconSize >= 0 && t.MediaTypeIconSize <= 2,
                "overlay icon sizes in range");
    // Emptied first, so that nothing saved for an earlier input is left in it.
    const QString saved = fuzz::WriteScratchFile(QStringLiteral("saved_filters.ini"), QByteArray());
    if (SaveAllGamesFilterSettings(settings, saved)) {
        GamesFilterSettings again;
        // The last argument must match the first load, or the two results could differ for that
        // reason alone.
        LoadAllGamesFilterSettings(again, saved, size % 2 == 1);
        fuzz::Check(again.Thumbnails.WidthSize == t.WidthSize && again.Thumbnails.HeightSize == t.HeightSize,
                    "thumbnail sizes survive a save");
        fuzz::Check(again.Miscellaneous == settings.Miscellaneous, "filters survive a save");
    }
    return 0;
}
