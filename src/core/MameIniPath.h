#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// MAME's option files (mame.ini, ui.ini, plugin.ini) are the ones MAME itself reads: the
// folders of the "inipath" that "<exe> -showconfig" reports (after MAME read its mame.ini, so an
// inipath set there counts), in that order, relative entries taken from the folder MAME runs in
// (its own). MAME reads only the first of each file it finds.

// The raw "inipath" value of "-showconfig" output; nothing when the output has no such line.
std::optional<QString> ParseShowConfigIniPath(const QByteArray &output);
// One option of "-showconfig" output: the heading of its section ("CORE PERFORMANCE OPTIONS"),
// its name and its value as printed.
struct MameReportedOption {
    QByteArray Section;
    QByteArray Name;
    QByteArray Value;
};
std::vector<MameReportedOption> ParseShowConfigOptions(const QByteArray &output);
// Every option this MAME knows, in the order and sections of its own option files, with the
// values it uses now (its defaults and what the option file it reads sets). Asked of MAME once,
// with the inipath (see MameIniFolders), through the user's launcher script too; nothing when MAME
// cannot be run (no run bit) or gave no option list.
std::optional<std::vector<MameReportedOption>> MameReportedOptions(const QString &exePath);
// The folders of an inipath value, "~" and "$VAR" expanded, made absolute against the
// executable's folder, each ending with "/", repeats dropped.
QStringList ResolveMameIniPath(const QString &value, const QString &exePath);
// MAME's option folders for this executable, asked of MAME once and kept until the executable or
// a main option file changes. Where MAME gives no answer, MAME's Windows default (".;ini;
// ini/presets" of its folder) followed by MAME's Linux folders.
QStringList MameIniFolders(const QString &exePath);
// Whether MAME's answer naming its option folders is in, asking without waiting for it.
bool MameIniFoldersAnswered(const QString &exePath);
// The folders MAME on Linux reads its option files from when MAME itself gives no answer
// ("$HOME/.mame/", "/etc/mame/"); tests set their own (empty restores).
QStringList LinuxMameConfigFolders();
void SetLinuxMameConfigFolders(const QStringList &folders);
// Starts asking MAME for its option folders on a thread of its own (a start of MAME takes a
// while), so that the answer is ready when MameIniFolders needs it; that call waits for it.
void AskMameIniFoldersAhead(const QString &exePath);
// Forgets what MAME answered (after the program wrote or created a main option file).
void ForgetMameIniFolders();

// The first `name` on the folders (exact name, then any case); empty when none exists.
QString FindMameOptionFile(const QStringList &folders, const QString &name);
QString FindMameOptionFile(const QString &exePath, const QString &name);

// Which file of `name` MAME reads and which one a save of a change to it writes. Source is the
// first on the folders (empty when none exists). When a folder of the inipath lies under the
// user's home, a save writes only the user's own file: the file MAME reads when it lies in the
// home and is the user's, else a new copy in the user's MAME folder ($HOME/.mame) where MAME reads
// that folder ahead of the file it reads now, else in the first folder of the home (MAME then
// reads the copy first); a file outside the home (a system-wide one) is never written, even when
// it may be. A file MAME reads ahead of every folder of the home (beside the executable, where
// MAME gives no answer) is the one a change must go into, as a copy in the home would never be
// read: it is rewritten when it is the user's own.
// Without a folder under the home (a MAME kept in a folder of its own) the file MAME reads is
// rewritten where it may be, else a copy goes into the first folder ahead of it that may be
// written. Only the user's own files are ever a Target (IsUsersOwnPath: the real file and its owner,
// links followed). Target is empty when nothing may be written; Wanted then names the file a save
// was meant for and Refused says why.
enum class MameChangeRefusal {
    None,
    NotOwn,              // a system file or another user's
    ReadOnly,            // the file's owner has no write right
    FolderNotWritable,   // the file, or a copy of it, cannot be made or replaced in its folder
};
struct MameOptionFileTarget {
    QString Source;
    QString Target;
    QString Wanted;   // with Target empty: the file a save was meant for (empty when none)
    MameChangeRefusal Refused = MameChangeRefusal::None;   // with Target empty: why
};
MameOptionFileTarget MameOptionFileForChange(const QStringList &folders, const QString &name);
MameOptionFileTarget MameOptionFileForChange(const QString &exePath, const QString &name);
// Whether a folder lies under the user's home ($HOME, never "/").
bool IsInUsersHome(const QString &folder);

// Whether a file may be rewritten (not read-only, the file and its folder writable) and whether
// a folder exists writable or may be created.
bool MayRewriteFile(const QString &path);
bool MayWriteIntoFolder(const QString &folder);

// Makes the file a save of `name` writes, when it does not exist yet: a copy of the file MAME
// reads now, byte for byte, or, with none on the inipath, the file of that name alone that
// "<exe> -createconfig" writes (run in a temporary folder with the inipath MAME reports, so that
// no other option file is made). Answers the file a save writes; empty when nothing may be written
// or it could not be made (*wanted then names the file it was meant for).
QString MakeMameOptionFileForSave(const QString &exePath, const QString &name, QString *wanted = nullptr);
