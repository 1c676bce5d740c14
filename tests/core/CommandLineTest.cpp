/*
 * Checks how a command line text is split into arguments, how placeholders in a template are
 * filled in, and how a list is joined back into text. Values go in without being split again, so
 * spaces and quotes in a file name stay inside one argument. Joining has to quote whatever
 * splitting would otherwise break up or lose.
 */
#include "core/CommandLine.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CommandLine, SplitsWithOneRule)
{
    struct Case { const char *text; QStringList expected; };
    // A backslash before a quote escapes it, but before the other characters in these rows it is
    // kept, so Windows paths survive. Quotes may also open in mid-argument: ab"c d"e is one
    // argument.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"-a  -b\t-c", {"-a", "-b", "-c"}},
        {R"("/roms/My Game.zip" -x)", {"/roms/My Game.zip", "-x"}},
        {R"(-name "a \"quoted\" word")", {"-name", R"(a "quoted" word)"}},
        {R"("" x)", {"", "x"}},
        {R"(ab"c d"e)", {"abc de"}},
        {R"(C:\Games\mame.exe "D:\a b\x")", {R"(C:\Games\mame.exe)", R"(D:\a b\x)"}},
        {R"("unclosed arg)", {"unclosed arg"}},
        {"nes\\smb", {"nes\\smb"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitCommandLine(QString(c.text)), c.expected) << c.text;
}

TEST(CommandLine, PlaceholdersStayInsideTheirArgument)
{
    struct Case { const char *templ; QString value; QStringList expected; };
    const Case cases[] = {
        {"-cart %s", "/roms/a b.nes", {"-cart", "/roms/a b.nes"}},
        {"-cart %s", "x;rm -rf $HOME", {"-cart", "x;rm -rf $HOME"}},
        {"-cart %s", "it's \"q\"", {"-cart", "it's \"q\""}},
        {"-cart \"%s\" -v", "", {"-cart", "-v"}},    // an argument emptied by a missing value is dropped
        {"\"\" %s", "v", {"", "v"}},              // an empty argument of the template is kept
        {"--file=%s.zip", "%1", {"--file=%1.zip"}},   // a value is not substituted again
        {"<game> %10 %1", "g", {"g", "ten", "g"}},
    };
    for (const Case &c : cases) {
        // %1 stands before %10 in this list, yet %10 must give "ten" and not "g0", so list order
        // alone must not decide which placeholder matches.
        const QStringList args = BuildArguments(QString(c.templ),
            {{"%s", c.value}, {"<game>", c.value}, {"%1", c.value}, {"%10", "ten"}});
        EXPECT_EQ(args, c.expected) << c.templ << " with " << c.value.toStdString();
    }
    EXPECT_EQ(SubstitutePlaceholders({"%ROM%"}, {{"%rom%", "x"}}, Qt::CaseInsensitive), QStringList{"x"});
}

TEST(CommandLine, JoinedFormReadsBackAsTheSameArguments)
{
    // The empty argument survives only if it is written as a pair of quotes; $HOME;x needs none,
    // because splitting treats $ and ; as plain characters.
    const QStringList args = {"-rompath", "/a b/roms", "", R"(say "hi")", "plain", "$HOME;x"};
    const QString joined = JoinCommandLine("/usr/games/mame", args);
    EXPECT_EQ(joined, QStringLiteral(R"(/usr/games/mame -rompath "/a b/roms" "" "say \"hi\"" plain $HOME;x)"));
    EXPECT_EQ(SplitCommandLine(joined), QStringList{"/usr/games/mame"} + args);
}
