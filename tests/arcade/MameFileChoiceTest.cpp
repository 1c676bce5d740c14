/*
 * Checks the choice of a file for a MAME run or an options editor. Choice builds a request for one
 * kind, and the tests ask whether its window may open, which folder and files it offers, and what
 * text a confirmed name becomes. The first two tests work on made-up paths, since they compare
 * text alone. The last one creates real files in a temporary folder, because candidates are listed
 * from disk.
 */
#include "arcade/MameFileChoice.h"

#include "common/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Without a list name the request is for an arcade game. With one, results such as recordings gain
// a sub-path of list and set name, for example nes/pacman/.
MameFileChoice Choice(int kind, const QString &list = QString())
{
    MameFileChoice c;
    c.kind = kind;
    c.hasGame = true;
    c.setName = "pacman";
    c.softwareList = list;
    // Has no closing slash, unlike the two folders below. The candidates test also passes its
    // folder this way and expects the slash to be supplied.
    c.inputFolder = "/home/u/.mame/inp";
    c.stateFolder = "/home/u/.mame/sta/";
    c.recordingRoot = "/zv/arcade/snap/multimedia_files/";
    return c;
}

} // namespace

TEST(MameFileChoice, ConfirmedNameTakesTheShapeOfItsKind)
{
    struct Case {
        int kind;
        const char *list;
        const char *typed;
        const char *result;
    };
    // Wave results are full paths below recordingRoot, while mng and avi results start at its last
    // folder. With the list nes, "tune" becomes recordingRoot plus nes/pacman/tune.wav, but
    // "run.wav" as an avi becomes multimedia_files/nes/pacman/run.avi. A wrong extension is
    // replaced, not kept in front of the new one.
    const Case cases[] = {
        {MameFilePlaybackInput, "", "best.inp", "best.inp"},
        {MameFileRecordInput, "", "take2", "take2"},
        {MameFileRecordInput, "nes", "take2.inp", "nes/pacman/take2.inp"},
        {MameFileSaveState, "", "1.sta", "1"},
        {MameFileSaveState, "nes", "1.sta", "1"},
        {MameFileRecordWave, "", "tune.mng", "/zv/arcade/snap/multimedia_files/tune.wav"},
        {MameFileRecordWave, "nes", "tune", "/zv/arcade/snap/multimedia_files/nes/pacman/tune.wav"},
        {MameFileRecordMng, "", "run", "multimedia_files/run.mng"},
        {MameFileRecordAvi, "nes", "run.wav", "multimedia_files/nes/pacman/run.avi"},
        {MameFileEffectOverlay, "nes", "scanlines.png", "scanlines.png"},
        {MameFileFontMain, "", "ui.bdf", "ui"},
        {MameFileFontCustom, "", "Terminus 12.bdf", "Terminus 12"},
        {MameFileBgfxShadowMask, "", "aperture.png", "aperture.png"},
        // Only names of the listed folder are taken.
        {MameFileRecordInput, "", "../../.bashrc", ""},
        {MameFileRecordInput, "", "sub/take", ""},
        {MameFileRecordInput, "", "   ", ""},
        {MameFileRecordInput, "..", "take", "take"},   // a list name that is no plain name gives no sub-path
    };
    for (const Case &c : cases) {
        const MameFileChoice choice = Choice(c.kind, QString::fromLatin1(c.list));
        EXPECT_EQ(MameFileChoiceResult(choice, QString::fromLatin1(c.typed)), QString::fromLatin1(c.result))
            << "kind " << c.kind << " list '" << c.list << "' typed '" << c.typed << "'";
    }
}

TEST(MameFileChoice, OpensOnlyWithWhatItsKindNeeds)
{
    // One request is changed step by step, so the order of the checks matters: hasGame stays false
    // to the end, and optionText stays filled once set.
    MameFileChoice noGame = Choice(MameFileRecordInput);
    noGame.hasGame = false;
    EXPECT_FALSE(MameFileChoiceAllowed(noGame)) << "the run kinds need a game";
    noGame.kind = MameFileRunEffectOverlay;
    EXPECT_FALSE(MameFileChoiceAllowed(noGame));
    noGame.kind = MameFileHlslShadowMask;
    EXPECT_TRUE(MameFileChoiceAllowed(noGame)) << "the editors' kinds open from the default options too";
    noGame.kind = MameFileFontMain;
    EXPECT_FALSE(MameFileChoiceAllowed(noGame)) << "a font needs its folder text";
    noGame.optionText = "fonts";
    EXPECT_TRUE(MameFileChoiceAllowed(noGame));
    // The folder text is still set from the font check, so the refusal comes from the kind itself.
    noGame.kind = 33;
    EXPECT_FALSE(MameFileChoiceAllowed(noGame));
    EXPECT_EQ(MameFileChoiceCaption(MameFilePlaybackInput), "Run Game and Playback Input");
    EXPECT_EQ(MameFileChoiceCaption(MameFileFontCustom), "Select an User Interface Font File");
}

TEST(MameFileChoice, CandidatesComeFromTheKindsFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    WriteFile(root + "inp/nes/pacman/b.inp", "x");
    // The upper-case extension must match too, while notes.txt must be left out.
    WriteFile(root + "inp/nes/pacman/A.INP", "x");
    WriteFile(root + "inp/nes/pacman/notes.txt", "x");
    WriteFile(root + "inp/pacman.inp", "x");   // not in the game's folder of a list game
    WriteFile(root + "art/one.png", "x");
    WriteFile(root + "art/skip.jpg", "x");
    WriteFile(root + "emu/artwork/two.png", "x");
    WriteFile(root + "emu/fonts/small.bdf", "x");
    WriteFile(root + "emu/mame", "");

    MameFileChoice input = Choice(MameFilePlaybackInput, "nes");
    input.inputFolder = root + "inp";
    EXPECT_EQ(MameFileChoiceFolder(input), root + "inp/nes/pacman/");
    EXPECT_EQ(MameFileChoiceCandidates(input), QStringList({root + "inp/nes/pacman/A.INP", root + "inp/nes/pacman/b.inp"}));

    MameFileChoice art = Choice(MameFileHlslShadowMask);
    art.exePath = root + "emu/mame";
    // One entry may hold several folders joined by semicolons. The middle one gives "artwork",
    // which resolves to emu/artwork beside the emulator, and a folder that was never created. The
    // first folder comes again at the end, yet one.png is expected once.
    art.artworkFolders = {root + "art", "artwork;" + root + "missing", root + "art"};
    EXPECT_EQ(MameFileChoiceCandidates(art), QStringList({root + "art/one.png", root + "emu/artwork/two.png"}))
        << "relative folders from the emulator's, missing and repeated folders add nothing";

    MameFileChoice font = Choice(MameFileFontMain);
    font.exePath = root + "emu/mame";
    font.optionText = "fonts";
    EXPECT_EQ(MameFileChoiceCandidates(font), QStringList({root + "emu/fonts/small.bdf"}));
    EXPECT_TRUE(MameFileChoiceCandidates(Choice(MameFileNone)).isEmpty());
}
