#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// MAME's option files (mame.ini, ui.ini, plugin.ini) are the ones MAME itself reads: the
// folders of the "inipath" that "<exe> -showconfig" reports (after MAME read its mame.ini, so an
// inipath set there counts), in that order, relative entries taken from the folder MAME runs in
// (its own). MAME reads only the first of each file it finds.

// The raw "inipath" value of "-showconfig" output; nothing when the output has no such line.
std::optional<QString> ParseShowConfigIniPath(const QByteArray &output);
// The folders of an inipath value, "~" and "$VAR" expanded, made absolute against the
// executable's folder, each ending with "/", repeats dropped.
QStringList ResolveMameIniPath(const QString &value, const QString &exePath);
// MAME's option folders for this executable, asked of MAME once and kept until the executable or
// a main option file changes. Where MAME gives no answer, MAME's Windows default (".;ini;
// ini/presets" of its folder) followed by MAME's Linux folders.
QStringList MameIniFolders(const QString &exePath);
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

// Where a change to `name` goes: the file MAME reads when it may be rewritten; else a copy in the
// first folder ahead of it that may be written (created when missing), which MAME then reads
// instead; with no file at all, the first such folder of the whole path. Source is the file the
// change starts from (empty for a new file). Target is empty when nothing may be written.
struct MameOptionFileTarget {
    QString Source;
    QString Target;
};
MameOptionFileTarget MameOptionFileForChange(const QStringList &folders, const QString &name);
MameOptionFileTarget MameOptionFileForChange(const QString &exePath, const QString &name);

// Whether a file may be rewritten (not read-only, the file and its folder writable) and whether
// a folder exists writable or may be created.
bool MayRewriteFile(const QString &path);
bool MayWriteIntoFolder(const QString &folder);

// "<exe> -createconfig" run in a temporary folder, with the inipath MAME reports given on its
// command line so that it reads the same files; its mame.ini goes into `folder` (the inipath
// line as MAME had it), and its ui.ini and plugin.ini too where none is on the inipath.
// False when MAME did not run or wrote no mame.ini, or the copy failed.
bool CreateMameOptionFilesIn(const QString &exePath, const QString &folder, const QString &mainName);
