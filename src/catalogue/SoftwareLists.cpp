/*
 * Turns the hash files of software lists (XML) into the program's own list files: a ".zv" with the
 * game lines, a ".zvstatus" and, when there are dump rows, a ".zvrom". RunSoftwareListCreation
 * picks the lists, BuildSoftwareList parses one hash file line by line, WriteListFiles stores the
 * texts, and TakeListBuild enters the outcome in the SoftwareListRun on the calling thread.
 * SoftwareListPreparation can do the parsing earlier in the background; its results may be looked
 * at only after Wait. The remaining functions keep name lists, exclusions and the lists assigned
 * to consoles, and find the media switch of a required item.
 */
#include "catalogue/SoftwareLists.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/MessageDigests.h"
#include "core/SafeName.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/ListCreationTypes.h"
#include "catalogue/ListFileText.h"
#include "catalogue/OwnFileReads.h"
#include "catalogue/XmlText.h"
#include "core/uCommonCustom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// The files of one software list in its games folder.
constexpr const char *SoftwareListFileEndings[] = {".zv", ".zvrom", ".zvstatus", ".miss"};

// The file's name without its list ending (any case); none for a file of no list.
std::optional<QString> ListFileStem(const QString &fileName)
{
    // The order of the endings does not matter: "nes.zvrom" does not end with ".zv", so it matches
    // its own ending and gives "nes".
    for (const char *ending : SoftwareListFileEndings)
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return fileName.chopped(qsizetype(qstrlen(ending)));
    return std::nullopt;
}

// Reads a text file line by line through one buffer (never the whole file), running the CRC-32
// over every byte on the way. Lines come without their line end and with leading blanks removed;
// trailing blanks are removed too, so "ends with" tests see the element's own end. The buffer
// can be one the caller keeps for several files, so its memory is reused.
class HashLineReader {
public:
    // buffer_ refers either to the caller's buffer or to own_. A caller's buffer must outlive the
    // reader and must not serve two readers at the same time.
    explicit HashLineReader(const QString &path, QByteArray *buffer = nullptr)
        : file_(path), buffer_(buffer ? *buffer : own_)
    {
    }
    // A hash file is MAME's, read where it is; a named pipe or device there is refused at once.
    bool Open() { return OpenFileForReading(file_, FileOwner::Other); }
    qint64 Size() const { return file_.size(); }
    // Counts bytes taken from the file, not bytes handed out as lines, so progress based on it
    // moves in steps of whole reads.
    qint64 Done() const { return done_; }
    bool Failed() const { return failed_; }
    // Covers the bytes read so far; it is the CRC-32 of the whole file only after Drain, or once
    // Next has returned false without a read error.
    quint32 Crc() const { return ~crc_; }

    // Hands out the next line as a view into the buffer, valid until the next call, since Refill
    // may move or reallocate the bytes. A blank line is returned as an empty view, not as the end.
    // A last line without a line feed is handed out once the file has ended: "a\nb" gives "a",
    // then "b", then false.
    bool Next(QByteArrayView &line)
    {
        for (;;) {
            const char *data = buffer_.constData();
            const void *lf = end_ > pos_ ? std::memchr(data + pos_, '\n', size_t(end_ - pos_)) : nullptr;
            if (lf || (eof_ && pos_ < end_)) {
                const qsizetype end = lf ? qsizetype(static_cast<const char *>(lf) - data) : end_;
                line = Trim(QByteArrayView(data + pos_, end - pos_));
                pos_ = lf ? end + 1 : end_;
                return true;
            }
            if (eof_)
                return false;
            // No line feed among the unread bytes: more text is fetched and the search starts
            // again from the line's beginning.
            Refill();
        }
    }

    // Reads what is left so that the CRC-32 covers the whole file.
    void Drain()
    {
        while (!eof_)
            Refill();
    }

private:
    // Removes every byte up to the blank at both ends, so tabs and the CR of a CR LF line end go
    // as well.
    static QByteArrayView Trim(QByteArrayView line)
    {
        qsizetype b = 0;
        qsizetype e = line.size();
        while (b < e && uchar(line[b]) <= ' ')
            ++b;
        while (e > b && uchar(line[e - 1]) <= ' ')
            --e;
        return line.sliced(b, e - b);
    }

    // The unread rest moves to the front and the file fills the buffer behind it; the buffer only
    // grows for a line longer than what it holds.
    void Refill()
    {
        const qsizetype kept = end_ - pos_;
        // The two ranges can overlap when the unread rest is longer than the part before it, hence
        // memmove and not memcpy.
        if (kept > 0 && pos_ > 0)
            std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(kept));
        pos_ = 0;
        end_ = kept;
        // Makes room for a full Chunk behind the kept bytes: with 100 bytes kept the buffer must
        // hold 1,048,676. The read below asks for the whole free space, so a larger reused buffer
        // takes in more than one Chunk at a time.
        if (buffer_.size() < end_ + Chunk)
            buffer_.resize(end_ + Chunk);
        const qint64 got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
        // A read error ends the lines just as the end of the file does, because it counts as
        // nothing read. Failed() is what tells the two apart, so callers must test it after the
        // last line.
        if (got < 0)
            failed_ = true;
        const qsizetype read = got > 0 ? qsizetype(got) : 0;
        // Only the new bytes go into the CRC; the kept rest was counted when it was read.
        UpdateCrc32(buffer_.constData() + end_, read, crc_);
        end_ += read;
        done_ += read;
        // A short read is not taken for the end; only a read that brings nothing is.
        if (read == 0)
            eof_ = true;
    }

    static constexpr qsizetype Chunk = 1 << 20;
    RegularFile file_;
    QByteArray own_;
    QByteArray &buffer_;
    // The bytes from pos_ up to end_ are read but not yet handed out.
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    qint64 done_ = 0;
    // The running value starts with all bits set and is inverted in Crc(), as CRC-32 prescribes.
    quint32 crc_ = 0xFFFFFFFFu;
    bool eof_ = false;
    bool failed_ = false;
};

// The buffers one thread uses for the lists it makes, one after the other: their memory is
// reused instead of being taken fresh (and faulted in) for every list.
struct ListScratch {
    QByteArray Read;
    QByteArray Zv;
    QByteArray Status;
    QByteArray Rom;
};

// The comment rules of the hash files: "<!--" alone or at a line's start opens a comment, "-->"
// alone or at a line's end closes it; a line that does both is a comment of its own.
class CommentTracker {
public:
    // True when the line is part of a comment.
    bool Skip(QByteArrayView line)
    {
        const bool opens = line.startsWith("<!--");
        const bool closes = line.endsWith("-->");
        if (open_) {
            if (closes)
                open_ = false;
            return true;
        }
        if (opens) {
            // "<!-- a -->" is skipped and leaves the tracker closed, while "<!-- a" keeps it open
            // up to and including the next line that ends with "-->".
            open_ = !closes || line == "<!--";
            return true;
        }
        return false;
    }

private:
    // Carried from line to line, so the lines must pass through Skip in file order with none left
    // out in between.
    bool open_ = false;
};

QString Decoded(QByteArrayView text) { return DecodeText(DecodeXmlText(text)); }

QString Attribute(QByteArrayView line, QByteArrayView name) { return Decoded(XmlAttribute(line, name)); }

// Reads "0x20000" as hexadecimal (131072) and "2048" as decimal. Text that is empty, starts with
// '?' or is no number leaves `ok` false, which callers must test, since 0 is a valid size too.
qint64 ParseSize(QByteArrayView text, bool &ok)
{
    ok = false;
    if (text.isEmpty() || text.startsWith('?'))
        return 0;
    if (text.startsWith("0x") || text.startsWith("0X"))
        return text.sliced(2).toLongLong(&ok, 16);
    return text.toLongLong(&ok, 10);
}

// The callback is optional: without one the text is dropped.
void Report(const SoftwareListRun &run, const QString &text)
{
    if (run.Progress.Message)
        run.Progress.Message(text);
}

void KeepAlive(const SoftwareListRun &run)
{
    if (run.Progress.KeepAlive)
        run.Progress.KeepAlive();
}

// Ends with a colon and a blank so that the reason can be appended directly.
QString ListTitle(const SoftwareListRun &run, const QString &listName)
{
    return ArcadeSystemKey(run.System) + u" software list \""_s + listName + u"\": "_s;
}

// One list file replaced as a whole; the old file stays when anything fails. Hundreds of lists
// are made in one run, so the files are not synced to the disk one by one.
bool CommitFile(const QString &path, const QByteArray &data, QString &error)
{
    // Tested before the write so that a read-only file gets its own error text and is left
    // untouched.
    if (IniFile::IsReadOnly(path)) {
        error = u"File "_s + path + u" is read-only."_s;
        return false;
    }
    const FileWriteResult written = WriteFileAtomically(path, data, AtomicFileWriter::Sync::NoSync);
    if (!written)
        error = written.errorText;
    return written.ok;
}

// A software item being read.
struct OpenItem {
    GameRecord Record;
    bool Open = false;
    // Set by the item's first part and kept until the next item; rows before any part are ignored.
    bool InPart = false;
    // Tells whether the item's "[set]" line is already in the ".zvrom" text.
    bool RowsStarted = false;
    // An unusable item is still parsed to its end, so that the open and close checks hold, but it
    // adds nothing to the list files.
    bool Usable = true;
    bool RequirementSeen = false;
    // Waiting to be written to the part's first row, then emptied; see the row handling in
    // BuildSoftwareList.
    QString PartName;
    QString PartTitle;
    QString Requirement;
};

// A section of the new ".zv": a parent's line, then its clones in file order. Sections come in
// the order of their parents; a section whose parent is not in the list comes last.
struct ZvSection {
    QByteArray Name;
    // Stays empty when the list has clones of this set but not the set itself.
    QByteArray ParentLine;
    QByteArray CloneLines;
    qint64 Order = -1;      // the parent's place; -1 while it has not been seen
    qint64 Pending = 0;     // the place of the first clone that asked for it
};

}   // namespace

// Maps a part name to the media name used in the list files. The order of the tests counts: exact
// names come first, then parts of names, so "flop" and "flop3" both give "flop1" and "cdrom1"
// gives "cdrom". The comparison is case-sensitive, and a name that fits no rule, such as "cart2",
// comes back unchanged.
QString MapMediaInterface(const QString &partName)
{
    const QString p = partName;
    if (p == u"cart"_s || p == u"flop"_s || p == u"cass"_s || p == u"hard"_s)
        return p + u'1';
    if (p == u"card"_s || p == u"card1"_s || p == u"rom"_s || p == u"rom1"_s || p == u"socket"_s)
        return u"cart1"_s;
    if (p == u"cpm1"_s || p.contains(u"disk"_s) || p.contains(u"flop"_s))
        return u"flop1"_s;
    if (p.contains(u"cass"_s))
        return u"cass1"_s;
    if (p == u"hdd"_s || p == u"hdd1"_s)
        return u"hard1"_s;
    if (p == u"disc"_s || p.contains(u"cdrom"_s))
        return u"cdrom"_s;
    return p;
}

// Takes the first configured hash folder that exists. When none exists the first one is returned
// all the same, so a non-empty result does not mean that the folder is there. Empty for a system
// outside the range or one without folders.
QString GetHashFolder(const ArcadeEmulatorRegistry &registry, int system)
{
    if (system < 1 || system >= ArcadeSystemCount)
        return {};
    const QStringList &folders = registry.HashFolderList[size_t(system)];
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir())
            return AppendBackslash(folder);
    return folders.isEmpty() ? QString() : AppendBackslash(folders.first());
}

// An empty result stands for no hash folder or a name that fails IsSafeName. The functions that
// open the file test for it before they touch the disk.
QString HashFilePath(const QString &hashFolder, const QString &listName)
{
    if (hashFolder.isEmpty() || !IsSafeName(listName))
        return {};
    return AppendBackslash(hashFolder) + listName + u".xml"_s;
}

// What making one list gave: its outcome, the problem when it failed, and the requirements of its
// items for the run's requirements file. The read-ahead keeps these by name, outside this file's
// private names.
struct SoftwareListBuild {
    SoftwareListOutcome Outcome = SoftwareListOutcome::Created;
    QString Problem;
    // Pairs of set name and requirement in file order, kept here because a worker thread must not
    // write to the run's shared requirements file.
    std::vector<std::pair<QString, QString>> Requirements;
    // A list read ahead of its run: its files' texts, not written yet.
    bool Unwritten = false;
    // These three texts are filled only for an unwritten build; MakePrepared moves them out and
    // writes them.
    QByteArray Zv;
    QByteArray Status;
    QByteArray Rom;
};

namespace {

SoftwareListBuild Failed(QString problem)
{
    SoftwareListBuild build;
    build.Outcome = SoftwareListOutcome::Failed;
    build.Problem = std::move(problem);
    return build;
}

// For an end that is not a problem: no hash file, or an empty one. TakeListBuild passes the
// outcome on without adding to the run's problems.
SoftwareListBuild Ended(SoftwareListOutcome outcome)
{
    SoftwareListBuild build;
    build.Outcome = outcome;
    return build;
}

// Makes one list's files from its hash file. It touches nothing but that list's own files, so
// several lists can be made at once on worker threads; only with `onUiThread` does it report
// its progress through the run's callbacks.
SoftwareListBuild WriteListFiles(const SoftwareListRun &run, const QString &listName, SoftwareListBuild build, const QByteArray &zv,
                         const QByteArray &statusText, const QByteArray &romText, bool onUiThread);

// With `unwritten` the files' texts are kept in the result instead of being written.
SoftwareListBuild BuildSoftwareList(const SoftwareListRun &run, const QString &listName, bool onUiThread, ListScratch &scratch,
                            bool unwritten = false)
{
    const QString hashFile = HashFilePath(run.HashFolder, listName);
    if (hashFile.isEmpty() || !QFileInfo(hashFile).isFile())
        return Ended(SoftwareListOutcome::NoHashFile);
    HashLineReader reader(hashFile, &scratch.Read);
    if (!reader.Open())
        return Failed(ListTitle(run, listName) + u"the file "_s + hashFile + u" could not be read."_s);
    // Returns before any list file is touched, so the files of an earlier run stay.
    if (reader.Size() == 0)
        return Ended(SoftwareListOutcome::Empty);
    if (onUiThread) {
        if (run.Progress.Progress)
            run.Progress.Progress(0, 1);
        Report(run, u"Parsing \""_s + listName + u".xml\" file."_s);
    }

    const int system = run.System;
    const bool hbmame = system == ArcadeSystemHbmame;
    const bool vectrex = listName == u"vectrex"_s;
    const bool vgmplay = listName == u"vgmplay"_s;
    const QByteArray listKey = listName.toUtf8();

    QString description;
    bool headerSeen = false;
    bool listClosed = false;
    // A text here ends the parsing loop and makes the whole list fail; nothing parsed so far is
    // written then.
    QString failure;
    CommentTracker comments;
    OpenItem item;

    // The sections stand in the order they were first asked for, and the index holds their
    // positions rather than pointers, because the vector moves its elements when it grows.
    std::vector<ZvSection> sections;
    QHash<QByteArray, size_t> sectionIndex;
    qint64 itemNumber = 0;
    QByteArray &statusText = scratch.Status;
    QByteArray &romText = scratch.Rom;
    // Shrinking to 0 keeps the memory taken for the list before, where clear() would give it back.
    statusText.resize(0);
    romText.resize(0);
    // Room for the list's rows at once: they are never more than the hash file's own text.
    romText.reserve(std::max(romText.capacity(), qsizetype(reader.Size())));
    statusText.reserve(std::max(statusText.capacity(), qsizetype(reader.Size() / 8)));
    SoftwareListBuild build;
    std::vector<std::pair<QString, QString>> &requirements = build.Requirements;

    // Finds or makes the section of a parent set. The reference is good only until the next new
    // section, since push_back can move the vector, so it is used at once and not kept.
    auto sectionFor = [&](const QByteArray &name) -> ZvSection & {
        auto found = sectionIndex.constFind(name);
        if (found != sectionIndex.cend())
            return sections[*found];
        sectionIndex.insert(name, sections.size());
        ZvSection s;
        s.Name = name;
        // Decides the section's place only if its parent never turns up; see the sorting below.
        s.Pending = itemNumber;
        sections.push_back(std::move(s));
        return sections.back();
    };

    // Turns the item just closed into its ".zv" and ".zvstatus" lines. Its ".zvrom" rows were
    // already added while its dumps were read.
    auto finishItem = [&] {
        GameRecord &r = item.Record;
        const bool clone = !r.CloneOf.isEmpty();
        r.IconType = hbmame ? (clone ? GameIconTypes::HbmameCloneNA : GameIconTypes::HbmameParentNA)
                            : (clone ? GameIconTypes::MameCloneNA : GameIconTypes::MameParentNA);
        r.ShownIconType = r.IconType;
        if (item.Usable) {
            const QByteArray set = r.SetName.toUtf8();
            QByteArray line = set + '=' + SerializeGameRecord(r, RecordForm::SoftwareList).toUtf8() + "\r\n";
            // A clone goes under its parent's name even when the parent comes later in the file or
            // not at all; the parent's line then joins the same section when it is met.
            if (clone) {
                sectionFor(r.CloneOf.toUtf8()).CloneLines += line;
            } else {
                ZvSection &s = sectionFor(set);
                // A set name that occurs twice keeps the place of its first line, while the text
                // of the later line replaces the earlier one.
                if (s.Order < 0)
                    s.Order = itemNumber;
                s.ParentLine = std::move(line);
            }
            statusText += SerializeStatusRecord(r).toUtf8();
            statusText += "\r\n";
            if (!item.Requirement.isEmpty())
                requirements.emplace_back(r.SetName, item.Requirement);
            // Raised after the places were stored, and only for items that are written, so the
            // first usable item has place 0.
            ++itemNumber;
        }
        item.Open = false;
    };

    QByteArrayView line;
    int sinceAlive = 0;
    while (failure.isEmpty() && reader.Next(line)) {
        // Reporting on every line would cost more than the parsing gains, so the callbacks run
        // once per 2000 lines.
        if (onUiThread && ++sinceAlive >= 2000) {
            sinceAlive = 0;
            if (run.Progress.Progress)
                run.Progress.Progress(reader.Done(), reader.Size());
            KeepAlive(run);
        }
        // All lines before the list element are passed over. A document type line such as
        // "<!DOCTYPE softwarelist" does not match, as it starts with "<!". The description is
        // taken from the same line as the opening tag.
        if (!headerSeen) {
            if (line.startsWith("<softwarelist")) {
                headerSeen = true;
                description = Attribute(line, "description");
            }
            continue;
        }
        // Lines before the header do not reach the tracker, so a comment there cannot hide the
        // list.
        if (comments.Skip(line))
            continue;
        // The blank after the word keeps "<softwarelist" from being taken for an item.
        if (line.startsWith("<software ")) {
            // Going on would mix the dumps of two items, so the list fails as a whole.
            if (item.Open) {
                failure = u"a software item is not closed before the next one."_s;
                break;
            }
            // A fresh value, so that no part name, requirement or row state of the item before is
            // carried over.
            item = OpenItem();
            item.Open = true;
            GameRecord &r = item.Record;
            r.ArcadeSystem = quint8(system);
            r.MachineFlag = 1;
            r.SetName = Attribute(line, "name");
            r.CloneOf = Attribute(line, "cloneof");
            // The name becomes a key of the list files and part of the paths of the item's
            // files; an item whose name cannot be either is left out.
            item.Usable = IsUsableSetName(r.SetName) && (r.CloneOf.isEmpty() || IsUsableSetName(r.CloneOf));
            // supported="no" gives 2, supported="partial" gives 1, and a line without either gives
            // 0. The same value serves as driver and as emulation status.
            const quint8 status = line.contains("supported=\"no\"") ? 2 : line.contains("supported=\"partial\"") ? 1 : 0;
            r.DriverStatus = status;
            r.EmulationStatus = status;
            r.SoftwareList = listName;
            if (vectrex) {
                r.ScreenType = 1;
                r.Orientation = 1;
            }
            continue;
        }
        // What follows the closing tag is not parsed; Drain still reads it for the CRC.
        if (line.startsWith("</softwarelist>")) {
            if (item.Open) {
                failure = u"the last software item is not closed."_s;
                break;
            }
            listClosed = true;
            break;
        }
        // Lines between items carry nothing for the list files.
        if (!item.Open)
            continue;
        GameRecord &r = item.Record;
        if (line.startsWith("</software>")) {
            finishItem();
        } else if (line.startsWith("<description>")) {
            r.Title = NormaliseListTitle(system, Decoded(XmlElementText(line, "<description>", "</description>")), false);
        } else if (line.startsWith("<year>")) {
            r.Year = Decoded(XmlElementText(line, "<year>", "</year>"));
        } else if (line.startsWith("<publisher>")) {
            r.Manufacturer = Decoded(XmlElementText(line, "<publisher>", "</publisher>"));
        } else if (line.startsWith("<info name=\"alt_title\"")) {
            // The alternative title is stored in LastPlayedText, so code that handles a software
            // item's record finds it there and must not take it for a date.
            r.LastPlayedText = Attribute(line, "value");
        } else if (line.startsWith("<info name=\"usage\"")) {
            r.Usage = Attribute(line, "value");
        } else if (line.startsWith("<sharedfeat name=\"compatibility\"")) {
            r.Compatibility = Attribute(line, "value");
        } else if (line.startsWith("<sharedfeat name=\"requirement\"")) {
            // The first requirement counts; later ones of the same item are passed over.
            if (item.RequirementSeen)
                continue;
            item.RequirementSeen = true;
            QString value = Attribute(line, "value");
            // The value of this list names the item alone, so the list name is put in front: "abc"
            // becomes "a2600:abc".
            if (listName == u"a2600_cass"_s)
                value = u"a2600:"_s + value;
            // The first blank and dash become a colon: "abc -def" is stored as "abc:def". For
            // "segacd" the value stays as it is, except that a bare "32x" is emptied and so
            // records no requirement.
            if (listName != u"segacd"_s) {
                const qsizetype dash = value.indexOf(u" -"_s);
                if (dash >= 0)
                    value.replace(dash, 2, u":"_s);
            } else if (value == u"32x"_s) {
                value.clear();
            }
            item.Requirement = value;
        } else if (line.startsWith("<part ")) {
            item.InPart = true;
            item.PartName = Attribute(line, "name");
            item.PartTitle.clear();
            // The first part decides the medium of the whole item, which also sets the kind of its
            // rows; later parts do not change it.
            if (r.SoftwareMedia.isEmpty())
                r.SoftwareMedia = vgmplay ? u"quik"_s : MapMediaInterface(item.PartName);
        } else if (line.startsWith("<feature ")) {
            // The title reaches a row only when this line comes before the part's first named
            // dump.
            if (line.contains("name=\"part_id\""))
                item.PartTitle = Attribute(line, "value");
        } else if (item.InPart && (line.startsWith("<rom ") || line.startsWith("<disk "))) {
            const bool disk = line.startsWith("<disk ");
            QString name = Attribute(line, "name");
            // An entry without a name, for instance one that continues the dump before it, makes
            // no row and adds nothing to the item's size.
            if (name.isEmpty())
                continue;
            const QString crc = Attribute(line, "crc");
            QString hash = Attribute(line, "sha1");
            int kind = RomEntryKinds::Rom;
            const QString &media = r.SoftwareMedia;
            if (disk) {
                r.HasChd = 1;
                // A disk is listed by its file name: "game" becomes "game.chd", while "game.CHD"
                // is left as it is.
                if (!name.endsWith(u".chd"_s, Qt::CaseInsensitive))
                    name += u".chd"_s;
                // The MD5 stands in for a missing SHA-1 on disks only; a ROM without a SHA-1 keeps
                // an empty hash.
                if (hash.isEmpty())
                    hash = Attribute(line, "md5");
                kind = media == u"cdrom"_s || media == u"cdrom1"_s ? RomEntryKinds::OpticalDisc : RomEntryKinds::HardDisk;
            } else if (media == u"cart1"_s) {
                kind = RomEntryKinds::Cartridge;
            } else if (media == u"flop1"_s) {
                kind = RomEntryKinds::Floppy;
            } else if (media == u"cass1"_s || media == u"tape"_s) {
                kind = RomEntryKinds::Cassette;
            }
            // A size that cannot be read leaves the row's size empty and the item's total
            // unchanged, so it is not mistaken for a size of 0.
            bool sized = false;
            const qint64 size = ParseSize(XmlAttribute(line, "size"), sized);
            if (sized)
                r.Size = AddRomSize(r.Size, size);
            QString row = SerializeRomRecord(kind, false, disk, name, crc, sized ? QString::number(size) : QString(), hash,
                                             line.contains("status=\"baddump\""), false);
            // The part tags go on the first row of a part only. Emptying the name afterwards is
            // what keeps them off the rows that follow: of three dumps in "flop1", just the first
            // carries part_name.
            if (!item.PartName.isEmpty()) {
                row += FormatRecordTag(u"part_name", item.PartName);
                if (!item.PartTitle.isEmpty())
                    row += FormatRecordTag(u"part_title", item.PartTitle);
                item.PartName.clear();
                item.PartTitle.clear();
            }
            if (!item.Usable)
                continue;
            // The section line is written with the first row and not at the item's start, so an
            // item without dumps leaves no empty section. A blank line separates it from the
            // section before, but none stands at the top of the file.
            if (!item.RowsStarted) {
                item.RowsStarted = true;
                if (!romText.isEmpty())
                    romText += "\r\n";
                romText += '[' + r.SetName.toUtf8() + "]\r\n";
            }
            romText += row.toUtf8();
            romText += "\r\n";
        }
    }
    // The loop may stop before the end of the file. The CRC stored in the ".zv" must cover every
    // byte, because ValidateSoftwareLists compares it with the CRC of the whole hash file;
    // otherwise the list would look changed in each Update Mode run.
    reader.Drain();

    // The read error comes first, even over a problem already found, because a broken read can
    // itself be the cause of a missing header or end.
    if (reader.Failed())
        failure = u"the hash file could not be read to its end."_s;
    else if (failure.isEmpty() && !headerSeen)
        failure = u"the hash file holds no software list."_s;
    else if (failure.isEmpty() && !listClosed)
        failure = u"the hash file ends before the end of its list (cut short?)."_s;
    // Left before anything is written, so a list that was there keeps its old files.
    if (!failure.isEmpty())
        return Failed(ListTitle(run, listName) + failure + u" The list was skipped."_s);

    // The ".zv": the header, then each parent's section.
    std::vector<const ZvSection *> order;
    // Pointers into `sections` are good from here on, as no section is added any more.
    order.reserve(sections.size());
    for (const ZvSection &s : sections)
        order.push_back(&s);
    // Sections with a parent come first, by the parent's place; the others follow by their first
    // clone. Take items a, c (clone of p), b, p and d (clone of a missing q), with places 0 to 4:
    // p's section was made at 1 but has Order 3, so the result is a, b, p with c below it, then q
    // with d.
    std::stable_sort(order.begin(), order.end(), [](const ZvSection *a, const ZvSection *b) {
        const bool aParent = a->Order >= 0;
        const bool bParent = b->Order >= 0;
        if (aParent != bParent)
            return aParent;
        return (aParent ? a->Order : a->Pending) < (bParent ? b->Order : b->Pending);
    });
    // A reservation that avoids growing the text step by step: a UTF-16 unit takes at most three
    // bytes in UTF-8, 6 is the length of the line ends and brackets around a section name, and 256
    // leaves room for the fixed header text.
    qsizetype zvSize = 256 + listName.size() * 3 + description.size() * 3;
    for (const ZvSection *s : order)
        zvSize += s->Name.size() + 6 + s->ParentLine.size() + s->CloneLines.size();
    QByteArray &zv = scratch.Zv;
    zv.resize(0);
    zv.reserve(zvSize);
    zv += "[info_file]\r\ndescription=";
    zv += (description.isEmpty() ? listName : description).toUtf8();
    zv += "\r\nxmlfile_datetime=" + QByteArray::number(FileDosDateTime(hashFile));
    // The value Update Mode reads back to tell whether the hash file has changed since.
    zv += "\r\nxmlfile_crc32=" + Crc32Text(reader.Crc()).toUtf8() + "\r\n";
    for (const ZvSection *s : order) {
        zv += "\r\n[" + s->Name + "]\r\n";
        zv += s->ParentLine;
        zv += s->CloneLines;
    }

    if (unwritten) {
        build.Unwritten = true;
        // The texts move into the result, which outlives this thread's scratch buffers; the next
        // list then starts with empty ones.
        build.Zv = std::exchange(zv, {});
        build.Status = std::exchange(statusText, {});
        build.Rom = std::exchange(romText, {});
        return build;
    }
    return WriteListFiles(run, listName, std::move(build), zv, statusText, romText, onUiThread);
}

SoftwareListBuild WriteListFiles(const SoftwareListRun &run, const QString &listName, SoftwareListBuild build, const QByteArray &zv,
                         const QByteArray &statusText, const QByteArray &romText, bool onUiThread)
{
    // A staged run writes beside the lists in use, which stay as they are until the caller puts
    // the new ones in their place.
    const QString folder = run.StagingFolder.isEmpty() ? GamesListFolder(1, run.System) : StagedSoftwareListFolder(run.StagingFolder);
    if (!ForceFolders(folder))
        return Failed(ListTitle(run, listName) + u"the folder "_s + folder + u" could not be made."_s);
    const QString stem = folder + listName;
    QString error;
    // The ".zv" is written last because it holds the CRC of the hash file: if an earlier step
    // fails, the old ".zv" still shows the old CRC and Update Mode makes the list again. A list
    // without rows removes the old ".zvrom" instead of leaving outdated rows; the comma makes that
    // step count as done whatever the removal returns.
    const bool written = CommitFile(stem + u".zvstatus"_s, statusText, error)
                         && (romText.isEmpty() ? (RemoveFileUnderLinkRule(stem + u".zvrom"_s), true)
                                               : CommitFile(stem + u".zvrom"_s, romText, error))
                         && CommitFile(stem + u".zv"_s, zv, error);
    if (!written)
        return Failed(ListTitle(run, listName) + error);
    // Reached only when the new files are in place; after a failed write the old ".miss" stays
    // with the old list.
    RemoveFileUnderLinkRule(stem + u".miss"_s);
    if (onUiThread && run.Progress.Progress)
        run.Progress.Progress(1, 1);
    return build;
}

// The run takes a made list: its problem, or its requirements and its name among the made ones.
SoftwareListOutcome TakeListBuild(SoftwareListRun &run, const QString &listName, SoftwareListBuild &build)
{
    // Changes the run's shared lists without a lock, so it belongs on the calling thread, after
    // the workers are done.
    if (build.Outcome == SoftwareListOutcome::Failed)
        run.Problems += build.Problem;
    if (build.Outcome != SoftwareListOutcome::Created)
        return build.Outcome;
    // The old section goes first, so that requirements of items no longer in the list, or no
    // longer needing anything, do not linger.
    if (run.Requirements) {
        run.Requirements->EraseSection(listName);
        for (const auto &[set, value] : build.Requirements)
            run.Requirements->WriteString(listName, set, value);
    }
    run.Created += listName;
    return build.Outcome;
}

}   // namespace

// Makes a single list on the calling thread, which is why the run's callbacks may be used while it
// is parsed.
SoftwareListOutcome CreateSoftwareList(SoftwareListRun &run, const QString &listName)
{
    ListScratch scratch;
    SoftwareListBuild build = BuildSoftwareList(run, listName, true, scratch);
    return TakeListBuild(run, listName, build);
}

// Writes the set names of a list, one per line in file order, for multi-slot use. Items marked
// supported="no" are left out; partly supported ones stay in.
SoftwareListOutcome CreateMultiCartridgeList(SoftwareListRun &run, const QString &listName, const QString &folder)
{
    const QString name = GetMulticartIniFile(run.System, listName, false);
    // An explicit folder replaces the system's own. A list without a multi-slot file name gives an
    // empty target and ends as NoHashFile below.
    const QString target = name.isEmpty() ? QString() : AppendBackslash(folder.isEmpty() ? GamesListFolder(0, run.System) : folder) + name;
    const QString hashFile = HashFilePath(run.HashFolder, listName);
    if (target.isEmpty() || hashFile.isEmpty() || !QFileInfo(hashFile).isFile())
        return SoftwareListOutcome::NoHashFile;
    HashLineReader reader(hashFile);
    if (!reader.Open()) {
        run.Problems += ListTitle(run, listName) + u"the file "_s + hashFile + u" could not be read."_s;
        return SoftwareListOutcome::Failed;
    }
    if (reader.Size() == 0)
        return SoftwareListOutcome::Empty;
    Report(run, u"Parsing \""_s + listName + u".xml\" file."_s);
    QByteArray names;
    bool headerSeen = false;
    bool closed = false;
    CommentTracker comments;
    QByteArrayView line;
    while (reader.Next(line)) {
        if (!headerSeen) {
            headerSeen = line.startsWith("<softwarelist");
            continue;
        }
        if (comments.Skip(line))
            continue;
        if (line.startsWith("</softwarelist>")) {
            closed = true;
            break;
        }
        if (!line.startsWith("<software ") || line.contains("supported=\"no\""))
            continue;
        const QString name = Attribute(line, "name");
        if (IsUsableSetName(name))
            names += name.toUtf8() + "\r\n";
    }
    // A file without a list header also ends here, since its closing tag is then never looked for.
    // The old target file is not touched.
    if (reader.Failed() || !closed) {
        run.Problems += ListTitle(run, listName) + u"the hash file ends before the end of its list (cut short?). "
                                                   u"The multi-slot list was not made."_s;
        return SoftwareListOutcome::Failed;
    }
    ForceFileFolder(target);
    QString error;
    if (!CommitFile(target, names, error)) {
        run.Problems += ListTitle(run, listName) + error;
        return SoftwareListOutcome::Failed;
    }
    return SoftwareListOutcome::Created;
}

// A file that is missing or cannot be read gives an empty list, the same as a file without names;
// blank lines are dropped.
QStringList LoadNameListFile(const QString &file)
{
    QStringList names;
    const OwnFileContent read = ReadOwnFile(file);
    if (!read.Data)
        return names;
    const QByteArray &data = *read.Data;
    LineSplitter lines(data);
    QByteArrayView line;
    while (lines.Next(line)) {
        const QString name = DecodeText(line).trimmed();
        if (!name.isEmpty())
            names += name;
    }
    return names;
}

bool SaveNameListFile(const QString &file, QStringList names)
{
    // Duplicates are removed case-sensitively, while the sorting ignores case: "NES" and "nes"
    // both stay and end up next to each other.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (IniFile::IsReadOnly(file))
        return false;   // a read-only list is neither rewritten nor deleted
    // No names means no file, rather than an empty one; a file already gone counts as success.
    if (names.isEmpty())
        return !QFileInfo::exists(file) || RemoveEmptiedFile(file);
    QByteArray text;
    for (const QString &n : std::as_const(names))
        text += n.toUtf8() + "\r\n";
    ForceFileFolder(file);
    return WriteListFile(file, text);
}

QStringList LoadSoftwareListExclusions(int system)
{
    return LoadNameListFile(GetSoftlistExcludeFile(system));
}

// Keeps the order of `names`. Case is ignored, so an exclusion "NES" also drops "nes".
QStringList RemoveExcludedSoftwareLists(const QStringList &names, const QStringList &excluded)
{
    QStringList kept;
    for (const QString &n : names)
        if (!excluded.contains(n, Qt::CaseInsensitive))
            kept += n;
    return kept;
}

// Returns the lists that need making: those without a ".zv", without a stored CRC, or whose stored
// CRC differs from the hash file's. Names without a hash file are dropped, as there is nothing to
// make them from.
QStringList ValidateSoftwareLists(const SoftwareListRun &run, const QStringList &names)
{
    QStringList kept;
    const QString folder = GamesListFolder(1, run.System);
    for (const QString &name : names) {
        const QString hashFile = HashFilePath(run.HashFolder, name);
        if (hashFile.isEmpty() || !QFileInfo(hashFile).isFile())
            continue;
        const QString zv = folder + name + u".zv"_s;
        if (QFileInfo(zv).isFile()) {
            const QString stored = IniFile(zv).ReadString(u"info_file"_s, u"xmlfile_crc32"_s, QString());
            // When the hash file's CRC cannot be found the list counts as changed, so that the
            // attempt to make it can report the problem.
            const std::optional<QString> now = FileCRC32(hashFile);
            if (!stored.isEmpty() && now && stored.compare(*now, Qt::CaseInsensitive) == 0)
                continue;
        }
        kept += name;
    }
    return kept;
}

void DeleteSoftwareListFiles(int system, int mode, const QStringList &names, IniFile *requirements)
{
    const QString folder = GamesListFolder(1, system);
    // Mode 1 removes exactly the named lists, with their requirement sections.
    if (mode == 1) {
        for (const QString &name : names) {
            // The name becomes part of a path to be deleted, so a name that fails the test is
            // passed over.
            if (!IsSafeName(name))
                continue;
            for (const char *ending : SoftwareListFileEndings)
                RemoveFileUnderLinkRule(folder + name + QLatin1String(ending));
            if (requirements)
                requirements->EraseSection(name);
        }
        return;
    }
    // Mode 0 removes every list; mode 2 the lists that are not to be made again (those that are
    // keep their files until their new ones are complete). Only the list files the program makes
    // are removed, never anything else in the folder.
    const auto kept = [&](const QString &stem) { return mode == 2 && names.contains(stem, Qt::CaseInsensitive); };
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        // Hidden files are included, since a list file with a leading dot would otherwise be left
        // behind.
        const QStringList files = OwnFolderEntries(folder, QDir::Files | QDir::Hidden);
        for (const QString &file : files) {
            const std::optional<QString> stem = ListFileStem(file);
            if (stem && !kept(*stem))
                RemoveFileUnderLinkRule(folder + file);
        }
    }
    if (mode == 0) {
        // The copy in memory is emptied along with the file; saving it later would otherwise bring
        // the old sections back.
        RemoveFileUnderLinkRule(GetSoftlistRequirementsFile(system));
        if (requirements)
            requirements->Clear();
    } else if (requirements) {
        // The requirement sections follow the same rule as the list files, so that both name the
        // same lists afterwards.
        for (const QString &section : requirements->ReadSections())
            if (!kept(section))
                requirements->EraseSection(section);
    }
}

QString SoftwareListFileStem(const QString &fileName)
{
    // Empty both for a file that is no list file and for a stem that fails IsSafeName, so callers
    // need a single test.
    const std::optional<QString> stem = ListFileStem(fileName);
    return stem && IsSafeName(*stem) ? *stem : QString();
}

QStringList SoftwareListStems(int system)
{
    QStringList stems;
    for (const QString &file : OwnFolderEntries(GamesListFolder(1, system), QDir::Files | QDir::Hidden)) {
        const QString stem = SoftwareListFileStem(file);
        // A list has up to four files, so its stem turns up several times but is taken once.
        if (!stem.isEmpty() && !stems.contains(stem))
            stems += stem;
    }
    return stems;
}

// False for a missing or empty file and also when no section name is usable, so true promises at
// least one name.
bool LoadMachineSections(int system, QStringList &names)
{
    names.clear();
    const QString file = GetMachinesIniFile(0, system);
    if (!FileExistsNotEmpty(file))
        return false;
    for (const QString &section : IniFile(file).ReadSections())
        if (IsSafeName(section))
            names += section;
    // A plain case-sensitive sort, unlike the one in SaveNameListFile.
    std::sort(names.begin(), names.end());
    return !names.isEmpty();
}

QStringList ListSoftwareListFiles(int system, bool withoutExcluded)
{
    QStringList names;
    const QString folder = GamesListFolder(1, system);
    // The pattern matches the end of the name, so ".zvrom" and ".zvstatus" files are not included,
    // and the 3 characters cut off are ".zv".
    for (const QString &file : OwnFolderEntries(folder, {u"*.zv"_s}, QDir::Files))
        names += file.chopped(3);
    if (withoutExcluded)
        names = RemoveExcludedSoftwareLists(names, LoadSoftwareListExclusions(system));
    return names;
}

// The lists read ahead, by name; the map is complete before anyone looks into it, and each list
// is taken by one thread only.
struct SoftwareListPreparation::Lists {
    // Holds failed and ended builds too; Unwritten tells which entries carry texts ready for
    // writing.
    std::map<QString, SoftwareListBuild> Read;
    QStringList Unchanged;   // Update Mode: the hash file is the one the list was made from
};

namespace {

SoftwareListBuild MakePrepared(SoftwareListPreparation::Lists &lists, const SoftwareListRun &run, const QString &listName, ListScratch &scratch)
{
    const auto found = lists.Read.find(listName);
    // A list that was not read ahead, or whose reading failed, is read again now, as it would
    // have been without the reading ahead.
    if (found == lists.Read.end() || !found->second.Unwritten)
        return BuildSoftwareList(run, listName, false, scratch);
    // The entry is emptied in place and not erased. The map itself stays unchanged, so other
    // workers can look up their own lists at the same time without a lock.
    SoftwareListBuild build = std::move(found->second);
    const QByteArray zv = std::exchange(build.Zv, {});
    const QByteArray status = std::exchange(build.Status, {});
    const QByteArray rom = std::exchange(build.Rom, {});
    build.Unwritten = false;
    return WriteListFiles(run, listName, std::move(build), zv, status, rom, false);
}

// Makes the named lists, several at once on worker threads. The calling (user-interface) thread
// reports the progress, keeps the window alive and takes the made lists in name order, so the
// requirements file and the problems come out as if the lists had been made one by one.
void MakeSoftwareLists(SoftwareListRun &run, const QStringList &names, SoftwareListPreparation *prepared)
{
    const int count = int(names.size());
    if (count == 0)
        return;
    // A single list that was already read ahead takes the general way below, because
    // CreateSoftwareList would parse it again.
    if (count == 1 && !(prepared && prepared->HasRead(names[0]))) {
        // One list is made here, with its progress line by line.
        CreateSoftwareList(run, names[0]);
        return;
    }
    // Made in full size before the workers start: each worker writes only the elements of the
    // lists it claimed, and the vector never moves, so no lock is needed.
    std::vector<SoftwareListBuild> builds(static_cast<size_t>(count));
    // The largest hash files first, so that no large list is left to one thread at the end.
    std::vector<std::pair<qint64, int>> bySize;
    // Pairs of file size and position in `names`: sizes 10, 500 and 70 give the order 1, 2, 0. A
    // missing hash file counts as 0 and comes last.
    bySize.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        bySize.emplace_back(QFileInfo(HashFilePath(run.HashFolder, names[i])).size(), i);
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::atomic<int> next{0};
    QSemaphore finished;
    const auto work = [&] {
        ListScratch scratch;
        // fetch_add returns the value before the increase, so no two workers claim the same list.
        // `next` runs past `count` when the workers find nothing left.
        for (int n = next.fetch_add(1); n < count; n = next.fetch_add(1)) {
            const int i = bySize[size_t(n)].second;
            builds[size_t(i)] = prepared ? MakePrepared(prepared->Contents(), run, names[i], scratch) : BuildSoftwareList(run, names[i], false, scratch);
            // Released after the build is stored, once per list whatever its outcome; the loop
            // below counts on exactly `count` releases.
            finished.release();
        }
    };
    const int threads = std::clamp(QThread::idealThreadCount(), 1, std::min(count, 16));
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (int done = 0; done < count;) {
        // Waits at most 50 ms for a list, so KeepAlive runs regularly even while a large list
        // takes long.
        if (finished.tryAcquire(1, 50)) {
            ++done;
            if (count >= 2 && run.Progress.Counter)
                run.Progress.Counter(done, count);
            if (run.Progress.Progress)
                run.Progress.Progress(done, count);
            // The list claimed last stands in for the one being read. `next` can exceed the count,
            // hence the clamp: with 5 lists and `next` at 8, 7 becomes 4.
            const int reading = std::clamp(next.load() - 1, 0, count - 1);
            Report(run, u"Parsing \""_s + names[bySize[size_t(reading)].second] + u".xml\" file."_s);
        }
        KeepAlive(run);
    }
    // The workers use local variables of this function by reference, so they must have ended
    // before it returns.
    for (std::thread &worker : workers)
        worker.join();
    for (int i = 0; i < count; ++i)
        TakeListBuild(run, names[i], builds[size_t(i)]);
    if (count >= 2 && run.Progress.Counter)
        run.Progress.Counter(0, count);
}

}   // namespace

// Starts the reading at once for Update Mode (1) and Overwrite Mode (2). In other cases no thread
// runs and the lists stay empty, so a run simply reads its hash files itself.
SoftwareListPreparation::SoftwareListPreparation(int system, QString hashFolder, int mode)
    : system_(system), hashFolder_(std::move(hashFolder)), mode_(mode), lists_(std::make_unique<Lists>())
{
    // Started in the body, when the members are initialised, because ReadAll uses lists_ from the
    // new thread.
    if ((mode_ == 1 || mode_ == 2) && !hashFolder_.isEmpty())
        thread_ = std::thread([this] { ReadAll(); });
}

SoftwareListPreparation::~SoftwareListPreparation()
{
    // Set before waiting, so the workers claim no further lists; one already being parsed is
    // finished first.
    stop_ = true;
    Wait();
}

void SoftwareListPreparation::Wait()
{
    // Wait may be called more than once: the first call joins, and calls made meanwhile block
    // until that is done.
    std::call_once(joined_, [this] {
        if (thread_.joinable())
            thread_.join();
    });
}

// The results fit only a run with the same system, hash folder and mode. The paths are cleaned
// first, so a trailing separator makes no difference.
bool SoftwareListPreparation::Matches(const SoftwareListRun &run, int mode) const
{
    return run.System == system_ && QDir::cleanPath(run.HashFolder) == QDir::cleanPath(hashFolder_) && mode == mode_;
}

bool SoftwareListPreparation::HasRead(const QString &listName) const
{
    // To be asked after Wait only, as ReadAll fills the map without a lock.
    const auto found = lists_->Read.find(listName);
    return found != lists_->Read.end() && found->second.Unwritten;
}

void SoftwareListPreparation::ReadAll()
{
    // A run of its own without callbacks, since this thread must not report to the user interface.
    SoftwareListRun run;
    run.System = system_;
    run.HashFolder = hashFolder_;
    QStringList names;
    for (const QString &file : QDir(hashFolder_).entryList({u"*.xml"_s}, QDir::Files, QDir::Name))
        if (IsSafeName(file.chopped(4)))
            names += file.chopped(4);
    names = RemoveExcludedSoftwareLists(names, LoadSoftwareListExclusions(system_));
    // In Update Mode only changed lists are parsed. The others are remembered, so that Validate
    // need not work out their CRC a second time.
    if (mode_ == 1) {
        const QStringList changed = ValidateSoftwareLists(run, names);
        for (const QString &name : std::as_const(names))
            if (!changed.contains(name))
                lists_->Unchanged += name;
        names = changed;
    }
    // Can be 0 when nothing has changed. The thread count below still has an upper bound of at
    // least 1, as clamp needs, and the one worker ends at once.
    const int count = int(names.size());
    std::vector<SoftwareListBuild> builds(static_cast<size_t>(count));
    std::vector<std::pair<qint64, int>> bySize;
    bySize.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        bySize.emplace_back(QFileInfo(HashFilePath(hashFolder_, names[i])).size(), i);
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::atomic<int> next{0};
    const auto work = [&] {
        ListScratch scratch;
        // The stop flag is looked at between lists, so a claimed list may be left unbuilt when the
        // object is being destroyed.
        for (int n = next.fetch_add(1); n < count && !stop_; n = next.fetch_add(1)) {
            const int i = bySize[size_t(n)].second;
            builds[size_t(i)] = BuildSoftwareList(run, names[i], false, scratch, true);
        }
    };
    // The emulator still writes its machine list and that list is read meanwhile: two threads
    // are left to them.
    const int threads = std::clamp(QThread::idealThreadCount() - 2, 1, std::max(1, std::min(count, 16)));
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (std::thread &worker : workers)
        worker.join();
    // After a stop some builds may never have been made, so none are entered.
    if (stop_)
        return;
    // Filled only after the workers have ended. Failed lists are entered as well: Validate then
    // still counts them as wanted, and MakePrepared reads them again.
    for (int i = 0; i < count; ++i)
        lists_->Read.emplace(names[i], std::move(builds[size_t(i)]));
}

// Gives the same kind of answer as ValidateSoftwareLists but reuses what ReadAll found. A name it
// did not meet, such as a hash file added since, is checked now.
QStringList SoftwareListPreparation::Validate(const SoftwareListRun &run, const QStringList &names) const
{
    QStringList kept;
    for (const QString &name : names) {
        if (lists_->Read.count(name))
            kept += name;
        else if (!lists_->Unchanged.contains(name))
            kept += ValidateSoftwareLists(run, {name});
    }
    return kept;
}

void RunSoftwareListCreation(SoftwareListRun &run, int mode, QStringList names, SoftwareListPreparation *prepared)
{
    if (prepared) {
        // Must come before any other use: the read-ahead thread may still be filling the lists.
        prepared->Wait();
        // A read-ahead for other settings is ignored and the hash files are read afresh.
        if (!prepared->Matches(run, mode))
            prepared = nullptr;
    }
    const QString requirementsFile = GetSoftlistRequirementsFile(run.System);
    IniFile requirements(requirementsFile);
    // The save then goes to the staging folder and the requirements file in use stays unchanged.
    if (!run.StagingFolder.isEmpty())
        requirements.SetFileName(run.StagingFolder + QFileInfo(requirementsFile).fileName());
    // Points to a local variable, so it is set back to null on both ways out of this function.
    run.Requirements = &requirements;
    if (mode == 0) {
        DeleteSoftwareListFiles(run.System, 0, {});
        run.Requirements = nullptr;
        return;
    }
    // Names become parts of file paths further on, so unfit ones are dropped before anything is
    // deleted or made.
    names.removeIf([](const QString &n) { return !IsSafeName(n); });
    names = RemoveExcludedSoftwareLists(names, LoadSoftwareListExclusions(run.System));
    // Without a hash folder nothing can be compared; the names stay and each list ends as
    // NoHashFile.
    if (mode == 1 && !run.HashFolder.isEmpty()) {
        Report(run, u"Validating "_s + ArcadeSystemKey(run.System) + u" software lists."_s);
        names = prepared ? prepared->Validate(run, names) : ValidateSoftwareLists(run, names);
    }
    // In Update Mode each list's new files replace its old ones when complete, so nothing is
    // deleted beforehand: a list whose hash file turns out cut keeps its old files. Staged for a
    // new games list, Overwrite Mode's other lists go with that list, not before.
    if (mode == 2 && run.StagingFolder.isEmpty()) {
        DeleteSoftwareListFiles(run.System, mode, names, &requirements);
    } else if (mode == 2) {
        // Nothing is deleted in a staged run: the lists that are to go are noted in Dropped for
        // the caller, and only the staged requirements lose their sections.
        for (const QString &list : SoftwareListStems(run.System))
            if (!names.contains(list, Qt::CaseInsensitive))
                run.Dropped += list;
        for (const QString &section : requirements.ReadSections())
            if (!names.contains(section, Qt::CaseInsensitive))
                requirements.EraseSection(section);
    }
    MakeSoftwareLists(run, names, prepared);
    // Asked before saving: with no requirements and no file, none is made, but an existing file is
    // rewritten even when empty, so that its old sections disappear.
    const bool wasThere = QFileInfo::exists(requirementsFile);
    if (!requirements.IsEmpty() || wasThere) {
        ForceFileFolder(requirements.FileName());
        if (!requirements.UpdateFile())
            run.Problems += u"File "_s + requirements.FileName() + u" could not be written."_s;
    }
    run.Requirements = nullptr;
    // The lists were made on worker threads whose heaps keep what they freed (the hash files'
    // texts, tens of megabytes) for later use; the games list loaded next has no use for it.
    ::malloc_trim(0);
}

// Builds the extra emulator argument that mounts the item another item needs, such as -cart1
// "abc". Empty when there is no requirement or no switch can be found.
QString SoftwareListMediaSwitch(int system, const QString &setName, const QString &listName)
{
    const auto [requiredList, requiredItem] = ReadSoftlistRequirement(system, setName, listName);
    if (requiredItem.isEmpty())
        return {};
    QString sw;
    if (!requiredList.isEmpty()) {
        if (requiredList.contains(u"_cart"_s))
            sw = u"-cart1"_s;
        else if (requiredList.contains(u"_flop"_s))
            sw = u"-flop1"_s;
        else if (requiredList.contains(u"_cass"_s))
            sw = u"-cass1"_s;
        else if (IsSafeName(requiredList) && ArcadeGamesListExists(system, requiredList)) {
            // The required item's own media switch, from its line in the required list.
            const OwnFileContent read = ReadOwnFile(GamesListFolder(1, system) + requiredList + u".zv"_s);
            if (read.Data) {
                const QByteArray &data = *read.Data;
                // The equals sign belongs to the key, so "abc" does not match the line of "abc2".
                const QByteArray key = requiredItem.toUtf8() + '=';
                LineSplitter lines(data);
                QByteArrayView line;
                while (lines.Next(line))
                    if (line.startsWith(key)) {
                        const QByteArrayView media = GetRecordTagValue(line, "media");
                        if (!media.isEmpty())
                            sw = u'-' + QString::fromUtf8(media);
                        break;
                    }
            }
        } else {
            // A required list that is not a games list here is taken as the switch itself: "cart2"
            // gives "-cart2".
            sw = u'-' + requiredList;
        }
    } else if (listName.compare(u"pcecd"_s, Qt::CaseInsensitive) == 0) {
        // Requirements of this list may name the item alone; it then goes into the cartridge slot.
        sw = u"-cart1"_s;
    }
    // Without a switch the item's name alone would be a stray argument of the emulator.
    if (sw.isEmpty())
        return {};
    // The item name is put in quotes, and a quote inside it gets a backslash, so that the name
    // stays one argument.
    return sw + u" \""_s + QString(requiredItem).replace(u'"', u"\\\""_s) + u'"';
}

QStringList ConsoleSoftwareLists(int consoleSystem)
{
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    if (!IsConsoleSystemNumber(consoleSystem) || !IsExistingFile(file))
        return {};
    QStringList lists;
    for (const QString &line : IniFile(file).ReadSectionLines(SystemDisplayName(consoleSystem))) {
        // Takes the part before an equals sign; a line without one is taken whole.
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (!name.isEmpty())
            lists << name;
    }
    return lists;
}

std::vector<QStringList> LoadSoftwareListAssignment()
{
    // Indexed by console number, so element 0 stays empty and is there only to save shifting the
    // index. A missing file gives empty lists for all consoles.
    std::vector<QStringList> lists(size_t(ConsoleSystemCount) + 1);
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    if (!IsExistingFile(file))
        return lists;
    const IniFile ini(file);
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        for (const QString &line : ini.ReadSectionLines(SystemDisplayName(system))) {
            const QString name = line.trimmed();
            if (!name.isEmpty() && !name.startsWith(QLatin1Char(';')))
                lists[size_t(system)] << name;
        }
    return lists;
}

FileWriteResult SaveSoftwareListAssignment(const std::vector<QStringList> &lists)
{
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    QByteArray text;
    // Element 0 is passed over, and a vector shorter than the number of consoles is accepted; the
    // consoles beyond its end get no section.
    for (int system = 1; system <= ConsoleSystemCount && size_t(system) < lists.size(); ++system) {
        QByteArray section;
        for (const QString &name : lists[size_t(system)])
            if (!name.trimmed().isEmpty())
                section += name.trimmed().toUtf8() + "\r\n";
        if (section.isEmpty())
            continue;
        if (!text.isEmpty())
            text += "\r\n";
        text += '[' + SystemDisplayName(system).toUtf8() + "]\r\n" + section;
    }
    // With no assignment left the file is removed; if there was none, that is a success without
    // any write.
    if (text.isEmpty()) {
        if (QFileInfo::exists(file))
            return RemoveEmptiedFile(file);
        FileWriteResult nothing;
        nothing.ok = true;
        return nothing;
    }
    ForceFileFolder(file);
    return WriteFileAtomically(file, text);
}

void ReadSoftwareListHeader(const QString &file, int &mediaKind, QString &description)
{
    // What the caller gets when the file is missing: its path as the description and -1 for an
    // unknown medium.
    description = file;
    mediaKind = -1;
    if (!QFileInfo(file).isFile())
        return;
    // A telling file name settles the medium without looking at the parts: "abc_flop.xml" gives 3.
    // The first match in this order counts.
    const QString name = QFileInfo(file).completeBaseName().toLower();
    if (name.contains(u"_cart"_s))
        mediaKind = 1;
    else if (name.contains(u"_cdrom"_s))
        mediaKind = 2;
    else if (name.contains(u"_flop"_s) || name.contains(u"_qd"_s))
        mediaKind = 3;
    else if (name.contains(u"_cass"_s))
        mediaKind = 4;
    else if (name.contains(u"_hdd"_s))
        mediaKind = 5;
    HashLineReader reader(file);
    if (!reader.Open())
        return;
    bool described = false;
    QByteArrayView line;
    // Stops as soon as both values are known. With the medium known from the name, reading ends at
    // the list's opening line; otherwise it goes on to the first part.
    while ((!described || mediaKind == -1) && reader.Next(line)) {
        if (!described && line.startsWith("<softwarelist")) {
            described = true;
            const QString text = Attribute(line, "description");
            if (!text.isEmpty())
                description = text;
        } else if (mediaKind == -1 && line.startsWith("<part ")) {
            // The first part decides. Anything that is neither disc, floppy, cassette nor hard
            // disk counts as a cartridge (1); a file without parts keeps -1.
            const QString media = MapMediaInterface(Attribute(line, "name"));
            if (media == u"cdrom"_s || media == u"cdrom1"_s)
                mediaKind = 2;
            else if (media == u"flop1"_s)
                mediaKind = 3;
            else if (media == u"cass1"_s || media == u"tape"_s)
                mediaKind = 4;
            else if (media == u"hard1"_s)
                mediaKind = 5;
            else
                mediaKind = 1;
        }
    }
}
