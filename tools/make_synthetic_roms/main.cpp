// Makes a synthetic ROM folder from MAME's machine list ("-listxml" output): for the chosen sets
// an archive (ZIP or 7z) or a folder whose members carry the real names and sizes, with data
// forged so that each member's CRC-32 is the listed one (zero bytes, the last four patched).
// Sets are written split, as MAME expects them: a clone holds only the ROMs it does not merge
// from its parent or BIOS set, device ROMs live in the device's own set.
//
//   tool_make_synthetic_roms --listxml mame.xml --out roms [--sets a,b | --all] [--with-deps]
//       [--format zip|7z|folder] [--as-folders a,b] [--omit-sets a,b] [--omit-members set/rom,...]
//       [--no-parents] [--no-bios] [--no-devices] [--max-size bytes] [--list-sets]
//
// --with-deps adds every set the chosen ones need (parent, BIOS set, device sets); --no-parents,
// --no-bios and --no-devices leave those kinds out again. --max-size cuts bigger members to that
// size (their CRC is still the listed one; only tools that check sizes notice). --list-sets
// prints the names of the sets that would be written and writes nothing. --as-folders writes the
// sets it names as folders whatever --format says (a ROM folder mixing archives and folders).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentMap>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// One ROM member as listed: ReadListXml fills it, and writeOne in main hands Size and Crc to
// ForgeData and uses Name as the member's name. Merged entries are kept in the list but never
// written; main skips them both when it picks sets and when it builds members.
struct Rom {
    QString Name;
    qint64 Size = 0;
    quint32 Crc = 0;
    bool Merged = false;   // lives in the parent's or BIOS set's archive
};

// CloneOf and RomOf hold set names, empty when the attribute is absent. They are not resolved
// here; main looks them up in the hash when it follows dependencies. Devices lists the names of
// the device_ref elements inside the machine.
struct Machine {
    QString Name, CloneOf, RomOf;
    bool IsBios = false, IsDevice = false;
    std::vector<Rom> Roms;
    QStringList Devices;
};

// Builds the byte-wise lookup table of the reflected CRC-32 that zlib's crc32 also computes, so
// the backward steps in ForgeData agree with the forward ones done by zlib.
std::array<quint32, 256> CrcTable()
{
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        // One round per bit of the index. For i = 128 seven rounds only shift the bit down to 1,
        // and the eighth turns it into 0xEDB88320, which is therefore table[128].
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Data of `size` bytes whose CRC-32 is `crc`: zeros with the last four bytes chosen by running
// the CRC register backwards from the wanted value. Members shorter than four bytes are searched.
QByteArray ForgeData(qint64 size, quint32 crc)
{
    static const std::array<quint32, 256> table = CrcTable();
    // Inverse of the table by its entries' top bytes. In this table the 256 top bytes are all
    // different, so the top byte of a CRC register tells which entry was XORed in last: table[1]
    // is 0x77073096, hence byTopByte[0x77] is 1.
    static const std::array<int, 256> byTopByte = [] {
        std::array<int, 256> r{};
        for (int i = 0; i < 256; ++i)
            r[table[size_t(i)] >> 24] = i;
        return r;
    }();
    QByteArray data(qsizetype(size), '\0');
    if (size < 4) {
        // Every possible content is tried, with v holding the bytes lowest first: 1 candidate for
        // an empty member, 256 for one byte, 65536 for two, about 16.8 million for three. Fewer
        // than four bytes cannot reach every 32-bit value, so a match may not exist.
        const quint64 combos = quint64(1) << (8 * size);
        for (quint64 v = 0; v < combos; ++v) {
            for (qint64 i = 0; i < size; ++i)
                data[qsizetype(i)] = char((v >> (8 * i)) & 0xFF);
            if (quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(size))) == crc)
                return data;
        }
        return data;   // no such data: the member keeps the closest form
    }
    // crc32 returns the inverted register, so the inversion is undone to get the raw state after
    // the leading zeros. For a member of exactly four bytes nothing precedes the patch and start
    // is 0xFFFFFFFF.
    const quint32 start = ~quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(size - 4)));
    quint32 r = ~crc;
    for (int i = 0; i < 4; ++i) {
        // A forward step is r = table[(r ^ byte) & 0xFF] ^ (r >> 8). The shifted part has a zero
        // top byte, so the top byte of r comes from the table entry alone and identifies k.
        // Removing that entry and shifting left gives the earlier register, with k as its low byte
        // because the input byte is taken as zero.
        const int k = byTopByte[r >> 24];
        r = ((r ^ table[size_t(k)]) << 8) | quint32(k);
    }
    // r is now the state from which four zero bytes would lead to the wanted CRC. Feeding four
    // bytes equals XORing them into the register, lowest byte first, and then feeding zeros, so
    // the difference from start is the patch. Example: size 4 and CRC 0x2144DF1C, the CRC of four
    // zero bytes, takes r back to 0xFFFFFFFF and gives patch 0.
    const quint32 patch = r ^ start;
    for (int i = 0; i < 4; ++i)
        data[qsizetype(size - 4 + i)] = char((patch >> (8 * i)) & 0xFF);
    return data;
}

// Streams the XML instead of loading it as a tree, collecting one machine at a time. The hash
// serves lookups by name, while order keeps the sequence of the list, which QHash does not
// preserve. A file that cannot be opened gives an empty hash, which main reports as no machines
// read.
QHash<QString, Machine> ReadListXml(const QString &path, QStringList &order)
{
    QHash<QString, Machine> machines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return machines;
    QXmlStreamReader xml(&file);
    Machine current;
    bool inMachine = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const auto name = xml.name();
        const bool machineTag = name == QLatin1String("machine") || name == QLatin1String("game");
        // A machine is stored only at its end tag, when its nested rom and device_ref elements
        // have been gathered.
        if (token == QXmlStreamReader::EndElement && machineTag && inMachine) {
            order.append(current.Name);
            machines.insert(current.Name, current);
            inMachine = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (machineTag) {
            // Starting from a fresh Machine keeps the ROMs and devices of the previous one from
            // leaking into this one.
            current = Machine();
            current.Name = a.value(QLatin1String("name")).toString();
            current.CloneOf = a.value(QLatin1String("cloneof")).toString();
            current.RomOf = a.value(QLatin1String("romof")).toString();
            current.IsBios = a.value(QLatin1String("isbios")) == QLatin1String("yes");
            current.IsDevice = a.value(QLatin1String("isdevice")) == QLatin1String("yes");
            inMachine = true;
        } else if (inMachine && name == QLatin1String("rom")) {
            // Without a known CRC there is nothing to forge towards, so such ROMs are dropped
            // here. A machine that has only these ends up with no ROMs, and main does not write
            // it.
            if (a.value(QLatin1String("status")) == QLatin1String("nodump") || !a.hasAttribute(QLatin1String("crc")))
                continue;
            Rom r;
            r.Name = a.value(QLatin1String("name")).toString();
            r.Size = a.value(QLatin1String("size")).toLongLong();
            r.Crc = a.value(QLatin1String("crc")).toUInt(nullptr, 16);
            // The presence of the attribute is enough; the name it gives for the ROM in the other
            // set is not needed.
            r.Merged = a.hasAttribute(QLatin1String("merge"));
            current.Roms.push_back(r);
        } else if (inMachine && name == QLatin1String("device_ref")) {
            current.Devices.append(a.value(QLatin1String("name")).toString());
        }
    }
    return machines;
}

bool WriteZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &members)
{
    int error = 0;
    // The old archive goes first, so the result never mixes with members from an earlier run.
    QFile::remove(path);
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto &[name, data] : members) {
        // The last argument 0 leaves the buffer with the caller, and libzip does not copy it. The
        // data is read only in zip_close, so members must stay alive and unchanged until then.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // still ours to free. zip_discard then drops the archive without writing it.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

bool Write7z(const QString &path, const std::vector<std::pair<QString, QByteArray>> &members)
{
    archive *a = archive_write_new();
    archive_write_set_format_7zip(a);
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    bool ok = true;
    for (const auto &[name, data] : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, name.toUtf8().constData());
        // The size has to be set before the header is written, since libarchive uses it to bound
        // the entry's data.
        archive_entry_set_size(e, data.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        // After the first failure the && chain skips further writing, while the loop still frees
        // each entry it makes. archive_write_data returns the number of bytes taken, so a short
        // write also counts as a failure.
        ok = ok && archive_write_header(a, e) == ARCHIVE_OK
             && archive_write_data(a, data.constData(), size_t(data.size())) == la_ssize_t(data.size());
        archive_entry_free(e);
    }
    // The close call stands on the left so that it runs even when ok is already false; finishing
    // the archive can itself fail, and that must reach the caller.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

bool WriteFolder(const QString &folder, const std::vector<std::pair<QString, QByteArray>> &members)
{
    for (const auto &[name, data] : members) {
        const QString path = folder + QLatin1Char('/') + name;
        // A member name may contain a slash, so the parent path is made for each member rather
        // than once for the set. With no members no folder is created.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Makes a synthetic ROM folder from MAME's -listxml output."));
    p.addHelpOption();
    const QCommandLineOption listxml(QStringLiteral("listxml"), QStringLiteral("MAME -listxml output"), QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("ROM folder to fill"), QStringLiteral("folder"));
    const QCommandLineOption sets(QStringLiteral("sets"), QStringLiteral("comma-separated sets"), QStringLiteral("names"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("every set with ROMs"));
    const QCommandLineOption deps(QStringLiteral("with-deps"), QStringLiteral("add parents, BIOS and device sets"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("zip, 7z or folder"), QStringLiteral("kind"),
                                    QStringLiteral("zip"));
    const QCommandLineOption asFolders(QStringLiteral("as-folders"), QStringLiteral("sets written as folders"),
                                       QStringLiteral("names"));
    const QCommandLineOption omitSets(QStringLiteral("omit-sets"), QStringLiteral("sets to leave out"), QStringLiteral("names"));
    const QCommandLineOption omitMembers(QStringLiteral("omit-members"), QStringLiteral("set/rom members to leave out"),
                                         QStringLiteral("list"));
    const QCommandLineOption noParents(QStringLiteral("no-parents"), QStringLiteral("leave parent sets out"));
    const QCommandLineOption noBios(QStringLiteral("no-bios"), QStringLiteral("leave BIOS sets out"));
    const QCommandLineOption noDevices(QStringLiteral("no-devices"), QStringLiteral("leave device sets out"));
    const QCommandLineOption maxSize(QStringLiteral("max-size"), QStringLiteral("cut bigger members"), QStringLiteral("bytes"));
    const QCommandLineOption listSets(QStringLiteral("list-sets"), QStringLiteral("print the sets, write nothing"));
    p.addOptions({listxml, out, sets, all, deps, format, asFolders, omitSets, omitMembers, noParents, noBios, noDevices, maxSize, listSets});
    p.process(app);
    // --list-sets writes no files, so it is the one mode that does without --out. Exit code 2
    // marks wrong usage, 1 a failed run.
    if (!p.isSet(listxml) || (!p.isSet(out) && !p.isSet(listSets))) {
        std::fprintf(stderr, "--listxml and --out are needed\n");
        return 2;
    }

    QStringList order;
    const QHash<QString, Machine> machines = ReadListXml(p.value(listxml), order);
    if (machines.isEmpty()) {
        std::fprintf(stderr, "no machines read from %s\n", qPrintable(p.value(listxml)));
        return 1;
    }

    // The chosen sets, then what they need.
    QSet<QString> chosen;
    QStringList wanted = p.isSet(all) ? order : p.value(sets).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSet<QString> parents, bios, devices;
    // wanted grows while it is walked, so the loop uses an index and copies the name: appending
    // may reallocate the list. Dependencies of dependencies are followed in this way, and the
    // chosen check ends repeats and cycles.
    for (int i = 0; i < wanted.size(); ++i) {
        const QString name = wanted[i];
        const auto it = machines.constFind(name);
        if (it == machines.constEnd() || chosen.contains(name))
            continue;
        chosen.insert(name);
        if (!p.isSet(deps))
            continue;
        if (!it->CloneOf.isEmpty()) {
            parents.insert(it->CloneOf);
            wanted.append(it->CloneOf);
        }
        // A clone usually names its parent in both attributes, and the parent in turn names the
        // BIOS set in RomOf. Comparing the two keeps a plain parent out of bios; the BIOS set is
        // then found when the loop reaches the parent.
        if (!it->RomOf.isEmpty() && it->RomOf != it->CloneOf) {
            bios.insert(it->RomOf);
            wanted.append(it->RomOf);
        }
        for (const QString &d : it->Devices) {
            devices.insert(d);
            wanted.append(d);
        }
    }
    const QStringList omittedList = p.value(omitSets).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QSet<QString> omitted(omittedList.begin(), omittedList.end());
    QSet<QString> omittedMembers;
    for (const QString &m : p.value(omitMembers).split(QLatin1Char(','), Qt::SkipEmptyParts))
        omittedMembers.insert(m);
    QStringList toWrite;
    // Walking order instead of chosen gives the list's own sequence on every run, as QSet has no
    // fixed one.
    for (const QString &name : std::as_const(order)) {
        if (!chosen.contains(name) || omitted.contains(name))
            continue;
        const Machine &m = machines[name];
        const bool requested = p.isSet(all) || p.value(sets).split(QLatin1Char(',')).contains(name);
        // Sets asked for by name or through --all are not touched by the --no-... switches; these
        // remove only what --with-deps pulled in. --omit-sets was checked above and applies to
        // both.
        if (!requested) {
            if (p.isSet(noParents) && parents.contains(name))
                continue;
            if (p.isSet(noBios) && (bios.contains(name) || m.IsBios))
                continue;
            if (p.isSet(noDevices) && (devices.contains(name) || m.IsDevice))
                continue;
        }
        // A clone whose ROMs are all merged has nothing of its own to hold, so it is neither
        // listed nor written. --omit-members plays no part in this decision.
        bool any = false;
        for (const Rom &r : m.Roms)
            any = any || !r.Merged;
        if (any)
            toWrite.append(name);
    }
    if (p.isSet(listSets)) {
        for (const QString &name : std::as_const(toWrite))
            std::printf("%s\n", qPrintable(name));
        return 0;
    }

    const QString folder = p.value(out);
    QDir().mkpath(folder);
    const QString kind = p.value(format);
    const QStringList folderList = p.value(asFolders).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QSet<QString> folderSets(folderList.begin(), folderList.end());
    // -1 stands for no limit. With a cap of 65536 a listed size of 1048576 becomes 65536, and
    // smaller members keep their size.
    const qint64 cap = p.isSet(maxSize) ? p.value(maxSize).toLongLong() : -1;
    // Atomic because writeOne runs on several pool threads at once.
    std::atomic<int> failures{0};
    // Runs concurrently, so it only reads the shared containers and builds its members locally.
    // The std::function type spells out the int result that blockingMapped collects.
    const std::function<int(const QString &)> writeOne = [&](const QString &name) {
        const Machine &m = machines[name];
        std::vector<std::pair<QString, QByteArray>> members;
        QSet<QString> names;
        for (const Rom &r : m.Roms) {
            // The first ROM of a given name wins; zip_file_add without the overwrite flag would
            // refuse a second one and fail the whole set. Omitted members are matched as
            // "set/rom", the same form the option takes.
            if (r.Merged || names.contains(r.Name) || omittedMembers.contains(name + QLatin1Char('/') + r.Name))
                continue;
            names.insert(r.Name);
            members.emplace_back(r.Name, ForgeData(cap >= 0 ? qMin(r.Size, cap) : r.Size, r.Crc));
        }
        bool ok;
        // --as-folders wins over the format: a set named there fails this test even with 7z and
        // falls to the folder branch. Any other format value ends in the ZIP branch.
        if (kind == QLatin1String("7z") && !folderSets.contains(name))
            ok = Write7z(folder + QLatin1Char('/') + name + QStringLiteral(".7z"), members);
        else if (kind == QLatin1String("folder") || folderSets.contains(name))
            ok = WriteFolder(folder + QLatin1Char('/') + name, members);
        else
            ok = WriteZip(folder + QLatin1Char('/') + name + QStringLiteral(".zip"), members);
        if (!ok)
            ++failures;
        return 0;
    };
    // Returns only when every set has been handled, so the failure count read below is final. The
    // returned list of zeros is not needed.
    QtConcurrent::blockingMapped<QList<int>>(toWrite, writeOne);
    std::printf("%lld sets written to %s (%d failed)\n", qint64(toWrite.size()), qPrintable(folder), failures.load());
    return failures.load() == 0 ? 0 : 1;
}
