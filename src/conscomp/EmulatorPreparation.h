#pragma once

#include "platform/ChildProcesses.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// What a few emulators need beyond the generic parameter template: Atari 8-bit cartridge types,
// per-game configuration files (WinVICE flip lists, FS-UAE and WinUAE configurations), the disk
// lines of the Apple IIGS emulators' configuration file and the cartridge, tape and drive entries
// of WinApe's settings file. The emulators' own files are edited in place, line by line: lines
// that are not changed stay byte for byte, nothing is created, and the restore after a run puts
// back exactly the lines the preparation changed (or removes the ones it added).

// Emulators are recognised by their file name without the extension (ExecutableStem), compared
// without case, so that native builds ("atari800"), Windows builds ("atari800.exe") and launcher
// scripts named for the emulator ("atari800.sh") all match.
bool IsWinViceExe(const QString &emulatorPath);
bool IsUaeExe(const QString &emulatorPath);
bool IsFsUaeExe(const QString &emulatorPath);
bool IsWinApeExe(const QString &emulatorPath);
bool IsAppleWinExe(const QString &emulatorPath);
bool IsMicroM8Exe(const QString &emulatorPath);
bool IsAppleIIgsEmulatorExe(const QString &emulatorPath);
bool IsAtari800Exe(const QString &emulatorPath);
bool IsAtariPlusPlusExe(const QString &emulatorPath);
bool IsAltirraExe(const QString &emulatorPath);

// The Atari 8-bit cartridge type number for a cartridge of that many bytes (by whole KB); none for
// sizes without a type.
std::optional<int> AtariCartridgeType(qint64 fileSize);
// ".xex", ".exe", ".com", ".bas", ".lst": a program to run rather than a cartridge image.
bool IsAtariProgramFile(const QString &fileName);
// Whether the cartridge image (or the first ".car", ".bin" or ".rom" member of a ".zip" or ".7z"
// archive) starts with "CART", compared without case. Only the first four bytes are read.
bool HasCartHeader(const QString &gamePath);
// The cartridge options of an Atari 8-bit cartridge game added to the emulator's arguments.
// `floppyArguments` are the Atari++ floppy template's arguments for a program file (none: the
// arguments stay as they are).
void ApplyAtariCartridgeOptions(QStringList &arguments, const QString &emulatorPath, const QString &gamePath, qint64 fileSize,
                                const std::optional<QStringList> &floppyArguments = std::nullopt);

// The game configuration folder: "game_cfg/" in the console folder.
QString GameConfigFolder();
// The per-game file of a game: the WinVICE flip list (".vfl", Commodore 64, VIC-20 and 128 floppy
// disks) or the FS-UAE (".fs-uae") or WinUAE (".uae") configuration (Amiga), in the folder of the
// system's display name. Empty when the system and emulator have none. Whether it exists is the
// caller's question.
QString GameConfigFile(const QString &configFolder, int system, int mediaKind, const QString &emulatorPath, const QString &gameFileName);

// One line-oriented settings file edited in place. Lines keep their own line ends.
class SettingsFileLines {
public:
    // Read as the program reads its own files (another user's file where others may write, a
    // pipe or a device is not read); false with the reason in *error ("not found" when it is not
    // there).
    bool Load(const QString &fileName, QString *error = nullptr);
    // The error number of the last Load: 0, ENOENT when the file is not there, or another.
    int LoadError() const { return loadError_; }
    bool Save(QString *error) const;   // atomically; only when something changed
    const QString &FileName() const { return fileName_; }
    QByteArray Text() const;

    // The index of the line "key=value" in the section (names without case), or -1.
    int FindKey(const QString &section, const QString &key) const;
    QString Value(int line) const;
    QByteArray Line(int line) const { return lines_.value(line); }   // with its line end
    int Count() const { return int(lines_.size()); }
    // Sets the key's value, adding the key at the end of its section (and the section at the end
    // of the file) when missing; returns the line index.
    int SetValue(const QString &section, const QString &key, const QString &value);
    void ReplaceLine(int line, const QByteArray &text);   // text without its line end
    // Puts the line's bytes back as they were, line end included; a line without one that is no
    // longer the last line keeps the line end it has now, so that it stays a line of its own.
    void PutBackLine(int line, const QByteArray &bytes);
    void InsertLine(int before, const QByteArray &text);
    void RemoveLine(int line);
    bool Changed() const { return changed_; }

private:
    QString fileName_;
    QList<QByteArray> lines_;   // each with its own line end, the last one possibly without
    QByteArray eol_ = "\r\n";
    bool changed_ = false;
    int loadError_ = 0;
};

// The lines of a file as they were before a preparation changed them: per changed entry, its
// original line with its line end, or none when the preparation added it.
struct PreparedEntries {
    QString FileName;
    QList<QPair<QString, std::optional<QByteArray>>> Lines;   // entry name, original line
    // The file's last line when it had no line end and the preparation gave it one (to add lines
    // after it).
    std::optional<QByteArray> OpenLastLine;
    // The run of the emulator started with the file prepared (its token), and the system's boot
    // then. A journal of an earlier version names the run's process group instead, with the
    // processes of it last known to run.
    QByteArray Run;
    qint64 Group = 0;
    QList<ProcessIdentity> Processes;
    QString Boot;
    // Original lines recorded without their line ends (a journal of an earlier version).
    bool LinesWithoutEnds = false;
    bool Prepared = false;
};

// The original lines also go into a small journal beside the file ("<file>.zvrestore") before the
// file is changed, and the journal goes once they are back. A run that never ended (the program
// or the emulator killed) leaves it behind: the next start, or the next preparation of the file,
// puts those lines back first, so the game's values are never taken for the user's own.
QString RestoreJournalFile(const QString &settingsFile);
// Notes in the journal the run of the emulator about to be started with the file prepared, so that
// the lines are put back only once no process of that run is left (whatever it started, wherever
// that went): the run is known by its token (ProcessCommand::RunToken), which a program that
// merely takes the id of one of its processes never carries.
bool RecordRun(PreparedEntries &before, const QByteArray &token, QString *error);
// Puts back what a journal left beside the file holds and removes it; the temporary files that a
// kill during a write of the file or of its journal left beside them go too. True when there was
// no journal or the lines are back; false (the journal kept, the reason in *error) when the file
// cannot be written, when another running copy of the program has the file prepared for its game,
// when a process of the prepared run still runs, or when the journal is damaged or was not
// written for this file (nothing is changed then). Every line the preparation recorded is read
// back whatever bytes it holds. Where the file system keeps no locks, the temporary files wait a
// minute in case another copy of the program writes them.
bool FinishPendingRestore(const QString &settingsFile, QString *error);
// Puts back, while the program runs, what the journals beside the files hold once no process of
// the run they name is left (an emulator left playing when the program was killed together with
// its watch): the start watches the runs its restores found still running.
class PendingRestoreWatch {
public:
    PendingRestoreWatch();
    ~PendingRestoreWatch();
    PendingRestoreWatch(const PendingRestoreWatch &) = delete;
    PendingRestoreWatch &operator=(const PendingRestoreWatch &) = delete;
    // Watches the run that each file's journal names; a file without a journal, with one that
    // cannot be used or that another running copy of the program holds, is passed by.
    void WatchRunsOf(const QStringList &settingsFiles);

private:
    static void RestoreAfterItsRun(const QString &settingsFile, const PreparedEntries &watched);
    std::map<QString, std::unique_ptr<RunEndWatch>> watches_;
};

// The files of the systems' emulators that a preparation changes (WinApe's settings, the Apple
// IIGS configurations), for every emulator slot.
struct ConsoleSystemSettings;
QStringList PreparedSettingsFiles(const ConsoleSystemSettings &settings);
// FinishPendingRestore for each of them: the files whose lines could not be put back, each
// followed by the reason.
QStringList FinishPendingRestores(const ConsoleSystemSettings &settings);

// WinApe: its settings file is the emulator path with the extension ".ini" (an existing file of
// that name in another case counts: "WinApe.ini" beside "winape").
QString WinApeSettingsFile(const QString &emulatorPath);
// "Cartridge" of "ROMS", "CPC_PLUS.CPR" when missing or without the file.
QString ReadWinApeCartridge(const QString &emulatorPath);
// Writes "Cartridge", "File Name" (section "Tape"), "Drive(0)" and "Drive(1)" (section "Drives"),
// recording the original lines in `before` and in the journal. False (nothing written) without
// the file ("not found"), for a read-only file, for a value holding a line break (a line of its
// own in the file), or when the write fails; the reason goes to *error.
bool WriteWinApeSettings(const QString &emulatorPath, const QString &cartridge, const QString &tape, const QString &drive0,
                         const QString &drive1, PreparedEntries &before, QString *error);
// Puts back, byte for byte, the lines recorded by WriteWinApeSettings (or WriteAppleIIgsConfig)
// and leaves every other line as it is now; the journal goes once they are back. A read-only file
// is not rewritten (false, the journal kept).
bool RestorePreparedEntries(const PreparedEntries &before, QString *error);

// Apple IIGS emulators (KEGS, GSport, GSplus): "config.kegs" in the emulator's folder when it
// exists, else "config.txt" there; empty when neither exists.
QString AppleIIgsConfigFile(const QString &emulatorPath);
// The index of drive n's line ("s7d<n> = ...", n 1..11) or -1.
int FindAppleIIgsDriveLine(const SettingsFileLines &file, int drive);
// Writes the disks (the first 11) as drives 1.. of slot 7, recording the original lines (and
// journal) as WriteWinApeSettings does; a disk path with a line break and a read-only file are
// refused.
bool WriteAppleIIgsConfig(const QString &configFile, const QStringList &disks, PreparedEntries &before, QString *error);
