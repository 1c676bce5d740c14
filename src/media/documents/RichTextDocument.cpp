/*
 * Turns rich text into HTML in one forward pass over the bytes, with a stack of groups that saves
 * and restores state at the braces. Plain bytes and control sequences that stand for a character
 * both go to Text, which sends it to the current run, the field instruction or the colour table,
 * as the top group's destination says. Characters of equal format gather in a run that becomes
 * HTML only when flushed, so code that writes markup flushes first. Colours and the pending link
 * live outside the stack, because later groups use what an earlier one collected.
 */
#include "media/documents/RichTextDocument.h"

#include "core/TextCodec.h"

#include <QColor>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// Where a group's characters go. A nested group starts with its parent's value, so skipping a
// destination also silences the plain text of its subgroups.
enum class Destination { Text, ColorTable, FieldInstruction, Skip };

// Text compares the whole struct to decide whether a character may join the current run. A new
// field joins that comparison by itself, but FlushRun must also learn to write it.
struct CharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0;   // index into the colour table; 0 the default
    bool operator==(const CharFormat &) const = default;
};

struct Group {
    CharFormat Format;
    Destination Dest = Destination::Text;
    int UnicodeSkip = 1;       // "\ucN": characters that stand for one "\uN"
    bool FieldResult = false;  // the group shows a field's text (a link when the field is one)
};

// Destinations whose text is not part of the document.
bool IsSkippedDestination(QByteArrayView word)
{
    static const char *const names[] = {"fonttbl",  "stylesheet", "info",        "pict",         "header",     "footer",
                                        "headerl",  "headerr",    "footerl",     "footerr",      "generator",  "listtable",
                                        "listoverridetable", "rsidtbl", "xmlnstbl", "themedata", "colorschememapping",
                                        "datastore", "latentstyles", "filetbl",  "revtbl",       "object",     "nonshppict",
                                        "footnote",  "annotation",  "mmathPr",    "pgdsctbl"};
    // The whole word must match, which is why "headerl" and "headerr" need entries beside
    // "header".
    for (const char *n : names)
        if (word == QByteArrayView(n))
            return true;
    return false;
}

class Converter {
public:
    explicit Converter(const QByteArray &rtf) : in_(rtf) {}

    QString Run()
    {
        // The base group stands outside the braces of the input. CloseGroup refuses to pop it, so
        // Top() is valid even with surplus closing braces.
        groups_.push_back(Group());
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                // The new group starts as a copy, so changes made inside it vanish at its brace:
                // in "{\b x} y" only the x is bold.
                groups_.push_back(groups_.back());
                // The mark belongs to the group that opened the link; if copied, a nested group
                // would carry it as well.
                groups_.back().FieldResult = false;
                continue;
            }
            if (c == '}') {
                ++pos_;
                CloseGroup();
                continue;
            }
            if (c == '\\') {
                ControlSequence();
                continue;
            }
            ++pos_;
            // Raw line breaks only wrap the source. A visible break comes from "\par" and its
            // like, or from a backslash before the line break.
            if (c == '\r' || c == '\n')
                continue;
            Text(QChar::fromLatin1(c), c);
        }
        FlushRun();
        // Input that ends inside a field result never reaches the brace that would close its link.
        while (openLinks_ > 0) {
            html_ += QStringLiteral("</a>");
            --openLinks_;
        }
        return html_;
    }

private:
    Group &Top() { return groups_.back(); }

    void CloseGroup()
    {
        if (groups_.size() <= 1)
            return;
        // Copied, because the pop destroys the element while its destination is still needed
        // below.
        const Group closed = groups_.back();
        groups_.pop_back();
        // Waits for the outermost instruction group: the text may be spread over nested groups,
        // and the pattern needs all of it. A field of another kind clears the pending link, so its
        // result stays plain text.
        if (closed.Dest == Destination::FieldInstruction && groups_.back().Dest != Destination::FieldInstruction) {
            static const QRegularExpression link(QStringLiteral("HYPERLINK\\s+\"([^\"]*)\""));
            const QRegularExpressionMatch m = link.match(instruction_);
            pendingLink_ = m.hasMatch() ? m.captured(1) : QString();
            instruction_.clear();
        }
        // Keeps a last colour whose closing semicolon is absent.
        if (closed.Dest == Destination::ColorTable && groups_.back().Dest != Destination::ColorTable && colorPending_)
            AddColor();
        // The group is already popped, hence the + 1. A link opened with four groups on the stack
        // stores 4, and its closing brace leaves three: 4 == 3 + 1.
        if (closed.FieldResult && linkDepth_ == int(groups_.size()) + 1) {
            FlushRun();
            html_ += QStringLiteral("</a>");
            --openLinks_;
            linkDepth_ = -1;
        }
    }

    void ControlSequence()
    {
        ++pos_;   // the backslash
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            switch (c) {
            case '\\': case '{': case '}': Text(QChar::fromLatin1(c), c); break;
            case '~': Text(QChar(0x00A0), ' '); break;
            case '_': Text(QChar(0x2011), '-'); break;
            case '\'': HexCharacter(); break;
            case '*': ignorable_ = true; break;
            case '\r': case '\n': Paragraph(); break;
            default: break;   // "\-" optional hyphen and the rest: nothing to show
            }
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])))
            ++pos_;
        const QByteArrayView word(in_.constData() + start, pos_ - start);
        bool hasParam = false;
        int param = 0;
        const qsizetype numberStart = pos_;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])))
                ++pos_;
            bool ok = false;
            // Digits that overflow an int are consumed, but the word then counts as having no
            // parameter.
            param = QByteArrayView(in_.constData() + numberStart, pos_ - numberStart).toInt(&ok);
            hasParam = ok;
        }
        // One space only: in "\b  x" the second space is text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;   // the delimiter belongs to the word
        Word(word, hasParam, param);
    }

    void Word(QByteArrayView word, bool hasParam, int param)
    {
        // Reading the flag also clears it, so "\*" affects just the next word. The words handled
        // before the test of this flag work even when marked, as in "{\*\fldinst ...}".
        const bool ignorable = std::exchange(ignorable_, false);
        Group &g = Top();
        if (word == "bin") {
            // Binary data may contain braces and backslashes, so it is jumped over by its length
            // instead of being parsed. A length beyond the input simply ends the main loop.
            pos_ += hasParam && param > 0 ? param : 0;
            return;
        }
        if (word == "colortbl") {
            g.Dest = Destination::ColorTable;
            colors_.clear();
            colorPending_ = false;
            red_ = green_ = blue_ = 0;
            return;
        }
        if (word == "fldinst") {
            g.Dest = Destination::FieldInstruction;
            instruction_.clear();
            return;
        }
        if (word == "fldrslt") {
            // A field inside a skipped destination must not switch its text back on.
            if (g.Dest == Destination::Skip)
                return;
            g.Dest = Destination::Text;
            if (!pendingLink_.isEmpty()) {
                // Text gathered before the field has to be written first, or it would land inside
                // the link.
                FlushRun();
                html_ += QStringLiteral("<a href=\"") + pendingLink_.toHtmlEscaped() + QStringLiteral("\">");
                ++openLinks_;
                linkDepth_ = int(groups_.size());
                g.FieldResult = true;
                pendingLink_.clear();
            }
            return;
        }
        // Marks the whole group as skipped; the parent's destination returns when the group
        // closes.
        if (ignorable || IsSkippedDestination(word)) {
            g.Dest = Destination::Skip;
            return;
        }
        if (g.Dest == Destination::ColorTable) {
            // Channels that are not named stay 0, so "\red255;" gives #ff0000. Other words in the
            // table are ignored.
            int *channel = word == "red" ? &red_ : word == "green" ? &green_ : word == "blue" ? &blue_ : nullptr;
            if (channel) {
                *channel = std::clamp(param, 0, 255);
                colorPending_ = true;
            }
            return;
        }
        if (g.Dest != Destination::Text)
            return;
        // A switch without a number turns on, as does any number but 0: "\b" and "\b1" start bold,
        // "\b0" ends it.
        const bool on = !hasParam || param != 0;
        if (word == "par" || word == "line" || word == "sect" || word == "page")
            Paragraph();
        else if (word == "tab")
            Text(QChar(0x2003), '\t');
        else if (word == "b")
            g.Format.Bold = on;
        else if (word == "i")
            g.Format.Italic = on;
        else if (word == "ul")
            g.Format.Underline = on;
        else if (word == "ulnone")
            g.Format.Underline = false;
        else if (word == "cf")
            g.Format.Color = hasParam ? param : 0;
        else if (word == "plain")
            g.Format = CharFormat();
        else if (word == "uc")
            g.UnicodeSkip = hasParam && param >= 0 ? param : 1;
        else if (word == "u" && hasParam) {
            Text(QChar(char16_t(param < 0 ? param + 65536 : param)), '?');
            skipChars_ = g.UnicodeSkip;
        } else if (word == "emdash")
            Text(QChar(0x2014), '-');
        else if (word == "endash")
            Text(QChar(0x2013), '-');
        else if (word == "bullet")
            Text(QChar(0x2022), '*');
        else if (word == "lquote")
            Text(QChar(0x2018), '\'');
        else if (word == "rquote")
            Text(QChar(0x2019), '\'');
        else if (word == "ldblquote")
            Text(QChar(0x201C), '"');
        else if (word == "rdblquote")
            Text(QChar(0x201D), '"');
    }

    void HexCharacter()
    {
        if (pos_ + 2 > in_.size())
            return;
        bool ok = false;
        const int value = QByteArrayView(in_.constData() + pos_, 2).toInt(&ok, 16);
        pos_ += 2;
        if (!ok)
            return;
        const char byte = char(value);
        Text(DecodeWindows1252(QByteArrayView(&byte, 1)).front(), byte);
    }

    void AddColor()
    {
        colors_.append(QColor(red_, green_, blue_));
        red_ = green_ = blue_ = 0;
        colorPending_ = false;
    }

    // One character of text; `raw` is its byte where the destination keeps bytes.
    void Text(QChar ch, char raw)
    {
        Group &g = Top();
        // Counted before the destination is looked at. An escape such as "\'96" arrives here as
        // one character, so it uses up one skip.
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        switch (g.Dest) {
        case Destination::Skip:
            return;
        case Destination::FieldInstruction:
            instruction_ += QChar::fromLatin1(raw);
            return;
        case Destination::ColorTable:
            // A semicolon ends an entry. In ";\red255;" the first finds nothing pending and stores
            // an invalid colour at index 0, and the second stores red at index 1, where "\cf1"
            // finds it.
            if (raw == ';') {
                if (colorPending_)
                    AddColor();
                else
                    colors_.append(QColor());   // the default colour
            }
            return;
        case Destination::Text:
            break;
        }
        // Holds for bytes taken straight from the input, widened as Latin-1: 0x93 becomes a curly
        // quote here. Characters made from control words carry a different raw byte and pass
        // unchanged.
        if (ch.unicode() >= 0x80 && ch.unicode() < 0x100 && raw == char(ch.unicode()))
            ch = DecodeWindows1252(QByteArrayView(&raw, 1)).front();
        // Must precede the assignment below, because FlushRun styles the old text with runFormat_.
        if (!(g.Format == runFormat_) && !run_.isEmpty())
            FlushRun();
        runFormat_ = g.Format;
        run_ += ch;
    }

    void Paragraph()
    {
        // Checked here as well as in Word, because a backslash before a line break calls this
        // directly.
        if (Top().Dest != Destination::Text)
            return;
        FlushRun();
        html_ += QStringLiteral("<br>\n");
    }

    void FlushRun()
    {
        if (run_.isEmpty())
            return;
        QStringList style;
        if (runFormat_.Bold)
            style << QStringLiteral("font-weight:bold");
        if (runFormat_.Italic)
            style << QStringLiteral("font-style:italic");
        if (runFormat_.Underline)
            style << QStringLiteral("text-decoration:underline");
        // The index is tested on use, since "\cf" stores whatever number it was given. Index 0, an
        // index past the table and an invalid entry leave the text without a colour.
        if (runFormat_.Color > 0 && runFormat_.Color < colors_.size() && colors_[runFormat_.Color].isValid())
            style << QStringLiteral("color:") + colors_[runFormat_.Color].name();
        const QString text = run_.toHtmlEscaped();
        html_ += style.isEmpty() ? text : QStringLiteral("<span style=\"") + style.join(u';') + QStringLiteral("\">") + text + QStringLiteral("</span>");
        run_.clear();
    }

    // A reference, so the bytes must outlive the converter.
    const QByteArray &in_;
    qsizetype pos_ = 0;
    std::vector<Group> groups_;
    bool ignorable_ = false;
    int skipChars_ = 0;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorPending_ = false;
    QString instruction_;
    QString pendingLink_;
    int linkDepth_ = -1;
    int openLinks_ = 0;
    CharFormat runFormat_;
    QString run_;
    QString html_;
};

} // namespace

QString RichTextToHtml(const QByteArray &rtf)
{
    return Converter(rtf).Run();
}

QString DocumentBytesToHtml(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\r' || bytes[start] == '\n' || bytes[start] == '\t'))
        ++start;
    // Leading white space is passed over only to recognise and convert rich text; other content is
    // decoded from its first byte.
    if (QByteArrayView(bytes).sliced(start).startsWith("{\\rtf"))
        return RichTextToHtml(bytes.sliced(start));
    return DecodeText(bytes);
}
