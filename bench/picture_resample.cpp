// The preview panels' resamplers: milliseconds to scale a picture to a panel's size with each
// resampler of the "Resampler" menu, beside Qt's own smooth scaling, for the sizes a panel meets
// (a 640x480 snapshot in a normal and in a 4K panel, a large picture made small).
//   bench_picture_resample
#include "media/preview/PictureDecode.h"

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 120));
    QPainter p(&image);
    for (int i = 0; i < 40; ++i) {
        p.setPen(QColor::fromHsv(i * 29 % 360, 200, 230));
        p.drawEllipse(QPoint(i * 53 % width, i * 31 % height), 8 + i * width / 60, 6 + i * height / 60);
    }
    return image;
}

double Milliseconds(const std::function<QImage()> &scale)
{
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QImage out = scale();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (out.isNull())
            return -1;
    }
    return bench::Median(times);
}

}   // namespace

int main()
{
    const struct {
        const char *what;
        QSize from, to;
    } cases[] = {
        {"640x480 to a 356x267 panel", {640, 480}, {356, 267}},
        {"320x240 to a 700x525 panel", {320, 240}, {700, 525}},
        {"640x480 to a 4K panel of 1400x1050", {640, 480}, {1400, 1050}},
        {"2560x1920 to a 700x525 panel", {2560, 1920}, {700, 525}},
    };
    const char *const names[] = {"Off", "Linear", "Cosine", "Hermite"};
    for (const auto &c : cases) {
        const QImage picture = Picture(c.from.width(), c.from.height());
        std::printf("%s:\n", c.what);
        std::printf("  %-8s %7.2f ms\n", "Qt", Milliseconds([&] {
                        return picture.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    }));
        for (int r = 0; r < 4; ++r)
            std::printf("  %-8s %7.2f ms\n", names[r], Milliseconds([&] { return ResamplePicture(picture, c.to, r); }));
    }
    return 0;
}
