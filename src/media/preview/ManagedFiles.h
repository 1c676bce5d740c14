#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The picture and icon files the managers list and act on: what a scan found of each file, and
// the file actions every manager uses, so that they all rename, move and delete alike.

// One listed file.
struct ManagedFile {
    QString Folder;      // ends with "/"
    QString FileName;    // current name
    QString ScannedName; // the name the scan found
    qint64 Size = 0;
    QDateTime Date;
    QString Path() const { return Folder + FileName; }
    // Renamed since the scan (letter case alone is no rename).
    bool Renamed() const { return FileName.compare(ScannedName, Qt::CaseInsensitive) != 0; }
};

// Files in the order their lists show them: by folder, then by name, letter case aside. Folders
// whose names differ in letter case alone stay apart, so the files of one folder always follow
// one another, whatever order the folders were read in.
void SortManagedFiles(QList<ManagedFile> &files);
// The same on a thread beside the caller's, which meanwhile calls keepAlive every few milliseconds:
// a list of 200,000 files takes a while, through which a window thread keeps its window alive.
void SortManagedFiles(QList<ManagedFile> &files, const std::function<void()> &keepAlive);

// The file's size and date read again; false when the file is gone.
bool RefreshManagedFile(ManagedFile &file);

// A scan hears of every item it passes (done, total); an answer of false stops it (its window or
// the program is closing).
using ScanProgress = std::function<bool(qsizetype done, qsizetype total)>;
// Tells the progress of one item: true when the scan is to stop there.
bool ScanStopped(const ScanProgress &progress, qsizetype done, qsizetype total);

// A new name typed for a file: the extension typed (or none) becomes the given one. trim takes
// the blanks off both ends; without it they stay part of the name. Empty when the text is empty
// or blank, when the name is not one plain file name (separators, "." or "..", control or
// reserved characters), or when it names the old file (letter case alone is no change).
QString CheckedFileRename(const QString &typed, const QString &oldName, const QString &extension, bool trim);

// Moves or renames a file; across file systems it is copied, the copy's size checked, and only
// then the source deleted. With replace false an existing target stops the move. Folders are
// never moved, and nothing leaves or enters a folder whose owner has no write right (a read-only
// folder, for every user). The folder listings of both ends are read anew afterwards.
bool MoveManagedFile(const QString &from, const QString &to, bool replace);
// Deletes one file for good (a link is removed itself, never what it points to); false for a
// folder, in a read-only folder, or when the file could not be deleted.
bool DeleteManagedFile(const QString &path);

// Writes a text file in UTF-8 through a temporary file; false when it failed.
bool WriteTextFileAtomically(const QString &path, const QString &text);
