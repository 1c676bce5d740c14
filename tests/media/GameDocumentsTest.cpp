/*
 * Checks how game documents are found, indexed and turned into text, using small data files
 * written into temporary folders. Folders come from the "historypath" line of ui.ini,
 * LoadGameDocumentFiles fills a GameDocumentFiles from them, and BuildGameDocuments joins that
 * with a list of checked kinds and a query for one game to give the lines and the position of each
 * heading. A load has to come before a build or a reload, and the temporary folder has to outlive
 * any reload. Link lines and web panel addresses are checked apart from this, as plain string
 * functions that need no files.
 */
#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorOptionFiles.h"
#include "media/documents/GameDocuments.h"
#include "media/documents/WebPanel.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ZV_TEST_DATA_DIR has to be a string literal, because it is joined to "/gamedocs/" at compile
// time. The closing slash matters: file names are appended to this directly.
const QString Fixtures = QStringLiteral(ZV_TEST_DATA_DIR "/gamedocs/");

// A documents folder made of the fixture files named (renamed as given), optionally in CR LF.
struct DocsFolder {
    // Deletes the folder and its files when the DocsFolder goes out of scope, so keep the
    // DocsFolder alive for as long as its files may be read again.
    QTemporaryDir dir;
    QString exe;
    DocsFolder(std::initializer_list<std::pair<const char *, const char *>> files, bool crlf = false)
    {
        // An empty file stands in for the emulator: its path tells the lookup which folder is
        // MAME's. Nothing here makes "dats" either, so WriteFile has to create missing parent
        // folders.
        exe = dir.path() + QStringLiteral("/mame");
        WriteFile(exe, "");
        for (const auto &[from, to] : files) {
            QByteArray data = ReadFile(Fixtures + QString::fromLatin1(from));
            // Expects fixtures stored with LF alone; one already in CR LF would end up with
            // "\r\r\n".
            if (crlf)
                data.replace("\n", "\r\n");
            WriteFile(dir.path() + QStringLiteral("/dats/") + QString::fromLatin1(to), data);
        }
    }
    // Each call loads from disk into a fresh object, so a test can change its copy without
    // touching another.
    GameDocumentFiles Load()
    {
        GameDocumentFiles files;
        LoadGameDocumentFiles(files, {dir.path() + QStringLiteral("/dats/")}, exe);
        return files;
    }
};

// Splitting an empty text gives a list of one empty string, not an empty list. "Nothing written"
// therefore compares equal to {""} here, and tests that must tell it from a single blank line look
// at text.Lines instead.
QStringList Lines(const GameDocumentText &text) { return text.PlainText().split(QLatin1Char('\n')); }

// An empty parent, driver or list means the game has none. A non-empty list makes it a
// software-list game, which is looked up under that list and not among the arcade sets.
GameDocumentQuery DocumentQueryOf(const char *set, const char *parent = "", const char *driver = "", const char *list = "")
{
    return {QString::fromLatin1(set), QString::fromLatin1(parent), QString::fromLatin1(driver), QString::fromLatin1(list)};
}

QList<GameDocumentEntry> Only(int kind) { return {GameDocumentEntry{kind, true}}; }

}   // namespace

// Every format, in LF and CR LF: the entry found for sets, parents, drivers and software
// lists, and the lines each kind writes under its heading.
TEST(GameDocuments, EachFormatFindsItsEntry)
{
    struct Case {
        const char *name;
        int kind;
        GameDocumentQuery game;
        QStringList expected;   // the lines after the heading
    };
    const QString history = QStringLiteral(" ---------- History Data ---------- ");
    // Most rows leave the parent empty, so the hit must come from the set's own name; "puckman"
    // with parent "pacman" shows the fallback, as its information is the parent's entry. In the
    // first row a good link becomes its caption followed by the full address, while the broken one
    // stays in the text as it was written.
    const Case cases[] = {
        {"history.xml by set", DocKindHistory, DocumentQueryOf("puckman", "pacman"),
         {history, "- TECHNICAL -", "Namco & Midway, 1980.",
          QStringLiteral("Read more here ") + HistorySiteAddress + "foo/bar.htm",
          "Broken <a href=\"nowhere", "", "- TRIVIA -"}},
        {"history.xml text on the <text> line, \"/>\" ending", DocKindHistory, DocumentQueryOf("galaga"), {history, "Galaga on one line."}},
        {"history.xml software list", DocKindHistory, DocumentQueryOf("smb", "", "", "nes"), {history, "Super Mario Bros. for the NES."}},
        {"history.xml unclosed text stops at its entry", DocKindHistory, DocumentQueryOf("openend"), {history, "A text that is never closed."}},
        {"info of a clone from its parent", DocKindInfo, DocumentQueryOf("puckman", "pacman"),
         {" ---------- Information Data ---------- ", "MAMEINFO.DAT v0.251", "Pac-Man information.",
          "Second information line.", ""}},
        {"info from messinfo when mameinfo lacks it", DocKindInfo, DocumentQueryOf("nes"),
         {" ---------- Information Data ---------- ", "MESSINFO.DAT v0.251", "NES system information."}},
        {"driver", DocKindDriverInfo, DocumentQueryOf("puckman", "pacman", "pacman.cpp"),
         {" ---------- Driver Data ---------- ", "MAMEINFO.DAT v0.251", "Driver notes of pacman.cpp."}},
        {"story ($story section)", DocKindStory, DocumentQueryOf("pacman"),
         {" ---------- Story Data ---------- ", "STORY.DAT v0.251", "PACMAN top scores", "1. ABC 3333360"}},
        {"game initialization of a clone", DocKindGameInit, DocumentQueryOf("puckman", "pacman"),
         {" ---------- Game Initialization ---------- ", "Hold the service switch at power-on."}},
        {"replay page from scores3.htm", DocKindReplayPage, DocumentQueryOf("pacman"),
         {" ---------- MAME Action Replay Page ---------- ", "MARP scores as of 2022-12-20",
          QStringLiteral("[ ") + ReplayPageSiteAddress + "r/pacman ]", "", " 1.     3333360", " 2.     3300000",
          " 3.     3200000"}},
    };
    for (bool crlf : {false, true}) {
        // Both generations of the history and replay files are put in the folder on purpose: the
        // two checks after loading mean something only while the older ones are there to be passed
        // over.
        DocsFolder folder({{"history.xml", "history.xml"}, {"mameinfo.dat", "mameinfo.dat"}, {"messinfo.dat", "messinfo.dat"},
                           {"story.dat", "story.dat"}, {"gameinit.dat", "gameinit.dat"}, {"scores3.htm", "scores3.htm"},
                           {"marp.dat", "marp.dat"}, {"history.dat", "history.dat"}},
                          crlf);
        const GameDocumentFiles files = folder.Load();
        // An ASSERT, since the expected lines come from the newer files and each row that uses
        // them would fail if the older one had been loaded.
        ASSERT_TRUE(files.HistoryIsXml()) << "history.xml is preferred over history.dat";
        ASSERT_TRUE(files.ReplayIsHtml()) << "scores3.htm is preferred over marp.dat";
        for (const Case &c : cases) {
            const GameDocumentText text = BuildGameDocuments(files, Only(c.kind), c.game);
            // The expected lines hold no "\r", so the CR LF round also proves that line ends are
            // stripped completely.
            EXPECT_EQ(Lines(text), c.expected) << c.name << (crlf ? " (CR LF)" : " (LF)");
            // HeadingLine is indexed by kind and holds a zero-based line number, or -1 for a kind
            // that wrote nothing.
            EXPECT_EQ(text.HeadingLine[size_t(c.kind)], 0) << c.name;
        }
    }
}

// history.dat and marp.dat, read when the newer files are absent: "$<list>=" entries for software
// lists, names found anywhere in the comma list, and only the lines after "$bio".
TEST(GameDocuments, OlderHistoryAndReplayFiles)
{
    DocsFolder folder({{"history.dat", "history.dat"}, {"marp.dat", "marp.dat"}});
    const GameDocumentFiles files = folder.Load();
    ASSERT_FALSE(files.HistoryIsXml());
    const QString heading = QStringLiteral(" ---------- History Data ---------- ");
    // The query has no parent, so the entry must be reached through its own list of names, and the
    // name is given in capitals.
    EXPECT_EQ(Lines(BuildGameDocuments(files, Only(DocKindHistory), DocumentQueryOf("PUCKMAN"))),
              (QStringList{heading, "", "Pac-Man history from the old file.",
                           QStringLiteral("See the page now ") + HistorySiteAddress + "games/pacman.htm", ""}));
    EXPECT_EQ(Lines(BuildGameDocuments(files, Only(DocKindHistory), DocumentQueryOf("smb", "", "", "nes"))),
              (QStringList{heading, "Super Mario Bros. from the old file."}));
    // The same set was found just above with the list "nes". Without the list nothing is written,
    // which Lines turns into one empty string.
    EXPECT_EQ(Lines(BuildGameDocuments(files, Only(DocKindHistory), DocumentQueryOf("smb"))), QStringList{""})
        << "a software entry is not an arcade entry";
    // The old replay file opens with a version line and has no site link, unlike the page built
    // from scores3.htm.
    EXPECT_EQ(Lines(BuildGameDocuments(files, Only(DocKindReplayPage), DocumentQueryOf("pacman"))),
              (QStringList{" ---------- MAME Action Replay Page ---------- ", "MARP.DAT v0.251", "1. XYZ 1000"}));
}

// Headings: none blank before the first, none doubled after an entry ending blank; kinds without
// an entry or without their section write nothing; a truncated file stops at its end; with every
// kind unchecked or no file, the "No .dat files" text.
TEST(GameDocuments, HeadingsMissingEntriesAndNoFiles)
{
    DocsFolder folder({{"history.xml", "history.xml"}, {"mameinfo.dat", "mameinfo.dat"}, {"gameinit.dat", "gameinit.dat"}});
    const GameDocumentFiles files = folder.Load();
    // The order of this list is the order of the sections in the text.
    const QList<GameDocumentEntry> infoThenInit = {{DocKindInfo, true}, {DocKindGameInit, true}};
    const GameDocumentText both = BuildGameDocuments(files, infoThenInit, DocumentQueryOf("pacman"));
    EXPECT_EQ(both.HeadingLine[DocKindInfo], 0);
    EXPECT_EQ(both.HeadingLine[DocKindGameInit], 5) << "the info entry ends with a blank line: no extra blank line";
    const GameDocumentText withGap = BuildGameDocuments(files, {{DocKindHistory, true}, {DocKindGameInit, true}}, DocumentQueryOf("galaga", "pacman"));
    EXPECT_EQ(Lines(withGap).at(2), QString()) << "a blank line before a heading that follows text";
    EXPECT_EQ(withGap.HeadingLine[DocKindGameInit], 3);

    // The file is loaded but gives nothing for this set, so the result is empty. The "No .dat
    // files" text is kept for the case where no file serves the kinds asked for.
    const GameDocumentText noSection = BuildGameDocuments(files, Only(DocKindInfo), DocumentQueryOf("nomame"));
    EXPECT_TRUE(noSection.Lines.empty());
    EXPECT_EQ(noSection.HeadingLine[DocKindInfo], -1);
    const GameDocumentText truncated = BuildGameDocuments(files, Only(DocKindInfo), DocumentQueryOf("truncated"));
    EXPECT_EQ(Lines(truncated).last(), "An entry that the file cuts off");
    // Other data files are loaded in this folder, yet the message appears: what counts is whether
    // a file for the requested kind is there.
    EXPECT_TRUE(BuildGameDocuments(files, Only(DocKindStory), DocumentQueryOf("pacman")).PlainText().startsWith(
        QStringLiteral("    No .dat files were found!")))
        << "story.dat is absent";
    EXPECT_TRUE(BuildGameDocuments(files, {{DocKindInfo, false}, {DocKindHistory, false}}, DocumentQueryOf("pacman"))
                    .PlainText().contains(QStringLiteral("No .dat files were found!")));
    EXPECT_TRUE(BuildGameDocuments(files, Only(DocKindInfo), DocumentQueryOf("smb", "", "", "nes"))
                    .PlainText().contains(QStringLiteral("No .dat files were found!")))
        << "a software-list game shows its history only";
}

// An entry that lacks its end stops where the next one begins ("$info=" lines in the information
// files, any "$...=" line in history.dat, "</entry>" in history.xml); an XML entry without a text
// shows nothing rather than the next entry's text.
TEST(GameDocuments, EntryWithoutItsEndStopsAtTheNext)
{
    const QString history = QStringLiteral(" ---------- History Data ---------- ");
    struct Case {
        const char *name;
        const char *file;
        QByteArray content;
        int kind;
        GameDocumentQuery game;
        QStringList expected;   // empty: nothing written
    };
    const QByteArray xmlHead = "<?xml version=\"1.0\"?>\n<history>\n";
    // In the first two rows the entry "first" has no "$end", so a reader that looked for that mark
    // alone would run on and add "Second." to the result. The "# MAMEINFO.DAT v1" line comes back
    // as the version line without its "# ", whereas the "## h" line of history.dat is not shown.
    const Case cases[] = {
        {"info", "mameinfo.dat", "# MAMEINFO.DAT v1\n$info=first\n$mame\nFirst.\n$info=second\n$mame\nSecond.\n$end\n",
         DocKindInfo, DocumentQueryOf("first"), {" ---------- Information Data ---------- ", "MAMEINFO.DAT v1", "First."}},
        {"history.dat", "history.dat", "## h\n$info=first\n$bio\nFirst.\n$nes=second\n$bio\nSecond.\n$end\n", DocKindHistory,
         DocumentQueryOf("first"), {history, "First."}},
        {"history.xml without a text", "history.xml",
         xmlHead + "<entry>\n<systems>\n<system name=\"first\" />\n</systems>\n</entry>\n"
                   "<entry>\n<systems>\n<system name=\"second\" />\n</systems>\n<text>\nSecond.\n</text>\n</entry>\n</history>\n",
         DocKindHistory, DocumentQueryOf("first"), {}},
        {"history.xml text closing with its entry", "history.xml",
         xmlHead + "<entry>\n<systems>\n<system name=\"first\" />\n</systems>\n<text>First.</text></entry>\n</history>\n",
         DocKindHistory, DocumentQueryOf("first"), {history, "First."}},
    };
    for (const Case &c : cases) {
        // A new folder for each row keeps one row's history.xml from being chosen over the next
        // row's history.dat.
        QTemporaryDir dir;
        const QString exe = dir.path() + QStringLiteral("/mame");
        WriteFile(exe, "");
        WriteFile(dir.path() + QStringLiteral("/dats/") + QString::fromLatin1(c.file), c.content);
        GameDocumentFiles files;
        LoadGameDocumentFiles(files, {dir.path() + QStringLiteral("/dats/")}, exe);
        const GameDocumentText text = BuildGameDocuments(files, Only(c.kind), c.game);
        // An empty expectation cannot go through Lines, which would return {""} and never equal an
        // empty list.
        if (c.expected.isEmpty())
            EXPECT_TRUE(text.Lines.empty()) << c.name << ": " << text.PlainText().toStdString();
        else
            EXPECT_EQ(Lines(text), c.expected) << c.name;
    }
}

// "historypath" of ui.ini: several folders, quotes, "." and relative folders; the key needs its
// blank; without ui.ini MAME's folder; file names matched without regard to case.
TEST(GameDocuments, HistoryPathFoldersAndLookup)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    const QString exe = root + QStringLiteral("mame");
    WriteFile(exe, "");
    // Stored with other capitals than the name asked for later. The path returned must carry the
    // spelling on disk, or it would not open on a case-sensitive file system.
    WriteFile(root + QStringLiteral("second/History.XML"), ReadFile(Fixtures + QStringLiteral("history.xml")));
    // Gives the first folder a file that is not the one wanted, so the search has to move on to
    // the second.
    WriteFile(root + QStringLiteral("first/story.dat"), "# x\n");
    const QString ui = root + QStringLiteral("ui.ini");
    WriteFile(ui, "historypath               \"first\";second;.\n");
    const QStringList folders = GameDocumentFolders(exe, ui);
    // Quotes are dropped, relative names are resolved against MAME's folder, "." becomes that
    // folder itself, and each result ends in a slash so that a file name can be appended.
    EXPECT_EQ(folders, (QStringList{root + "first/", root + "second/", root}));
    EXPECT_EQ(FindDocumentFile(folders, exe, QStringLiteral("history.xml")), root + QStringLiteral("second/History.XML"));
    // A path comes back even though no such file exists, so a result from FindDocumentFile is no
    // proof that the file is there.
    EXPECT_EQ(FindDocumentFile(folders, exe, QStringLiteral("marp.dat")), root + QStringLiteral("marp.dat"))
        << "a missing file is looked for in MAME's folder";
    WriteFile(ui, "historypath\n");
    // The "history" and "dats" folders are never created in this test: the list names the places
    // to search, whether or not they exist.
    const QStringList mameDefault{root + "history/", root + "dats/", root};
    EXPECT_EQ(GameDocumentFolders(exe, ui), mameDefault) << "the key without its blank is not recognised: MAME's default";
    EXPECT_EQ(GameDocumentFolders(exe, root + QStringLiteral("none.ini")), mameDefault) << "no ui.ini: MAME's default";

    // Found nothing: the text names the folders searched and the file naming them, with "/".
    GameDocumentFiles none;
    LoadGameDocumentFiles(none, mameDefault, exe);
    // Loading is given folders and not the ini file they came from, so the path that the message
    // quotes has to be set separately.
    none.UiIniFile = ui;
    const QString text = BuildGameDocuments(none, {{DocKindInfo, true}}, GameDocumentQuery{}).PlainText();
    EXPECT_TRUE(text.contains("No .dat files were found!")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"historypath\" entry in \"" + ui + "\"")) << text.toStdString();
    // Each folder stands on its own line, indented by four blanks, and the last may lack a line
    // end. Asking for the line end or the end of the text keeps MAME's folder from matching merely
    // as the start of its "history/" line.
    for (const QString &folder : mameDefault)
        EXPECT_TRUE(text.contains("    " + folder + "\n") || text.endsWith("    " + folder)) << folder.toStdString();
    EXPECT_FALSE(text.contains("mamedir") || text.contains('\\')) << text.toStdString();
}

// MAME on Linux keeps its ui.ini with its other option files ("$HOME/.mame/", "/etc/mame/"): the
// documents folders are read from there when MAME's own folder has none.
TEST(GameDocuments, UiIniFromMameOptionFolders)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/bin/mame");
    WriteFile(exe, "");
    const QString config = dir.path() + QStringLiteral("/config/");
    WriteFile(config + QStringLiteral("ui.ini"), "historypath               /somewhere/dats\n");
    // This setting lives outside the registry and the test's own objects. It is put back to an
    // empty list right after the lookup, so that later tests do not search a temporary folder that
    // is gone.
    SetLinuxMameConfigFolders({config});
    ArcadeEmulatorRegistry registry;
    const QString ui = GetMameUiIniFile(registry, 1, exe);
    SetLinuxMameConfigFolders({});
    EXPECT_EQ(ui, config + QStringLiteral("ui.ini"));
    // An absolute folder is taken as it stands, gets its closing slash and need not exist.
    EXPECT_EQ(GameDocumentFolders(exe, ui), QStringList{"/somewhere/dats/"});
}

// A datafile replaced while the program runs is read again; an unchanged one is kept.
TEST(GameDocuments, ChangedFileIsIndexedAgain)
{
    DocsFolder folder({{"gameinit.dat", "gameinit.dat"}});
    GameDocumentFiles files = folder.Load();
    // Nothing has been written since loading, so the reload reports no change.
    EXPECT_FALSE(ReloadChangedDocumentFiles(files));
    const QString path = folder.dir.path() + QStringLiteral("/dats/gameinit.dat");
    // The new content has galaga and drops pacman. Finding the first and missing the second shows
    // that the old index was replaced, not added to.
    WriteFile(path, "# GAMEINIT.DAT\n$info=galaga\n$mame\nNew entry.\n$end\n");
    EXPECT_TRUE(ReloadChangedDocumentFiles(files));
    EXPECT_EQ(Lines(BuildGameDocuments(files, Only(DocKindGameInit), DocumentQueryOf("galaga"))).last(), "New entry.");
    EXPECT_TRUE(BuildGameDocuments(files, Only(DocKindGameInit), DocumentQueryOf("pacman")).Lines.empty());
    // Emptied: still a loaded file, holding no entry.
    WriteFile(path, "");
    EXPECT_TRUE(ReloadChangedDocumentFiles(files));
    // Because the emptied file still counts as loaded, the build gives an empty text and not the
    // "No .dat files" message.
    EXPECT_TRUE(files.Slots[SlotGameInit].IsLoaded());
    EXPECT_TRUE(BuildGameDocuments(files, Only(DocKindGameInit), DocumentQueryOf("galaga")).Lines.empty());
}

// Link lines: the caption in place, the address built from the path; anything broken is no link.
TEST(GameDocuments, HistoryLinkLines)
{
    struct Case {
        const char *line;
        bool ok;
        const char *text;
        const char *address;
    };
    const QString site = QString::fromLatin1(HistorySiteAddress);
    const Case cases[] = {
        {"Read <a href=\"foo/bar.htm\">more</a> here", true, "Read more here", "foo/bar.htm"},
        {"<a href=\"https://example.org/x\">x</a>", true, "x", "https://example.org/x"},
        {"<a href=\"foo\">", false, "", ""},
        {"Broken <a href=\"nowhere", false, "", ""},
        {"<a href=\"\">caption</a>", false, "", ""},
    };
    for (const Case &c : cases) {
        QString text;
        QString address;
        EXPECT_EQ(ParseHistoryLinkLine(QString::fromLatin1(c.line), text, address), c.ok) << c.line;
        // The two output strings are compared for good links alone; nothing is promised here about
        // what they hold after a false return.
        if (c.ok) {
            EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.line;
            const QString expected = QString::fromLatin1(c.address);
            // A path gets the site's address put in front of it, with no separator added, while a
            // full https address passes through unchanged.
            EXPECT_EQ(address, expected.startsWith("https:") ? expected : site + expected) << c.line;
        }
    }
}

// The web panel's addresses: the set name (and list) percent-encoded into the templates, console
// games on the empty page, odd templates never breaking the formatting.
TEST(WebPanel, GameInfoAddresses)
{
    const QString game = QStringLiteral("https://db.example/gioco.php?game=%s");
    // Two values go in by position, the set first and then the list, so a template with the
    // placeholders swapped would produce wrong addresses.
    const QString soft = QStringLiteral("https://db.example/mess/gioco.php?game=%s&list=%s");
    struct Case {
        const char *name;
        QString gameTemplate;
        const char *set;
        const char *list;
        bool console;
        const char *expected;
    };
    // Just "%s" and "%%" are treated specially: "%d?%%=%s" with "pacman" gives "%d?%=pacman". An
    // arcade game supplies one value, so in "x%s%s%s" the first placeholder becomes "a" and the
    // other two vanish, giving "xa". In names a blank turns into "%20" and "&" into "%26", which
    // keeps the name from starting a new parameter.
    const Case cases[] = {
        {"arcade", game, "pacman", "", false, "https://db.example/gioco.php?game=pacman"},
        {"software list: set then list", soft, "smb", "nes", false, "https://db.example/mess/gioco.php?game=smb&list=nes"},
        {"console", game, "Mario (USA).zip", "", true, "about:blank"},
        {"encoded name", game, "a&b c", "", false, "https://db.example/gioco.php?game=a%26b%20c"},
        {"no %s", QStringLiteral("https://db.example/"), "pacman", "", false, "https://db.example/"},
        {"%d and %%", QStringLiteral("https://db.example/%d?%%=%s"), "pacman", "", false, "https://db.example/%d?%=pacman"},
        {"more %s than values", QStringLiteral("x%s%s%s"), "a", "", false, "xa"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GameInfoAddress(c.gameTemplate, soft, QString::fromLatin1(c.set), QString::fromLatin1(c.list), c.console),
                  QString::fromLatin1(c.expected))
            << c.name;
}

// MAME's folder is seldom the user's to write in: the user's own MAME folder ("$HOME/.mame/")
// holds the relative folders of "historypath" too, searched and named first.
TEST(GameDocuments, UsersOwnMameFolderComesFirst)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    const QString exe = root + QStringLiteral("games/mame");
    WriteFile(exe, "");
    // Lies outside MAME's folder, so the expected paths show which of the two bases a relative
    // entry was resolved against.
    const QString user = root + QStringLiteral("home/.mame/");
    const QString games = root + QStringLiteral("games/");
    struct Case {
        const char *historypath;
        QStringList expected;
    };
    // Relative entries are listed once under the user's folder and again under MAME's; absolute
    // ones appear once, in the second group. So "/srv/dats;history" gives the user's "history/",
    // then "/srv/dats/", then MAME's "history/", although the absolute folder was written first.
    const Case cases[] = {
        {"", {user + "history/", user + "dats/", user, games + "history/", games + "dats/", games}},
        {"\"history;dats;.\"", {user + "history/", user + "dats/", user, games + "history/", games + "dats/", games}},
        {"/srv/dats;history", {user + "history/", "/srv/dats/", games + "history/"}},
        {"/srv/dats", {"/srv/dats/"}},
    };
    const QString ui = root + QStringLiteral("ui.ini");
    for (const Case &c : cases) {
        // The blanks after the key are written even when the value is empty. The key is thus
        // recognised, and the empty value leads to the default folders.
        WriteFile(ui, QByteArray("historypath               ") + c.historypath + "\n");
        EXPECT_EQ(GameDocumentFolders(exe, ui, user), c.expected) << c.historypath;
    }
    // Depends on the table's last row: ui.ini still holds "/srv/dats" from the final round of the
    // loop.
    EXPECT_EQ(GameDocumentFolders(exe, ui, QString()), QStringList{"/srv/dats/"}) << "without a folder of the user's";

    // A file in the user's folder is found, and the text names the user's folders first.
    WriteFile(ui, "historypath               history;dats;.\n");
    const QStringList folders = GameDocumentFolders(exe, ui, user);
    WriteFile(user + QStringLiteral("dats/gameinit.dat"), "# GAMEINIT.DAT\n$info=galaga\n$mame\nFrom home.\n$end\n");
    // The user's "history/" comes earlier in the list but has no such file, so the search goes on
    // to "dats/".
    EXPECT_EQ(FindDocumentFile(folders, exe, QStringLiteral("gameinit.dat")), user + QStringLiteral("dats/gameinit.dat"));
    const QStringList lines = NoDatFilesLines(folders, ui);
    // Stops here if the list is short, as the next check reads index 2. Two lines of message come
    // before the first folder.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("    ") + user + QStringLiteral("history/")) << "the user's folders come first";
}
