/*
 * Moves the settings of the console systems between memory and their INI files, with one section
 * per system display name. ConsoleSystemSettings is the shared state, indexed by system number
 * from 1. ResetSystemSettings has to run before the loaders, since they return early on a missing
 * file and leave the values they find. The savers collect their keys in an IniFile in memory and
 * write it at the end with UpdateFile. An empty file argument stands for the default file in the
 * console folder.
 */
#include "conscomp/SystemSettings.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Indexed by media kind; the empty entry at 0 keeps kind 1 at index 1. ParameterIndexKey checks
// the range, so a kind added here needs its upper bound of 5 raised too.
constexpr const char *ParameterIndexKeys[] = {"", "Cartridge", "DiscImage", "FloppyDisk", "CassetteTape", "HardDiskDrive"};

QString InConsoleFolder(const char *name, bool withFolder)
{
    const QString bare = QString::fromLatin1(name);
    return withFolder ? GetConsoleComputerFolder() + bare : bare;
}

QString Section(int system) { return SystemDisplayName(system); }

// Slot 1 has the bare key and later slots append their number: "Emulator", "Emulator2",
// "Emulator3", "Emulator4".
QString SlotKey(const char *base, int slot)
{
    QString key = QString::fromLatin1(base);
    if (slot > 1)
        key += QString::number(slot);
    return key;
}

QString MediaKey(int mediaKind)
{
    QString key;
    GetMediaTypeName(mediaKind, 1, false, key);
    return key;
}

// Applied on reading and on writing: 2 stays 2, and any other number, such as 0, 3 or -1, becomes
// 1.
int ClampParameterIndex(int value) { return value == 2 ? 2 : 1; }

} // namespace

const QStringList &ConsoleSystemSettings::Folders(int system, int mediaKind) const
{
    // Static because the function returns a reference, which has to outlive the call.
    static const QStringList none;
    // Both numbers are checked before they index the arrays; one out of range gives the same empty
    // list as a system without folders.
    if (!IsConsoleSystemNumber(system) || !IsMediaKind(mediaKind))
        return none;
    const GameFolderList &list = GameFolders[size_t(system)][size_t(mediaKind)];
    return list ? *list : none;
}

QString GetSysEmulatorsIniName(bool withFolder) { return InConsoleFolder("sysemulators.ini", withFolder); }
QString GetSysGameFoldersIniName(bool withFolder) { return InConsoleFolder("sysgamefolders.ini", withFolder); }
QString GetSysImageFoldersIniName(bool withFolder) { return InConsoleFolder("sysimagefolders.ini", withFolder); }
QString GetMiscSettingsIniName(bool withFolder) { return InConsoleFolder("misc_settings.ini", withFolder); }

QString GetEmulatorParametersIniName(bool withFolder, int which)
{
    return InConsoleFolder(which == 1 ? "emulator_parameters[default].ini" : "emulator_parameters.ini", withFolder);
}

QString GetSystemGamesListFileName(int system)
{
    const QString name = SystemGamesListFile(system);
    return name.isEmpty() ? QString() : GamesListFolder(2, 0) + name;
}

QString ParameterIndexKey(int mediaKind)
{
    if (mediaKind < 1 || mediaKind > 5)
        return QString();
    return QStringLiteral("UseParameterIndex") + QString::fromLatin1(ParameterIndexKeys[mediaKind]);
}

void ResetSystemSettings(ConsoleSystemSettings &s)
{
    for (int system = 0; system <= ConsoleSystemCount; ++system) {
        ConsoleEmulatorSettings &e = s.Emulators[size_t(system)];
        e = ConsoleEmulatorSettings();
        // Has to follow the assignment above, which puts the flag back to false.
        e.MountDaemonTools = system == 30;
        for (GameFolderList &list : s.GameFolders[size_t(system)])
            list.reset();
        for (QString &folder : s.ImageFolders[size_t(system)])
            folder.clear();
    }
}

void LoadSystemEmulators(ConsoleSystemSettings &s, const QString &file)
{
    const QString path = file.isEmpty() ? GetSysEmulatorsIniName() : file;
    if (!QFileInfo(path).isFile())
        return;
    const IniFile ini(path);
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const QString section = Section(system);
        ConsoleEmulatorSettings &e = s.Emulators[size_t(system)];
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot) {
            // An absent key reads as an empty text, so once the file exists each slot is
            // overwritten, whatever it held before.
            e.Path[size_t(slot)] = ini.ReadString(section, SlotKey("Emulator", slot), QString());
            e.Title[size_t(slot)] = ini.ReadString(section, SlotKey("EmuDescription", slot), QString());
            // Keeps path and title in step: a path without a title gets one made of the section
            // name and the slot, ending in " - (2)" for slot 2, and a title without a path is
            // dropped.
            if (!e.Path[size_t(slot)].isEmpty() && e.Title[size_t(slot)].isEmpty())
                e.Title[size_t(slot)] = QStringLiteral("%1 - (%2)").arg(section).arg(slot);
            else if (e.Path[size_t(slot)].isEmpty())
                e.Title[size_t(slot)].clear();
        }
        // The launcher indexes the slots with it: anything but 1..4 (a stored -1 too) is slot 1.
        const int use = ini.ReadInteger(section, QStringLiteral("UseEmulator"), 1);
        e.UseEmulator = use >= 1 && use <= EmulatorSlotCount ? use : 1;
        // Systems without disc images keep the flag they had. With the key absent, system 30
        // defaults to on, as in ResetSystemSettings.
        if (SystemHasDiscImage(system))
            e.MountDaemonTools = ini.ReadInteger(section, QStringLiteral("MountDaemonTools"), system == 30 ? 1 : 0) != 0;
        e.PlayWithAssociatedApp = ini.ReadInteger(section, QStringLiteral("PlayWithAssociatedApp"), 0) != 0;
        for (int media = 1; media <= 5; ++media)
            if (SystemTakesMediaKind(system, media))
                e.UseParameterIndex[size_t(media)] = ClampParameterIndex(ini.ReadInteger(section, ParameterIndexKey(media), 1));
    }
}

bool SaveSystemEmulators(const ConsoleSystemSettings &s, bool fullRewrite, bool selectionOnly, const QString &file)
{
    const QString path = file.isEmpty() ? GetSysEmulatorsIniName() : file;
    // A full rewrite starts from nothing; the file itself is only replaced once the new one is
    // complete.
    IniFile ini;
    ini.SetFileName(path);
    // An update needs the present content first, because UpdateFile replaces the whole file. If it
    // cannot be loaded, saving stops here, or the keys not rewritten below would be lost.
    if (!fullRewrite && !LoadIniForUpdate(ini, path))
        return false;
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const QString section = Section(system);
        const ConsoleEmulatorSettings &e = s.Emulators[size_t(system)];
        if (fullRewrite) {
            // The new file starts empty, so skipping a slot without a path removes its old keys.
            // Slots keep their numbers: with paths in 1 and 3 the file holds "Emulator" and
            // "Emulator3".
            for (int slot = 1; slot <= EmulatorSlotCount; ++slot) {
                if (e.Path[size_t(slot)].isEmpty())
                    continue;
                ini.WriteString(section, SlotKey("Emulator", slot), e.Path[size_t(slot)]);
                ini.WriteString(section, SlotKey("EmuDescription", slot), e.Title[size_t(slot)]);
            }
        }
        ini.WriteInteger(section, QStringLiteral("UseEmulator"), e.UseEmulator >= 1 && e.UseEmulator <= 4 ? e.UseEmulator : 1);
        // fullRewrite wins over selectionOnly: a file built from nothing needs the remaining keys
        // as well, or they would be gone.
        if (selectionOnly && !fullRewrite)
            continue;
        if (SystemHasDiscImage(system))
            ini.WriteInteger(section, QStringLiteral("MountDaemonTools"), e.MountDaemonTools ? 1 : 0);
        ini.WriteInteger(section, QStringLiteral("PlayWithAssociatedApp"), e.PlayWithAssociatedApp ? 1 : 0);
        for (int media = 1; media <= 5; ++media)
            if (SystemTakesMediaKind(system, media))
                ini.WriteInteger(section, ParameterIndexKey(media), ClampParameterIndex(e.UseParameterIndex[size_t(media)]));
    }
    return ini.UpdateFile();
}

// "A;B;" splits into A, B and an empty text, which is dropped. "A;;" gives A and one empty entry,
// since at most one trailing text is removed.
QStringList SplitGameFolders(const QString &value)
{
    QStringList folders = value.split(QLatin1Char(';'));
    // The text after the last ";" is empty in a value written by the program; a hand-edited value
    // whose last folder lacks its ";" keeps that folder.
    if (!folders.isEmpty() && folders.last().trimmed().isEmpty())
        folders.removeLast();
    return folders;
}

// The ";" follows the last folder too, so SplitGameFolders gives the same list back even when its
// last entry is empty.
QString JoinGameFolders(const QStringList &folders)
{
    QString value;
    for (const QString &folder : folders)
        value += folder + QLatin1Char(';');
    return value;
}

void LoadSystemGameFolders(ConsoleSystemSettings &s, const QString &file)
{
    const QString path = file.isEmpty() ? GetSysGameFoldersIniName() : file;
    if (!QFileInfo(path).isFile())
        return;
    const IniFile ini(path);
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        for (int media = 1; media <= 5; ++media) {
            if (!SystemTakesMediaKind(system, media))
                continue;
            const QString value = ini.ReadString(Section(system), MediaKey(media), QString());
            // An empty value leaves the optional as it was, which after a reset means no list.
            if (!value.isEmpty())
                s.GameFolders[size_t(system)][size_t(media)] = SplitGameFolders(value);
        }
    }
}

bool SaveSystemGameFolders(const ConsoleSystemSettings &s, const QString &file)
{
    const QString path = file.isEmpty() ? GetSysGameFoldersIniName() : file;
    IniFile ini;
    // The old content is not loaded: a list emptied in memory disappears from the file by not
    // being written.
    ini.SetFileName(path);
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        for (int media = 1; media <= 5; ++media) {
            const QStringList &folders = s.Folders(system, media);
            if (!folders.isEmpty())
                ini.WriteString(Section(system), MediaKey(media), JoinGameFolders(folders));
        }
    }
    // With nothing to store, success means that no file remains: true when there was none or it
    // was removed, false when it is read-only or the removal fails.
    if (ini.IsEmpty()) {
        if (IniFile::IsReadOnly(path))
            return false;
        return !QFileInfo::exists(path) || RemoveEmptiedFile(path);
    }
    return ini.UpdateFile();
}

void LoadSystemImageFolders(ConsoleSystemSettings &s, const QString &file)
{
    const QString path = file.isEmpty() ? GetSysImageFoldersIniName() : file;
    if (!QFileInfo(path).isFile())
        return;
    const IniFile ini(path);
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        for (int c = 0; c < ImageCategoryCount; ++c)
            s.ImageFolders[size_t(system)][size_t(c)] =
                ini.ReadString(Section(system), QString::fromLatin1(ImageCategoryTable[c].EmulatorIniKey), QString());
}

bool SaveSystemImageFolders(const ConsoleSystemSettings &s, const QString &file)
{
    IniFile ini;
    ini.SetFileName(file.isEmpty() ? GetSysImageFoldersIniName() : file);
    // Empty folders are written too, so a cleared folder replaces the stored one.
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        for (int c = 0; c < ImageCategoryCount; ++c)
            ini.WriteString(Section(system), QString::fromLatin1(ImageCategoryTable[c].EmulatorIniKey),
                            s.ImageFolders[size_t(system)][size_t(c)]);
    return ini.UpdateFile();
}

// Looks at the folder texts: a list holding one empty entry counts as no folders here, while
// SystemHasGameFolders accepts it because the list itself is not empty.
bool HasGameFoldersForMedia(const ConsoleSystemSettings &s, int system, int mediaKind)
{
    for (const QString &folder : s.Folders(system, mediaKind))
        if (!folder.isEmpty())
            return true;
    return false;
}

bool SystemHasGameFolders(const ConsoleSystemSettings &s, int system)
{
    for (int media = 1; media <= 5; ++media)
        if (SystemTakesMediaKind(system, media) && !s.Folders(system, media).isEmpty())
            return true;
    return false;
}

QString GetVirtualDriveToolName(const QString &toolExecutable)
{
    if (toolExecutable.isEmpty())
        return QStringLiteral("Daemon Tools");
    // Compares the lower-cased file name alone, so "DTLite.exe" is found by "dtlite" and the
    // folder name does not matter.
    const QString name = QFileInfo(toolExecutable).fileName().toLower();
    if (name.contains(QLatin1String("vcdmount")))
        return QStringLiteral("Virtual CloneDrive");
    if (name.contains(QLatin1String("dtlite")) || name.contains(QLatin1String("daemon")))
        return QStringLiteral("Daemon Tools");
    if (name.contains(QLatin1String("axcmd")))
        return QStringLiteral("Alcohol 120%");
    return QStringLiteral("Custom Virtual Drive");
}

VirtualDriveSettings LoadVirtualDriveSettings(const std::optional<QString> &toolOverride, const QString &parametersFile)
{
    VirtualDriveSettings v;
    // Set before the file is looked for, so a missing file still returns both parameter texts.
    v.Mount = QString::fromLatin1(DefaultMountParameters);
    v.Unmount = QString::fromLatin1(DefaultUnmountParameters);
    const QString path = parametersFile.isEmpty() ? GetEmulatorParametersIniName() : parametersFile;
    if (!QFileInfo(path).isFile())
        return v;
    const IniFile ini(path);
    // The tool is settled first because its name selects the section for the two reads below,
    // which fall back to the defaults already in v.
    v.Tool = toolOverride ? *toolOverride : ini.ReadString(QStringLiteral("Daemon Tools"), QStringLiteral("File"), QString());
    const QString section = GetVirtualDriveToolName(v.Tool);
    v.Mount = ini.ReadString(section, QStringLiteral("Mount"), v.Mount);
    v.Unmount = ini.ReadString(section, QStringLiteral("Unmount"), v.Unmount);
    return v;
}
