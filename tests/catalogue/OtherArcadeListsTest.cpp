/*
 * Checks how the games lists of Supermodel, Daphne, Demul, ZiNc, Model 2 and DICE are made, from
 * small fixture files and without the real emulators. A fixture test registers a shell script as
 * the emulator, puts the source data where the creation looks for it, calls
 * CreateOtherArcadeGamesList, and reads the written files back through Games and RomRows. What the
 * creation tells or asks the user lands in messages_, so that a refusal can be told from a quiet
 * run. AddEmulator comes before Context in each test, so the registry is filled by the time the
 * creation runs. The last test converts source text directly and needs no folder.
 */
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/ProcessRunner.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/OtherArcadeLists.h"
#include "common/ChildProcessChecks.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace other_arcade_lists_test {

using namespace Qt::StringLiterals;

// ZV_TEST_DATA_DIR is a string literal set by the build; it is joined to the subfolder while
// compiling, so it has to be a macro and not a variable.
QByteArray Fixture(const QString &name) { return ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/other_arcade/") + name); }

// A program folder with one emulator: a script that answers its version probe and, for
// "-listxml", prints the given output.
class OtherListsTest : public ::testing::Test {
protected:
    // The scope is in place before a test touches any path, so that paths such as the one
    // GetCrc32CollisionFile gives fall inside the temporary folder that ListPath also builds on.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + u"/program/"_s;
        scope_ = std::make_unique<ProgramFolderScope>(root_);
        QDir().mkpath(root_);
    }

    // Returns the emulator's folder, with a slash at its end, so that a test can add the files the
    // emulator would keep beside itself. The system's number is part of the folder's name, so
    // several emulators can stand in one test without sharing files.
    QString AddEmulator(int system, const QByteArray &listXml = {})
    {
        const QString folder = dir_.path() + u"/emu"_s + QString::number(system) + u'/';
        const QString exe = folder + u"emulator.sh"_s;
        QByteArray script = "#!/bin/sh\n";
        // Without a list the script has no -listxml branch and answers that switch with the
        // version line too. With one, the text is kept in a file beside the script and printed by
        // cat, so the XML needs no shell quoting; the exit keeps the version line out of the list.
        if (!listXml.isEmpty()) {
            WriteFile(folder + u"listxml.out"_s, listXml);
            script += "if [ \"$1\" = -listxml ]; then cat \"$(dirname \"$0\")/listxml.out\"; exit 0; fi\n";
        }
        script += "echo 'Supermodel Version 0.3a-WIP'\n";
        WriteFile(exe, script);
        // A script written as a plain file cannot be started by its path until its owner may
        // execute it.
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        registry_.EmulatorFile[size_t(system)] = exe;
        return folder;
    }

    // The callbacks capture the fixture, not the context, so the returned context may be used for
    // several runs within a test but not after the fixture is gone. Messages of successive runs
    // add up in messages_ until a test clears it.
    OtherArcadeListContext Context()
    {
        OtherArcadeListContext ctx{registry_, &runner_, {}, {}, {}, {}, {}};
        ctx.ShowMessage = [this](const ListCreationMessage &m) { messages_ += m.Heading + u": "_s + m.FullText(); };
        // A question is recorded with "asked: " in front, which sets it apart from a message
        // shown. No test here changes answer_, so each question gets No.
        ctx.AskYesNo = [this](const ListCreationMessage &m) {
            messages_ += u"asked: "_s + m.FullText();
            return answer_;
        };
        return ctx;
    }

    QString ListPath(int system, int kind) const { return root_ + u"arcade/games/"_s + GetEmulatorListFileName(system, kind); }

    // The game lines of the .zv file, status inserted, parsed by the loader's own reader.
    QHash<QString, GameRecord> Games(int system) const
    {
        // The status of a game is kept in a file of its own, so it is read first, by set name, and
        // put back between the key and the value before the line is parsed.
        QHash<QString, QString> status;
        for (const QByteArray &line : ReadFile(ListPath(system, ListKindStatus)).split('\n')) {
            const QByteArray l = line.trimmed();
            // The line is cut at its first '=', so any later one stays in the value. Lines without
            // '=' (-1) or with nothing before it (0) are passed over.
            if (const qsizetype eq = l.indexOf('='); eq > 0)
                status.insert(QString::fromUtf8(l.first(eq)), QString::fromUtf8(l.sliced(eq + 1)));
        }
        QHash<QString, GameRecord> games;
        const IniFile zv(ListPath(system, ListKindGames));
        for (const QString &section : zv.ReadSections()) {
            if (section == u"info_file"_s)
                continue;
            for (const QString &key : zv.ReadSection(section)) {
                const QString value = zv.ReadString(section, key, QString());
                // A key without a value describes no game, so it needs no status line either.
                if (value.isEmpty())
                    continue;
                GameRecord r;
                // The text parsed below holds only the key, status and value, so the system is set
                // on the record beforehand.
                r.ArcadeSystem = quint8(system);
                EXPECT_TRUE(status.contains(key)) << "no status line for " << key.toStdString();
                EXPECT_TRUE(ParseGameRecord((key + u'=' + status.value(key) + value).toUtf8(), r, false)) << key.toStdString();
                games.insert(key, r);
            }
        }
        return games;
    }

    // The ROM rows of one set's section of the .zvrom file.
    QStringList RomRows(int system, const QString &set) const
    {
        // Rows come back trimmed and in file order, which the tests rely on when they index them.
        // A set without a section gives an empty list.
        QStringList rows;
        bool in = false;
        for (const QByteArray &line : ReadFile(ListPath(system, ListKindRoms)).split('\n')) {
            const QString l = QString::fromUtf8(line).trimmed();
            // Each header sets the flag anew, so the next section's header ends the one wanted.
            // The whole header is compared: "[scuda]" does not open the section of "scud".
            if (l.startsWith(u'['))
                in = l == u'[' + set + u']';
            else if (in && !l.isEmpty())
                rows += l;
        }
        return rows;
    }

    // Members are destroyed in reverse order, so dir_ stands first: its folder is removed only
    // after scope_ and the runner are gone.
    QTemporaryDir dir_;
    QString root_;
    std::unique_ptr<ProgramFolderScope> scope_;
    ArcadeEmulatorRegistry registry_;
    ProcessRunner runner_;
    QStringList messages_;
    bool answer_ = false;
};

TEST_F(OtherListsTest, SupermodelGamesXmlGivesParentsClonesAndMergedRows)
{
    const QString emu = AddEmulator(ArcadeSystemSupermodel);
    WriteFile(emu + u"Config/Games.xml"_s, Fixture(u"Games.xml"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemSupermodel));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u"\n"_s).toStdString();

    const QHash<QString, GameRecord> games = Games(ArcadeSystemSupermodel);
    ASSERT_EQ(games.size(), 3);
    const GameRecord &scud = games[u"scud"_s];
    EXPECT_EQ(scud.Title, u"Scud Race (Twin/DX)"_s);
    EXPECT_EQ(scud.Manufacturer, u"Sega"_s);
    EXPECT_EQ(scud.Controls, u"common,vehicle"_s);
    EXPECT_EQ(scud.Size, 8388608);
    EXPECT_EQ(scud.IconType, 10);
    EXPECT_EQ(scud.Resolution, u"496x384"_s);
    EXPECT_EQ(scud.DriverName, u"model3.cpp"_s);
    const GameRecord &bass = games[u"bass"_s];
    EXPECT_EQ(bass.Title, u"Sega Bass Fishing"_s) << "an empty version adds no parentheses";
    EXPECT_EQ(bass.Mechanical, 0);
    EXPECT_TRUE(bass.Controls.isEmpty());
    EXPECT_EQ(bass.RefreshRate, u"60.000000"_s);
    EXPECT_EQ(games[u"scuda"_s].IconType, 11);
    EXPECT_EQ(games[u"scuda"_s].CloneOf, u"scud"_s);

    // The clone's section holds the parent's rows, merged, except the row it replaces by region
    // and offset; its other own rows are not kept.
    const QStringList rows = RomRows(ArcadeSystemSupermodel, u"scuda"_s);
    // An ASSERT, because the three rows are indexed next and a shorter list must end the test
    // here.
    ASSERT_EQ(rows.size(), 3) << rows.join(u"\n"_s).toStdString();
    // The clone's replacement row stands between the two merged rows and is the only one of the
    // three without the Merged flag, as it comes from the clone itself.
    EXPECT_TRUE(rows[0].contains(u"epr-19731.17"_s) && RomRecordFlag(rows[0].toUtf8(), RomFlag::Merged));
    EXPECT_TRUE(rows[1].contains(u"epr-19734.18"_s) && !RomRecordFlag(rows[1].toUtf8(), RomFlag::Merged));
    EXPECT_TRUE(rows[2].contains(u"mpr-19603.26"_s) && RomRecordFlag(rows[2].toUtf8(), RomFlag::Merged));
    EXPECT_EQ(RomRows(ArcadeSystemSupermodel, u"scud"_s).size(), 3);
}

// A Games.xml that repeats a set name, or whose clones would repeat one parent's rows past any
// real list, gives no more than one set per name and a bounded list.
TEST_F(OtherListsTest, SupermodelGamesXmlIsBounded)
{
    const QString emu = AddEmulator(ArcadeSystemSupermodel);
    const QByteArray fixture = Fixture(u"Games.xml"_s);
    // Everything before the closing tag is kept unchanged below, so this is also the offset at
    // which the repeated games begin.
    const qsizetype end = fixture.indexOf("</games>");
    OtherArcadeListContext ctx = Context();

    // The parent and its clone once more, with other rows: both left out, with a warning.
    const qsizetype firstGame = fixture.indexOf("  <game ");
    // The inner search finds the first closing tag and the outer one the second; 7 is the length
    // of "</game>", so the range takes in the first two games whole.
    const qsizetype cloneEnd = fixture.indexOf("</game>", fixture.indexOf("</game>") + 1) + 7;
    QByteArray repeated = fixture.left(end) + fixture.mid(firstGame, cloneEnd - firstGame) + "\n</games>\n";
    // The search starts at the appended part, so it finds the copy's row and leaves the original's
    // name alone.
    const qsizetype again = repeated.indexOf("epr-19731.17", end);
    ASSERT_GT(again, 0);
    // Both names are 12 characters long. The changed name shows in the ROM list if a repeated
    // game's rows get in.
    repeated.replace(again, 12, "epr-other.17");
    WriteFile(emu + u"Config/Games.xml"_s, repeated);
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemSupermodel));
    // The two repeated games share one message, which gives their count.
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.join(u' ').contains(u"2 games whose set names were already listed"_s)) << messages_.join(u' ').toStdString();
    EXPECT_EQ(Games(ArcadeSystemSupermodel).size(), 3);
    EXPECT_EQ(RomRows(ArcadeSystemSupermodel, u"scud"_s).size(), 3);
    EXPECT_EQ(RomRows(ArcadeSystemSupermodel, u"scuda"_s).size(), 3);
    EXPECT_FALSE(ReadFile(ListPath(ArcadeSystemSupermodel, ListKindRoms)).contains("epr-other.17"));
    // The '=' keeps the clone's "scuda=" line out of the count.
    EXPECT_EQ(ReadFile(ListPath(ArcadeSystemSupermodel, ListKindStatus)).count("scud="), 1);
    const QByteArray list = ReadFile(ListPath(ArcadeSystemSupermodel, ListKindRoms));

    // One parent of 1,000 rows and 200 clones: over 200,000 rows; refused, the old list stays.
    QByteArray many = "<games>\n<game name=\"big\">\n<roms>\n<region name=\"crom\">\n";
    // Each row has an offset of its own, 0 to 999, so none of them replaces another.
    for (int i = 0; i < 1000; ++i)
        many += "<file offset=\"" + QByteArray::number(i) + "\" name=\"r" + QByteArray::number(i)
                + "\" crc32=\"0x01020304\" size=\"16\" />\n";
    many += "</region>\n</roms>\n</game>\n";
    // Each clone's own row has the region and offset of the parent's r0 and takes its place, so a
    // clone still has 1,000 rows. With the parent that makes 1,000 + 200 * 1,000 = 201,000, just
    // past the limit of 200,000.
    for (int i = 0; i < 200; ++i)
        many += "<game name=\"big" + QByteArray::number(i) + "\" parent=\"big\">\n<roms>\n<region name=\"crom\">\n"
                "<file offset=\"0\" name=\"own\" crc32=\"0x05060708\" size=\"16\" />\n</region>\n</roms>\n</game>\n";
    WriteFile(emu + u"Config/Games.xml"_s, many + "</games>\n");
    messages_.clear();
    // The creation returns true even though the ROM rows are refused: the refusal shows in the
    // message and in the unchanged ROM file, not in the result.
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemSupermodel));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(u"more than 200000 ROM entries"_s)) << messages_[0].toStdString();
    EXPECT_EQ(ReadFile(ListPath(ArcadeSystemSupermodel, ListKindRoms)), list);
}

TEST_F(OtherListsTest, DaphneVersionsBecomeFamilies)
{
    const QString emu = AddEmulator(ArcadeSystemDaphne);
    WriteFile(emu + u"config.xml"_s, Fixture(u"config.xml"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDaphne));
    const QHash<QString, GameRecord> games = Games(ArcadeSystemDaphne);
    ASSERT_EQ(games.size(), 3);
    EXPECT_EQ(games[u"lair"_s].Title, u"Dragon's Lair(Enhanced)"_s);
    EXPECT_TRUE(games[u"lair"_s].CloneOf.isEmpty());
    EXPECT_EQ(games[u"lair2"_s].CloneOf, u"lair"_s);
    EXPECT_EQ(games[u"lair2"_s].IconType, 15);
    EXPECT_EQ(games[u"lair2"_s].DriverName, u"lair.c"_s);
    EXPECT_EQ(games[u"astron"_s].Title, u"Astron Belt"_s);
    EXPECT_EQ(games[u"astron"_s].HasChd, 1);
    // A Daphne list comes without a ROM file, so its absence is the expected result and not a
    // failed write.
    EXPECT_FALSE(QFile::exists(ListPath(ArcadeSystemDaphne, ListKindRoms)));
}

TEST_F(OtherListsTest, DemulDatafileMapsBiosesAndSkipsRepeatedRoms)
{
    AddEmulator(ArcadeSystemDemul);
    WriteFile(root_ + u"arcade/db_xml/Demul_xml.dat"_s, Fixture(u"Demul_xml.dat"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDemul));
    const QHash<QString, GameRecord> games = Games(ArcadeSystemDemul);
    EXPECT_EQ(games[u"naomi"_s].Title, u"Naomi BIOS"_s);
    EXPECT_EQ(games[u"naomi"_s].IconType, 21);
    EXPECT_EQ(games[u"ggx"_s].BiosName, u"awbios"_s) << "romof awave names the Atomiswave BIOS";
    EXPECT_EQ(games[u"ggx"_s].DriverName, u"awave.c"_s);
    EXPECT_EQ(games[u"ggx"_s].Orientation, 1);
    EXPECT_EQ(games[u"ggxa"_s].BiosName, u"awbios"_s);
    EXPECT_EQ(games[u"ggxa"_s].HasChd, 1);
    EXPECT_EQ(games[u"dybbnao"_s].Controls, u"buttons"_s);
    EXPECT_EQ(games[u"dybbnao"_s].Players, u"2"_s);

    EXPECT_EQ(RomRows(ArcadeSystemDemul, u"naomi"_s).size(), 2) << "a repeated ROM of a BIOS set is listed once";
    // A CRC has eight hex digits, so " 19dc6b1" must come out as "019dc6b1". value(0) gives an
    // empty string when there is no row, so the check then fails instead of reading past the end.
    EXPECT_TRUE(RomRows(ArcadeSystemDemul, u"awbios"_s).value(0).contains(u"<crc>019dc6b1/>"_s))
        << "a CRC with a leading blank gets its zero back";
    const QStringList game = RomRows(ArcadeSystemDemul, u"dybbnao"_s);
    // The row shared with the BIOS comes first and the game's own second; the two kinds checked
    // below depend on that order.
    ASSERT_EQ(game.size(), 2);
    EXPECT_EQ(RomRecordKind(game[0].toUtf8()), 2) << "the BIOS's own ROM";
    EXPECT_EQ(RomRecordKind(game[1].toUtf8()), 0);
    const QStringList disk = RomRows(ArcadeSystemDemul, u"ggxa"_s);
    ASSERT_EQ(disk.size(), 1);
    EXPECT_TRUE(disk[0].contains(u"gdl-0001.chd"_s));
    EXPECT_EQ(RomRecordKind(disk[0].toUtf8()), 15);
    EXPECT_EQ(ReadFile(GetCrc32CollisionFile(ArcadeSystemDemul)).trimmed(), QByteArray("naomi"));
}

// The collision record is one of the list's files: when it cannot be written the user is told
// and the creation does not count as done.
TEST_F(OtherListsTest, DemulCollisionFileThatCannotBeWrittenIsReported)
{
    AddEmulator(ArcadeSystemDemul);
    WriteFile(root_ + u"arcade/db_xml/Demul_xml.dat"_s, Fixture(u"Demul_xml.dat"_s));
    const QString collisions = GetCrc32CollisionFile(ArcadeSystemDemul);
    // A folder that is not empty can be neither opened as a file nor replaced by one. Unlike a
    // read-only permission, this also stops a run as root.
    ASSERT_TRUE(QDir().mkpath(collisions + u"/in the way"_s));   // a folder where the file goes
    OtherArcadeListContext ctx = Context();
    EXPECT_FALSE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDemul));
    ASSERT_EQ(messages_.size(), 1) << messages_.join(u"\n"_s).toStdString();
    EXPECT_TRUE(messages_[0].contains(u"could not be written"_s)) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(QDir::toNativeSeparators(collisions))) << messages_[0].toStdString();
    EXPECT_FALSE(Games(ArcadeSystemDemul).isEmpty()) << "the list itself is written";
}

TEST_F(OtherListsTest, ZincModel2AndDiceDefaults)
{
    // The three systems share one program folder, so this also shows that each creation finds its
    // own datafile and writes its own list.
    for (const int system : {ArcadeSystemZinc, ArcadeSystemModel2, ArcadeSystemDice})
        AddEmulator(system);
    WriteFile(root_ + u"arcade/db_xml/ZiNc_xml.dat"_s, Fixture(u"ZiNc_xml.dat"_s));
    WriteFile(root_ + u"arcade/db_xml/SEGAModel2_xml.dat"_s, Fixture(u"SEGAModel2_xml.dat"_s));
    WriteFile(root_ + u"arcade/db_xml/DICE_xml.dat"_s, Fixture(u"DICE_xml.dat"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemZinc));
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemModel2));
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDice));

    const GameRecord zinc = Games(ArcadeSystemZinc).value(u"starglad"_s);
    EXPECT_EQ(zinc.Resolution, u"640x480"_s);
    EXPECT_EQ(zinc.RefreshRate, u"60.000000"_s);
    EXPECT_EQ(zinc.ScreenType, 10) << "the game index is kept in the screen-type field";
    EXPECT_EQ(zinc.IconType, 41);

    const QStringList daytona = RomRows(ArcadeSystemModel2, u"daytona"_s);
    ASSERT_EQ(daytona.size(), 2);
    EXPECT_EQ(RomRecordKind(daytona[0].toUtf8()), 2) << "a ROM shared with model2 is a BIOS row";
    EXPECT_EQ(RomRecordKind(daytona[1].toUtf8()), 0);
    // The rate is kept as text, so its six decimals are compared character by character and not as
    // a number.
    EXPECT_EQ(Games(ArcadeSystemModel2).value(u"daytona"_s).RefreshRate, u"57.524160"_s);
    EXPECT_EQ(Games(ArcadeSystemModel2).value(u"model2"_s).IconType, 36) << "a BIOS set stays a game of its own system";

    const GameRecord pong = Games(ArcadeSystemDice).value(u"pong"_s);
    EXPECT_EQ(pong.VersionAdded, u"0.1"_s);
    EXPECT_EQ(pong.IconType, 32);
}

TEST_F(OtherListsTest, CutEmptyOrMissingSourcesKeepTheOldList)
{
    AddEmulator(ArcadeSystemZinc);
    const QString dat = root_ + u"arcade/db_xml/ZiNc_xml.dat"_s;
    WriteFile(dat, Fixture(u"ZiNc_xml.dat"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemZinc));
    const QByteArray list = ReadFile(ListPath(ArcadeSystemZinc, ListKindGames));
    ASSERT_FALSE(list.isEmpty());

    const QByteArray full = Fixture(u"ZiNc_xml.dat"_s);
    // With exists false the file stays removed, which sets a missing datafile apart from an empty
    // one. The cut text stops before the first "</game>", so both that game and the root element
    // are left open.
    struct Case {
        const char *what;
        QByteArray data;
        bool exists;
    } cases[] = {
        {"cut", full.left(full.indexOf("</game>")), true},
        {"empty", QByteArray(), true},
        {"missing", QByteArray(), false},
    };
    for (const Case &c : cases) {
        messages_.clear();
        QFile::remove(dat);
        if (c.exists)
            WriteFile(dat, c.data);
        EXPECT_FALSE(CreateOtherArcadeGamesList(ctx, ArcadeSystemZinc)) << c.what;
        // The bytes are compared, so a list made again from a partial source would fail even if it
        // still held some games.
        EXPECT_EQ(ReadFile(ListPath(ArcadeSystemZinc, ListKindGames)), list) << c.what;
        EXPECT_FALSE(messages_.isEmpty()) << c.what;
    }
    // messages_ is cleared for each case, so what is left here comes from the last one, the
    // missing file. Only there is the user asked for the database file, and the answer No ends the
    // creation without a list.
    EXPECT_TRUE(messages_.join(u' ').contains(u"asked: ClrMAME XML database file"_s)) << "No ends the run";
}

TEST_F(OtherListsTest, DemulWithoutDatafileReadsItsOwnOutput)
{
    // No datafile is put in the program folder, so the games can only come from what the script
    // prints for -listxml.
    AddEmulator(ArcadeSystemDemul, Fixture(u"Demul_xml.dat"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDemul)) << messages_.join(u"\n"_s).toStdString();
    EXPECT_TRUE(Games(ArcadeSystemDemul).contains(u"ggxa"_s));
    // The emulator's output passes through this temporary file, which must be gone once the list
    // is made.
    EXPECT_FALSE(QFile::exists(root_ + u"temp/demul-listxml.xml"_s));
}

// Demul's own -listxml that stops coming (half its list written, then nothing) is ended with
// every process of its run once the idle limit has passed, says so, and leaves the list it had.
TEST_F(OtherListsTest, DemulThatStopsWritingIsEndedAndItsOldListKept)
{
    using namespace ChildProcessChecks;
    AddEmulator(ArcadeSystemDemul, Fixture(u"Demul_xml.dat"_s));
    OtherArcadeListContext ctx = Context();
    ASSERT_TRUE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDemul)) << messages_.join(u"\n"_s).toStdString();
    const QByteArray list = ReadFile(ListPath(ArcadeSystemDemul, ListKindGames));
    const QString exe = registry_.EmulatorFile[ArcadeSystemDemul];
    // The new script prints the first 2,000 bytes, starts a sleep in the background, notes its
    // process number and waits. The sleep is a child of the shell, so ending the shell alone would
    // leave it running; the noted number lets the test look for it.
    WriteFile(exe, "#!/bin/sh\nhead -c 2000 \"$(dirname \"$0\")/listxml.out\"\nsleep 600 &\necho $! > \"$0.sleeper\"\nwait\n");
    // In milliseconds: 1500 is the "1.5 seconds" of the message expected below.
    SetListOutputIdleLimit(1500);
    // The limit is set outside the fixture and would carry over into later tests, so the guard
    // resets it even when an ASSERT leaves the test early.
    const auto usualLimit = qScopeGuard([] { SetListOutputIdleLimit(0); });
    messages_.clear();
    EXPECT_FALSE(CreateOtherArcadeGamesList(ctx, ArcadeSystemDemul));
    // The whole list is compared, so a second message or a question would fail the test as well.
    EXPECT_EQ(messages_, QStringList({u"No list from the emulator.:     Demul ("_s + exe
                                      + u") wrote nothing to \"demul-listxml.xml\" (its -listxml output) for 1.5 seconds "
                                        u"and was ended: it gave no list. The games list stays as it was."_s}));
    EXPECT_EQ(ReadFile(ListPath(ArcadeSystemDemul, ListKindGames)), list);
    EXPECT_FALSE(QFile::exists(root_ + u"temp/demul-listxml.xml"_s));
    const qint64 sleeper = PidIn(exe + u".sleeper"_s);
    ASSERT_GT(sleeper, 0);
    // The end of a process may take a moment to show, so it is polled for up to five seconds
    // instead of being checked once.
    EXPECT_TRUE(WaitFor([sleeper] { return !Alive(sleeper); }, 5000)) << "what the emulator started ended too";
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

// The conversion takes text and returns the datafile as bytes, so it needs neither the fixture's
// program folder nor an emulator.
TEST(SupermodelSource, ConvertsTheGameTable)
{
    const SupermodelSourceResult result = ConvertSupermodelSourceText(Fixture(u"Games.cpp"_s), u"December 14, 2026"_s);
    ASSERT_TRUE(result.Ok);
    const QString dat = QString::fromUtf8(result.Datafile);
    EXPECT_TRUE(dat.contains(u"<game name=\"scud\">"_s));
    // A clone names its parent in both cloneof and romof, while the parent above has neither.
    EXPECT_TRUE(dat.contains(u"<game name=\"scudp\" cloneof=\"scud\" romof=\"scud\">"_s));
    EXPECT_TRUE(dat.contains(u"<hardware_stepping>1.5</hardware_stepping>"_s));
    EXPECT_TRUE(dat.contains(u"<hardware_stepping>2.0</hardware_stepping>"_s));
    EXPECT_EQ(dat.count(u"<alt_title>"_s), 1) << "a comment that repeats the title is no alt title";
    EXPECT_TRUE(dat.contains(u"<alt_title>Scud Race Plus (Australia)</alt_title>"_s));
    // The size is written in decimal, and the CRC as eight lower-case hex digits without a 0x
    // prefix.
    EXPECT_TRUE(dat.contains(u"<rom name=\"epr-19731.17\" size=\"2097152\" crc=\"3ee6447e\"/>"_s));
    EXPECT_TRUE(dat.contains(u"<controls>GAME_INPUT_COMMON,GAME_INPUT_VEHICLE</controls>"_s));
    EXPECT_TRUE(dat.trimmed().endsWith(u"</datafile>"_s));

    // Source text without a game table is a failure with an error to show, not an empty datafile
    // reported as Ok.
    const SupermodelSourceResult none = ConvertSupermodelSourceText("int x;\n", u"today"_s);
    EXPECT_FALSE(none.Ok);
    EXPECT_EQ(none.Error.Heading, u"Game structure not found."_s);
}

}  // namespace other_arcade_lists_test
