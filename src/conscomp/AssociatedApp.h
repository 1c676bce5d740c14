#pragma once

#include "conscomp/ConsoleGameLaunch.h"
#include "platform/PlatformServices.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Opening a console game in the desktop's default application for its file type (xdg-mime's
// default, a desktop entry): the entry's Exec line becomes an argument vector with the game file
// put in for its field code, never through a shell, and names reach the program unchanged.

struct DesktopEntry {
    QString Name;       // "Name=" of the entry
    QString Exec;       // "Exec=" of the entry
    QString FileName;   // the .desktop file
    QString Icon = {};  // "Icon=" of the entry: a theme icon's name or a picture's path
};

// The entry of a desktop file id ("org.gnome.gedit.desktop") in the "applications" folders of the
// data folders, the first found; false when there is none or it has no Exec line.
bool ReadDesktopEntry(const QString &desktopId, const QStringList &dataFolders, DesktopEntry &entry);
// The desktop's default application for the file's type, empty Exec when none. It waits for
// xdg-mime: see AssociatedAppLookup for the window thread. Nothing (no answer) when xdg-mime gave
// none in time (the limit, in milliseconds) or the wait was cancelled.
std::optional<DesktopEntry> DefaultApplicationFor(const QString &fileName, const std::atomic<bool> *cancelled = nullptr,
                                                  int timeLimitMs = AssociatedApplicationTimeLimitMs);

// The Exec line as program and arguments: %f %F %u %U become the file (as a path, or a file URL
// for %u %U), %c the name, %k the desktop file, %% a percent sign; other field codes are dropped.
// An Exec line without a file code gets no file. Empty when the line holds no program.
QStringList ExpandDesktopExec(const DesktopEntry &entry, const QString &file);

// The program the entry runs, as a full path: its Exec line's first word looked up on the PATH
// when it names no folder. Empty when there is no entry or its program is missing.
QString DesktopEntryProgram(const DesktopEntry &entry);

// What the desktop answered for a kind of file: its application, and the program that runs
// (empty when none would).
struct AssociatedAppAnswer {
    DesktopEntry Entry;
    QString Program;
};

// The desktop's default application for each kind of file (its extension, as "[.a26]" names it),
// looked up away from the window thread: xdg-mime takes seconds on a busy machine, and a menu that
// names the application opens at once. Each kind is asked once; an answer older than a minute is
// asked again the next time it is wanted (the user may have chosen another application in the
// desktop's settings meanwhile), the old answer standing until the new one comes. A question the
// desktop gave up on (xdg-mime outlasted its time limit) is asked again the next time it is wanted
// a few seconds later, or at once by a wait for it.
class AssociatedAppLookup : public QObject {
    Q_OBJECT
public:
    // Asked on a worker thread; the flag says the answer is no longer wanted. Nothing: no answer.
    using Lookup = std::function<std::optional<DesktopEntry>(const QString &fileName, const std::atomic<bool> &cancelled)>;
    explicit AssociatedAppLookup(QObject *parent = nullptr);
    ~AssociatedAppLookup() override;

    // The key of the file's kind: its extension in lower case, without the dot.
    static QString KindOf(const QString &fileName);
    // The kept answer for the file's kind; none while the first look-up runs, which this starts.
    std::optional<AssociatedAppAnswer> Known(const QString &fileName);
    // The kept answer, waited for (busy cursor, the user's input under the rule of waits) when
    // there is none yet: for a game about to run, which needs it. A kind the desktop gave up on,
    // even moments ago, is asked again here. Nothing: the desktop gave no answer in time.
    std::optional<AssociatedAppAnswer> Wait(const QString &fileName);
    // Another way of asking (tests); the answers kept so far are forgotten.
    void SetLookup(Lookup lookup);

Q_SIGNALS:
    // A question about the kind (KindOf) ended: Known has its answer now, unless none came.
    void Answered(const QString &kind);

private:
    struct Kind {
        std::optional<AssociatedAppAnswer> Answer;
        QElapsedTimer Age;
        QElapsedTimer SinceGiveUp;   // valid while the last question got no answer
        bool Asking = false;
    };
    void Ask(const QString &kind, const QString &fileName);

    Lookup lookup_;
    QHash<QString, Kind> kinds_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    // Its own workers: the shared ones may all be busy with an audit's archives.
    QThreadPool workers_;
};

// Runs the focused game of a system that plays its games with the associated application: the
// file is found in the system's folders, the command confirmed (only "Yes" runs it), run and
// waited for, and the play recorded. The lookup answers nothing when the desktop gave no answer in
// time, which the user is told as such: only an empty answer means no application.
ConsoleRunResult RunWithAssociatedApp(const ConsoleRunRequest &request, const ConsoleSystemSettings &settings,
                                      const ConsoleRunSettings &runSettings, ConsoleLaunchHost &host,
                                      const std::function<std::optional<DesktopEntry>(const QString &fileName)> &lookup =
                                          [](const QString &fileName) { return DefaultApplicationFor(fileName); });
