#include "media/preview/PictureDecode.h"

#include "platform/RegularFiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>
#include <QSemaphore>

#include <cerrno>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

namespace {

// Bytes of a pixel in the form the reader decodes into; 8 (64-bit RGBA, the widest form Qt's
// readers give these types) when it cannot tell beforehand.
qint64 DecodedPixelBytes(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 8;
    return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// Qt refuses any picture that takes more than 128 MB decoded, which an 8000x8000 snapshot does;
// the program's own bound guards instead. Raised once, before the first picture is read, to
// cover that bound in the widest pixel form.
void RaisePictureAllocationLimit()
{
    static const bool raised = [] {
        QImageReader::setAllocationLimit(int(MaxPicturePixels * 8 / (1024 * 1024)));
        return true;
    }();
    (void)raised;
}

// Decodes larger than Qt allowed by default share a budget, so that the workers that decode at
// once (the panels' and the thumbnails') never hold much more than a gigabyte of them together;
// one larger than the budget waits until it is whole.
constexpr qint64 LargeDecodeMiB = 128;
constexpr int LargeDecodeBudgetMiB = 1024;
QSemaphore &LargeDecodeBudget()
{
    static QSemaphore budget(LargeDecodeBudgetMiB);
    return budget;
}

}   // namespace

DecodedPicture ReadBoundedPicture(QImageReader &reader, QSize fitWithin, Qt::AspectRatioMode mode)
{
    RaisePictureAllocationLimit();
    DecodedPicture result;
    const QSize size = reader.size();
    qint64 mib = 0;
    if (size.isValid()) {
        result.FullSize = size;
        if (qint64(size.width()) * size.height() > MaxPicturePixels) {
            result.TooLarge = true;   // refused before any memory is taken for it
            return result;
        }
        if (!fitWithin.isEmpty() && (size.width() > fitWithin.width() || size.height() > fitWithin.height()))
            reader.setScaledSize(mode == Qt::IgnoreAspectRatio ? size.boundedTo(fitWithin)
                                                               : size.scaled(fitWithin, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        mib = (qint64(size.width()) * size.height() * DecodedPixelBytes(reader.imageFormat())) >> 20;
    }
    // Counted at full size: not every reader can decode straight into a smaller picture.
    const int share = mib > LargeDecodeMiB ? int(std::min<qint64>(mib, LargeDecodeBudgetMiB)) : 0;
    if (share > 0)
        LargeDecodeBudget().acquire(share);
    const QSemaphoreReleaser release(share > 0 ? &LargeDecodeBudget() : nullptr, share);
    if (!reader.read(&result.Image)) {
        result.Image = QImage();
        result.Failed = true;
    } else if (!size.isValid()) {
        result.FullSize = result.Image.size();
    }
    return result;
}

DecodedPicture DecodePicture(const QByteArray &data, QSize fitWithin, Qt::AspectRatioMode mode)
{
    const ImageFileType type = DetectImageType(data).value_or(ImageTypeUnknown);
    static constexpr const char *Formats[] = {nullptr, "jpeg", "gif", "bmp", "png"};
    if (type < ImageTypeJpeg || type > ImageTypePng) {
        DecodedPicture nothing;
        nothing.Type = type;
        return nothing;
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Formats[type]);
    reader.setDecideFormatFromContent(false);
    DecodedPicture result = ReadBoundedPicture(reader, fitWithin, mode);
    result.Type = type;
    return result;
}

QString PictureTooLargeText(QSize size)
{
    static_assert(MaxPicturePixels == 8192LL * 8192);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("%1x%2 pixels, more than the %3 (8192x8192) a picture may have")
        .arg(size.width())
        .arg(size.height())
        .arg(english.toString(MaxPicturePixels));
}

std::optional<QByteArray> ReadPictureBytes(const QString &path, qint64 maxBytes, int *error)
{
    RegularFile file(path);
    const int fd = OpenRegularFile(path, O_RDONLY);
    int code = fd < 0 ? -fd : 0;
    if (code == 0 && !file.OpenDescriptor(fd, QIODevice::ReadOnly))
        code = EIO;
    if (code == 0 && file.size() > maxBytes)
        code = EFBIG;
    std::optional<QByteArray> data;
    if (code == 0) {
        data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            code = EIO;
        else if (data->size() > maxBytes)
            code = EFBIG;   // it grew while it was read
    }
    if (error)
        *error = code;
    if (code != 0)
        return std::nullopt;
    return data;
}

QString PictureNotShownText(const DecodedPicture &picture)
{
    return picture.TooLarge ? QStringLiteral("Too large to show: ") + PictureTooLargeText(picture.FullSize) + QLatin1Char('.') : QString();
}

DecodedPicture LoadPictureFile(const QString &path, QSize fitWithin, int *error)
{
    const std::optional<QByteArray> data = ReadPictureBytes(path, MaxPictureFileBytes, error);
    if (!data || data->size() < 5)
        return {};
    return DecodePicture(*data, fitWithin);
}

namespace {

// The kernels, by distance in source pixels (before a smaller picture widens them).
double LinearWeight(double x)
{
    x = std::abs(x);
    return x < 1 ? 1 - x : 0;
}

double CosineWeight(double x)
{
    x = std::abs(x);
    return x < 1 ? (1 + std::cos(std::numbers::pi * x)) / 2 : 0;
}

// The cubic Hermite spline whose tangents are the slopes across each pixel's neighbours: it
// passes through the pixels and keeps edges sharp (it may overshoot next to them).
double HermiteWeight(double x)
{
    x = std::abs(x);
    if (x < 1)
        return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2)
        return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

struct ResampleKernel {
    double Support;
    double (*Weight)(double);
};

// The source pixels and weights of each pixel along one axis; pixels past the edge repeat it.
struct Taps {
    std::vector<int> Index;
    std::vector<float> Weight;
};

std::vector<Taps> AxisTaps(int from, int to, const ResampleKernel &kernel)
{
    const double scale = double(to) / from;
    const double widen = scale < 1 ? 1 / scale : 1;
    const double support = kernel.Support * widen;
    std::vector<Taps> taps(static_cast<size_t>(to));
    for (int o = 0; o < to; ++o) {
        const double centre = (o + 0.5) / scale - 0.5;
        Taps &t = taps[size_t(o)];
        double sum = 0;
        for (int i = int(std::floor(centre - support)); i <= int(std::ceil(centre + support)); ++i) {
            const double w = kernel.Weight((i - centre) / widen);
            if (w == 0)
                continue;
            t.Index.push_back(std::clamp(i, 0, from - 1));
            t.Weight.push_back(float(w));
            sum += w;
        }
        if (t.Index.empty()) {   // cannot happen with these kernels; the nearest pixel then
            t.Index.push_back(std::clamp(int(std::lround(centre)), 0, from - 1));
            t.Weight.push_back(1);
            sum = 1;
        }
        for (float &w : t.Weight)
            w = float(w / sum);
    }
    return taps;
}

// One source row resampled across into 4-channel values.
void ResampleRow(const QRgb *source, const std::vector<Taps> &across, float *out)
{
    for (const Taps &t : across) {
        float acc[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < t.Index.size(); ++k) {
            const QRgb p = source[t.Index[k]];
            const float w = t.Weight[k];
            acc[0] += w * float(qRed(p));
            acc[1] += w * float(qGreen(p));
            acc[2] += w * float(qBlue(p));
            acc[3] += w * float(qAlpha(p));
        }
        std::copy(acc, acc + 4, out);
        out += 4;
    }
}

}   // namespace

QImage ResamplePicture(const QImage &picture, QSize size, int resampler)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    if (size == picture.size())
        return picture;
    if (resampler == ResampleNearest)
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    static constexpr ResampleKernel kernels[] = {{1, LinearWeight}, {1, LinearWeight}, {1, CosineWeight}, {2, HermiteWeight}};
    const ResampleKernel &kernel = kernels[std::clamp(resampler, int(ResampleLinear), int(ResampleHermite))];
    const bool alpha = picture.hasAlphaChannel();
    // Premultiplied, so that transparent pixels lend no colour to their neighbours.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<Taps> across = AxisTaps(source.width(), size.width(), kernel);
    const std::vector<Taps> down = AxisTaps(source.height(), size.height(), kernel);
    // The rows one output row reads are consecutive, so a ring of resampled rows as long as the
    // widest of them holds each source row while it is needed: little memory, each row once.
    size_t ring = 1;
    for (const Taps &t : down)
        ring = std::max(ring, t.Index.size() + 1);
    const size_t rowValues = size_t(size.width()) * 4;
    std::vector<float> rows(ring * rowValues);
    std::vector<int> rowInSlot(ring, -1);
    std::vector<float> sum(rowValues);
    QImage scaled(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const Taps &t = down[size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t k = 0; k < t.Index.size(); ++k) {
            const int row = t.Index[k];
            const size_t slot = size_t(row) % ring;
            float *values = rows.data() + slot * rowValues;
            if (rowInSlot[slot] != row) {
                ResampleRow(reinterpret_cast<const QRgb *>(source.constScanLine(row)), across, values);
                rowInSlot[slot] = row;
            }
            const float w = t.Weight[k];
            for (size_t i = 0; i < rowValues; ++i)
                sum[i] += w * values[i];
        }
        auto *line = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const float *in = sum.data() + size_t(x) * 4;
            const int a = alpha ? std::clamp(int(std::lround(in[3])), 0, 255) : 255;
            const auto channel = [&](int c) { return std::clamp(int(std::lround(in[c])), 0, a); };
            line[x] = qRgba(channel(0), channel(1), channel(2), a);
        }
    }
    return scaled;
}
