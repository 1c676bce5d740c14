/*
 * Follows an executable's headers to its resource directory, descends from there to the version
 * resource and parses that block into a PeVersionInfo. The headers and directories are read from
 * the file piece by piece, and only the version block is held whole. Addresses in the image are
 * turned into file offsets through the section table, which therefore has to be read before
 * anything in the resources. FirstTranslationString then looks texts up in the parsed result
 * without touching the file.
 */
#include "platform/PeVersion.h"

#include "platform/RegularFiles.h"

#include <QFile>

namespace {
constexpr quint32 kResourceTypeVersion = 16;
constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
constexpr qint64 kMaxVersionResource = 1 << 20;   // real ones are a few KiB

// Filled by position in ReadPeVersionInfo: the order of the fields must match the list there,
// which is not the order they have in the file.
struct Section {
    quint32 virtualAddress, virtualSize, rawOffset, rawSize;
};

// Bounded little-endian reads over a byte block; any read past the end fails the whole parse.
class Reader {
public:
    explicit Reader(QByteArray data) : data_(std::move(data)) {}
    qsizetype size() const { return data_.size(); }
    bool Has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= data_.size();
    }
    // A failed read clears ok and a good one never sets it again, so a caller can make several
    // reads and test once.
    quint16 U16(qint64 offset, bool &ok) const
    {
        if (!Has(offset, 2)) { ok = false; return 0; }
        return quint16(Byte(offset) | Byte(offset + 1) << 8);
    }
    quint32 U32(qint64 offset, bool &ok) const
    {
        if (!Has(offset, 4)) { ok = false; return 0; }
        return Byte(offset) | Byte(offset + 1) << 8 | Byte(offset + 2) << 16 | Byte(offset + 3) << 24;
    }
    // A NUL-terminated UTF-16 string starting at offset, read no further than end.
    QString Utf16(qint64 offset, qint64 end, qint64 &after) const
    {
        QString s;
        qint64 p = offset;
        bool ok = true;
        while (p + 2 <= end) {
            const quint16 c = U16(p, ok);
            p += 2;
            if (!ok || c == 0)
                break;
            s += QChar(c);
        }
        after = p;
        return s;
    }

private:
    quint32 Byte(qint64 offset) const { return quint8(data_.at(qsizetype(offset))); }
    QByteArray data_;
};

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays.
qint64 Align4(qint64 v) { return (v + 3) & ~qint64(3); }

// A negative offset gives an empty array, which ReadPeVersionInfo relies on for an address that
// lies in no section.
QByteArray ReadAt(QFile &file, qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || !file.seek(offset))
        return QByteArray();
    return file.read(length);
}

// Walks the VS_VERSION_INFO block: the fixed info, the string tables and the translations.
void ParseVersionBlock(const Reader &r, PeVersionInfo &info)
{
    bool ok = true;
    const quint16 totalLength = r.U16(0, ok);
    const quint16 valueLength = r.U16(2, ok);
    if (!ok)
        return;
    const qint64 end = std::min<qint64>(totalLength, r.size());
    qint64 after = 0;
    const QString rootKey = r.Utf16(6, end, after);
    if (rootKey != QLatin1String("VS_VERSION_INFO"))
        return;
    // The root key takes 6 + 32 bytes with its NUL, so the fixed info starts at 40.
    qint64 p = Align4(after);
    if (valueLength >= 52 && r.U32(p, ok) == kFixedInfoSignature && ok) {
        const quint32 ms = r.U32(p + 8, ok), ls = r.U32(p + 12, ok);
        if (ok) {
            info.hasFixedInfo = true;
            // Each half holds two numbers: 0x00010002 in ms is major 1, minor 2.
            info.major = quint16(ms >> 16);
            info.minor = quint16(ms & 0xFFFF);
            info.release = quint16(ls >> 16);
            info.build = quint16(ls & 0xFFFF);
        }
    }
    // The value is skipped by its stated length even when its signature did not match, so the
    // texts can still be read.
    p = Align4(p + valueLength);
    while (p + 6 <= end) {
        const quint16 childLength = r.U16(p, ok);
        // A node shorter than its own header is broken, and a length of 0 would leave p where it
        // is and loop forever. The inner loops stop for the same reason.
        if (!ok || childLength < 6)
            break;
        const qint64 childEnd = std::min<qint64>(p + childLength, end);
        const QString childKey = r.Utf16(p + 6, childEnd, after);
        qint64 q = Align4(after);
        if (childKey == QLatin1String("StringFileInfo")) {
            while (q + 6 <= childEnd) {
                const quint16 tableLength = r.U16(q, ok);
                if (!ok || tableLength < 6)
                    break;
                const qint64 tableEnd = std::min<qint64>(q + tableLength, childEnd);
                PeVersionInfo::StringTable table;
                table.key = r.Utf16(q + 6, tableEnd, after).toLower();
                qint64 s = Align4(after);
                while (s + 6 <= tableEnd) {
                    const quint16 stringLength = r.U16(s, ok);
                    const quint16 stringValueLength = r.U16(s + 2, ok);   // in characters
                    if (!ok || stringLength < 6)
                        break;
                    const qint64 stringEnd = std::min<qint64>(s + stringLength, tableEnd);
                    const QString name = r.Utf16(s + 6, stringEnd, after);
                    QString value;
                    // The length only tells whether there is a value. The text itself ends at its
                    // NUL or at stringEnd, so a wrong count other than 0 does not cut it.
                    if (stringValueLength > 0) {
                        qint64 valueAfter = 0;
                        value = r.Utf16(Align4(after), stringEnd, valueAfter);
                    }
                    table.strings.append({name, value});
                    s = Align4(s + stringLength);
                }
                info.stringTables.append(table);
                q = Align4(q + tableLength);
            }
        } else if (childKey == QLatin1String("VarFileInfo")) {
            while (q + 6 <= childEnd) {
                const quint16 varLength = r.U16(q, ok);
                const quint16 varValueLength = r.U16(q + 2, ok);
                if (!ok || varLength < 6)
                    break;
                const qint64 varEnd = std::min<qint64>(q + varLength, childEnd);
                const QString varKey = r.Utf16(q + 6, varEnd, after);
                if (varKey == QLatin1String("Translation")) {
                    const qint64 v = Align4(after);
                    // Four bytes make one language and code page pair; both the stated length and
                    // the node's end limit the walk, and an incomplete pair at the end is left
                    // out.
                    for (qint64 k = 0; k + 4 <= varValueLength && v + k + 4 <= varEnd; k += 4) {
                        const quint16 language = r.U16(v + k, ok), codePage = r.U16(v + k + 2, ok);
                        if (ok)
                            info.translations.append(quint32(language) << 16 | codePage);
                    }
                }
                q = Align4(q + varLength);
            }
        }
        p = Align4(p + childLength);
    }
}
}

// Only the first translation is tried. The result is empty when there is none, or when no table
// with its key holds the name.
QString PeVersionInfo::FirstTranslationString(const QString &key) const
{
    if (translations.isEmpty())
        return QString();
    // String tables are keyed by the pair as eight hex digits: language 0x0409 with code page
    // 0x04B0 is stored as 0x040904B0 and gives "040904b0". Without the padding the leading zero
    // would be lost and nothing would match.
    const QString tableKey = QStringLiteral("%1").arg(translations.first(), 8, 16, QLatin1Char('0'));
    for (const StringTable &table : stringTables)
        if (table.key.compare(tableKey, Qt::CaseInsensitive) == 0)
            for (const auto &[name, value] : table.strings)
                if (name.compare(key, Qt::CaseInsensitive) == 0)
                    return value;
    return QString();
}

std::optional<PeVersionInfo> ReadPeVersionInfo(const QString &path)
{
    RegularFile file(path);
    if (!OpenRegularFile(file, QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = true;

    const Reader dos(ReadAt(file, 0, 64));
    if (dos.size() < 64 || dos.U16(0, ok) != 0x5A4D)   // "MZ"
        return std::nullopt;
    const quint32 peOffset = dos.U32(0x3C, ok);
    const Reader pe(ReadAt(file, peOffset, 24));
    if (pe.size() < 24 || pe.U32(0, ok) != 0x00004550)   // "PE\0\0"
        return std::nullopt;
    const quint16 sectionCount = pe.U16(6, ok);
    const quint16 optionalSize = pe.U16(20, ok);

    const qint64 optionalOffset = qint64(peOffset) + 24;
    const Reader opt(ReadAt(file, optionalOffset, optionalSize));
    if (opt.size() < optionalSize)
        return std::nullopt;
    const quint16 magic = opt.U16(0, ok);
    qint64 directoryCountOffset;
    if (magic == 0x10B)
        directoryCountOffset = 92;    // PE32
    else if (magic == 0x20B)
        directoryCountOffset = 108;   // PE32+
    else
        return std::nullopt;
    const quint32 directoryCount = opt.U32(directoryCountOffset, ok);
    if (!ok || directoryCount < 3)
        return std::nullopt;
    const quint32 resourceRva = opt.U32(directoryCountOffset + 4 + 2 * 8, ok);
    if (!ok || resourceRva == 0)
        return std::nullopt;

    const Reader sectionTable(ReadAt(file, optionalOffset + optionalSize, qint64(sectionCount) * 40));
    QList<Section> sections;
    for (int i = 0; i < sectionCount; ++i) {
        const qint64 o = qint64(i) * 40;
        sections.append({sectionTable.U32(o + 12, ok), sectionTable.U32(o + 8, ok),
                         sectionTable.U32(o + 20, ok), sectionTable.U32(o + 16, ok)});
    }
    // One test covers the whole loop: a section table cut short fails the file, so toFileOffset
    // never works on zeros from failed reads.
    if (!ok)
        return std::nullopt;
    // The offset within the section carries over to the file: with a section at 0x5000 stored at
    // 0x3000, address 0x5120 gives 0x3120. An address in no section gives -1.
    auto toFileOffset = [&](quint32 rva) -> qint64 {
        for (const Section &s : sections) {
            const quint32 span = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress && rva - s.virtualAddress < span)
                return qint64(s.rawOffset) + (rva - s.virtualAddress);
        }
        return -1;
    };
    const qint64 resourceBase = toFileOffset(resourceRva);
    if (resourceBase < 0)
        return std::nullopt;

    // Three directory levels: type (RT_VERSION), then name and language (the first of each).
    auto readDirectory = [&](qint64 dirOffset, std::optional<quint32> wantedId) -> std::optional<quint32> {
        const Reader head(ReadAt(file, resourceBase + dirOffset, 16));
        bool headOk = true;
        const int named = head.U16(12, headOk), ids = head.U16(14, headOk);
        if (!headOk || head.size() < 16)
            return std::nullopt;
        const Reader entries(ReadAt(file, resourceBase + dirOffset + 16, qint64(named + ids) * 8));
        for (int i = 0; i < named + ids; ++i) {
            const quint32 id = entries.U32(qint64(i) * 8, headOk);
            const quint32 target = entries.U32(qint64(i) * 8 + 4, headOk);
            if (!headOk)
                return std::nullopt;
            if (!wantedId || (!(id & 0x80000000u) && id == *wantedId))
                return target;
        }
        return std::nullopt;
    };
    qint64 dirOffset = 0;
    std::optional<quint32> next = readDirectory(dirOffset, kResourceTypeVersion);
    // The first pass opens the names under the version type, the second the languages under that
    // name. Each needs a target with the high bit set, which marks a directory; what remains after
    // them must be a leaf, without that bit.
    for (int level = 0; level < 2 && next; ++level) {
        if (!(*next & 0x80000000u))
            return std::nullopt;
        dirOffset = *next & 0x7FFFFFFFu;
        next = readDirectory(dirOffset, std::nullopt);
    }
    if (!next || (*next & 0x80000000u))
        return std::nullopt;
    const Reader leaf(ReadAt(file, resourceBase + *next, 16));
    const quint32 dataRva = leaf.U32(0, ok), dataSize = leaf.U32(4, ok);
    if (!ok || dataSize == 0 || dataSize > kMaxVersionResource)
        return std::nullopt;
    // The leaf gives an address in the image, not an offset from the resource directory, so it
    // goes through the section table again.
    const qint64 dataOffset = toFileOffset(dataRva);
    const Reader block(ReadAt(file, dataOffset, dataSize));
    if (dataOffset < 0 || block.size() < qsizetype(dataSize) || block.size() < 6)
        return std::nullopt;

    PeVersionInfo info;
    ParseVersionBlock(block, info);
    // Translations alone do not count as version information, since they only point to string
    // tables.
    if (!info.hasFixedInfo && info.stringTables.isEmpty())
        return std::nullopt;
    return info;
}
