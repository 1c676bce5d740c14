#pragma once

// Launcher scripts that stand in for emulators asked for their version, answering in each of the
// ways a question can go without a version: late, never, a run that fails at once, an answer with
// no version line; and the limits of the questions for a test.

#include "common/TestFiles.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

// Shorter limits for the questions while it lives (the wait, and how long a late answer is still
// heard); the usual ones afterwards.
class AskTimeLimitScope {
public:
    explicit AskTimeLimitScope(int ms, int lateMs = 0)
    {
        SetEmulatorAskTimeLimit(ms);
        SetEmulatorLateAnswerLimit(lateMs);
    }
    ~AskTimeLimitScope()
    {
        SetEmulatorAskTimeLimit(0);
        SetEmulatorLateAnswerLimit(0);
    }
    AskTimeLimitScope(const AskTimeLimitScope &) = delete;
    AskTimeLimitScope &operator=(const AskTimeLimitScope &) = delete;
};

enum class VersionAnswer {
    Held,            // rightly once the test calls Release(): late for certain, however busy the machine
    Never,           // not before the late-answer limit ends its run
    FailsAtOnce,     // the emulator the launcher runs is not there: exit 127, nothing on its output
    NoVersionLine,   // an answer without a version
};

inline const char *VersionAnswerName(VersionAnswer answer)
{
    switch (answer) {
    case VersionAnswer::Held: return "held";
    case VersionAnswer::Never: return "never";
    case VersionAnswer::FailsAtOnce: return "exit 127";
    case VersionAnswer::NoVersionLine: return "no version line";
    }
    return "";
}

// The limits for a test of the answer. Where the wait lasts its whole limit (the answer is held
// until after it, or never comes) it is short, and only a silent emulator's late-answer limit,
// which the test waits out, is short too; every other limit is far beyond an answer that comes at
// once or at the test's word.
inline AskTimeLimitScope AskTimeLimitsFor(VersionAnswer answer, int heldWaitMs, int silentLateMs)
{
    constexpr int Far = 60000;
    switch (answer) {
    case VersionAnswer::Held: return AskTimeLimitScope(heldWaitMs, Far);
    case VersionAnswer::Never: return AskTimeLimitScope(heldWaitMs, silentLateMs);
    case VersionAnswer::FailsAtOnce:
    case VersionAnswer::NoVersionLine: break;
    }
    return AskTimeLimitScope(Far / 2, Far);
}

// A launcher script ("<folder>/bin/<name>.sh") that runs its emulator ("<folder>/emulator/<name>"),
// which answers as asked. The right answers are MAME 0.251's (-help, -showusage), Supermodel
// 0.3a-WIP's (-h) and Demul 0.582's (-version). Mend() makes its emulator answer rightly at once,
// the launcher left as it is (its date too). A held one waits while the file "<emulator>.held"
// exists; Release() removes it: the test says when the answer comes, never a sleep that a busy
// machine may outlast.
class StandInEmulator {
public:
    StandInEmulator(const QString &folder, const QString &name, VersionAnswer answer)
        : Launcher(folder + QStringLiteral("/bin/") + name + QStringLiteral(".sh")),
          Emulator(folder + QStringLiteral("/emulator/") + name)
    {
        WriteExecutable(Launcher, "#!/bin/sh\nexec '" + Emulator.toUtf8() + "' \"$@\"\n");
        switch (answer) {
        case VersionAnswer::Held:
            WriteFile(Emulator + QStringLiteral(".held"), "");
            WriteExecutable(Emulator, "#!/bin/sh\nwhile [ -e '" + Emulator.toUtf8() + ".held' ]; do sleep 0.05; done\n" + RightAnswers());
            break;
        case VersionAnswer::Never:
            WriteExecutable(Emulator, "#!/bin/sh\nexec sleep 600\n");
            break;
        case VersionAnswer::FailsAtOnce:
            break;
        case VersionAnswer::NoVersionLine:
            WriteExecutable(Emulator, "#!/bin/sh\necho 'usage: emulator [options] [game]'\n");
            break;
        }
    }
    void Mend() const { WriteExecutable(Emulator, "#!/bin/sh\n" + RightAnswers()); }
    // A held emulator answers the questions put to it, and any put later, from now on.
    void Release() const { QFile::remove(Emulator + QStringLiteral(".held")); }

    const QString Launcher;
    const QString Emulator;

private:
    static QByteArray RightAnswers()
    {
        return "case \"$1\" in\n"
               "  -help) echo 'MAME v0.251 (mame0251)';;\n"
               "  -showusage) printf -- '-listxml          list machines\\n-rompath          ROM folders\\n';;\n"
               "  -h) echo 'Supermodel: A Sega Model 3 Arcade Emulator (Version 0.3a-WIP)';;\n"
               "  -version) printf 'DEMUL (Sega Dreamcast emulator) v0.582\\nBuild Date: Dec 17 2026\\n';;\n"
               "esac\n";
    }
};

// A MAME that gives no answer, named by a launcher script in a home of the folder's own
// ("<folder>/home/bin/mame.sh", which only sleeps): while it lives HOME is "<folder>/home" and
// MAME's Linux option folders are "<folder>/home/.mame/" and "<folder>/etc/". A question put to it
// and left late is over before it goes.
class SilentMameInHome {
public:
    explicit SilentMameInHome(const QString &folder)
        : Exe(folder + QStringLiteral("/home/bin/mame.sh")), oldHome_(qgetenv("HOME"))
    {
        qputenv("HOME", (folder + QStringLiteral("/home")).toUtf8());
        SetLinuxMameConfigFolders({folder + QStringLiteral("/home/.mame/"), folder + QStringLiteral("/etc/")});
        WriteExecutable(Exe, "#!/bin/sh\nsleep 10\n");
    }
    ~SilentMameInHome()
    {
        // Its question ends here, at the late-answer limit: left to run on, its silence would be
        // told to the window of the test after this one.
        QElapsedTimer waited;
        waited.start();
        while (EmulatorAnswerIsLate(Exe) && waited.elapsed() < EmulatorLateAnswerLimit() + 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        SetLinuxMameConfigFolders({});
        qputenv("HOME", oldHome_);
    }
    SilentMameInHome(const SilentMameInHome &) = delete;
    SilentMameInHome &operator=(const SilentMameInHome &) = delete;

    const QString Exe;

private:
    const QByteArray oldHome_;
};
