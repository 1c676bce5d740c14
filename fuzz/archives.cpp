// ZIP and 7z archives (and the archive beside a set folder): listing, names and sizes, CRCs and
// the SHA-1 of members, as the audit and the console list creation read them. The first byte
// picks the form; the listings of one archive agree with each other.
#include "FuzzSupport.h"

#include "gamefiles/ArchiveListing.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray content(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool sevenZip = data[0] & 1;
    const QString path = fuzz::WriteScratchFile(sevenZip ? QStringLiteral("set.7z") : QStringLiteral("set.zip"), content);

    std::vector<ArchiveMember> members;
    const bool listed = ListArchiveMembers(path, members);
    std::vector<ArchiveMember> named;
    const bool namesListed = ListArchiveNamesAndSizes(path, named);
    if (!sevenZip) {
        fuzz::Check(listed == namesListed, "both listings of a ZIP agree on success");
        fuzz::Check(members.size() == named.size(), "both listings of a ZIP give the same members");
        for (size_t i = 0; i < members.size(); ++i)
            fuzz::Check(members[i].Name == named[i].Name && members[i].Size == named[i].Size,
                        "both listings of a ZIP give the same names and sizes");
    }
    QSet<quint32> crcs;
    (void)ListArchiveCrcs(path, crcs);
    QStringList sha1s;
    (void)ListArchiveSha1s(path, sha1s, data[0] & 2 ? &crcs : nullptr);
    std::vector<ArchiveMember> hashedMembers;
    QStringList memberSha1s;
    if (ListArchiveMembersAndSha1s(path, hashedMembers, memberSha1s, 1 << 20))
        fuzz::Check(size_t(memberSha1s.size()) == hashedMembers.size(), "one SHA-1 slot per member");
    for (const QString &sha1 : std::as_const(sha1s))
        fuzz::Check(sha1.size() == 40, "a SHA-1 has 40 digits");

    // The same bytes as the archive beside a set folder.
    if (data[0] & 4) {
        fuzz::WriteScratchFile(QStringLiteral("folder/set/rom.bin"), content.left(64));
        const QString beside = fuzz::WriteScratchFile(sevenZip ? QStringLiteral("folder/set.7z") : QStringLiteral("folder/set.zip"), content);
        (void)beside;
        std::vector<ArchiveMember> folderMembers;
        (void)ListArchiveMembers(fuzz::ScratchFolder() + QStringLiteral("folder/set"), folderMembers);
    }
    return 0;
}
