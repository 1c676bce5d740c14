/*
 * Turns a list of floppy images into what the chosen emulator takes. MultiDiskTargetFor maps
 * system and emulator path to a target, and that target then selects the disk limit and the
 * command line pieces, which ReplaceDiskArguments puts in place of the single disk already in the
 * arguments. Targets without such pieces leave the arguments unchanged. For WinVICE the disks go
 * into a flip list file, written and read back here, and a separate message explains which
 * emulators can be used.
 */
#include "conscomp/MultiFloppyGames.h"

#include "conscomp/EmulatorPreparation.h"
#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"

#include <QDir>
#include <QFileInfo>

QList<MessageRun> UnsupportedMultiDiskEmulatorText(int system, const QString &emulatorTitle, const QString &emulatorPath)
{
    QList<MessageRun> runs;
    const auto text = [&runs](const QString &t) { runs.append({t}); };
    const auto highlight = [&runs](const QString &t) { runs.append({t, 3, 1}); };
    text(QStringLiteral("    Emulator in use not supported for multiple disks: \r\n"));
    highlight(emulatorTitle + QStringLiteral("\r\n"));
    text(emulatorPath + QStringLiteral("\r\n\r\n"));
    QStringList names;
    QString sentence;
    QString files;
    const QString several = QStringLiteral(" emulators can be used to load multiple floppy disks");
    const QString single = QStringLiteral(" emulator can be used to load multiple floppy disks");
    const QString rest = QStringLiteral(" in the command line! For this feature to work, the emulator filename must be one of the following:\r\n");
    // FlipList, AppleIIgs, WinApe and None reach the default and give an empty list, which
    // ReplaceDiskArguments takes as nothing to replace.
    bool vice = false;
    switch (system) {
    case 39: case 49: case 56:
        vice = true;
        names = {QStringLiteral("WinVICE")};
        sentence = single + QStringLiteral(" in the command line! For this feature to work, WinVICE filename must be one of the following:\r\n");
        files = QStringLiteral("x64.exe        x64sc.exe        x128.exe        x64dtv.exe\r\n");
        break;
    case 44:
        names = {QStringLiteral("FS-UAE"), QStringLiteral("WinUAE")};
        sentence = several + rest;
        files = QStringLiteral("FS-UAE.exe        WinUAE.exe\r\n");
        break;
    case 48:
        names = {QStringLiteral("Altirra"), QStringLiteral("Atari++")};
        sentence = several + rest;
        files = QStringLiteral("Altirra.exe        Altirra64.exe        atari++.exe\r\n");
        break;
    case 52:
        names = {QStringLiteral("AppleWin"), QStringLiteral("microM8")};
        sentence = several + QStringLiteral(" (2 disks max)") + rest;
        files = QStringLiteral("AppleWin.exe        microm8.exe\r\n");
        break;
    case 53:
        names = {QStringLiteral("KEGS32"), QStringLiteral("GSport"), QStringLiteral("GSplus")};
        sentence = several + QStringLiteral(" (11 disks max)") + rest;
        files = QStringLiteral("KEGS32.exe        GSport.exe        gsplus32.exe        gsplus.exe\r\n");
        break;
    case 59:
        names = {QStringLiteral("WinApe")};
        sentence = single + QStringLiteral(" (2 disks max)") + rest;
        files = QStringLiteral("WinApe.exe\r\n");
        break;
    default:
        break;
    }
    // A system outside the switch leaves names empty, so the message goes from the emulator's path
    // straight to the closing advice.
    if (!names.isEmpty()) {
        text(QStringLiteral("    Only "));
        for (int i = 0; i < names.size(); ++i) {
            if (i > 0)
                text(QStringLiteral(" and "));
            highlight(names[i]);
        }
        text(sentence);
        text(files);
    }
    if (vice) {
        text(QStringLiteral("\r\n    Also, a "));
        highlight(QStringLiteral("flip list file"));
        text(QStringLiteral(" will be created by Kestrin, named the same as the first disk, but with a "));
        highlight(QStringLiteral(".vfl"));
        text(QStringLiteral(" extension. This file only needs to be created once and it is required by WinVICE for disk swap during the game.\r\n"));
    } else {
        text(QStringLiteral("\r\n"));
    }
    text(QStringLiteral("    If you're using more than one emulator for this system, please change your selected emulator (mouse right-click "
                        "on game).\r\n\r\nAborting..."));
    return runs;
}

// The cases must stay in step with MultiDiskTargetFor: a system listed only here would get None
// for whatever emulator is chosen.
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
        // FS-UAE is tested first, so a name that both checks accept is treated as FS-UAE.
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
    // -1 is not a count but means that no limit is given here; None gets it as well.
    return target == MultiDiskTarget::AppleIIgs ? 11 : target == MultiDiskTarget::WinApe ? 2 : -1;
}

QStringList MultiDiskArguments(MultiDiskTarget target, const QStringList &disks)
{
    QStringList out;
    // The cases below call first(), which needs a list that is not empty.
    if (disks.isEmpty())
        return out;
    switch (target) {
    case MultiDiskTarget::FsUae:
        // Disks a and b give "--floppy_drive_0=a", "--floppy_image_0=a", "--floppy_image_1=b": the
        // first disk is both inserted and part of the image list. The number is filled in before
        // the path is appended, so a "%1" inside a path stays as it is.
        out << QStringLiteral("--floppy_drive_0=") + disks.first();
        for (int n = 0; n < int(disks.size()); ++n)
            out << QStringLiteral("--floppy_image_%1=").arg(n) + disks.at(n);
        break;
    case MultiDiskTarget::WinUae:
        // Disks a and b give "-0", "a", "-diskswapper=a,b", with the first disk again in the swap
        // list.
        out << QStringLiteral("-0") << disks.first() << QStringLiteral("-diskswapper=") + disks.join(QLatin1Char(','));
        break;
    case MultiDiskTarget::Altirra:
        for (const QString &d : disks)
            out << QStringLiteral("/disk") << d;
        break;
    case MultiDiskTarget::AtariPlusPlus:
        // The first disk stands alone without an option, and numbering starts at 2 for the second:
        // "a", "-image.2", "b".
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
        // A substring match, so that a disk joined to its option, as in "--floppy_drive_0=a", is
        // found too; the whole argument is then replaced.
        if (!out.at(i).contains(disks.first()))
            continue;
        qsizetype from = i;
        // When option and disk are separate arguments, the option must go as well or it would
        // appear twice. For AppleWin, "-d1", "a" with disks a and b matches at the disk, from
        // steps back to "-d1", and the pair becomes "-d1", "a", "-d2", "b". The option is compared
        // without case, the disk exactly. FS-UAE and Atari++ don't take this path, as their second
        // piece is not the bare first disk.
        if (i > 0 && pieces.size() > 1 && pieces.at(1) == disks.first() && out.at(i) == disks.first()
            && out.at(i - 1).compare(pieces.first(), Qt::CaseInsensitive) == 0)
            from = i - 1;
        out.remove(from, i - from + 1);
        for (qsizetype k = 0; k < pieces.size(); ++k)
            out.insert(from + k, pieces.at(k));
        // Only the first match is replaced. The loop must end here, because the inserted pieces
        // hold the first disk themselves and would match again.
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
    QStringList disks;
    const OwnFileContent content = ReadOwnFile(fileName);
    // A missing file and an unreadable one both give an empty list, so the caller can't tell them
    // apart.
    if (!content.Data)
        return disks;
    for (const QByteArray &raw : content.Data->split('\n')) {
        const QByteArray line = raw.trimmed();
        // Drops the header that FlipListText writes, along with blank lines and other comments.
        // Upper case is used just for the "UNIT " test; the disk path keeps its own case.
        if (line.isEmpty() || line.startsWith('#') || line.toUpper().startsWith("UNIT "))
            continue;
        disks << QString::fromUtf8(line);
    }
    return disks;
}

bool WriteFlipList(const QString &fileName, const QStringList &disks, QString *error)
{
    // The folder has to exist before the write; if it can't be made, nothing is written and the
    // reason is set here, while later failures get theirs from WriteFileAtomically.
    if (!ForceFileFolder(fileName)) {
        if (error)
            *error = QStringLiteral("The folder could not be created.");
        return false;
    }
    return WriteFileAtomically(fileName, FlipListText(disks), error);
}
