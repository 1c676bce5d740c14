/*
 * Loads and saves the main window's settings, which are spread over several INI files, and shows
 * one message for emulator option files that failed. Each part has its own load or save function,
 * and the code here fixes their order and passes them the file paths. Saving carries on after a
 * failure and gathers the names of the files that were not written.
 */
#include "app/MainSettings.h"

#include "app/DataPaths.h"
#include "app/IniFile.h"
#include "app/uMessageBox.h"
#include "appearance/ThemeState.h"

#include <QFileInfo>

void LoadMainSettings(MainSettingsState &state, QSize screen, bool uhd4k, bool night)
{
    const QString filters = GetGamesFiltersIniFile();
    LoadAllGamesFilterSettings(state.Filters, filters, uhd4k);
    LoadSingleBackgroundColor(state.Images, GetImageCategoryIniFile(), night, false);
    LoadImageCategoryAppearance(state.Images, GetImageCategoryIniFile(), GetScreenshotLayoutsIniFile(), night, false);
    LoadSingleLayoutImageCategory(state.Images, GetScreenshotLayoutsIniFile());
    // Comes last because it is handed the filters, which must already be loaded by the first call.
    LoadMainIni(state.Main, GetMainIniFile(), screen, &state.Filters);
}

SettingsSaveResult SaveMainSettings(const MainSettingsState &state, bool all, bool uhd4k, bool night)
{
    SettingsSaveResult result;
    // Several saves go to the same file, so a name is added once: if the thumbnails and the system
    // filters both fail, the filters file appears a single time. A failed save does not stop those
    // after it.
    const auto check = [&](bool ok, const QString &file) {
        if (!ok && !result.FailedFiles.contains(file))
            result.FailedFiles << file;
    };
    check(SaveSingleBackgroundColor(state.Images, GetImageCategoryIniFile(), night), GetImageCategoryIniFile());
    check(SaveMainIni(state.Main, GetMainIniFile(), uhd4k), GetMainIniFile());
    const QString filters = GetGamesFiltersIniFile();
    check(SaveThumbnailSettings(state.Filters, filters), filters);
    // Without all, changed system, quick and miscellaneous filters stay in memory, and the result
    // says nothing about them.
    if (all) {
        check(SaveSystemFilters(state.Filters, filters), filters);
        check(SaveQuickSystemFilters(state.Filters, filters), filters);
        check(SaveGamesFilters(state.Filters, filters), filters);
    }
    return result;
}

// All failures share one box, whose text is put together piece by piece between PrepareMessageBox
// and ShowMessageBox.
void ShowMameIniFailures(const QList<MameIniFailure> &failures)
{
    if (failures.isEmpty())
        return;
    PrepareMessageBox(false);
    for (int i = 0; i < failures.size(); ++i) {
        // The blank line goes between entries, so the first one starts at the top of the box.
        if (i > 0)
            AddMessageBoxText(QStringLiteral("\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("    ") + failures[i].Title + QStringLiteral("\r\n"), ThemePalette[0], 1,
                          QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral("File: "));
        AddMessageBoxText(failures[i].ExePath + QStringLiteral("\r\n"), ThemePalette[2]);
        AddMessageBoxText(QString::fromLatin1(MameIniFailureText), ThemePalette[7], 1, QStringLiteral("default"), -1,
                          0, MessageStyleItalic);
    }
    ShowMessageBox(QString::fromLatin1(MameIniFailureCaption), QString::fromLatin1(MameIniFailureTitle), -1,
                   MessageIconError, 0, 2);
}
