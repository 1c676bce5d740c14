#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

struct stat;

class QProcessEnvironment;

// Small stand-ins for what the Windows program asked of its system.

// The primary screen's size in device pixels; an empty size when there is no screen.
QSize PrimaryScreenSize();

// The program's own version from the build ("0.1.0") and as four numbers ("0.1.0.0"), the form a
// file version resource would hold.
QString ProgramVersion();
QString ProgramFileVersion();

// There is no registry: every read answers "not found".
enum class RegistryRoot { LocalMachine, ClassesRoot, CurrentUser };
std::optional<QString> RegistryReadString(RegistryRoot root, const QString &key, const QString &name);

// Opens a web address or a document with the desktop's chosen application. Only http and https
// addresses and existing local files are opened; anything else (other schemes, missing files) is
// refused with false. A refusal, and a desktop opener that gives up (no application for the kind
// of file, a viewer that cannot be started), return false with the reason in *reason, readable
// as the end of "could not be opened: ".
// An opener still at work after the short wait counts as a success; when it gives up later (within
// a minute), lateFailure gets the reason.
bool OpenInDesktop(const QString &target, QString *reason = nullptr,
                   std::function<void(const QString &reason)> lateFailure = {});
bool IsOpenableTarget(const QString &target);


// The desktop file of the application that opens files of this kind (a file name or an
// extension such as ".pdf"), as xdg-mime reports it; empty when there is none or no xdg-mime.
// It waits for xdg-mime (seconds on a busy machine): not for the window thread. Nothing (no
// answer) when xdg-mime outlasted the time limit or the wait was cancelled (the flag set from
// elsewhere; it ends within 50 ms): every process of the question is ended then.
inline constexpr int AssociatedApplicationTimeLimitMs = 20000;
std::optional<QString> AssociatedApplication(const QString &fileNameOrExtension,
                                             const std::atomic<bool> *cancelled = nullptr,
                                             int timeLimitMs = AssociatedApplicationTimeLimitMs);

// The home folder of the user the program runs as, where the user's own copies of MAME's option
// files go: HOME as it stands when it is an absolute path other than "/" whose real path (links
// followed, each only where the folder holding it is the user's or root's) lies outside the
// system's trees and, under /var, /opt or /srv, is the user's own (a home at /var/home/<user>);
// empty (no home) when HOME is unset, empty or relative, or leads elsewhere, whatever the account's
// entry says.
QString UsersHomeFolder();
// The same decision for a HOME value, the real path it leads to, the owner of that path's nearest
// existing part and the user judged.
QString HomeFolderFrom(const QString &home, const QString &realHome, uint owner, uint user);
// Why HOME gives no home, as a sentence for a message about a change that could not be saved;
// empty when it gives one.
QString NoHomeReason();
// Qt and the libraries it loads keep files in the user's folders ($XDG_CONFIG_HOME, $XDG_CACHE_HOME,
// $XDG_DATA_HOME and $XDG_STATE_HOME, each else under HOME): a file chooser's state, font and
// shader caches. Each of those that is not a folder of the user's own (IsUsersOwnPath; no home
// gives none), or whose way passes through a folder others may write to without the sticky bit
// (OpenFolderOnTheWay: Qt and the libraries open it by its name, again and again), is pointed at a
// private folder of the program's under /tmp, removed at its end, so that nothing follows a HOME
// into the system's files or another user's; Qt's shader cache is then
// off. The programs the program starts get the values it was started with (RestoreStartEnvironment).
// Such folders of the user's that copies killed or crashed left (no running copy holds them) are
// removed first, whether or not this copy needs one. Where the file system keeps no locks, this
// copy's folder still goes whole at its end, but one a killed copy left stays, as no start can
// tell it from a running copy's.
// Call first in main, before the application object is made and before any other thread runs.
void KeepQtFilesInUsersFolders();
// What KeepQtFilesInUsersFolders does with its private folder, in the base folder given, for
// tests: a start (the left-overs of ended copies removed, then a folder made and held: Folder empty
// when none could be made) and this copy's end (its folder removed whole, lock file included).
struct PrivateFolderForTests {
    QByteArray Folder;
    int Lock = -1;
};
PrivateFolderForTests StartPrivateFolderForTests(const QByteArray &base);
void EndPrivateFolderForTests(const PrivateFolderForTests &folder);
// Qt's file and colour choosers keep their state in the user's QtProject.conf, which Qt opens by
// path and waits on: a named pipe, socket or device there (or at its lock file) would hold the
// window for good. Call before such a chooser opens: with one of those there, Qt's settings go to
// the program's private folder for as long as it stays (the chooser then starts without its
// history); otherwise they stay in the user's configuration folder.
void KeepQtSettingsOffNonRegularFiles();
// Puts back in a child's environment the values KeepQtFilesInUsersFolders replaced.
void RestoreStartEnvironment(QProcessEnvironment &environment);
// Whether a real path (no link in it) lies in one of the system's own trees, whose files are never
// anyone's, root's included: /etc, /usr, /bin, /sbin, /lib, /lib32, /lib64, /libx32, /boot, /proc,
// /sys, /dev and /run.
bool IsInSystemTree(const QString &realPath);
// Whether a real path lies under /var (but /var/tmp), /opt or /srv, which hold the system's files
// and users' homes and programs alike: there only what a user other than root owns is a user's.
bool IsInSharedTree(const QString &realPath);
// Whether a file, or the file a write would make at that path, is the user's own: its real path
// (links followed, each only where the folder holding it belongs to the user or to root, and in a
// folder others may write to only the user's link or root's; for a file still to be made, the nearest existing folder above it) belongs to the user the program
// runs as, lies outside the system's trees and, under /var, /opt or /srv, is not root's; wherever
// HOME leads.
bool IsUsersOwnPath(const QString &path);
// The same decision with what it was taken on: the real path (links followed; for a file still to
// be made, the real path of its nearest existing folder and the rest) and that folder's or file's
// real path. A write must go through exactly these, or not at all.
struct UsersOwnPathCheck {
    bool Own = false;
    QString RealPath;
    QString ExistingRealPath;
};
UsersOwnPathCheck CheckUsersOwnPath(const QString &path);
// A path resolved link by link under the rule that guards every file of the program's own that it
// reads, writes or removes: a link counts only where the folder holding it is the user's or root's,
// and in a folder others may write to (its group or anyone, sticky or not) a link, file or folder
// counts only where it is the user's or root's, as another user may have put anything else there.
// RealPath has every link followed (for a file still to be made: the real path of its nearest
// existing folder, ExistingRealPath, and the rest); it is empty when something on the way (the file
// itself included) does not count, named in RefusedLink (a link, or another user's file or folder),
// or when the path leads nowhere.
struct LinkRulePath {
    QString RealPath;
    QString ExistingRealPath;
    QString RefusedLink;
    // The folder that holds RealPath's last name, as the walk judged it, where that folder is there:
    // a later open of it by its path is the judged folder only if it is this one. Its number alone
    // does not say so: a folder removed and made again, by another user too, may get the same.
    bool FolderKnown = false;
    struct FolderSeen {
        quint64 Device = 0;
        quint64 Inode = 0;
        uint Owner = 0;
        uint Group = 0;
        uint Mode = 0;   // st_mode, its type included
        bool operator==(const FolderSeen &) const = default;
    } Folder;
};
LinkRulePath ResolveUnderLinkRule(const QString &path);
// Whether anyone but the folder's owner may write into it (stat'ed): anyone may, or its group may
// and the group holds another user. A user's private group, which holds no one but them (a umask
// of 002 leaves it free to write into every folder they make), lets no one else in.
bool OthersMayWriteInto(const struct stat &folder);
// The rule for one entry (lstat'ed, a link not followed) in the folder holding it (stat'ed), for the
// user the program runs as.
bool EntryCountsUnderLinkRule(const struct stat &holder, const struct stat &entry);
// Empties the folder open as `folder` through descriptors, each entry taken as it stands: a link
// goes as a link, never followed, and nothing on another file system is entered.
void EmptyFolderAt(int folder);
// The names in the folder open as `folder` (a plain or a path-only descriptor), "." and ".." left
// out; none when it cannot be listed.
std::vector<QByteArray> FolderEntries(int folder);
// The rule itself, for a real path (no link in it) whose nearest existing part has that owner,
// judged for the user the program runs as, or for `user`.
bool IsUsersOwnRealPath(const QString &realPath, uint owner);
bool IsUsersOwnRealPath(const QString &realPath, uint owner, uint user);
// A file this user may run (its run bit is set); folders are not.
bool IsExecutable(const QString &path);

// Pins the C library's local time zone to the system's zone file for the life of the process.
// Unpinned (TZ unset), every local-time conversion checks /etc/localtime on disk again, under one
// lock: listing a ZIP archive converts each member's date, so ROM audits paid a file-system call
// per member. Call first thing in main, before any thread runs; a TZ the user set is kept.
void PinLocalTimeZone();
