// The machine-block walk over -listxml output, with small buffers so that blocks cross refills.
// Every block is a machine's lines, and a finished walk stays finished.
#include "FuzzSupport.h"

#include "catalogue/ListXmlBlockReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype bufferSize = 16 + data[0] * 4;
    const QString file = fuzz::WriteScratchFile(QStringLiteral("blocks.xml"),
                                                QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    ListXmlBlockReader reader(bufferSize);
    if (!reader.Open(file))
        return 0;
    std::vector<QByteArrayView> lines;
    for (int pass = 0; pass < 2; ++pass) {
        ListXmlBlockReader::Block block;
        qint64 last = -1;
        while (reader.Next(block)) {
            fuzz::Check(block.offset > last, "blocks come in file order");
            fuzz::Check(block.offset + block.text.size() <= reader.FileSize(), "a block lies inside the file");
            last = block.offset;
            SplitLines(block.text, lines);
            fuzz::Check(reader.ReadAt(block.offset, block.text.size()) == block.text, "a block reads back");
        }
        fuzz::Check(!reader.Next(block), "a finished walk stays finished");
        if (!reader.Rewind())
            break;
    }
    return 0;
}
