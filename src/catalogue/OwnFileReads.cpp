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
    const int error = fd >= 0 ? (file.OpenDescriptor(fd, QIODevice::ReadOnly) ? 0 : EIO) : -fd;
    if (code)
        *code = error;
    if (error != 0 && reason) {
        const QString refused = error == EPERM ? RefusedLinkWriteReason(file.fileName()) : QString();
        *reason = refused.isEmpty() ? SysErrorMessageW(error) : refused;
    }
    return error == 0;
}

QStringList OwnFolderEntries(const QString &folder, const QStringList &nameFilters, QDir::Filters filters,
                             QDir::SortFlags sort)
{
    if (!ReachableForReading(folder))
        return {};
    // Listed through the folder judged, not by its name again.
    const int fd = OpenOwnFolder(folder);
    if (fd < 0)
        return {};
    QStringList names = QDir(OpenFolderPath(fd)).entryList(nameFilters, filters, sort);
    struct stat holder;
    // In a folder of the user's or root's that no one else may write to, every entry counts.
    if (!names.isEmpty() && ::fstat(fd, &holder) == 0
        && ((holder.st_mode & (S_IWGRP | S_IWOTH)) || (holder.st_uid != 0 && holder.st_uid != ::geteuid()))) {
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        names.removeIf([&](const QString &name) {
            struct stat entry;
            if (::fstatat(fd, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0
                || EntryCountsUnderLinkRule(holder, entry))
                return false;
            ReachableForReading(prefix + name);   // notes the refusal, once, with its reason
            return true;
        });
    }
    ::close(fd);
    return names;
}

QStringList OwnFolderEntries(const QString &folder, QDir::Filters filters, QDir::SortFlags sort)
{
    return OwnFolderEntries(folder, {}, filters, sort);
}
