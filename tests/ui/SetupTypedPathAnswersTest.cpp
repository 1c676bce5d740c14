#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/IniFile.h"
#include "core/MameIniPath.h"
#include "ui/arcade/uArcadeEmulatorsSetup.h"

#include "common/ChildProcessChecks.h"
#include "common/MessageBoxAnswers.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// An emulator's launcher script held on a fifo: each start notes its arguments, then waits for a
// line of the fifo before it answers as MAME 0.251, Supermodel 0.3a-WIP or Demul 0.582 would (or,
// without a version, with a usage line only). Nothing answers before the test releases it.
class HeldEmulator {
public:
    HeldEmulator(const QString &folder, bool withVersion)
        : Exe(folder + QStringLiteral("/bin/emulator.sh")), starts_(folder + QStringLiteral("/starts.txt")),
          fifo_(folder + QStringLiteral("/gate"))
    {
        EXPECT_EQ(::mkfifo(fifo_.toUtf8().constData(), 0600), 0);
        const QByteArray answers = withVersion
            ? "case \"$1\" in\n"
              "  -help) echo 'MAME v0.251 (mame0251)';;\n"
              "  -h) echo 'Supermodel: A Sega Model 3 Arcade Emulator (Version 0.3a-WIP)';;\n"
              "  -version) printf 'DEMUL (Sega Dreamcast emulator) v0.582\\nBuild Date: Dec 17 2026\\n';;\n"
              "esac\n"
            : "echo 'usage: emulator [options] [game]'\n";
        WriteExecutable(Exe, "#!/bin/sh\necho \"$*\" >> '" + starts_.toUtf8() + "'\nread line < '" + fifo_.toUtf8() + "'\n"
                                 + answers);
    }
    ~HeldEmulator()
    {
        Release();   // nothing is left waiting on the gate
        if (gate_ >= 0)
            ::close(gate_);
    }
    HeldEmulator(const HeldEmulator &) = delete;
    HeldEmulator &operator=(const HeldEmulator &) = delete;

    // Every start, the ones under way and the ones to come, answers.
    void Release()
    {
        if (gate_ >= 0)
            return;
        // Held open for reading and writing, the fifo keeps its lines for the starts to come.
        gate_ = ::open(fifo_.toUtf8().constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(gate_, 0);
        const QByteArray lines = QByteArray("go\n").repeated(64);
        ASSERT_EQ(::write(gate_, lines.constData(), size_t(lines.size())), lines.size());
    }
    // The arguments of each start so far.
    QStringList Starts() const
    {
        return QString::fromUtf8(ReadFile(starts_)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    const QString Exe;

private:
    const QString starts_;
    const QString fifo_;
    int gate_ = -1;
};

// A setup window on the program folder's emulators.ini, as the main window opens it, its MAME option
// file left out (MAME-like entries make theirs on Ok).
struct SetupWindow {
    explicit SetupWindow(ArcadeEmulatorRegistry &registry)
    {
        TFormArcadeEmulatorsSetup::Environment env;
        env.registry = &registry;
        env.saveHooks.ensureIni = [](const QString &, int) {};
        window = std::make_unique<TFormArcadeEmulatorsSetup>(env);
    }
    std::unique_ptr<TFormArcadeEmulatorsSetup> window;
};

// The rows of the setup an emulator's file is typed into: its edit, its version and where it is kept.
struct SetupRow {
    const char *what;
    int entry;          // a system, or AlterMAME 1 and 2
    int selectorRow;    // the system's icon in the window's row of systems
    QString version;    // what the held emulator's answer gives, before the file's date
};

const SetupRow Rows[] = {
    {"MAME", ArcadeSystemMame, 0, "MAME v0.251"},
    {"Supermodel", ArcadeSystemSupermodel, 1, "Supermodel: A Sega Model 3 Arcade Emulator v0.3a-WIP"},
    {"Demul", ArcadeSystemDemul, 3, "Demul: Sega Emulator v0.582 (Dec 17 2026)"},
    {"AlterMAME 1", AlterMameEntry1, 0, "MAME v0.251"},
    {"AlterMAME 2", AlterMameEntry2, 0, "MAME v0.251"},
};

QLineEdit *FileEdit(TFormArcadeEmulatorsSetup &w, int entry)
{
    return entry == AlterMameEntry1 ? w.AlterMAME1_exec : entry == AlterMameEntry2 ? w.AlterMAME2_exec : w.Arcade_exec;
}

QLineEdit *VersionEdit(TFormArcadeEmulatorsSetup &w, int entry)
{
    return entry == AlterMameEntry1   ? w.AlterMAME1_versioninfo
         : entry == AlterMameEntry2 ? w.AlterMAME2_versioninfo
                                    : w.Arcade_versioninfo;
}

// The path typed into the row's edit, and the edit left: the window asks the new file.
void TypePath(TFormArcadeEmulatorsSetup &w, const SetupRow &row, const QString &path)
{
    w.SystemSelector->setCurrentRow(row.selectorRow);
    QLineEdit *edit = FileEdit(w, row.entry);
    edit->selectAll();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString WithDate(const QString &version, const QString &file)
{
    // Demul names its build date; the others take the file's.
    return version.startsWith("Demul") ? version : version + ' ' + FormatEmulatorDateText(FileDosDateTime(file));
}

} // namespace

// While the answer of a typed file is awaited, every row shows its version as not known yet (a
// Supermodel or Demul no less than a MAME); an answer without a version shows it unknown where the
// emulator gives its version as a text (Supermodel, Demul), and a right one shows the version.
TEST(SetupTypedPathAnswers, EveryRowShowsAnAwaitedVersionAsNotKnownYet)
{
    for (const bool withVersion : {true, false}) {
        for (const SetupRow &row : Rows) {
            SCOPED_TRACE(std::string(row.what) + (withVersion ? ", answering its version" : ", answering without a version"));
            QTemporaryDir dir;
            const ProgramFolderScope program(dir.path() + "/program/");
            HeldEmulator emulator(dir.path(), withVersion);
            ArcadeEmulatorRegistry registry;
            SetupWindow setup(registry);
            TFormArcadeEmulatorsSetup &w = *setup.window;
            MessageBoxAnswers boxes;
            TypePath(w, row, emulator.Exe);
            ASSERT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return !emulator.Starts().isEmpty(); }));
            QLineEdit *shown = VersionEdit(w, row.entry);
            EXPECT_EQ(shown->text(), "");
            EXPECT_EQ(shown->placeholderText(), "Not known yet") << "while the answer is awaited";

            emulator.Release();
            if (withVersion) {
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return !shown->text().isEmpty(); }));
                EXPECT_EQ(shown->text(), WithDate(row.version, emulator.Exe));
            } else if (!row.version.startsWith("MAME")) {
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return shown->placeholderText() == "Unknown"; }))
                    << "once it answered: " << shown->placeholderText().toStdString();
                EXPECT_EQ(shown->text(), "");
            }
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        }
    }
}

// MAME's option folders in a home of the test's own, its mame.ini there already; HOME as before
// once it goes.
class MameHome {
public:
    explicit MameHome(const QString &folder) : oldHome_(qgetenv("HOME"))
    {
        qputenv("HOME", (folder + "/home").toUtf8());
        SetLinuxMameConfigFolders({folder + "/home/.mame/", folder + "/etc/"});
        WriteFile(folder + "/home/.mame/mame.ini", "rompath roms\n");
    }
    ~MameHome()
    {
        SetLinuxMameConfigFolders({});
        qputenv("HOME", oldHome_);
    }
    MameHome(const MameHome &) = delete;
    MameHome &operator=(const MameHome &) = delete;

private:
    const QByteArray oldHome_;
};

// Ok stores what a file typed (once its edit was left) or chosen with "Select" already answered,
// without starting it again: neither its version nor, for a MAME, its option folders are asked at
// Ok, so nothing holds the window there. The file's version is what Ok writes.
TEST(SetupTypedPathAnswers, OkTakesTheAnswersAlreadyGivenWithoutStartingTheFileAgain)
{
    for (const bool selected : {false, true})
    for (const SetupRow &row : Rows) {
        SCOPED_TRACE(std::string(row.what) + (selected ? ", chosen with Select" : ", typed"));
        QTemporaryDir dir;
        const ProgramFolderScope program(dir.path() + "/program/");
        const MameHome home(dir.path());
        HeldEmulator emulator(dir.path(), true);
        // The MAME the setup opens with; a typed MAME replaces it.
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[ArcadeSystemMame] = dir.path() + "/old/mame";
        WriteExecutable(registry.EmulatorFile[ArcadeSystemMame], "#!/bin/sh\n");
        TFormArcadeEmulatorsSetup::Environment env;
        env.registry = &registry;
        TFormArcadeEmulatorsSetup w(env);
        MessageBoxAnswers boxes;
        if (selected) {
            // "Select" waits for the answer: it is there at once.
            emulator.Release();
            w.SystemSelector->setCurrentRow(row.selectorRow);
            if (row.entry >= AlterMameEntry1)
                w.SelectAlterMame(row.entry - AlterMameEntry1 + 1, emulator.Exe);
            else
                w.SelectExecutable(emulator.Exe);
        } else {
            TypePath(w, row, emulator.Exe);
            emulator.Release();
        }
        QLineEdit *shown = VersionEdit(w, row.entry);
        ASSERT_TRUE(ChildProcessChecks::WaitFor([&] { return !shown->text().isEmpty(); }));
        // A MAME's option folders are asked beside its version, on a thread of their own that a
        // busy machine may start late: what was asked before Ok is counted once they are in.
        if (row.entry == ArcadeSystemMame) {
            ASSERT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return emulator.Starts().contains("-showconfig"); }))
                << "its option folders are asked before Ok";
        }
        const QStringList asked = emulator.Starts();

        w.ButtonOkClick();
        EXPECT_EQ(w.SetupResult(), 0);
        EXPECT_EQ(emulator.Starts(), asked) << "Ok started the file again: " << emulator.Starts().join(", ").toStdString();
        ArcadeEmulatorsCopy kept = ArcadeEmulatorsCopy::From(registry);
        const QString version = WithDate(row.version, emulator.Exe);
        EXPECT_EQ(kept.EntryOf(row.entry).version, version);
        EXPECT_EQ(kept.EntryOf(row.entry).date, FileDosDateTime(emulator.Exe));
        const QString section = row.entry >= AlterMameEntry1 ? "MAME" : ArcadeSystemKey(row.entry);
        EXPECT_TRUE(IniFile(GetEmulatorsIniFile()).ReadSectionValues(section).join('\n').contains(version));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    }
}
