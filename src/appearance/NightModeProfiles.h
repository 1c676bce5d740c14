#pragma once

#include <QString>
#include <QStringList>

// The named Night Mode profiles: one INI file per profile in the profile folder, the built-in
// "Default" always listed first whether or not its file exists.

// A profile name the user may give: after trimming, not empty, at most 64 characters, letters,
// digits, blanks and - _ ( ) . , ' & + ! # only, not starting with a dot. Such a name never
// leaves the profile folder.
bool IsValidProfileName(const QString &name);
bool IsDefaultProfileName(const QString &name);   // "Default" in any letter case

// The file of a profile inside the folder (folder ends with "/"); empty for a name that is not
// valid or would resolve outside the folder.
QString ProfileFilePath(const QString &folder, const QString &name);

// "Default", then the stems of the folder's ".ini" files, sorted, each once (letter case ignored),
// any "default" left out.
QStringList ListNightModeProfiles(const QString &folder);
// The list position of a wanted name: 0 for "Default" or a name not in the list.
int ProfileListIndex(const QStringList &profiles, const QString &wanted);

struct ProfileCreateResult {
    enum Outcome { Created, Refused, CopyFailed } outcome = Refused;
    QString file;        // the new profile's file
    QString errorText;   // for CopyFailed
};
// A new profile as a copy of the source profile's file, written atomically. Refused (nothing
// written) for an invalid name or one already listed (letter case ignored).
ProfileCreateResult CreateNightModeProfile(const QString &folder, const QString &name, const QString &sourceFile,
                                           const QStringList &existing);

// Deletes a profile's file; false for "Default", an invalid name, a missing file or a failed delete.
bool DeleteNightModeProfile(const QString &folder, const QString &name);
