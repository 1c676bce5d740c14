#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>

// Text operations shared by the readers of emulator output and datafiles. Those files are read
// as text lines, one element per line, never with an XML parser; texts are UTF-8 bytes.

// An element's or attribute's text as the lists store it: "&#10;" becomes a blank, tabs, line
// ends and blanks are trimmed from both ends, and the references "&#N;", "&#xH;", "&quot;",
// "&lt;", "&gt;", "&apos;", "&amp;" and "&nbsp;" are decoded once (a decoded "&" is not decoded
// again). A reference ends at ";" or at a blank, and that ending character goes with it. A
// numeric reference gives the UTF-8 of its whole code point; control characters, and numbers
// that do not convert, give a blank. Any other "&" stays as it stands.
QByteArray DecodeXmlText(QByteArrayView text);

// Removes the characters of `set` from both ends.
QByteArrayView TrimCharSet(QByteArrayView text, QByteArrayView set);
QString TrimCharSet(const QString &text, const QString &set);

// The text after the last "/" (the whole text when there is none).
QString ExtractLastUrlSegment(const QString &text);

// The value of an attribute: the text between the first name="  and the next double quote;
// empty when absent or not closed. A plain substring match, so an attribute whose name ends
// with `name` matches too when it comes first. This is the line-field reader of the text
// helpers returning a view into the line: the list readers call it several million times per
// emulator output, and a copy per call would cost more than the whole scan.
QByteArrayView XmlAttribute(QByteArrayView line, QByteArrayView name);
// True when the line holds name="  at all.
bool HasXmlAttribute(QByteArrayView line, QByteArrayView name);

// The text of an element written on one line: the characters after `openTag` (which the line
// starts with) up to the first `closeTag`, or to the end of the line when there is none.
QByteArrayView XmlElementText(QByteArrayView line, QByteArrayView openTag, QByteArrayView closeTag);

// ASCII lower case of a short text (the readers' "without regard to case" tests).
QByteArray AsciiLower(QByteArrayView text);
bool EqualsNoCase(QByteArrayView a, QByteArrayView b);

// A MAME status word: "good" 0, "imperfect" 1, "preliminary" 2 (any case); anything else or nothing 255.
quint8 MameStatusCode(QByteArrayView value);

// True when the line begins with the literal prefix. Millions of lines are tested against a few
// literal prefixes: a fixed-size comparison the compiler can inline.
template <size_t N>
inline bool LineStartsWith(QByteArrayView line, const char (&prefix)[N])
{
    return line.size() >= qsizetype(N - 1) && std::memcmp(line.data(), prefix, N - 1) == 0;
}
