#pragma once

#include "catalogue/GameRecord.h"
#include "core/UserMessages.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Machines that take several game cartridges at once ("neogeo", "megatech", "playch10", "stv"):
// which selected games may go into their slots, the Neo-Geo machines to choose from and the
// command's slot switches.

// Slots of a multi-slot machine; 0 for any other machine.
int MultiSlotCount(const QString &machine);
// The window's caption for the machine ("Sega Mega-Tech System" ...).
QString MultiSlotWindowCaption(const QString &machine);
// The run confirmation's title for the machine ("Neo-Geo Multi Video System" ...).
QString MultiSlotRunTitle(const QString &machine);
// The first MAME (and HBMAME) build that takes several cartridges on the command line.
inline constexpr int MultiSlotMinimumBuild = 154;

// The cartridge slots MAME's -listmedia output gives the machine: 0 when it lists the machine
// with no cartridge media, -1 when the output does not list the machine at all.
int CartridgeSlotsInListMedia(const QByteArray &output, const QString &machine);
// What the user is told instead of the slots window when MAME lists no cartridge slot for the
// machine (the build text "0.251" and the machine's name).
UserMessage NoCartridgeSlotsMessage(const QString &buildText, const QString &machine);

// The driver file's name without folders and extension ("sega/stv.cpp" gives "stv").
QString DriverFileStem(const QString &driver);

// A selected game may take a slot of the machine when it is a game of the system that runs, not
// a software-list item, available, and belongs to that machine (the Neo-Geo and ST-V games only
// when their multicart list names them).
bool QualifiesForMultiSlot(const QString &machine, int arcadeSystem, const GameRecord &game,
                           const QHash<QString, QString> &multicartList);

// One Neo-Geo machine of the multi-slot machines file ("[neogeo]" key = MAME name, value a
// record of <title>, <year>, <slots>, <videochipset> and <notes> tags).
struct MultiSlotMachineInfo {
    QString name;
    QString title;
    QString year;
    int slots = 0;
    QString videoChipset;
    QString notes;
};
QList<MultiSlotMachineInfo> ReadMultiSlotMachines(const QString &file);
// The Neo-Geo machine used last ("[lastused]" neogeo=); "neogeo" when none is kept.
QString ReadLastUsedMultiSlotMachine(const QString &file);
// Keeps the machine used last, adding the section when the file has none. False when the file
// cannot be written (it is then left as it was).
bool StoreLastUsedMultiSlotMachine(const QString &file, const QString &machine);
// "Use Machine: " and the machine's title, year, slots and name, as the window shows it.
QString MultiSlotMachineCaption(const MultiSlotMachineInfo &machine);

// The command's part: the machine word, then "-cart1" and the first set, "-cart2" ... for at
// most slotCount sets.
QStringList MultiSlotArguments(const QString &machineWord, const QStringList &sets, int slotCount);
