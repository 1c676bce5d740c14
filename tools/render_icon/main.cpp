// Renders one of the program's SVG drawings into the picture file the program loads
// (".ico", ".png" ... by the output's extension) at a square size or at width x height.
//   tool_render_icon <input.svg> <output> <size | WIDTHxHEIGHT>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tool_render_icon <input.svg> <output> <size | WIDTHxHEIGHT>\n");
        return 2;
    }
    const QStringList dims = args.at(3).split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int width = dims.value(0).toInt(&okW);
    const int height = dims.size() == 2 ? dims.value(1).toInt(&okH) : width;
    okH = dims.size() == 2 ? okH : okW;
    const bool ico = QFileInfo(args.at(2)).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0;
    QSvgRenderer renderer(args.at(1));
    if (!okW || !okH || width <= 0 || height <= 0 || width > 8192 || height > 8192 || (ico && (width > 256 || height > 256))
        || !renderer.isValid()) {
        std::fprintf(stderr, "tool_render_icon: cannot render %s at %s\n", qPrintable(args.at(1)), qPrintable(args.at(3)));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    QImageWriter writer(args.at(2), QFileInfo(args.at(2)).suffix().toLower().toLatin1());
    if (!writer.write(image)) {
        std::fprintf(stderr, "tool_render_icon: %s: %s\n", qPrintable(args.at(2)), qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
