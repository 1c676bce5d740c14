#include "arcade/ArcadeEmulatorsIni.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Probe {
    QStringList probed;
    ArcadeEmulatorsSaveHooks Hooks()
    {
        ArcadeEmulatorsSaveHooks h;
        h.detect = [this](int system, const QString &exe, EmulatorWait) {
            probed << QFileInfo(exe).fileName();
            return EmulatorVersionInfo{QStringLiteral("Emu v1.%1").arg(system), IsMameLikeArcadeSystem(system) ? "0.251" : ""};
        };
        h.fileDate = [](const QString &) { return qint32(1234); };
        h.ensureIni = [this](const QString &exe, int) { probed << "ini:" + QFileInfo(exe).fileName(); };
        return h;
    }
};

} // namespace

TEST(ArcadeEmulatorsIni, OnlySupermodelSet)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("arcade/emulators.ini");
    WriteFile(ini, "[MAME]\r\nemu_FileName=/gone/mame\r\nemu_VersionInfo=MAME v0.200\r\nemu_DateTime=5\r\nemu_Build=0.200\r\n"
               "emu_ListXML=1\r\nemu_AlterMAMEFile=/gone/old\r\nemu_AlterMAMEVersion=x\r\nemu_AlterMAMEDateTime=1\r\n"
               "emu_AlterMAMEBuild=0.1\r\nother=kept\r\n\r\n[ZiNc]\r\nroms_path=roms\r\nemu_FileName=/gone/zinc\r\n\r\n");
    const QString supermodel = dir.filePath("sm/supermodel");
    WriteFile(supermodel, "x");
    ArcadeEmulatorsCopy original;
    original.file[1] = "/gone/mame";
    original.alterFile[1] = "/gone/old";
    ArcadeEmulatorsCopy edited = original;
    edited.file[2] = supermodel;
    Probe probe;
    const ArcadeEmulatorsSaveResult r = SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    EXPECT_TRUE(r.changed && r.written);
    EXPECT_EQ(probe.probed, QStringList{"supermodel"});
    const IniFile out(ini);
    EXPECT_EQ(out.ReadSectionValues("SupermodelSEGAModel3"),
              (QStringList{"emu_FileName=" + supermodel, "emu_VersionInfo=Emu v1.2", "emu_DateTime=1234"}))
        << "three keys, no build";
    EXPECT_EQ(out.ReadSectionValues("MAME"), QStringList{"other=kept"}) << "keys of a missing MAME and AlterMAME deleted";
    EXPECT_EQ(out.ReadSectionValues("ZiNc"), QStringList{"roms_path=roms"});
}

TEST(ArcadeEmulatorsIni, UnchangedEntriesKeepTheirKeys)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("emulators.ini");
    const QString mame = dir.filePath("mame/mame"), dice = dir.filePath("dice/dice"), alt = dir.filePath("alt/mame0200");
    for (const QString &f : {mame, dice, alt})
        WriteFile(f, "x");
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

    ArcadeEmulatorsCopy edited = original;
    edited.file[6] = dice;
    edited.alterFile[1] = alt;
    edited.alterVersion[1] = "MAME v0.200";
    edited.alterBuild[1] = "0.200";
    edited.alterDate[1] = 9;
    SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    EXPECT_EQ(probe.probed, QStringList{"dice"});
    const IniFile out(ini);
    EXPECT_EQ(out.ReadString("MAME", "emu_VersionInfo", ""), "MAME v0.251 (stored)");
    EXPECT_EQ(out.ReadString("DICE", "emu_VersionInfo", ""), "Emu v1.6");
    EXPECT_EQ(out.ReadString("MAME", "emu_AlterMAMEFile", ""), alt);
    EXPECT_EQ(out.ReadString("MAME", "emu_AlterMAMEBuild", ""), "0.200");
    EXPECT_EQ(out.ReadInteger("MAME", "emu_AlterMAMEDateTime", 0), 9);

    // A newly chosen MAME gets its option file made sure of and is probed.
    probe.probed.clear();
    ArcadeEmulatorsCopy again = edited;
    const QString mame2 = dir.filePath("mame2/mame");
    WriteFile(mame2, "x");
    again.file[1] = mame2;
    SaveArcadeEmulatorsSetup(again, edited, ini, probe.Hooks());
    EXPECT_EQ(probe.probed, (QStringList{"ini:mame", "mame"}));
    EXPECT_EQ(again.mameBuild, "0.251");
}

// Ok with an emulator that gives no version now (not answered in time, its run failed, no version
// in its answer) stores its executable alone, with no version, date or build, unless the window had
// a version of that very file already (its date the file's), which is kept. An AlterMAME whose
// version is not known has its executable stored alone too.
TEST(ArcadeEmulatorsIni, OkStoresNoVersionTheEmulatorDidNotGive)
{
    struct Row {
        const char *what;
        const char *windowVersion, *windowBuild;
        qint32 windowDate;
        bool answers;
        QStringList keys;   // after emu_FileName
    };
    const QStringList answered{"emu_VersionInfo=MAME v0.251 (now)", "emu_DateTime=1234", "emu_Build=0.251"};
    const QStringList window{"emu_VersionInfo=MAME v0.251 (window)", "emu_DateTime=1234", "emu_Build=0.251"};
    const Row rows[] = {
        {"it answers", "", "", -1, true, answered},
        {"no answer, nothing known", "", "", -1, false, {}},
        {"no answer, the window had this file's version", "MAME v0.251 (window)", "0.251", 1234, false, window},
        {"no answer, the window's version is of another file", "MAME v0.251 (window)", "0.251", 99, false, {}},
        {"no answer, a version without its build", "MAME (Dec 17 2026)", "", 1234, false, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString ini = dir.filePath("emulators.ini");
        const QString mame = dir.filePath("mame/mame"), alter = dir.filePath("alter/mame");
        WriteFile(mame, "x");
        WriteFile(alter, "x");
        WriteFile(ini, "[MAME]\r\nemu_FileName=/old/mame\r\nemu_VersionInfo=MAME v0.200\r\nemu_DateTime=5\r\nemu_Build=0.200\r\n");
        ArcadeEmulatorsCopy original;
        original.file[1] = "/old/mame";
        ArcadeEmulatorsCopy edited = original;
        edited.file[1] = mame;
        edited.version[1] = r.windowVersion;
        edited.mameBuild = r.windowBuild;
        edited.date[1] = r.windowDate;
        edited.alterFile[1] = alter;
        edited.alterVersion[1] = "MAME (Dec 17 2026)";
        edited.alterDate[1] = 1234;
        ArcadeEmulatorsSaveHooks hooks;
        hooks.detect = [&r](int, const QString &, EmulatorWait) {
            return r.answers ? EmulatorVersionInfo{"MAME v0.251 (now)", "0.251"} : EmulatorVersionInfo{"", "", false};
        };
        hooks.fileDate = [](const QString &) { return qint32(1234); };
        SaveArcadeEmulatorsSetup(edited, original, ini, hooks);
        EXPECT_EQ(IniFile(ini).ReadSectionValues("MAME"), QStringList{"emu_FileName=" + mame} + r.keys
                                                              + QStringList{"emu_AlterMAMEFile=" + alter});
        EXPECT_EQ(edited.date[1], r.keys.isEmpty() ? -1 : 1234) << "the window's copy holds no date without a version";
        EXPECT_EQ(edited.mameBuild, r.keys.isEmpty() ? "" : "0.251");
    }
}

TEST(ArcadeEmulatorsIni, ReadOnlyFileUntouched)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("emulators.ini");
    const QByteArray stored = "[DICE]\r\nemu_FileName=/gone/dice\r\n\r\n";
    WriteFile(ini, stored);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    ArcadeEmulatorsCopy original, edited;
    original.file[6] = edited.file[6] = "/gone/dice";
    Probe probe;
    const ArcadeEmulatorsSaveResult r = SaveArcadeEmulatorsSetup(edited, original, ini, probe.Hooks());
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.readOnly);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(ReadFile(ini), stored);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ArcadeEmulatorsIni, RegistryCopyRoundTrip)
{
    QTemporaryDir dir;
    const QString alt = dir.filePath("alt");
    WriteFile(alt, "x");
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[0] = "side panel machine";
    reg.EmulatorFile[3] = "/emu/daphne";
    ArcadeEmulatorsCopy c = ArcadeEmulatorsCopy::From(reg);
    EXPECT_TRUE(c.file[0].isEmpty());
    EXPECT_FALSE(HasNoEmulatorSelected(c));
    c.alterFile[1] = alt;
    c.alterBuild[1] = "0.1";
    c.alterFile[2] = "/gone";
    c.alterBuild[2] = "0.2";
    c.ApplyTo(reg);
    EXPECT_EQ(reg.EmulatorFile[0], "side panel machine");
    EXPECT_EQ(reg.AlterMameFile[1], alt);
    EXPECT_TRUE(reg.AlterMameFile[2].isEmpty()) << "a missing AlterMAME is cleared";
    EXPECT_TRUE(reg.AlterMameBuild[2].isEmpty());
    EXPECT_TRUE(HasNoEmulatorSelected(ArcadeEmulatorsCopy()));
}
