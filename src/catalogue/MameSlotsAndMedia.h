#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

// The first MAME build whose "-listslots" and "-listmedia" texts are made here from its
// "-listxml" output, line for line as the emulator prints them; older builds print other column
// layouts and are run for both lists.
inline constexpr int SlotsAndMediaFromListXmlVersion = 251;

// MAME's "-listslots" and "-listmedia" texts rebuilt from the machine blocks of its "-listxml"
// output, which carries the same facts: each machine's <slot> elements with their selectable
// <slotoption> entries (the option device's full name is the description of that device's own
// block, which comes later in the output), and its <device> elements with the <instance> and
// <extension> entries of the media a user can load. The machines are given in the output's order
// (MAME's driver order, as both lists print them); device blocks may come at any time before the
// texts are asked for.
class MameSlotsAndMediaBuilder {
public:
    // A machine block (not a device); `name` is the machine's name as written in the output.
    void AddMachine(QByteArrayView name, QByteArrayView block);
    // A device block: its description names the slot options that use the device.
    void AddDevice(QByteArrayView name, QByteArrayView block);

    // The texts as MAME prints them, header included, lines ended with LF. A machine without
    // slots or media gets its " (none)" line.
    QByteArray SlotsText() const;
    QByteArray MediaText() const;

private:
    // The slot text with a hole at the end of each option line, where the option device's full
    // name goes once every device is known.
    struct Hole {
        qsizetype at;   // in slots_, just before the line's LF
        int device;     // in deviceNamesInOrder_
    };
    QByteArray slots_;
    std::vector<Hole> holes_;
    QHash<QByteArray, int> deviceIndex_;   // option device short name -> place
    std::vector<QByteArray> deviceNamesInOrder_;
    QByteArray media_;
    QHash<QByteArray, QByteArray> deviceNames_;   // device short name -> full name
};

// Feeds every machine block of a "-listxml" output file to `builder`. With `stillWriting`, the
// file is followed while another program writes it (see ListXmlBlockReader). False, with the
// reason, when the file cannot be read.
bool ReadSlotsAndMedia(const QString &listXmlFile, MameSlotsAndMediaBuilder &builder,
                       std::function<bool()> stillWriting = {}, QString *error = nullptr);

// The slot or media list as the program keeps it: the emulator's lines without those holding
// " (none)" (in any case), each ended with CR LF.
QByteArray KeptSlotsOrMediaLines(const QByteArray &emulatorText);
