#include "conscomp/EmulatorPreparation.h"
#include "conscomp/MultiFloppyGames.h"
#include "conscomp/SystemSettings.h"
#include "core/EmulatorProbe.h"

#include "common/ChildProcessChecks.h"
#include "common/NamedPipes.h"
#include "common/TestFiles.h"
#include "core/uCommonCustom.h"
#include "platform/ChildProcesses.h"
#include "platform/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <functional>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(qint64 size, const QByteArray &head = {})
{
    QByteArray data(int(size), '\0');
    data.replace(0, head.size(), head);
    return data;
}

// A zip archive with the given members, in order.
void WriteZip(const QString &path, const QList<QPair<QString, QByteArray>> &members)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto &m : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, m.first.toUtf8().constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, m.second.size());
        archive_write_header(a, e);
        archive_write_data(a, m.second.constData(), size_t(m.second.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace

TEST(EmulatorPreparation, EmulatorsAreKnownByTheirNameWithOrWithoutExe)
{
    EXPECT_TRUE(IsWinViceExe("/usr/bin/x64sc"));
    EXPECT_TRUE(IsWinViceExe("C:/vice/X64.EXE"));
    EXPECT_FALSE(IsWinViceExe("/usr/bin/x64scx"));
    EXPECT_TRUE(IsFsUaeExe("/usr/bin/fs-uae"));
    EXPECT_TRUE(IsUaeExe("/wine/WinUAE.exe"));
    EXPECT_FALSE(IsFsUaeExe("/wine/WinUAE.exe"));
    EXPECT_TRUE(IsAtariPlusPlusExe("/opt/atari++"));
    EXPECT_TRUE(IsAppleIIgsEmulatorExe("/opt/gsplus"));
    EXPECT_TRUE(IsWinApeExe("/wine/WinApe.exe"));
}

TEST(EmulatorPreparation, ALauncherScriptNamedForItsEmulatorIsThatEmulator)
{
    using Predicate = bool (*)(const QString &);
    struct Emulator {
        const char *predicate;
        Predicate is;
        QStringList names;
    };
    const Emulator emulators[] = {
        {"IsWinViceExe", IsWinViceExe, {"x64", "x64sc", "x128", "x64dtv"}},
        {"IsUaeExe", IsUaeExe, {"WinUAE", "FS-UAE"}},
        {"IsFsUaeExe", IsFsUaeExe, {"FS-UAE"}},
        {"IsWinApeExe", IsWinApeExe, {"WinApe"}},
        {"IsAppleWinExe", IsAppleWinExe, {"AppleWin"}},
        {"IsMicroM8Exe", IsMicroM8Exe, {"microm8"}},
        {"IsAppleIIgsEmulatorExe", IsAppleIIgsEmulatorExe, {"kegs32", "GSport", "gsplus32", "gsplus"}},
        {"IsAtari800Exe", IsAtari800Exe, {"atari800", "Atari800Win"}},
        {"IsAtariPlusPlusExe", IsAtariPlusPlusExe, {"atari++"}},
        {"IsAltirraExe", IsAltirraExe, {"altirra64", "altirra"}},
    };
    // Each form of each name, in a folder with blanks and dots of its own.
    const auto forms = [](const QString &name) {
        return QStringList{name + ".exe", name + ".sh", name.toLower(), name.toUpper() + ".EXE", name + ".Sh",
                           name.toLower() + ".bat", name + ".cmd", name.toUpper()};
    };
    // What is not the emulator: another extension, a longer name, a name only the folder has.
    const auto strangers = [](const QString &name) {
        return QStringList{name + ".ini", name + ".exe.bak", name + "x.sh", "x" + name, name + ".sh.txt", name + "-old"};
    };
    for (const Emulator &e : emulators) {
        for (const QString &name : e.names) {
            for (const QString &form : forms(name)) {
                EXPECT_TRUE(e.is("/home/me/my emus.d/" + form)) << e.predicate << " should know " << form.toStdString();
                EXPECT_EQ(ExecutableStem("/opt/" + form).compare(name, Qt::CaseInsensitive), 0) << form.toStdString();
            }
            for (const QString &stranger : strangers(name))
                EXPECT_FALSE(e.is("/opt/" + stranger)) << e.predicate << " took " << stranger.toStdString();
            EXPECT_FALSE(e.is("/opt/" + name + ".exe/emulator")) << "the folder's name is not the emulator's";
        }
        // No emulator passes for another's name.
        for (const Emulator &other : emulators) {
            for (const QString &name : other.names) {
                if (!e.names.contains(name, Qt::CaseInsensitive)) {
                    EXPECT_FALSE(e.is("/opt/" + name + ".sh")) << e.predicate << " took " << name.toStdString();
                }
            }
        }
    }
    // WinApe reads its own settings file beside the script, whatever the script's case.
    QTemporaryDir dir;
    WriteFile(dir.filePath("WinApe.ini"), "[ROMS]\r\nCartridge=Mine.cpr\r\n");
    for (const char *script : {"WinApe.sh", "winape", "WINAPE.exe", "WinApe.exe"}) {
        EXPECT_EQ(WinApeSettingsFile(dir.filePath(script)), dir.filePath("WinApe.ini")) << script;
        EXPECT_EQ(ReadWinApeCartridge(dir.filePath(script)), "Mine.cpr") << script;
    }
}

TEST(EmulatorPreparation, AtariCartridgeOptionsFollowSizeHeaderAndProgramFiles)
{
    QTemporaryDir dir;
    const QString plain16 = dir.filePath("game.rom");
    WriteFile(plain16, Bytes(16 * 1024));
    const QString header16 = dir.filePath("hdr.car");
    WriteFile(header16, Bytes(16 * 1024 + 16, "cArT"));
    const QString program = dir.filePath("demo.XEX");
    WriteFile(program, Bytes(5000));
    const QString odd = dir.filePath("odd.rom");
    WriteFile(odd, Bytes(3 * 1024));
    struct Case {
        const char *emulator;
        QString game;
        qint64 size;
        QStringList before, after;
    };
    const QStringList cart = {"-cart", "G"};
    const Case cases[] = {
        {"/usr/bin/atari800", plain16, 16 * 1024, cart, {"-cart", "G", "-cart-type", "2"}},
        {"/usr/bin/atari800", header16, 16 * 1024 + 16, cart, cart},
        {"/usr/bin/atari800", program, 5000, cart, {"-run", "G"}},
        {"/usr/bin/atari800", odd, 3 * 1024, cart, cart},
        {"/wine/Altirra64.exe", plain16, 40 * 1024, {"/cart", "G"}, {"/cart", "G", "/cartmapper", "18"}},
        {"/wine/Altirra64.exe", program, 5000, {"/cart", "G"}, {"/cart", "G"}},
        {"/opt/atari++", plain16, 16 * 1024, {"-carttype", "16k", "G"}, {"-carttype", "xegs", "G"}},
        {"/opt/atari++", plain16, 40 * 1024, {"-carttype", "16K", "G"}, {"-carttype", "bountybob", "G"}},
        {"/opt/atari++", plain16, 8 * 1024, {"-carttype", "16k", "G"}, {"-carttype", "8k", "G"}},
        {"/usr/bin/mame", plain16, 16 * 1024, cart, cart},
    };
    for (const Case &c : cases) {
        QStringList args = c.before;
        ApplyAtariCartridgeOptions(args, c.emulator, c.game, c.size);
        EXPECT_EQ(args, c.after) << c.emulator << " " << c.game.toStdString();
    }
    // Atari++ runs a program file through its floppy template.
    QStringList args = {"-carttype", "16k", "G"};
    ApplyAtariCartridgeOptions(args, "/opt/atari++", program, 5000, QStringList{"-image", program});
    EXPECT_EQ(args, (QStringList{"-image", program}));
}

TEST(EmulatorPreparation, CartHeaderIsReadFromFilesAndTheFirstCartridgeMemberOfAZip)
{
    QTemporaryDir dir;
    WriteZip(dir.filePath("a.zip"), {{"readme.txt", "CART but not a cartridge"}, {"sub/game.BIN", "cart...."}, {"b.rom", "xxxx"}});
    WriteZip(dir.filePath("b.zip"), {{"game.rom", "ABCDCART"}, {"c.car", "CART"}});
    WriteZip(dir.filePath("c.zip"), {{"short.bin", "CA"}});
    WriteFile(dir.filePath("short.car"), "CAR");
    EXPECT_TRUE(HasCartHeader(dir.filePath("a.zip")));
    EXPECT_FALSE(HasCartHeader(dir.filePath("b.zip")));
    EXPECT_FALSE(HasCartHeader(dir.filePath("c.zip")));
    EXPECT_FALSE(HasCartHeader(dir.filePath("short.car")));
    EXPECT_FALSE(HasCartHeader(dir.filePath("missing.car")));
}

TEST(EmulatorPreparation, GameConfigFilesAreNamedAfterTheGameInTheSystemsFolder)
{
    const QString c64 = SystemDisplayName(39);
    EXPECT_EQ(GameConfigFile("/cfg", 39, 3, "/usr/bin/x64sc", "Last Ninja (Disk 2).d64"), "/cfg/" + c64 + "/Last Ninja (Disk 2).vfl");
    EXPECT_EQ(GameConfigFile("/cfg/", 39, 1, "/usr/bin/x64sc", "a.crt"), "");
    EXPECT_EQ(GameConfigFile("/cfg", 39, 3, "/usr/bin/mame", "a.d64"), "");
    EXPECT_EQ(GameConfigFile("/cfg", 44, 3, "/usr/bin/fs-uae", "Lotus.adf"), "/cfg/" + SystemDisplayName(44) + "/Lotus.fs-uae");
    EXPECT_EQ(GameConfigFile("/cfg", 44, 3, "/w/WinUAE.exe", "Lotus.adf"), "/cfg/" + SystemDisplayName(44) + "/Lotus.uae");
}

TEST(EmulatorPreparation, AppleIIgsDisksAreWrittenAndOnlyTheChangedLinesRestored)
{
    QTemporaryDir dir;
    const QString emulator = dir.filePath("gsplus");
    WriteFile(emulator, "");
    // config.kegs wins over config.txt; its own drive 2 and an s7d11 trap line belong to the user.
    WriteFile(dir.filePath("config.txt"), "other");
    const QByteArray original = "# KEGS config\n\ns5d1 = \ns7d1 = /home/u/system.po\nbram1[00] = 00 00\ns7d11 = /home/u/eleven.po\n"
                                "s7d2=/home/u/work.po\n";
    WriteFile(dir.filePath("config.kegs"), original);
    const QString config = AppleIIgsConfigFile(emulator);
    ASSERT_EQ(config, dir.filePath("config.kegs"));
    PreparedEntries before;
    ASSERT_TRUE(WriteAppleIIgsConfig(config, {"/g/d1.2mg", "/g/d2.2mg", "/g/d3.2mg"}, before, nullptr));
    EXPECT_EQ(ReadFile(config), "# KEGS config\n\ns5d1 = \ns7d1 = /g/d1.2mg\nbram1[00] = 00 00\n"
                                "s7d11 = /home/u/eleven.po\ns7d2 = /g/d2.2mg\ns7d3 = /g/d3.2mg\n");
    // The emulator changes an unrelated line while it runs; that change stays.
    QByteArray during = ReadFile(config);
    during.replace("bram1[00] = 00 00", "bram1[00] = 01 00");
    WriteFile(config, during);
    ASSERT_TRUE(RestorePreparedEntries(before, nullptr));
    QByteArray expected = original;
    expected.replace("bram1[00] = 00 00", "bram1[00] = 01 00");
    EXPECT_EQ(ReadFile(config), expected);

    // Fourteen disks fill drives 1 to 11 only.
    QStringList many;
    for (int i = 1; i <= 14; ++i)
        many << QString("/g/%1.po").arg(i);
    WriteFile(config, "s7d1 =\r\n");
    ASSERT_TRUE(WriteAppleIIgsConfig(config, many, before, nullptr));
    const QByteArray text = ReadFile(config);
    EXPECT_TRUE(text.contains("s7d11 = /g/11.po\r\n"));
    EXPECT_FALSE(text.contains("12.po"));
    ASSERT_TRUE(RestorePreparedEntries(before, nullptr));
    EXPECT_EQ(ReadFile(config), "s7d1 =\r\n");
    EXPECT_FALSE(WriteAppleIIgsConfig(AppleIIgsConfigFile(dir.filePath("none/gsplus")), many, before, nullptr));
}

TEST(EmulatorPreparation, WinApeSettingsKeepTheUsersOwnEntriesAcrossARun)
{
    QTemporaryDir dir;
    const QString emulator = dir.filePath("WinApe.exe");
    const QByteArray original = "[Configuration]\r\n; user comment\r\nSpeed = 100\r\n[ROMS]\r\nCartridge=MY.CPR\r\n"
                                "[Tape]\r\nFile Name=C:\\tapes\\mine.cdt\r\n[Drives]\r\nDrive(0)=C:\\disks\\work.dsk\r\n";
    WriteFile(dir.filePath("WinApe.ini"), original);
    EXPECT_EQ(ReadWinApeCartridge(emulator), "MY.CPR");
    PreparedEntries before;
    ASSERT_TRUE(WriteWinApeSettings(emulator, "MY.CPR", "", "/g/a.dsk", "/g/b.dsk", before, nullptr));
    EXPECT_EQ(ReadFile(dir.filePath("WinApe.ini")),
              "[Configuration]\r\n; user comment\r\nSpeed = 100\r\n[ROMS]\r\nCartridge=MY.CPR\r\n"
              "[Tape]\r\nFile Name=\r\n[Drives]\r\nDrive(0)=/g/a.dsk\r\nDrive(1)=/g/b.dsk\r\n");
    ASSERT_TRUE(RestorePreparedEntries(before, nullptr));
    EXPECT_EQ(ReadFile(dir.filePath("WinApe.ini")), original);

    // Without the settings file nothing is written and the cartridge reads as the default.
    const QString other = dir.filePath("x/WinApe.exe");
    EXPECT_EQ(ReadWinApeCartridge(other), "CPC_PLUS.CPR");
    EXPECT_FALSE(WriteWinApeSettings(other, "a", "", "", "", before, nullptr));
    EXPECT_FALSE(QFile::exists(dir.filePath("x/WinApe.ini")));
}

namespace {

// One emulator whose own file a preparation changes, with the user's file as it was.
struct PreparedFileCase {
    const char *what;
    int system;
    QString emulatorName;
    QString fileName;
    QByteArray original;
    // Prepares the file for a game's path; false when the preparation refused.
    std::function<bool(const QString &emulator, const QString &file, const QString &game, PreparedEntries &before)> prepare;
};

std::vector<PreparedFileCase> PreparedFileCases()
{
    return {
        // No "Drives" section: the preparation adds it, and the restore takes it away again.
        {"WinApe cartridge", 59, "WinApe.exe", "WinApe.ini",
         "[ROMS]\r\nCartridge=MY.CPR\r\n[Tape]\r\nFile Name=C:\\tapes\\mine.cdt\r\n[Sound]\r\nVolume=7\r\n",
         [](const QString &emulator, const QString &, const QString &game, PreparedEntries &before) {
             return WriteWinApeSettings(emulator, game, "", "", "", before, nullptr);
         }},
        {"Apple IIGS disk", 53, "gsplus", "config.kegs", "# KEGS config\ns7d1 = /home/u/system.po\nbram1[00] = 00 00\n",
         [](const QString &, const QString &file, const QString &game, PreparedEntries &before) {
             return WriteAppleIIgsConfig(file, {game}, before, nullptr);
         }},
    };
}

} // namespace

// A run that never ended (the program or the emulator killed) leaves the game's values in the
// emulator's file: they go back to the user's at the next start, and a next run before that
// never takes them for the user's own.
TEST(EmulatorPreparation, AKilledRunIsPutBackFromItsJournal)
{
    for (const PreparedFileCase &c : PreparedFileCases()) {
        for (const bool nextStart : {true, false}) {
            QTemporaryDir dir;
            const QString emulator = dir.filePath(c.emulatorName);
            const QString file = dir.filePath(c.fileName);
            WriteFile(emulator, "");
            WriteFile(file, c.original);
            PreparedEntries killed;
            ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", killed)) << c.what;
            ASSERT_NE(ReadFile(file), c.original) << c.what;
            EXPECT_TRUE(QFile::exists(RestoreJournalFile(file))) << c.what;
            // The run is killed here: nothing in memory survives.

            if (nextStart) {
                ConsoleSystemSettings settings;
                ResetSystemSettings(settings);
                settings.Emulators[size_t(c.system)].Path[3] = emulator;
                EXPECT_TRUE(FinishPendingRestores(settings).isEmpty()) << c.what;
            } else {
                PreparedEntries next;
                ASSERT_TRUE(c.prepare(emulator, file, "/games/second.cpr", next)) << c.what;
                ASSERT_TRUE(RestorePreparedEntries(next, nullptr)) << c.what;
            }
            EXPECT_EQ(ReadFile(file), c.original) << c.what << (nextStart ? ", at the next start" : ", after the next run");
            EXPECT_FALSE(QFile::exists(RestoreJournalFile(file))) << c.what;
        }
    }
}

// A game path that holds a line break never leaves a line of its own in the emulator's file.
TEST(EmulatorPreparation, APathWithALineBreakLeavesNoStrayLine)
{
    for (const PreparedFileCase &c : PreparedFileCases()) {
        for (const QString game : {"/games/a\nb.cpr", "/games/a\r\n[ROMS]\r\nCartridge=evil.cpr"}) {
            QTemporaryDir dir;
            const QString emulator = dir.filePath(c.emulatorName);
            const QString file = dir.filePath(c.fileName);
            WriteFile(emulator, "");
            WriteFile(file, c.original);
            PreparedEntries before;
            if (c.prepare(emulator, file, game, before)) {
                ASSERT_TRUE(RestorePreparedEntries(before, nullptr)) << c.what;
            }
            EXPECT_EQ(ReadFile(file), c.original) << c.what << ": " << game.toStdString();
            EXPECT_FALSE(QFile::exists(RestoreJournalFile(file))) << c.what;
        }
    }
}

// The stand-in for another running copy of the program (the test below names its process id).
TEST(EmulatorPreparation, HelperWaitsAsAnotherCopy)
{
    if (qEnvironmentVariable("ZV_HELPER_WAIT") != QLatin1String("1"))
        GTEST_SKIP() << "started only by AJournalOfAnotherRunningCopyIsLeftAlone";
    QThread::sleep(600);   // until the test kills it
}

// Another copy of the program (when the user allows several) may be running its game with the
// file prepared: its journal is left alone and no new run prepares the file meanwhile.
TEST(EmulatorPreparation, AJournalOfAnotherRunningCopyIsLeftAlone)
{
    const PreparedFileCase c = PreparedFileCases().front();
    QTemporaryDir dir;
    const QString emulator = dir.filePath(c.emulatorName);
    const QString file = dir.filePath(c.fileName);
    WriteFile(emulator, "");
    WriteFile(file, c.original);
    PreparedEntries prepared;
    ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", prepared));
    const QByteArray gameValues = ReadFile(file);

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_WAIT", "1");
    other.setProcessEnvironment(env);
    other.setStandardOutputFile(QProcess::nullDevice());
    other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EmulatorPreparation.HelperWaitsAsAnotherCopy"});
    ASSERT_TRUE(other.waitForStarted());
    QByteArray journal = ReadFile(RestoreJournalFile(file));
    journal.replace(QByteArray::number(QCoreApplication::applicationPid()), QByteArray::number(other.processId()));
    WriteFile(RestoreJournalFile(file), journal);

    QString error;
    EXPECT_FALSE(FinishPendingRestore(file, &error));
    EXPECT_TRUE(error.contains("another running copy")) << error.toStdString();
    PreparedEntries mine;
    EXPECT_FALSE(c.prepare(emulator, file, "/games/second.cpr", mine));
    EXPECT_EQ(ReadFile(file), gameValues);

    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(FinishPendingRestore(file, &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(file), c.original);
}

// The user's file comes back byte for byte: lines the preparation never touched keep their own
// line ends ("\r\r\n" included), the changed ones get back exactly their original bytes, and a file
// whose last line had no line end ends without one again; after the run and at the next start.
TEST(EmulatorPreparation, TheRestoreGivesBackEveryByteOfTheUsersFile)
{
    const auto winApe = [](const QString &emulator, const QString &, const QString &game, PreparedEntries &before) {
        return WriteWinApeSettings(emulator, game, "", "", "", before, nullptr);
    };
    const auto twoDisks = [](const QString &, const QString &file, const QString &game, PreparedEntries &before) {
        return WriteAppleIIgsConfig(file, {game, game + ".2"}, before, nullptr);
    };
    const std::vector<PreparedFileCase> cases = {
        {"WinApe, no line end at the end, sections added after it", 59, "WinApe.exe", "WinApe.ini",
         "[ROMS]\r\r\nCartridge=MY.CPR\r\r\n[Sound]\r\nVolume=7", winApe},
        {"WinApe, every line ending in CR CR LF", 59, "WinApe.exe", "WinApe.ini",
         "[ROMS]\r\r\nCartridge=MY.CPR\r\r\n[Tape]\r\r\nFile Name=mine.cdt\r\r\n[Drives]\r\r\nDrive(0)=a.dsk\r\r\n"
         "Drive(1)=b.dsk\r\r\n",
         winApe},
        {"WinApe, LF lines and a changed last line without a line end", 59, "WinApe.exe", "WinApe.ini",
         "[ROMS]\nCartridge = MY.CPR\n[Tape]\nFile Name=\n[Drives]\nDrive(0)=\nDrive(1)=x.dsk", winApe},
        {"Apple IIGS, the drive line last without a line end", 53, "gsplus", "config.kegs", "# KEGS\r\ns7d1 = /home/u/system.po",
         twoDisks},
        {"Apple IIGS, CR CR LF lines", 53, "gsplus", "config.kegs", "# KEGS\r\r\ns7d1 = /u/a.po\r\r\ns7d2 = /u/b.po\r\r\nbram = 0\r\r\n",
         twoDisks},
        // Whatever bytes a changed line holds come back: a zero byte, bytes that are no UTF-8, a
        // lone carriage return.
        {"WinApe, changed lines holding a zero byte and bytes that are no text", 59, "WinApe.exe", "WinApe.ini",
         QByteArray("[ROMS]\r\nCartridge=MY\0.CPR\r\n[Tape]\r\nFile Name=\xff\xfe\x80.cdt\r\n[Drives]\r\nDrive(0)=a\rb.dsk\r\n",
                    82),
         winApe},
        {"Apple IIGS, a drive line holding a zero byte, last without a line end", 53, "gsplus", "config.kegs",
         QByteArray("# KEGS\ns7d1 = /u/\0a.po\ns7d2 = /u/\xc3(.po", 38), twoDisks},
    };
    for (const PreparedFileCase &c : cases) {
        for (const bool nextStart : {false, true}) {
            QTemporaryDir dir;
            const QString emulator = dir.filePath(c.emulatorName);
            const QString file = dir.filePath(c.fileName);
            WriteFile(emulator, "");
            WriteFile(file, c.original);
            PreparedEntries before;
            ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", before)) << c.what;
            ASSERT_NE(ReadFile(file), c.original) << c.what;
            if (nextStart) {
                ConsoleSystemSettings settings;
                ResetSystemSettings(settings);
                settings.Emulators[size_t(c.system)].Path[1] = emulator;
                EXPECT_TRUE(FinishPendingRestores(settings).isEmpty()) << c.what;
            } else {
                ASSERT_TRUE(RestorePreparedEntries(before, nullptr)) << c.what;
            }
            EXPECT_EQ(ReadFile(file), c.original) << c.what << (nextStart ? ", at the next start" : ", after the run");
            EXPECT_FALSE(QFile::exists(RestoreJournalFile(file))) << c.what;
        }
    }
}

// A journal that is damaged, or that was not written for this file, puts nothing back: the file
// stays as it is, the journal stays for the user, and the reason is told.
TEST(EmulatorPreparation, ADamagedOrForeignJournalChangesNothing)
{
    const PreparedFileCase c = PreparedFileCases().front();
    const std::vector<std::pair<const char *, std::function<void(QJsonObject &)>>> damages = {
        {"names another file", [](QJsonObject &j) { j["file"] = "mame.ini"; }},
        {"a line that is a number", [](QJsonObject &j) {
             QJsonArray lines = j["lines"].toArray();
             QJsonObject first = lines[0].toObject();
             first["line"] = 5;
             lines[0] = first;
             j["lines"] = lines;
         }},
        {"a line that is no base64", [](QJsonObject &j) {
             QJsonArray lines = j["lines"].toArray();
             QJsonObject first = lines[0].toObject();
             first["line"] = "%%not base64%%";
             lines[0] = first;
             j["lines"] = lines;
         }},
        {"an entry without its line", [](QJsonObject &j) {
             QJsonArray lines = j["lines"].toArray();
             QJsonObject first = lines[0].toObject();
             first.remove("line");
             lines[0] = first;
             j["lines"] = lines;
         }},
        {"an unknown entry", [](QJsonObject &j) {
             QJsonArray lines = j["lines"].toArray();
             lines.append(QJsonObject{{"entry", "Cartridge"}, {"line", QJsonValue()}});
             j["lines"] = lines;
         }},
        {"no program", [](QJsonObject &j) { j.remove("program"); }},
        {"an unknown version", [](QJsonObject &j) { j["version"] = 9; }},
        {"lines that are no list", [](QJsonObject &j) { j["lines"] = "all"; }},
    };
    const std::vector<std::pair<const char *, QByteArray>> texts = {{"no JSON", "{\"program\": 1, \"lines\": ["},
                                                                    {"a JSON list", "[1, 2]"},
                                                                    {"empty", ""}};
    const auto check = [&c](const char *what, const std::function<QByteArray(const QByteArray &)> &damage) {
        QTemporaryDir dir;
        const QString emulator = dir.filePath(c.emulatorName);
        const QString file = dir.filePath(c.fileName);
        WriteFile(emulator, "");
        WriteFile(file, c.original);
        PreparedEntries killed;
        ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", killed)) << what;
        const QByteArray gameValues = ReadFile(file);
        const QByteArray journal = damage(ReadFile(RestoreJournalFile(file)));
        WriteFile(RestoreJournalFile(file), journal);

        QString error;
        EXPECT_FALSE(FinishPendingRestore(file, &error)) << what;
        EXPECT_TRUE(error.contains("cannot be used")) << what << ": " << error.toStdString();
        EXPECT_EQ(ReadFile(file), gameValues) << what;
        EXPECT_EQ(ReadFile(RestoreJournalFile(file)), journal) << what;
        PreparedEntries next;
        EXPECT_FALSE(c.prepare(emulator, file, "/games/second.cpr", next)) << what << ": no run prepares the file meanwhile";
    };
    for (const auto &d : damages)
        check(d.first, [&d](const QByteArray &text) {
            QJsonObject journal = QJsonDocument::fromJson(text).object();
            d.second(journal);
            return QJsonDocument(journal).toJson();
        });
    for (const auto &t : texts)
        check(t.first, [&t](const QByteArray &) { return t.second; });
}

// A kill while the file or its journal was being written leaves the writer's hidden temporary
// files beside them: the next start removes those, and only those.
TEST(EmulatorPreparation, TemporaryFilesOfAKilledWriteGoAtTheNextStart)
{
    QTemporaryDir dir;
    const QString emulator = dir.filePath("WinApe.exe");
    WriteFile(emulator, "");
    WriteFile(dir.filePath("WinApe.ini"), "[ROMS]\r\nCartridge=MY.CPR\r\n");
    const QStringList leftovers = {".WinApe.ini.zvwrite-0", ".WinApe.ini.zvwrite-15", ".WinApe.ini.zvrestore.zvwrite-2"};
    const QStringList others = {".mame.ini.zvwrite-1", "WinApe.ini.zvwrite-1", ".WinApe.ini.bak", ".WinApe.ini.tmp1a2b3c",
                                ".WinApe.ini.zvwrite-TOOLONG99"};
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : leftovers + others) {
        WriteFile(dir.filePath(name), "partial");
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // One being written right now by another copy of the program (its writer holds its lock) stays.
    const QString now = dir.filePath(".WinApe.ini.zvwrite-3");
    WriteFile(now, "partial");
    const int writer = ::open(QFile::encodeName(now).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

    ConsoleSystemSettings settings;
    ResetSystemSettings(settings);
    settings.Emulators[59].Path[1] = emulator;
    EXPECT_TRUE(FinishPendingRestores(settings).isEmpty());
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString &name : others + QStringList{".WinApe.ini.zvwrite-3"})
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();

    // Once that writer is gone, its file goes too, and still nothing else.
    ::close(writer);
    EXPECT_TRUE(FinishPendingRestores(settings).isEmpty());
    EXPECT_FALSE(QFile::exists(now));
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();

    // Where the file system keeps no locks a fresh one may be a running writer's: it stays until
    // it is older than any such write takes.
    const FileLocksUnkeptForTests unkept;
    WriteFile(now, "partial");
    EXPECT_TRUE(FinishPendingRestores(settings).isEmpty());
    EXPECT_TRUE(QFile::exists(now));
    {
        QFile file(now);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(FinishPendingRestores(settings).isEmpty());
    EXPECT_FALSE(QFile::exists(now));
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

// A read-only settings file (its owner has no write permission) is never rewritten, not even for
// a run: the preparation refuses and says why.
TEST(EmulatorPreparation, AReadOnlySettingsFileIsLeftAsItIs)
{
    for (const PreparedFileCase &c : PreparedFileCases()) {
        QTemporaryDir dir;
        const QString emulator = dir.filePath(c.emulatorName);
        const QString file = dir.filePath(c.fileName);
        WriteFile(emulator, "");
        WriteFile(file, c.original);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(file, readOnly));
        PreparedEntries before;
        QString error;
        const bool prepared = c.system == 59 ? WriteWinApeSettings(emulator, "/games/a.cpr", "", "", "", before, &error)
                                             : WriteAppleIIgsConfig(file, {"/games/a.po"}, before, &error);
        EXPECT_FALSE(prepared) << c.what;
        EXPECT_TRUE(error.contains("read-only")) << c.what << ": " << error.toStdString();
        EXPECT_EQ(ReadFile(file), c.original) << c.what;
        EXPECT_FALSE(QFile::permissions(file) & QFile::WriteOwner) << c.what;
        EXPECT_FALSE(QFile::exists(RestoreJournalFile(file))) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.what << ": nothing else was written";
    }
}

// An emulator's folder others may write to (0777, as some emulators are unpacked): another user's
// link there in the place of the settings file, or of its journal, leading to a file of root's, is
// never written through when a game is prepared. The preparation refuses and says why, and root's
// file stays byte for byte; root's own link there, and the user's own file, are prepared as before.
TEST(EmulatorPreparation, AnotherUsersLinkIsNeverPrepared)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    constexpr uint otherUser = 65534;
    const struct {
        const char *what;
        const char *link;   // "settings", "journal" or ""
        uint linkOwner;
        bool prepared;
    } rows[] = {
        {"another user's link as the settings file", "settings", otherUser, false},
        {"another user's link as its journal", "journal", otherUser, false},
        {"root's own link as the settings file", "settings", 0, true},
        {"a plain file", "", 0, true},
    };
    for (const PreparedFileCase &c : PreparedFileCases()) {
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(c.what) + ": " + r.what);
            QTemporaryDir dir;
            const QString emulators = dir.filePath("emulator");
            const QString roots = dir.filePath("roots/secret.txt");
            WriteFile(roots, "root's file\n");
            QDir().mkpath(emulators);
            ASSERT_EQ(::chmod(QFile::encodeName(emulators).constData(), 0777), 0);
            const QString emulator = emulators + '/' + c.emulatorName;
            const QString file = emulators + '/' + c.fileName;
            WriteFile(emulator, "");
            const QString link = QByteArray(r.link) == "settings" ? file : QByteArray(r.link) == "journal" ? RestoreJournalFile(file) : QString();
            if (QByteArray(r.link) == "settings")
                WriteFile(roots, c.original);
            else
                WriteFile(file, c.original);
            if (!link.isEmpty()) {
                ASSERT_TRUE(QFile::link(roots, link));
                ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), r.linkOwner, r.linkOwner), 0);
            }
            const QByteArray rootsBefore = ReadFile(roots);
            PreparedEntries before;
            QString error;
            const bool prepared = c.system == 59 ? WriteWinApeSettings(emulator, "/games/a.cpr", "", "", "", before, &error)
                                                 : WriteAppleIIgsConfig(file, {"/games/a.po"}, before, &error);
            EXPECT_EQ(prepared, r.prepared) << error.toStdString();
            if (!r.prepared) {
                EXPECT_EQ(ReadFile(roots), rootsBefore) << "root's file stays byte for byte";
                EXPECT_TRUE(error.contains("another user could have put there")) << error.toStdString();
                EXPECT_TRUE(QFileInfo(link).isSymLink());
                if (QByteArray(r.link) == "journal") {
                    EXPECT_EQ(ReadFile(file), c.original) << "nothing is prepared without its journal";
                }
                continue;
            }
            EXPECT_TRUE(RestorePreparedEntries(before, &error)) << error.toStdString();
            EXPECT_EQ(ReadFile(link.isEmpty() ? file : roots), c.original) << "prepared and put back";
        }
    }
}

// In that shared folder another user's file in the place of the settings file or of its journal,
// and a named pipe there (anyone's), are neither read nor written: the preparation refuses at once
// and says why, the start's restores pass them by without waiting, and nothing is put back from a
// journal that was not read. A settings file that was not read gives no value of its own either.
TEST(EmulatorPreparation, AnotherUsersFileOrAPipeIsNeverPrepared)
{
    const bool root = geteuid() == 0;
    const struct {
        const char *what;
        bool journal;   // in the place of the journal, else of the settings file
        bool pipe;      // a named pipe, else another user's file
        const char *reason;
    } rows[] = {
        {"another user's file as the settings file", false, false, "another user's file"},
        {"another user's file as its journal", true, false, "another user's file"},
        {"a named pipe as the settings file", false, true, "named pipe"},
        {"a named pipe as its journal", true, true, "named pipe"},
    };
    for (const PreparedFileCase &c : PreparedFileCases()) {
        for (const auto &r : rows) {
            if (!r.pipe && !root)
                continue;   // another user's files need root
            SCOPED_TRACE(std::string(c.what) + ": " + r.what);
            QTemporaryDir dir;
            const QString emulators = dir.filePath("emulator");
            QDir().mkpath(emulators);
            ASSERT_EQ(::chmod(QFile::encodeName(emulators).constData(), 0777), 0);
            const QString emulator = emulators + '/' + c.emulatorName;
            const QString file = emulators + '/' + c.fileName;
            const QString target = r.journal ? RestoreJournalFile(file) : file;
            WriteFile(emulator, "");
            WriteFile(file, c.original);
            if (r.journal && !r.pipe) {
                // A journal that would put the user's lines back, had the program written it.
                PreparedEntries killed;
                ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", killed));
            } else if (!r.journal) {
                QFile::remove(file);
            }
            if (r.pipe)
                ASSERT_TRUE(MakeNamedPipe(target));
            else if (!r.journal)
                WriteFile(target, c.original);
            if (!r.pipe) {
                ASSERT_EQ(::lchown(QFile::encodeName(target).constData(), 65534, 65534), 0);
            }
            const QByteArray fileBefore = r.journal ? ReadFile(file) : QByteArray();

            // Each step beside the test: one that waits on the pipe fails the test and stops it.
            const QStringList pipes = r.pipe ? QStringList{target} : QStringList();
            PreparedEntries before;
            QString error;
            bool prepared = true;
            ASSERT_NO_FATAL_FAILURE(prepared = CallBeside("the preparation", pipes, [&] {
                return c.system == 59 ? WriteWinApeSettings(emulator, "/games/a.cpr", "", "", "", before, &error)
                                      : WriteAppleIIgsConfig(file, {"/games/a.po"}, before, &error);
            }));
            EXPECT_FALSE(prepared);
            EXPECT_TRUE(error.contains(r.reason)) << error.toStdString();
            if (r.journal) {
                EXPECT_EQ(ReadFile(file), fileBefore) << "nothing is put back from a journal that was not read";
            }
            if (c.system == 59) {
                QString cartridge;
                ASSERT_NO_FATAL_FAILURE(cartridge = CallBeside("the cartridge's read", pipes, [&] { return ReadWinApeCartridge(emulator); }));
                if (!r.journal) {
                    EXPECT_EQ(cartridge, "CPC_PLUS.CPR") << "a file not read holds no cartridge";
                }
            }

            ConsoleSystemSettings settings;
            ResetSystemSettings(settings);
            settings.Emulators[size_t(c.system)].Path[1] = emulator;
            QStringList failed;
            ASSERT_NO_FATAL_FAILURE(failed = CallBeside("the start", pipes, [&] { return FinishPendingRestores(settings); }));
            if (r.journal) {
                ASSERT_EQ(failed.size(), 1);
                EXPECT_TRUE(failed[0].contains(r.reason)) << failed[0].toStdString();
                PendingRestoreWatch watch;
                CallOnThisThread("the watch", pipes, [&] { watch.WatchRunsOf(PreparedSettingsFiles(settings)); });
                EXPECT_EQ(ReadFile(file), fileBefore) << "still nothing put back";
            } else {
                EXPECT_TRUE(failed.isEmpty()) << failed.join(", ").toStdString();
            }
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            EXPECT_TRUE(QFileInfo::exists(target)) << "what stands there is left alone";
        }
    }
}

// The journal names the run of the emulator before it starts: while any process of that run still
// runs (the emulator, the one a launcher script left running, one that detached itself into a
// session of its own), the next start leaves the game's values and the journal alone; once none
// is left, whatever else runs, they go back: a service the run started for the desktop session
// (Wine's server) is no process of the game's.
TEST(EmulatorPreparation, TheRestoreWaitsForEveryProcessOfTheRunOnly)
{
    using namespace ChildProcessChecks;
    const PreparedFileCase c = PreparedFileCases().front();
    const struct {
        const char *what;
        QString script;   // $0: the file the emulator (or the service) notes its id in, $1: the service
        bool waits;
    } cases[] = {
        {"the emulator runs", "echo $$ > \"$0\"; exec sleep 600", true},
        {"the launcher ended, its emulator runs", "sleep 600 & echo $! > \"$0\"", true},
        {"the emulator detached itself", "( setsid sh -c 'echo $$ > \"$0\"; exec sleep 600' \"$0\" & )", true},
        {"the emulator ended, the session service it started plays on",
         "setsid \"$1\" 600 & s=$!\nuntil readlink /proc/$s/exe | grep -q '/wineserver$'; do sleep 0.01; done\necho $s > \"$0\"", false},
    };
    for (const auto &t : cases) {
        QTemporaryDir dir;
        const QString emulator = dir.filePath(c.emulatorName);
        const QString file = dir.filePath(c.fileName);
        WriteFile(emulator, "");
        WriteFile(file, c.original);
        PreparedEntries prepared;
        ASSERT_TRUE(c.prepare(emulator, file, "/games/first.cpr", prepared)) << t.what;
        const QByteArray gameValues = ReadFile(file);

        const QString pidFile = dir.filePath("emulator.pid");
        QProcess run;
        const QByteArray token = NewRunToken();
        ASSERT_TRUE(RecordRun(prepared, token, nullptr)) << t.what;
        RunInGroupOfItsOwn(run, false, token);
        // Another program runs all the while, with no part in the run.
        QProcess other;
        other.start("sleep", {"600"});
        run.start("sh", {"-c", t.script, pidFile, SessionServiceStandIn(dir.path(), "wineserver", "/bin/sleep")});
        ASSERT_TRUE(run.waitForStarted() && other.waitForStarted()) << t.what;
        const qint64 emulatorPid = WaitForPidIn(pidFile);
        ASSERT_TRUE(Alive(emulatorPid)) << t.what;

        QString error;
        if (t.waits) {
            EXPECT_FALSE(FinishPendingRestore(file, &error)) << t.what;
            EXPECT_TRUE(error.contains("still runs")) << t.what << ": " << error.toStdString();
            EXPECT_EQ(ReadFile(file), gameValues) << t.what;
            EXPECT_TRUE(QFile::exists(RestoreJournalFile(file))) << t.what;
            ::kill(pid_t(emulatorPid), SIGKILL);
        }
        run.kill();
        run.waitForFinished();
        EXPECT_TRUE(WaitFor([&token] { return !RunStillRuns(token); })) << t.what;
        EXPECT_TRUE(FinishPendingRestore(file, &error)) << t.what << ": " << error.toStdString();
        EXPECT_EQ(ReadFile(file), c.original) << t.what;
        EXPECT_FALSE(QFile::exists(RestoreJournalFile(file))) << t.what;
        // A process killed above is gone from the run as soon as it starts to end; it may take a
        // moment longer to be no more.
        if (t.waits)
            EXPECT_TRUE(WaitFor([emulatorPid] { return !Alive(emulatorPid); })) << t.what;
        else
            EXPECT_TRUE(Alive(emulatorPid)) << t.what << ": the service plays on";
        ::kill(pid_t(emulatorPid), SIGKILL);
        other.kill();
        other.waitForFinished();
    }
}

TEST(MultiFloppyGames, DiskArgumentsPerEmulatorReplaceTheSingleDiskPart)
{
    const QStringList disks = {"/g/Disk 1.adf", "/g/Disk 2.adf", "/g/Disk 3.adf"};
    struct Case {
        int system;
        const char *emulator;
        QStringList single;   // the template's arguments formatted with the first disk
        QStringList expected;
    };
    const Case cases[] = {
        {44, "/usr/bin/fs-uae", {"--fullscreen", "--floppy_drive_0=/g/Disk 1.adf"},
         {"--fullscreen", "--floppy_drive_0=/g/Disk 1.adf", "--floppy_image_0=/g/Disk 1.adf", "--floppy_image_1=/g/Disk 2.adf",
          "--floppy_image_2=/g/Disk 3.adf"}},
        {44, "/w/WinUAE.exe", {"-0", "/g/Disk 1.adf", "-f"},
         {"-0", "/g/Disk 1.adf", "-diskswapper=/g/Disk 1.adf,/g/Disk 2.adf,/g/Disk 3.adf", "-f"}},
        {48, "/w/Altirra.exe", {"/disk", "/g/Disk 1.adf"}, {"/disk", "/g/Disk 1.adf", "/disk", "/g/Disk 2.adf", "/disk", "/g/Disk 3.adf"}},
        {48, "/opt/atari++", {"/g/Disk 1.adf"}, {"/g/Disk 1.adf", "-image.2", "/g/Disk 2.adf", "-image.3", "/g/Disk 3.adf"}},
        {52, "/w/AppleWin.exe", {"-d1", "/g/Disk 1.adf"}, {"-d1", "/g/Disk 1.adf", "-d2", "/g/Disk 2.adf", "-d3", "/g/Disk 3.adf"}},
        {52, "/w/microm8.exe", {"-drive1", "/g/Disk 1.adf"},
         {"-drive1", "/g/Disk 1.adf", "-drive2", "/g/Disk 2.adf", "-drive3", "/g/Disk 3.adf"}},
    };
    for (const Case &c : cases) {
        const MultiDiskTarget target = MultiDiskTargetFor(c.system, c.emulator);
        ASSERT_NE(target, MultiDiskTarget::None) << c.emulator;
        EXPECT_EQ(ReplaceDiskArguments(c.single, target, disks), c.expected) << c.emulator;
    }
    EXPECT_EQ(MultiDiskTargetFor(39, "/usr/bin/x64sc"), MultiDiskTarget::FlipList);
    EXPECT_EQ(MultiDiskTargetFor(53, "/opt/gsplus"), MultiDiskTarget::AppleIIgs);
    EXPECT_EQ(MultiDiskTargetFor(59, "/w/WinApe.exe"), MultiDiskTarget::WinApe);
    EXPECT_EQ(MultiDiskTargetFor(44, "/usr/bin/x64sc"), MultiDiskTarget::None);
    EXPECT_EQ(MultiDiskTargetFor(4, "/usr/bin/fs-uae"), MultiDiskTarget::None);
    EXPECT_FALSE(IsMultiDiskSystem(40));
}

TEST(MultiFloppyGames, UnsupportedEmulatorTextNamesTheSystemsOwnMultiDiskEmulators)
{
    struct Case {
        int system;
        QStringList highlighted;   // after the emulator's title
        const char *files;
    };
    const Case cases[] = {
        {39, {"WinVICE", "flip list file", ".vfl"}, "x64.exe        x64sc.exe        x128.exe        x64dtv.exe\r\n"},
        {44, {"FS-UAE", "WinUAE"}, "FS-UAE.exe        WinUAE.exe\r\n"},
        {53, {"KEGS32", "GSport", "GSplus"}, "KEGS32.exe        GSport.exe        gsplus32.exe        gsplus.exe\r\n"},
        {59, {"WinApe"}, "WinApe.exe\r\n"},
    };
    for (const Case &c : cases) {
        const QList<MessageRun> runs = UnsupportedMultiDiskEmulatorText(c.system, "Fake Emu", "/opt/fakeemu");
        QString plain;
        QStringList highlighted;
        for (const MessageRun &r : runs) {
            plain += r.text;
            if (r.color == 3)
                highlighted << r.text;
        }
        EXPECT_EQ(highlighted, QStringList{"Fake Emu\r\n"} + c.highlighted) << c.system;
        EXPECT_TRUE(plain.startsWith("    Emulator in use not supported for multiple disks: \r\nFake Emu\r\n/opt/fakeemu\r\n\r\n    Only "))
            << c.system;
        EXPECT_TRUE(plain.contains(QString::fromLatin1(c.files))) << c.system;
        // Only the WinVICE text explains the flip list; the others close their list with a blank line.
        EXPECT_EQ(plain.contains("created by Kestrin"), c.system == 39) << c.system;
        EXPECT_EQ(plain.contains(QString::fromLatin1(c.files) + "\r\n    If you're"), c.system != 39) << c.system;
        EXPECT_TRUE(plain.endsWith("(mouse right-click on game).\r\n\r\nAborting...")) << c.system;
    }
    const QString gs = [] {
        QString t;
        for (const MessageRun &r : UnsupportedMultiDiskEmulatorText(53, "x", "y"))
            t += r.text;
        return t;
    }();
    EXPECT_TRUE(gs.contains("Only KEGS32 and GSport and GSplus emulators can be used to load multiple floppy disks (11 disks max) in the command line!"));
}

TEST(MultiFloppyGames, FlipListRoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("game_cfg/Commodore 64/Game.vfl");
    const QStringList disks = {"/g/Game (Disk 2) ü.d64", "/g/Game (Disk 1).d64"};
    ASSERT_TRUE(WriteFlipList(file, disks, nullptr));
    EXPECT_EQ(ReadFile(file), "# Vice fliplist file\r\n\r\nUNIT 8\r\n/g/Game (Disk 2) \xc3\xbc.d64\r\n/g/Game (Disk 1).d64\r\n");
    EXPECT_EQ(ReadFlipList(file), disks);
    ASSERT_TRUE(WriteFlipList(file, {"/g/x.d64"}, nullptr));
    EXPECT_EQ(ReadFlipList(file), QStringList{"/g/x.d64"});
    EXPECT_TRUE(ReadFlipList(dir.filePath("none.vfl")).isEmpty());
}
