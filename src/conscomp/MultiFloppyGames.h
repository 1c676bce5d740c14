#pragma once

#include "arcade/ArcadeLauncher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Games on several floppy disks: which systems and emulators take more than one disk, and what
// each emulator receives: disk arguments on its command line, a WinVICE flip list, or its own
// settings file (Apple IIGS, WinApe; see EmulatorPreparation.h).

enum class MultiDiskTarget { None, FlipList, FsUae, WinUae, Altirra, AtariPlusPlus, AppleWin, MicroM8, AppleIIgs, WinApe };

// Commodore 64, Amiga, Atari 400/800/XL, VIC-20, Apple II, Apple IIGS, Commodore 128, Amstrad CPC.
bool IsMultiDiskSystem(int system);
MultiDiskTarget MultiDiskTargetFor(int system, const QString &emulatorPath);
// Why several disks cannot go to the system's emulator: the emulator (title and path), the
// emulators of the system that take several disks and the file names they are known by. Text runs
// for the program's message box, highlighted runs bold in colour 3.
QList<MessageRun> UnsupportedMultiDiskEmulatorText(int system, const QString &emulatorTitle, const QString &emulatorPath);
// How many disks the target uses (all for -1).
int MultiDiskLimit(MultiDiskTarget target);

// The disk arguments of a command-line target, disk by disk in the given order.
QStringList MultiDiskArguments(MultiDiskTarget target, const QStringList &disks);
// The emulator's arguments with the single-disk part (the argument holding the first disk, and the
// option before it when the disk arguments start with that option) replaced by the disk arguments.
QStringList ReplaceDiskArguments(const QStringList &arguments, MultiDiskTarget target, const QStringList &disks);

// A WinVICE flip list: "# Vice fliplist file", an empty line, "UNIT 8", then one disk per line.
QByteArray FlipListText(const QStringList &disks);
QStringList ReadFlipList(const QString &fileName);
// Written atomically, its folder created when missing; false with the reason in *error.
bool WriteFlipList(const QString &fileName, const QStringList &disks, QString *error);
