// Favorites profiles and the special list: any file loads (damaged lines left out), a save reads
// back as the same lines, and a game added, a title set or a game removed survive a save.
#include "FuzzSupport.h"

#include "catalogue/FavoritesProfiles.h"

// Passes one profile file through a chain of FavoritesFile objects. Each later object loads what
// the one before it saved, so its checks see what reached the disk and not what was left in
// memory. The order is load and save, add and save, then remove and save, all on the same path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Odd input sizes run the titled form and even ones the untitled; every load below must use
    // the same value.
    const bool titled = size % 2 == 1;
    const QString path = fuzz::WriteScratchFile(QStringLiteral("favorites/profile.txt"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The scratch folder outlives a single input, so a file left by an earlier one would still be
    // here.
    QFile::remove(path + QStringLiteral(".bad"));
    FavoritesFile file;
    fuzz::Check(file.Load(path, titled), "an existing profile loads");
    (void)file.Title();
    const QStringList lines = file.Lines();
    fuzz::Check(file.Save(), "a loaded profile saves");

    FavoritesFile again;
    fuzz::Check(again.Load(path, titled), "a saved profile loads");
    fuzz::Check(again.Lines() == lines, "a saved profile reads back as the same lines");
    fuzz::Check(again.SkippedLines() == 0, "a saved profile holds no damaged line");

    const QString game = QStringLiteral("fuzzgame=mame");
    const bool added = again.Add(game);
    if (titled)
        again.SetTitle(QStringLiteral("Fuzz Title"));
    fuzz::Check(again.Save(), "a changed profile saves");
    FavoritesFile third;
    third.Load(path, titled);
    fuzz::Check(third.Contains(game), "an added game survives a save");
    if (titled)
        fuzz::Check(third.Title() == QStringLiteral("Fuzz Title"), "a set title survives a save");
    // Removal is tried only when Add reported a change.
    if (added) {
        fuzz::Check(third.Remove(game), "an added game can be removed");
        fuzz::Check(third.Save(), "a profile with a game removed saves");
        FavoritesFile fourth;
        fourth.Load(path, titled);
        fuzz::Check(!fourth.Contains(game), "a removed game stays removed");
    }
    (void)GetFavoritesProfileTitle(fuzz::ScratchFolder() + QStringLiteral("favorites/"), QStringLiteral("profile.txt"));
    return 0;
}
