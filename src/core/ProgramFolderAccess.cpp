#include "core/ProgramFolderAccess.h"

#include "core/FileStreams.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// The program folder the user was told of (cleaned); empty while none was.
QString toldUnwritableFolder;

QString CleanFolder(const QString &folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// 0 when the folder may be written into (files made and removed there), else the system's error.
int FolderWriteError(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

}   // namespace

QString ProgramFolderWriteError()
{
    const int error = FolderWriteError(CleanFolder(ProgramFolder));
    return error == 0 ? QString() : SysErrorMessageW(error);
}

void NoteProgramFolderNotWritableTold() { toldUnwritableFolder = CleanFolder(ProgramFolder); }

bool IsToldAsInUnwritableProgramFolder(const QString &fileName)
{
    if (toldUnwritableFolder.isEmpty() || toldUnwritableFolder != CleanFolder(ProgramFolder))
        return false;
    const QString file = CleanFolder(fileName);
    if (!file.startsWith(toldUnwritableFolder + QLatin1Char('/')))
        return false;
    // The folder the file would be made in, or the nearest one above it that is there.
    QString folder = QFileInfo(file).path();
    while (folder.size() > toldUnwritableFolder.size() && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).path();
    return FolderWriteError(folder) != 0;
}
