#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeImageFolders.h"
#include "core/SharedTables.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// videopreview.ini: video folders and the external media player.
struct VideoPreviewSettings {
    std::array<QString, ArcadeSystemCount> ArcadeVideoFolders;   // 1..8
    std::array<QString, 67> ConsoleVideoFolders;                 // 1..66
    QString MediaPlayerFile;
    QString MediaPlayerParameters = QStringLiteral("%1");        // "%1" stands for the video
    QString DummyVideoParameters;
    bool VideoPreviewEnabled = true;
    bool VideoAutoPlay = false;
    bool VideoParentGame = false;
    bool PlayDummyVideo = false;
    bool operator==(const VideoPreviewSettings &) const = default;
};

// "" gives "%1"; a template without "%1" gets "%1 " in front; the first "%1" in double quotes
// loses them (the video becomes one argument anyway).
QString NormalizePlayerTemplate(const QString &parameters);
// The player's arguments for one video: the template is split into arguments first, then
// "%1" is filled in, so a path with blanks or quotes stays one argument.
QStringList MediaPlayerArguments(const QString &parameters, const QString &videoFile);
QString FirstPathOfList(const QString &text);
// The player that runs when none is set (found on the PATH by the video preview).
inline constexpr const char *DefaultMediaPlayerName = "mpv";
// The key of the player's parameters in [Parameters]: the player's file name, that of the
// default player when none is set.
QString MediaPlayerParametersKey(const QString &mediaPlayerFile);

// Nothing happens when the file is missing or empty. Here and in the readers below, a value
// outside what the program gives its key takes the key's default and is noted in `outOfRange`
// as "[section] key=value".
void LoadVideoPreviewSettings(VideoPreviewSettings &settings, const QString &iniFile, bool readAll,
                              bool readParameters, bool readDummy, QStringList *outOfRange = nullptr);
// False (nothing written) when the file is read-only or cannot be written.
bool SaveVideoPreviewSettings(const VideoPreviewSettings &settings, const QString &iniFile);

// sysimagefolders_arcade.ini, or for MAME and HBMAME their own "ui.ini" when it exists and is
// not empty. The snapshot folder of MAME-like systems comes from their option file instead.
bool LoadArcadeImageFolders(ArcadeImageFolders &folders, const ArcadeEmulatorRegistry &registry,
                            const QString &iniFile, bool readFolders, bool readIcons, bool rebuildLists);
// Rewrites only the lines of MAME's "ui.ini" whose folder the user changed (folders differs from
// before, the folders as the program had them), each exactly as given, in the file a save of it
// writes; answers false when a file that had to be written could not be.
bool SaveArcadeImageFolders(const ArcadeImageFolders &folders, const ArcadeImageFolders &before,
                            const ArcadeEmulatorRegistry &registry, const QString &iniFile, bool writeFolders,
                            bool writeIcons);

// sysgamecustomfont.ini / sysgamecustomfont_nightmode.ini
struct FontSpec {
    int Color = 0;          // Windows colour value
    QString Name;
    int Size = 9;
    int Style = 0;          // 1 bold, 2 italic, 4 underline, 8 strike-out
    bool operator==(const FontSpec &) const = default;
};
inline bool FontsEqual(const FontSpec &a, const FontSpec &b) { return a == b; }

struct GamesListFontSet {
    GamesListFontSet(bool night = false, bool uhd4k = false);
    FontSpec ParentGameFont;
    FontSpec CloneGameFont;
    FontSpec PreliminaryGameFont;
    FontSpec MissingRomsGameFont;
    FontSpec MissingRomsPreliminaryGameFont;
    FontSpec ListFont;                                  // "All Systems"
    std::array<std::optional<FontSpec>, 67> SystemFonts;   // 1..66, none where equal to ListFont
    // The font of a console system: its own or the list's.
    const FontSpec &SystemFont(int system) const;
    bool operator==(const GamesListFontSet &) const = default;
};

// The font of a games-list item by its font kind: 0 parent, 1 clone, 2 preliminary, 3 missing
// ROMs, 4 missing ROMs and preliminary, 100 + n console system n (its own font or the list's).
const FontSpec &GameItemFontSpec(const GamesListFontSet &fonts, int kind);

void LoadCustomFonts(GamesListFontSet &fonts, const QString &iniFile, bool night, bool uhd4k,
                     QStringList *outOfRange = nullptr);
bool SaveCustomFonts(GamesListFontSet &fonts, const QString &iniFile);

// image_category.ini and the visible layouts of screenshot_layouts.ini
struct ImageAppearance {
    std::array<int, ImageCategoryCount> BackgroundColor{};
    std::array<quint8, ImageCategoryCount> Enabled;
    int SingleBackgroundColor = 0;
    bool SingleBackgroundEnabled = false;
    std::array<quint8, ScreenshotLayoutCount> LayoutVisible;
    int SingleLayoutCategory = 1;
    ImageAppearance()
    {
        Enabled.fill(1);
        LayoutVisible.fill(1);
    }
};

void LoadSingleBackgroundColor(ImageAppearance &appearance, const QString &iniFile, bool night, bool colourOnly,
                               QStringList *outOfRange = nullptr);
bool SaveSingleBackgroundColor(const ImageAppearance &appearance, const QString &iniFile, bool night);
void LoadImageCategoryAppearance(ImageAppearance &appearance, const QString &iniFile, const QString &layoutsFile,
                                 bool night, bool coloursOnly, QStringList *categoryOutOfRange = nullptr,
                                 QStringList *layoutsOutOfRange = nullptr);
void LoadSingleLayoutImageCategory(ImageAppearance &appearance, const QString &layoutsFile,
                                   QStringList *outOfRange = nullptr);
