/*
 * Checks how the folders of check box and radio button icons are listed, filtered and loaded,
 * using temporary folders made by each test. Listing turns the sub-folders into a choice headed by
 * "Windows Theme" and picks the wanted set or a fallback. Loading puts each icon file into a fixed
 * slot in two sizes and reports the files that are missing. The mode-dependent load also fills
 * shared lists that outlive the call, and the last test leaves them empty.
 */
#include "core/Globals.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/TImageList.h"
#include "core/RefusedLinkWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Slot 4 at size 23 gives (40, 23, 200), so one pixel tells whether the right file and the right
// size arrived. The slot must not exceed 25, as a colour component ends at 255.
QImage Solid(int size, int slot)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(slot * 10, size, 200));   // slot and size readable back from the pixel
    return image;
}
}

TEST(CheckRadioIcons, SetListAndSelection)
{
    struct Case {
        const char *what;
        QStringList folders;
        QString wanted;
        QStringList items;
        int selected;
    };
    // The selected value is an index into items: 0 is "Windows Theme", and -1 means there is no
    // set to choose from. A wanted set that is gone falls back to "Night Mode 1 Black" if that
    // exists, otherwise to entry 0.
    const Case cases[] = {
        {"no sub-folder", {}, "Blue", {"Windows Theme"}, -1},
        {"wanted set", {"Blue", "Night Mode 1 Black"}, "Blue", {"Windows Theme", "Blue", "Night Mode 1 Black"}, 1},
        {"gone: the default set", {"Blue", "Night Mode 1 Black"}, "Gone",
         {"Windows Theme", "Blue", "Night Mode 1 Black"}, 2},
        {"gone, no default: first", {"Blue"}, "Gone", {"Windows Theme", "Blue"}, 0},
        {"a folder named Windows Theme is listed once", {"windows THEME", "Blue"}, "",
         {"Windows Theme", "Blue"}, 0},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        for (const QString &f : c.folders)
            QDir(dir.path()).mkdir(f);
        const CheckIconProfileList list = CheckIconsProfile(dir.path(), c.wanted);
        EXPECT_EQ(list.items, c.items) << c.what;
        EXPECT_EQ(list.selected, c.selected) << c.what;
        // Neither -1 nor 0 counts as custom; only an entry that stands for a real folder does.
        EXPECT_EQ(IsCustomCheckIconsProfile(list.selected), c.selected > 0) << c.what;
    }
    // A name that leads out of the sets' folder gives an empty path, as does the entry that has no
    // folder.
    EXPECT_TRUE(CheckIconSetFolder("../etc").isEmpty());
    EXPECT_TRUE(CheckIconSetFolder("Windows Theme").isEmpty());
    EXPECT_TRUE(CheckIconSetFolder("Blue").endsWith("resources/checkbox_radiobutton/Blue/"));
}

// The sets are folders of the program's own: in a folder others may write to, one another user made
// there, or their link to a folder, is no set to offer (root's own set there still is).
TEST(CheckRadioIcons, AnotherUsersFolderIsNoSet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's folders and links";
    QTemporaryDir dir, elsewhere;
    const QString sets = dir.path() + "/checkbox_radiobutton";
    ASSERT_TRUE(QDir().mkpath(sets + "/Blue"));
    // Mode 01777 lets everyone write to the folder, which is the condition under which the owner
    // of each entry matters.
    ASSERT_EQ(::chmod(QFile::encodeName(sets).constData(), 01777), 0);
    ASSERT_TRUE(QDir().mkpath(sets + "/Theirs"));
    ASSERT_EQ(::lchown(QFile::encodeName(sets + "/Theirs").constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), sets + "/Their Link"));
    // lchown changes the owner of the link itself; chown would follow it and change the folder it
    // points to.
    ASSERT_EQ(::lchown(QFile::encodeName(sets + "/Their Link").constData(), 65534, 65534), 0);
    // Discards reports left by earlier code, so that the check at the end can be met only by this
    // listing.
    TakeUntoldRefusedLinkWrites();
    const CheckIconProfileList list = CheckIconsProfile(sets, "Theirs");
    EXPECT_EQ(list.items, (QStringList{"Windows Theme", "Blue"}));
    EXPECT_EQ(list.selected, 0) << "the wanted set counts as gone";
    EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the user is told what was left out";
}

TEST(CheckRadioIcons, MissingFilesKeepEveryOtherIconInItsSlot)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    for (int slot = 0; slot < CheckRadioIconCount; ++slot) {
        if (slot == 3)
            continue;   // "checkbox_checked_disabled.ico" is missing
        // Each file holds three sizes, of which the loader has to pick 13 for the normal list and
        // 23 for the large one; 32 must not turn up in either.
        ASSERT_TRUE(SaveIconFile(folder + CheckRadioIconFiles[size_t(slot)],
                                 {Solid(13, slot), Solid(23, slot), Solid(32, slot)}));
    }
    const CheckRadioIconImages icons = LoadCheckIcons(folder);
    EXPECT_EQ(icons.missingFiles, QStringList{folder + "checkbox_checked_disabled.ico"});
    for (int slot = 0; slot < CheckRadioIconCount; ++slot) {
        if (slot == 3) {
            EXPECT_TRUE(icons.normal[3].isNull());
            continue;
        }
        const QImage normal = icons.normal[size_t(slot)].toImage();
        const QImage hd = icons.hd[size_t(slot)].toImage();
        ASSERT_EQ(normal.size(), QSize(13, 13)) << slot;
        ASSERT_EQ(hd.size(), QSize(23, 23)) << slot;
        EXPECT_EQ(QColor(normal.pixel(5, 5)), QColor(slot * 10, 13, 200)) << "slot " << slot;
        EXPECT_EQ(QColor(hd.pixel(5, 5)), QColor(slot * 10, 23, 200)) << "slot " << slot;
    }

    // Returns the missing files, one here, and fills the shared lists that the next lines read.
    EXPECT_EQ(LoadCheckIconsForMode(true, folder).size(), 1);
    EXPECT_EQ(SharedCheckRadioIcons().folder, folder);
    EXPECT_EQ(SharedCheckIconsList(false)->Count(), CheckRadioIconCount) << "the missing file keeps its slot";
    EXPECT_TRUE(SharedCheckIconsList(false)->Image(3).isNull());
    // Slot 4 directly follows the gap: had the lists closed up, it would hold the icon of slot 5
    // and read 50 instead of 40.
    EXPECT_EQ(QColor(SharedCheckIconsList(true)->Image(4).toImage().pixel(2, 2)), QColor(40, 23, 200));
    // With the mode off nothing is loaded and so nothing is missing. The lists can still be asked
    // for afterwards, but hold no pictures.
    EXPECT_TRUE(LoadCheckIconsForMode(false, folder).isEmpty());
    EXPECT_TRUE(SharedCheckRadioIcons().IsEmpty()) << "light mode empties the shared lists";
    EXPECT_EQ(SharedCheckIconsList(true)->Count(), 0);
}
