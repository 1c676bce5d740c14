/*
 * Exercises the functions that keep extra emulator options in small text files, one per game,
 * parent game, software list or machine, and the helpers that show MAME's slot and media lists.
 * The first tests go from choosing a relative name to reading, saving and deleting the file on
 * disk. The later ones cut one machine's lines out of a list, build the matching command, format a
 * refresh rate and check when a list file is read again. Tests that touch the disk work in their
 * own temporary folder, so they share no state, but the steps inside them build on each other and
 * must keep their order.
 */
#include "arcade/CustomParametersFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// expected bytes fails with a readable reason.
QByteArray ReadOrMissing(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test. The file is closed when f goes out of scope, so the bytes are on disk before the
// caller looks at size or time.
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
    // An empty expected name means that the scope has no file for this game. A software list adds
    // its folder: parent scope gives "puckman.txt" for pacmanf without a list, but "nes/smb.txt"
    // for smbj in list nes. The machine scope needs a list too: neogeo without one gives nothing,
    // while famicom with nes gives "famicom.txt", outside the list's folder.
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
    // QString compares null and empty strings as equal, so a null result also satisfies the rows
    // that expect "".
    for (const Case &c : cases)
        EXPECT_EQ(CustomParametersRelativeName(c.scope, c.set, c.parent, c.list, c.machine), QString(c.expected))
            << c.scope << " " << c.set << " " << c.list;
}

TEST(CustomParametersFiles, ReadSaveAndDelete)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("custom_params/mame/nes/smb.txt");
    EXPECT_EQ(ReadCustomParamsValue(file), "");
    // mkpath makes a directory whose name ends in .txt, so the path exists but cannot be read as a
    // file.
    QDir().mkpath(dir.filePath("folder.txt"));
    EXPECT_EQ(ReadCustomParamsValue(dir.filePath("folder.txt")), "") << "a folder counts as absent";

    // Extra lines and a capitalised key still give the value, untrimmed; saving leaves one line.
    WriteParametersFile(file, "# note\r\nCUSTOM_PARAMS= -window  \r\ncustom_params=-second\r\n");
    // The first matching line wins, so "-second" is ignored. One blank before and two after the
    // option stay, while the line end is cut off.
    EXPECT_EQ(ReadCustomParamsValue(file), " -window  ");
    QString error;
    // In the saved text the outer blanks go, but the inner quotes and backslashes stay as typed.
    // "\\n" in this literal is a backslash and the letter n, not a line break, so the file still
    // holds a single line.
    ASSERT_TRUE(SaveCustomParametersFile(file, "  -autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"  ", &error))
        << error.toStdString();
    EXPECT_EQ(ReadOrMissing(file), "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"smb.txt"}) << "no temporary left";

    // Blank text keeps the old file.
    EXPECT_TRUE(SaveCustomParametersFile(file, "   ", &error));
    // The save with blank text returned true, so success does not tell a caller that the file now
    // holds what was passed.
    EXPECT_TRUE(ReadOrMissing(file).startsWith("custom_params=-autoboot_command"));

    // A new file makes its folders.
    const QString machine = dir.filePath("custom_params/mame/famicom.txt");
    ASSERT_TRUE(SaveCustomParametersFile(machine, "-cart2", &error));
    EXPECT_EQ(ReadOrMissing(machine), "custom_params=-cart2\r\n");

    // A read-only file is not replaced, and that is reported.
    QFile::setPermissions(machine, QFileDevice::ReadOwner);
    // Emptied so that the text checked below can only come from the refused save.
    error.clear();
    // The folder is still writable here. On Unix, renaming a new file over a read-only one needs
    // rights on the folder only, so a save working that way must look at the file's own permission
    // to refuse.
    EXPECT_FALSE(SaveCustomParametersFile(machine, "-cart1", &error));
    EXPECT_TRUE(error.contains("famicom.txt")) << error.toStdString();
    EXPECT_EQ(ReadOrMissing(machine), "custom_params=-cart2\r\n");
    // Gives the write right back, so that the delete below is tried on an ordinary file.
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
    // On Unix, removing a file needs the write right on its folder, not on the file. Read and
    // execute stay, so the file can still be found and only the removal fails.
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    error.clear();
    EXPECT_FALSE(DeleteCustomParametersFile(locked, &error));
    EXPECT_TRUE(error.startsWith("Cannot delete file")) << error.toStdString();
    // Without the write right back on the folder, QTemporaryDir could not clear it away at the
    // end. The checks above are EXPECT, which do not leave the test, so this line is reached even
    // when they fail.
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CustomParametersFiles, SlotsAndMediaSections)
{
    const QStringList slots = {"SYSTEM           SLOT NAME        SLOT OPTIONS SUPPORTED", "---------------- ---------------- -------",
                               "a800             sio              cassette     Atari 8-bit cassette",
                               "                 cart1            a800_8k      Standard 8K",
                               "", "a800pal          sio              cassette", "msx1             cartslot1    moonsound"};
    const SlotsMediaList slotsList(slots.join("\r\n").toUtf8() + "\r\n");
    // The machine is asked for in capitals and found in small letters, so case does not count.
    SlotsMediaSection s = slotsList.Section("A800", false);
    EXPECT_EQ(s.title, slots[0]);
    EXPECT_EQ(s.lines, (QStringList{slots[2], slots[3], ""})) << "a800pal is not part of a800";
    // The whole name must match: "a80" is only the beginning of a800 and finds nothing.
    EXPECT_TRUE(slotsList.Section("a80", false).lines.isEmpty());
    EXPECT_EQ(slotsList.Section("msx1", false).lines, QStringList{slots[6]}) << "the last line, without a line end";
    EXPECT_TRUE(slotsList.Section("SYSTEM", false).lines.isEmpty()) << "the title is no machine";

    const QStringList media = {"SYSTEM      MEDIA NAME       (brief)    IMAGE FILE EXTENSIONS SUPPORTED",
                               "----------  --------------------------------------------------------------",
                               "c64         quickload        (quik)     .p00  .prg  .t64", "c64         cassette         (cass)     .wav",
                               "c64p        cassette         (cass)     .wav"};
    // This list is joined with bare line feeds, the slots list with CR LF; both split into the
    // same clean lines. Here each line repeats the machine name, and the two for c64 are gathered
    // while c64p is left out.
    s = SlotsMediaList(media.join("\n").toUtf8()).Section("c64", true);
    EXPECT_EQ(s.lines, (QStringList{media[2], media[3]}));
    EXPECT_TRUE(SlotsMediaList().Section("c64", true).title.isEmpty());

    // Blank text asks for the slots list. A list switch typed by the user is trimmed, put in small
    // letters and not doubled by "-listslots". Other options stay in front, since the slots chosen
    // there can change what MAME lists.
    EXPECT_EQ(SlotsMediaCommandArguments("a800", ""), (QStringList{"a800", "-listslots"}));
    EXPECT_EQ(SlotsMediaCommandArguments("a800", " -LISTMEDIA "), (QStringList{"a800", "-listmedia"}));
    EXPECT_EQ(SlotsMediaCommandArguments("a800", "-sio cassette"), (QStringList{"a800", "-sio", "cassette", "-listslots"}));
}

TEST(CustomParametersFiles, MachineRateText)
{
    // The small form rounds a number to two decimals, 59.923246 to 59.92, and fills up 60 to
    // 60.00. The large form keeps the text as given. Text that is no number passes through with
    // the unit, and an empty rate gets no unit.
    const struct {
        const char *rate;
        bool large;
        const char *shown;
    } cases[] = {
        {"59.923246", false, "59.92 Hz"}, {"60", false, "60.00 Hz"}, {"", false, ""},
        {"59.923246", true, "59.923246 Hz"}, {"", true, ""}, {"unknown", false, "unknown Hz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomParametersRateText(c.rate, c.large), QString::fromLatin1(c.shown)) << c.rate << (c.large ? " 4K" : "");
}

// Going from one machine to the next reads the slots list once: a file whose size and time are
// those of the last reading is not read again, whatever it holds now; a changed one is.
TEST(CustomParametersFiles, SlotsListIsReadOnceUntilItChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mame_listslots.txt");
    const QByteArray head = "SYSTEM  SLOT\r\n------  ----\r\n";
    WriteParametersFile(path, head + "a800    sio cassette\r\nc64     exp reu\r\n");
    // Taken before the rewrite below, so the old time can be put back on the new content.
    const QDateTime written = QFileInfo(path).lastModified();
    SlotsMediaListFiles files;
    EXPECT_EQ(files.List(path).Section("a800", false).lines, QStringList{"a800    sio cassette"});

    // The same size and time: the list is the one read before.
    WriteParametersFile(path, head + "a800    sio printer_\r\nc64     exp reu\r\n");
    // "cassette" and "printer_" both have eight characters, so the size is already equal and only
    // the time must be restored. ReadWrite opens the file without emptying it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    for (const char *machine : {"c64", "a800", "c64", "a800"})
        EXPECT_FALSE(files.List(path).Section(machine, false).lines.isEmpty()) << machine;
    EXPECT_EQ(files.List(path).Section("a800", false).lines, QStringList{"a800    sio cassette"}) << "not read again";

    // Remade by MAME: read again.
    WriteParametersFile(path, head + "a800    sio cassette\r\na5200   cart a5200_cart\r\n");
    // The new last line has 23 characters against 15 before, so the size alone shows the change
    // even if both writes fall on the same clock tick.
    EXPECT_EQ(files.List(path).Section("a5200", false).lines, QStringList{"a5200   cart a5200_cart"});
    QFile::remove(path);
    EXPECT_TRUE(files.List(path).IsEmpty()) << "a list whose file is gone is empty";
}
