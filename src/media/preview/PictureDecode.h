#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QSize>

#include <optional>

// The picture type told by a file's first bytes, never by its extension.
enum ImageFileType { ImageTypeUnknown = 0, ImageTypeJpeg = 1, ImageTypeGif = 2, ImageTypeBmp = 3, ImageTypePng = 4,
                     ImageTypeTiff = 5 };

// Nothing for data shorter than 5 bytes (a read error to the caller).
std::optional<ImageFileType> DetectImageType(const QByteArray &data);
// "JPG", "GIF", "BMP", "PNG"; empty for the types that are not shown.
QString ImageTypeText(ImageFileType type);

struct DecodedPicture {
    ImageFileType Type = ImageTypeUnknown;
    QImage Image;          // null when nothing was decoded
    bool Failed = false;   // a shown type whose data did not decode (corrupt or truncated)
};
// Decodes JPEG, GIF, BMP and PNG data with Qt's readers; TIFF and unknown data decode to nothing.
DecodedPicture DecodePicture(const QByteArray &data);

// The largest picture file read.
inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;

// The whole content of a picture or icon file of at most maxBytes, opened as every file is: without
// waiting, and only a regular file. Nothing when it cannot be opened or read or holds more; *error
// (when given) then takes why: the system's error number, EFBIG for a larger file, or one of
// RegularFiles.h's for a named pipe, a socket or a device.
std::optional<QByteArray> ReadPictureBytes(const QString &path, qint64 maxBytes = MaxPictureFileBytes, int *error = nullptr);

// Reads and decodes a picture file for the image tools. The sniffed type (TIFF and unknown
// included, for which nothing is loaded); unknown when the file is missing or shorter than
// 5 bytes, or cannot be read (*error, when given, then takes why, as ReadPictureBytes gives it).
// The image is emptied when decoding fails.
ImageFileType LoadPictureFile(const QString &path, QImage &image, int *error = nullptr);

// The resamplers of the "Resampler" menu, as stored: the nearest pixel ("Off"), linear, and the
// cosine and Hermite kernels.
enum PictureResampler { ResampleNearest = 0, ResampleLinear = 1, ResampleCosine = 2, ResampleHermite = 3 };
// The picture scaled to the size (larger or smaller, aspect ratio as given) with the resampler;
// a smaller picture takes every source pixel into account. Pictures with transparency blend at
// their edges; a null picture or an empty size gives a null image.
QImage ResamplePicture(const QImage &picture, QSize size, int resampler);
