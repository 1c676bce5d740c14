#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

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
// followed) lies outside the system's trees; empty (no home) when HOME is unset, empty or
// relative, or leads into a system tree, whatever the account's entry says.
QString UsersHomeFolder();
// The same decision for a HOME value and the real path it leads to.
QString HomeFolderFrom(const QString &home, const QString &realHome);
// Why HOME gives no home, as a sentence for a message about a change that could not be saved;
// empty when it gives one.
QString NoHomeReason();
// Qt keeps its compiled shaders in the user's cache folder ($XDG_CACHE_HOME, else $HOME/.cache):
// where neither names a folder of the user's, that cache is turned off, so that it follows no HOME
// into the system's files. Call before the application object is made.
void KeepNoCacheWithoutAHome();
// Whether a real path (no link in it) lies in one of the system's own trees, whose files are never
// a user's, root's included: /etc, /usr, /bin, /sbin, /lib, /lib32, /lib64, /libx32, /boot, /opt,
// /srv, /var (but /var/tmp), /proc, /sys, /dev and /run.
bool IsInSystemTree(const QString &realPath);
// Whether a file, or the file a write would make at that path, is the user's own: its real path
// (links followed; for a file still to be made, the nearest existing folder above it) belongs to
// the user the program runs as and lies outside the system's trees, wherever HOME leads.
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
