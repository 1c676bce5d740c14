// Console games-list lines ("<system><media><file>name/><size>n/>"): any line parses without harm,
// and a parsed line written back reads as the same record (writing is a fixed point after one
// round). The extra-data index of a console list takes the same bytes as a file.
#include "FuzzSupport.h"

#include "catalogue/GameExtraData.h"
#include "catalogue/GamesListLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n')) {
        GameRecord record;
        if (!ParseConsoleGameRecord(line, record))
            continue;
        const QByteArray first = SerializeConsoleFileRecord(record).toUtf8();
        GameRecord again;
        fuzz::Check(ParseConsoleGameRecord(first, again), "a written console line parses");
        const QByteArray second = SerializeConsoleFileRecord(again).toUtf8();
        if (first != second)
            std::fprintf(stderr, "first:  %s\nsecond: %s\n", first.constData(), second.constData());
        fuzz::Check(first == second, "a written console line reads back as the same record");
        fuzz::Check(again.ConsoleSystem == record.ConsoleSystem && again.MediaKind == record.MediaKind
                        && again.Size == record.Size,
                    "system, media kind and size survive");
    }
    const QString path = fuzz::WriteScratchFile(QStringLiteral("extra.ini"), bytes);
    GameExtraDataIndex index;
    if (index.Load(path))
        (void)index.Find(QStringLiteral("Fuzz Game (USA).zip"), 1);
    return 0;
}
