// A file of the program's that is there but whose read fails (an input/output error: a bad sector,
// a flaky stick, a soft network mount) is not an empty file: the save that follows leaves it as it
// is and says it failed, the file keeps every byte until the program starts again, and the user
// is told once which file and why.
#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/ExtrasSettings.h"
#include "core/FileStreams.h"
#include "core/IniFile.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/MainSettings.h"
#include "core/MameOptionFile.h"
#include "core/RefusedLinkWrites.h"
#include "platform/RegularFiles.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString ToldText(const QList<RefusedLinkWrite> &told)
{
    QString text;
    for (const RefusedLinkWrite &file : told)
        text += file.File + ": " + file.Reason + "\n";
    return text;
}

}   // namespace

TEST(UnreadFiles, AFileWhoseReadFailedIsNotWrittenOverAndToldOnce)
{
    const struct {
        const char *what;
        std::function<QString()> file;
        QByteArray content;
        // Reads the file as the program does and saves a change to it: whether the save said it
        // succeeded.
        std::function<bool(const QString &file)> readAndSave;
    } rows[] = {
        {"Zorvane.ini's settings", GetMainIniFile, "[Configuration]\r\nMainSplitterPos=333\r\n",
         [](const QString &) {
             MainSettingsState state;
             LoadMainSettings(state, QSize(1920, 1080), false, true);
             return SaveMainSettings(state, false, true).Ok();
         }},
        {"zv_extras.ini's documents", GetExtrasIniFile, "[GameDocs]\r\nDisplayMode=1\r\n[CleanInstall]\r\nKeep=1\r\n",
         [](const QString &file) {
             GameDocumentsSettings docs;
             LoadGameDocumentsSettings(docs, file);
             return SaveGameDocumentsSettings(docs, file);
         }},
        {"emulators.ini after a version save", GetEmulatorsIniFile, "[MAME]\r\nemu_FileName=/usr/games/mame\r\n",
         [](const QString &file) {
             ArcadeEmulatorRegistry registry;
             LoadEmulatorsIni(registry, file);
             registry.EmulatorVersion[1] = "0.251";
             return SaveEmulatorVersions(registry, {1}, file);
         }},
        {"a MAME option file", [] { return ProgramFolder + "mame.ini"; }, "rompath                   roms;/srv/roms\r\n",
         [](const QString &file) {
             MameOptionFile options(file);
             options.AppendLine("snapshot_directory        snap");
             return options.SaveUsersOwn(file).ok;
         }},
        // A killed copy's record of its partial copies: one that could not be read names nothing to
        // tidy up, and goes only once every copy it names is gone.
        {"a killed copy's list of partial copies", [] { return ProgramFolder + "partial_copies/boot_999999_1.lst"; },
         "/nonexistent/.zvcopy-game.zip\n",
         [](const QString &file) {
             RemoveLeftoverCopies();
             return !QFileInfo::exists(file);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QString file = row.file();
        WriteFile(file, row.content);
        TakeUntoldRefusedLinkWrites();
        {
            const FileReadFailsForTests failing(file);
            EXPECT_FALSE(row.readAndSave(file)) << "a save over a file not read succeeds";
        }
        EXPECT_EQ(ReadFile(file), row.content);
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        ASSERT_EQ(told.size(), 1) << ToldText(told).toStdString();
        EXPECT_EQ(told[0].File, QDir::cleanPath(file));
        EXPECT_TRUE(told[0].Read);
        EXPECT_TRUE(told[0].Reason.contains("Input/output error. ")) << told[0].Reason.toStdString();
        EXPECT_TRUE(told[0].Reason.contains("not saved until the program starts again")) << told[0].Reason.toStdString();
        EXPECT_TRUE(WriteFailureReason(file).isEmpty() || WriteFailureReason(file) == told[0].Reason);

        // Read well now, it still is not written over in this run, and nothing is told again.
        EXPECT_FALSE(row.readAndSave(file)) << "saved once the read worked again";
        EXPECT_EQ(ReadFile(file), row.content);
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told again";
        EXPECT_TRUE(WasRefusedLinkWriteTold(file)) << "a box of failed saves would name it again";
    }
}

// Only a file that is there and could not be read stops its saves: one not there is made, and a
// save of another file goes on.
TEST(UnreadFiles, OnlyTheFileNotReadIsKeptFromItsSaves)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString unread = GetExtrasIniFile(), missing = GetMainIniFile();
    WriteFile(unread, "[GameDocs]\r\nDisplayMode=1\r\n");
    {
        const FileReadFailsForTests failing(unread);
        EXPECT_FALSE(ReadOwnFile(unread).Data);
    }
    EXPECT_FALSE(ReadOwnFile(missing).Data);
    EXPECT_TRUE(UnreadFileRefusal(missing).isEmpty());
    EXPECT_TRUE(WriteFileAtomically(missing, "[Preferences]\r\n").ok);
    EXPECT_EQ(ReadFile(missing), "[Preferences]\r\n");

    const FileWriteResult refused = WriteFileAtomically(unread, "[GameDocs]\r\n");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorText, QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(unread), UnreadFileRefusal(unread)));
    EXPECT_EQ(ReadFile(unread), "[GameDocs]\r\nDisplayMode=1\r\n");
}

// The system's reason is a sentence of its own: the next one never runs into it.
TEST(UnreadFiles, TheSystemsReasonEndsItsSentence)
{
    EXPECT_EQ(SysErrorMessageW(EACCES), "Permission denied.");
    EXPECT_EQ(SysErrorMessageW(ErrorNamedPipe), NotRegularFileText(ErrorNamedPipe));
}
