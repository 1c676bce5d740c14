#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QApplication;
class SingleInstanceLock;
class TFormMain;

// The application's title, shown by the window system and in front of the version text.
inline constexpr const char *ApplicationTitle = "Zorvane: Multiple Systems Frontend";

// "v" and the program's file version ("major.minor.release.build"), shortened: when ".0.0"
// occurs anywhere the last four characters go, otherwise the last two (8.9.3.0 -> v8.9.3,
// 9.0.0.0 -> v9.0). A text too short to cut stays as it is.
QString BuildVersionText(const QString &fileVersion);
// The version text the program shows (set once at start-up).
extern QString VersionText;

// True when another instance runs and single-instance mode is on; then the user has been told.
// Single-instance mode is on when [Preferences] AllowOneInstance of mainIniFile (default 1, also
// when the file does not exist yet) has a non-zero low byte; the lock named lockName is then kept
// in lock until the process ends.
bool CheckAlreadyRunning(const QString &mainIniFile, const QString &lockName,
                         std::unique_ptr<SingleInstanceLock> &lock, bool showMessage = true);

// Temporary files of writes that a crash or a kill cut short are of no further use: the writer's
// own (by their name form, see WriterTemporaryFiles.h) in the program folder and the folders it
// makes there for its files go once no writer holds them; where the file system keeps no locks,
// once they are old enough that no running copy can still be writing them.
void RemoveStartupLeftovers();

// The start value of the large-screen mode for a screen of the given size: 0 below 3840x2160,
// 1 without a main INI, else the opposite of [Preferences] 4KModeDisable.
quint8 UltraHD4KStartValue(const QString &mainIniFile, QSize screenSize);
// Sets ProgramFolder from the executable's folder and returns the large-screen start value for
// the primary screen.
quint8 ReadUltraHD4KMode();

// The one-time moves of settings that older versions kept in other files. Each writes its new
// file first, and changes the old one only once the new one is safely written. Every file that
// could not be written (the new one: Failed; the old one losing the moved keys: still Migrated,
// the keys are then no longer read) is added to *unwritten when it is given.
enum class MigrationResult { NothingToDo, Migrated, Failed };
MigrationResult MigrateSplashSettings(QStringList *unwritten = nullptr);
MigrationResult MigrateGamesFilters(QStringList *unwritten = nullptr);
// Both moves, as the start runs them; the files that could not be written.
QStringList RunSettingsMigrations();
// The box that names the settings files a move could not write (after the given first line); one
// the link rule refused is left to the box of refused files (TellStartRefusals), told there once.
void ShowUnconvertedFiles(QStringList files, const QString &firstLine);

// Before anything of the program's own is read or run: every place of its own in the program
// folder (its folders, its settings files) that it would not read is noted for the user, what
// another user put there (their link, file or folder, in a folder others may write to) or what is
// no file (a named pipe). What lies behind such a link or in such a folder is then told with it.
void CheckProgramFolderPlaces();
// The box of the program's own files it did not read, write or remove (refused by the link rule,
// or no file), each once with why, under what the program did not do with it.
struct RefusedLinkWrite;
void ShowRefusedLinkWrites(const QList<RefusedLinkWrite> &refused);
// Qt would look for its plugins in the program's folder too (the window system's, the picture
// formats'); there another user could put code that the program would load. Only Qt's own plugin
// folders are searched. Called before the application object is made.
void KeepPluginsOutOfProgramFolder();

// The colour sets of the start and the mode the main INI holds, applied to the new main window;
// the errors met reading them that the user was not told of already.
QStringList LoadStartupLooks(TFormMain &main);

// A termination signal (SIGTERM, SIGINT, SIGHUP) closes the program as the main window's close
// does, the settings saved, whatever box or dialog is open then. Once, for the program's window.
void CloseOnTerminationSignals(TFormMain &main);

// The main window's close ends the program once it has saved, so that nothing still due (a
// notice's box, a late answer) opens over no window; and a close the desktop asked for while a box
// stood over the window, which never reaches the window, is made once the box is answered. Once,
// for the program's window.
void EndProgramWithMainWindow(TFormMain &main);

// The start's work between the status window and the main window, in ProgramFolder: the one word
// on a program folder that cannot be written, the check of the program's own places, the question to MAME about its option files, the leftovers of writes,
// the moves of older settings and the games lists' read ahead.
void RunStartBeforeTheWindow();

// The program's start: checks, process-wide values, migrations, status window, main window and
// the event loop. Returns the exit code.
int RunProgram(QApplication &app);
