#pragma once

#include "media/preview/PictureDecode.h"

#include <QImage>
#include <QString>

// The facts the rename and delete confirmation shows of one picture file, and the rename rule of
// a preview panel's picture.

struct ImageFileFacts {
    ImageFileType Type = ImageTypeUnknown;
    // "Type: Portable Network Graphics (PNG)" ...; empty for other types; for what is no file (a
    // named pipe ...), why it is not read.
    QString TypeLine;
    bool Mismatch = false;   // the type does not match the file's extension
    QImage Image;            // the picture, fitted into the size asked for; null when it was not decoded
    QSize Dimensions;        // its own size, when known
    QString NotShown;        // why a picture of a shown type is not (too large); empty otherwise
    qint64 Size = -1;
    qint32 DosDate = -1;
};
ImageFileFacts ReadImageFileFacts(const QString &path, QSize fitWithin = {});

// The path a picture is renamed to from the text typed (its own extension kept, blanks around the
// name kept); empty when the text is blank, not one plain file name, or names the file itself.
QString ImageRenameTarget(const QString &path, const QString &typed);
