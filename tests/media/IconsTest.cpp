// Icon files, the icon lists of the interface and the per-game icon lookup.
#include "media/MediaFixtures.h"

#include "core/FileLookup.h"
#include "core/Globals.h"
#include "media/icons/GameIcons.h"
#include "media/icons/IcoFile.h"
#include "media/icons/ProgramIcons.h"
#include "common/RecordedMessages.h"

#include <gtest/gtest.h>

namespace {

QImage Solid(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The two lists run in parallel, one storage for each size. An empty storage list leaves the
// choice to BuildIcoData, which is enough for tests that look at nothing but colours.
QByteArray Ico(const QList<int> &sizes, const QList<IcoStorage> &storage, QColor colour = Qt::green)
{
    QList<QImage> images;
    for (int s : sizes)
        images << Solid(s, colour);
    return BuildIcoData(images, storage);
}

// The lookups work from remembered folder listings, so the folder's entry is dropped after each
// write. The key is the path up to and including its last slash: "/x/a/f.ico" drops "/x/a/".
void WriteIco(const QString &path, QColor colour = Qt::green, const QList<int> &sizes = {16, 32})
{
    WriteFile(path, Ico(sizes, {}, colour));
    InvalidateFolderListing(path.left(path.lastIndexOf('/') + 1));
}

// The centre stays inside the picture even when a small image sits in a larger cell: 16 pixels
// centred in 48 cover 16 to 31, and the centre is 24.
QColor CentreColour(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

}   // namespace

// ---- ICO files ----------------------------------------------------------------------------------

TEST(IcoFile, ChoosesTheGameIconImageByWidthAndDepth)
{
    using S = IcoStorage;
    // expected is the index of the chosen entry. In the fifth row the 32-wide image loses because
    // it has 24 bits; the two 32-bit images are 16 and 24 wide, and the later one, index 2, wins.
    // The last row shows that the bar on 48-wide images gives way when there is nothing else.
    struct Case {
        const char *what;
        QList<int> sizes;
        QList<IcoStorage> storage;
        int listWidth;
        int expected;
    } cases[] = {
        {"48 list: the 48-wide image even at 24 bits", {16, 32, 48}, {S::Png, S::Png, S::Bitmap24}, 48, 2},
        {"48 list: 32-bit before 24-bit among 48-wide", {48, 48}, {S::Bitmap32, S::Bitmap24}, 48, 0},
        {"48 list without a 48: the last 32-bit image", {16, 32}, {S::Png, S::Png}, 48, 1},
        {"16 list: 48-wide images are not candidates", {48, 16}, {S::Png, S::Bitmap24}, 16, 1},
        {"32 list: the last image of the best class", {16, 32, 24}, {S::Bitmap32, S::Bitmap24, S::Bitmap32}, 32, 2},
        {"16 list with only 48-wide images still shows one", {48}, {S::Png}, 16, 0},
    };
    for (const Case &c : cases) {
        const auto file = ParseIcoFile(Ico(c.sizes, c.storage));
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(ChooseGameIconImage(file->Entries, c.listWidth), c.expected) << c.what;
    }
}

TEST(IcoFile, ReadsRealSizesAndDepthsAndDecodesBothStorages)
{
    // Sizes and storages are mixed on purpose: the entries must come back in file order, each with
    // its own depth. A PNG entry reports 32 bits.
    const auto file = ParseIcoFile(Ico({16, 48, 32}, {IcoStorage::Bitmap24, IcoStorage::Png, IcoStorage::Bitmap32}, Qt::blue));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Entries.size(), 3);
    EXPECT_EQ(file->Entries[0].BitDepth, 24);
    EXPECT_EQ(file->Entries[1].BitDepth, 32);
    EXPECT_TRUE(file->Entries[1].Png);
    EXPECT_EQ(file->Entries[2].Width, 32);
    for (int i = 0; i < 3; ++i) {
        const QImage image = DecodeIcoImage(*file, i);
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(CentreColour(image), QColor(Qt::blue)) << i;
    }
}

TEST(IcoFile, CentresA32PixelImageInA48Cell)
{
    // The 32-pixel image is chosen and kept at its size, not stretched. The margin is (48 - 32) /
    // 2 = 8, so the picture covers pixels 8 to 39, and 7 and 40 are transparent.
    const QImage cell = GameIconFromData(Ico({16, 32}, {}, Qt::red), 48);
    ASSERT_EQ(cell.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(cell.pixel(7, 7)), 0);
    EXPECT_EQ(cell.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(cell.pixelColor(39, 39), QColor(Qt::red));
    EXPECT_EQ(qAlpha(cell.pixel(40, 40)), 0);
}

TEST(IcoFile, DamagedFilesGiveNoIconAndNeverCrash)
{
    const QByteArray good = Ico({16, 32}, {IcoStorage::Bitmap32, IcoStorage::Png});
    EXPECT_TRUE(ParseIcoFile(good));
    // Every truncation, and entries pointing past the end, read as "no icon".
    for (qsizetype n = 0; n < good.size(); n += 7)
        EXPECT_TRUE(GameIconFromData(good.left(n), 16).isNull()) << n;
    QByteArray badOffset = good;
    // The file header takes 6 bytes, and the image offset is the last field of a 16-byte directory
    // entry, bytes 12 to 15, lowest byte first. Setting the first and last of them gives an offset
    // above 0x7F000000, far past the end yet still positive as a signed number.
    badOffset[6 + 12] = char(0xFF);
    badOffset[6 + 15] = char(0x7F);
    EXPECT_FALSE(ParseIcoFile(badOffset));
    EXPECT_TRUE(GameIconFromData(QByteArray("not an icon at all"), 16).isNull());
    QByteArray badBitmap = Ico({16}, {IcoStorage::Bitmap32});
    // With a single entry the image starts at 6 + 16 = 22, and the bitmap header keeps its width 4
    // bytes in. The bytes read 0x7FFFFFFF, the largest signed value, where arithmetic on the width
    // could overflow.
    badBitmap.replace(22 + 4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));   // width far too large
    EXPECT_TRUE(GameIconFromData(badBitmap, 16).isNull());
}

// Both storages stop at the same side; a larger image makes the file no icon.
TEST(IcoFile, ImagesLargerThanAnIconAreRefused)
{
    // The limit is 1024 for each side, not a number of pixels: 1025 by 1 is refused although it
    // holds very few. Both directions are tried, so a check on the width alone would not pass.
    const struct {
        IcoStorage storage;
        int width, height;
        bool read;
    } cases[] = {
        {IcoStorage::Png, 1024, 1, true},       {IcoStorage::Png, 1025, 1, false},
        {IcoStorage::Png, 1, 1025, false},      {IcoStorage::Bitmap32, 1024, 1, true},
        {IcoStorage::Bitmap32, 1025, 1, false}, {IcoStorage::Bitmap32, 1, 1025, false},
    };
    for (const auto &c : cases) {
        QImage image(c.width, c.height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const auto file = ParseIcoFile(BuildIcoData({image}, {c.storage}));
        ASSERT_EQ(file.has_value(), c.read) << int(c.storage) << ' ' << c.width << 'x' << c.height;
        if (!file)
            continue;
        // The width in an ICO directory entry is a single byte and cannot hold 1024, so the value
        // has to come from the image's own header.
        EXPECT_EQ(file->Entries[0].Width, c.width);
        if (c.storage == IcoStorage::Png) {
            EXPECT_EQ(DecodeIcoImage(*file, 0).size(), QSize(c.width, c.height));
        }
    }
    // A PNG header that claims a huge image, whatever its data.
    QByteArray forged = Ico({16}, {IcoStorage::Png});
    // In a PNG the width and height follow the 8-byte signature and the 8 bytes of chunk length
    // and type, highest byte first; here each becomes 65536. The length 8 must be passed because
    // the text starts with a zero byte, where a plain C string would end.
    forged.replace(22 + 16, 8, QByteArray("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    EXPECT_FALSE(ParseIcoFile(forged));
}

// ---- Interface icons ----------------------------------------------------------------------------

TEST(ProgramIcons, StandardIndexesStayWhenFilesAreMissing)
{
    QTemporaryDir dir;
    const QString root = dir.path() + '/';
    ProgramFolderScope scope(root);
    const std::vector<IconFileRef> files = StandardIconFiles();
    ASSERT_EQ(files.size(), size_t(StandardIconCount));
    for (size_t i = 0; i < files.size(); ++i) {
        // The slots are fixed by index, so a missing file has to leave a gap and not move the
        // later icons up.
        if (i == 5 || i == 60)   // one status icon and one system icon are missing
            continue;
        // The index goes into the red part of the colour, so a slot that shows its neighbour's
        // icon fails the check.
        const QColor colour = i == 123 ? QColor(Qt::magenta) : QColor(int(i), 100, 100);
        WriteIco(files[i].Folder + files[i].Name, colour, {16});
    }
    MissingIconFiles missing;
    missing.Collect(files[5].Folder + files[5].Name);   // another window asked before the report
    StandardIconSet set;
    set.Load(IconLoadOptions{}, missing);
    for (int size : StandardIconSizes) {
        // The count stays whole in every size even with two files missing; slot 5 gives a null
        // icon, and slot 6 still shows the colour of file 6.
        EXPECT_EQ(set.Count(size), StandardIconCount);
        EXPECT_TRUE(set.Icon(5, size).isNull());
        EXPECT_EQ(CentreColour(set.Icon(123, size).toImage()), QColor(Qt::magenta)) << size;
        EXPECT_EQ(CentreColour(set.Icon(6, size).toImage()), QColor(6, 100, 100)) << size;
    }
    // File 5 was collected by hand and again by the load, which also looks for it in several
    // sizes. It still makes one line, and file 60 makes the other.
    EXPECT_EQ(missing.Lines().size(), 2);
    EXPECT_TRUE(std::is_sorted(missing.Lines().begin(), missing.Lines().end()));
    // Taking the text also empties the list, which the next line checks.
    EXPECT_TRUE(missing.TakeReportText().contains(files[60].Name));
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(ProgramIcons, ADamagedStandardIconIsReportedWhenTheSetLoads)
{
    // The pictures are decoded when first shown, but a file that is no icon is reported with the
    // rest at load time, every size, and keeps its slot empty.
    QTemporaryDir dir;
    const QString root = dir.path() + '/';
    ProgramFolderScope scope(root);
    const std::vector<IconFileRef> files = StandardIconFiles();
    for (size_t i = 0; i < files.size(); ++i)
        WriteIco(files[i].Folder + files[i].Name, QColor(int(i), 100, 100), {16});
    // The file is overwritten under its own name, so it is found like the others and fails only
    // when its contents are read.
    QFile damaged(files[7].Folder + files[7].Name);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not an icon");
    damaged.close();
    MissingIconFiles missing;
    StandardIconSet set;
    set.Load(IconLoadOptions{}, missing);
    // The six sizes that fail are gathered into one line for the file, with the file's name at its
    // end.
    ASSERT_EQ(missing.Lines().size(), 1);
    const QString line = missing.Lines().front();
    for (const char *size : {"(16x16)", "(24x24)", "(32x32)", "(48x48)", "(68x68)", "(128x128)"})
        EXPECT_TRUE(line.contains(QLatin1String(size))) << size;
    EXPECT_TRUE(line.endsWith(files[7].Name));
    for (int size : StandardIconSizes) {
        EXPECT_TRUE(set.Icon(7, size).isNull());
        EXPECT_EQ(CentreColour(set.Icon(8, size).toImage()), QColor(8, 100, 100)) << size;
    }
    // The loop above made pictures in all sizes, for the damaged slot too, and the list must not
    // have grown through it.
    EXPECT_EQ(missing.Lines().size(), 1) << "showing the pictures adds nothing";
}

TEST(ProgramIcons, MissingFilesAreReportedOnceAndOnlyWhenThereAreAny)
{
    // With the hook cleared the report goes out as a user message, which is what RecordedMessages
    // catches. The old hook is put back at the end of the test.
    const auto savedHook = std::exchange(MissingFilesReportHook(), nullptr);
    // The shared list outlives a single test, so it is emptied first; otherwise the check that
    // nothing is reported could fail on leftovers.
    SharedMissingIconFiles().TakeReportText();   // whatever earlier tests left
    RecordedMessages recorded;
    ReportMissingFiles();
    EXPECT_TRUE(recorded.messages.isEmpty()) << "nothing missing";

    // Collected in the wrong order on purpose: the text expected below names a.ico before b.ico.
    SharedMissingIconFiles().Collect("/icons/b.ico");
    SharedMissingIconFiles().Collect("/icons/a.ico");
    ReportMissingFiles();
    ReportMissingFiles();
    // Two reports were asked for and one message came: the first took the lines, and the second
    // found nothing to tell.
    ASSERT_EQ(recorded.messages.size(), 1) << "the report empties the list";
    const UserMessage &m = recorded.messages[0];
    EXPECT_TRUE(m.Runs.isEmpty());
    EXPECT_EQ(m.ExtraText, "    The following files are missing, frontend icons will not be displayed correctly:"
                           "\r\n\r\n/icons/a.ico\r\n/icons/b.ico");
    EXPECT_EQ(m.Caption + "|" + m.Title, "Error|File not found.");
    EXPECT_EQ(m.IconKind, MessageIconError);
    EXPECT_EQ(m.Mode, MessageModeClose);
    MissingFilesReportHook() = savedHook;
}

TEST(ProgramIcons, AlternateFolderIsUsedWhenAskedAndPresent)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + '/');
    const QString folder = IconFolders::GamesListIcons();
    WriteIco(folder + "MAMEParent.ico", Qt::green);
    WriteIco(folder + "alternate/MAMEParent.ico", Qt::red);
    IconLoadOptions alternate;
    alternate.AlternateIcons = true;
    MissingIconFiles missing;
    // The name is given without its extension here and with it in the next call, and both reach
    // the same file.
    EXPECT_EQ(CentreColour(LoadProgramIcon("MAMEParent", folder, {32, 32}, OverlayNone, alternate, &missing)), QColor(Qt::red));
    EXPECT_EQ(CentreColour(LoadProgramIcon("MAMEParent.ico", folder, {32, 32}, OverlayNone, IconLoadOptions{}, &missing)),
              QColor(Qt::green));
    // The option stays on while the alternate file goes. The normal icon takes its place, and
    // since an icon was found, nothing is added to the missing list. The listing must be dropped
    // by hand because QFile::remove does not go through the test's own writer.
    QFile::remove(folder + "alternate/MAMEParent.ico");
    InvalidateFolderListing(folder + "alternate/");
    EXPECT_EQ(CentreColour(LoadProgramIcon("MAMEParent", folder, {32, 32}, OverlayNone, alternate, &missing)), QColor(Qt::green));
    EXPECT_TRUE(missing.IsEmpty());
    // The extension is looked for inside the name, in either letter case, and not just at its end:
    // "x.ICO.bak" is left as it is.
    EXPECT_EQ(WithIcoExtension("x.ICO.bak"), QString("x.ICO.bak"));
    EXPECT_EQ(WithIcoExtension("x"), QString("x.ico"));
}

// Program icons and game icons name their files through the one helper: a name that already
// carries ".ico" keeps it, any other name (a dotted one too) gets it.
TEST(ProgramIcons, IconFileNamesGetTheirExtensionOnce)
{
    const struct { const char *name, *file; } cases[] = {
        {"puckman", "puckman.ico"},
        {"puckman.ico", "puckman.ico"},
        {"Info.ICO", "Info.ICO"},
        {"sf2.v2", "sf2.v2.ico"},
        {"neogeo", "neogeo.ico"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithIcoExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.file)) << c.name;
}

TEST(ProgramIcons, LightModeRecoloursTheBottomBandAndOverlaysGoOnTop)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + '/');
    const QString filters = IconFolders::ToolBarFilters();
    WriteIco(filters + "f.ico", Qt::white, {48});
    QImage mark(48, 48, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    // A single blue pixel on a clear picture: it shows that the overlay was drawn, while the rest
    // of the icon keeps its own colours for the checks on the bottom band.
    mark.setPixelColor(1, 1, Qt::blue);
    WriteFile(IconFolders::OverlayIcons() + "toolbar_overlay_light.ico", BuildIcoData({mark}));
    IconLoadOptions light;
    light.NightMode = false;
    const QImage tall = LoadProgramIcon("f", filters, {48, 48}, OverlayPlain, light);
    // For an icon 48 high the band starts at row 43, where white turns black; row 42 is the last
    // one untouched.
    EXPECT_EQ(tall.pixelColor(10, 42), QColor(Qt::white));
    EXPECT_EQ(tall.pixelColor(10, 43), QColor(Qt::black));
    EXPECT_EQ(tall.pixelColor(1, 1), QColor(Qt::blue));   // the overlay
    const QImage low = LoadProgramIcon("f", filters, {30, 24}, OverlayPlain, light);
    EXPECT_EQ(low.pixelColor(15, 23), QColor(Qt::white));   // 24 high: never recoloured
    const QImage night = LoadProgramIcon("f", filters, {48, 48}, OverlayPlain, IconLoadOptions{});
    EXPECT_EQ(night.pixelColor(10, 47), QColor(Qt::white));   // no dark overlay file, no recolouring
    // The start row grows with the height, 100 for an icon 128 high, and -1 means that the icon
    // has no band at all.
    EXPECT_EQ(RecolourStartRow(128), 100);
    EXPECT_EQ(RecolourStartRow(24), -1);
}

TEST(ProgramIcons, MediaAndToolBarChoices)
{
    // Several hints can name the media, and the rows show which one counts. The value 15 alone
    // leads to icon 20, and the third field set to 1 leads to 22, but the flag in the seventh row
    // overrules both and gives 15, the same icon as a query with no hint at all.
    struct Case {
        MediaIconQuery q;
        int index;
    } cases[] = {
        {{-1, false, 0, -1, "cdrom", "psx"}, 20},   {{-1, false, 0, -1, "cart1", "nes"}, 16},
        {{-1, false, 0, -1, "odd", "VGMPlay"}, 24},  {{-1, false, 1, -1, "", ""}, 22},
        {{-1, false, 0, 15, "", ""}, 20},            {{-1, false, 0, 19, "", ""}, 21},
        {{-1, true, 1, 15, "", ""}, 15},             {{3, false, 0, -1, "", ""}, 17},
        {{0, false, 0, -1, "", ""}, 15},             {{-1, false, 0, -1, "", ""}, 15},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MediaTypeIconIndex(c.q), c.index) << c.q.Interface.toStdString() << c.q.MediaCode;

    // The number in the file name is one above the state: 0 gives "01" and 3 gives "04". State 0
    // also gets a different overlay from state 3.
    const ToolBarIconChoice all = ToolBarButtonIcon(ToolBarIconButton::HaveMiss, 0);
    EXPECT_EQ(all.Name, "filter3_01_listall.ico");
    EXPECT_EQ(all.Overlay, OverlayMulti);
    const ToolBarIconChoice roms = ToolBarButtonIcon(ToolBarIconButton::HaveMiss, 3);
    EXPECT_EQ(roms.Name, "filter3_04_missroms.ico");
    EXPECT_EQ(roms.Overlay, OverlayPlain);
    EXPECT_EQ(SystemIconShownIndex(-1, false), 122);
    EXPECT_EQ(SystemIconShownIndex(-1, true), 123);
    // 20 is not the width of a standard list, and -1 says so instead of picking the nearest one.
    EXPECT_EQ(StandardListForWidth(20), -1);
}

// ---- Game icons ---------------------------------------------------------------------------------

TEST(GameIcons, LookupOrderFollowsTheOptions)
{
    // The fields run: system, type, set, parent, driver, BIOS and software list. The types used in
    // these queries are 1 for the clone and 3 for the device.
    const GameIconQuery clone{1, 1, "pacmanf", "puckman", "pacman.cpp", "", ""};
    const GameIconQuery neo{1, 0, "mslug", "", "neogeo.cpp", "neogeo", ""};
    const GameIconQuery device{1, 3, "z80", "", "z80.cpp", "", ""};
    GameIconOptions defaults;
    GameIconOptions noClone;
    noClone.ShowCloneIcons = false;
    GameIconOptions none;
    none.ShowCloneIcons = none.ShowParentIcons = false;
    GameIconOptions forceBios;
    // Forcing the BIOS also brings in the driver option here. For mslug both lead to "neogeo",
    // which must appear once in the candidates.
    forceBios.ForceGameBiosIcons = true;
    forceBios.ShowGameDriverIcons = true;
    GameIconOptions deviceSet;
    deviceSet.DeviceSetIcon = true;
    deviceSet.ShowGameBiosIcons = true;
    // The names are in the order they are tried. A forced BIOS or driver goes ahead of the game's
    // own name, while one that is merely shown comes after it, as in the last row. With both the
    // clone and parent options off, even a game without a parent gets no candidates.
    struct Case {
        GameIconQuery q;
        GameIconOptions o;
        QStringList names;
    } cases[] = {
        {clone, defaults, {"pacmanf", "puckman"}},
        {clone, noClone, {"puckman"}},
        {clone, none, {}},
        {neo, forceBios, {"neogeo", "mslug"}},
        {neo, [] { GameIconOptions o; o.ForceGameDriverIcons = true; return o; }(), {"neogeo", "mslug"}},
        {{1, 0, "pacman", "", "pacman.cpp", "", ""}, none, {}},
        {device, deviceSet, {"z80", "deviceset"}},
        {{1, 0, "mslug", "", "neogeo.cpp", "", ""}, [] { GameIconOptions o; o.ShowGameDriverIcons = true; return o; }(),
         {"mslug", "neogeo"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GameIconCandidates(c.q, c.o), c.names) << c.q.SetName.toStdString();
}

TEST(GameIcons, FoldersArchivesAndSubfolders)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/";
    const QString b = dir.path() + "/b/";
    WriteIco(a + "icons/pacman.ico", Qt::red);
    WriteIco(b + "PacMan.ICO", Qt::green);       // the letter case of a downloaded pack
    WriteIco(a + "dice/pong.ico", Qt::blue);
    WriteIco(b + "megadriv/sonic.ico", Qt::yellow);
    WriteFile(a + "broken.ico", "garbage");
    // "galaga.ico" lies in a folder inside the archive and is still found by its bare name.
    // "bad.ico" is listed in the archive, but its contents are no icon.
    MakeStoredZip(b + "icons.zip", {{"sub/galaga.ico", Ico({16}, {}, Qt::cyan)}, {"bad.ico", QByteArray("x")}});
    MakeStoredZip(a + "nes/icons.zip", {{"smb.ico", Ico({16}, {}, Qt::darkRed)}});
    WriteFile(b + "snes.zip", "not a zip");

    // Quotes around an entry are removed, and the relative "b" is completed from the last argument
    // because the middle one is empty. Each folder comes back with a closing slash.
    const QStringList folders = ParseGameIconFolders("\"" + a + "\";b", QString(), dir.path() + '/');
    ASSERT_EQ(folders, QStringList({a, b}));
    const GameIconSources sources(folders, true, {"nes", "snes", "../x"});
    // The two are b's "icons.zip" and the one under "nes/" in a. "snes.zip" has the right name but
    // is no archive, so it does not count.
    EXPECT_EQ(sources.ArchiveCount(), 2);
    const GameIconOptions o;
    auto colour = [&](GameIconQuery q) { return CentreColour(sources.Resolve(q, o, 16)); };
    // The folders themselves are tried before their "icons/" sub-folders, so the green file in b
    // wins although a comes first in the list.
    EXPECT_EQ(colour({1, 0, "pacman", "", "", "", ""}), QColor(Qt::green));    // b before icons/ of a
    EXPECT_EQ(colour({6, 0, "pong", "", "", "", ""}), QColor(Qt::blue));       // DICE sub-folder
    EXPECT_EQ(colour({1, 44, "sonic", "", "", "", "megadriv"}), QColor(Qt::yellow));
    EXPECT_EQ(colour({1, 0, "galaga", "", "", "", ""}), QColor(Qt::cyan));     // only in icons.zip
    EXPECT_EQ(colour({1, 44, "smb", "", "", "", "nes"}), QColor(Qt::darkRed));
    // "smb" is only in the archive of the nes list; the same set asked for with that list was
    // found just above.
    EXPECT_TRUE(sources.Resolve({1, 0, "smb", "", "", "", ""}, o, 16).isNull());   // not in the general archive
    EXPECT_TRUE(sources.Resolve({1, 0, "bad", "", "", "", ""}, o, 16).isNull());
    EXPECT_TRUE(sources.Resolve({1, 0, "broken", "", "", "", ""}, o, 16).isNull());
    // Joined to either folder, this name would reach the existing red "pacman.ico", so the null
    // result shows that the name itself is refused.
    EXPECT_TRUE(sources.Resolve({1, 0, "../a/icons/pacman", "", "", "", ""}, o, 16).isNull());
    // Closing is not final: the next lookup opens the archive again on its own.
    sources.CloseArchives();
    EXPECT_EQ(colour({1, 0, "galaga", "", "", "", ""}), QColor(Qt::cyan));     // reopens
    // When the middle argument is given it is the base, and the last one is not used: "." becomes
    // that folder itself, and "icons" a folder below it.
    EXPECT_EQ(ParseGameIconFolders(".;icons", "/opt/mame", "/p/"), QStringList({"/opt/mame/", "/opt/mame/icons/"}));
}

// The games list's icon cache remembers games without an icon and, past its budget, drops the
// icons shown longest ago, never the one just looked at.
TEST(GameIcons, CacheKeepsMissesAndStaysWithinItsBudget)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    // Pixels at 4 bytes each, the key at 2 bytes a letter, and a fixed 96: 1024 + 4 + 96 = 1124.
    // The budget of three and a half such entries is 3934, so a fourth icon, at 4496 in all,
    // pushes exactly one out.
    const qsizetype one = 16 * 16 * 4 + 2 * 2 + 96;   // a 16-pixel picture under a two-letter key
    GameIconCache cache(3 * one + one / 2);
    for (const char *key : {"k1", "k2", "k3"})
        cache.Insert(QString::fromLatin1(key), icon);
    QPixmap found;
    // Finding an icon counts as showing it. Without this call k1 would be the oldest, and the next
    // insert would drop it instead of k2.
    EXPECT_TRUE(cache.Find(QStringLiteral("k1"), &found));   // k1 is now the most recent
    cache.Insert(QStringLiteral("k4"), icon);
    EXPECT_TRUE(cache.Find(QStringLiteral("k1"), &found));
    EXPECT_FALSE(found.isNull());
    EXPECT_FALSE(cache.Find(QStringLiteral("k2"), &found)) << "the least recently shown goes first";
    EXPECT_TRUE(cache.Find(QStringLiteral("k4"), &found));
    EXPECT_LE(cache.Bytes(), 3 * one + one / 2);
    // A null picture records that the game has no icon. Find then returns true with a null
    // picture, which differs from the false it gives for a key it does not hold, so the caller
    // need not search the folders again.
    cache.Insert(QStringLiteral("no"), QPixmap());
    EXPECT_TRUE(cache.Find(QStringLiteral("no"), &found));
    EXPECT_TRUE(found.isNull());
}
