#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The media a MAME machine takes, as its machine list reports them (one "<device>" with its
// "<instance>" each): the device type ("cartridge", "floppydisk" ...), the instance name
// ("cartridge1") and the brief name ("cart1") that MAME takes as the switch. Media switches of
// the command lines are taken from here, so MAME never meets a switch the machine does not have.
struct MachineMediaInstance {
    QString Type;
    QString Name;
    QString Brief;
    bool operator==(const MachineMediaInstance &) const = default;
};
using MachineMediaList = QList<MachineMediaInstance>;

// One value of the media file: "type:name:brief" entries separated by ";".
MachineMediaList ParseMachineMediaValue(QByteArrayView value);
// The machine's media from a media file ("machine=value" lines). Nothing when the file is
// missing (the list was made by a build that did not write it); an empty list when the machine
// takes no media.
std::optional<MachineMediaList> ReadMachineMedia(const QString &file, const QString &machine);

// The machine's own switch, without its "-", for a switch the program would give: a brief or an
// instance name the machine has stands as it is ("cart1" on a Neo-Geo); otherwise the stem names
// a kind of medium ("cart", "flop", "cass", "hard", "cdrom", "quik" ...) and its number (1 when
// none) the machine's first, second ... device of that kind ("cart1" is "cart" on a machine
// with one cartridge slot). Empty when the machine has no such medium.
QString ResolveMediaSwitch(const MachineMediaList &media, const QString &wanted);

// "cartridge", "cdrom" ... for a switch stem; empty when the stem names no kind of medium.
QString MediaTypeOfStem(const QString &stem);
