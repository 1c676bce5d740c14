/*
 * Opens a file by the route its owner calls for and turns failure into one error number, with a
 * text for it on request.
 */
#include "catalogue/OwnFileReads.h"

#include "core/FileStreams.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "platform/PlatformServices.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenFileForReading(RegularFile &file, FileOwner owner, QString *reason, int *code)
{
    const int fd = owner == FileOwner::Program ? OpenFileUnderLinkRule(file.fileName(), O_RDONLY)
                                               : OpenRegularFile(file.fileName(), O_RDONLY);
    // A negative fd is the negated error number; a descriptor the file object won't take counts as
    // EIO.
    const int error = fd >= 0 ? (file.OpenDescriptor(fd, QIODevice::ReadOnly) ? 0 : EIO) : -fd;
    if (code)
        *code = error;
    if (error != 0 && reason) {
        const QString refused = error == EPERM ? RefusedLinkWriteReason(file.fileName()) : QString();
        *reason = refused.isEmpty() ? SysErrorMessageW(error) : refused;
    }
    return error == 0;
}
