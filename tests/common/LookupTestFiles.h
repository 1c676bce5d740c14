#pragma once

// The file lookups keep each folder's listing: a file a test writes behind their back is seen
// once the listings are forgotten.

#include "common/TestFiles.h"
#include "core/FileLookup.h"

// Writes a file (making its folder), with its owner's run bit when `executable`, and forgets the
// folder listings.
inline void WriteLookedUpFile(const QString &path, const QByteArray &data, bool executable = false)
{
    if (executable)
        WriteExecutable(path, data);
    else
        WriteFile(path, data);
    ClearFolderListingCache();
}
