#pragma once

#include <QStringView>

// The natural (logical) order of names as the file manager sorts them: runs of digits compare by
// their value ("x9" before "x10"), letters compare without regard to case. Texts that only differ
// in leading zeros or in case still get a fixed order (fewer leading zeros first, then by code
// unit), so sorting with this order is deterministic. Returns -1, 0 or 1.
int StrCmpLogical(QStringView a, QStringView b);
