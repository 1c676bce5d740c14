#pragma once

#include "gamefiles/RomAudit.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class IniFile;
struct ArcadeEmulatorRegistry;
struct GamesListData;
struct TEasyGameInfo;

// The rows the scan results viewer shows for one incomplete game: header rows for the game's
// archives (its own, its parent's, its BIOS set's, its software list, its device sets) and one
// row for every ROM and CHD of its ROM list with its state from the ".miss" record.

enum ScanRowType {
    ScanRowGame = 2,
    ScanRowParent = 3,
    ScanRowBios = 4,
    ScanRowSoftwareList = 5,
    ScanRowRom = 6,
    ScanRowDevice = 7,   // device N is 6 + N
};
// Row states: 0 found, 1 missing, 2 bad.
struct ScanResultRow {
    int Type = ScanRowRom;
    int State = 0;
    QString Label;        // header rows: "%-9s: %s" of label and name
    QString StateText;    // header rows
    QString Name, Crc, Hash, SizeText, Device, Status;
    int Kind = -1;
    bool Disk = false;
    bool Merged = false;
    // A missing file (or set archive) whose place holds what is no file (a named pipe, a socket, a
    // device): that path, and why the audit took the file as missing (in Status or StateText too).
    QString NotAFilePath;
};

struct ScanResultGroup {
    int ItemIndex = -1;
    int IconType = 0;       // 0 parent, 1 clone, 2 BIOS, 3 device, plus the emulator's block start
    int ArcadeSystem = 0;
    bool IsDevice = false, IsBios = false;
    QString Title, SetName, CloneOf, BiosName, SoftwareList;
    bool Merged = false, HasRomFiles = false, HasDevices = false;
    int DiskCount = 0;
    std::vector<ScanResultRow> Rows;
};

// Status text of a ROM or CHD row (its state, the labels "Parent", "Bios", "Device" ...).
QString ScanRowStatusText(const ScanResultRow &row, const ScanResultGroup &group);

// What stands where a set's archive (member empty) or a file of its folder would be read and is
// no file, as RomFolderFiles::NotAFileOfSet tells it for the game's emulator and software list.
using NotAFileOfSetLookup =
    std::function<std::optional<RomFolderFiles::RefusedFile>(const QString &set, const QString &member)>;

// One game's group from its section of the record. chdFile finds a CHD (empty when none); notAFile,
// when given, tells why a missing file or archive was no file to the audit (it is looked for in the
// folders of the sets it may come from: the game's, its parent's, its BIOS set's, its device's).
ScanResultGroup BuildScanResultGroup(const TEasyGameInfo &item, int itemIndex, const IniFile &miss,
                                     const std::function<QString(const QString &chd, const QString &parentChd)> &chdFile,
                                     const NotAFileOfSetLookup &notAFile = {});

// The groups of one emulator or software list: every game with a section and a ROM list (all
// games), or the focused game alone. Empty when the ".miss" or ".zvrom" file is missing.
std::vector<ScanResultGroup> LoadScanResultsForSystem(const GamesListData &games, const ArcadeEmulatorRegistry &registry,
                                                      int arcadeSystem, const QString &softwareList, int focusedItem,
                                                      bool selectedGameOnly);
// Order of groups: device sets, BIOS sets, then the others, each by title in natural order.
void SortScanResultGroups(std::vector<ScanResultGroup> &groups);
