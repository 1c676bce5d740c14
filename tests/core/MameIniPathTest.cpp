#include "core/AtomicFileWriter.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/MameIniPath.h"
#include "core/MameOptionFile.h"
#include "platform/PlatformServices.h"
#include "common/LookupTestFiles.h"
#include "common/StandInEmulators.h"
#include "common/SystemTreeFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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
        {"a writable system file is never written: the user's copy is", "@/etc",
         {"etc/mame.ini=inipath @/home/.mame;@/etc\n"}, "etc/mame.ini", "home/.mame/mame.ini", ""},
        {"a file read ahead of the user's folder is the only one a change reaches: the user's own is changed", "@/etc",
         {"etc/mame.ini=inipath @/opt;@/home/.mame;@/etc\n", "opt/mame.ini="}, "opt/mame.ini", "opt/mame.ini", ""},
        {"a read-only file read ahead of the user's folder: nowhere", "@/etc",
         {"etc/mame.ini=inipath @/opt;@/home/.mame;@/etc\n", "!opt/mame.ini="}, "opt/mame.ini", "", ""},
        {"the user's folder may not be written: nowhere", "@/etc",
         {"!etc/mame.ini=inipath @/home/.mame;@/etc\n", "!home"}, "etc/mame.ini", "", ""},
        {"a file beside the executable counts only on the inipath", "@/home/.mame", {"bin/mame.ini="}, "",
         "home/.mame/mame.ini", ""},
        {"\".\" is MAME's own folder", ".;ini", {"bin/ini/mame.ini=", "home/.mame/mame.ini="}, "bin/ini/mame.ini",
         "bin/ini/mame.ini", ""},
        {"a read-only file with nothing ahead of it stays the only one", "@/etc", {"!etc/mame.ini="}, "etc/mame.ini", "", ""},
        {"a folder that may not be created is passed over", "@/etc",
         {"!etc/mame.ini=inipath @/locked/sub;@/home/.mame;@/etc\n", "!locked"}, "etc/mame.ini", "home/.mame/mame.ini", ""},
    };
    const QByteArray home = qgetenv("HOME");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        qputenv("HOME", (base + "/home").toUtf8());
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
        for (const char *folder : {"/locked", "/home"})
            QFile::setPermissions(base + folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("HOME", home);
    ForgetMameIniFolders();
}

// A MAME that gives no answer (a launcher script in the user's home that outlasts the time limit):
// MAME's folders are then its usual ones, the script's own first. A change goes into the user's
// own file that MAME reads, wherever it lies, or into a new copy in the user's MAME folder, never
// into a new file beside the script that shadows the one the editor showed.
TEST(MameIniPath, ChoiceForAMameThatGivesNoAnswer)
{
    struct Row {
        const char *what;
        QList<const char *> files;   // under the test's folder ("!" first: read-only)
        const char *read;
        const char *target;          // "" nowhere
    };
    const Row rows[] = {
        {"the user's own file in the user's MAME folder is changed where it is",
         {"home/.mame/mame.ini", "!etc/mame.ini"}, "home/.mame/mame.ini", "home/.mame/mame.ini"},
        {"only the system's file: the copy goes into the user's MAME folder", {"!etc/mame.ini"}, "etc/mame.ini",
         "home/.mame/mame.ini"},
        {"no file at all: the user's MAME folder", {}, "", "home/.mame/mame.ini"},
        {"the user's own file beside the script is read first and changed", {"home/bin/mame.ini", "home/.mame/mame.ini"},
         "home/bin/mame.ini", "home/bin/mame.ini"},
        {"the user's own read-only file is left alone, not shadowed", {"!home/.mame/mame.ini", "!etc/mame.ini"},
         "home/.mame/mame.ini", ""},
    };
    const AskTimeLimitScope limits(300, 1000);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        const SilentMameInHome mame(base);
        const QString &exe = mame.Exe;
        QDir().mkpath(base + "/home/.mame");
        QDir().mkpath(base + "/etc");
        for (const char *entry : r.files) {
            QString name = QString::fromUtf8(entry);
            const bool readOnly = name.startsWith('!');
            if (readOnly)
                name.remove(0, 1);
            WriteLookedUpFile(base + "/" + name, "rompath roms\n");
            if (readOnly)
                MakeReadOnly(base + "/" + name);
        }
        const auto path = [&](const char *relative) { return *relative ? base + "/" + relative : QString(); };
        EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), path(r.read));
        EXPECT_TRUE(EmulatorAnswerIsLate(exe) || EmulatorGaveNoAnswer(exe)) << "MAME has not answered";
        const MameOptionFileTarget change = MameOptionFileForChange(exe, "mame.ini");
        EXPECT_EQ(change.Target, path(r.target));
        if (change.Target.isEmpty()) {
            EXPECT_EQ(change.Refused, MameChangeRefusal::ReadOnly);
        }
        EXPECT_EQ(MakeMameOptionFileForSave(exe, "mame.ini"), *r.read ? path(r.target) : QString())
            << "a copy is of the file read, or MAME's own, which a MAME that gives no answer does not write";
        EXPECT_EQ(QFileInfo::exists(base + "/home/bin/mame.ini"), QByteArrayView(r.read) == "home/bin/mame.ini")
            << "a new file beside the script";
    }
    ForgetMameIniFolders();
}

// The user's copy made for a save: a byte copy of the file MAME reads now (a system-wide one,
// read-only or not); with none on the inipath MAME's "-createconfig" file of that name alone,
// holding the inipath MAME reported. No other option file appears.
TEST(MameIniPath, UsersCopyForASaveIsTheFileAlone)
{
    struct Row {
        const char *what;
        bool systemFile;       // /etc holds a mame.ini
        bool systemReadOnly;
    };
    const Row rows[] = {
        {"a read-only system file is copied", true, true},
        {"a writable system file is copied too, and stays as it was", true, false},
        {"no file at all: MAME's own", false, false},
    };
    const QByteArray oldHome = qgetenv("HOME");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString base = dir.path();
        qputenv("HOME", (base + "/home").toUtf8());
        const QString inipath = base + "/home/.mame;" + base + "/etc";
        const QString exe = FakeMame(base, inipath);
        const QByteArray system = ("inipath   " + inipath + "\r\nrompath   /srv/roms\r\n").toUtf8();
        QDir().mkpath(base + "/etc");
        if (r.systemFile) {
            WriteLookedUpFile(base + "/etc/mame.ini", system);
            if (r.systemReadOnly)
                MakeReadOnly(base + "/etc/mame.ini");
        }
        const QString user = base + "/home/.mame/mame.ini";
        QString wanted;
        ASSERT_EQ(MakeMameOptionFileForSave(exe, "mame.ini", &wanted), user);
        EXPECT_EQ(wanted, user);
        if (r.systemFile) {
            EXPECT_EQ(ReadFile(user), system);
            EXPECT_EQ(ReadFile(base + "/etc/mame.ini"), system);
        } else {
            const MameOptionFile made(user);
            EXPECT_EQ(made.Value("rompath"), "roms") << "MAME's own lines";
            EXPECT_EQ(made.Value("inipath"), inipath);
        }
        EXPECT_EQ(QDir(base + "/home/.mame").entryList(QDir::Files), QStringList{"mame.ini"})
            << "ui.ini and plugin.ini are made only by their own saves";
        EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), user);
        const QByteArray made = ReadFile(user);
        EXPECT_EQ(MakeMameOptionFileForSave(exe, "mame.ini"), user) << "an existing copy needs nothing";
        EXPECT_EQ(ReadFile(user), made);
    }
    qputenv("HOME", oldHome);
    ForgetMameIniFolders();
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
    // A save meanwhile: the run under way is taken, and asked once more when it has answered.
    ForgetMameIniFolders();
    EXPECT_EQ(MameIniFolders(exe), expected);
    for (int waited = 0; waited < 10000 && ReadFile(base + "/runs") != "run\nrun\nrun\n"; waited += 20) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(ReadFile(base + "/runs"), "run\nrun\nrun\n") << "asked anew";
    // Its answer is taken here, not told to the window of the test after this one.
    EXPECT_EQ(MameIniFolders(exe), expected);
    ForgetMameIniFolders();
}

// MAME's snapshot folder as Debian's MAME holds it, for a user with no folder of their own yet:
// the folder is written only when its value changes, and then only into the user's copy of the
// file MAME reads (that file with the one line changed), never into the system file, even a
// writable one; a copy that may not be written is reported with its name.
TEST(MameIniPath, SnapshotFolderGoesWhereMameReadsIt)
{
    struct Row {
        const char *what;
        bool systemReadOnly;
        const char *lockedFolder;   // made read-only ("" none)
        const char *folder;         // what the user applies
        bool written;               // the write succeeded
        const char *userLine;       // the user's copy's line ("" no copy)
    };
    const QByteArray system = "inipath                   @/home/.mame;@/etc\n"
                              "rompath   roms\n"
                              "snapshot_directory   $HOME/.mame/snap\n";
    const Row rows[] = {
        {"unchanged, read-only", true, "", "$HOME/.mame/snap", true, ""},
        {"unchanged but for a trailing separator", true, "", "$HOME/.mame/snap/", true, ""},
        {"changed, read-only: the user's copy takes it", true, "", "$HOME/pics;/srv/snaps", true,
         "snapshot_directory        $HOME/pics;/srv/snaps"},
        {"unchanged, writable: nothing written", false, "", "$HOME/.mame/snap", true, ""},
        {"changed, writable (as root): the user's copy takes it, the system file stays", false, "", "/srv/snaps", true,
         "snapshot_directory        /srv/snaps"},
        {"changed, home read-only: reported", true, "home", "/srv/snaps", false, ""},
        {"changed, the user's folder read-only: reported", false, "home/.mame", "/srv/snaps", false, ""},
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
        const QString locked = *r.lockedFolder ? base + "/" + r.lockedFolder : QString();
        if (!locked.isEmpty()) {
            QDir().mkpath(locked);
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[ArcadeSystemMame] = exe;
        EXPECT_EQ(ReadSnapshotDirectory(registry, ArcadeSystemMame), "$HOME/.mame/snap");

        QString file;
        const QString user = base + "/home/.mame/mame.ini";
        EXPECT_EQ(WriteSnapshotDirectory(registry, r.folder, ArcadeSystemMame, &file), r.written) << file.toStdString();
        if (!r.written) {
            EXPECT_EQ(file, user) << "the file the change was meant for";
        }
        EXPECT_EQ(ReadFile(base + "/etc/mame.ini"), before);
        EXPECT_EQ(QFileInfo::exists(user), *r.userLine != 0);
        if (*r.userLine) {
            EXPECT_EQ(ReadFile(user), QByteArray(before).replace("snapshot_directory   $HOME/.mame/snap",
                                                                 QByteArray(r.userLine)));
            EXPECT_EQ(QDir(base + "/home/.mame").entryList(QDir::Files), QStringList{"mame.ini"});
            EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), user) << "MAME reads the user's copy from now on";
            EXPECT_EQ(ReadSnapshotDirectory(registry, ArcadeSystemMame), QString::fromUtf8(r.folder));
            EXPECT_EQ(registry.RomFolderList[ArcadeSystemMame], QStringList{"roms"}) << "the copy's folders are read";
        }
        if (!locked.isEmpty())
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", home);
        ForgetMameIniFolders();
    }
}

// Debian's MAME with no option file at all on its inipath (a wrapper gives it a user's folder and
// an empty system folder): its "-createconfig" also writes ui.ini and plugin.ini, which would then
// be read in place of MAME's built-in values; the copy made for a save is mame.ini alone.
TEST(MameIniPath, DebianMameCreateConfigMakesOnlyTheSavedFile)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "no Debian MAME";
    QTemporaryDir dir;
    const QString d = dir.path();
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", (d + "/home").toUtf8());
    QDir().mkpath(d + "/home");
    QDir().mkpath(d + "/etc");
    const QString exe = d + "/bin/mame";
    const QString inipath = d + "/home/.mame;" + d + "/etc";
    WriteLookedUpFile(exe, ("#!/bin/sh\nexec " + mame + " -inipath '" + inipath + "' \"$@\"\n").toUtf8(), true);
    ForgetMameIniFolders();
    const QString user = d + "/home/.mame/mame.ini";
    EXPECT_EQ(MakeMameOptionFileForSave(exe, "mame.ini"), user);
    EXPECT_EQ(QDir(d + "/home/.mame").entryList(QDir::Files), QStringList{"mame.ini"});
    EXPECT_TRUE(QDir(d + "/etc").isEmpty());
    const MameOptionFile made(user);
    EXPECT_TRUE(made.Value("rompath").has_value()) << "MAME's own file";
    EXPECT_EQ(FindMameOptionFile(exe, "mame.ini"), user);
    qputenv("HOME", oldHome);
    ForgetMameIniFolders();
}

// Only the user's own files are written, decided on the real file and its owner: a user's folder
// that leads by a link into the system's files or another user's, or a home that names no folder,
// leaves nothing to write, and says why (as root, who may write them all).
TEST(MameIniPath, NeverAFileThatIsNotTheUsers)
{
    const QString etcMame = QFileInfo(QStringLiteral("/etc/mame/mame.ini")).isFile() ? QStringLiteral("/etc/mame")
                                                                                     : QStringLiteral("/etc");
    const bool root = geteuid() == 0;
    struct Row {
        const char *what;
        const char *homeLink;    // home/.mame is a link to this ("" a folder of its own)
        const char *fileLink;    // home/.mame/mame.ini is a link to this ("" none)
        bool otherUser;          // the folder the link leads to belongs to another user (root only)
        const char *home;        // HOME ("@" the test's home, "-" unset)
        bool own;
    };
    const Row rows[] = {
        {"the user's own folder", "", "", false, "@", true},
        {"~/.mame a link to the system's folder", "=etc", "", false, "@", false},
        {"~/.mame/mame.ini a link to the system's file", "", "=etc/mame.ini", false, "@", false},
        {"~/.mame a link to another user's folder", "@/other", "", true, "@", false},
        {"~/.mame a link to a folder of the user's", "@/elsewhere", "", false, "@", true},
        {"HOME is /", "", "", false, "/", false},
        {"HOME unset", "", "", false, "-", false},
    };
    const QByteArray oldHome = qgetenv("HOME");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.otherUser && !root)
            continue;
        QTemporaryDir dir;
        const QString base = dir.path();
        const auto at = [&](const char *text) {
            return QString::fromUtf8(text).replace('@', base).replace(QStringLiteral("=etc"), etcMame);
        };
        QDir().mkpath(base + "/home");
        if (*r.homeLink) {
            QDir().mkpath(at(r.homeLink));
            if (r.otherUser) {
                WriteLookedUpFile(at(r.homeLink) + "/mame.ini", "rompath roms\n");
                ASSERT_EQ(chown(at(r.homeLink).toLocal8Bit().constData(), 4242, 4242), 0);
                ASSERT_EQ(chown((at(r.homeLink) + "/mame.ini").toLocal8Bit().constData(), 4242, 4242), 0);
            }
            ASSERT_TRUE(QFile::link(at(r.homeLink), base + "/home/.mame"));
        } else {
            QDir().mkpath(base + "/home/.mame");
        }
        if (*r.fileLink) {
            ASSERT_TRUE(QFile::link(at(r.fileLink), base + "/home/.mame/mame.ini"));
        }
        if (QByteArrayView(r.home) == "-")
            qunsetenv("HOME");
        else
            qputenv("HOME", at(r.home).toUtf8());
        ClearFolderListingCache();
        // MAME expands $HOME itself: the user's folder is where HOME leads.
        const QString users = QByteArrayView(r.home) == "@" ? base + "/home/.mame/" : QStringLiteral("/.mame/");
        const QStringList folders{users, etcMame + "/"};
        const QByteArray before = ReadFile(etcMame + "/mame.ini");
        const MameOptionFileTarget change = MameOptionFileForChange(folders, "mame.ini");
        if (r.own) {
            EXPECT_EQ(change.Target, users + "mame.ini");
        } else {
            EXPECT_TRUE(change.Target.isEmpty()) << change.Target.toStdString();
            EXPECT_TRUE(change.Refused == MameChangeRefusal::NotOwn || !root) << "said why";
        }
        EXPECT_EQ(IsUsersOwnPath(users + "mame.ini"), r.own);
        EXPECT_EQ(ReadFile(etcMame + "/mame.ini"), before);
        qputenv("HOME", oldHome);
    }
    EXPECT_FALSE(IsUsersOwnPath("/etc/mame/mame.ini"));
    EXPECT_FALSE(IsUsersOwnPath("/usr/share/games/mame/new.ini"));
    EXPECT_FALSE(IsUsersOwnPath("/new-top-folder/mame.ini"));
    ClearFolderListingCache();
}

// Root whose HOME names or leads into a system tree, or is relative, has no home: no file there is
// its own, so a save has nowhere to go and is refused, and the system's files stay as they were.
// The folders are MAME's own for that HOME ("$HOME/.mame" then "/etc/mame", as Debian's MAME has
// them).
TEST(MameIniPath, NoHomeInTheSystemsTreesWhateverHomeSays)
{
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QDir().mkpath(base + "/home/.mame");
    QDir().mkpath(base + "/bin");
    ASSERT_TRUE(QFile::link("/etc", base + "/into-etc"));
    const QString exe = base + "/bin/mame";
    const struct {
        QString home;
        bool hasHome;
    } rows[] = {
        {base + "/home", true},
        {"/etc", false},
        {"/etc/mame", false},
        {"/opt/zv-no-such-home", false},
        {"/srv/zv-no-such-home", false},
        {"/var/lib/zv-no-such-home", false},
        {base + "/into-etc", false},
        {"../../../../../../../../../../../../../../../../etc", false},   // /etc from any folder
        {"", false},
    };
    const QByteArray before = ReadFile("/etc/mame/mame.ini");
    const bool etcCopy = QFileInfo::exists("/etc/.mame/mame.ini");
    const QByteArray oldHome = qgetenv("HOME");
    for (const auto &r : rows) {
        SCOPED_TRACE("HOME=" + r.home.toStdString());
        qputenv("HOME", r.home.toUtf8());
        ClearFolderListingCache();
        const QStringList folders = ResolveMameIniPath(QStringLiteral("$HOME/.mame;/etc/mame"), exe);
        const MameOptionFileTarget change = MameOptionFileForChange(folders, "mame.ini");
        if (r.hasHome) {
            EXPECT_EQ(UsersHomeFolder(), r.home);
            EXPECT_EQ(NoHomeReason(), QString());
            EXPECT_EQ(change.Target, base + "/home/.mame/mame.ini");
            continue;
        }
        EXPECT_EQ(UsersHomeFolder(), QString());
        EXPECT_TRUE(NoHomeReason().startsWith(r.home.isEmpty() ? "HOME is not set" : "HOME (\"" + r.home + "\")"))
            << "the refusal says why: " << NoHomeReason().toStdString();
        EXPECT_TRUE(change.Target.isEmpty()) << change.Target.toStdString();
        EXPECT_NE(change.Refused, MameChangeRefusal::None) << "said why";
        if (geteuid() == 0) {
            EXPECT_EQ(change.Refused, MameChangeRefusal::NotOwn);
        }
        for (const QString &folder : folders)
            EXPECT_FALSE(IsUsersOwnPath(folder + "mame.ini")) << folder.toStdString();
    }
    qputenv("HOME", oldHome);
    ClearFolderListingCache();
    EXPECT_EQ(ReadFile("/etc/mame/mame.ini"), before);
    EXPECT_EQ(QFileInfo::exists("/etc/.mame/mame.ini"), etcCopy);
    EXPECT_FALSE(QFileInfo::exists("/opt/zv-no-such-home"));
}

namespace {

void GiveTo(const QString &path, uint owner)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner), 0) << path.toStdString();
}

struct SaveOutcome {
    QString Target;
    MameChangeRefusal Refused = MameChangeRefusal::None;
    bool Written = false;         // the save went into Target
    bool DirectlyWritten = false;   // a write of the file named straight away went through
};

// Where a save of mame.ini goes for MAME's folders, and whether it and a write of `direct` are
// made, as the user the program runs as.
SaveOutcome SaveAsThisUser(const QStringList &folders, const QString &direct)
{
    ClearFolderListingCache();
    SaveOutcome outcome;
    const MameOptionFileTarget change = MameOptionFileForChange(folders, QStringLiteral("mame.ini"));
    outcome.Target = change.Target;
    outcome.Refused = change.Refused;
    outcome.Written = !change.Target.isEmpty() && WriteUsersOwnFile(change.Target, "rompath saved\n").ok;
    outcome.DirectlyWritten = !direct.isEmpty() && WriteUsersOwnFile(direct, "rompath direct\n").ok;
    return outcome;
}

constexpr uint OtherUser = 4242;

} // namespace

// The stand-in for the user in the test below: a save as another user than root.
TEST(MameIniPath, HelperSavesAsAnotherUser)
{
    const QString folders = qEnvironmentVariable("ZV_HELPER_SAVE_FOLDERS");
    if (folders.isEmpty())
        GTEST_SKIP() << "started only by SavesGoToTheUsersOwnFilesUnderVarOptAndSrvOnly";
    const SaveOutcome outcome = SaveAsThisUser(folders.split(QLatin1Char(';')), qEnvironmentVariable("ZV_HELPER_SAVE_DIRECT"));
    std::printf("[target %s]\n[refused %d]\n[written %d]\n[direct %d]\n", qPrintable(outcome.Target), int(outcome.Refused),
                int(outcome.Written), int(outcome.DirectlyWritten));
}

// /var, /opt and /srv hold users' homes and programs beside the system's files: a home at
// /var/home/<user> (where /home leads on image-based systems) takes the user's saves, and a MAME a
// user built into /opt has its own file rewritten; root's files there stay never root's own, and
// so does a home of another user's there. HOME in /etc is no home. A link counts only where the
// folder holding it belongs to the user or to root (in a folder shared with others, as /tmp,
// only the user's own link or root's): another user's link is never written through, even onto
// root's own file. The user other than root saves in a process of its own.
TEST(MameIniPath, SavesGoToTheUsersOwnFilesUnderVarOptAndSrvOnly)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make folders of users in the system's trees";
    const QString tag = QStringLiteral("zv-test-%1").arg(QCoreApplication::applicationPid());
    const FolderInSystemTree varHome("/var/home/" + tag);
    const FolderInSystemTree opt("/opt/" + tag);
    const FolderInSystemTree varLib("/var/lib/" + tag);
    QTemporaryDir tmp;
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    ::chmod(QFile::encodeName(base).constData(), 0755);   // the other user passes through

    // The user's home under /var/home, reached as /home/<user> is there: through a link of root's.
    const QString usersHome = varHome.Path() + "/ann";
    QDir().mkpath(usersHome);
    GiveTo(usersHome, OtherUser);
    QDir().mkpath(base + "/home");
    ASSERT_TRUE(QFile::link(usersHome, base + "/home/ann"));
    WriteFile("/var/home/" + tag + "/system.ini", "rompath system\n");
    // A MAME the user built into /opt, and one of root's under /var/lib.
    WriteFile(opt.Path() + "/mame/ini/mame.ini", "rompath opt\n");
    for (const QString &path : {opt.Path() + "/mame", opt.Path() + "/mame/ini", opt.Path() + "/mame/ini/mame.ini"})
        GiveTo(path, OtherUser);
    WriteFile(varLib.Path() + "/mame/ini/mame.ini", "rompath varlib\n");
    // Root's own file outside the system's trees, and links to it: in a folder of another user's,
    // in a folder shared by all (sticky), and in root's own folder.
    WriteFile(base + "/roots/mame.ini", "rompath roots\n");
    QDir().mkpath(base + "/rootshome/.mame");
    GiveTo(base + "/rootshome/.mame", OtherUser);
    ASSERT_TRUE(QFile::link(base + "/roots/mame.ini", base + "/rootshome/.mame/mame.ini"));
    GiveTo(base + "/rootshome/.mame/mame.ini", OtherUser);
    QDir().mkpath(base + "/shared");
    ::chmod(QFile::encodeName(base + "/shared").constData(), 01777);
    ASSERT_TRUE(QFile::link(base + "/roots", base + "/shared/.mame"));
    GiveTo(base + "/shared/.mame", OtherUser);
    QDir().mkpath(base + "/rootsown");
    ASSERT_TRUE(QFile::link(base + "/roots", base + "/rootsown/.mame"));
    ::chmod(QFile::encodeName(base + "/rootsown").constData(), 01777);
    QDir().mkpath(base + "/plain");
    ASSERT_TRUE(QFile::link(base + "/roots", base + "/plain/.mame"));

    const QString debianEtc = QStringLiteral("/etc/mame/");
    const struct {
        const char *what;
        uint user;
        QString home;
        QStringList folders;   // MAME's inipath
        QString written;       // the file the save writes ("" none)
        QString direct;        // a file written straight away
        bool directWritten;
    } rows[] = {
        {"the user's home under /var/home", OtherUser, base + "/home/ann", {base + "/home/ann/.mame/", debianEtc},
         base + "/home/ann/.mame/mame.ini", usersHome + "/new.ini", true},
        {"root with that home", 0, base + "/home/ann", {base + "/home/ann/.mame/", debianEtc}, "", usersHome + "/new.ini", false},
        {"root's own folder under /var/home", OtherUser, "/var/home/" + tag, {"/var/home/" + tag + "/.mame/", debianEtc}, "",
         "/var/home/" + tag + "/system.ini", false},
        {"the user's MAME in /opt", OtherUser, base + "/home/ann", {opt.Path() + "/mame/", opt.Path() + "/mame/ini/"},
         opt.Path() + "/mame/ini/mame.ini", opt.Path() + "/mame/ini/new.ini", true},
        {"root with the user's MAME in /opt", 0, "/root", {opt.Path() + "/mame/", opt.Path() + "/mame/ini/"}, "",
         opt.Path() + "/mame/ini/mame.ini", false},
        {"root's MAME under /var/lib", 0, "/root", {varLib.Path() + "/mame/", varLib.Path() + "/mame/ini/"}, "",
         varLib.Path() + "/mame/ini/mame.ini", false},
        {"the user with root's MAME under /var/lib", OtherUser, base + "/home/ann", {varLib.Path() + "/mame/ini/"}, "",
         varLib.Path() + "/mame/ini/mame.ini", false},
        {"root with HOME in /etc", 0, "/etc", {"/etc/.mame/", debianEtc}, "", "/etc/.mame/mame.ini", false},
        {"root with a link of another user's in that user's folder", 0, base + "/rootshome", {base + "/rootshome/.mame/", debianEtc},
         "", base + "/rootshome/.mame/mame.ini", false},
        {"root with a link of another user's in a shared folder", 0, base + "/shared", {base + "/shared/.mame/", debianEtc}, "",
         base + "/shared/.mame/mame.ini", false},
        {"root with its own link in a shared folder", 0, base + "/rootsown", {base + "/rootsown/.mame/", debianEtc},
         base + "/rootsown/.mame/mame.ini", "", false},
        {"root with its own link in its own folder", 0, base + "/plain", {base + "/plain/.mame/", debianEtc},
         base + "/plain/.mame/mame.ini", "", false},
    };
    const QByteArray etcBefore = ReadFile("/etc/mame/mame.ini");
    const QByteArray oldHome = qgetenv("HOME");
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        SaveOutcome outcome;
        if (r.user == 0) {
            qputenv("HOME", r.home.toUtf8());
            outcome = SaveAsThisUser(r.folders, r.direct);
            qputenv("HOME", oldHome);
        } else {
            QProcess helper;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", r.home);
            env.insert("ZV_HELPER_SAVE_FOLDERS", r.folders.join(';'));
            env.insert("ZV_HELPER_SAVE_DIRECT", r.direct);
            env.remove("XDG_RUNTIME_DIR");
            helper.setProcessEnvironment(env);
            helper.setChildProcessModifier([uid = r.user] {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
                    ::_exit(126);
            });
            helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MameIniPath.HelperSavesAsAnotherUser"});
            ASSERT_TRUE(helper.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput());
            const auto value = [&](const char *key) {
                const qsizetype at = said.indexOf(QStringLiteral("[%1 ").arg(QLatin1String(key)));
                return at < 0 ? QStringLiteral("?") : said.mid(at + qstrlen(key) + 2).section(']', 0, 0);
            };
            ASSERT_NE(value("written"), "?") << said.toStdString();
            outcome.Target = value("target");
            outcome.Refused = MameChangeRefusal(value("refused").toInt());
            outcome.Written = value("written") == "1";
            outcome.DirectlyWritten = value("direct") == "1";
        }
        EXPECT_EQ(outcome.Target, r.written);
        EXPECT_EQ(outcome.Written, !r.written.isEmpty());
        if (r.written.isEmpty()) {
            EXPECT_NE(outcome.Refused, MameChangeRefusal::None) << "said why";
            if (r.user == 0) {
                EXPECT_EQ(outcome.Refused, MameChangeRefusal::NotOwn);
            }
            // The rows that write root's own file through a link of its own come last.
            EXPECT_EQ(ReadFile(base + "/roots/mame.ini"), "rompath roots\n") << "no link of another user's is written through";
        } else {
            EXPECT_EQ(ReadFile(r.written), "rompath saved\n");
        }
        if (!r.direct.isEmpty()) {
            EXPECT_EQ(outcome.DirectlyWritten, r.directWritten) << r.direct.toStdString();
        }
    }
    // What the saves reached, and what they left.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(usersHome + "/.mame/mame.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_uid, OtherUser) << "the user's copy is the user's";
    EXPECT_EQ(ReadFile(opt.Path() + "/mame/ini/mame.ini"), "rompath saved\n");
    EXPECT_EQ(ReadFile("/var/home/" + tag + "/system.ini"), "rompath system\n");
    EXPECT_FALSE(QFileInfo::exists("/var/home/" + tag + "/.mame"));
    EXPECT_EQ(ReadFile(varLib.Path() + "/mame/ini/mame.ini"), "rompath varlib\n");
    EXPECT_FALSE(QFileInfo::exists("/etc/.mame"));
    EXPECT_EQ(ReadFile("/etc/mame/mame.ini"), etcBefore);
    EXPECT_TRUE(QFileInfo(base + "/rootshome/.mame/mame.ini").isSymLink());
    EXPECT_TRUE(QFileInfo(base + "/plain/.mame").isSymLink()) << "a link is written through, never replaced";
    ClearFolderListingCache();
}
