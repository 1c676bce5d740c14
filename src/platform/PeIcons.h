#pragma once

#include <QImage>
#include <QString>

// The first icon of a Windows executable (".exe", ".dll"), read from its resources by our own
// small reader: Windows-only emulators still show their own icon. Of the first icon group the
// picture whose size is nearest to `size` (a larger one before a smaller one at equal distance)
// is taken. A null image when the file is missing, is not a PE file, or holds no icon.
QImage ReadPeIcon(const QString &path, int size);
