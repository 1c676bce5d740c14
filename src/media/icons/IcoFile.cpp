/*
 * Turns the bytes of a Windows icon file into a QImage of the wanted size, and writes such files.
 * ParseIcoFile checks the directory and reads each image's own header into an IcoEntry, whose
 * offset points into the byte array kept beside it in IcoFile. GameIconFromData and
 * IconAtSizeFromData both start there, choose an index by different rules and hand it to
 * DecodeIcoImage, which cuts the bytes out and relies on the ranges checked while parsing.
 * BuildIcoData goes the other way and shares the little-endian writers with DecodeIcoImage.
 */
#include "media/icons/IcoFile.h"

#include "media/preview/PictureDecode.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <array>

namespace {

constexpr qsizetype kDirHeader = 6;
constexpr qsizetype kDirEntry = 16;
constexpr int kMaxEntries = 512;
// Larger images are no icons; decoding one would cost far more than the file's size suggests.
constexpr quint32 kMaxSide = 1024;

// These readers make no range check of their own: the caller must know that the 2 or 4 bytes at
// the position exist. Icon directories and bitmap headers are little-endian, PNG is big-endian,
// hence B32.
quint16 U16(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }
quint32 U32(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint32 B32(const QByteArray &d, qsizetype at) { return qFromBigEndian<quint32>(d.constData() + at); }

bool IsPng(const QByteArray &d, quint32 offset, quint32 size)
{
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    // The size test comes first, so the eight bytes are compared only when the entry has them. The
    // entry's range must already be checked against the data.
    return size >= 8 && std::equal(sig, sig + 8, d.constData() + offset);
}

// Width, height and depth from the image's own header; false when it is too short to tell.
bool ReadImageHeader(const QByteArray &d, IcoEntry &e)
{
    if (e.Png) {
        // Signature, IHDR length and type, then width, height, bit depth, colour type.
        if (e.Size < 8 + 8 + 13)
            return false;
        const qsizetype ihdr = qsizetype(e.Offset) + 16;
        const quint32 width = B32(d, ihdr);
        const quint32 height = B32(d, ihdr + 4);
        // Compared while still unsigned, before a cast to int could turn a huge width negative.
        if (width > kMaxSide || height > kMaxSide)
            return false;
        e.Width = int(width);
        e.Height = int(height);
        const int bits = uchar(d[ihdr + 8]);
        const int colourType = uchar(d[ihdr + 9]);
        // Samples per pixel: 6 is RGBA, 2 RGB, 4 grey with alpha; grey and palette images have
        // one. An 8-bit RGBA image thus gets depth 32, an 8-bit palette image 8.
        const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
        e.BitDepth = bits * channels;
        return e.Width > 0 && e.Height > 0;
    }
    if (e.Size < 40)
        return false;
    const qsizetype at = e.Offset;
    const qint32 width = qint32(U32(d, at + 4));
    const qint32 height = qint32(U32(d, at + 8));
    // The height counts the image and its mask.
    const qint32 side = qint32(kMaxSide);
    // A negative height marks a bitmap stored top row first and is accepted. The bounds also keep
    // std::abs below away from the lowest int, which has no positive counterpart.
    if (width <= 0 || width > side || height == 0 || height > 2 * side || height < -2 * side)
        return false;
    e.Width = width;
    // A stored height of 64 or -64 gives 32. A stored height of 1 would halve to 0, so it stays 1.
    e.Height = std::abs(height) / 2 > 0 ? std::abs(height) / 2 : std::abs(height);
    e.BitDepth = U16(d, at + 14);
    return true;
}

void PutU16(QByteArray &d, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    d.append(b, 2);
}

void PutU32(QByteArray &d, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    d.append(b, 4);
}

// Gives the image as it lies inside an icon file: a 40-byte bitmap header, the colour rows, then a
// 1-bit mask, with no bitmap file header in front. The conversion makes each row readable as QRgb
// with colours not premultiplied.
QByteArray BitmapEntry(const QImage &source, bool alpha)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int bpp = alpha ? 32 : 24;
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 15 bytes, and (120 + 31) / 32
    // * 4 gives 16. A mask row for 48 pixels takes (48 + 31) / 32 * 4 = 8 bytes.
    const int rowBytes = ((w * bpp + 31) / 32) * 4;
    const int maskRow = ((w + 31) / 32) * 4;
    QByteArray d;
    PutU32(d, 40);
    PutU32(d, quint32(w));
    PutU32(d, quint32(h * 2));
    PutU16(d, 1);
    PutU16(d, quint16(bpp));
    PutU32(d, 0);
    PutU32(d, quint32((rowBytes + maskRow) * h));
    PutU32(d, 0);
    PutU32(d, 0);
    PutU32(d, 0);
    PutU32(d, 0);
    // The bottom row goes first, as the positive height in the header says.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            row.append(char(qBlue(line[x])));
            row.append(char(qGreen(line[x])));
            row.append(char(qRed(line[x])));
            if (alpha)
                row.append(char(qAlpha(line[x])));
        }
        row.resize(rowBytes, '\0');
        d.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskRow, '\0');
        // A set bit marks a transparent pixel, the highest bit being the leftmost: x = 10 sets
        // 0x80 >> 2 = 0x20 in byte 1. In a 24-bit image this mask is all that is left of the
        // transparency.
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        d.append(row);
    }
    return d;
}

}   // namespace

std::optional<IcoFile> ParseIcoFile(const QByteArray &data)
{
    if (data.size() < kDirHeader || U16(data, 0) != 0 || U16(data, 2) != 1)
        return std::nullopt;
    const int count = U16(data, 4);
    // The whole directory must be present before the loop reads it: three entries need 6 + 48 = 54
    // bytes.
    if (count == 0 || count > kMaxEntries || data.size() < kDirHeader + count * kDirEntry)
        return std::nullopt;
    IcoFile file;
    file.Data = data;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = kDirHeader + i * kDirEntry;
        IcoEntry e;
        e.Size = U32(data, at + 8);
        e.Offset = U32(data, at + 12);
        // An image may not start inside the directory. The end is summed in 64 bits, since two
        // 32-bit values could wrap around and pass the test.
        if (e.Offset < kDirHeader + count * kDirEntry || e.Size == 0 || quint64(e.Offset) + e.Size > quint64(data.size()))
            return std::nullopt;
        e.Png = IsPng(data, e.Offset, e.Size);
        const int dirWidth = uchar(data[at]) == 0 ? 256 : uchar(data[at]);
        const int dirHeight = uchar(data[at + 1]) == 0 ? 256 : uchar(data[at + 1]);
        if (!ReadImageHeader(data, e))
            return std::nullopt;
        // A bitmap header that gives no depth falls back to the directory's bit count, so that
        // ChooseGameIconImage can still class the image.
        if (!e.Png && e.BitDepth == 0)
            e.BitDepth = U16(data, at + 6);
        if (e.Width <= 0) {
            e.Width = dirWidth;
            e.Height = dirHeight;
        }
        file.Entries.append(e);
    }
    return file;
}

QImage DecodeIcoImage(const IcoFile &file, int index)
{
    if (index < 0 || index >= file.Entries.size())
        return {};
    const IcoEntry &e = file.Entries[index];
    const QByteArray bytes = file.Data.mid(e.Offset, e.Size);
    QImage image;
    if (e.Png) {
        image = DecodePicture(bytes).Image;
    } else {
        // A one-image icon file around the bitmap, read by the desktop's icon decoder.
        QByteArray one;
        PutU16(one, 0);
        PutU16(one, 1);
        PutU16(one, 1);
        // A directory byte holds 255 at most, so 256 and above are written as 0.
        one.append(char(e.Width >= 256 ? 0 : e.Width));
        one.append(char(e.Height >= 256 ? 0 : e.Height));
        one.append(char(0));
        one.append(char(0));
        PutU16(one, 1);
        PutU16(one, quint16(e.BitDepth));
        PutU32(one, e.Size);
        // The image follows the 6-byte header and the single 16-byte entry, so it starts at 22.
        PutU32(one, 22);
        one.append(bytes);
        QBuffer buffer(&one);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        image = ReadBoundedPicture(reader).Image;
    }
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int ChooseGameIconImage(const QList<IcoEntry> &entries, int listWidth)
{
    // [48 wide][depth class]: the last image of each class in file order.
    std::array<std::array<int, 3>, 2> last{{{-1, -1, -1}, {-1, -1, -1}}};
    for (int i = 0; i < entries.size(); ++i) {
        const int depth = entries[i].BitDepth == 32 ? 0 : entries[i].BitDepth == 24 ? 1 : 2;
        // Later images overwrite earlier ones: of two 32-bit images 16 and then 32 wide, the
        // second stays in last[0][0].
        last[entries[i].Width == 48 ? 1 : 0][size_t(depth)] = i;
    }
    const bool wide = listWidth == 48;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass takes the preferred group, the second the other one. If the file has only
        // a 48-wide 24-bit image, a 32-pixel list finds nothing in pass 0 and takes last[1][1] in
        // pass 1.
        const size_t group = (pass == 0) == wide ? 1 : 0;
        for (int depth = 0; depth < 3; ++depth)
            if (last[group][size_t(depth)] >= 0)
                return last[group][size_t(depth)];
    }
    return -1;
}

QImage FitGameIconImage(const QImage &image, int listWidth)
{
    if (image.isNull() || listWidth <= 0)
        return {};
    if (image.width() == listWidth && image.height() == listWidth)
        return image;
    if (listWidth == 48 && image.width() == 32 && image.height() == 32) {
        QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.drawImage(8, 8, image);
        return canvas;
    }
    // The aspect ratio is kept and nothing is padded: a 64 by 32 image in a 32-pixel list becomes
    // 32 by 16.
    return image.scaled(listWidth, listWidth, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage GameIconFromData(const QByteArray &data, int listWidth)
{
    const std::optional<IcoFile> file = ParseIcoFile(data);
    if (!file)
        return {};
    // No step needs a check in between: an index of -1 decodes to a null image, and fitting a null
    // image gives null again.
    return FitGameIconImage(DecodeIcoImage(*file, ChooseGameIconImage(file->Entries, listWidth)), listWidth);
}

QImage IconAtSizeFromData(const QByteArray &data, QSize size)
{
    const std::optional<IcoFile> file = ParseIcoFile(data);
    if (!file || size.isEmpty())
        return {};
    // Images are compared by width alone, against the longer side asked for.
    const int want = std::max(size.width(), size.height());
    int best = -1;
    for (int i = 0; i < file->Entries.size(); ++i) {
        const IcoEntry &e = file->Entries[i];
        if (best < 0) {
            best = i;
            continue;
        }
        const IcoEntry &b = file->Entries[best];
        const bool larger = e.Width >= want;
        const bool bestLarger = b.Width >= want;
        // For want = 40 and widths 16, 48, 256, 32: 16 is the start, 48 replaces it as the first
        // one large enough, 256 is larger than needed and 32 too small. Equal widths go to the
        // greater depth, and a full tie keeps the earlier image.
        if ((larger && (!bestLarger || e.Width < b.Width || (e.Width == b.Width && e.BitDepth > b.BitDepth)))
            || (!larger && !bestLarger && (e.Width > b.Width || (e.Width == b.Width && e.BitDepth > b.BitDepth))))
            best = i;
    }
    const QImage image = DecodeIcoImage(*file, best);
    if (image.isNull())
        return {};
    if (image.size() == size)
        return image;
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.size() == size)
        return scaled;
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    // A square image for a size of 40 by 20 is scaled to 20 by 20 and drawn at x = 10, y = 0.
    p.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return canvas;
}

QByteArray BuildIcoData(const QList<QImage> &images, const QList<IcoStorage> &storage)
{
    // The images are encoded first, because the directory in front of them needs their byte sizes.
    QList<QByteArray> blobs;
    for (int i = 0; i < images.size(); ++i) {
        // The storage list may be shorter than the images; an image without an entry is stored as
        // PNG.
        const IcoStorage kind = storage.value(i, IcoStorage::Png);
        if (kind == IcoStorage::Png) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            images[i].convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
            blobs.append(png);
        } else {
            blobs.append(BitmapEntry(images[i], kind == IcoStorage::Bitmap32));
        }
    }
    QByteArray d;
    PutU16(d, 0);
    PutU16(d, 1);
    PutU16(d, quint16(images.size()));
    // The first image starts behind all directory entries, with two images at 6 + 2 * 16 = 38, and
    // each further one where the one before it ends. The blobs must therefore be appended in this
    // same order, without gaps.
    quint32 offset = quint32(kDirHeader + images.size() * kDirEntry);
    for (int i = 0; i < images.size(); ++i) {
        const IcoStorage kind = storage.value(i, IcoStorage::Png);
        d.append(char(images[i].width() >= 256 ? 0 : images[i].width()));
        d.append(char(images[i].height() >= 256 ? 0 : images[i].height()));
        d.append(char(0));
        d.append(char(0));
        PutU16(d, 1);
        PutU16(d, kind == IcoStorage::Bitmap24 ? 24 : 32);
        PutU32(d, quint32(blobs[i].size()));
        PutU32(d, offset);
        offset += quint32(blobs[i].size());
    }
    for (const QByteArray &b : blobs)
        d.append(b);
    return d;
}
