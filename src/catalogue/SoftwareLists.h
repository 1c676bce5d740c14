#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/AtomicFileWriter.h"

struct ArcadeEmulatorRegistry;
class IniFile;

// MAME's and HBMAME's software lists: each hash file of the emulator's hash folder becomes a
// games list of its own (".zv", ".zvstatus" and ".zvrom" in the system's software-list games
// folder). The hash files are read line by line in pieces, never whole; names are decoded whole
// and checked before they become part of a path.

// The media switch of a part name: "cart" -> "cart1", "card"/"rom"/"socket" -> "cart1",
// anything with "disk" or "flop" -> "flop1", "cass" -> "cass1", "hdd" -> "hard1", "disc" or
// "cdrom" -> "cdrom"; any other name as it is.
QString MapMediaInterface(const QString &partName);

// The hash folder of a MAME-like system: the first existing folder of its "hashpath" (the option
// file's folders as the registry read them), else the first one named; empty when none is known.
QString GetHashFolder(const ArcadeEmulatorRegistry &registry, int system);
// The hash file of a list, empty for a name that is not a plain file name or an unknown folder.
QString HashFilePath(const QString &hashFolder, const QString &listName);

// What a software-list job reports while it works; unset callbacks do nothing.
struct SoftwareListProgress {
    std::function<void(const QString &)> Message;
    std::function<void(qint64 done, qint64 total)> Progress;
    std::function<void(int number, int count)> Counter;   // number 0 hides the counter
    std::function<void()> KeepAlive;                      // called often; the receiver throttles
};

// One creation run of a system's software lists. Problems are collected, one line per list that
// was skipped, for one message at the end.
struct SoftwareListRun {
    int System = 1;
    QString HashFolder;
    SoftwareListProgress Progress;
    QStringList Problems;
    QStringList Created;
    // The requirements file while the run works (written once, at the end of the run).
    IniFile *Requirements = nullptr;
    // The staging folder of the games list being created, where the run writes its lists and the
    // requirements file so that they come with the new list (StagedSoftwareListFolder); empty: in
    // place.
    QString StagingFolder;
    // Overwrite Mode into a staging folder: the lists whose files go with the new list (those not
    // made again), which a run in place deletes itself.
    QStringList Dropped;
};

enum class SoftwareListOutcome {
    Created,    // the list's files were written
    NoHashFile, // skipped without a message
    Empty,      // an empty hash file: nothing written, the old files stay
    Failed,     // a cut or malformed hash file, or a write failure: described in Problems
};

// Builds one list's files from its hash file. The new files replace the old ones only when the
// whole hash file was read and every file was written.
SoftwareListOutcome CreateSoftwareList(SoftwareListRun &run, const QString &listName);
// The multi-cartridge list of "neogeo" or "stv": every software name of the hash file that is not
// supported="no", one per line, in `folder` (empty: the arcade games folder).
SoftwareListOutcome CreateMultiCartridgeList(SoftwareListRun &run, const QString &listName,
                                             const QString &folder = QString());

// The reading half of a creation run, started before the list names are known (while the
// emulator still writes its machine list): on a thread of its own, every hash file of the folder
// that a run of the mode would read (not excluded; in Update Mode only those whose list was made
// from another hash file) is read into memory, nothing written. The run given it then writes the
// named lists from memory; a list that was not read ahead, or whose reading failed, is read then,
// so the files and the problems are the ones a run without it gives. Its end stops the reading.
class SoftwareListPreparation {
public:
    SoftwareListPreparation(int system, QString hashFolder, int mode);
    ~SoftwareListPreparation();
    SoftwareListPreparation(const SoftwareListPreparation &) = delete;
    SoftwareListPreparation &operator=(const SoftwareListPreparation &) = delete;

    // Waits until the reading has ended.
    void Wait();
    // The reading was made for this run's system, hash folder and mode.
    bool Matches(const SoftwareListRun &run, int mode) const;
    // After Wait: the list was read and waits to be written.
    bool HasRead(const QString &listName) const;
    // After Wait: Update Mode's check of the names, with what the reading already knows.
    QStringList Validate(const SoftwareListRun &run, const QStringList &names) const;

    struct Lists;
    Lists &Contents() { return *lists_; }

private:
    void ReadAll();

    int system_;
    QString hashFolder_;
    int mode_;
    std::unique_ptr<Lists> lists_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    std::once_flag joined_;
};

// The creation run: mode 0 deletes every software-list games list of the system; mode 1 (Update)
// creates the lists whose hash file changed since its list was made; mode 2 (Overwrite) deletes
// the system's lists and creates every one. Excluded and unusable names are dropped first.
// With a preparation made for the same system, hash folder and mode, the lists it read are
// written from memory (it is waited for first).
void RunSoftwareListCreation(SoftwareListRun &run, int mode, QStringList names,
                             SoftwareListPreparation *prepared = nullptr);

// Steps of the run, each usable alone.
QStringList LoadSoftwareListExclusions(int system);
QStringList RemoveExcludedSoftwareLists(const QStringList &names, const QStringList &excluded);
// Mode 1: drops the names whose hash file is missing or whose list was made from a hash file
// with the same CRC-32.
QStringList ValidateSoftwareLists(const SoftwareListRun &run, const QStringList &names);
// Mode 0: every list file of the folder and the requirements file; mode 1: the files of the
// named lists and their requirement sections; mode 2: the lists (and requirement sections) that
// are not named, so the named ones keep their files until their new ones are complete.
void DeleteSoftwareListFiles(int system, int mode, const QStringList &names, IniFile *requirements = nullptr);
// The list a file of a software-list games folder belongs to: its name without ".zv", ".zvrom",
// ".zvstatus" or ".miss" (any case); empty for any other file.
QString SoftwareListFileStem(const QString &fileName);
// The lists that have files in the system's software-list games folder, each once.
QStringList SoftwareListStems(int system);

// The sorted section names of the system's machines file (the software lists its machines use).
bool LoadMachineSections(int system, QStringList &names);
// The names of the ".zv" files of the system's software-list games folder, without extension;
// with `withoutExcluded` the excluded lists are left out.
QStringList ListSoftwareListFiles(int system, bool withoutExcluded);

// The command-line part that loads what a software item requires: a media switch and the required
// item's name ("-cart1 basic"), or empty when nothing is required or no switch fits.
QString SoftwareListMediaSwitch(int system, const QString &setName, const QString &listName);

// The header of a hash file for the list customiser: the list's description (the file path when it
// has none) and its media kind (1 cartridge, 2 CD, 3 floppy, 4 cassette, 5 hard disk, 6 video game
// music; -1 unknown).
void ReadSoftwareListHeader(const QString &file, int &mediaKind, QString &description);

// The software lists MAME offers for a console system (its section of MAME's systems file), in
// file order; empty for a number outside 1..66 or without the file.
QStringList ConsoleSoftwareLists(int consoleSystem);

// The software lists assigned to every console system in MAME's systems file: entry s (1..66)
// holds the names of system s in file order, entry 0 stays empty. Empty lines and ";" comments
// are skipped; section names match without regard to case. All empty without the file.
std::vector<QStringList> LoadSoftwareListAssignment();
// Writes the assignment: one "[display name]" section per system with lists, in system order, a
// blank line before every section but the first. Without any list the file is removed. The file
// is replaced whole or not at all; a failure is described in the result.
FileWriteResult SaveSoftwareListAssignment(const std::vector<QStringList> &lists);

// The exclude files written by the customisers: one name per line, sorted; no file when empty.
bool SaveNameListFile(const QString &file, QStringList names);
QStringList LoadNameListFile(const QString &file);
