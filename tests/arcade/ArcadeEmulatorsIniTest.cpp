/*
 * Checks how the arcade emulator setup is saved to its ini file. A test fills an original copy,
 * changes a second copy of it and hands both to SaveArcadeEmulatorsSetup, together with hooks that
 * answer in place of the emulators, so nothing is started. It then compares the file on disk, the
 * calls the hooks received, the returned flags and the values written back to the edited copy.
 * Paths under the temporary folder exist, while those under /gone stand for emulators that were
 * removed. The last test saves nothing: it takes a copy from a registry and applies it back.
 */
#include "arcade/ArcadeEmulatorsIni.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the hook calls of a save in one list, so their order can be compared as well as their
// number. The hooks capture this object by pointer, so it has to outlive the save that uses them.
struct Probe {
    QStringList probed;
    ArcadeEmulatorsSaveHooks Hooks()
    {
        ArcadeEmulatorsSaveHooks h;
        // The answer carries the system number that was passed in. A test can thus see which
        // emulator was asked for: DICE as system 6 gives "Emu v1.6", an AlterMAME asked as system
        // 1 gives "Emu v1.1".
        h.detect = [this](int system, const QString &exe, EmulatorWait) {
            probed << QFileInfo(exe).fileName();
            return EmulatorVersionInfo{QStringLiteral("Emu v1.%1").arg(system), IsMameLikeArcadeSystem(system) ? "0.251" : ""};
        };
        // A fixed date that differs from the dates the tests store beforehand (5 and 77), so a
        // date written by the save can be told from one that was kept.
        h.fileDate = [](const QString &) { return qint32(1234); };
        // The prefix separates this call from a version probe of the same file name: "ini:mame"
        // followed by "mame" means that the option file came first.
        h.ensureIni = [this](const QString &exe, int) { probed << "ini:" + QFileInfo(exe).fileName(); };
        return h;
    }
};

} // namespace

// Choosing one emulator also tidies the rest of the file: an entry whose executable no longer
// exists loses its keys even though the user did not touch it, while keys that do not describe an
// emulator file stay.
TEST(ArcadeEmulatorsIni, OnlySupermodelSet)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("arcade/emulators.ini");
    // other and roms_path are the keys that must survive. ZiNc's missing file is named only here
    // and not in the original copy, and its key has to go all the same.
    WriteFile(ini, "[MAME]\r\nemu_FileName=/gone/mame\r\nemu_VersionInfo=MAME v0.200\r\nemu_DateTime=5\r\nemu_Build=0.200\r\n"
               "emu_ListXML=1\r\nemu_AlterMAMEFile=/gone/old\r\nemu_AlterMAMEVersion=x\r\nemu_AlterMAMEDateTime=1\r\n"
               "emu_AlterMAMEBuild=0.1\r\nother=kept\r\n\r\n[ZiNc]\r\nroms_path=roms\r\nemu_FileName=/gone/zinc\r\n\r\n");
    const QString supermodel = dir.filePath("sm/supermodel");
    WriteFile(supermodel, "x");
    ArcadeEmulatorsCopy original;
    original.file[1] = "/gone/mame";
    original.alterFile[1] = "/gone/old";
    // Both copies name the missing MAME files, so their removal cannot come from a difference
    // between the two.
    ArcadeEmulatorsCopy edited = original;
    edited.file[2] = supermodel;
    Probe probe;
    const ArcadeEmulatorsSaveResult r = SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    EXPECT_TRUE(r.changed && r.written);
    // The list is compared whole: the missing files are not probed, and no option file is asked
    // for on behalf of Supermodel.
    EXPECT_EQ(probe.probed, QStringList{"supermodel"});
    const IniFile out(ini);
    // ReadSectionValues returns the lines of the section, so a surplus key, such as an empty
    // build, would fail the comparison too.
    EXPECT_EQ(out.ReadSectionValues("SupermodelSEGAModel3"),
              (QStringList{"emu_FileName=" + supermodel, "emu_VersionInfo=Emu v1.2", "emu_DateTime=1234"}))
        << "three keys, no build";
    EXPECT_EQ(out.ReadSectionValues("MAME"), QStringList{"other=kept"}) << "keys of a missing MAME and AlterMAME deleted";
    EXPECT_EQ(out.ReadSectionValues("ZiNc"), QStringList{"roms_path=roms"});
}

// An entry that still names the same existing file keeps its stored version, and a save with no
// difference leaves the file alone. The later steps build on the file left by the earlier ones, so
// their order matters.
TEST(ArcadeEmulatorsIni, UnchangedEntriesKeepTheirKeys)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("emulators.ini");
    // The files have to exist, or the save would drop the entries as missing.
    const QString mame = dir.filePath("mame/mame"), dice = dir.filePath("dice/dice"), alt = dir.filePath("alt/mame0200");
    for (const QString &f : {mame, dice, alt})
        WriteFile(f, "x");
    // The stored date 77 differs from the 1234 the hook would give. An unchanged entry is kept in
    // spite of that, so the date alone does not trigger a new probe.
    const QByteArray stored = "[MAME]\r\nemu_FileName=" + mame.toUtf8() + "\r\nemu_VersionInfo=MAME v0.251 (stored)\r\n"
                              "emu_DateTime=77\r\nemu_Build=0.251\r\n\r\n";
    WriteFile(ini, stored);
    ArcadeEmulatorsCopy original;
    original.file[1] = mame;
    original.version[1] = "MAME v0.251 (stored)";
    original.date[1] = 77;
    original.mameBuild = "0.251";

    Probe probe;
    ArcadeEmulatorsCopy same = original;
    EXPECT_FALSE(SaveArcadeEmulatorsSetup(same, original, ini, probe.Hooks()).changed);
    EXPECT_EQ(ReadFile(ini), stored) << "nothing changed: the file is not rewritten";
    EXPECT_TRUE(probe.probed.isEmpty()) << "an unchanged emulator is not probed again";

    // The new AlterMAME shares the [MAME] section with the unchanged MAME, so its keys must be
    // added without disturbing the others there.
    ArcadeEmulatorsCopy edited = original;
    edited.file[6] = dice;
    edited.alterFile[1] = alt;
    SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    // The emulators come before the AlterMAME builds, and neither of these two gets an "ini:"
    // call.
    EXPECT_EQ(probe.probed, (QStringList{"dice", "mame0200"})) << "a new AlterMAME is asked as a MAME";
    const IniFile out(ini);
    // A needless probe would have put "Emu v1.1" here.
    EXPECT_EQ(out.ReadString("MAME", "emu_VersionInfo", ""), "MAME v0.251 (stored)");
    EXPECT_EQ(out.ReadString("DICE", "emu_VersionInfo", ""), "Emu v1.6");
    EXPECT_EQ(out.ReadString("MAME", "emu_AlterMAMEFile", ""), alt);
    EXPECT_EQ(out.ReadString("MAME", "emu_AlterMAMEVersion", ""), "Emu v1.1");
    EXPECT_EQ(out.ReadString("MAME", "emu_AlterMAMEBuild", ""), "0.251");
    EXPECT_EQ(out.ReadInteger("MAME", "emu_AlterMAMEDateTime", 0), 1234);

    // A newly chosen MAME gets its option file made sure of and is probed.
    probe.probed.clear();
    // The copy just saved now serves as the original, so DICE and the AlterMAME count as unchanged
    // and only the MAME differs.
    ArcadeEmulatorsCopy again = edited;
    const QString mame2 = dir.filePath("mame2/mame");
    WriteFile(mame2, "x");
    again.file[1] = mame2;
    SaveArcadeEmulatorsSetup(again, edited, ini, probe.Hooks());
    // The option file is seen to before the emulator is asked for its version. Both names read
    // "mame" because the probe records the file name without its folder.
    EXPECT_EQ(probe.probed, (QStringList{"ini:mame", "mame"}));
    EXPECT_EQ(again.mameBuild, "0.251");
}

// Ok with an emulator that gives no version now (not answered in time, its run failed, no version
// in its answer) stores its executable alone, with no version, date or build, unless the window had
// a version of that very file already (given for the same path, its date the file's), which is kept;
// a version of the file the entry named before is none of it, whatever its date. The same for MAME,
// another emulator and both AlterMAME builds.
TEST(ArcadeEmulatorsIni, OkStoresNoVersionTheEmulatorDidNotGive)
{
    // Where the version expected in the file comes from: nowhere, the emulator's answer during
    // this save, or the text the window already held.
    enum class Stored { None, Answer, Window };
    struct Row {
        const char *what;
        const char *windowVersion;   // "%1" is "MAME" or the emulator's name, "%2" a text it did not give
        const char *windowBuild;     // a MAME's
        bool givenForThisFile;       // else for the file the entry named before
        // Compared with the 1234 that the fileDate hook gives for the file; -1 stands for no date.
        qint32 windowDate;
        bool answers;
        Stored stored;
    };
    // For example, with window date 99 against the file's 1234 the window's version does not
    // count. The emulator is asked, gives nothing, and only the path is stored.
    const Row rows[] = {
        {"it answers", "", "", false, -1, true, Stored::Answer},
        {"no answer, nothing known", "", "", false, -1, false, Stored::None},
        {"no answer, the window had this file's version", "%1 v0.251 (window)", "0.251", true, 1234, false, Stored::Window},
        {"the window had this file's version: not asked again", "%1 v0.251 (window)", "0.251", true, 1234, true, Stored::Window},
        {"no answer, this file's version of another date", "%1 v0.251 (window)", "0.251", true, 99, false, Stored::None},
        {"no answer, the version of the file named before, of this one's date", "%1 v0.251 (window)", "0.251", false, 1234,
         false, Stored::None},
        {"no answer, a version the emulator did not give", "%2", "", true, 1234, false, Stored::None},
    };
    struct EntryKeys {
        int entry;
        // A null build marks an entry that has no build key. The loop also uses it to tell whether
        // the entry must be asked as MAME or as Supermodel.
        const char *name, *notGiven, *section, *file, *version, *date, *build;
    };
    const EntryKeys entries[] = {
        {ArcadeSystemMame, "MAME", "MAME (Dec 17 2026)", "MAME", "emu_FileName", "emu_VersionInfo", "emu_DateTime", "emu_Build"},
        {ArcadeSystemSupermodel, "Supermodel", "Unknown", "SupermodelSEGAModel3", "emu_FileName", "emu_VersionInfo",
         "emu_DateTime", nullptr},
        {AlterMameEntry1, "MAME", "MAME (Dec 17 2026)", "MAME", "emu_AlterMAMEFile", "emu_AlterMAMEVersion",
         "emu_AlterMAMEDateTime", "emu_AlterMAMEBuild"},
        {AlterMameEntry2, "MAME", "MAME (Dec 17 2026)", "MAME", "emu_AlterMAME2File", "emu_AlterMAME2Version",
         "emu_AlterMAME2DateTime", "emu_AlterMAME2Build"},
    };
    // Four entries times seven rows make 28 saves, each in a folder of its own, so no stored key
    // carries over from one to the next.
    for (const EntryKeys &k : entries) {
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", entry " + std::to_string(k.entry));
            QTemporaryDir dir;
            const QString ini = dir.filePath("emulators.ini"), exe = dir.filePath("new/emulator");
            WriteFile(exe, "x");
            // The old file exists as well, so its keys have to go because the entry names another
            // file and not because the old one is missing.
            const QString old = dir.filePath("old/emulator");
            WriteFile(old, "x");
            const QString oldVersion = QString::fromLatin1(k.name) + " v0.200 (old)";
            // The old version is stored with date 1234, the same as the new file's. A save that
            // went by the date alone would wrongly keep it.
            WriteFile(ini, QByteArray("[") + k.section + "]\r\n" + k.file + "=" + old.toUtf8() + "\r\n" + k.version + "="
                               + oldVersion.toUtf8() + "\r\n" + k.date + "=1234\r\n"
                               + (k.build ? QByteArray(k.build) + "=0.200\r\n" : QByteArray()));
            ArcadeEmulatorsCopy original;
            // An Entry is a view into the copy: assigning through it changes original itself,
            // which is why it can be const. Its build is a pointer and is null for an entry
            // without a build.
            const ArcadeEmulatorsCopy::Entry o = original.EntryOf(k.entry);
            o.file = o.versionFile = old;
            o.version = oldVersion;
            o.date = 1234;
            if (o.build)
                *o.build = "0.200";
            // Copied only after original is filled, and given a view of its own, so the changes
            // below do not reach original.
            ArcadeEmulatorsCopy edited = original;
            const ArcadeEmulatorsCopy::Entry e = edited.EntryOf(k.entry);
            e.file = exe;
            // "%1 v0.251 (window)" becomes "MAME v0.251 (window)" for a MAME entry, and an empty
            // text stays empty.
            e.version = QString::fromLatin1(r.windowVersion).replace("%1", k.name).replace("%2", k.notGiven);
            if (e.build)
                *e.build = r.windowBuild;
            e.date = r.windowDate;
            // Ties the window's version to a file. With the old path here, even a matching date
            // must not make the version count for the new file.
            e.versionFile = r.givenForThisFile ? exe : old;
            ArcadeEmulatorsSaveHooks hooks;
            int asked = 0;
            hooks.detect = [&r, &k, &asked](int system, const QString &, EmulatorWait) {
                ++asked;
                EXPECT_EQ(system, k.build ? ArcadeSystemMame : ArcadeSystemSupermodel) << "asked as its emulator";
                if (!r.answers)
                    return EmulatorVersionInfo::NotKnown();
                return EmulatorVersionInfo{QString::fromLatin1(k.name) + " v0.251 (now)", k.build ? "0.251" : ""};
            };
            hooks.fileDate = [](const QString &) { return qint32(1234); };
            SaveArcadeEmulatorsSetup(edited, original, ini, hooks);
            // An emulator that gives no answer is asked once and not again.
            EXPECT_EQ(asked, r.stored == Stored::Window ? 0 : 1) << "an answer the window has is not asked for again";
            // The expected section grows with the outcome: the path alone for None, then version
            // and date, then the build where the entry has one. A MAME that answers ends with four
            // lines.
            QStringList keys{QString::fromLatin1(k.file) + "=" + exe};
            if (r.stored != Stored::None) {
                keys << QString::fromLatin1(k.version) + "=" + k.name + " v0.251 " + (r.stored == Stored::Answer ? "(now)" : "(window)")
                     << QString::fromLatin1(k.date) + "=1234";
                if (k.build)
                    keys << QString::fromLatin1(k.build) + "=0.251";
            }
            EXPECT_EQ(IniFile(ini).ReadSectionValues(k.section), keys);
            // e still looks into edited, so this reads what the save wrote back there. The
            // window's date, 99 or 1234, must have become -1 when the version was dropped.
            EXPECT_EQ(e.date, r.stored == Stored::None ? -1 : 1234) << "the window's copy holds no date without a version";
            if (e.build) {
                EXPECT_EQ(*e.build, r.stored == Stored::None ? "" : "0.251");
            }
        }
    }
}

// Both copies are equal, yet there is something to save, because the missing DICE would lose its
// key. The result must tell that apart from the write that could not happen: changed and readOnly
// are set, written is not.
TEST(ArcadeEmulatorsIni, ReadOnlyFileUntouched)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("emulators.ini");
    const QByteArray stored = "[DICE]\r\nemu_FileName=/gone/dice\r\n\r\n";
    WriteFile(ini, stored);
    // Has to come after WriteFile, which needs the permission itself.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    ArcadeEmulatorsCopy original, edited;
    original.file[6] = edited.file[6] = "/gone/dice";
    Probe probe;
    const ArcadeEmulatorsSaveResult r = SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.readOnly);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(ReadFile(ini), stored);
    // Given back before the temporary folder is removed, since some platforms refuse to delete a
    // read-only file.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ArcadeEmulatorsIni, RegistryCopyRoundTrip)
{
    QTemporaryDir dir;
    const QString alt = dir.filePath("alt");
    WriteFile(alt, "x");
    ArcadeEmulatorRegistry reg;
    // Slot 0 holds a machine name and no emulator path. The copy leaves it out, and ApplyTo must
    // not overwrite it with the copy's empty text.
    reg.EmulatorFile[0] = "side panel machine";
    reg.EmulatorFile[3] = "/emu/daphne";
    ArcadeEmulatorsCopy c = ArcadeEmulatorsCopy::From(reg);
    EXPECT_TRUE(c.file[0].isEmpty());
    // Goes by the name alone: the test never creates /emu/daphne, and the entry still counts as
    // selected.
    EXPECT_FALSE(HasNoEmulatorSelected(c));
    c.alterFile[1] = alt;
    c.alterBuild[1] = "0.1";
    // The missing file is accepted into the copy and dropped only by ApplyTo, together with its
    // build.
    c.alterFile[2] = "/gone";
    c.alterBuild[2] = "0.2";
    c.ApplyTo(reg);
    EXPECT_EQ(reg.EmulatorFile[0], "side panel machine");
    EXPECT_EQ(reg.AlterMameFile[1], alt);
    EXPECT_TRUE(reg.AlterMameFile[2].isEmpty()) << "a missing AlterMAME is cleared";
    EXPECT_TRUE(reg.AlterMameBuild[2].isEmpty());
    EXPECT_TRUE(HasNoEmulatorSelected(ArcadeEmulatorsCopy()));
}
