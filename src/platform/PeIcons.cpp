/*
 * Finds an executable's resource section through its headers, loads that section whole into memory
 * and walks the resource tree in it twice. The first walk fetches an icon group, which lists
 * pictures by size and id; the second fetches the picture whose id the chosen group entry gives.
 * Offsets and sizes come from the file, so reads go through the bounds checks of Bytes, and a step
 * that fails hands back an empty value that ends as a null image.
 */
#include "platform/PeIcons.h"

#include "platform/RegularFiles.h"

#include <QBuffer>
#include <QFile>

#include <cstdlib>
#include <optional>

namespace {
constexpr quint32 kResourceTypeIcon = 3;
constexpr quint32 kResourceTypeGroupIcon = 14;
constexpr qint64 kMaxResourceSection = 64 << 20;   // icons and versions; never the program itself

// Bounded little-endian reads; a read past the end answers 0 and clears ok.
struct Bytes {
    QByteArray data;
    bool Has(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset + length <= data.size(); }
    quint32 U16(qint64 offset, bool &ok) const
    {
        if (!Has(offset, 2)) { ok = false; return 0; }
        return B(offset) | B(offset + 1) << 8;
    }
    quint32 U32(qint64 offset, bool &ok) const
    {
        if (!Has(offset, 4)) { ok = false; return 0; }
        return B(offset) | B(offset + 1) << 8 | B(offset + 2) << 16 | B(offset + 3) << 24;
    }
    // Returns quint32 so that the shift by 24 in U32 stays unsigned. It checks nothing itself:
    // call Has for the range first.
    quint32 B(qint64 offset) const { return quint8(data.at(qsizetype(offset))); }
};

// May return fewer bytes than asked for at the end of the file; callers find that out through Has
// or a cleared ok.
QByteArray ReadBytesAt(QFile &file, qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || !file.seek(offset))
        return QByteArray();
    return file.read(length);
}

// The resource section of the image, in memory, with the address it is loaded at.
struct ResourceSection {
    Bytes bytes;
    quint32 rva = 0;    // of the resource directory
    quint32 base = 0;   // section start
};

std::optional<ResourceSection> LoadResourceSection(QFile &file)
{
    bool ok = true;
    const Bytes dos{ReadBytesAt(file, 0, 64)};
    if (!dos.Has(0, 64) || dos.U16(0, ok) != 0x5A4D)   // "MZ"
        return std::nullopt;
    const quint32 peOffset = dos.U32(0x3C, ok);
    const Bytes pe{ReadBytesAt(file, peOffset, 24)};
    if (!pe.Has(0, 24) || pe.U32(0, ok) != 0x00004550)   // "PE\0\0"
        return std::nullopt;
    const quint32 sectionCount = pe.U16(6, ok);
    const quint32 optionalSize = pe.U16(20, ok);
    const qint64 optionalOffset = qint64(peOffset) + 24;
    const Bytes opt{ReadBytesAt(file, optionalOffset, optionalSize)};
    const quint32 magic = opt.U16(0, ok);
    const qint64 countOffset = magic == 0x10B ? 92 : magic == 0x20B ? 108 : -1;
    if (!ok || countOffset < 0 || opt.U32(countOffset, ok) < 3)
        return std::nullopt;
    // The resource entry is the third of the 8-byte directory entries that follow the 4-byte
    // count, hence the test for at least 3. With magic 0x10B it lies at 92 + 4 + 16 = 112.
    const quint32 resourceRva = opt.U32(countOffset + 4 + 2 * 8, ok);
    if (!ok || resourceRva == 0)
        return std::nullopt;
    const Bytes table{ReadBytesAt(file, optionalOffset + optionalSize, qint64(sectionCount) * 40)};
    for (quint32 i = 0; i < sectionCount; ++i) {
        const qint64 o = qint64(i) * 40;
        const quint32 virtualSize = table.U32(o + 8, ok), virtualAddress = table.U32(o + 12, ok);
        const quint32 rawSize = table.U32(o + 16, ok), rawOffset = table.U32(o + 20, ok);
        if (!ok)
            return std::nullopt;
        // A section's size in memory and in the file may differ, so the larger one decides. The
        // test below compares before it subtracts, as the unsigned difference would wrap for an
        // address in front of the section.
        const quint32 span = std::max(virtualSize, rawSize);
        if (resourceRva < virtualAddress || resourceRva - virtualAddress >= span)
            continue;
        // Tested before the read, so a huge size in the header never becomes an allocation.
        if (rawSize > kMaxResourceSection)
            return std::nullopt;
        ResourceSection section{Bytes{ReadBytesAt(file, rawOffset, rawSize)}, resourceRva, virtualAddress};
        return section;
    }
    return std::nullopt;
}

// The entry of a resource directory with that id (any entry when none is given): its target.
std::optional<quint32> DirectoryEntry(const ResourceSection &s, quint32 dirOffset, std::optional<quint32> id)
{
    bool ok = true;
    // Directory offsets count from the resource directory, which need not stand at the section's
    // start. After its 16-byte header come the entries, first those with a name, then those with
    // an id; the two counts are added to cover both.
    const qint64 at = qint64(s.rva - s.base) + dirOffset;
    const quint32 count = s.bytes.U16(at + 12, ok) + s.bytes.U16(at + 14, ok);
    for (quint32 i = 0; ok && i < count; ++i) {
        const quint32 name = s.bytes.U32(at + 16 + qint64(i) * 8, ok);
        const quint32 target = s.bytes.U32(at + 20 + qint64(i) * 8, ok);
        // The high bit marks an entry named by a string, which must not be taken for a number.
        if (ok && (!id || (!(name & 0x80000000u) && name == *id)))
            return target;
    }
    return std::nullopt;
}

// Type, then name (by id or the first), then the first language: the resource's bytes.
QByteArray ResourceData(const ResourceSection &s, quint32 type, std::optional<quint32> name)
{
    // In a target the high bit means another directory. The first two levels must have it and the
    // third must not, so a tree of another depth gives no data.
    std::optional<quint32> next = DirectoryEntry(s, 0, type);
    if (!next || !(*next & 0x80000000u))
        return QByteArray();
    next = DirectoryEntry(s, *next & 0x7FFFFFFFu, name);
    if (!next || !(*next & 0x80000000u))
        return QByteArray();
    next = DirectoryEntry(s, *next & 0x7FFFFFFFu, std::nullopt);
    if (!next || (*next & 0x80000000u))
        return QByteArray();
    bool ok = true;
    const qint64 leaf = qint64(s.rva - s.base) + *next;
    const quint32 dataRva = s.bytes.U32(leaf, ok), dataSize = s.bytes.U32(leaf + 4, ok);
    // Unlike the offsets within the tree, this is an address in the image, so the section's start
    // is taken off: 0x5400 in a section at 0x5000 is offset 0x400. Data outside the loaded section
    // fails Has.
    const qint64 offset = qint64(dataRva) - s.base;
    if (!ok || dataSize == 0 || !s.bytes.Has(offset, dataSize))
        return QByteArray();
    return s.bytes.data.mid(qsizetype(offset), qsizetype(dataSize));
}

void Put16(QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray &b, quint32 v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
}

QImage ReadPeIcon(const QString &path, int size)
{
    RegularFile file(path);
    if (!OpenRegularFile(file, QIODevice::ReadOnly))
        return QImage();
    const std::optional<ResourceSection> section = LoadResourceSection(file);
    if (!section)
        return QImage();
    const Bytes group{ResourceData(*section, kResourceTypeGroupIcon, std::nullopt)};
    bool ok = true;
    const quint32 count = group.U16(4, ok);
    if (!ok || group.U16(2, ok) != 1 || count == 0)
        return QImage();
    // The group entry nearest to the wanted size.
    qint64 best = -1;
    int bestDistance = 0;
    int bestWidth = 0;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 e = 6 + qint64(i) * 14;
        // A count larger than the entries present ends the search with the best one so far.
        if (!group.Has(e, 14))
            break;
        // The width is a single byte, in which 0 stands for 256.
        const int width = group.B(e) == 0 ? 256 : int(group.B(e));
        const int distance = std::abs(width - size);
        // For a wanted size of 40, widths 32 and 48 are both 8 away, and 48 wins.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && width > bestWidth)) {
            best = e;
            bestDistance = distance;
            bestWidth = width;
        }
    }
    if (best < 0)
        return QImage();
    const quint32 iconId = group.U16(best + 12, ok);
    const QByteArray icon = ResourceData(*section, kResourceTypeIcon, iconId);
    if (!ok || icon.isEmpty())
        return QImage();
    if (icon.startsWith("\x89PNG"))
        return QImage::fromData(icon, "PNG");
    // A bitmap icon: wrapped into a one-picture ".ico" file for the image reader.
    QByteArray ico;
    // The group entry and the ".ico" entry share their first 8 bytes. After those the file wants
    // the picture's size, taken here from the bytes really found, and its offset in place of the
    // id: 6 bytes of header and 16 of entry put it at 22.
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    ico.append(group.data.mid(qsizetype(best), 8));   // width, height, colours, reserved, planes, bits
    Put32(ico, quint32(icon.size()));
    Put32(ico, 6 + 16);
    ico.append(icon);
    return QImage::fromData(ico, "ICO");
}
