/*
 * Gathers what a rename or delete confirmation shows about one picture file, and works out the
 * full path that a typed new name leads to, without renaming or deleting anything itself.
 */
#include "media/imagetools/ImageFileActions.h"

#include "core/FileServices.h"
#include "media/preview/ManagedFiles.h"
#include "platform/RegularFiles.h"

#include <QFileInfo>

ImageFileFacts ReadImageFileFacts(const QString &path, QSize fitWithin)
{
    ImageFileFacts facts;
    int error = 0;
    const DecodedPicture picture = LoadPictureFile(path, fitWithin, &error);
    facts.Type = picture.Type;
    facts.Image = picture.Image;
    facts.Dimensions = picture.FullSize;
    facts.NotShown = PictureNotShownText(picture);
    // Holds the reason when the path is not a regular file; a recognised picture type overwrites
    // it below.
    facts.TypeLine = NotRegularFileText(error);
    const QString ext = QFileInfo(path).suffix();
    auto line = [&](const char *text, const char *extension) {
        facts.TypeLine = QString::fromLatin1(text);
        // A PNG picture in a.jpg sets this, one in a.PNG does not, since letter case is ignored.
        facts.Mismatch = ext.compare(QLatin1String(extension), Qt::CaseInsensitive) != 0;
    };
    switch (facts.Type) {
    case ImageTypeJpeg: line("Type: Joint Photographic Experts Group (JPEG)", "jpg"); break;
    case ImageTypeGif: line("Type: Graphics Interchange Format (GIF)", "gif"); break;
    case ImageTypeBmp: line("Type: Bitmap Image (BMP)", "bmp"); break;
    case ImageTypePng: line("Type: Portable Network Graphics (PNG)", "png"); break;
    default: break;
    }
    facts.Size = GetFileSizeW(path);
    facts.DosDate = GetFileAgeW(path);
    return facts;
}

QString ImageRenameTarget(const QString &path, const QString &typed)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString oldName = path.mid(slash + 1);
    // For /p/old.png the check receives old.png and its extension; an empty answer is passed on as
    // empty, without the folder, so callers can test for it.
    const QString name = CheckedFileRename(typed, oldName, ExtractFileExtW(oldName), false);
    return name.isEmpty() ? QString() : folder + name;
}
