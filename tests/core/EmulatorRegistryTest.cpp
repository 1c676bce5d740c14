/*
 * Checks how emulators are found, asked for their version and read for their folders, almost
 * wholly on files written into temporary directories. Small shell scripts take the place of real
 * emulators, and the last steps of a probe, the output parsers, are also fed captured or literal
 * text directly. An ArcadeEmulatorRegistry carries the state: tests fill its executable paths, the
 * functions read or update its versions, dates and folder lists, and the expectations read these
 * back. Its slots are indexed by system number, such as 1 for MAME, 2 for Supermodel, 4 for Demul
 * and 5 for HBMAME. The list of Linux MAME folders lies outside the registry, so tests that look
 * up option files replace it first.
 */
#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "common/ChildProcessChecks.h"
#include "common/RecordedMessages.h"
#include "common/LookupTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QDateTime>
#include <QThread>

namespace {

QByteArray Fixture(const char *name)
{
    // ZV_TEST_DATA_DIR has to be a string literal set by the build, because it is joined to the
    // next literal at compile time.
    return ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/mame/") + QLatin1String(name));
}

// Keeps the Linux MAME folders of the machine out of fixture lookups.
struct NoLinuxConfigFolders {
    // The folder given here is never created, so a lookup that reaches the Linux list finds
    // nothing there. Tests pass their own temporary directory, which keeps the path unique to
    // them.
    explicit NoLinuxConfigFolders(const QString &unused) { SetLinuxMameConfigFolders({unused + "/none/"}); }
    // The list outlives this object, so it is set again here; otherwise later tests would search
    // below a temporary directory that is gone.
    ~NoLinuxConfigFolders() { SetLinuxMameConfigFolders({}); }
};

} // namespace

// Feeds text straight to the parsers, without starting a process. An empty result is their one
// sign of failure, and the callers must treat it as "no version".
TEST(EmulatorVersion, ParsersOnCapturedOutput)
{
    EXPECT_EQ(ParseMameBuildFromHelp(Fixture("help.txt")), "0.251") << "Debian's MAME 0.251 -help";
    EXPECT_EQ(ParseMameBuildFromHelp(Fixture("version.txt")), "") << "-version prints no \" v\"";
    struct Row {
        QByteArray help;
        const char *build;
    };
    // The build is the number after " v", cut to its first two parts: "v0.245.22" gives "0.245". A
    // lone "v2" has no second part and gives nothing.
    const Row rows[] = {
        {"MAME v0.99 (Jul 2005)\r\n", "0.99"},
        {"HBMAME v0.245.22 (mame0245)\n", "0.245"},
        {"M.A.M.E. without a version\n", ""},   // no " v": no build, not a piece of the line
        {"Emulator v2\n", ""},
        {"", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ParseMameBuildFromHelp(r.help), r.build) << r.help.constData();

    EXPECT_EQ(ParseSupermodelVersion("Supermodel: A Sega Model 3 Arcade Emulator (Version 0.3a-WIP)\r\nCopyright\r\n",
                                     "(Jan 02 2020)"),
              "Supermodel: A Sega Model 3 Arcade Emulator v0.3a-WIP (Jan 02 2020)");
    EXPECT_EQ(ParseSupermodelVersion("", "(x)"), "");
    // Two lines are combined: the version comes from the first and the date from "build date:".
    // Without the second line the text simply ends after the version, but without a version there
    // is no text at all, even when a date is present.
    EXPECT_EQ(ParseDemulVersion("demul (c) 0.7a_180428\r\nbuild date: 28.04.2018\r\n"),
              "Demul: Sega Emulator 0.7a_180428 (28.04.2018)");
    EXPECT_EQ(ParseDemulVersion("demul (c) 0.7a\r\n"), "Demul: Sega Emulator 0.7a") << "one line only";
    EXPECT_EQ(ParseSupermodelVersion("usage: supermodel [options] <romset>\n", "(x)"), "") << "no version in it";
    EXPECT_EQ(ParseDemulVersion("demul (c)\r\nbuild date: 28.04.2018\r\n"), "") << "no version in it";

    ArcadeEmulatorRegistry reg;
    struct Num {
        const char *build;
        int number;
    };
    const Num nums[] = {{"0.251", 251}, {"0.99", 99}, {"", -1}, {"0.2a", -1}, {"0.97.0.1", -1}, {"0.", -1}};
    for (const Num &n : nums) {
        reg.MameBuild = n.build;
        EXPECT_EQ(GetMameVersionNumber(reg, 1), n.number) << n.build;
    }
    reg.AlterMameBuild[2] = "0.180";
    // The third argument picks an AlterMAME slot, whose build is then used in place of MameBuild.
    EXPECT_EQ(GetMameVersionNumber(reg, 1, 2), 180);
    EXPECT_EQ(GetMameVersionNumber(reg, 2), -1);
}

// Runs real child processes through DetectEmulatorVersion. Each script answers only to the option
// its emulator is expected to be asked with, so a wrong argument shows up as an empty answer.
TEST(EmulatorVersion, ProbesRunTheEmulatorWithoutAShell)
{
    QTemporaryDir dir;
    // The space, the dollar sign and the semicolon would split or change this path if it passed
    // through a shell command line. The probes succeed only when the path reaches the process as
    // one unchanged piece.
    const QString folder = dir.path() + "/emu $dir;x/";
    const QString supermodel = folder + "supermodel";
    WriteLookedUpFile(supermodel,
             "#!/bin/sh\n[ \"$1\" = \"-h\" ] && echo 'Supermodel: A Sega Model 3 Arcade Emulator (Version 0.3a)'\n",
             true);
    // Starts and ends without an error but prints nothing, which separates "ran and gave no
    // version" from "could not be started".
    const QString silent = folder + "silent";
    WriteLookedUpFile(silent, "#!/bin/sh\nexit 0\n", true);
    const QString mame = folder + "mame";
    WriteLookedUpFile(mame, "#!/bin/sh\n[ \"$1\" = \"-help\" ] && printf 'MAME v0.264 (mame0264)\\nCopyright\\n'\n", true);
    const QString dateText = FormatEmulatorDateText(FileDosDateTime(supermodel));
    // An empty date text would let the comparisons below pass without any date in them.
    ASSERT_FALSE(dateText.isEmpty());

    EXPECT_EQ(DetectEmulatorVersion(2, supermodel).VersionText,
              "Supermodel: A Sega Model 3 Arcade Emulator v0.3a " + dateText);
    // Supermodel falls back to "Unknown" on an empty answer, while an emulator of the MAME family
    // (system 5 below) gives an empty text. The Known flag is false in both cases, so callers
    // should test that flag and not the text.
    EXPECT_EQ(DetectEmulatorVersion(2, silent).VersionText, "Unknown");
    EXPECT_EQ(DetectEmulatorVersion(3, silent).VersionText, "Daphne v1.0 " + FormatEmulatorDateText(FileDosDateTime(silent)))
        << "a Daphne without a version resource names no build";
    EXPECT_EQ(DetectEmulatorVersion(4, folder + "missing").VersionText, "Unknown");
    const EmulatorVersionInfo m = DetectEmulatorVersion(1, mame);
    EXPECT_EQ(m.Build, "0.264");
    EXPECT_EQ(m.VersionText, "MAME v0.264 " + dateText);
    EXPECT_TRUE(m.Known);
    // System 5 goes through the same help output parser as MAME, so silence leaves both the build
    // and the text empty.
    const EmulatorVersionInfo noBuild = DetectEmulatorVersion(5, silent);
    EXPECT_EQ(noBuild.Build, "");
    EXPECT_EQ(noBuild.VersionText, "") << "no version line gives no version";
    EXPECT_FALSE(noBuild.Known);
    EXPECT_FALSE(DetectEmulatorVersion(2, silent).Known) << "the Unknown of an empty answer is shown, not stored";
    // The Supermodel script serves merely as an existing file here. For system 7 the answer is a
    // fixed text, and the emulator.ini beside the executable decides which one: the same path
    // gives v1.1a without that file and v1.0 once it exists with this Renderer section.
    EXPECT_EQ(DetectEmulatorVersion(7, supermodel).VersionText, "SEGA Model 2 Emulator v1.1a (Jan 02 2014)");
    WriteLookedUpFile(folder + "emulator.ini", "[Renderer]\r\nWide=1\r\n");
    EXPECT_EQ(DetectEmulatorVersion(7, supermodel).VersionText, "SEGA Model 2 Emulator v1.0 (Dec 31 2010)");
}

// Follows one registry through a whole cycle: load from the ini file, compare the dates, probe
// what differs, and save only the entries that changed.
TEST(EmulatorsIni, LoadCheckAndSaveVersions)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + "/mame";
    const QString alter = dir.path() + "/mame0180";
    WriteLookedUpFile(exe, "x", true);
    WriteLookedUpFile(alter, "x", true);
    // Each file's own date: the two were written apart, maybe across a tick of the two-second dates.
    const qint32 date = FileDosDateTime(exe);
    const QString ini = dir.path() + "/emulators.ini";
    // The MAME entry has no emu_DateTime on purpose, while its AlterMAME entry has the right one.
    // Daphne points to a missing file and carries the date 77, which must come through the later
    // save untouched.
    WriteLookedUpFile(ini, "[MAME]\r\nemu_FileName=" + exe.toUtf8() + "\r\nemu_VersionInfo=MAME v0.250\r\nemu_Build=0.250\r\n"
                  "emu_AlterMAMEFile=" + alter.toUtf8() + "\r\nemu_AlterMAMEVersion=MAME v0.180\r\nemu_AlterMAMEBuild=0.180"
                  "\r\nemu_AlterMAMEDateTime=" + QByteArray::number(FileDosDateTime(alter))
                  + "\r\nemu_ListXML=old\r\n[Daphne]\r\nemu_FileName=/nowhere/daphne\r\nemu_DateTime=77\r\n");

    ArcadeEmulatorRegistry reg;
    EXPECT_FALSE(LoadEmulatorsIni(reg, dir.path() + "/missing.ini"));
    EXPECT_TRUE(reg.EmulatorFile[1].isEmpty());
    // A false result does not mean that nothing was loaded: the MAME values are in the registry
    // all the same, as the next checks show.
    EXPECT_FALSE(LoadEmulatorsIni(reg, ini)) << "the Daphne executable is missing";
    EXPECT_EQ(reg.EmulatorDate[1], date) << "a missing date is the file's own, so no probe follows";
    EXPECT_EQ(reg.MameBuild, "0.250");
    EXPECT_TRUE(HasArcadeSystemEmulator(reg, 1));
    EXPECT_FALSE(HasArcadeSystemEmulator(reg, 3));
    // A system number beyond the known ones must be answered with false and must not index the
    // arrays.
    EXPECT_FALSE(HasArcadeSystemEmulator(reg, 255));

    int probes = 0;
    // Stands in for the real probe, so the test can count the questions and give a known answer
    // without starting a process.
    const auto detect = [&](int, const QString &, EmulatorWait) {
        ++probes;
        return EmulatorVersionInfo{"MAME v0.251", "0.251"};
    };
    EXPECT_TRUE(CheckEmulatorVersions(reg, detect).isEmpty());
    EXPECT_EQ(probes, 0) << "equal dates and known versions: nothing is probed";
    // Both stored dates now differ from those of the files, as if the executables had been
    // replaced, so both entries have to be probed again.
    reg.EmulatorDate[1] = 12345;
    reg.AlterMameDate[1] = 6789;
    const QList<int> changed = CheckEmulatorVersions(reg, detect);
    // The list names the entries to save. AlterMameEntry1 is a value of its own beside the system
    // numbers, so one list can hold both kinds, and the main entry comes first.
    EXPECT_EQ(changed, (QList<int>{1, AlterMameEntry1}));
    EXPECT_EQ(reg.EmulatorDate[1], date);
    ASSERT_TRUE(SaveEmulatorVersions(reg, changed, ini));
    // Read back from the disk through a new IniFile, so values that were changed only in memory
    // would not pass.
    const IniFile saved(ini);
    EXPECT_EQ(saved.ReadString("MAME", "emu_Build", ""), "0.251");
    EXPECT_EQ(saved.ReadString("MAME", "emu_VersionInfo", ""), "MAME v0.251");
    EXPECT_EQ(saved.ReadInteger("MAME", "emu_DateTime", 0), date);
    EXPECT_EQ(saved.ReadString("MAME", "emu_AlterMAMEBuild", ""), "0.251");
    EXPECT_EQ(saved.ReadString("MAME", "emu_ListXML", ""), "old") << "other keys stay";
    // Daphne was not in the changed list, so its section keeps the old date.
    EXPECT_EQ(saved.ReadInteger("Daphne", "emu_DateTime", 0), 77);
}

// The start is held (within the limit) only to replace a version given for another file, its date
// not the executable's; where no version the emulator gave is stored (none at all, no date either,
// as after a setup's Ok the emulator did not answer; one it did not give), it is asked without
// waiting. MAME and AlterMAME alike.
TEST(EmulatorsIni, TheStartWaitsOnlyToReplaceAVersionGivenForAnotherFile)
{
    // Each value maps to the exact list of waits the probe should see: none, one WithinLimit or
    // one NotAtAll.
    enum class Asked { Not, Waiting, WithoutWaiting };
    const struct {
        const char *what;
        const char *version, *build;
        bool thisDate;   // else another date, or none where `noDate`
        bool noDate;
        Asked asked;
    } rows[] = {
        {"a known version of this file", "MAME v0.250 (stored)", "0.250", true, false, Asked::Not},
        {"a known version of another file", "MAME v0.250 (stored)", "0.250", false, false, Asked::Waiting},
        {"nothing stored, no date", "", "", false, true, Asked::WithoutWaiting},
        {"nothing stored, another date", "", "", false, false, Asked::WithoutWaiting},
        {"a version it did not give, this date", "MAME (Dec 17 2026)", "", true, false, Asked::WithoutWaiting},
        {"a version it did not give, another date", "MAME (Dec 17 2026)", "", false, false, Asked::WithoutWaiting},
    };
    QTemporaryDir dir;
    const QString exe = dir.path() + "/mame";
    WriteLookedUpFile(exe, "x", true);
    const qint32 date = FileDosDateTime(exe);
    // The same rows run for the main MAME and for its first AlterMAME slot, because the two keep
    // their values in different registry fields but must follow one rule.
    for (const int entry : {int(ArcadeSystemMame), AlterMameEntry1}) {
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", entry " + std::to_string(entry));
            ArcadeEmulatorRegistry reg;
            // Chooses which set of fields gets the row's values. A date of -1 means none is
            // stored, and date - 2 is simply one that differs from the file's.
            const bool alter = entry == AlterMameEntry1;
            (alter ? reg.AlterMameFile[1] : reg.EmulatorFile[1]) = exe;
            (alter ? reg.AlterMameVersion[1] : reg.EmulatorVersion[1]) = r.version;
            (alter ? reg.AlterMameBuild[1] : reg.MameBuild) = r.build;
            (alter ? reg.AlterMameDate[1] : reg.EmulatorDate[1]) = r.noDate ? -1 : r.thisDate ? date : date - 2;
            QList<EmulatorWait> waits;
            const auto detect = [&waits](int, const QString &, EmulatorWait wait) {
                waits << wait;
                return EmulatorVersionInfo::NotKnown();
            };
            // The probe answers NotKnown each time, so no entry may be reported as changed, not
            // even in the row that waited.
            EXPECT_TRUE(CheckEmulatorVersions(reg, detect).isEmpty()) << "nothing of an unanswered question is stored";
            const QList<EmulatorWait> expected = r.asked == Asked::Not       ? QList<EmulatorWait>{}
                                               : r.asked == Asked::Waiting ? QList<EmulatorWait>{EmulatorWait::WithinLimit}
                                                                           : QList<EmulatorWait>{EmulatorWait::NotAtAll};
            // Comparing whole lists checks the number of probes as well as their kind, so asking
            // twice would fail too.
            EXPECT_EQ(waits, expected);
        }
    }
}

// Pure text rules: none of these paths has to exist, and no file is written.
TEST(EmulatorPaths, ResolveRules)
{
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = "/opt/mame/mame";
    reg.AlterMameFile[2] = "/opt/old/mame";
    struct Row {
        const char *name;
        int alter, mode;
        const char *out;
    };
    // Relative names are joined to the folder of the executable, or to that of the AlterMAME slot
    // when one is given. Mode 0 ends the result with a slash and mode 2 does not. Mode 1 depends
    // on the name: "roms/neogeo.zip" stays a file, while "roms" gets the slash. A Windows drive
    // path counts as absolute and keeps its backslashes, and an empty name stays empty instead of
    // becoming the emulator's folder.
    const Row rows[] = {
        {"", -1, 0, ""},
        {"roms", -1, 0, "/opt/mame/roms/"},
        {"roms", 2, 0, "/opt/old/roms/"},
        {"/abs/roms", -1, 0, "/abs/roms/"},
        {"C:\\Emus\\roms", -1, 2, "C:\\Emus\\roms"},
        {"roms/neogeo.zip", -1, 1, "/opt/mame/roms/neogeo.zip"},
        {"roms", -1, 1, "/opt/mame/roms/"},
        {"roms", -1, 2, "/opt/mame/roms"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ResolveEmulatorPath(reg, r.name, 1, r.alter, r.mode), r.out) << r.name;
    // The last argument says whether the value names a file. With false the result ends in exactly
    // one slash, also when the value already had one.
    EXPECT_EQ(ResolveConfiguredPath("ini", "/opt/mame/mame", false), "/opt/mame/ini/");
    EXPECT_EQ(ResolveConfiguredPath("emulator.ini", "/opt/m2/emulator_multicpu", true), "/opt/m2/emulator.ini");
    EXPECT_EQ(ResolveConfiguredPath("/x/y/", "/opt/mame/mame", false), "/x/y/");
    EXPECT_EQ(ResolveConfiguredPath("", "/opt/mame/mame", false), "");
}

TEST(EmulatorOptionFiles, LookupOrder)
{
    QTemporaryDir dir;
    NoLinuxConfigFolders guard(dir.path());
    const QString f = dir.path() + "/mame/";
    const QString exe = f + "mame64";
    WriteLookedUpFile(exe, "", true);
    ArcadeEmulatorRegistry reg;
    // A path is returned although no such file exists, so a caller must check for the file before
    // reading it.
    EXPECT_EQ(GetEmulatorIniFile(reg, 1, exe), f + "mame.ini") << "none: mame.ini beside the executable";
    EXPECT_EQ(GetEmulatorIniFile(reg, 5, exe), f + "hbmame.ini") << "HBMAME's own name";
    EXPECT_EQ(GetEmulatorIniFile(reg, 1, ""), "");
    // A MAME that gives no inipath: its Windows default ".;ini;ini/presets". Created one by one,
    // each earlier folder must win over the later ones; files of other names are never read.
    WriteLookedUpFile(f + "mame64.ini", "rompath roms\n");
    WriteLookedUpFile(f + "ume.ini", "rompath roms\n");
    EXPECT_EQ(GetEmulatorIniFile(reg, 1, exe), f + "mame.ini");
    // Listed from the weakest place to the strongest. Every file stays on the disk when the next
    // is added, so each round proves that the new one outranks those before it.
    const char *order[] = {"ini/presets/mame.ini", "ini/mame.ini", "mame.ini"};
    for (const char *name : order) {
        WriteLookedUpFile(f + name, "rompath roms\n");
        EXPECT_EQ(GetEmulatorIniFile(reg, 1, exe), f + name);
    }
    WriteLookedUpFile(f + "ini/HBMAME.INI", "");
    // The result carries the name as it is on the disk, HBMAME.INI, and not the name that was
    // searched for. On a file system that minds case, the other spelling could not be opened.
    EXPECT_EQ(GetEmulatorIniFile(reg, 5, exe), f + "ini/HBMAME.INI") << "names other programs own match in any case";

    // MAME's Linux folders come after the executable's own.
    const QString home = dir.path() + "/home/.mame/";
    const QString etc = dir.path() + "/etc/mame/";
    // Replaces the folder set by the guard above, whose destructor still resets the list at the
    // end of the test.
    SetLinuxMameConfigFolders({home, etc});
    // This executable has no option file in its own folder, so the search goes on to the Linux
    // folders.
    const QString packaged = dir.path() + "/games/mame";
    WriteLookedUpFile(packaged, "", true);
    WriteLookedUpFile(etc + "mame.ini", "");
    EXPECT_EQ(GetEmulatorIniFile(reg, 1, packaged), etc + "mame.ini");
    // The etc file still exists, so this shows that the order of the list decides, with the home
    // folder first.
    WriteLookedUpFile(home + "mame.ini", "");
    EXPECT_EQ(GetEmulatorIniFile(reg, 1, packaged), home + "mame.ini");

    // Supermodel's answer is a bare name without a folder, even though the executable was given
    // with its path.
    EXPECT_EQ(GetEmulatorIniFile(reg, 2, "/opt/super/supermodel"), "supermodel.ini");
    reg.EmulatorFile[4] = "/opt/demul/demul.exe";
    // With an empty executable Demul's path comes from the registry and the result is a full path.
    // When the caller names the executable, the result is the bare file name.
    EXPECT_EQ(GetEmulatorIniFile(reg, 4, ""), "/opt/demul/demul.ini");
    EXPECT_EQ(GetEmulatorIniFile(reg, 4, "/opt/demul/demul.exe"), "demul.ini");
    EXPECT_EQ(GetEmulatorIniFile(reg, 7, "/opt/m2/emulator_multicpu"), "/opt/m2/emulator.ini");
    EXPECT_EQ(GetEmulatorIniFile(reg, 8, "/x"), "zinc_zv.cfg");
    EXPECT_EQ(GetEmulatorIniFile(reg, 0, "/x"), "");
}

// Each row is a whole option file with the values expected from it, so one row can check several
// lines and their defaults together.
TEST(EmulatorOptionFiles, ReadEmulatorPathsValues)
{
    QTemporaryDir dir;
    NoLinuxConfigFolders guard(dir.path());
    const QString f = dir.path() + "/mame/";
    const QString exe = f + "mame";
    WriteLookedUpFile(exe, "", true);
    const QString home = QDir::homePath();
    struct Row {
        QByteArray ini;
        QStringList roms;
        QString iniFolder;
        QString snapshot;
    };
    // Quotes, closing slashes and an empty last entry are removed from a ROM list, but an empty
    // entry in the middle stays: "a;;b" gives three. "rp" works like "rompath", and $HOME and ~
    // are replaced. A "rompath" ended at once gives an empty list, whereas one followed by blanks
    // gives the default "roms". For inipath, "." and <NULL> are passed over in favour of "ini",
    // and without an inipath line the folder stays empty. The snapshot folder defaults to "snap".
    const Row rows[] = {
        {"rompath \"roms\";\"D:\\My Roms\\\";/abs/roms/;\n", {"roms", "D:\\My Roms", "/abs/roms"}, "", "snap"},
        {"rompath a;;b\ninipath .;ini\n", {"a", "", "b"}, f + "ini/", "snap"},
        {"rp $HOME/mame/roms;~/r\r\ninipath $HOME/.mame;/etc/mame\r\nsnapshot_directory $HOME/.mame/snap\r\n",
         {home + "/mame/roms", home + "/r"}, home + "/.mame/", home + "/.mame/snap"},
        {"rompath\ninipath <NULL>\n", {}, f + "ini/", "snap"},
        {"rompath   \ninipath ini;cfg\nsnapshot_directory \n", {"roms"}, f + "ini/", "snap"},
        {"inipath .\n# inipath /commented/out\n", {}, f + "ini/", "snap"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ini.constData());
        WriteLookedUpFile(f + "mame.ini", r.ini);
        ArcadeEmulatorRegistry reg;
        reg.EmulatorFile[1] = exe;
        // An old value that must be gone afterwards: an option file that exists replaces the list
        // even when it has no rompath line, as in the last row.
        reg.RomFolderList[1] = {"stale"};
        ArcadeImageFolders images;
        ReadEmulatorPaths(reg, 1, QString(), &images);
        EXPECT_EQ(reg.RomFolderList[1], r.roms);
        EXPECT_EQ(reg.IniFolder[1], r.iniFolder);
        EXPECT_EQ(images.Table[1][1], r.snapshot);
    }
    // A missing option file leaves what the lists held.
    QFile::remove(f + "mame.ini");
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = exe;
    reg.RomFolderList[1] = {"kept"};
    ReadEmulatorPaths(reg, 1);
    EXPECT_EQ(reg.RomFolderList[1], QStringList{"kept"});
}

// Empty files are enough here, because the choice rests on names, places and extensions and not on
// content.
TEST(EmulatorOptionFiles, FindRomFileOrder)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char *file : {"/a/pacman.7z", "/b/pacman.zip", "/b/galaga.7z", "/a/galaga.7z", "/b/galaga.zip",
                             "/a/neogeo/mslug.zip", "/b/Xevious.ZIP", "/a/dkong/c_5et_g.bin", "/a/dkong.zip",
                             "/a/mspacman/boot1", "/b/mspacman.zip", "/a/kinst/kinst.chd", "/b/kinst.zip",
                             "/b/tron/scpu_pga.bin", "/a/tron.zip"})
        WriteLookedUpFile(d + file, "");
    ArcadeEmulatorRegistry reg;
    // MAME and Supermodel get the same folders, so any difference between their rows comes from
    // the system and not from the files.
    for (int s : {1, 2}) {
        reg.EmulatorFile[size_t(s)] = d + "/emu";
        reg.RomFolderList[size_t(s)] = {d + "/a", "b"};   // "b" lies beside the executable
    }
    struct Row {
        int system;
        const char *name, *sub;
        bool sevenZip;
        QString found;
    };
    // The order of the ROM folders comes before the kind of find: tron.zip in the first folder
    // beats the tron folder in the second. Within one folder, a set kept as a folder beats its
    // archive. A name with ".." in it finds nothing, although a/pacman.7z does exist.
    const Row rows[] = {
        {1, "pacman", "", true, d + "/a/pacman.7z"},      // an earlier folder wins
        {1, "galaga", "", true, d + "/a/galaga.7z"},
        {1, "pacman", "", false, d + "/b/pacman.zip"},    // 7z not readable
        {2, "pacman", "", true, d + "/b/pacman.zip"},     // Supermodel never gets a 7z
        {2, "galaga", "", true, d + "/b/galaga.zip"},
        {1, "mslug", "neogeo", true, d + "/a/neogeo/mslug.zip"},
        {1, "xevious", "", true, d + "/b/Xevious.ZIP"},
        {1, "../a/pacman", "", true, ""},
        {1, "nothing", "", true, ""},
        // Sets kept as folders (MAME and HBMAME): a folder before the archives of its ROM folder.
        {1, "dkong", "", true, d + "/a/dkong"},
        {1, "mspacman", "", true, d + "/a/mspacman"},
        {2, "mspacman", "", true, d + "/b/mspacman.zip"},
        {1, "kinst", "", true, d + "/b/kinst.zip"},      // a folder of disks only holds no ROM
        {1, "tron", "", true, d + "/a/tron.zip"},
    };
    for (const Row &r : rows) {
        reg.SevenZipUsable = r.sevenZip;
        EXPECT_EQ(FindRomFile(reg, r.name, r.system, r.sub), r.found) << r.name;
    }
    WriteLookedUpFile(d + "/b/sf2/sf2.chd", "");
    WriteLookedUpFile(d + "/a/sf2ce/x.bin", "");
    // The set's own folder a/sf2ce exists but lacks this file, so the search goes on to the folder
    // of the parent set, given as the last argument.
    EXPECT_EQ(FindFileInRomPaths(reg, "sf2.chd", "sf2ce", "", 1, "", "sf2"), d + "/b/sf2/sf2.chd");
    EXPECT_EQ(FindFileInRomPaths(reg, "x.bin", "sf2ce", "", 1, "", "sf2"), d + "/a/sf2ce/x.bin");
    EXPECT_EQ(FindFileInRomPaths(reg, "sf2.chd", "sf2ce", "", 2, "", "sf2"), "") << "parent folder only for MAME";
    WriteLookedUpFile(d + "/b/KOF98/KOF98.CHD", "");
    EXPECT_EQ(FindFileInRomPaths(reg, "kof98.chd", "kof98", "", 1, "", ""), d + "/b/KOF98/KOF98.CHD")
        << "folders and files of other programs match without regard to case";
}

// The count in the file is far larger than the entries that follow it, and the reader must stop at
// its own limit instead of trusting the number.
TEST(EmulatorOptionFiles, DemulRomPathCountIsBounded)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + "/demul/demul";
    WriteLookedUpFile(exe, "", true);
    WriteLookedUpFile(dir.path() + "/demul/demul.ini",
             "[files]\r\nromsPathsCount=2000000000\r\nroms0=/r0\r\nroms1=/r1\r\n");
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[ArcadeSystemDemul] = exe;
    ReadOtherEmulatorRomPaths(reg, ArcadeSystemDemul);
    const QStringList &paths = reg.RomFolderList[ArcadeSystemDemul];
    // An assertion that ends the test, because the checks below read the first two elements.
    ASSERT_GE(paths.size(), 2);
    EXPECT_LE(paths.size(), 64) << "a damaged count does not drive the loop";
    EXPECT_EQ(paths[0], "/r0");
    EXPECT_EQ(paths[1], "/r1");
}

// The option file belongs to the user, so the edit may touch one value only. Comparing complete
// file contents also catches changes in comments, spacing and line ends.
TEST(EmulatorOptionFiles, SnapshotDirectoryEditKeepsTheRest)
{
    QTemporaryDir dir;
    NoLinuxConfigFolders guard(dir.path());
    const QString exe = dir.path() + "/mame";
    WriteLookedUpFile(exe, "", true);
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = exe;
    const QByteArray original = Fixture("createconfig_mame.ini");
    // Without this line in the fixture, the replacement that builds the expected text would do
    // nothing, and the comparison would no longer prove the edit.
    ASSERT_TRUE(original.contains("snapshot_directory        $HOME/.mame/snap\n"));
    WriteLookedUpFile(dir.path() + "/mame.ini", original);
    // The closing slash of the given folder is not written: "/data/snaps/" becomes "/data/snaps"
    // in the file.
    ASSERT_TRUE(WriteSnapshotDirectory(reg, "/data/snaps/", 1));
    QByteArray expected = original;
    expected.replace("snapshot_directory        $HOME/.mame/snap\n", "snapshot_directory        /data/snaps\n");
    EXPECT_EQ(ReadFile(dir.path() + "/mame.ini"), expected);

    // MAME keeps the last of two lines: that one changes, the first stays byte for byte.
    WriteLookedUpFile(dir.path() + "/mame.ini", "snapshot_directory  first\r\nrompath roms\r\nsnapshot_directory\tlast\r\n"
                                       "snapshot_directory        old\r\n");
    ASSERT_TRUE(WriteSnapshotDirectory(reg, "/new", 1));
    EXPECT_EQ(ReadFile(dir.path() + "/mame.ini"),
              QByteArray("snapshot_directory  first\r\nrompath roms\r\nsnapshot_directory\tlast\r\n"
                         "snapshot_directory        /new\r\n"));
    // The same value again: the file is not rewritten.
    QFile(dir.path() + "/mame.ini").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime before = QFileInfo(dir.path() + "/mame.ini").lastModified();
    // Leaves enough time for a rewrite to get a later modification time; without the pause, a
    // needless write could go unnoticed.
    QThread::msleep(20);
    // Differs from the stored "/new" only by its closing slash, so the values have to be compared
    // after that slash is removed.
    ASSERT_TRUE(WriteSnapshotDirectory(reg, "/new/", 1));
    EXPECT_EQ(QFileInfo(dir.path() + "/mame.ini").lastModified(), before);

    WriteLookedUpFile(dir.path() + "/mame.ini", "rompath roms\r\n");
    EXPECT_TRUE(WriteSnapshotDirectory(reg, "x", 1)) << "no line: nothing written, nothing failed";
    EXPECT_EQ(ReadFile(dir.path() + "/mame.ini"), QByteArray("rompath roms\r\n"));
}

// Debian's MAME as the user has it: /usr/games/mame with /etc/mame/mame.ini.
TEST(RealMame, DebianPackageIsFoundWithVersionAndFolders)
{
    const QString exe = "/usr/games/mame";
    // Depends on the machine, so it is skipped where the package is missing instead of failing.
    if (!QFileInfo(exe).isExecutable() || !QFileInfo("/etc/mame/mame.ini").isFile())
        GTEST_SKIP() << "MAME is not installed";
    const QString home = QDir::homePath();
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = exe;
    const EmulatorVersionInfo info = DetectEmulatorVersion(1, exe);
    EXPECT_EQ(info.Build, "0.251");
    EXPECT_TRUE(info.VersionText.startsWith("MAME v0.251 (")) << info.VersionText.toStdString();
    // DetectEmulatorVersion only returns what it found; the build has to be put into the registry
    // before GetMameVersionNumber can use it.
    reg.MameBuild = info.Build;
    EXPECT_EQ(GetMameVersionNumber(reg, 1), 251);

    const QString optionFile = GetEmulatorIniFile(reg, 1, exe);
    EXPECT_TRUE(optionFile == home + "/.mame/mame.ini" || optionFile == "/etc/mame/mame.ini")
        << optionFile.toStdString();
    EXPECT_TRUE(EnsureEmulatorIniExists(reg, exe, 1));
    EXPECT_TRUE(CheckMameIniFiles(reg).isEmpty());

    // The checks above hold for either option file, but the folders below are those of the
    // packaged one, so a mame.ini in the user's home ends the test here.
    if (optionFile != "/etc/mame/mame.ini")
        GTEST_SKIP() << "the user's own mame.ini decides the folders";
    ArcadeImageFolders images;
    ReadEmulatorPaths(reg, 1, QString(), &images);
    EXPECT_EQ(reg.RomFolderList[1], (QStringList{home + "/mame/roms", "/usr/local/share/games/mame/roms",
                                                 "/usr/share/games/mame/roms"}));
    EXPECT_EQ(reg.HashFolderList[1], QStringList{"/usr/share/games/mame/hash/"});
    EXPECT_EQ(images.Table[1][1], home + "/.mame/snap");
    EXPECT_EQ(reg.IniFolder[1], home + "/.mame/");
    // The last argument selects which of MAME's folders is wanted; 3 gives the "sta" folder,
    // returned without a closing slash, unlike the cfg and nvram folders below.
    EXPECT_EQ(GetMameIniDirectory(reg, 1, QString(), 3), home + "/.mame/sta");
    const CfgNvramFolders folders = GetEmulatorCfgNvramFolders(reg, 1);
    EXPECT_EQ(folders.Cfg, home + "/.mame/cfg/");
    EXPECT_EQ(folders.Nvram, home + "/.mame/nvram/");
}

TEST(EmulatorOptionFiles, CreateConfigWhenTheOptionFileIsMissing)
{
    QTemporaryDir dir;
    NoLinuxConfigFolders guard(dir.path());
    const QString good = dir.path() + "/good/mame";
    // Writes mame.ini by its bare name, so the file lands wherever the process was started.
    // Finding it beside the script therefore proves that the working folder was set.
    WriteLookedUpFile(good, "#!/bin/sh\n[ \"$1\" = \"-createconfig\" ] && printf 'rompath roms\\n' > mame.ini\n"
                   "[ \"$1\" = \"-help\" ] && echo 'MAME v0.260 (mame0260)'\n", true);
    const QString broken = dir.path() + "/broken/mame";
    WriteLookedUpFile(broken, "#!/bin/sh\nexit 1\n", true);
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = good;
    reg.EmulatorFile[5] = broken;
    // Both systems lack an option file. The good one gets its file created and is not reported;
    // the broken one creates none and becomes the only failure.
    const QList<MameIniFailure> failures = CheckMameIniFiles(reg);
    EXPECT_TRUE(QFileInfo(dir.path() + "/good/mame.ini").isFile()) << "-createconfig ran in MAME's folder";
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].System, 5);
    EXPECT_EQ(failures[0].Title, "HBMAME: HomeBrew MAME");
    EXPECT_EQ(failures[0].ExePath, broken);
    // The path exists, but slot 2 of the registry is empty, and that alone makes the answer false.
    EXPECT_FALSE(EnsureEmulatorIniExists(reg, broken, 2)) << "no Supermodel executable set";

    // The probe waits for no answer: the one that comes is taken at the next probe.
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&reg] {
        ProbeMissingMameBuilds(reg);
        return reg.MameBuild == "0.260";
    }));
    // The broken script answers with an error and no text, so its build stays empty through all
    // the rounds.
    EXPECT_EQ(reg.HbmameBuild, "");
}

TEST(EmulatorOptionFiles, AllFailuresAreToldInOneMessage)
{
    // Collects the messages for inspection, so it has to exist before the first one is shown.
    RecordedMessages recorded;
    ShowMameIniFailures({});
    EXPECT_TRUE(recorded.messages.isEmpty()) << "nothing to tell";

    ShowMameIniFailures({{1, "MAME", "/a/mame"}, {5, "HBMAME: HomeBrew MAME", "/b/hbmame"}});
    ASSERT_EQ(recorded.messages.size(), 1);
    const UserMessage &m = recorded.messages[0];
    const QString note = "{7i:Initialization file is missing and failed to be created.}";
    // Each failure forms a block of title, file and note, with an empty line between blocks, so
    // two failures still make a single message.
    EXPECT_EQ(RecordedMessages::Marked(m), "{0b:    MAME\r\n}File: {2:/a/mame\r\n}" + note
                                               + "\r\n\r\n{0b:    HBMAME: HomeBrew MAME\r\n}File: {2:/b/hbmame\r\n}" + note);
    EXPECT_EQ(m.Caption + "|" + m.Title, "Error: Startup|File access error.");
    EXPECT_EQ(m.IconKind, MessageIconError);
    EXPECT_EQ(m.Mode, MessageModeClose);
}
