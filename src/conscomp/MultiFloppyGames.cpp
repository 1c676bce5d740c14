#include "conscomp/MultiFloppyGames.h"

#include "conscomp/EmulatorPreparation.h"
#include "core/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsMultiDiskSystem(int system)
{
    switch (system) {
    case 39: case 44: case 48: case 49: case 52: case 53: case 56: case 59:
        return true;
    default:
        return false;
    }
}

MultiDiskTarget MultiDiskTargetFor(int system, const QString &emulator)
{
    switch (system) {
    case 39: case 49: case 56:
        return IsWinViceExe(emulator) ? MultiDiskTarget::FlipList : MultiDiskTarget::None;
    case 44:
        return IsFsUaeExe(emulator) ? MultiDiskTarget::FsUae : IsUaeExe(emulator) ? MultiDiskTarget::WinUae : MultiDiskTarget::None;
    case 48:
        return IsAltirraExe(emulator) ? MultiDiskTarget::Altirra : IsAtariPlusPlusExe(emulator) ? MultiDiskTarget::AtariPlusPlus : MultiDiskTarget::None;
    case 52:
        return IsAppleWinExe(emulator) ? MultiDiskTarget::AppleWin : IsMicroM8Exe(emulator) ? MultiDiskTarget::MicroM8 : MultiDiskTarget::None;
    case 53:
        return IsAppleIIgsEmulatorExe(emulator) ? MultiDiskTarget::AppleIIgs : MultiDiskTarget::None;
    case 59:
        return IsWinApeExe(emulator) ? MultiDiskTarget::WinApe : MultiDiskTarget::None;
    default:
        return MultiDiskTarget::None;
    }
}

int MultiDiskLimit(MultiDiskTarget target)
{
    return target == MultiDiskTarget::AppleIIgs ? 11 : target == MultiDiskTarget::WinApe ? 2 : -1;
}

QStringList MultiDiskArguments(MultiDiskTarget target, const QStringList &disks)
{
    QStringList out;
    if (disks.isEmpty())
        return out;
    switch (target) {
    case MultiDiskTarget::FsUae:
        out << QStringLiteral("--floppy_drive_0=") + disks.first();
        for (int n = 0; n < int(disks.size()); ++n)
            out << QStringLiteral("--floppy_image_%1=").arg(n) + disks.at(n);
        break;
    case MultiDiskTarget::WinUae:
        out << QStringLiteral("-0") << disks.first() << QStringLiteral("-diskswapper=") + disks.join(QLatin1Char(','));
        break;
    case MultiDiskTarget::Altirra:
        for (const QString &d : disks)
            out << QStringLiteral("/disk") << d;
        break;
    case MultiDiskTarget::AtariPlusPlus:
        out << disks.first();
        for (int n = 1; n < int(disks.size()); ++n)
            out << QStringLiteral("-image.%1").arg(n + 1) << disks.at(n);
        break;
    case MultiDiskTarget::AppleWin:
        for (int n = 0; n < int(disks.size()); ++n)
            out << QStringLiteral("-d%1").arg(n + 1) << disks.at(n);
        break;
    case MultiDiskTarget::MicroM8:
        for (int n = 0; n < int(disks.size()); ++n)
            out << QStringLiteral("-drive%1").arg(n + 1) << disks.at(n);
        break;
    default:
        break;
    }
    return out;
}

QStringList ReplaceDiskArguments(const QStringList &arguments, MultiDiskTarget target, const QStringList &disks)
{
    const QStringList pieces = MultiDiskArguments(target, disks);
    if (pieces.isEmpty())
        return arguments;
    QStringList out = arguments;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!out.at(i).contains(disks.first()))
            continue;
        qsizetype from = i;
        if (i > 0 && pieces.size() > 1 && pieces.at(1) == disks.first() && out.at(i) == disks.first()
            && out.at(i - 1).compare(pieces.first(), Qt::CaseInsensitive) == 0)
            from = i - 1;
        out.remove(from, i - from + 1);
        for (qsizetype k = 0; k < pieces.size(); ++k)
            out.insert(from + k, pieces.at(k));
        return out;
    }
    return out + pieces;   // a template without the disk: the disks follow it
}

QByteArray FlipListText(const QStringList &disks)
{
    QByteArray text = "# Vice fliplist file\r\n\r\nUNIT 8\r\n";
    for (const QString &d : disks)
        text += d.toUtf8() + "\r\n";
    return text;
}

QStringList ReadFlipList(const QString &fileName)
{
    QFile file(fileName);
    QStringList disks;
    if (!file.open(QIODevice::ReadOnly))
        return disks;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.toUpper().startsWith("UNIT "))
            continue;
        disks << QString::fromUtf8(line);
    }
    return disks;
}

bool WriteFlipList(const QString &fileName, const QStringList &disks, QString *error)
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        if (error)
            *error = QStringLiteral("The folder could not be created.");
        return false;
    }
    return WriteFileAtomically(fileName, FlipListText(disks), error);
}
