#pragma once

#include "catalogue/ListCreationTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads MAME's (or HBMAME's) "-listxml" output into the games list of that system: the ".zv",
// ".zvstatus" and ".zvrom" lists and the data files the option editors, filters and launchers
// read ("_devicesets.ini", "_biossets.ini", ".zvsamples", "_maincpu.ini", "_ramsize.ini",
// "_memcard_support.ini", ".zvsoftlist", "_machines.ini", "_crc32collision.txt"), all written
// into settings.OutputFolder under their final names.
//
// The output is read as lines (the emulator writes one element per line), each machine once, in
// one walk that can follow the file while the emulator still writes it. Device sets are finished
// at once; BIOS sets and games keep what they read and are finished once every machine is known
// (the device sets come last, a BIOS or a parent may come after its games), on every processor,
// and written in the lists' order: device sets, BIOS sets, the parents' sections, then the games.
// The CRC-32 collision check of each ROMs section runs from version 177 on. With
// SlotsAndMediaFromListXml the slot and media lists are made on a thread of their own. Running the
// emulator and the software-list follow-up belong to list creation.
MameListReaderResult ParseListXml(const QString &listXmlFile, const MameListReaderSettings &settings,
                                  const ListCreationProgress &progress = {});

// The kind of a ROM or disk row by its region (floppy, cassette, optical disc, memory card,
// video tape); `mediaType` gets the optical disc's media type ("cdrom", "laserdisc" or the
// region itself). Kinds outside 0-2 and 12-14 are kept.
int ClassifyRomEntry(int kind, QByteArrayView region, QByteArrayView driverStem, QByteArray *mediaType);

// The "<control " type text of a joystick's ways ("8" gives "joy8way").
QByteArray JoystickWaysText(QByteArrayView ways);

// One ROMs-list row written straight from the output's UTF-8 bytes: the same line that
// SerializeRomRecord gives for the same texts (no region, no offset), without the round trip
// through UTF-16 that would cost more than reading the row.
void AppendRomRecordLine(QByteArray &out, int kind, bool crcShared, bool disk, QByteArrayView name,
                         QByteArrayView crc, QByteArrayView size, QByteArrayView hash, bool badDump, bool merged);
// One "<tag>value/>" field as bytes, guarded as FormatRecordTag guards it (control characters
// become a blank, "/>" inside the value becomes "/ >"); an empty value writes nothing.
void AppendRecordTag(QByteArray &out, QByteArrayView tag, QByteArrayView value);

// True for a software-list name that may become part of a file name.
bool IsUsableSoftwareListName(QByteArrayView name);
