#pragma once

#include <QString>

#include <optional>
#include <vector>

// The members of a game archive as its directory lists them, without unpacking anything: ZIP
// through libzip (the central directory), 7z through libarchive (the archive's headers).
struct ArchiveMember {
    QString Name;     // as stored, "/" between folders
    qint64 Size = 0;  // unpacked size
};

// nullopt when the archive cannot be opened or read; folders are not listed.
std::optional<std::vector<ArchiveMember>> ListZipMembers(const QString &path);
std::optional<std::vector<ArchiveMember>> ListSevenZipMembers(const QString &path);
// By the file's extension (".zip" or ".7z", any case); nullopt for anything else.
std::optional<std::vector<ArchiveMember>> ListArchiveMembers(const QString &path);
