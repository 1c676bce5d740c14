#pragma once

#include "catalogue/ListCreationTypes.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// Reads the "-listinfo" and "-listdetails" outputs of MAME before 0.70 into the same games-list
// files as the -listxml reader, with less detail: the ".zv", ".zvstatus", ".zvrom",
// "_biossets.ini" (descriptions only), "_maincpu.ini" and the samples list, named key +
// "_samples.zv" for these old lists. The files are written into settings.OutputFolder.
MameListReaderResult ParseListInfo(const QString &listInfoFile, const QString &listDetailsFile,
                                   const MameListReaderSettings &settings, const ListCreationProgress &progress = {});

// Flags, in a finished ROMs list, the ROM rows whose CRC-32 is shared with a different ROM
// (another SHA-1) of the same set, and the earlier row it collides with, so that an audit knows
// it cannot tell them apart by CRC-32 alone. Disk rows are never flagged. The file is rewritten
// only when a row changed; false when it could not be read or written.
bool CheckCrc32Collisions(const QString &romsListFile, const ListCreationProgress &progress = {});

// The same test over the rows of one section (without its "[set]" line): the indexes of the
// rows to flag, each once, in ascending order.
std::vector<qsizetype> Crc32CollisionRows(const std::vector<QByteArrayView> &rows);
