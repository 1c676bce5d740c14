#include "catalogue/XmlText.h"

#include <cstring>

namespace {

// The longest reference worth converting; anything longer is not a number of ours.
constexpr qsizetype MaxNumberDigits = 10;

void AppendCodePoint(QByteArray &out, quint32 cp)
{
    // Control characters would break the one-line list formats; a blank keeps the spacing.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        out += ' ';
        return;
    }
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

// "#65" or "#x41" (after the "&"): the code point, or -1 when it does not convert.
qint64 NumericReference(QByteArrayView body)
{
    QByteArrayView digits = body.sliced(1);
    int base = 10;
    if (!digits.isEmpty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits = digits.sliced(1);
    }
    if (digits.isEmpty() || digits.size() > MaxNumberDigits)
        return -1;
    qint64 value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        value = value * base + d;
    }
    return value;
}

const char *NamedReference(QByteArrayView name)
{
    static const struct {
        const char *name;
        const char *text;
    } names[] = {{"quot", "\""}, {"lt", "<"}, {"gt", ">"}, {"apos", "'"}, {"amp", "&"}, {"nbsp", " "}};
    for (const auto &n : names)
        if (name == QByteArrayView(n.name))
            return n.text;
    return nullptr;
}

}   // namespace

QByteArrayView TrimCharSet(QByteArrayView text, QByteArrayView set)
{
    qsizetype from = 0, to = text.size();
    while (from < to && set.contains(text[from]))
        ++from;
    while (to > from && set.contains(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString TrimCharSet(const QString &text, const QString &set)
{
    qsizetype from = 0, to = text.size();
    while (from < to && set.contains(text[from]))
        ++from;
    while (to > from && set.contains(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QByteArray DecodeXmlText(QByteArrayView text)
{
    QByteArray replaced;
    if (text.contains(QByteArrayView("&#10;"))) {
        replaced = text.toByteArray();
        replaced.replace("&#10;", " ");
        text = replaced;
    }
    const QByteArrayView s = TrimCharSet(text, QByteArrayView("\t\n\r "));
    if (!s.contains('&'))
        return s.toByteArray();

    QByteArray out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && s[end] != ' ' && s[end] != ';')
            ++end;
        const QByteArrayView body = s.sliced(i + 1, end - i - 1);
        const qsizetype next = end < n ? end + 1 : end;   // the ";" or blank goes with it
        if (body.startsWith('#')) {
            // A number beyond 32 bits must not wrap into a character: it does not convert.
            const qint64 cp = NumericReference(body);
            AppendCodePoint(out, cp < 0 || cp > 0xffffffffll ? 0 : quint32(cp));
            i = next;
        } else if (const char *decoded = NamedReference(body)) {
            out += decoded;
            i = next;
        } else {
            out += '&';
            ++i;
        }
    }
    return out;
}

QString ExtractLastUrlSegment(const QString &text)
{
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.mid(slash + 1);
}

namespace {

// Where name=" first occurs in the line, or -1. The first place where the name is followed by
// =" is the first place where an =" is preceded by the name, and a line holds only a few "=":
// they are found with memchr and checked, which costs less than a substring search on lines as
// short as these. The readers ask this several million times per output.
qsizetype FindAttribute(QByteArrayView line, QByteArrayView name)
{
    const char *const data = line.data();
    const qsizetype size = line.size();
    const qsizetype n = name.size();
    for (qsizetype from = n; from < size;) {
        const void *hit = std::memchr(data + from, '=', size_t(size - from));
        if (!hit)
            return -1;
        const qsizetype eq = static_cast<const char *>(hit) - data;
        if (eq + 1 < size && data[eq + 1] == '"' && std::memcmp(data + eq - n, name.data(), size_t(n)) == 0)
            return eq - n;
        from = eq + 1;
    }
    return -1;
}

}   // namespace

QByteArrayView XmlAttribute(QByteArrayView line, QByteArrayView name)
{
    const qsizetype at = FindAttribute(line, name);
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 2;
    const void *close = std::memchr(line.data() + start, '"', size_t(line.size() - start));
    if (!close)
        return {};
    return line.sliced(start, static_cast<const char *>(close) - (line.data() + start));
}

bool HasXmlAttribute(QByteArrayView line, QByteArrayView name)
{
    return FindAttribute(line, name) >= 0;
}

QByteArrayView XmlElementText(QByteArrayView line, QByteArrayView openTag, QByteArrayView closeTag)
{
    if (!line.startsWith(openTag))
        return {};
    const QByteArrayView rest = line.sliced(openTag.size());
    const qsizetype close = rest.indexOf(closeTag);
    return close < 0 ? rest : rest.first(close);
}

QByteArray AsciiLower(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return out;
}

bool EqualsNoCase(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

quint8 MameStatusCode(QByteArrayView value)
{
    if (EqualsNoCase(value, "good"))
        return 0;
    if (EqualsNoCase(value, "imperfect"))
        return 1;
    if (EqualsNoCase(value, "preliminary"))
        return 2;
    return 255;
}

