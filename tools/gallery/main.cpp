// The controls gallery: every one of the program's own controls in each of its states, in the
// light and the night colours. "--out FOLDER" writes the pictures and ends; otherwise a window
// shows the overview of both colour sets.
#include "appearance/ControlGallery.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption out("out", "Write the gallery pictures into <folder> and end.", "folder");
    QCommandLineOption icons("icons", "Check box icon set folder of the night colours.", "folder");
    parser.addOption(out);
    parser.addOption(icons);
    parser.process(app);

    const QString iconSet = parser.value(icons);
    if (parser.isSet(out)) {
        const QStringList files = ControlGallery::WritePictures(parser.value(out), iconSet);
        QTextStream(stdout) << files.join('\n') << '\n';
        return files.isEmpty() ? 1 : 0;
    }

    QWidget page;
    auto *layout = new QHBoxLayout(&page);
    for (bool night : {false, true}) {
        ControlGallery::Options o;
        o.night = night;
        o.iconSetFolder = iconSet;
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(ControlGallery::RenderOverview(o)));
        layout->addWidget(label, 0, Qt::AlignTop);
    }
    QScrollArea area;
    area.setWindowTitle("Controls gallery");
    area.setWidget(&page);
    area.resize(1400, 900);
    area.show();
    return app.exec();
}
