/*
 * Moves settings between the emulators' files and the settings windows, turning failures into
 * indented message lines collected in a SettingsSaveResult. Whole files pass through as raw bytes,
 * while the ROM folders are one text value in an ini file. Both writers make the target folder
 * before writing, and both take their failure line from SettingsFileErrorLine.
 */
#include "arcade/EmulatorSettingsFiles.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "catalogue/ListFileText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

QString SettingsFileErrorLine(const QString &path)
{
    if (IsReadOnlyFileW(path))
        return QStringLiteral("    \"%1\" is read-only and was left as it was.").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("    \"%1\" could not be written.").arg(QDir::toNativeSeparators(path));
}

std::optional<QByteArray> ReadSettingsFile(const QString &path, SettingsSaveResult *result)
{
    if (path.isEmpty())
        return std::nullopt;
    OwnFileContent content = ReadOwnFile(path);
    // A missing file (ENOENT) is an ordinary answer and adds no line; other failures are told only
    // when the caller passed a result.
    if (!content.Data && content.Error != ENOENT && result)
        result->errors << QStringLiteral("    ") + content.ErrorText;
    return std::move(content.Data);
}

SettingsSaveResult WriteSettingsFile(const QString &path, const QByteArray &bytes)
{
    SettingsSaveResult result;
    ForceFolders(QFileInfo(path).absolutePath());
    if (IsReadOnlyFileW(path) || !WriteListFile(path, bytes))
        result.errors << SettingsFileErrorLine(path);
    return result;
}

QStringList ReadArcadeRomFolders(int system)
{
    const IniFile ini(GetEmulatorsIniFile());
    QString text = ini.ReadString(ArcadeSystemKey(system), QStringLiteral("roms_path"), QString());
    if (text.isEmpty())
        text = QStringLiteral("roms");
    return SplitRomPathText(text);
}

SettingsSaveResult WriteArcadeRomFolders(int system, const QStringList &folders)
{
    SettingsSaveResult result;
    IniFile ini(GetEmulatorsIniFile());
    const QString text = folders.isEmpty() ? QStringLiteral("roms") : JoinListViewCaptions(folders);
    const QString section = ArcadeSystemKey(system);
    // A missing key also reads as empty text, so ValueExists tells it from a stored value. When
    // the key already holds the same text, the file is not written at all.
    if (ini.ValueExists(section, QStringLiteral("roms_path"))
        && ini.ReadString(section, QStringLiteral("roms_path"), QString()) == text)
        return result;
    ini.WriteString(section, QStringLiteral("roms_path"), text);
    ForceFolders(QFileInfo(ini.FileName()).absolutePath());
    if (!ini.UpdateFile())
        result.errors << SettingsFileErrorLine(ini.FileName());
    return result;
}
