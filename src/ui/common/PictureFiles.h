#pragma once

#include <QImage>
#include <QString>

// Pictures read from files as every file of the program is opened: without waiting, and only a
// regular file (a named pipe there would hold the window for good). Null when the file is not
// there, is refused or holds no picture.

// A picture of the program's own (its icons and images under the program folder), read under the
// link rule: what another user put in a folder others may write to is not read, and the user is
// told once.
QImage ReadOwnPicture(const QString &fileName);
// Any other picture (a desktop's icon of an application).
QImage ReadPictureFile(const QString &fileName);
