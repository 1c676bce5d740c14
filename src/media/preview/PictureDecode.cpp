#include "media/preview/PictureDecode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

std::optional<ImageFileType> DetectImageType(const QByteArray &data)
{
    if (data.size() < 5)
        return std::nullopt;
    const auto *b = reinterpret_cast<const unsigned char *>(data.constData());
    if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageTypeJpeg;
    if (data.startsWith("GIF"))
        return ImageTypeGif;
    if (b[0] == 0x89 && data.mid(1, 3) == "PNG")
        return ImageTypePng;
    if (data.startsWith("BM"))
        return ImageTypeBmp;
    if (data.startsWith("II*") || (data.startsWith("MM") && b[2] == 0))
        return ImageTypeTiff;
    return ImageTypeUnknown;
}

QString ImageTypeText(ImageFileType type)
{
    switch (type) {
    case ImageTypeJpeg: return QStringLiteral("JPG");
    case ImageTypeGif: return QStringLiteral("GIF");
    case ImageTypeBmp: return QStringLiteral("BMP");
    case ImageTypePng: return QStringLiteral("PNG");
    default: return {};
    }
}

DecodedPicture DecodePicture(const QByteArray &data)
{
    DecodedPicture result;
    result.Type = DetectImageType(data).value_or(ImageTypeUnknown);
    static constexpr const char *Formats[] = {nullptr, "jpeg", "gif", "bmp", "png"};
    if (result.Type < ImageTypeJpeg || result.Type > ImageTypePng)
        return result;
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Formats[result.Type]);
    reader.setDecideFormatFromContent(false);
    // A picture that claims to be enormous is refused before any memory is taken for it.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024) {
        result.Failed = true;
        return result;
    }
    if (!reader.read(&result.Image)) {
        result.Image = QImage();
        result.Failed = true;
    }
    return result;
}

ImageFileType LoadPictureFile(const QString &path, QImage &image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageTypeUnknown;
    const QByteArray data = file.readAll();
    if (data.size() < 5)
        return ImageTypeUnknown;
    DecodedPicture picture = DecodePicture(data);
    if (picture.Type >= ImageTypeJpeg && picture.Type <= ImageTypePng)
        image = picture.Image;
    return picture.Type;
}
