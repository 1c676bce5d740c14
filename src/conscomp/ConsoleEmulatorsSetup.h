#pragma once

#include "core/IniFile.h"
#include "conscomp/SystemSettings.h"

#include <array>

// The working copy of the console emulators setup: per system and slot the executable, its title
// and twelve parameter templates (Param1 and Param2 of six rows), and the virtual drive tool. The
// parameters come from the user's "emulator_parameters.ini", else from the shipped
// "emulator_parameters[default].ini"; "Apply" writes the user's file under each executable's own
// name, so the launcher finds them.

// The six parameter rows: media type names "ROM", "ISO", "DISC", "FLOPPY", "CASSETTE", "HARDDISK".
inline constexpr int ParameterRowCount = 6;
enum ParameterRow { RowCartridge = 0, RowDiscImage, RowBootDisc, RowFloppyDisk, RowCassetteTape, RowHardDisk };
QString ParameterRowMediaName(int row);
int ParameterRowMediaKind(int row);                 // the media kind whose set enables the row
int ParameterRowOfMediaKind(int mediaKind);         // the row holding a media kind's template

struct EmulatorSetupSlot {
    QString Path;
    QString Title;
    std::array<QString, ParameterRowCount> Param1;
    std::array<QString, ParameterRowCount> Param2;
};

class ConsoleEmulatorsSetupModel {
public:
    // Takes the paths, titles and virtual drive of the settings, opens both parameter files (an
    // "Emulator Title" section of the user's file is removed and the file written back) and loads
    // every slot's parameters. The result is the reason the user's file could not be written
    // back (empty when it was, or needed nothing); the file then keeps the section.
    QString Open(const ConsoleSystemSettings &settings, const QString &userFile = QString(), const QString &defaultFile = QString());

    // The key stem under which a parameter file holds an emulator's templates for a media name:
    // the executable's own name without extension (any case), else the first key of the system's
    // section whose part before " " + media name occurs in that name; empty when none.
    static QString FindParameterKeyStem(const IniFile &file, int system, const QString &mediaName, const QString &executable);

    // Fills the empty Param1 rows of a slot (and an empty title) from the files.
    void LoadEmulatorSlot(int system, int slot);
    enum class LoadMode { Fill, Reset };
    // One media kind's rows (the disc kind brings the boot-disc row); Reset reads the shipped
    // defaults only. True when the defaults held the emulator.
    bool LoadEmulatorParameters(int system, LoadMode mode, int mediaKind, int slot);

    void ClearSlot(int system, int slot);
    // A newly chosen executable: the slot is cleared and filled for it.
    void SetEmulatorFile(int system, int slot, const QString &path);

    // "Apply": the user's parameter file, the settings' paths, titles and slots in use, the virtual
    // drive, and "sysemulators.ini" (rewritten). The files that could not be written are listed.
    QStringList Save(ConsoleSystemSettings &settings);

    std::array<std::array<EmulatorSetupSlot, EmulatorSlotCount + 1>, ConsoleSystemCount + 1> Slots;
    VirtualDriveSettings Drive;
    VirtualDriveSettings OriginalDrive;
    IniFile User;
    IniFile Default;
    QString SysEmulatorsFile;   // empty: the console folder's
};
