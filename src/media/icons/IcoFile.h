#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// Windows icon files (".ico"): the directory of images with each image's real width and colour
// depth, and the decoding of one image. Every offset and size is checked against the data, so a
// damaged file reads as "no icon" and never as a crash.

struct IcoEntry {
    int Width = 0;       // pixels, from the image's own header (256 for a 0 in the directory)
    int Height = 0;
    int BitDepth = 0;    // bits per pixel: 32, 24, 8, 4, 1 (PNG: by its colour type)
    bool Png = false;    // the image is stored as PNG
    quint32 Offset = 0;
    quint32 Size = 0;
};

struct IcoFile {
    QByteArray Data;
    QList<IcoEntry> Entries;   // in file order
};

// Nothing when the data is not an icon file or any entry points outside it.
std::optional<IcoFile> ParseIcoFile(const QByteArray &data);
// One image of the file; a null image when it cannot be decoded.
QImage DecodeIcoImage(const IcoFile &file, int index);

// The image a games list of listWidth pixels takes from a game's icon file: the images fall into
// classes by being exactly 48 pixels wide or not and by depth (32-bit, 24-bit, other), the last
// image of a class winning. A 48-pixel list prefers 48-wide 32, 24, other, then the others in
// the same depth order; any other list prefers images not 48 wide, and takes a 48-wide image only
// when the file has nothing else. -1 when the file has no image.
int ChooseGameIconImage(const QList<IcoEntry> &entries, int listWidth);

// The image shown in a list cell of listWidth pixels: a list 48 wide shows a 32-pixel image
// centred at (8, 8) unscaled; everything else is scaled to the cell.
QImage FitGameIconImage(const QImage &image, int listWidth);

// The whole choice for a game icon's bytes: parse, choose, decode, fit. Null on any failure.
QImage GameIconFromData(const QByteArray &data, int listWidth);

// An interface icon at an exact size, as the desktop's sized icon extraction gives it: the image
// of that size when the icon file's bytes hold one, else the smallest larger one (else the
// largest), scaled to fit and centred. Null for bytes that are no icon.
QImage IconAtSizeFromData(const QByteArray &data, QSize size);

// Writes an icon file; each image is stored as PNG, or as a 32-bit or 24-bit bitmap when asked
// (test fixtures and generated icon packs need all three forms).
enum class IcoStorage { Png, Bitmap32, Bitmap24 };
QByteArray BuildIcoData(const QList<QImage> &images, const QList<IcoStorage> &storage = {});
