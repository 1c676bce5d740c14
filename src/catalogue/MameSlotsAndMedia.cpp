/*
 * Turns the machine blocks of a "-listxml" file into the text of two column tables, one of slots
 * and one of media. ReadSlotsAndMedia walks the file and hands each block to AddDevice or
 * AddMachine by its opening line. AddMachine appends finished rows to the two growing buffers, and
 * marks in the slot buffer where a device's full name is still due. SlotsText puts those names in
 * while copying, so it gives complete rows only after the whole file has been walked.
 * KeptSlotsOrMediaLines is a separate later step that works on either finished text.
 */
#include "catalogue/MameSlotsAndMedia.h"

#include "core/TextLines.h"
#include "catalogue/LineBlock.h"
#include "catalogue/ListXmlBlockReader.h"
#include "catalogue/XmlText.h"

#include <algorithm>
#include <cstring>

namespace {

// A column as printf's "%-Ns" writes it: the text, then blanks up to `width` bytes.
void AppendColumn(QByteArray &out, QByteArrayView text, qsizetype width)
{
    out += text;
    // A text longer than the column is never cut; it pushes the rest of the row to the right. With
    // width 16, "pacman" gets 10 blanks and a 20-byte name gets none.
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

// Writes a code point as one to four UTF-8 bytes, so 0xE9 becomes C3 A9. The caller keeps the code
// at or below 0x10FFFF, which four bytes can hold.
void AppendUtf8(QByteArray &out, uint code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// An attribute or element text back to the bytes MAME escaped: the five named references and
// numeric ones; nothing trimmed, nothing else changed.
QByteArray Unescaped(QByteArrayView text)
{
    if (!text.contains('&'))
        return text.toByteArray();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // Without a following semicolon the reference stays empty, matches nothing below, and the
        // ampersand is copied as plain text.
        const qsizetype semi = text.indexOf(';', i);
        const QByteArrayView ref = semi > i ? text.sliced(i + 1, semi - i - 1) : QByteArrayView();
        static const struct {
            const char *name;
            char c;
        } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto &n : named)
            if (ref == n.name) {
                out += n.c;
                done = true;
            }
        if (!done && ref.size() > 1 && ref[0] == '#') {
            bool ok = false;
            // The part after "#" is hexadecimal when it starts with x, decimal otherwise: "#xE9"
            // and "#233" both give 233.
            const uint code = ref[1] == 'x' || ref[1] == 'X' ? ref.sliced(2).toUInt(&ok, 16) : ref.sliced(1).toUInt(&ok, 10);
            if (ok && code <= 0x10FFFF) {
                AppendUtf8(out, code);
                done = true;
            }
        }
        // Jumping to the semicolon keeps decoded text from being decoded again: "&amp;lt;" ends as
        // "&lt;", not as "<".
        if (done)
            i = semi;
        else
            out += '&';
    }
    return out;
}

QByteArray UnescapedAttribute(QByteArrayView line, QByteArrayView name) { return Unescaped(XmlAttribute(line, name)); }

}   // namespace

void MameSlotsAndMediaBuilder::AddDevice(QByteArrayView name, QByteArrayView block)
{
    // A device without a description is not stored, and SlotsText then leaves its name empty. The
    // 13 below is the length of the opening tag.
    const qsizetype at = block.indexOf("<description>");
    if (at < 0)
        return;
    const QByteArrayView rest = block.sliced(at + 13);
    const qsizetype end = rest.indexOf("</description>");
    deviceNames_.insert(Unescaped(name), Unescaped(end < 0 ? rest : rest.first(end)));
}

void MameSlotsAndMediaBuilder::AddMachine(QByteArrayView rawName, QByteArrayView block)
{
    const QByteArray name = Unescaped(rawName);
    // These two searches spare a block with neither element the walk over its lines. The blank
    // after "slot" keeps "<slotoption " from matching, here and in the loop.
    const bool hasSlots = block.indexOf("<slot ") >= 0;
    const bool hasMedia = block.indexOf("<device type=") >= 0;
    bool firstSlot = true, anyMedia = false;
    if (hasSlots || hasMedia) {
        struct Option {
            QByteArray name, devname;
        };
        QByteArray slot;
        std::vector<Option> options;
        bool inSlot = false;
        QByteArray instance, brief;
        std::vector<QByteArray> extensions;
        bool inDevice = false, loadable = false;
        LineSplitter lines(block);
        QByteArrayView raw;
        while (lines.Next(raw)) {
            const QByteArrayView t = TrimLeft(raw);
            if (t.size() < 3 || t[0] != '<')
                continue;
            if (hasSlots && t.startsWith("<slot ")) {
                inSlot = true;
                slot = UnescapedAttribute(t, "name");
                options.clear();
            } else if (inSlot && t.startsWith("<slotoption ")) {
                options.push_back({UnescapedAttribute(t, "name"), UnescapedAttribute(t, "devname")});
            } else if (inSlot && t.startsWith("</slot>")) {
                inSlot = false;
                // Options are put in plain byte order, so "a10" comes before "a2" and capitals
                // before small letters. Sorting has to wait for the closing tag, when the slot's
                // options are all collected.
                std::sort(options.begin(), options.end(), [](const Option &a, const Option &b) {
                    return std::strcmp(a.name.constData(), b.name.constData()) < 0;
                });
                // Only the machine's first slot row carries its name; later slots get 16 blanks
                // there.
                AppendColumn(slots_, firstSlot ? QByteArrayView(name) : QByteArrayView(), 16);
                slots_ += ' ';
                AppendColumn(slots_, slot, 16);
                slots_ += ' ';
                // The square brackets matter: KeptSlotsOrMediaLines drops only lines with the
                // round "(none)", so a slot without options stays in the kept list.
                if (options.empty()) {
                    AppendColumn(slots_, "[none]", 16);
                    slots_ += " No options available\n";
                }
                for (size_t i = 0; i < options.size(); ++i) {
                    // 34 is two 16-byte columns and the blank after each, which puts further
                    // options under the first one.
                    if (i > 0)
                        slots_.append(34, ' ');
                    AppendColumn(slots_, options[i].name, 16);
                    slots_ += ' ';
                    // Each distinct device gets one number, shared by the rows of all machines, so
                    // SlotsText looks its full name up once however many options use it.
                    const auto known = deviceIndex_.constFind(options[i].devname);
                    int device;
                    if (known != deviceIndex_.cend()) {
                        device = *known;
                    } else {
                        device = int(deviceNamesInOrder_.size());
                        deviceIndex_.insert(options[i].devname, device);
                        deviceNamesInOrder_.push_back(options[i].devname);
                    }
                    // The position is taken just before the line feed is added. As slots_ only
                    // ever grows at its end, earlier positions stay valid and the holes lie in
                    // ascending order, which SlotsText relies on.
                    holes_.push_back({slots_.size(), device});
                    slots_ += '\n';
                }
                slots_ += '\n';
                firstSlot = false;
            } else if (hasMedia && t.startsWith("<device type=")) {
                inDevice = true;
                // The mere presence of the attribute counts; its value is not read.
                loadable = !HasXmlAttribute(t, "fixed_image");
                instance.clear();
                brief.clear();
                extensions.clear();
            } else if (inDevice && t.startsWith("<instance ")) {
                instance = UnescapedAttribute(t, "name");
                brief = UnescapedAttribute(t, "briefname");
            } else if (inDevice && t.startsWith("<extension ")) {
                extensions.push_back(UnescapedAttribute(t, "name"));
            } else if (inDevice && t.startsWith("</device>")) {
                // The row is written only here because the instance and extensions come between
                // the opening and closing tags.
                inDevice = false;
                if (!loadable)
                    continue;
                AppendColumn(media_, name, 16);
                media_ += ' ';
                AppendColumn(media_, instance, 16);
                media_ += ' ';
                AppendColumn(media_, '(' + brief + ')', 10);
                media_ += ' ';
                // One empty entry makes the loop below still write a lone dot and five blanks.
                if (extensions.empty())
                    extensions.emplace_back();
                for (const QByteArray &e : extensions) {
                    media_ += '.';
                    AppendColumn(media_, e, 5);
                }
                media_ += '\n';
                anyMedia = true;
            }
        }
    }
    if (firstSlot) {
        AppendColumn(slots_, name, 16);
        slots_ += " (none)\n";
    }
    // Also reached when the machine has devices but all of them hold fixed images.
    if (!anyMedia) {
        AppendColumn(media_, name, 16);
        media_ += " (none)\n";
    }
}

QByteArray MameSlotsAndMediaBuilder::SlotsText() const
{
    QByteArray out;
    AppendColumn(out, "SYSTEM", 16);
    out += ' ';
    AppendColumn(out, "SLOT NAME", 16);
    out += ' ';
    AppendColumn(out, "SLOT OPTIONS", 16);
    out += " SLOT DEVICE NAME\n";
    out += QByteArray(16, '-') + ' ' + QByteArray(16, '-') + ' ' + QByteArray(16, '-') + ' ' + QByteArray(28, '-') + '\n';
    std::vector<QByteArray> fullNames;
    fullNames.reserve(deviceNamesInOrder_.size());
    for (const QByteArray &device : deviceNamesInOrder_)
        fullNames.push_back(deviceNames_.value(device));
    out.reserve(out.size() + slots_.size() + qsizetype(holes_.size()) * 32);
    qsizetype from = 0;
    // Copies the stretch up to each hole, then the name. With holes at 50 and 101, that is bytes 0
    // to 49, a name, bytes 50 to 100, a name, and then the rest from 101, starting with its line
    // feed.
    for (const Hole &h : holes_) {
        out += QByteArrayView(slots_.constData() + from, h.at - from);
        out += fullNames[size_t(h.device)];
        from = h.at;
    }
    out += QByteArrayView(slots_.constData() + from, slots_.size() - from);
    return out;
}

QByteArray MameSlotsAndMediaBuilder::MediaText() const
{
    QByteArray out;
    AppendColumn(out, "SYSTEM", 16);
    out += ' ';
    AppendColumn(out, "MEDIA NAME", 16);
    out += ' ';
    AppendColumn(out, "(brief)", 10);
    out += " IMAGE FILE EXTENSIONS SUPPORTED\n";
    out += QByteArray(16, '-') + ' ' + QByteArray(16, '-') + '-' + QByteArray(10, '-') + ' ' + QByteArray(31, '-') + '\n';
    return out + media_;
}

namespace {

// " (none)" in any case. The slot list runs to tens of megabytes: each "(" is found by memchr and
// only there are the letters compared.
bool HoldsNone(QByteArrayView line)
{
    const char *const begin = line.data();
    const char *const end = begin + line.size();
    for (const char *p = begin; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '(', size_t(end - p)));
        if (!p)
            return false;
        // The first test must precede the look at the byte before. "(none)" is six bytes with its
        // closing bracket at index 5, so the "(brief)" of the media header fails here and that
        // line is kept.
        if (p == begin || p[-1] != ' ' || end - p < 6 || p[5] != ')')
            continue;
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(p[1]) == 'n' && lower(p[2]) == 'o' && lower(p[3]) == 'n' && lower(p[4]) == 'e')
            return true;
    }
    return false;
}

}   // namespace

QByteArray KeptSlotsOrMediaLines(const QByteArray &emulatorText)
{
    // Room for the text with every line end become CR LF, made once (lines run to 40 bytes and
    // more), so that the kept text is not copied again as it grows.
    QByteArray kept;
    kept.reserve(emulatorText.size() + emulatorText.size() / 16 + 2);
    LineSplitter lines(emulatorText);
    QByteArrayView line;
    while (lines.Next(line)) {
        if (HoldsNone(line))
            continue;
        kept += line;
        kept += "\r\n";
    }
    return kept;
}

bool ReadSlotsAndMedia(const QString &listXmlFile, MameSlotsAndMediaBuilder &builder,
                       std::function<bool()> stillWriting, QString *error)
{
    ListXmlBlockReader reader;
    if (!reader.Open(listXmlFile, error))
        return false;
    // Following is switched on before the first block is asked for.
    if (stillWriting)
        reader.FollowGrowingFile(std::move(stillWriting));
    ListXmlBlockReader::Block block;
    while (reader.Next(block)) {
        QByteArrayView opening;
        // Only the opening line decides between device and machine. The name is passed on still
        // escaped, since both builder methods unescape it themselves.
        LineSplitter(block.text).Next(opening);
        const QByteArrayView name = XmlAttribute(opening, "name");
        if (TrimLeft(opening).contains(R"(isdevice="yes")"))
            builder.AddDevice(name, block.text);
        else
            builder.AddMachine(name, block.text);
    }
    return true;
}
