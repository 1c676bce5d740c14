// Renders one of the program's SVG drawings into the picture file the program loads
// (".ico", ".png" ... by the output's extension) at a square size.
//   tool_render_icon <input.svg> <output> <size>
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
        std::fprintf(stderr, "usage: tool_render_icon <input.svg> <output> <size>\n");
        return 2;
    }
    bool ok = false;
    const int size = args.at(3).toInt(&ok);
    QSvgRenderer renderer(args.at(1));
    if (!ok || size <= 0 || size > 256 || !renderer.isValid()) {
        std::fprintf(stderr, "tool_render_icon: cannot render %s at %s\n", qPrintable(args.at(1)), qPrintable(args.at(3)));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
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
