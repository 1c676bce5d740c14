#pragma once

#include <QString>

class QProcess;

// What the program starts, and what it names to another program by its path, is looked up by that
// program when it starts: whatever stands at the path then. Where a folder on the way is one that
// others may write to without the sticky bit, another user may swap the file, or a folder on its
// way, between the program's judgement and that start. A program is therefore opened by the very
// walk that judges it, and started from that descriptor where its path is not stable; a file to
// hand on whose path is not stable is not handed on.

// A walk of an absolute path from "/" by descriptors, each name taken as it stands (a link read and
// followed from the folder holding it, never by its path again), judged under the link rule
// (EntryCountsUnderLinkRule) unless the walk only looks.
class WalkedPath {
public:
    WalkedPath() = default;
    ~WalkedPath();
    WalkedPath(WalkedPath &&other) noexcept;
    WalkedPath &operator=(WalkedPath &&other) noexcept;
    WalkedPath(const WalkedPath &) = delete;
    WalkedPath &operator=(const WalkedPath &) = delete;

    int Fd = -1;        // what the path names (O_PATH, never a link), when reached and not refused
    int Error = 0;      // the system's error number of a walk that reached nothing (ENOENT, ENOTDIR, ELOOP ...)
    QString Refused;    // the first link, file or folder on the way that does not count under the rule
    // The first folder the walk looked a name up in (one that holds a link followed included) that
    // others may write to without the sticky bit; empty when there is none: then no one but the
    // owners of those folders can change what the path names.
    QString OpenFolder;
};
enum class WalkRule { Judged, LookOnly };
// A judged walk stops at what does not count (Fd stays -1); one that only looks goes on through it.
WalkedPath WalkPath(const QString &absolutePath, WalkRule rule = WalkRule::Judged);

// A program to start (a path, or a name without "/" looked up in PATH as QStandardPaths does; a
// relative path from the folder it will run in), judged by the walk that opened it, and the folder
// it is to run in, judged by a walk of its own: what the program reads by names relative to it (its
// settings, a launcher's files) comes from there, so another user's folder swapped into its place
// would have it read theirs.
struct JudgedProgram {
    QString Named;   // as the caller named it
    QString Path;    // the absolute path judged; empty when PATH has no such program
    WalkedPath Walk;
    QString Folder;   // the absolute path of the folder it runs in; empty for the program's own
    WalkedPath FolderWalk;
    // Whether it may be started: reached, and nothing on the way refused (to the folder it runs in
    // neither).
    bool MayStart() const { return Walk.Fd >= 0 && (Folder.isEmpty() || FolderWalk.Fd >= 0); }
};
JudgedProgram JudgeProgram(const QString &program, const QString &workingFolder = QString());

// Sets the process up to start exactly the judged program (one that MayStart). Where its path is
// stable it is started by that path, as always (a script's $0 is its path); elsewhere from the
// descriptor the walk opened (a script's $0 is then "/dev/fd/<n>"), its first argument still the
// path as named, and a start that fails there fails on that file, never runs the path. The folder
// it runs in is entered likewise: by its path where that is stable, else the very folder judged.
// Call once the process's arguments, environment, working folder and child modifier are set
// (RunInGroupOfItsOwn): the start from the descriptor follows that modifier in the child. 0, or the
// system's error number when it cannot be set up (then it must not start).
int SetJudgedProgram(QProcess &process, const JudgedProgram &program);
// Keeps the descriptor open until the process has left its start, however it ends, and closes it
// then: what the child takes through "/proc/self/fd/<fd>" (its program, its working folder, its
// output file) is this very file.
void HoldUntilStarted(QProcess &process, int fd);

// The first folder on the path of a file to hand on to another program (links followed, each
// folder that holds one included) that others may write to without the sticky bit; empty when there
// is none, or the path leads nowhere.
QString OpenFolderOnTheWay(const QString &path);
// The sentence for a file not handed on for that folder.
QString OpenFolderReason(const QString &folder);
