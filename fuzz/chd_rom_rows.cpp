// CHD headers and the ROM rows of a ".zvrom" list: the header reader on any bytes, and every line
// read as a ROM row with its positions checked (its fields are read wherever they stand: a
// Daphne row has no kind).
#include "FuzzSupport.h"

#include "gamefiles/ArchiveListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::WriteScratchFile(QStringLiteral("disk.chd"), bytes);
    int version = 0;
    QString hash;
    const ChdHeaderResult result = ReadChdHeader(path, QStringLiteral("0123456789abcdef0123456789abcdef01234567"), version, hash);
    if (result == ChdHeaderResult::Match || result == ChdHeaderResult::Mismatch)
        fuzz::Check(version >= 1 && version <= 5 && (hash.size() == 32 || hash.size() == 40),
                    "a read header has a known version and a whole checksum");

    for (const QByteArray &line : bytes.split('\n')) {
        const RomRecordFields fields = ParseRomRecordLine(line, true);
        if (line.size() < 6)
            fuzz::Check(fields.Kind == -1 || line.size() >= 2, "a row too short for its kind has none");
        if (line.size() < 6)
            fuzz::Check(!fields.Disk && !fields.Collision && !fields.BadDump && !fields.Merged,
                        "a row too short for its flags has none");
        quint32 crc = 0;
        (void)ParseCrcText(line, crc);
        (void)BuildMissEntryKey(fields.Crc, fields.Hash);
    }
    return 0;
}
