/*
 * Loads and saves the settings files in groups and deals with damaged files and values out of
 * range. LoadMainSettings and DisplaySettingsOutOfRange collect bad values as report lines of the
 * form "file: [section] key=value"; DamagedSettingsMessage shows such lines and
 * RemoveReportedValues takes them apart again, so the form must stay the same in all of them. The
 * save functions go on after a failure and return the files that could not be written. Files with
 * binary content are recognised and copied aside by KeepDamagedSettingsFiles.
 */
#include "core/MainSettings.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/UserMessages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Puts the file's path before each value and skips a line already there, since two loaders can
// note the same value of one file, as happens with the screenshot layouts.
void AppendOutOfRange(QStringList &report, const QString &file, const QStringList &values)
{
    for (const QString &value : values) {
        const QString line = file + QStringLiteral(": ") + value;
        if (!report.contains(line))
            report << line;
    }
}

// The filters are loaded before the main INI because LoadMainIni asks them whether a quick system
// is set.
void LoadMainSettings(MainSettingsState &state, QSize screen, bool uhd4k, bool night)
{
    const QString filters = GetGamesFiltersIniFile();
    QStringList filtersOutOfRange;
    // Without games_filters.ini (the start could not write it), the filters older versions kept in
    // the main INI are still the user's: read there, as the start would have moved them.
    state.FiltersInMainIni = false;
    // A filters file that exists but cannot be read counts as missing here. The main INI is used
    // only if it really holds older filters; otherwise the normal load below runs, even without a
    // file.
    if (!(QFileInfo(filters).isFile() && ReachableForReading(filters)) && FileExistsNotEmpty(GetMainIniFile())) {
        const IniFile main(GetMainIniFile());
        if (HoldsOlderGamesFilters(main)) {
            IniFile older;
            // The old lines become an INI in memory, so the same loading rules and range notes
            // apply as for the separate file.
            older.LoadFromText(OlderGamesFiltersLines(main).join(QStringLiteral("\r\n")).toUtf8());
            LoadAllGamesFilterSettings(state.Filters, older, uhd4k, &filtersOutOfRange, &state.FiltersToCorrect);
            state.FiltersInMainIni = true;
        }
    }
    if (!state.FiltersInMainIni)
        LoadAllGamesFilterSettings(state.Filters, filters, uhd4k, &filtersOutOfRange, &state.FiltersToCorrect);
    QStringList categoryOutOfRange;
    QStringList layoutsOutOfRange;
    LoadSingleBackgroundColor(state.Images, GetImageCategoryIniFile(), night, false, &categoryOutOfRange);
    LoadImageCategoryAppearance(state.Images, GetImageCategoryIniFile(), GetScreenshotLayoutsIniFile(), night, false,
                                &categoryOutOfRange, &layoutsOutOfRange);
    LoadSingleLayoutImageCategory(state.Images, GetScreenshotLayoutsIniFile(), &layoutsOutOfRange);
    QStringList outOfRange;
    LoadMainIni(state.Main, GetMainIniFile(), screen, &state.Filters, &outOfRange);
    // Cleared so that loading again into the same state does not keep notes from the time before.
    state.OutOfRange.clear();
    AppendOutOfRange(state.OutOfRange, GetMainIniFile(), outOfRange);
    // The notes go under the file the filters were really read from, as RemoveReportedValues opens
    // the file a line names.
    AppendOutOfRange(state.OutOfRange, state.FiltersInMainIni ? GetMainIniFile() : filters, filtersOutOfRange);
    AppendOutOfRange(state.OutOfRange, GetImageCategoryIniFile(), categoryOutOfRange);
    AppendOutOfRange(state.OutOfRange, GetScreenshotLayoutsIniFile(), layoutsOutOfRange);
}

// Builds up to two blocks, one for each list that is not empty. With both empty only the caption
// and title remain, so the caller should check first.
UserMessage DamagedSettingsMessage(const QStringList &badCopies, const QStringList &outOfRange, const QString &caption)
{
    UserMessage message{.Caption = caption, .Title = QStringLiteral("Damaged settings files."),
                        .IconKind = MessageIconWarning};
    if (!badCopies.isEmpty()) {
        message.Add(QStringLiteral("These settings files are damaged (they hold binary data) and are read as "
                                   "defaults. A copy of each is kept beside it as \".bad\":\r\n"));
        for (const QString &file : badCopies)
            message.Add(file + QStringLiteral(".bad\r\n"), 2);
    }
    if (!outOfRange.isEmpty()) {
        // %1 becomes a blank line when the block on damaged files stands above, and nothing
        // otherwise.
        message.Add(QStringLiteral("%1These settings hold values outside their range and are read as their defaults:\r\n")
                        .arg(badCopies.isEmpty() ? QString() : QStringLiteral("\r\n")));
        for (const QString &value : outOfRange)
            message.Add(value + QStringLiteral("\r\n"), 2);
    }
    return message;
}

SettingsSaveResult SaveMainSettings(const MainSettingsState &state, bool all, bool night)
{
    SettingsSaveResult result;
    // Several saves below write the same filters file, so a file that fails more than once is
    // listed once.
    const auto check = [&](bool ok, const QString &file) {
        if (!ok && !result.FailedFiles.contains(file))
            result.FailedFiles << file;
    };
    check(SaveSingleBackgroundColor(state.Images, GetImageCategoryIniFile(), night), GetImageCategoryIniFile());
    // Night Mode lives in the process-wide flag (the menu, the message box and the guide switch
    // it); the loaded field is only its start value.
    MainIniSettings main = state.Main;
    main.NightModeEnabled = night ? 1 : 0;
    const QString filters = GetGamesFiltersIniFile();
    if (state.FiltersInMainIni) {
        // The move the start could not make: a whole games_filters.ini first, and only then may the
        // main INI lose what it held of them.
        const bool moved = SaveAllGamesFilterSettings(state.Filters, filters);
        // When the move failed, the main INI is read before SaveMainIni replaces it, so its old
        // filters can be copied into the new file. After a good move, nullptr lets them go.
        const IniFile older = moved ? IniFile() : IniFile(GetMainIniFile());
        check(SaveMainIni(main, GetMainIniFile(), moved ? nullptr : &older), GetMainIniFile());
        check(moved, filters);
        return result;
    }
    check(SaveMainIni(main, GetMainIniFile()), GetMainIniFile());
    check(SaveThumbnailSettings(state.Filters, filters), filters);
    // The thumbnails are written at each normal save; this group and the two below only when `all`
    // asks for it or the load marked the group for correction.
    if (all || state.FiltersToCorrect.SystemFilters)
        check(SaveSystemFilters(state.Filters, filters), filters);
    if (all || state.FiltersToCorrect.QuickSystemFilters)
        check(SaveQuickSystemFilters(state.Filters, filters), filters);
    if (all || state.FiltersToCorrect.GamesFilters)
        check(SaveGamesFilters(state.Filters, filters), filters);
    return result;
}

// Deletes reported values so that the next load finds no key and takes the default. Files that are
// missing or read-only are passed over and not returned as failed.
QStringList RemoveReportedValues(const QStringList &report, const QStringList &files)
{
    QStringList failed;
    for (const QString &file : files) {
        const QString prefix = file + QStringLiteral(": [");
        const bool reported = std::any_of(report.begin(), report.end(), [&](const QString &line) { return line.startsWith(prefix); });
        if (!reported || IniFile::IsReadOnly(file) || !QFileInfo(file).isFile())
            continue;
        IniFile ini(file);
        bool changed = false;
        for (const QString &line : report) {
            if (!line.startsWith(prefix))
                continue;
            // "[section] key=value"; a section name may hold brackets of its own.
            const QString note = line.mid(prefix.size());
            // For "[Images] LayoutIndex=99" the note is "Images] LayoutIndex=99": close is 6,
            // equals is 19, and the key is the 19 - 6 - 2 = 11 characters from position 8.
            // Searching for "=" after the bracket skips one inside the section name, and a value
            // may hold more of them.
            const qsizetype close = note.indexOf(QStringLiteral("] "));
            const qsizetype equals = note.indexOf(QLatin1Char('='), close + 2);
            if (close < 0 || equals < 0)
                continue;
            const QString section = note.left(close);
            const QString key = note.mid(close + 2, equals - close - 2);
            if (!ini.ValueExists(section, key) || ini.ReadString(section, key, QString()) != note.mid(equals + 1))
                continue;   // written since, or changed by hand
            ini.DeleteKey(section, key);
            changed = true;
        }
        // One write per file, after all its deletions, and none when nothing was deleted.
        if (changed && !ini.UpdateFile())
            failed << file;
    }
    return failed;
}

void LoadDisplaySettingsFiles(DisplaySettingsFiles &files, const ArcadeEmulatorRegistry &registry, bool night,
                              bool uhd4k)
{
    LoadVideoPreviewSettings(files.VideoPreview, GetVideoPreviewIniFile(false), true, true, true);
    LoadArcadeImageFolders(files.ImageFolders, registry, GetArcadeImageFoldersIniFile(), true, true, true);
    const QString nightFonts = GetCustomFontIniFile(true);
    // The night file is made whichever mode is on, and before the fonts are loaded below, so that
    // a night load finds it. It starts as a copy of the day fonts or, without those, as the night
    // defaults.
    if (!FileExistsNotEmpty(nightFonts)) {
        const QString dayFonts = GetCustomFontIniFile(false);
        if (FileExistsNotEmpty(dayFonts)) {
            if (!IsReadOnlyFileW(nightFonts)) {
                CopyFileAtomically(dayFonts, nightFonts);
            }
        } else {
            GamesListFontSet defaults(true, uhd4k);
            SaveCustomFonts(defaults, nightFonts);
        }
    }
    files.Fonts = GamesListFontSet(night, uhd4k);
    // SaveDisplaySettingsFiles picks the font file by this flag, so it must match the mode the
    // fonts were loaded for.
    files.FontsNight = night;
    LoadCustomFonts(files.Fonts, GetCustomFontIniFile(night), night, uhd4k);
}

// Loads the video preview and the fonts into objects that are thrown away, just to gather their
// notes.
QStringList DisplaySettingsOutOfRange(bool night, bool uhd4k)
{
    QStringList report;
    QStringList values;
    VideoPreviewSettings video;
    LoadVideoPreviewSettings(video, GetVideoPreviewIniFile(false), true, false, false, &values);
    AppendOutOfRange(report, GetVideoPreviewIniFile(false), values);
    // The Night Mode file, when missing, is made from the light one before it is read.
    QString fonts = GetCustomFontIniFile(night);
    if (!FileExistsNotEmpty(fonts) && night)
        fonts = GetCustomFontIniFile(false);
    // The list is used twice; without this the video notes would also be filed under the font
    // file.
    values.clear();
    GamesListFontSet set(night, uhd4k);
    LoadCustomFonts(set, fonts, night, uhd4k, &values);
    AppendOutOfRange(report, fonts, values);
    return report;
}

// Writes only the groups that differ from `loaded`, the state as it was read, so files the user
// did not change stay untouched.
SettingsSaveResult SaveDisplaySettingsFiles(const DisplaySettingsFiles &files, const DisplaySettingsFiles &loaded,
                                            const ArcadeEmulatorRegistry &registry)
{
    SettingsSaveResult result;
    const auto check = [&](bool ok, const QString &file) {
        if (!ok)
            result.FailedFiles << file;
    };
    if (!(files.VideoPreview == loaded.VideoPreview))
        check(SaveVideoPreviewSettings(files.VideoPreview, GetVideoPreviewIniFile(false)), GetVideoPreviewIniFile(false));
    if (!(files.ImageFolders == loaded.ImageFolders))
        check(SaveArcadeImageFolders(files.ImageFolders, loaded.ImageFolders, registry, GetArcadeImageFoldersIniFile(),
                                     true, true),
              GetArcadeImageFoldersIniFile());
    if (!(files.Fonts == loaded.Fonts)) {
        GamesListFontSet fonts = files.Fonts;
        check(SaveCustomFonts(fonts, GetCustomFontIniFile(files.FontsNight)), GetCustomFontIniFile(files.FontsNight));
    }
    return result;
}

// True for control characters other than tab, CR, LF and 0x1A, the old DOS end-of-file mark. Bytes
// from 0x80 up pass, so UTF-8 text is accepted, while a zero byte is enough to fail.
bool IsDamagedSettingsText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 would be negative and fall below 0x20 without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n' && u != 0x1A) || u == 0x7F)
            return true;
    }
    return false;
}

QStringList KeepDamagedSettingsFiles(const QStringList &files)
{
    QStringList kept;
    for (const QString &file : files) {
        const OwnFileContent read = ReadOwnFile(file);
        if (!read.Data)
            continue;
        const QByteArray &bytes = *read.Data;
        if (!IsDamagedSettingsText(bytes))
            continue;
        const QString bad = file + QStringLiteral(".bad");
        // A missing or unreadable copy compares as different, so it is made now. If the damaged
        // content has changed since, the older copy is replaced and the file reported again.
        if (ReadOwnFile(bad).Data == bytes)
            continue;   // kept and reported at an earlier start
        if (CopyFileAtomically(file, bad))
            kept << file;
    }
    return kept;
}

// Gives paths without checking that the files exist; KeepDamagedSettingsFiles skips those it
// cannot read.
QStringList ProgramSettingsFiles()
{
    return {GetMainIniFile(),          GetGamesFiltersIniFile(),     GetExtrasIniFile(),
            GetVideoPreviewIniFile(),  GetCustomFontIniFile(false),  GetCustomFontIniFile(true),
            GetLightModeIniFile(),     GetEmulatorsIniFile(),        GetImageCategoryIniFile(),
            GetScreenshotLayoutsIniFile(), GetArcadeImageFoldersIniFile(), GetColumnsProfileFile(0)};
}

// Gathers the failures into one message, so the user gets a single report however many there are.
void ShowMameIniFailures(const QList<MameIniFailure> &failures)
{
    if (failures.isEmpty())
        return;
    UserMessage message{.Caption = QString::fromLatin1(MameIniFailureCaption),
                        .Title = QString::fromLatin1(MameIniFailureTitle),
                        .IconKind = MessageIconError};
    for (int i = 0; i < failures.size(); ++i) {
        if (i > 0)
            message.Add(QStringLiteral("\r\n\r\n"));
        message.Add(QStringLiteral("    ") + failures[i].Title + QStringLiteral("\r\n"), 0, MessageStyleBold);
        message.Add(QStringLiteral("File: "));
        message.Add(failures[i].ExePath + QStringLiteral("\r\n"), 2);
        message.Add(QString::fromLatin1(MameIniFailureText), 7, MessageStyleItalic);
        // MAME not started to make it, for a reason of the program's own: said here, not again.
        if (const std::optional<EmulatorNotStarted> refused = TakeEmulatorNotStarted(failures[i].ExePath))
            message.Add(QStringLiteral("\r\n") + refused->Reason, 7, MessageStyleBold);
    }
    ReportUserMessage(message);
}
