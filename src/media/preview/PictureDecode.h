#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QSize>

#include <optional>

class QImageReader;

// The picture type told by a file's first bytes, never by its extension.
enum ImageFileType { ImageTypeUnknown = 0, ImageTypeJpeg = 1, ImageTypeGif = 2, ImageTypeBmp = 3, ImageTypePng = 4,
                     ImageTypeTiff = 5 };

// Nothing for data shorter than 5 bytes (a read error to the caller).
std::optional<ImageFileType> DetectImageType(const QByteArray &data);
// "JPG", "GIF", "BMP", "PNG"; empty for the types that are not shown.
QString ImageTypeText(ImageFileType type);

// The most pixels a picture may have to be shown (8192 x 8192, or as many in another shape).
inline constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;

struct DecodedPicture {
    ImageFileType Type = ImageTypeUnknown;
    QImage Image;           // null when nothing was decoded
    QSize FullSize;         // the picture's own size, when known (Image may have been decoded smaller)
    bool Failed = false;    // a shown type whose data did not decode (corrupt or truncated)
    bool TooLarge = false;  // a shown type with more than MaxPicturePixels: not decoded
};
// Reads the reader's picture within the program's bound: one with more than MaxPicturePixels is
// refused before any memory is taken for it. With a size to fit, a larger picture is decoded down
// to it (its aspect ratio kept, or each side bounded alone with Qt::IgnoreAspectRatio), which Qt's
// readers mostly do while reading, so that no full-size copy is held. Type is left unknown.
DecodedPicture ReadBoundedPicture(QImageReader &reader, QSize fitWithin = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
// Decodes JPEG, GIF, BMP and PNG data with Qt's readers, as ReadBoundedPicture does; TIFF and
// unknown data decode to nothing.
DecodedPicture DecodePicture(const QByteArray &data, QSize fitWithin = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
// What is told of a picture refused as too large: "9000x9000 pixels, more than the 67,108,864
// (8192x8192) a picture may have".
QString PictureTooLargeText(QSize size);
// What a window shows in the place of a picture too large to show ("Too large to show: ...");
// empty for any other.
QString PictureNotShownText(const DecodedPicture &picture);

// The largest picture file read.
inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;

// The whole content of a picture or icon file of at most maxBytes, opened as every file is: without
// waiting, and only a regular file. Nothing when it cannot be opened or read or holds more; *error
// (when given) then takes why: the system's error number, EFBIG for a larger file, or one of
// RegularFiles.h's for a named pipe, a socket or a device.
std::optional<QByteArray> ReadPictureBytes(const QString &path, qint64 maxBytes = MaxPictureFileBytes, int *error = nullptr);

// Reads and decodes a picture file for the image tools and the managers, as DecodePicture does.
// Unknown when the file is missing or shorter than 5 bytes, or cannot be read (*error, when given,
// then takes why, as ReadPictureBytes gives it).
DecodedPicture LoadPictureFile(const QString &path, QSize fitWithin = {}, int *error = nullptr);

// The resamplers of the "Resampler" menu, as stored: the nearest pixel ("Off"), linear, and the
// cosine and Hermite kernels.
enum PictureResampler { ResampleNearest = 0, ResampleLinear = 1, ResampleCosine = 2, ResampleHermite = 3 };
// The picture scaled to the size (larger or smaller, aspect ratio as given) with the resampler;
// a smaller picture takes every source pixel into account. Pictures with transparency blend at
// their edges; a null picture or an empty size gives a null image.
QImage ResamplePicture(const QImage &picture, QSize size, int resampler);
