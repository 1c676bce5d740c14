/*
 * Checks the INI store on its way from text to lookups, changes and text again, together with the
 * decoder for its bytes. Text comes in through LoadFromText or from the path given to the
 * constructor; ToText gives the bytes of a save and UpdateFile puts them on disk. Sections and
 * keys are found without case, while their order and first spelling are kept. The larger cases
 * make sure that lookups still hold after lines or sections have been removed.
 */
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, KeepsOrderAndCaseInsensitiveLookup)
{
    IniFile ini;
    // The input holds a comment and a key ahead of the first section, blanks around a key and its
    // value, and a line without "=".
    ini.LoadFromText("; comment\r\nstray=1\r\n[Preferences]\r\nZeta = 1 \r\nAlpha=two words\r\n"
                     "[Atari 400/800/XL]\r\nkey\\with/slash=x\r\nraw line\r\n[ListFilter]\r\nA=1\r\n");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Preferences", "Atari 400/800/XL", "ListFilter"}));
    EXPECT_EQ(ini.ReadSection("preferences"), (QStringList{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.ReadInteger("PREFERENCES", "zeta", 0), 1);
    EXPECT_EQ(ini.ReadString("Preferences", "alpha", ""), "two words");
    EXPECT_EQ(ini.ReadString("atari 400/800/xl", "KEY\\WITH/SLASH", ""), "x");
    // A line without "=" has no key, but the section's lines still return it in its place.
    EXPECT_EQ(ini.ReadSectionLines("Atari 400/800/XL"), (QStringList{"key\\with/slash=x", "raw line"}));
    EXPECT_EQ(ini.ReadString("Nowhere", "k", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Preferences", "Alpha", 7), 7) << "a non-number reads as the default";

    // The key exists under another spelling, so its value changes where it stands and the name
    // stays "Zeta".
    ini.WriteString("preferences", "ZETA", "5");
    ini.WriteInteger("New", "N", -3);
    ini.EraseSection("listfilter");
    // The save drops what stood before the first section, writes "Zeta = 1 " without its blanks,
    // and ends each section with an empty line. The new section comes last.
    EXPECT_EQ(ini.ToText(), QByteArray("[Preferences]\r\nZeta=5\r\nAlpha=two words\r\n\r\n"
                                       "[Atari 400/800/XL]\r\nkey\\with/slash=x\r\nraw line\r\n\r\n"
                                       "[New]\r\nN=-3\r\n\r\n"));
}

TEST(IniFile, DeleteKeyAndSectionLines)
{
    IniFile ini;
    ini.LoadFromText("[S]\nA=1\nB=2\nC=3\n");
    ini.DeleteKey("s", "b");
    EXPECT_EQ(ini.ReadSection("S"), (QStringList{"A", "C"}));
    // C moved up one place when B went, so a lookup that still used the old place would miss it.
    EXPECT_EQ(ini.ReadInteger("S", "C", 0), 3);
    ini.WriteSectionLines("T", {"x=1", "plain"});
    // Lines written as a block are split into keys too, so "x=1" can be found as X; "plain" has no
    // "=" and so no value.
    EXPECT_EQ(ini.ReadString("T", "X", ""), "1");
    EXPECT_FALSE(ini.ValueExists("T", "plain"));
}

TEST(IniFile, AtomicWriteAndReadOnlyFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zorvane.ini");
    IniFile ini(path);
    // A path without a file gives an empty store, not an error.
    EXPECT_TRUE(ini.IsEmpty());
    ini.WriteBool("Preferences", "AllowOneInstance", true);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(path), QByteArray("[Preferences]\r\nAllowOneInstance=1\r\n\r\n"));

    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (IniFile::IsReadOnly(path)) {   // root ignores permission bits
        ini.WriteBool("Preferences", "AllowOneInstance", false);
        EXPECT_FALSE(ini.UpdateFile());
        // The change was made in the store only: a refused update must leave the file byte for
        // byte as it was.
        EXPECT_EQ(ReadFile(path), QByteArray("[Preferences]\r\nAllowOneInstance=1\r\n\r\n"));
    }
}

TEST(TextCodec, Utf8WithWindows1252Fallback)
{
    EXPECT_EQ(DecodeText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(DecodeText("caf\xe9"), QString::fromUtf16(u"caf\u00e9"));
    // In Latin-1 these two bytes are control characters; only Windows-1252 makes them the euro and
    // trade mark signs, so this tells the two apart.
    EXPECT_EQ(DecodeText("\x80 \x99"), QString::fromUtf16(u"\u20ac \u2122"));
    EXPECT_EQ(DecodeText("\xc3"), QString::fromUtf16(u"\u00c3")) << "a cut sequence is not UTF-8";
    // These two bytes are a longer way to write U+0000, which UTF-8 forbids, so each byte is read
    // by itself as Windows-1252.
    EXPECT_EQ(DecodeText("\xc0\x80"), QString::fromUtf16(u"\u00c0\u20ac")) << "an overlong form is not UTF-8";
}

TEST(IniFile, LatinBytesInFileReadAsWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    // A hex escape takes in every hex digit that follows: it ends here because "m" is none. A
    // letter from a to f in that place would need a split literal.
    WriteFile(path, "[S]\r\nName=Pok\xe9mon\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "Name", ""), QString::fromUtf16(u"Pok\u00e9mon"));
}

TEST(IniFile, ManyErasedSectionsKeepOrderAndLookups)
{
    IniFile ini;
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    ini.LoadFromText(text);
    for (int i = 0; i < 300; i += 3)
        ini.EraseSection(QStringLiteral("s%1").arg(i));   // enough to compact the store
    ini.WriteString("S0", "k", "new");                      // a re-added section goes to the end
    const QStringList sections = ini.ReadSections();
    // Every third section from 0 to 297 was erased, which is 100 of 300; with S0 added again, 201
    // are left.
    ASSERT_EQ(sections.size(), 201);
    EXPECT_EQ(sections.first(), "S1");
    EXPECT_EQ(sections.last(), "S0");
    // Starts at 1 because S0 now holds a word. S4 must read 4, while the erased S6 gives the
    // default -1.
    for (int i = 1; i < 300; ++i)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S%1").arg(i), "K", -1), i % 3 ? i : -1) << i;
    EXPECT_EQ(ini.ReadString("s0", "K", ""), "new");
}

TEST(IniFile, LongSectionsReadTheFirstOfRepeatedKeys)
{
    QByteArray text = "[Long]\r\n";
    for (int i = 0; i < 40; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    // Repeats Key5 in another case: a lookup must return the first line's value, 5, not "second".
    text += "KEY5=second\r\nraw line\r\n";
    IniFile ini;
    ini.LoadFromText(text);
    EXPECT_EQ(ini.ReadString("long", "key5", ""), "5");
    EXPECT_EQ(ini.ReadString("long", "key39", ""), "39");
    ini.DeleteKey("LONG", "key5");   // removes both lines of the name
    EXPECT_FALSE(ini.ValueExists("Long", "Key5"));
    EXPECT_EQ(ini.ReadString("Long", "Key6", ""), "6");
    ini.WriteString("Long", "Key5", "again");
    // The old lines are gone, so the key is new to the section and goes behind Key39 instead of
    // back to its former place.
    EXPECT_EQ(ini.ReadSection("Long").last(), "Key5");
    EXPECT_EQ(ini.ReadSectionLines("Long").count("raw line"), 1);
    EXPECT_EQ(ini.ReadString("Long", "key5", ""), "again");
}

TEST(IniFile, WritesIntoAFolderThatDoesNotExistYet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ini_files/games_filters.ini");
    IniFile ini(path);
    ini.WriteInteger("Thumbnails", "WidthSize", 160);
    // The folder ini_files is missing at this point, so the update has to make it before it can
    // write.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(path), QByteArray("[Thumbnails]\r\nWidthSize=160\r\n\r\n"));
}

// Line ends of every kind and byte-order marks: the same store, and a save loses nothing.
TEST(IniFile, EveryLineEndAndByteOrderMarks)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"CR LF", "[Category]\r\npuckman=Maze\r\nraw line\r\n[Other]\r\nk=v\r\n"},
        {"LF", "[Category]\npuckman=Maze\nraw line\n[Other]\nk=v"},
        {"lone CR", "[Category]\rpuckman=Maze\rraw line\r[Other]\rk=v\r"},
        {"mixed", "[Category]\r\npuckman=Maze\rraw line\n[Other]\r\rk=v"},
        {"byte-order mark", bom + "[Category]\r\npuckman=Maze\r\nraw line\r\n[Other]\r\nk=v\r\n"},
        {"mark and lone CR", bom + "[Category]\rpuckman=Maze\rraw line\r[Other]\rk=v"},
    };
    // Each row holds the same two sections, so the expected values are the same whatever the line
    // ends. The empty line between two lone CRs in the mixed row must not end a section or count
    // as a line.
    for (const auto &c : cases) {
        IniFile ini;
        ini.LoadFromText(c.text);
        EXPECT_EQ(ini.ReadSections(), (QStringList{"Category", "Other"})) << c.what;
        EXPECT_EQ(ini.ReadString("Category", "puckman", ""), "Maze") << c.what;
        EXPECT_EQ(ini.ReadSectionLines("Category"), (QStringList{"puckman=Maze", "raw line"})) << c.what;
        EXPECT_EQ(ini.ReadString("Other", "k", ""), "v") << c.what;
        const QByteArray saved = ini.ToText();
        EXPECT_EQ(saved.startsWith(bom), c.text.startsWith(bom)) << c.what << ": the mark is kept, never added";
        IniFile again;
        again.LoadFromText(saved);
        // The first save may differ from the input, since it writes line ends in its own way. Read
        // back and saved again, it must not change any more.
        EXPECT_EQ(again.ToText(), saved) << c.what;
    }

    // A mark inside the file is text: a line holding only one stays a line through a save.
    IniFile marks;
    // Only the mark at the very start belongs to the file. The one on a line of its own must not
    // be trimmed as a blank, or the line would be empty and lost on saving.
    marks.LoadFromText(bom + "[s]\r\n" + bom + "\r\nk=" + bom + "v\r\n");
    EXPECT_EQ(marks.ReadSectionLines("s"), (QStringList{QString(QChar(0xFEFF)), "k=" + QString(QChar(0xFEFF)) + "v"}));
    IniFile reread;
    reread.LoadFromText(marks.ToText());
    EXPECT_EQ(reread.ReadSectionLines("s"), marks.ReadSectionLines("s"));
    EXPECT_EQ(reread.ToText(), marks.ToText());
}
