/*
 * Finds, loads and shares the icon sets for check boxes and radio buttons. A set name becomes a
 * folder through ChosenCheckIconsFolder, and LoadCheckIconsForMode reads that folder into one
 * static CheckRadioIconImages, then copies the pictures into two static image lists. A picture
 * keeps the same slot number from the file table to the lists. LoadSizedIcon picks the best image
 * inside each file; SaveIconFile goes the other way and writes such files.
 */
#include "appearance/CheckRadioIcons.h"

#include "core/AtomicFileWriter.h"
#include "core/Globals.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "appearance/TImageList.h"
#include "media/preview/PictureDecode.h"

#include <QDir>
#include <QImage>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QString WindowsThemeIconSet()
{
    return QStringLiteral("Windows Theme");
}

QString DefaultCheckIconSet()
{
    return QStringLiteral("Night Mode 1 Black");
}

QString GetCheckRadioIconsFolder()
{
    return ProgramFolder + QStringLiteral("resources/checkbox_radiobutton/");
}

CheckIconProfileList CheckIconsProfile(const QString &iconsFolder, const QString &wanted)
{
    CheckIconProfileList list;
    list.items << WindowsThemeIconSet();
    // The sets are the program's own folders: one another user put beside them is no set.
    QStringList folders;
    ListSubfolders(iconsFolder, folders, true, false);
    folders.removeDuplicates();
    for (const QString &name : folders)
        if (name.compare(WindowsThemeIconSet(), Qt::CaseInsensitive) != 0)
            list.items << name;
    if (folders.isEmpty())
        return list;
    const QString target = wanted.isEmpty() ? DefaultCheckIconSet() : wanted;
    // With folders "A" and "B" and "C" wanted, this search and the one for the default both give
    // -1, which leaves 0, the "Windows Theme" entry. The match is case-sensitive.
    list.selected = int(list.items.indexOf(target));
    if (list.selected < 0)
        list.selected = int(list.items.indexOf(DefaultCheckIconSet()));
    if (list.selected < 0)
        list.selected = 0;
    return list;
}

// An empty result means no custom icons, and the loading functions take it as such. Whether the
// folder exists is not checked here but in ChosenCheckIconsFolder.
QString CheckIconSetFolder(const QString &setName)
{
    // The name becomes part of a path: only a plain folder name is accepted.
    if (setName.isEmpty() || setName == WindowsThemeIconSet() || setName.contains(QLatin1Char('/'))
        || setName.contains(QLatin1Char('\\')) || setName == QLatin1String(".") || setName == QLatin1String(".."))
        return QString();
    return GetCheckRadioIconsFolder() + setName + QLatin1Char('/');
}

QPixmap LoadSizedIcon(const QString &fileName, int size)
{
    // One of the program's own icons, read as its own files are (without waiting, only a regular
    // file, under the link rule): a reader given the path would open it itself.
    QByteArray data = ReadOwnFile(fileName).Data.value_or(QByteArray());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(fileName).suffix().toLatin1());
    // The bytes decide the format, not the file's extension.
    reader.setDecideFormatFromContent(true);
    QImage best;
    // The count can be 0 for a format that cannot tell it, or for unreadable data; one read is
    // still tried.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // The reader already stands at the first image, so a format that cannot jump still gives
        // that one.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = ReadBoundedPicture(reader).Image;
        if (image.isNull())
            continue;
        // An exact match ends the search and is used unscaled.
        if (image.width() == size && image.height() == size)
            return QPixmap::fromImage(image);
        // Prefer the smallest image that is still larger, else the largest.
        const bool larger = image.width() >= size;
        const bool bestLarger = !best.isNull() && best.width() >= size;
        // For size 13 and widths 10, 32, 16: 10 is taken first, 32 replaces it as the first larger
        // one, and 16 replaces 32 as the closer. A later 12 would be passed over, since a larger
        // one is held.
        if (best.isNull() || (larger && (!bestLarger || image.width() < best.width()))
            || (!larger && !bestLarger && image.width() > best.width()))
            best = image;
    }
    if (best.isNull())
        return QPixmap();
    // The result has exactly the asked size, even from a smaller or non-square image, because the
    // image lists have fixed slots.
    return QPixmap::fromImage(best.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

CheckRadioIconImages LoadCheckIcons(const QString &setFolder)
{
    CheckRadioIconImages images;
    images.folder = setFolder;
    if (setFolder.isEmpty())
        return images;
    for (int i = 0; i < CheckRadioIconCount; ++i) {
        const QString file = setFolder + QLatin1String(CheckRadioIconFiles[size_t(i)]);
        images.normal[size_t(i)] = LoadSizedIcon(file, CheckRadioIconSize);
        // The file is read again for the second size, as an .ico may hold a separate drawing for
        // each.
        images.hd[size_t(i)] = LoadSizedIcon(file, CheckRadioIconSizeHD);
        // One the program is kept from is told once as not read, with why, not as missing.
        if ((images.normal[size_t(i)].isNull() || images.hd[size_t(i)].isNull()) && !KeptFromReading(file))
            images.missingFiles << QDir::toNativeSeparators(file);
    }
    return images;
}

namespace {
CheckRadioIconImages &SharedIcons()
{
    // Built on the first call and not at program start, since a QPixmap needs the QGuiApplication
    // to exist.
    static CheckRadioIconImages icons;
    return icons;
}
}

const CheckRadioIconImages &SharedCheckRadioIcons()
{
    return SharedIcons();
}

TImageList *SharedCheckIconsList(bool hd)
{
    // The lists are made once and then only emptied and refilled, so a control may keep the
    // pointer across mode changes.
    static TImageList *normal = new TImageList(QSize(CheckRadioIconSize, CheckRadioIconSize));
    static TImageList *large = new TImageList(QSize(CheckRadioIconSizeHD, CheckRadioIconSizeHD));
    return hd ? large : normal;
}

QStringList LoadCheckIconsForMode(bool night, const QString &setFolder)
{
    CheckRadioIconImages &shared = SharedIcons();
    if (!night || setFolder.isEmpty()) {
        shared = CheckRadioIconImages();
        SharedCheckIconsList(false)->Clear();
        SharedCheckIconsList(true)->Clear();
        return {};
    }
    // A complete set is not read twice, but one with missing files is tried again at each call, so
    // files put back are picked up.
    if (shared.folder == setFolder && shared.missingFiles.isEmpty())
        return {};
    shared = LoadCheckIcons(setFolder);
    for (bool hd : {false, true}) {
        TImageList *list = SharedCheckIconsList(hd);
        list->Clear();
        for (const QPixmap &p : hd ? shared.hd : shared.normal)
            list->Add(p);   // an empty picture keeps its slot
    }
    return shared.missingFiles;
}

QString ChosenCheckIconsFolder(const QString &setName)
{
    const QString folder = CheckIconSetFolder(setName);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

bool SaveIconFile(const QString &fileName, const QList<QImage> &images)
{
    // An .ico file of PNG images: a 6-byte header, a 16-byte entry per image, then the images.
    QList<QByteArray> pngs;
    // All images are encoded first, because the entries ahead of them state their sizes and
    // offsets.
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
        pngs << png;
    }
    QByteArray data;
    // Writes the low byte first, as the format wants on any machine: 0x0102 becomes 02 01.
    auto put16 = [&data](quint16 v) { data.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
    put16(0);
    put16(1);
    put16(quint16(images.size()));
    // Two images give 6 + 32 = 38 for the first; if that one takes 500 bytes, the second starts at
    // 538.
    quint32 offset = quint32(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The side has a single byte, in which 0 stands for 256.
        data.append(char(images[i].width() >= 256 ? 0 : images[i].width()));
        data.append(char(images[i].height() >= 256 ? 0 : images[i].height()));
        data.append(char(0)).append(char(0));
        put16(1);
        put16(32);
        put32(quint32(pngs[i].size()));
        put32(offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray &png : pngs)
        data.append(png);
    return WriteFileAtomically(fileName, data, nullptr);
}
