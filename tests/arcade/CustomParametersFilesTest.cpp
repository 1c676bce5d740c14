#include "arcade/CustomParametersFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray ReadOrMissing(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteParametersFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST(CustomParametersFiles, RelativeNamesPerScope)
{
    struct Case {
        int scope;
        const char *set, *parent, *list, *machine, *expected;
    } cases[] = {
        {CustomParametersGame, "pacmanf", "puckman", "", "", "pacmanf.txt"},
        {CustomParametersParentGame, "pacmanf", "puckman", "", "", "puckman.txt"},
        {CustomParametersParentGame, "puckman", "", "", "", ""},
        {CustomParametersSoftwareList, "pacmanf", "puckman", "", "", ""},
        {CustomParametersMachine, "pacmanf", "", "", "neogeo", ""},
        {CustomParametersGame, "smb", "", "nes", "famicom", "nes/smb.txt"},
        {CustomParametersParentGame, "smbj", "smb", "nes", "famicom", "nes/smb.txt"},
        {CustomParametersSoftwareList, "smb", "", "nes", "famicom", "nes/nes.txt"},
        {CustomParametersMachine, "smb", "", "nes", "famicom", "famicom.txt"},
        {CustomParametersMachine, "smb", "", "nes", "", ""},
        // Names that would leave the folder never become paths.
        {CustomParametersGame, "../x", "", "", "", ""},
        {CustomParametersGame, "smb", "", "..", "", ""},
        {CustomParametersMachine, "smb", "", "nes", "a/b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomParametersRelativeName(c.scope, c.set, c.parent, c.list, c.machine), QString(c.expected))
            << c.scope << " " << c.set << " " << c.list;
}

TEST(CustomParametersFiles, ReadSaveAndDelete)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("custom_params/mame/nes/smb.txt");
    EXPECT_EQ(ReadCustomParamsValue(file), "");
    QDir().mkpath(dir.filePath("folder.txt"));
    EXPECT_EQ(ReadCustomParamsValue(dir.filePath("folder.txt")), "") << "a folder counts as absent";

    // Extra lines and a capitalised key still give the value, untrimmed; saving leaves one line.
    WriteParametersFile(file, "# note\r\nCUSTOM_PARAMS= -window  \r\ncustom_params=-second\r\n");
    EXPECT_EQ(ReadCustomParamsValue(file), " -window  ");
    QString error;
    ASSERT_TRUE(SaveCustomParametersFile(file, "  -autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"  ", &error))
        << error.toStdString();
    EXPECT_EQ(ReadOrMissing(file), "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"smb.txt"}) << "no temporary left";

    // Blank text keeps the old file.
    EXPECT_TRUE(SaveCustomParametersFile(file, "   ", &error));
    EXPECT_TRUE(ReadOrMissing(file).startsWith("custom_params=-autoboot_command"));

    // A new file makes its folders.
    const QString machine = dir.filePath("custom_params/mame/famicom.txt");
    ASSERT_TRUE(SaveCustomParametersFile(machine, "-cart2", &error));
    EXPECT_EQ(ReadOrMissing(machine), "custom_params=-cart2\r\n");

    // A read-only file is not replaced, and that is reported.
    QFile::setPermissions(machine, QFileDevice::ReadOwner);
    error.clear();
    EXPECT_FALSE(SaveCustomParametersFile(machine, "-cart1", &error));
    EXPECT_TRUE(error.contains("famicom.txt")) << error.toStdString();
    EXPECT_EQ(ReadOrMissing(machine), "custom_params=-cart2\r\n");
    QFile::setPermissions(machine, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_TRUE(DeleteCustomParametersFile(machine, &error));
    EXPECT_FALSE(QFileInfo::exists(machine));
    EXPECT_TRUE(DeleteCustomParametersFile(machine, &error)) << "a missing file is nothing to delete";
    EXPECT_TRUE(QFileInfo::exists(file)) << "only the chosen file goes";

    // A file in a folder the user cannot write to: the failed delete is reported.
    if (::geteuid() == 0)
        return;   // the super-user may delete anything
    const QString locked = dir.filePath("locked/a.txt");
    WriteParametersFile(locked, "custom_params=-x\r\n");
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    error.clear();
    EXPECT_FALSE(DeleteCustomParametersFile(locked, &error));
    EXPECT_TRUE(error.startsWith("Cannot delete file")) << error.toStdString();
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CustomParametersFiles, SlotsAndMediaSections)
{
    const QStringList slots = {"SYSTEM           SLOT NAME        SLOT OPTIONS SUPPORTED", "---------------- ---------------- -------",
                               "a800             sio              cassette     Atari 8-bit cassette",
                               "                 cart1            a800_8k      Standard 8K",
                               "", "a800pal          sio              cassette", "msx1             cartslot1    moonsound"};
    SlotsMediaSection s = FindSlotsMediaSection(slots, "A800", false);
    EXPECT_EQ(s.title, slots[0]);
    EXPECT_EQ(s.lines, (QStringList{slots[2], slots[3], ""})) << "a800pal is not part of a800";
    EXPECT_TRUE(FindSlotsMediaSection(slots, "a80", false).lines.isEmpty());

    const QStringList media = {"SYSTEM      MEDIA NAME       (brief)    IMAGE FILE EXTENSIONS SUPPORTED",
                               "----------  --------------------------------------------------------------",
                               "c64         quickload        (quik)     .p00  .prg  .t64", "c64         cassette         (cass)     .wav",
                               "c64p        cassette         (cass)     .wav"};
    s = FindSlotsMediaSection(media, "c64", true);
    EXPECT_EQ(s.lines, (QStringList{media[2], media[3]}));

    EXPECT_EQ(SlotsMediaCommandArguments("a800", ""), (QStringList{"a800", "-listslots"}));
    EXPECT_EQ(SlotsMediaCommandArguments("a800", " -LISTMEDIA "), (QStringList{"a800", "-listmedia"}));
    EXPECT_EQ(SlotsMediaCommandArguments("a800", "-sio cassette"), (QStringList{"a800", "-sio", "cassette", "-listslots"}));
}
