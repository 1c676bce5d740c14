/*
 * Implements stateless helpers that search, cut up, replace and format text. Most lookups are
 * written once as a template over the view type; thin overloads for bytes and decoded text build
 * the search string, such as a bracketed tag or a name with its blank, and pass it on. The
 * templates work on 0-based views of the caller's text and copy only the piece they return, so
 * results stay valid after the line is gone. The formatters and the key=value reader build on the
 * small local helpers, the shared decoder and the line splitter.
 */
#include "core/TextHelpers.h"

#include "core/DosDateTime.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "platform/NaturalCompare.h"

#include <QDateTime>
#include <QFile>

namespace {
// The two families share one implementation over the view type.
QByteArray Own(QByteArrayView v) { return v.toByteArray(); }
// The return type of this overload pair also tells the templates which owning type to give back,
// through decltype(Own(line)).
QString Own(QStringView v) { return v.toString(); }

// Going through uchar keeps a byte such as 0xE9 at 233 where char is signed; converted directly it
// would become a huge uint.
inline uint CodeOf(char c) { return uchar(c); }
inline uint CodeOf(QChar c) { return c.unicode(); }

// Trims blanks and control characters, as the option files expect.
template <typename View>
View TrimView(View v)
{
    // Both loops stop when b meets e, so a text of blanks alone gives an empty view. For "  ab "
    // they end at b = 2 and e = 4. The result still points into the caller's text.
    qsizetype b = 0, e = v.size();
    while (b < e && CodeOf(v[b]) <= 0x20u)
        ++b;
    while (e > b && CodeOf(v[e - 1]) <= 0x20u)
        --e;
    return v.sliced(b, e - b);
}

template <typename View>
qsizetype FindFrom(View pattern, View text, qsizetype offset)
{
    if (pattern.isEmpty() || text.isEmpty() || offset < 1)
        return 0;
    // Offset is 1-based: with a text of 5 and a pattern of 2, offset 4 still fits (3 + 2 = 5) and
    // offset 5 does not.
    if (offset - 1 + pattern.size() > text.size())
        return 0;
    const qsizetype at = text.indexOf(pattern, offset - 1);
    return at < 0 ? 0 : at + 1;
}

// Expects open to be the complete "<tag>". The search for the end starts behind it, so a "/>"
// earlier in the line is ignored: in "<a>x/>" the value starts at 3, ends at 4 and is "x".
template <typename View>
auto TagValue(View line, View open)
{
    using Owned = decltype(Own(line));
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return Owned();
    const qsizetype valueStart = start + open.size();
    static constexpr char closeText[] = "/>";
    qsizetype end;
    // The closing text is a char literal, so each view type needs its own wrapper; the branch not
    // taken is discarded for that instantiation.
    if constexpr (std::is_same_v<View, QByteArrayView>)
        end = line.indexOf(QByteArrayView(closeText), valueStart);
    else
        end = line.indexOf(QLatin1StringView(closeText), valueStart);
    if (end < 0)
        return Owned();
    return Own(line.sliced(valueStart, end - valueStart));
}

template <typename View>
auto AttributeValue(View line, View open)
{
    using Owned = decltype(Own(line));
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return Owned();
    const qsizetype valueStart = start + open.size();
    // The cast yields a char for byte lines and a QChar for decoded ones, so one search serves
    // both.
    const qsizetype end = line.indexOf(decltype(line[0])('"'), valueStart);
    if (end < 0)
        return Owned();
    return Own(line.sliced(valueStart, end - valueStart));
}

template <typename View>
auto FieldAfterName(View line, View nameAndBlank, View stop)
{
    using Owned = decltype(Own(line));
    const qsizetype start = line.indexOf(nameAndBlank);
    if (start < 0)
        return Owned();
    const qsizetype valueStart = start + nameAndBlank.size();
    // A stop that is not found falls through to the end of the line, just like an unusable one.
    // With "size 12 crc", the name "size" and a blank as stop, the value runs from 5 to 7 and is
    // "12". The value is not trimmed.
    qsizetype end = -1;
    if (stop.size() == 1)
        end = line.indexOf(stop[0], valueStart);
    if (end < 0)
        end = line.size();
    return Own(line.sliced(valueStart, end - valueStart));
}

template <typename View>
auto OptionName(View line)
{
    using Owned = decltype(Own(line));
    if (line.isEmpty() || CodeOf(line[0]) == '#')
        return Owned();
    // Only a space separates name and value, not a tab. A line that starts with a space gives an
    // empty name.
    const qsizetype blank = line.indexOf(decltype(line[0])(' '));
    return blank < 0 ? Owned() : Own(line.first(blank));
}

template <typename View>
auto OptionValue(View line)
{
    using Owned = decltype(Own(line));
    const qsizetype blank = line.indexOf(decltype(line[0])(' '));
    // Trimming removes extra blanks between name and value but keeps inner ones: "key   a b "
    // gives "a b".
    return blank < 0 ? Owned() : Own(TrimView(line.sliced(blank + 1)));
}

template <typename View>
auto Unquote(View text)
{
    if (!text.isEmpty() && CodeOf(text[0]) == '"')
        text = text.sliced(1);
    // The text must be tested for emptiness again: a lone quote was removed by the step above, and
    // indexing size - 1 would then be out of range.
    if (!text.isEmpty() && CodeOf(text[text.size() - 1]) == '"')
        text = text.chopped(1);
    return Own(text);
}

// Shifts the 26 letters starting at from to the same place after to: 'C' is 67 - 65 + 97 = 99,
// 'c'. The length never changes, so positions found in the result also hold for the original.
template <typename Owned, typename View>
Owned ChangeAsciiCase(View text, char from, char to)
{
    Owned out = Own(text);
    for (auto &c : out) {
        const uint u = CodeOf(c);
        if (u >= uint(from) && u <= uint(from + 25))
            c = decltype(text[0])(char(u - uint(from) + uint(to)));
    }
    return out;
}

// A null character stands for the start or end of the text. The underscore is punctuation in
// Unicode and therefore a boundary; letters and digits are not.
bool IsWordBoundary(QChar c)
{
    return c.isNull() || c.isSpace() || c.isPunct() || c.isSymbol();
}

// Two is a minimum width: 7 gives "07", while 123 keeps its three digits.
QString TwoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString ByteSizeNumber(double value, int decimals)
{
    // The "#.##" / "#" picture: no trailing zeros, no leading zero before the point.
    QString s = QString::number(value, 'f', decimals);
    // Zeros may be cut only behind a decimal point; without this test "700" would shrink to "7".
    // "1.50" becomes "1.5" and "2.00" becomes "2".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // Turns "0.5" into ".5".
    if (s.startsWith(QLatin1String("0")))
        s.remove(0, 1);
    return s;
}
}

qsizetype FindTextFrom(QByteArrayView pattern, QByteArrayView text, qsizetype offset)
{
    return FindFrom(pattern, text, offset);
}

qsizetype FindTextFrom(const QString &pattern, QStringView text, qsizetype offset)
{
    // The explicit view gives both arguments the same type, which the template needs to deduce
    // View.
    return FindFrom(QStringView(pattern), text, offset);
}

qsizetype FindWideTextFrom(QStringView pattern, QStringView text)
{
    return FindFrom(pattern, text, 1);
}

bool StartsWithText(QByteArrayView text, QByteArrayView prefix)
{
    return text.startsWith(prefix);
}

bool StartsWithText(QStringView text, const QString &prefix)
{
    return text.startsWith(prefix);
}

qsizetype LastCharPos(QByteArrayView text, char c)
{
    const qsizetype at = text.lastIndexOf(c);
    return at < 0 ? -1 : at + 1;
}

qsizetype LastCharPos(QStringView text, QChar c)
{
    const qsizetype at = text.lastIndexOf(c);
    return at < 0 ? -1 : at + 1;
}

int CompareNatural(QStringView a, QStringView b)
{
    // Empty texts are settled here, so the platform comparison below is reached only with two
    // non-empty ones.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    return StrCmpLogical(a, b);
}

int CompareInt64(qint64 a, qint64 b)
{
    // Compares instead of subtracting, because the difference of two distant values could
    // overflow. 5 and 9 give 0 - 1 = -1.
    return (a > b) - (a < b);
}

bool IsAssigned(QByteArrayView text) { return !text.isEmpty(); }
bool IsAssigned(QStringView text) { return !text.isEmpty(); }

bool IsNonEmptyAndDifferent(QByteArrayView a, QByteArrayView b)
{
    // Not symmetrical: an empty a gives false even when b has text.
    return !a.isEmpty() && a != b;
}

bool IsNonEmptyAndDifferent(QStringView a, const QString &b)
{
    return !a.isEmpty() && a != b;
}

QByteArray FastLowerCase(QByteArrayView text) { return ChangeAsciiCase<QByteArray>(text, 'A', 'a'); }
QByteArray FastUpperCase(QByteArrayView text) { return ChangeAsciiCase<QByteArray>(text, 'a', 'A'); }
QString FastLowerCase(QStringView text) { return ChangeAsciiCase<QString>(text, 'A', 'a'); }
QString FastUpperCase(QStringView text) { return ChangeAsciiCase<QString>(text, 'a', 'A'); }

QByteArray UnquoteText(QByteArrayView text) { return Unquote(text); }
QString UnquoteText(QStringView text) { return Unquote(text); }

QString ShortenPath(QStringView path, qsizetype maxLength)
{
    if (path.size() <= maxLength)
        return path.toString();
    // Either slash counts, whichever comes last. Without one sep is -1, and the whole path is
    // taken as the file name.
    const qsizetype sep = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView fileName = path.sliced(sep + 1);
    // The clamp keeps the count from going negative when the file name alone exceeds the limit.
    // "C:/roms/mame/pacman.zip" with a limit of 16 keeps 16 - 10 = 6 characters and gives
    // "C:/rom.../pacman.zip"; the four characters of ".../" come on top of the limit.
    const qsizetype keep = std::clamp<qsizetype>(maxLength - fileName.size(), 0, path.size());
    return path.first(keep).toString() + QLatin1String(".../") + fileName.toString();
}

qsizetype WideByteLength(QStringView text)
{
    // Counts two bytes for each UTF-16 unit, so a character outside the basic plane counts four;
    // no terminator is included.
    return text.size() * 2;
}

QString ReplaceWideText(QStringView text, QStringView oldPattern, QStringView newText,
                        bool wholeWord, int flags)
{
    // An empty pattern would match at every position without moving pos forward, and the loop
    // below could run forever.
    if (oldPattern.isEmpty())
        return text.toString();
    // Case-insensitive search works on the text itself, so positions never shift the way they
    // would on an upper-cased copy whose length changed ("ß" becoming "SS").
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(oldPattern, pos, cs);
        if (at < 0)
            break;
        const qsizetype end = at + oldPattern.size();
        if (wholeWord) {
            // When the match starts right at pos, the character before it is the last one written,
            // which may come from newText. Replacing every whole-word "." in ".." by "x" gives
            // "x.": the second dot now follows a letter.
            const QChar before = at > pos ? text[at - 1] : (result.isEmpty() ? QChar() : result.back());
            const QChar after = end < text.size() ? text[end] : QChar();
            if (!IsWordBoundary(before) || !IsWordBoundary(after)) {
                // A rejected occurrence is copied and skipped as a whole. It does not use up the
                // single replacement made without rfReplaceAll, since the flag is tested only
                // after an accepted one.
                result += text.sliced(pos, end - pos);
                pos = end;
                continue;
            }
        }
        result += text.sliced(pos, at - pos);
        result += newText;
        pos = end;
        if (!(flags & rfReplaceAll))
            break;
    }
    // Adds what follows the last handled occurrence, or the whole text when nothing matched.
    result += text.sliced(pos);
    return result;
}

QByteArray GetLineOptionName(QByteArrayView line) { return OptionName(line); }
QString GetLineOptionName(QStringView line) { return OptionName(line); }
QByteArray GetLineOptionValue(QByteArrayView line) { return OptionValue(line); }
QString GetLineOptionValue(QStringView line) { return OptionValue(line); }

QByteArray GetTagValue(QByteArrayView line, QByteArrayView tag)
{
    QByteArray open;
    open.reserve(tag.size() + 2);
    open += '<';
    open += tag;
    open += '>';
    // The view refers to the local open, which is fine because TagValue returns an owned copy.
    return TagValue(line, QByteArrayView(open));
}

QString GetTagValue(QStringView line, const QString &tag)
{
    const QString open = u'<' + tag + u'>';
    return TagValue(line, QStringView(open));
}

QByteArray GetAttributeValue(QByteArrayView line, QByteArrayView name)
{
    QByteArray open = name.toByteArray();
    open += "=\"";
    return AttributeValue(line, QByteArrayView(open));
}

QString GetAttributeValue(QStringView line, const QString &name)
{
    const QString open = name + QLatin1String("=\"");
    return AttributeValue(line, QStringView(open));
}

QByteArray GetFieldAfterName(QByteArrayView line, QByteArrayView name, QByteArrayView stop)
{
    QByteArray nameAndBlank = name.toByteArray();
    nameAndBlank += ' ';
    return FieldAfterName(line, QByteArrayView(nameAndBlank), stop);
}

QString GetFieldAfterName(QStringView line, const QString &name, const QString &stop)
{
    const QString nameAndBlank = name + u' ';
    return FieldAfterName(line, QStringView(nameAndBlank), QStringView(stop));
}

bool IsNameInCommaList(QStringView name, QStringView line, qsizetype prefixLength)
{
    // Skips the prefix and one separator. In "clones pacman, puckman" with a prefix length of 6
    // the first item starts at index 7.
    const qsizetype first = prefixLength + 1;   // position prefixLength + 2, 0-based
    if (first < 0 || first >= line.size())
        return false;
    qsizetype itemStart = first;
    for (qsizetype i = first; i < line.size(); ++i) {
        const bool comma = line[i] == u',';
        const bool last = i == line.size() - 1;
        if (!comma && !last)
            continue;
        // A comma is left out of the item, but the line's last character belongs to it. Without
        // this distinction the final item would lose a letter.
        const qsizetype itemEnd = comma ? i : i + 1;
        if (TrimView(line.sliced(itemStart, itemEnd - itemStart)).compare(name, Qt::CaseInsensitive) == 0)
            return true;
        itemStart = i + 1;
    }
    return false;
}

QString FormatByteSize(int unit, bool shortForm, double value)
{
    QString unitText = unit == 0 ? QStringLiteral("B") : QStringLiteral("b");
    if (!shortForm)
        unitText += unit == 0 ? QLatin1String("ytes") : QLatin1String("its");
    if (value <= 0)
        return QLatin1String("0 ") + unitText;
    static constexpr double kGiga = 1073741824.0, kMega = 1048576.0, kKilo = 1024.0;
    QString letter;
    // The largest unit is tested first and only one division is made. 1536 bytes become 1.5 with
    // "K", and sizes beyond the giga range stay in G, such as 1024 G.
    if (value >= kGiga) { value /= kGiga; letter = QStringLiteral("G"); }
    else if (value >= kMega) { value /= kMega; letter = QStringLiteral("M"); }
    else if (value >= kKilo) { value /= kKilo; letter = QStringLiteral("K"); }
    return ByteSizeNumber(value, unit == 0 ? 2 : 0) + u' ' + letter + unitText;
}

QString FormatDuration(int mode, bool hoursAndMinutesOnly, qint64 milliseconds)
{
    if (mode != 0 && mode != 1)
        return QString();
    // Negative durations count as zero, and fractions of a second are cut off, not rounded.
    const qint64 totalSeconds = std::max<qint64>(milliseconds, 0) / 1000;
    const qint64 days = totalSeconds / 86400;
    const qint64 hours = totalSeconds % 86400 / 3600;
    const qint64 minutes = totalSeconds % 3600 / 60;
    const qint64 seconds = totalSeconds % 60;
    // Minutes are those within the hour, and hours are not shown here: 3725 seconds give "02:05",
    // where mode 1 gives "01:02:05".
    if (mode == 0)
        return TwoDigits(minutes) + u':' + TwoDigits(seconds);
    QString out;
    // Hours are already reduced to the current day, so the days must be added separately: 90061
    // seconds give "1 day, 01:01:01".
    if (days > 0)
        out = QString::number(days) + (days == 1 ? QLatin1String(" day, ") : QLatin1String(" days, "));
    out += TwoDigits(hours) + u':' + TwoDigits(minutes);
    if (!hoursAndMinutesOnly)
        out += u':' + TwoDigits(seconds);
    return out;
}

QString FormatFileDate(qint32 dosDateTime, int clock, int seconds, const QLocale &locale)
{
    if (dosDateTime == -1 || (clock != 0 && clock != 1) || (seconds != 0 && seconds != 1))
        return QString();
    const QDateTime dt = FileDateToDateTime(dosDateTime);
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out = locale.monthName(d.month(), QLocale::ShortFormat) + u'/' + TwoDigits(d.day()) + u'/'
                  + QString::number(d.year()) + u' ';
    int hour = t.hour();
    if (clock == 0) {
        // Maps 0 and 12 to 12, and 13 to 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    out += TwoDigits(hour) + u':' + TwoDigits(t.minute());
    if (seconds == 0)
        out += u':' + TwoDigits(t.second());
    // Uses the original hour, since the local one has been folded to 1..12 and no longer tells
    // morning from afternoon. 13:05:09 becomes "01:05:09 PM".
    if (clock == 0)
        out += t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM");
    return out;
}

QString WithVersion(const QString &name, const QString &version)
{
    return version.isEmpty() ? name : name + QStringLiteral(" v") + version;
}

QString FormatFileDateOnly(qint32 dosDateTime, bool parenthesised, const QLocale &locale)
{
    if (dosDateTime == -1)
        return QString();
    const QDateTime dt = FileDateToDateTime(dosDateTime);
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QString month = locale.monthName(d.month(), QLocale::ShortFormat);
    if (parenthesised)
        return u'(' + month + u' ' + TwoDigits(d.day()) + u' ' + QString::number(d.year()) + u')';
    return month + u'/' + TwoDigits(d.day()) + u'/' + QString::number(d.year());
}

char16_t FilterNumericKey(char16_t key, bool allowPoint)
{
    // Only the ASCII digits pass; digits of other scripts give 0.
    if ((key >= u'0' && key <= u'9') || key == 8 || (allowPoint && key == u'.'))
        return key;
    return 0;
}

QList<QPair<QString, QString>> ReadKeyValueLines(const QString &path)
{
    QList<QPair<QString, QString>> lines;
    RegularFile file(path);
    if (!OpenOwnFile(file))
        return lines;
    const QString text = DecodeText(file.readAll());
    for (const QString &full : SplitTextLines(text)) {
        const QStringView line = QStringView(full).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A position of -1 means no equals sign and 0 an empty key; both are dropped. Only "["
        // marks a line to skip, so one starting with "#" or ";" is kept if it has a key.
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')) || eq <= 0)
            continue;
        // Splits at the first equals sign only: "path=a=b" gives "path" and "a=b". An empty value
        // is kept, and repeated keys each get their own entry.
        lines.append({line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString()});
    }
    return lines;
}
