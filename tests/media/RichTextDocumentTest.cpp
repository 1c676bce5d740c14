// Rich-text documents (the systems' usage rules) as the HTML the read-only views show.
#include "media/documents/RichTextDocument.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

// The HTML is compared character for character, so a change in the order of attributes or in the
// line break after a paragraph fails here even if it would look the same on screen.
TEST(RichTextDocument, TextFormattingAndLinks)
{
    struct Case {
        const char *what;
        QByteArray rtf;
        QString html;
    };
    const Case cases[] = {
        {"tables and info are left out",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}}{\info{\title T}}\f0 Hello\par World})", "Hello<br>\nWorld"},
        {"bold, italic and underline runs", R"({\rtf1 a {\b bold} \i it\i0  {\ul under}\ulnone  z})",
         "a <span style=\"font-weight:bold\">bold</span> <span style=\"font-style:italic\">it</span> "
         "<span style=\"text-decoration:underline\">under</span> z"},
        {"colours of the table", R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}x{\cf2 blue}\cf1 red})",
         "x<span style=\"color:#0000ff\">blue</span><span style=\"color:#ff0000\">red</span>"},
        {"Windows-1252 bytes, \\u with its stand-in, symbols and escapes",
         QByteArray(R"({\rtf1 caf\'e9 \'80 \u8364? \{x\} a\\b <&>\emdash})"),
         QString::fromUtf8("café € € {x} a\\b &lt;&amp;&gt;—")},
        {"a link field", R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "https://example.org/a?b=1"}}{\fldrslt{\ul site}}} now})",
         "see <a href=\"https://example.org/a?b=1\"><span style=\"text-decoration:underline\">site</span></a> now"},
        {"unknown ignorable destinations", R"({\rtf1 a{\*\generator Writer;}{\*\unknownthing zzz}b})", "ab"},
        {"a cut document ends its link", R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt cut)", "<a href=\"http://x\">cut</a>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RichTextToHtml(c.rtf), c.html) << c.what;
    EXPECT_EQ(DocumentBytesToHtml("<p>plain html</p>"), "<p>plain html</p>") << "what is not rich text stays as it is";
    // White space before the opening brace must not hide that the data is rich text.
    EXPECT_EQ(DocumentBytesToHtml(" \r\n{\\rtf1 x}"), "x");
}

TEST(RichTextDocument, TheShippedUsageRulesRead)
{
    // Systems 39, 49, 56 share "Commodore 64", 48 reads "Atari 800", the others their own name.
    const QString folder = QStringLiteral(ZV_TEST_DATA_DIR "/../../data/docs/console_computer/special_rules/");
    for (const char *name : {"Commodore 64", "Atari 800", "Amiga", "Apple II", "Amstrad CPC"}) {
        QFile file(folder + QString::fromLatin1(name) + ".rtf");
        // Stops the whole test at the first file that does not open, so the names after it go
        // unchecked.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QTextDocument doc;
        // Letting QTextDocument read the HTML resolves tags and entities, so the checks see the
        // text as a reader would.
        doc.setHtml(DocumentBytesToHtml(file.readAll()));
        const QString text = doc.toPlainText();
        // Compares just the first five characters, for example "Commo" for "Commodore 64", which
        // leaves the rest of the heading free.
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(name).left(5))) << name << ": " << text.left(60).toStdString();
        // A backslash or brace in the plain text means that the converter passed RTF syntax
        // through as content. The shipped rules therefore cannot use these characters as ordinary
        // text.
        EXPECT_FALSE(text.contains('\\')) << name << ": a control word shows as text";
        EXPECT_FALSE(text.contains('{')) << name;
    }
}

// The Commodore 64 rules name every form of VICE's executable that the multi-disk start takes: the
// four names in any case, with or without ".exe", or a launcher script of those names.
TEST(RichTextDocument, TheCommodoreRulesNameTheLauncherScriptsTheyTake)
{
    QFile file(QStringLiteral(ZV_TEST_DATA_DIR "/../../data/docs/console_computer/special_rules/Commodore 64.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    doc.setHtml(DocumentBytesToHtml(file.readAll()));
    // Folds line breaks and runs of spaces into single spaces, so the phrases match however the
    // document wraps them.
    const QString text = doc.toPlainText().simplified();
    // These phrases have to stand in the document word for word; rewording the rules means
    // changing them here too.
    for (const char *said : {"x64, x64sc, x128 or x64dtv (in any case), with or without .exe",
                             "or be a launcher script of one of these names ending in .sh, .bat or .cmd (x64sc.sh, for example)"})
        EXPECT_TRUE(text.contains(QLatin1String(said))) << said << "\n" << text.toStdString();
}
