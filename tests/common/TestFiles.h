#pragma once

// Small helpers the tests share for working in a temporary program folder.

#include "core/Globals.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Sets ProgramFolder for one test and puts the old value back.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString &folder) : old_(ProgramFolder) { ProgramFolder = folder; }
    ~ProgramFolderScope() { ProgramFolder = old_; }
    ProgramFolderScope(const ProgramFolderScope &) = delete;
    ProgramFolderScope &operator=(const ProgramFolderScope &) = delete;

private:
    QString old_;
};

// Writes a file, making its folder first.
inline void WriteFile(const QString &path, const QByteArray &data = QByteArray())
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// Writes a file as WriteFile does and gives it its owner's run bit: a fake emulator or script.
inline void WriteExecutable(const QString &path, const QByteArray &data)
{
    WriteFile(path, data);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A file of the emulators' outputs the readers are tested on (tests/data/listxml/).
inline QString ListXmlFixture(const char *name) { return QStringLiteral(ZV_TEST_DATA_DIR "/listxml/") + QLatin1String(name); }

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies every file under `from` (a folder path ending in "/") into `to`, making the folders.
inline void CopyTestFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(target.left(target.lastIndexOf('/')));
        QFile::copy(file, target);
    }
}
