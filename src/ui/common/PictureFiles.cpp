#include "ui/common/PictureFiles.h"

#include "core/LinkRuleOperations.h"
#include "media/preview/PictureDecode.h"
#include "platform/RegularFiles.h"

#include <QFileInfo>
#include <QImageReader>

namespace {
// The reader takes the open file, never the name: it would open the name again itself. The
// extension is a hint only; the content decides.
QImage DecodeOpenPicture(RegularFile &file)
{
    QImageReader reader(&file, QFileInfo(file.fileName()).suffix().toLower().toLatin1());
    return ReadBoundedPicture(reader).Image;
}
}   // namespace

QImage ReadOwnPicture(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    RegularFile file(fileName);
    return OpenOwnFile(file) ? DecodeOpenPicture(file) : QImage();
}

QImage ReadPictureFile(const QString &fileName)
{
    RegularFile file(fileName);
    return OpenRegularFile(file, QIODevice::ReadOnly) ? DecodeOpenPicture(file) : QImage();
}
