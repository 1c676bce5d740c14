#pragma once

// Icon files of one colour in a test's program folder, and what a label shows of them: a window
// that is to show a picture can be checked for the right one by its colour.

#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "core/FileLookup.h"
#include "media/icons/IcoFile.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>

inline void WriteTestIcon(const QString &path, const QColor &colour, int side = 48)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    WriteFile(path, BuildIcoData({image}, {IcoStorage::Bitmap32}));
    InvalidateFolderListing(path.left(path.lastIndexOf('/') + 1));
}

// The colour at the centre of the picture a label shows; invalid when it shows none.
inline QColor LabelPictureColour(const QLabel *label)
{
    if (!label)
        return {};
    const QPixmap picture = label->pixmap();
    if (picture.isNull())
        return {};
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
