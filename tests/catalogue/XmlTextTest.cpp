#include "catalogue/XmlText.h"

#include <gtest/gtest.h>

TEST(XmlText, DecodeXmlTextCases)
{
    const struct {
        QByteArray in, out;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&amp;lt;", "&lt;"},                      // one level only
        {"A &#x41;", "A A"},
        {"A &#X41;B", "A AB"},
        {"&#65;&#66;", "AB"},
        {"R & D", "R & D"},
        {"R&D", "R&D"},
        {"&quot;Hi&quot; &apos;x&apos; &lt;b&gt; a&nbsp;b", "\"Hi\" 'x' <b> a b"},
        {"Tom &amp Jerry", "Tom &Jerry"},          // a blank ends a reference and goes with it
        {"line&#10;break", "line break"},
        {"\t \r\n  padded \n", "padded"},
        {"&#10;x&#10;", "x"},
        {"&#zz;", " "},                            // a number that does not convert
        {"&#;x", " x"},
        {"&#13;", " "},                            // control characters become blanks
        {"caf&#233;", "caf\xc3\xa9"},              // the whole code point, as UTF-8
        {"&#x2019;s", "\xe2\x80\x99s"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
        {"&#xD800;", " "},
        {"&#x100000041;B", " B"},                  // beyond 32 bits: does not convert, never wraps
        {"&#4294967361;B", " B"},
        {"&#xFFFFFFFF;", " "},
        {"Pok\xc3\xa9mon &amp; \xe3\x83\x9d", "Pok\xc3\xa9mon & \xe3\x83\x9d"},   // UTF-8 passes whole
        {"&unknown; &", "&unknown; &"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeXmlText(c.in), c.out) << c.in.toStdString();
}

TEST(XmlText, AttributesElementTextAndTrims)
{
    const QByteArrayView line = R"(<rom name="a.bin" merge="b.bin" size="1024" crc="abc" filename="x"/>)";
    EXPECT_EQ(XmlAttribute(line, "name"), "a.bin");
    EXPECT_EQ(XmlAttribute(line, "size"), "1024");
    EXPECT_EQ(XmlAttribute(line, "sha1"), "");
    EXPECT_TRUE(HasXmlAttribute(line, "crc"));
    EXPECT_FALSE(HasXmlAttribute(line, "sha1"));
    // A plain substring match: an attribute ending in the name matches when it comes first.
    EXPECT_EQ(XmlAttribute(R"(<x filename="f" name="n"/>)", "name"), "f");
    EXPECT_EQ(XmlAttribute(R"(<x name="unclosed/>)", "name"), "");
    EXPECT_EQ(XmlElementText("<description>Pac &amp; Pal</description>", "<description>", "</description>"), "Pac &amp; Pal");
    EXPECT_EQ(XmlElementText("<year>19??", "<year>", "</year>"), "19??");
    EXPECT_EQ(TrimCharSet(QByteArrayView("--a-b--"), "-"), "a-b");
    EXPECT_EQ(TrimCharSet(QStringLiteral("xxaxx"), QStringLiteral("x")), "a");
    EXPECT_EQ(ExtractLastUrlSegment(QStringLiteral("http://a/b/c.zip")), "c.zip");
    EXPECT_EQ(ExtractLastUrlSegment(QStringLiteral("plain")), "plain");
    EXPECT_EQ(ExtractLastUrlSegment(QString()), "");
}
