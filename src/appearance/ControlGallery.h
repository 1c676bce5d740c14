#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;

// Every one of the program's own controls in each of its states (normal, hot, pressed,
// disabled, checked), in the light or the night colours: for looking at them side by side, in
// the gallery program and in the pictures the tests write.
namespace ControlGallery {

struct Options {
    bool night = false;
    QString iconSetFolder;   // the check box icon set of the night colours; empty: none
};

// One picture per control class, each a row of that control's states with their names.
std::vector<std::pair<QString, QImage>> RenderRows(const Options &options);
// All rows one under the other.
QImage RenderOverview(const Options &options);
// Writes "<folder>/light/<Class>.png", "<folder>/night/<Class>.png" and "<folder>/<set>.png";
// returns the files written.
QStringList WritePictures(const QString &folder, const QString &iconSetFolder);

} // namespace ControlGallery
