#include "core/EmulatorOptionFiles.h"
#include "core/FileLookup.h"
#include "core/MameIniPath.h"
#include "core/MameOptionFile.h"
#include "common/LookupTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void MakeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// A MAME that answers "-showconfig" as Debian's does: its built-in inipath is "<base>/etc", and
// an inipath in "<base>/etc/mame.ini" replaces it. "-createconfig" writes a mame.ini holding the
// inipath it was given, a ui.ini and a plugin.ini into the folder it runs in.
QString FakeMame(const QString &base, const QString &builtIn)
{
    const QString exe = base + "/bin/mame";
    WriteLookedUpFile(exe,
             QStringLiteral("#!/bin/sh\n"
                            "ip='%1'\n"
                            "v=$(sed -n 's/^inipath  *//p' '%2/etc/mame.ini' 2>/dev/null | head -n 1)\n"
                            "[ -n \"$v\" ] && ip=\"$v\"\n"
                            "case \"$1\" in\n"
                            "-showconfig) printf 'rompath                   roms\\ninipath                   %s\\n' \"$ip\" ;;\n"
                            "-createconfig) printf 'rompath                   roms\\ninipath                   %s\\n' \"$3\" > mame.ini\n"
                            "  printf 'historypath               history\\n' > ui.ini; printf 'data                      1\\n' > plugin.ini ;;\n"
                            "esac\n")
                 .arg(builtIn, base)
                 .toUtf8(),
             true);
    ForgetMameIniFolders();
    return exe;
}

} // namespace

TEST(MameIniPath, ShowConfigOutput)
{
    QFile fixture(QStringLiteral(ZV_TEST_DATA_DIR "/mame/showconfig.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseShowConfigIniPath(fixture.readAll()), "$HOME/.mame;/etc/mame") << "Debian's MAME 0.251 -showconfig";
    EXPECT_EQ(ParseShowConfigIniPath("readconfig 1\r\ninipath\r\n"), "");
    EXPECT_EQ(ParseShowConfigIniPath("#inipath x\n# inipath y\n"), std::nullopt);
    const QString home = QDir::homePath();
    EXPECT_EQ(ResolveMameIniPath("$HOME/.mame;/etc/mame/;.;ini;ini;;\"/q x\"", "/opt/mame/mame"),
              QStringList({home + "/.mame/", "/etc/mame/", "/opt/mame/", "/opt/mame/ini/", "/q x/"}));
}

// Which option file is read and where a change goes, for MAME's reported inipath and the files
// present on it.
TEST(MameIniPath, ChoiceTable)
{
    struct Row {
        const char *what;
        const char *builtIn;        // the fake's own inipath ("@" stands for the temporary folder)
        QList<const char *> files;  // "etc/mame.ini=inipath ..." ("!" first: read-only)
        const char *read;           // the mame.ini read ("" none)
        const char *target;         // where a change to it goes ("" nowhere)
        const char *ui;             // the ui.ini read ("" none)
    };
    const Row rows[] = {
        {"Debian: the system file names the user's folder first; no file of the user's yet",
         "@/etc", {"!etc/mame.ini=inipath @/home/.mame;@/etc\n", "etc/ui.ini="}, "etc/mame.ini", "home/.mame/mame.ini", "etc/ui.ini"},
        {"Debian with the user's own file: it is read and changed", "@/etc",
         {"!etc/mame.ini=inipath @/home/.mame;@/etc\n", "home/.mame/mame.ini=", "home/.mame/ui.ini=", "etc/ui.ini="},
         "home/.mame/mame.ini", "home/.mame/mame.ini", "home/.mame/ui.ini"},
        {"a writable system file is changed where it is", "@/etc", {"etc/mame.ini=inipath @/home/.mame;@/etc\n"},
         "etc/mame.ini", "etc/mame.ini", ""},
        {"a file beside the executable counts only on the inipath", "@/home/.mame", {"bin/mame.ini="}, "",
         "home/.mame/mame.ini", ""},
        {"\".\" is MAME's own folder", ".;ini", {"bin/ini/mame.ini=", "home/.mame/mame.ini="}, "bin/ini/mame.ini",
         "bin/ini/mame.ini", ""},
        {"a read-only file with nothing ahead of it stays the only one", "@/etc", {"!etc/mame.ini="}, "etc/mame.ini", "", ""},
        {"a folder that may not be created is passed over", "@/etc",
         {"!etc/mame.ini=inipath @/locked/sub;@/home/.mame;@/etc\n", "!locked"}, "etc/mame.ini", "home/.mame/mame.ini", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        const auto at = [&](const char *text) { return QString::fromUtf8(text).replace('@', base); };
        const QString exe = FakeMame(base, at(r.builtIn));
        for (const char *entry : r.files) {
            QString text = at(entry);
            const bool readOnly = text.startsWith('!');
            if (readOnly)
                text.remove(0, 1);
            const QString name = text.section('=', 0, 0);
            if (!name.contains('.')) {   // a folder
                QDir().mkpath(base + "/" + name);
                QFile::setPermissions(base + "/" + name, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                continue;
            }
            WriteLookedUpFile(base + "/" + name, text.section('=', 1).toUtf8());
            if (readOnly)
                MakeReadOnly(base + "/" + name);
        }
        const auto path = [&](const char *relative) { return *relative ? base + "/" + relative : QString(); };
        EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), path(r.read));
        EXPECT_EQ(MameOptionFileForChange(exe, "mame.ini").Target, path(r.target));
        EXPECT_EQ(FindMameOptionFile(exe, "ui.ini"), path(r.ui));
        QFile::setPermissions(base + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A read-only system file with the user's folder ahead of it: MAME writes its settings into that
// folder (created), which it then reads first; the inipath line stays as MAME had it.
TEST(MameIniPath, CreatesTheUsersCopyAheadOfAReadOnlyFile)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString exe = FakeMame(base, base + "/etc");
    const QString inipath = base + "/home/.mame;" + base + "/etc";
    WriteLookedUpFile(base + "/etc/mame.ini", ("inipath " + inipath + "\n").toUtf8());
    WriteLookedUpFile(base + "/etc/ui.ini", "historypath dats\n");
    MakeReadOnly(base + "/etc/mame.ini");
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[ArcadeSystemMame] = exe;
    EXPECT_EQ(GetEmulatorIniFile(registry, ArcadeSystemMame, exe), base + "/etc/mame.ini");

    ASSERT_TRUE(RunCreateConfig(exe, ArcadeSystemMame));
    const QString made = base + "/home/.mame/mame.ini";
    const MameOptionFile copy(made);
    EXPECT_EQ(copy.Value("rompath"), "roms") << "MAME's own lines";
    EXPECT_EQ(copy.Value("inipath"), inipath) << "as MAME reported it, not as it was run";
    EXPECT_EQ(GetEmulatorIniFile(registry, ArcadeSystemMame, exe), made);
    EXPECT_TRUE(QFileInfo(base + "/home/.mame/plugin.ini").isFile()) << "none was on the inipath";
    EXPECT_FALSE(QFileInfo(base + "/home/.mame/ui.ini").exists()) << "MAME's own ui.ini stays the one it reads";
    EXPECT_EQ(ReadFile(base + "/etc/mame.ini"), ("inipath " + inipath + "\n").toUtf8());
    EXPECT_TRUE(RunCreateConfig(exe, ArcadeSystemMame)) << "a writable file needs nothing";
}

// MAME asked ahead answers on its own thread; the folders come from that one run, and a
// forgotten answer is asked again.
TEST(MameIniPath, AskedAheadOnce)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString exe = base + "/bin/mame";
    WriteLookedUpFile(exe,
             QStringLiteral("#!/bin/sh\n"
                            "echo run >> '%1/runs'\n"
                            "sleep 0.2\n"
                            "echo 'warning on standard error' >&2\n"
                            "printf 'rompath                   roms\\ninipath                   %1/a;%1/b\\n'\n")
                 .arg(base)
                 .toUtf8(),
             true);
    ForgetMameIniFolders();
    AskMameIniFoldersAhead(exe);
    AskMameIniFoldersAhead(exe);   // already on its way
    const QStringList expected{base + "/a/", base + "/b/"};
    EXPECT_EQ(MameIniFolders(exe), expected);
    EXPECT_EQ(MameIniFolders(exe), expected);
    EXPECT_EQ(ReadFile(base + "/runs"), "run\n");
    ForgetMameIniFolders();
    AskMameIniFoldersAhead(exe);
    ForgetMameIniFolders();   // waits for the run under way and drops its answer
    EXPECT_EQ(MameIniFolders(exe), expected);
    EXPECT_EQ(ReadFile(base + "/runs"), "run\nrun\nrun\n");
    ForgetMameIniFolders();
}

// MAME's snapshot folder as Debian's MAME holds it, for a user with no folder of their own yet:
// the folder is written only when its value changes, and then into the user's copy ahead of the
// read-only system file (made as the option editor makes it); a writable file keeps its own
// spacing while the value stays.
TEST(MameIniPath, SnapshotFolderGoesWhereMameReadsIt)
{
    struct Row {
        const char *what;
        bool systemReadOnly;
        const char *folder;        // what the user applies
        const char *systemAfter;   // the system file afterwards ("" as it was)
        const char *userLine;      // the user's copy's line ("" no copy)
    };
    const QByteArray system = "inipath                   @/home/.mame;@/etc\n"
                              "rompath   roms\n"
                              "snapshot_directory   $HOME/.mame/snap\n";
    const Row rows[] = {
        {"unchanged, read-only", true, "$HOME/.mame/snap", "", ""},
        {"unchanged but for a trailing separator", true, "$HOME/.mame/snap/", "", ""},
        {"changed, read-only: the user's copy takes it", true, "$HOME/pics;/srv/snaps", "",
         "snapshot_directory        $HOME/pics;/srv/snaps"},
        {"unchanged, writable: spacing kept", false, "$HOME/.mame/snap", "", ""},
        {"changed, writable: the line is replaced where it is", false, "/srv/snaps", "snapshot_directory        /srv/snaps\n", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", (base + "/home").toUtf8());
        const QString exe = FakeMame(base, base + "/etc");
        const QByteArray before = QByteArray(system).replace('@', base.toUtf8());
        WriteLookedUpFile(base + "/etc/mame.ini", before);
        if (r.systemReadOnly)
            MakeReadOnly(base + "/etc/mame.ini");
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[ArcadeSystemMame] = exe;
        EXPECT_EQ(ReadSnapshotDirectory(registry, ArcadeSystemMame), "$HOME/.mame/snap");

        QString file;
        EXPECT_TRUE(WriteSnapshotDirectory(registry, r.folder, ArcadeSystemMame, &file)) << file.toStdString();
        QByteArray systemAfter = before;
        if (*r.systemAfter)
            systemAfter.replace("snapshot_directory   $HOME/.mame/snap\n", r.systemAfter);
        EXPECT_EQ(ReadFile(base + "/etc/mame.ini"), systemAfter);
        const QString user = base + "/home/.mame/mame.ini";
        EXPECT_EQ(QFileInfo::exists(user), *r.userLine != 0);
        if (*r.userLine) {
            EXPECT_TRUE(ReadFile(user).contains(QByteArray(r.userLine) + "\n")) << ReadFile(user).toStdString();
            EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), user) << "MAME reads the user's copy from now on";
            EXPECT_EQ(ReadSnapshotDirectory(registry, ArcadeSystemMame), QString::fromUtf8(r.folder));
            EXPECT_EQ(registry.RomFolderList[ArcadeSystemMame], QStringList{"roms"}) << "the copy's folders are read";
        }
        qputenv("HOME", home);
        ForgetMameIniFolders();
    }
}
