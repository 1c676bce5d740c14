/*
 * Maps the names of Night Mode profiles to INI files in one folder and lists, creates and deletes
 * those files. Creating and deleting both go through ProfileFilePath, which rejects unsuitable
 * names before a file is touched. Names are compared without regard to letter case when listing
 * and creating, so two profiles never differ by case alone in the list.
 */
#include "appearance/NightModeProfiles.h"

#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsValidProfileName(const QString &name)
{
    const QString n = name.trimmed();
    // The length is counted after trimming, in UTF-16 units: 64 pass, 65 fail.
    if (n.isEmpty() || n.size() > 64 || n.startsWith(QLatin1Char('.')))
        return false;
    static const QString allowed = QStringLiteral(" -_().,'&+!#");
    // Letters and digits of any script in the basic Unicode plane pass. Slashes, backslashes and
    // colons are not in the allowed set, so a name cannot hold a path.
    for (const QChar c : n)
        if (!c.isLetterOrNumber() && !allowed.contains(c))
            return false;
    return true;
}

bool IsDefaultProfileName(const QString &name)
{
    return name.trimmed().compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString ProfileFilePath(const QString &folder, const QString &name)
{
    if (!IsValidProfileName(name))
        return QString();
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name.trimmed() + QStringLiteral(".ini"));
    // The "x" is a dummy file name: absolutePath drops the last part, so both sides give the
    // parent folder and can be compared in the same form.
    if (QFileInfo(path).absolutePath() != QFileInfo(base + QStringLiteral("/x")).absolutePath())
        return QString();
    return path;
}

QStringList ListNightModeProfiles(const QString &folder)
{
    // Listed as the program's own folders are: through the folder judged, another user's file
    // where others may write left out.
    const QStringList files = OwnFolderEntries(folder, {QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase);
    QStringList profiles{QStringLiteral("Default")};
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            continue;
        // Cuts the four characters of ".ini", so "Arcade.ini" becomes "Arcade"; a file named just
        // ".ini" leaves an empty stem and is skipped.
        const QString stem = file.left(file.size() - 4);
        if (stem.isEmpty() || IsDefaultProfileName(stem) || profiles.contains(stem, Qt::CaseInsensitive))
            continue;
        profiles.append(stem);
    }
    return profiles;
}

int ProfileListIndex(const QStringList &profiles, const QString &wanted)
{
    if (IsDefaultProfileName(wanted))
        return 0;
    // Unlike the duplicate checks, this match is exact in letter case: "arcade" does not find
    // "Arcade" and gives 0.
    const int index = profiles.indexOf(wanted);
    return index < 0 ? 0 : index;
}

ProfileCreateResult CreateNightModeProfile(const QString &folder, const QString &name, const QString &sourceFile,
                                           const QStringList &existing)
{
    ProfileCreateResult result;
    const QString stem = name.trimmed();
    const QString target = ProfileFilePath(folder, stem);
    // The outcome is still its initial Refused here, and file stays empty.
    if (target.isEmpty() || existing.contains(stem, Qt::CaseInsensitive))
        return result;
    result.file = target;
    // The source is read in full before the target is touched, so an unreadable source leaves no
    // new file behind.
    const OwnFileContent source = ReadOwnFile(sourceFile);
    if (!source.Data) {
        result.outcome = ProfileCreateResult::CopyFailed;
        result.errorText = QStringLiteral("Could not read \"%1\".").arg(sourceFile);
        if (!source.ErrorText.isEmpty())
            result.errorText += u' ' + source.ErrorText;
        return result;
    }
    const QByteArray &bytes = *source.Data;
    ForceFileFolder(target);
    QString error;
    if (!WriteFileAtomically(target, bytes, &error)) {
        result.outcome = ProfileCreateResult::CopyFailed;
        result.errorText = error;
        return result;
    }
    result.outcome = ProfileCreateResult::Created;
    return result;
}

bool DeleteNightModeProfile(const QString &folder, const QString &name)
{
    if (IsDefaultProfileName(name))
        return false;
    const QString file = ProfileFilePath(folder, name);
    // A path that is missing or names a folder stops here, before the removal is tried.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    return RemoveFileUnderLinkRule(file).ok;
}
