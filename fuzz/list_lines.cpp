// One games-list line and one ROMs-list row: parsing never fails hard, and a record written back
// and read again gives the same line (writing is a fixed point after one round).
#include "FuzzSupport.h"

#include "catalogue/GamesListLines.h"

namespace {

QByteArray StatusPrefix(const GameRecord &r)
{
    QString status = SerializeStatusRecord(r);
    return status.toUtf8();
}

QByteArray WriteArcade(const GameRecord &r)
{
    return StatusPrefix(r) + SerializeGameRecord(r, RecordForm::Arcade).toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)GetRecordTagValue(line, "name");
    (void)GetRecordTagValue(line, "crc");
    (void)RomRecordKind(line);
    (void)RomRecordFlag(line, RomFlag::Merged);

    TextInterner interner;
    QString warning;
    GameRecord record;
    if (!ParseGameRecord(line, record, true, &warning, &interner))
        return 0;
    const QByteArrayView value = line.sliced(line.indexOf('=') + 1);
    if (record.SetName.contains(u'=') || HasRecordField(value, "softfile"))
        return 0;   // a software-list line (even one whose list field is cut) is not written back here
    const QByteArray first = WriteArcade(record);
    GameRecord again;
    fuzz::Check(ParseGameRecord(first, again, true, nullptr, &interner), "a written line reads back");
    const QByteArray second = WriteArcade(again);
    if (first != second)
        std::fprintf(stderr, "first:  %s\nsecond: %s\n", first.constData(), second.constData());
    fuzz::Check(first == second, "a written line reads back as the same record");
    return 0;
}
