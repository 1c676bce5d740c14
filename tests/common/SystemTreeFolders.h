#pragma once

// Folders that tests run as root make in the system's own trees.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// A folder a test makes in one of the system's trees (/etc, /var, /opt ...), as root only, removed
// with what is in it at the end, together with the folders made above it that are then empty.
class FolderInSystemTree {
public:
    explicit FolderInSystemTree(const QString &path) : path_(path)
    {
        for (QString above = QFileInfo(path).path(); !QFileInfo::exists(above); above = QFileInfo(above).path())
            madeAbove_.prepend(above);
        QDir().mkpath(path);
    }
    ~FolderInSystemTree()
    {
        QDir(path_).removeRecursively();
        for (auto above = madeAbove_.crbegin(); above != madeAbove_.crend(); ++above)
            QDir().rmdir(*above);   // only where nothing else was put meanwhile
    }
    FolderInSystemTree(const FolderInSystemTree &) = delete;
    FolderInSystemTree &operator=(const FolderInSystemTree &) = delete;
    const QString &Path() const { return path_; }

private:
    QString path_;
    QStringList madeAbove_;
};
