/*
 * Checks the settings that decide how games are shown: document tabs, video preview, image
 * folders, fonts and image colours. The tests write a small settings file, load it, change or save
 * the result, and read the file again with IniFile or byte by byte. Two rules recur: saving leaves
 * sections and lines it does not own as they were, and values equal to a default or left empty are
 * not always written. Image folders are the intricate case, since MAME's own ui.ini takes part
 * beside the program's INI and the save needs the folders as first loaded to tell what changed.
 */
#include "core/DisplaySettings.h"
#include "core/EmulatorOptionFiles.h"
#include "core/ExtrasSettings.h"
#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "common/LookupTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

} // namespace

TEST(ExtrasSettings, DocIndexParsingAndCleanInstall)
{
    struct Row {
        int position;
        const char *value;
        bool entry;
        int kind;
        bool shown;
    };
    // The first digit is the kind and the second is the shown flag, so "60" is kind 6, hidden.
    // Text that does not fit this form, such as "a1", "411" or nothing, falls back to the kind
    // equal to the position, shown. Well-formed values with kind 0 or 7 give no entry at all.
    const Row rows[] = {
        {3, "60", true, 6, false}, {3, "a1", true, 3, true}, {2, "411", true, 2, true},
        {1, "71", false, 0, false}, {1, "01", false, 0, false}, {5, "", true, 5, true},
    };
    for (const Row &r : rows) {
        GameDocumentEntry e;
        // When there is no entry the loop body must not look at the fields, so the return value is
        // checked first.
        ASSERT_EQ(ParseDocIndexValue(r.position, r.value, e), r.entry) << r.value;
        if (r.entry) {
            EXPECT_EQ(e.Kind, r.kind) << r.value;
            EXPECT_EQ(e.Shown, r.shown) << r.value;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("zv_extras.ini");
    WriteLookedUpFile(path, "[ImagesManager]\r\nScreenWidth=800\r\n[GameDocuments]\r\nDocIndex1=21\r\nDocIndex2=21\r\n"
                   "DocIndex3=60\r\nDocIndex4=91\r\nLayoutIndex=2\r\n");
    GameDocumentsSettings docs;
    LoadGameDocumentsSettings(docs, path);
    // The fourth value, 91, is dropped, and the missing fifth and sixth fall back to their
    // positions. That leaves five entries from six positions.
    EXPECT_EQ(docs.GameDocs, (QList<GameDocumentEntry>{{2, true}, {2, true}, {6, false}, {5, true}, {6, true}}))
        << "duplicates stay, an unknown kind adds nothing";
    EXPECT_EQ(docs.LayoutIndex, 2);
    docs.GameDocs.clear();
    // The settings are changed by the save itself: the cleared list is filled with its six default
    // entries, and DocIndex6 is then written as "61", kind 6 and shown.
    ASSERT_TRUE(SaveGameDocumentsSettings(docs, path));
    EXPECT_EQ(docs.GameDocs.size(), 6) << "an empty list is reset before saving";
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("ImagesManager", "ScreenWidth", 0), 800) << "other windows' sections stay";
    EXPECT_EQ(ini.ReadString("GameDocuments", "DocIndex6", ""), "61");

    CleanInstallOptions none;
    // All five options are set to zero explicitly, so the case does not depend on the defaults of
    // the struct.
    none.SelectArcadeEmulators = none.CreateArcadeGamesList = none.SelectConsoleComputerEmulators =
        none.SelectConsoleComputerGamesFolders = none.CreateConsoleComputerGamesList = 0;
    // False here reports that there was nothing to save. One ticked option is enough to make the
    // next save write the section.
    EXPECT_FALSE(SaveCleanInstallOptions(none, path));
    EXPECT_FALSE(IniFile(path).SectionExists("CleanInstall")) << "all unticked: nothing written";
    CleanInstallOptions some = none;
    some.CreateArcadeGamesList = 1;
    ASSERT_TRUE(SaveCleanInstallOptions(some, path));
    CleanInstallOptions back;
    LoadCleanInstallOptions(back, path);
    EXPECT_EQ(back.SelectArcadeEmulators, 0);
    EXPECT_EQ(back.CreateArcadeGamesList, 1);
}

TEST(VideoPreviewSettings, PlayerTemplateAndArguments)
{
    struct Row {
        const char *in, *out;
    };
    // A template without %1 gets it in front, because the player would otherwise receive no file.
    // Only the first quoted "%1" loses its quotes; the second one in the last row keeps them.
    const Row rows[] = {
        {"", "%1"},
        {"-play", "%1 -play"},
        {"-play %1", "-play %1"},
        {"\"%1\" -x \"%1\"", "%1 -x \"%1\""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(NormalizePlayerTemplate(r.in), r.out) << r.in;
    // The name holds spaces, quotes, a semicolon and a dollar sign, and must still reach the
    // player as one unchanged argument.
    const QString video = "/home/u/My Videos/Pac-Man \"99\"; $x.mp4";
    EXPECT_EQ(MediaPlayerArguments("--fullscreen \"%1\" --loop", video),
              (QStringList{"--fullscreen", video, "--loop"}));
    EXPECT_EQ(MediaPlayerArguments("", video), QStringList{video});

    QTemporaryDir dir;
    const QString path = dir.filePath("videopreview.ini");
    VideoPreviewSettings s;
    s.ArcadeVideoFolders[1] = "/videos/mame";
    s.ConsoleVideoFolders[48] = "/videos/atari";
    s.MediaPlayerFile = "/usr/bin/mpv";
    s.MediaPlayerParameters = "-play";
    s.VideoAutoPlay = true;
    ASSERT_TRUE(SaveVideoPreviewSettings(s, path));
    const IniFile ini(path);
    // The parameters are stored under the player's file name without its folder, and in the
    // normalized form: "-play" was set, "%1 -play" is written.
    EXPECT_EQ(ini.ReadString("Parameters", "mpv", ""), "%1 -play");
    // System 48 is spelled Atari400-800-XL as a key here, but its section in the font file is
    // "Atari 400/800/XL".
    EXPECT_EQ(ini.ReadString("Console/Computer Folders", "Atari400-800-XL", ""), "/videos/atari");
    EXPECT_FALSE(ini.ValueExists("Arcade Folders", "hbmame")) << "empty folders are not written";
    VideoPreviewSettings back;
    LoadVideoPreviewSettings(back, path, true, true, true);
    EXPECT_EQ(back.ArcadeVideoFolders[1], "/videos/mame");
    EXPECT_EQ(back.ConsoleVideoFolders[48], "/videos/atari");
    EXPECT_EQ(back.MediaPlayerParameters, "%1 -play");
    EXPECT_TRUE(back.VideoAutoPlay);
    EXPECT_TRUE(back.VideoPreviewEnabled);
}


// The player's parameters survive a save and a restart whichever player runs: the one the user
// set, kept under its own file name, or the default player when none is set.
TEST(VideoPreviewSettings, PlayerParametersKeptForEveryPlayer)
{
    const struct {
        const char *player, *key, *parameters;
    } rows[] = {
        {"", "mpv", "--vo=x11 %1"},
        {"/usr/bin/vlc", "vlc", "--play-and-exit %1"},
        {"/opt/players/mpv", "mpv", "--fs %1"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.player);
        // Each row needs a fresh file, because the first and the last row share the key "mpv" and
        // could otherwise read each other's parameters.
        QTemporaryDir dir;
        const QString path = dir.filePath("videopreview.ini");
        VideoPreviewSettings s;
        s.MediaPlayerFile = r.player;
        s.MediaPlayerParameters = r.parameters;
        ASSERT_TRUE(SaveVideoPreviewSettings(s, path));
        EXPECT_EQ(IniFile(path).ReadString("Parameters", r.key, ""), r.parameters);
        VideoPreviewSettings back;
        LoadVideoPreviewSettings(back, path, true, true, true);
        EXPECT_EQ(back.MediaPlayerFile, r.player);
        EXPECT_EQ(back.MediaPlayerParameters, r.parameters);
    }
}
TEST(ArcadeImageFolders, UiIniTakesPrecedenceForMame)
{
    QTemporaryDir dir;
    // This folder does not exist. It keeps the MAME configuration of the machine running the test
    // out of the result, so ui.ini can only be found beside the executable.
    SetLinuxMameConfigFolders({dir.path() + "/none/"});
    const QString exe = dir.path() + "/mame/mame";
    WriteLookedUpFile(exe, "");
    WriteLookedUpFile(dir.path() + "/mame/mame.ini", "rompath roms\n");
    // The cabinets line has a name but no value, and the titles line holds $HOME. Names are padded
    // so that values start after 26 characters, a layout that saving has to keep.
    const QByteArray ui = "#\r\n# UI SEARCH PATH OPTIONS\r\ncabinets_directory        \r\n"
                          "artwork_preview_directory \"artwork preview;artpreview\"\r\n"
                          "titles_directory          $HOME/titles\r\nicons_directory           myicons\r\n";
    WriteLookedUpFile(dir.path() + "/mame/ui.ini", ui);
    const QString iniPath = dir.filePath("sysimagefolders_arcade.ini");
    // The titles and icons keys clash with ui.ini on purpose, to show which file wins. The ZiNc
    // section has no such rival and is taken from here.
    const QByteArray iniText = "[MAME]\r\ntitles_directory=fromini\r\nicons_directory=iniicons\r\n"
                               "[ZiNc]\r\nflyers_directory=zflyers\r\n";
    WriteLookedUpFile(iniPath, iniText);
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = exe;

    ArcadeImageFolders folders;
    LoadArcadeImageFolders(folders, reg, iniPath, true, true, true);
    // Saving compares the edited folders with this copy to find the changed ones, so it must be
    // taken before any edit.
    const ArcadeImageFolders loaded = folders;
    EXPECT_EQ(folders.Table[1][4], "cabinets") << "an empty value is the category's folder";
    // Of the two folders in this value just "artpreview" is held, whereas "cabinets;cabdevs"
    // further down keeps both.
    EXPECT_EQ(folders.Table[1][8], "artpreview");
    EXPECT_EQ(folders.Table[1][0], QDir::homePath() + "/titles");
    EXPECT_EQ(folders.Lists[1][0], QStringList{QDir::homePath() + "/titles"});
    EXPECT_EQ(folders.IconsFolder, "myicons") << "MAME's icons come from ui.ini";
    EXPECT_EQ(folders.Table[8][3], "zflyers");
    // There is no titles key in the ZiNc section, so the category's own folder name is used.
    EXPECT_EQ(folders.Table[8][0], "titles");

    // Only the changed line of ui.ini is rewritten; the INI keeps its MAME section.
    folders.Table[1][2] = "mq";
    folders.Table[1][3] = "/data/flyers";
    // Saving succeeds although ui.ini has no marquees or flyers line. Missing lines are not added,
    // so the file stays the same byte for byte.
    ASSERT_TRUE(SaveArcadeImageFolders(folders, loaded, reg, iniPath, true, false));
    EXPECT_EQ(ReadFile(dir.path() + "/mame/ui.ini"), ui) << "no line of a changed folder exists in this ui.ini";
    WriteLookedUpFile(dir.path() + "/mame/ui.ini", ui + "flyers_directory          flyers\r\n");
    ASSERT_TRUE(SaveArcadeImageFolders(folders, loaded, reg, iniPath, true, true));
    // Once a flyers line exists it is rewritten in place, while the marquees change still has no
    // line to go to.
    EXPECT_EQ(ReadFile(dir.path() + "/mame/ui.ini"), ui + "flyers_directory          /data/flyers\r\n");
    const IniFile ini(iniPath);
    // The INI still says "fromini" although ui.ini supplied the titles folder, so saving must not
    // copy the winning value into it.
    EXPECT_EQ(ini.ReadString("MAME", "titles_directory", ""), "fromini");
    EXPECT_EQ(ini.ReadString("MAME", "icons_directory", ""), "iniicons");
    EXPECT_EQ(ini.ReadString("ZiNc", "flyers_directory", ""), "zflyers");

    // MAME's own ui.ini as "-createconfig" writes it.
    QFile uiFixture(QStringLiteral(ZV_TEST_DATA_DIR "/mame/createconfig_ui.ini"));
    ASSERT_TRUE(uiFixture.open(QIODevice::ReadOnly));
    const QByteArray realUi = uiFixture.readAll();
    WriteLookedUpFile(dir.path() + "/mame/ui.ini", realUi);
    ArcadeImageFolders fromMame;
    LoadArcadeImageFolders(fromMame, reg, iniPath, true, true, true);
    EXPECT_EQ(fromMame.Table[1][8], "artpreview");
    EXPECT_EQ(fromMame.Table[1][4], "cabinets;cabdevs");
    EXPECT_EQ(fromMame.Lists[1][4], (QStringList{"cabinets", "cabdevs"}));
    EXPECT_EQ(fromMame.Table[1][7], "pcb");
    EXPECT_EQ(fromMame.IconsFolder, "icons");
    // Passing the same folders twice means that nothing differs, so no line may be rewritten.
    ASSERT_TRUE(SaveArcadeImageFolders(fromMame, fromMame, reg, iniPath, true, true));
    EXPECT_EQ(ReadFile(dir.path() + "/mame/ui.ini"), realUi) << "unchanged folders leave MAME's file as it was";

    // Only the folders the user changed are written, each exactly as given: a folder the program
    // holds in another form than the file (here one entry short) is a line the user did not touch.
    ArcadeImageFolders held = fromMame;
    // These two values differ from the file but are equal in both arguments of the save. If saving
    // compared with the file instead, it would shorten the cabinets line and replace the icons
    // line.
    held.Table[1][4] = "cabinets";
    held.IconsFolder = "/usr/share/icons";
    ArcadeImageFolders applied = held;
    // The text is written with $HOME unexpanded, although loading expands it.
    applied.Table[1][2] = "$HOME/marquees;mq2";
    ASSERT_TRUE(SaveArcadeImageFolders(applied, held, reg, iniPath, true, true));
    QByteArray expected = realUi;
    const qsizetype marquees = expected.indexOf("marquees_directory");
    // A missing line would give position -1 and make the replacement below meaningless, so the
    // test stops here.
    ASSERT_GE(marquees, 0);
    const qsizetype end = expected.indexOf('\n', marquees);
    expected.replace(marquees, end - marquees, "marquees_directory        $HOME/marquees;mq2");
    EXPECT_EQ(ReadFile(dir.path() + "/mame/ui.ini"), expected);
    // The folder list is shared state, so the override is taken away again.
    SetLinuxMameConfigFolders({});
}

TEST(CustomFonts, SystemFontsEqualToTheListFontAreNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sysgamecustomfont.ini");
    // Each section gives just one property; the rest come from defaults. The Genesis section sets
    // a colour that matches the list font, so it describes no font of its own.
    WriteLookedUpFile(path, "[Parent Game]\r\nFontName=DejaVu Sans\r\n[Atari 400/800/XL]\r\nFontSize=14\r\n"
                   "[Genesis]\r\nFontColor=0\r\n");
    GamesListFontSet fonts;
    LoadCustomFonts(fonts, path, false, false);
    EXPECT_EQ(fonts.ListFont.Name, "DejaVu Sans") << "without All Systems the list takes the parent font";
    ASSERT_TRUE(fonts.SystemFonts[48].has_value());
    EXPECT_EQ(fonts.SystemFonts[48]->Size, 14);
    EXPECT_FALSE(fonts.SystemFonts[4].has_value()) << "equal to the list font";
    EXPECT_EQ(fonts.PreliminaryGameFont.Style, 8);
    ASSERT_TRUE(SaveCustomFonts(fonts, path));
    const IniFile ini(path);
    // The section was in the file when it was loaded, so saving has to remove it and not merely
    // skip it.
    EXPECT_FALSE(ini.SectionExists("Genesis"));
    EXPECT_EQ(ini.ReadInteger("Atari 400/800/XL", "FontSize", 0), 14);
    GamesListFontSet back;
    LoadCustomFonts(back, path, false, false);
    EXPECT_EQ(back.SystemFonts, fonts.SystemFonts);
    EXPECT_EQ(back.ListFont, fonts.ListFont);

    // No file is loaded here, so these are the built-in night colours. 16777215 is 0xFFFFFF,
    // white; 5263610 is 0x5050FA, a light red when the lowest byte is red.
    GamesListFontSet night(true, false);
    EXPECT_EQ(night.ParentGameFont.Color, 16777215);
    EXPECT_EQ(night.MissingRomsGameFont.Color, 5263610);
}

TEST(ImageAppearance, NightColoursAndCategoryFlags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("image_category.ini");
    // Night values are kept in two ways: the single background uses a key ending in _NightMode,
    // and the categories use a section of their own. The enabled flags in Category and NightMode
    // disagree on purpose, to show which one counts.
    WriteLookedUpFile(path, "[SingleBackground]\r\nEnabled=1\r\nColor=111\r\nColor_NightMode=222\r\n"
                   "[Category]\r\nimage_02_marquee_bkcolor=5\r\nimage_02_marquee_enabled=0\r\n"
                   "[NightMode]\r\nimage_02_marquee_bkcolor=9\r\nimage_02_marquee_enabled=1\r\n");
    const QString layouts = dir.filePath("screenshot_layouts.ini");
    // The section name itself contains brackets, so reading it must not stop at the first closing
    // one. Layout 1 has no section and therefore counts as visible.
    WriteLookedUpFile(layouts, "[Single]\r\nimage1_category=4\r\n[Dual [Layout 2]]\r\nvisible=0\r\n");
    for (bool night : {false, true}) {
        ImageAppearance a;
        LoadSingleBackgroundColor(a, path, night, false);
        LoadImageCategoryAppearance(a, path, layouts, night, false);
        EXPECT_EQ(a.SingleBackgroundColor, night ? 222 : 111);
        EXPECT_TRUE(a.SingleBackgroundEnabled);
        EXPECT_EQ(a.BackgroundColor[2], night ? 9 : 5);
        EXPECT_EQ(a.Enabled[2], 0) << "the enabled flags always come from Category";
        EXPECT_EQ(a.LayoutVisible[2], 0);
        EXPECT_EQ(a.LayoutVisible[1], 1);
    }
    ImageAppearance a;
    LoadSingleLayoutImageCategory(a, layouts);
    EXPECT_EQ(a.SingleLayoutCategory, 4);
    // The object still holds 4 from the load before, so a missing file must set the category back
    // to 1 and not leave it alone.
    LoadSingleLayoutImageCategory(a, dir.filePath("missing.ini"));
    EXPECT_EQ(a.SingleLayoutCategory, 1);
}
