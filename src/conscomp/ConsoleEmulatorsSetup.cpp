/*
 * Keeps an editable copy of the emulators set up for each console system and moves it between the
 * settings, the user's parameter file and a default parameter file. Open comes first: it loads
 * both files, copies the paths and titles into the slots and fills in their parameters. Edits then
 * change the slots and Drive alone, until Save writes the parameters to the user's file and the
 * rest to the settings. Parameters are keyed by the emulator's file name without extension plus a
 * media name, and the default file is read but not written.
 */
#include "conscomp/ConsoleEmulatorsSetup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Both tables are indexed by row and must keep the same order. ISO and DISC are separate rows of
// the same media kind, 2.
constexpr const char *RowMediaNames[ParameterRowCount] = {"ROM", "ISO", "DISC", "FLOPPY", "CASSETTE", "HARDDISK"};
constexpr int RowMediaKinds[ParameterRowCount] = {1, 2, 2, 3, 4, 5};

QString Stem(const QString &executable) { return QFileInfo(executable).completeBaseName(); }

} // namespace

QString ParameterRowMediaName(int row)
{
    return row >= 0 && row < ParameterRowCount ? QString::fromLatin1(RowMediaNames[row]) : QString();
}

int ParameterRowMediaKind(int row) { return row >= 0 && row < ParameterRowCount ? RowMediaKinds[row] : 0; }

// Not a full inverse of ParameterRowMediaKind: kind 2 has two rows and gives the disc image one,
// so code that needs the boot disc row has to handle it separately.
int ParameterRowOfMediaKind(int mediaKind)
{
    switch (mediaKind) {
    case 1: return RowCartridge;
    case 2: return RowDiscImage;
    case 3: return RowFloppyDisk;
    case 4: return RowCassetteTape;
    case 5: return RowHardDisk;
    default: return -1;
    }
}

// A failed write of the user's file does not stop the loading; its text is returned after all
// slots are filled.
QString ConsoleEmulatorsSetupModel::Open(const ConsoleSystemSettings &settings, const QString &userFile, const QString &defaultFile)
{
    User = IniFile(userFile.isEmpty() ? GetEmulatorParametersIniName(true, 0) : userFile);
    QString error;
    if (User.SectionExists(QStringLiteral("Emulator Title"))) {
        User.EraseSection(QStringLiteral("Emulator Title"));
        if (!User.UpdateFile(&error) && error.isEmpty())
            error = QStringLiteral("Cannot write file \"%1\".").arg(QDir::toNativeSeparators(User.FileName()));
    }
    Default = IniFile(defaultFile.isEmpty() ? GetEmulatorParametersIniName(true, 1) : defaultFile);
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot) {
            EmulatorSetupSlot &s = Slots[size_t(system)][size_t(slot)];
            // The reset matters when Open is called again: filling skips a row that already has
            // its first parameter, so old values would otherwise survive.
            s = EmulatorSetupSlot();
            s.Path = settings.Emulators[size_t(system)].Path[size_t(slot)];
            s.Title = settings.Emulators[size_t(system)].Title[size_t(slot)];
        }
    }
    Drive = OriginalDrive = settings.VirtualDrive;
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot)
            LoadEmulatorSlot(system, slot);
    return error;
}

// An exact key wins; otherwise the first key in file order whose stem occurs anywhere in the
// executable's name is taken. For "emu64.exe" and ROM, "emu64 ROM" is tried first; failing that,
// the key "emu ROM" is cut to "emu", which "emu64" contains, and "emu" is returned.
QString ConsoleEmulatorsSetupModel::FindParameterKeyStem(const IniFile &file, int system, const QString &mediaName, const QString &executable)
{
    const QString section = SystemDisplayName(system);
    const QString stem = Stem(executable);
    if (stem.isEmpty())
        return QString();
    if (file.ValueExists(section, stem + QLatin1Char(' ') + mediaName))
        return stem;
    const QString marker = QLatin1Char(' ') + mediaName;
    for (const QString &key : file.ReadSection(section)) {
        // Position 0 is skipped as well: such a key has an empty stem, which every name contains.
        const qsizetype at = key.indexOf(marker);
        if (at <= 0)
            continue;
        const QString cut = key.left(at);
        if (stem.contains(cut))
            return cut;
    }
    return QString();
}

void ConsoleEmulatorsSetupModel::LoadEmulatorSlot(int system, int slot)
{
    EmulatorSetupSlot &s = Slots[size_t(system)][size_t(slot)];
    if (s.Path.isEmpty())
        return;
    for (int media = 1; media <= 5; ++media)
        if (SystemTakesMediaKind(system, media))
            LoadEmulatorParameters(system, LoadMode::Fill, media, slot);
    if (s.Title.isEmpty()) {
        const QString stem = Stem(s.Path);
        // The stem serves both as the key and as the fallback, so an emulator the default file
        // does not know is titled by its file name.
        s.Title = Default.ReadString(QStringLiteral("Emulator Title"), stem, stem);
    }
}

// Fill respects a first parameter already set and prefers the user's file; the other mode
// overwrites the row from the default file, or changes nothing when that has no matching key. The
// result tells whether the values came from the default file.
bool ConsoleEmulatorsSetupModel::LoadEmulatorParameters(int system, LoadMode mode, int mediaKind, int slot)
{
    EmulatorSetupSlot &s = Slots[size_t(system)][size_t(slot)];
    const int row = ParameterRowOfMediaKind(mediaKind);
    if (row < 0 || s.Path.isEmpty())
        return false;
    const QString mediaName = ParameterRowMediaName(row);
    const IniFile *file = nullptr;
    QString stem;
    bool fromDefault = false;
    if (mode == LoadMode::Fill) {
        if (!s.Param1[size_t(row)].isEmpty())
            return false;
        stem = FindParameterKeyStem(User, system, mediaName, s.Path);
        file = &User;
        if (stem.isEmpty()) {
            stem = FindParameterKeyStem(Default, system, mediaName, s.Path);
            file = &Default;
            fromDefault = !stem.isEmpty();
        }
        // Neither file knows the emulator. Reading the user's file under its own stem then gives
        // empty parameters.
        if (stem.isEmpty()) {
            stem = Stem(s.Path);
            file = &User;
        }
    } else {
        stem = FindParameterKeyStem(Default, system, mediaName, s.Path);
        if (stem.isEmpty())
            return false;
        file = &Default;
        fromDefault = true;
    }
    const QString section = SystemDisplayName(system);
    const auto read = [&](int r) {
        const QString key = stem + QLatin1Char(' ') + ParameterRowMediaName(r);
        s.Param1[size_t(r)] = file->ReadString(section, key, QString());
        s.Param2[size_t(r)] = file->ReadString(section, key + QLatin1Char('2'), QString());
    };
    read(row);
    // The second row of the disc kind is read with the same stem and from the same file, even when
    // its own key is missing there; it is then left empty.
    if (mediaKind == MediaDiscImage)
        read(RowBootDisc);
    return fromDefault;
}

void ConsoleEmulatorsSetupModel::ClearSlot(int system, int slot)
{
    Slots[size_t(system)][size_t(slot)] = EmulatorSetupSlot();
}

// The slot is cleared first because loading fills only what is empty; the previous emulator's
// title and parameters would otherwise stay with the new path. An empty path just leaves the slot
// cleared.
void ConsoleEmulatorsSetupModel::SetEmulatorFile(int system, int slot, const QString &path)
{
    ClearSlot(system, slot);
    Slots[size_t(system)][size_t(slot)].Path = path;
    LoadEmulatorSlot(system, slot);
}

QStringList ConsoleEmulatorsSetupModel::Save(ConsoleSystemSettings &settings)
{
    QStringList failed;
    bool userChanged = false;
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const QString section = SystemDisplayName(system);
        ConsoleEmulatorSettings &e = settings.Emulators[size_t(system)];
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot) {
            EmulatorSetupSlot &s = Slots[size_t(system)][size_t(slot)];
            if (s.Path.isEmpty()) {
                s = EmulatorSetupSlot();
            } else {
                userChanged = true;
                const QString stem = Stem(s.Path);
                for (int set = 1; set <= 2; ++set) {
                    for (int row = 0; row < ParameterRowCount; ++row) {
                        if (!SystemTakesMediaKind(system, ParameterRowMediaKind(row)))
                            continue;
                        // The stem is that of the executable, even when the values were found
                        // under a shorter one, so the next load gets an exact match. For "emu.exe"
                        // the two ROM parameters go to "emu ROM" and "emu ROM2".
                        const QString key = stem + QLatin1Char(' ') + ParameterRowMediaName(row) + (set == 2 ? QStringLiteral("2") : QString());
                        User.WriteString(section, key, set == 1 ? s.Param1[size_t(row)] : s.Param2[size_t(row)]);
                    }
                }
            }
            e.Path[size_t(slot)] = s.Path;
            e.Title[size_t(slot)] = s.Title;
        }
        // The chosen emulator must be a slot with a path. Counting down leaves the lowest filled
        // slot in `use`, or 1 when none is filled. This relies on the paths having been copied
        // just above.
        if (e.UseEmulator < 1 || e.UseEmulator > EmulatorSlotCount || e.Path[size_t(e.UseEmulator)].isEmpty()) {
            int use = 1;
            for (int slot = EmulatorSlotCount; slot >= 1; --slot)
                if (!e.Path[size_t(slot)].isEmpty())
                    use = slot;
            e.UseEmulator = use;
        }
    }
    if (Drive.Tool != settings.VirtualDrive.Tool) {
        settings.VirtualDrive.Tool = Drive.Tool;
        User.WriteString(QStringLiteral("Daemon Tools"), QStringLiteral("File"), Drive.Tool);
        userChanged = true;
    }
    // The tool's name is the section these two commands are stored in. Without a tool they are
    // neither written nor copied to the settings.
    if (!Drive.Tool.isEmpty()) {
        const QString section = GetVirtualDriveToolName(Drive.Tool);
        if (Drive.Mount != settings.VirtualDrive.Mount) {
            settings.VirtualDrive.Mount = Drive.Mount;
            User.WriteString(section, QStringLiteral("Mount"), Drive.Mount);
            userChanged = true;
        }
        if (Drive.Unmount != settings.VirtualDrive.Unmount) {
            settings.VirtualDrive.Unmount = Drive.Unmount;
            User.WriteString(section, QStringLiteral("Unmount"), Drive.Unmount);
            userChanged = true;
        }
    }
    if (userChanged && !User.UpdateFile())
        failed << User.FileName();
    // This file is saved even if the one before it failed, so the list returned can name both.
    if (!SaveSystemEmulators(settings, true, false, SysEmulatorsFile))
        failed << (SysEmulatorsFile.isEmpty() ? GetSysEmulatorsIniName() : SysEmulatorsFile);
    return failed;
}
