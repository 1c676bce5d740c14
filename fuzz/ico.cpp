// Icon files: the directory, the decoding of every image, the games list's choice and the
// interface icons' sized extraction.
#include "FuzzSupport.h"

#include "media/icons/IcoFile.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<IcoFile> file = ParseIcoFile(bytes)) {
        for (const IcoEntry &entry : file->Entries)
            fuzz::Check(qint64(entry.Offset) + entry.Size <= bytes.size(), "an entry lies inside the file");
        for (int i = 0; i < int(file->Entries.size()) && i < 8; ++i)
            (void)DecodeIcoImage(*file, i);
        (void)ChooseGameIconImage(file->Entries, 48);
    }
    (void)GameIconFromData(bytes, size % 2 ? 48 : 32);
    (void)IconAtSizeFromData(bytes, QSize(16, 16));
    return 0;
}
