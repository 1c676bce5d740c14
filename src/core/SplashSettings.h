#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The look of the status window, kept in ini_files/splash.ini, section [Splash]. Colours are
// Windows colour values (0x00BBGGRR).
struct SplashSettings {
    bool EnableAlternateLogoFile = false;
    bool EnableTextsAlternateLayout = false;
    bool ShowTextShadows = true;
    bool TextShadow_OneColor = true;
    quint32 TitleTextColor = 65535;          // yellow
    quint32 MessageTextColor = 16777215;     // white
    quint32 TimerTextColor = 65280;          // lime
    quint32 SoftwareTextColor = 16776960;    // aqua
    quint32 VersionInfoTextColor = 16777215;
    quint32 TextShadowColorAll = 0;
    quint32 TitleShadowColor = 0;
    quint32 MessageShadowColor = 0;
    quint32 TimerShadowColor = 0;
    quint32 SoftwareShadowColor = 0;
    quint32 VersionInfoShadowColor = 0;
    int TextShadowDistance = 1;
    int TextShadowDistance_4K = 3;
    int VersionInfoPositionX = 6;
    int VersionInfoPositionY = 228;
    int VersionInfoPositionX_4K = 32;
    int VersionInfoPositionY_4K = 456;
    int VersionInfoPositionX_4Kx2 = 70;
    int VersionInfoPositionY_4Kx2 = 698;
    bool UltraSize_4Kx2 = false;
    int ProgressBarColorScheme = 1;   // "Desert"
    quint32 ProgressBarCustomBackTop = 13036799;
    quint32 ProgressBarCustomBackDown = 16777215;
    quint32 ProgressBarCustomBackBorder = 22144;
    quint32 ProgressBarCustomBarTop = 10215167;
    quint32 ProgressBarCustomBarDown = 31671;

    bool operator==(const SplashSettings &) const = default;
};

// The three sizes of the status window's picture: normal, large screen, large screen doubled.
enum SplashSize { SplashSizeNormal = 0, SplashSize4K = 1, SplashSize4Kx2 = 2 };

// Missing file or keys: the defaults. A value outside what the settings panel gives its key
// (or a colour that is none) takes the default and is noted in `outOfRange` as "[section] key=value".
SplashSettings ReadSplashSettings(const QString &fileName, QStringList *outOfRange = nullptr);
// Writes every key anew. Refuses (false, file untouched) when the file is read-only or the write fails.
bool WriteSplashSettings(const QString &fileName, const SplashSettings &settings);

// The version text's stored position and the shadow distance for one size.
int &VersionPositionX(SplashSettings &s, SplashSize size);
int &VersionPositionY(SplashSettings &s, SplashSize size);
int &ShadowDistance(SplashSettings &s, SplashSize size);
void ResetVersionPosition(SplashSettings &s, SplashSize size);
void ResetTextColors(SplashSettings &s);

// Colours of the progress bar: background top and bottom, border, bar top and bottom.
struct ProgressBarColors {
    quint32 BackTop, BackDown, BackBorder, BarTop, BarDown;
};
inline constexpr int ProgressSchemeCount = 13;
inline constexpr const char *ProgressSchemeNames[ProgressSchemeCount] = {
    "Custom Colors", "Desert", "Grass", "Silver", "Sky", "Rose", "Sun", "Hackers", "Night", "Velvet", "Metal",
    "Violet", "Toxic"};
// The colours of a built-in scheme (1..12), or the custom colours of the settings for 0.
ProgressBarColors ProgressSchemeColors(int scheme, const SplashSettings &custom);

// The bar's next position for done of total: nothing for a total of 0 or 1, otherwise the
// nearest whole percent (a half to the even neighbour), never going backwards from current.
std::optional<int> StatusProgressForCount(int current, qint64 done, qint64 total);
