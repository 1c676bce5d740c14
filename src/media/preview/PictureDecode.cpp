#include "media/preview/PictureDecode.h"

#include "platform/RegularFiles.h"

#include <QBuffer>
#include <QImageReader>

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

ImageFileType LoadPictureFile(const QString &path, QImage &image, int *error)
{
    const std::optional<QByteArray> data = ReadPictureBytes(path, MaxPictureFileBytes, error);
    if (!data || data->size() < 5)
        return ImageTypeUnknown;
    DecodedPicture picture = DecodePicture(*data);
    if (picture.Type >= ImageTypeJpeg && picture.Type <= ImageTypePng)
        image = picture.Image;
    return picture.Type;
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
