#pragma once

// Picture files made on the fly, of any size, without a picture of that size in memory.

#include <QByteArray>
#include <QColor>
#include <QSize>

#include <zlib.h>

// A PNG file's bytes: a picture of one colour, 8 or 16 bits a channel with its alpha. Written row
// by row, each row after the first as "the same as the one above", so that a picture of any size
// (an 8000x8000 one is about 200 KB) takes no more memory to make than its file.
inline QByteArray PngBytes(QSize size, const QColor &colour, int bitsPerChannel = 8)
{
    const auto put32 = [](QByteArray &to, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            to.append(char((value >> shift) & 0xFF));
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const char *type, const QByteArray &data) {
        put32(png, quint32(data.size()));
        const QByteArray body = QByteArray(type, 4) + data;
        png += body;
        put32(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    };
    QByteArray header;
    put32(header, quint32(size.width()));
    put32(header, quint32(size.height()));
    header += QByteArray::fromRawData("\x00\x06\x00\x00\x00", 5);   // RGBA, no interlace
    header[8] = char(bitsPerChannel);
    chunk("IHDR", header);

    QByteArray pixel;
    for (int value : {colour.red(), colour.green(), colour.blue(), colour.alpha()})
        pixel += QByteArray(bitsPerChannel / 8, char(value));   // 16 bits: the value times 257
    QByteArray first(1, '\0');
    for (int x = 0; x < size.width(); ++x)
        first += pixel;
    const QByteArray up = QByteArray(1, '\2') + QByteArray(first.size() - 1, '\0');
    QByteArray data;
    z_stream stream{};
    deflateInit(&stream, 1);
    const auto feed = [&](const QByteArray &row, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = uInt(row.size());
        char out[65536];
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            data.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (int y = 0; y < size.height(); ++y)
        feed(y == 0 ? first : up, y + 1 == size.height() ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&stream);
    chunk("IDAT", data);
    chunk("IEND", {});
    return png;
}
