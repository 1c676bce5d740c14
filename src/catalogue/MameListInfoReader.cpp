/*
 * Turns an emulator's text list of "resource (" and "game (" blocks into the program's list files,
 * and marks CRC-32 collisions in a finished ROMs list. Run() takes driver names from the details
 * file, then walks the same lines three times: BiosPass collects BIOS names and ROM keys,
 * ParentPass makes the parents' entries and notes their BIOS, and GamePass builds the game records
 * from both. The passes depend on each other in that order. Output gathers in members, and apart
 * from the BIOS sets file it is written only after the last pass.
 */
#include "catalogue/MameListInfoReader.h"

#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/SafeName.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/LineBlock.h"
#include "catalogue/ListFileText.h"
#include "catalogue/XmlText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The characters after the first `name` + " " up to the next blank or the end of the line
// (a plain substring match, as the old output's fields are found).
QByteArrayView Field(QByteArrayView line, QByteArrayView name)
{
    // In "rom ( name a.bin size 16 )" the field "size" gives "16". A hit with no blank after it is
    // skipped and the search goes on one character later; a name that is not found gives an empty
    // view.
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(name, from);
        if (at < 0)
            return {};
        const qsizetype start = at + name.size();
        if (start < line.size() && line[start] == ' ') {
            const qsizetype stop = line.indexOf(' ', start + 1);
            return line.sliced(start + 1, (stop < 0 ? line.size() : stop) - start - 1);
        }
        from = at + 1;
    }
}

// The line must begin with the prefix, or at least be as long; the callers have tested it with
// startsWith.
QByteArrayView Rest(QByteArrayView line, QByteArrayView prefix) { return line.sliced(prefix.size()); }

// The quoted text of a "description" or "manufacturer" line: the rest without its first and last
// character (the double quotes).
QByteArrayView QuotedRest(QByteArrayView line, QByteArrayView prefix)
{
    const QByteArrayView rest = Rest(line, prefix);
    return rest.size() >= 2 ? rest.sliced(1, rest.size() - 2) : QByteArrayView();
}

quint8 ByteValue(QByteArrayView v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Out-of-range numbers stop at the ends instead of wrapping: 300 gives 255 and -1 gives 0.
    // Text that is no number gives 0.
    return ok ? quint8(std::clamp<qint64>(n, 0, 255)) : 0;
}

// Good for one run: the sets, rows and counts only ever add up, so ParseListInfo makes a new
// reader for each call. The settings and the progress are held by reference and must outlive it.
class ListInfoReader {
public:
    ListInfoReader(const MameListReaderSettings &settings, const ListCreationProgress &progress)
        : s_(settings), progress_(progress)
    {
    }
    MameListReaderResult Run(const QString &infoFile, const QString &detailsFile);

private:
    void BiosPass();
    void ParentPass();
    void GamePass();
    void RomRow(QByteArrayView line, int setClass, bool disk);
    void ResolveBios();
    void WriteFile(const QString &name, const QByteArray &data);

    const MameListReaderSettings &s_;
    const ListCreationProgress &progress_;
    MameListReaderResult result_;
    LineBlock lines_;
    QHash<QByteArray, QByteArray> drivers_;
    IniFile zv_, biosSets_;
    QSet<QByteArray> biosNames_;
    // The BIOS sets' ROMs as RomRow builds their keys, filled in the first pass and looked up in
    // the last.
    QSet<QByteArray> biosRomKeys_;
    // Set name of a machine without "cloneof" to its "romof" name; its clones get their BIOS from
    // here.
    QHash<QByteArray, QByteArray> parentsWithBios_;
    ListFileText romRows_, statusLines_, mainCpuList_, sampleList_;
    // The record and the names below belong to the block being read and start afresh at its
    // opening line.
    GameRecord rec_;
    QByteArray set_, romOf_, sampleSet_;
    // True once the current set's "[set]" line is in romRows_; a set without ROM or disk lines
    // gets no section.
    bool romSectionOpen_ = false;
    bool writeFailed_ = false;
};

void ListInfoReader::WriteFile(const QString &name, const QByteArray &data)
{
    QString error;
    // After a first failure the other files are still tried, but only that first one gives a
    // message.
    if (WriteListFile(s_.OutputFolder + name, data, &error) || writeFailed_)
        return;
    writeFailed_ = true;
    // The message names the folder where the list will be in use, not the one written to.
    // FullText() puts the path in place of %1.
    result_.Messages += ListCreationMessage{ListCreationMessage::Error,
                                            u"Error: Create Games List ["_s + s_.Title + u']', u"File error."_s,
                                            u"File %1 could not be written: "_s + error, s_.ListFolder + name};
}

// Adds one ROM or disk line to the ROMs list and its size to the record. setClass is 2 from
// BiosPass and 0 from GamePass, and becomes the row's kind unless the line is a disk (12) or a
// game's ROM that its BIOS set also holds (2). The set name and the BIOS name must be known by
// now.
void ListInfoReader::RomRow(QByteArrayView line, int setClass, bool disk)
{
    QByteArray name = DecodeXmlText(Field(line, "name"));
    const QByteArrayView crc = Field(line, "crc");
    QByteArrayView hash = Field(line, "sha1");
    int kind = setClass;
    if (disk) {
        rec_.HasChd = 1;
        if (!(name.size() >= 4 && EqualsNoCase(QByteArrayView(name).last(4), ".chd")))
            name += ".chd";
        kind = 12;
        // A disk without a SHA-1 is identified by its MD5 in the same field.
        if (hash.isEmpty())
            hash = Field(line, "md5");
    }
    const QByteArrayView size = Field(line, "size");
    if (!size.isEmpty())
        rec_.Size = AddRomSize(rec_.Size, size.toLongLong());

    // The BIOS name is part of the key, so a ROM counts as a BIOS ROM only for games that use that
    // very BIOS. A ROM of the BIOS set "abc" is stored with "=abc" at its end; a game whose
    // BiosName is "abc" builds the same key when name, CRC-32 and hash agree too.
    QByteArray key = "<name>" + name + "<crc>" + crc.toByteArray() + "<sha1>" + hash.toByteArray() + '='
                     + rec_.BiosName.toUtf8();
    if (setClass == 0 && !disk && !rec_.BiosName.isEmpty() && rec_.BiosName != rec_.SetName
        && biosRomKeys_.contains(key))
        kind = 2;
    const QByteArray row = SerializeRomRecord(kind, false, disk, QString::fromUtf8(name), QString::fromLatin1(crc),
                                              QString::fromLatin1(size), QString::fromLatin1(hash),
                                              line.contains("baddump"), false)
                               .toUtf8();
    if (!romSectionOpen_) {
        romSectionOpen_ = true;
        // The line with a single blank separates two sections; CheckCrc32Collisions takes it as
        // the end of a section.
        if (!romRows_.IsEmpty())
            romRows_.Add(" ");
        romRows_.Add('[' + set_ + ']');
    }
    romRows_.Add(row);
    if (setClass == 2)
        biosRomKeys_.insert(key);
}

// Reads the "resource (" blocks. They go into the games list's "bios" section and into the BIOS
// sets file, and leave behind the names and ROM keys that GamePass needs to recognise a game's
// BIOS.
void ListInfoReader::BiosPass()
{
    bool open = false;
    for (qsizetype i = 0; i < lines_.Count(); ++i) {
        const QByteArrayView t = lines_.TrimmedLine(i);
        if (t.startsWith("resource (")) {
            ClearGameRecord(rec_);
            rec_.ArcadeSystem = quint8(s_.ArcadeSystem);
            rec_.Availability = 2;
            set_.clear();
            romSectionOpen_ = false;
            open = true;
            continue;
        }
        if (!open)
            continue;
        if (t.startsWith("name ")) {
            set_ = Rest(t, "name ").toByteArray();
            if (!IsUsableSetName(QString::fromUtf8(set_))) {
                open = false;   // a name the list lines cannot hold: the set is left out
                continue;
            }
            // A BIOS set counts as its own BIOS, so the keys RomRow stores for it end in its own
            // name.
            rec_.SetName = rec_.BiosName = QString::fromUtf8(set_);
            rec_.DriverName = rec_.SetName + u".c"_s;
        } else if (t.startsWith("description ")) {
            rec_.Title = NormaliseListTitle(s_.ArcadeSystem, QString::fromUtf8(DecodeXmlText(QuotedRest(t, "description "))), false);
            biosSets_.WriteString(u"Descriptions"_s, rec_.SetName, rec_.Title);
            biosNames_.insert(set_);
        } else if (t.startsWith("year ")) {
            rec_.Year = QString::fromUtf8(Rest(t, "year "));
        } else if (t.startsWith("manufacturer ")) {
            rec_.Manufacturer = QString::fromUtf8(DecodeXmlText(QuotedRest(t, "manufacturer ")));
        } else if (t.startsWith("rom ")) {
            RomRow(t, 2, false);
        } else if (t == ")") {
            if (rec_.Buttons > 0 && rec_.Controls.isEmpty())
                rec_.Controls = u"buttons"_s;
            rec_.IconType = 6;
            zv_.WriteString(u"bios"_s, rec_.SetName, SerializeGameRecord(rec_, RecordForm::Arcade));
            statusLines_.Add(SerializeStatusRecord(rec_).toUtf8());
            ++result_.MachineCount;
            open = false;
        }
    }
}

// Gives each game without "cloneof" an empty entry in a section of its own name. The section is
// thus there before GamePass adds clones to it, even when a clone comes before its parent in the
// output; GamePass then fills in the parent's value.
void ListInfoReader::ParentPass()
{
    bool open = false;
    QByteArray name, cloneOf, romOf;
    for (qsizetype i = 0; i < lines_.Count(); ++i) {
        const QByteArrayView t = lines_.TrimmedLine(i);
        if (t.startsWith("game (")) {
            open = true;
            name.clear();
            cloneOf.clear();
            romOf.clear();
        } else if (!open) {
            continue;
        } else if (t.startsWith("name ")) {
            name = Rest(t, "name ").toByteArray();
            // An unusable name closes the block, so its other lines are skipped up to the next
            // opening line.
            open = IsUsableSetName(QString::fromUtf8(name));
        } else if (t.startsWith("cloneof ")) {
            cloneOf = Rest(t, "cloneof ").toByteArray();
        } else if (t.startsWith("romof ")) {
            romOf = Rest(t, "romof ").toByteArray();
        } else if (t == ")") {
            // Only a line that is nothing but ")" ends a block; a "rom ( ... )" line has its
            // bracket at the end of a longer line.
            open = false;
            if (cloneOf.isEmpty()) {
                const QString section = QString::fromUtf8(name);
                if (!zv_.ValueExists(section, section))
                    zv_.WriteString(section, section, QString());
                if (!romOf.isEmpty())
                    parentsWithBios_.insert(name, romOf);
            }
        }
    }
}

// A clone takes the "romof" name of its parent, as its own may name the parent instead of a BIOS.
// Any other game takes its own "romof", but only when BiosPass met a BIOS set of that name.
// Calling it twice for a set does no harm.
void ListInfoReader::ResolveBios()
{
    if (!rec_.CloneOf.isEmpty())
        rec_.BiosName = QString::fromUtf8(parentsWithBios_.value(rec_.CloneOf.toUtf8()));
    else if (rec_.BiosName.isEmpty() && biosNames_.contains(romOf_))
        rec_.BiosName = QString::fromUtf8(romOf_);
}

// Builds the record of each "game (" block line by line and stores it at the closing line. Lines
// outside a block fall through to the progress report.
void ListInfoReader::GamePass()
{
    bool open = false, cpuSeen = false, audioSeen = false, videoSeen = false;
    const qsizetype count = lines_.Count();
    progress_.ShowProgress(0, count);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView t = lines_.TrimmedLine(i);
        if (t.startsWith("game (")) {
            ClearGameRecord(rec_);
            rec_.ArcadeSystem = quint8(s_.ArcadeSystem);
            rec_.Availability = 2;
            set_.clear();
            romOf_.clear();
            sampleSet_.clear();
            cpuSeen = audioSeen = videoSeen = romSectionOpen_ = false;
            open = true;
        } else if (!open) {
        } else if (t.startsWith("name ")) {
            set_ = Rest(t, "name ").toByteArray();
            open = IsUsableSetName(QString::fromUtf8(set_));   // a name the list lines cannot hold: left out
            rec_.SetName = QString::fromUtf8(set_);
            rec_.DriverName = QString::fromUtf8(drivers_.value(set_));
        } else if (t.startsWith("description ")) {
            rec_.Title = NormaliseListTitle(s_.ArcadeSystem, QString::fromUtf8(DecodeXmlText(QuotedRest(t, "description "))), false);
        } else if (t.startsWith("year ")) {
            rec_.Year = QString::fromUtf8(Rest(t, "year "));
        } else if (t.startsWith("manufacturer ")) {
            rec_.Manufacturer = QString::fromUtf8(DecodeXmlText(QuotedRest(t, "manufacturer ")));
        } else if (t.startsWith("cloneof ")) {
            rec_.CloneOf = QString::fromUtf8(Rest(t, "cloneof "));
        } else if (t.startsWith("romof ")) {
            romOf_ = Rest(t, "romof ").toByteArray();
            // Done here and not just at the end of the block, because the ROM lines that follow
            // need the BIOS name for their keys.
            ResolveBios();
        } else if (t.startsWith("rom ")) {
            RomRow(t, 0, false);
        } else if (t.startsWith("disk ")) {
            RomRow(t, 0, true);
        } else if (t.startsWith("sampleof ")) {
            sampleSet_ = Rest(t, "sampleof ").toByteArray();
        } else if (t.startsWith("sample ")) {
            // Sample lines without a "sampleof" before them mean that the set has samples of its
            // own, so it is listed as "set=set".
            if (sampleSet_.isEmpty())
                sampleSet_ = set_;
        } else if (t.startsWith("chip ( type cpu ")) {
            if (!cpuSeen) {
                // The first CPU line is taken as the main CPU; later ones are ignored.
                cpuSeen = true;
                mainCpuList_.Add(set_ + '=' + Field(t, "name").toByteArray());
            }
        } else if (t.startsWith("chip ( type audio ")) {
            if (!audioSeen && AsciiLower(t).contains("discrete")) {
                audioSeen = true;
                rec_.AudioType = 1;
            }
        } else if (t.startsWith("video ")) {
            if (!videoSeen) {
                // Only the first video line counts, so a further screen does not replace the
                // values. "x 224 y 288" gives the resolution "224x288"; without an "x" field it
                // stays as cleared.
                videoSeen = true;
                rec_.ScreenType = t.contains("screen vector") ? 1 : 0;
                rec_.Orientation = t.contains("orientation vertical") ? 1 : 0;
                const QByteArrayView x = Field(t, "x");
                if (!x.isEmpty())
                    rec_.Resolution = QString::fromUtf8(x) + u'x' + QString::fromUtf8(Field(t, "y"));
                const QByteArrayView freq = Field(t, "freq");
                if (!freq.isEmpty())
                    rec_.RefreshRate = QString::fromUtf8(freq);
            }
        } else if (t.startsWith("input ")) {
            rec_.Players = QString::fromUtf8(Field(t, "players"));
            rec_.Controls = QString::fromUtf8(Field(t, "control"));
            const QByteArrayView buttons = Field(t, "buttons");
            if (!buttons.isEmpty())
                rec_.Buttons = ByteValue(buttons);
        } else if (t.startsWith("driver ")) {
            rec_.DriverStatus = MameStatusCode(Field(t, "status"));
            rec_.ColorStatus = MameStatusCode(Field(t, "color"));
            rec_.SoundStatus = MameStatusCode(Field(t, "sound"));
        } else if (t == ")") {
            open = false;
            // Buttons without a named control still need a control text, so a game with 2 buttons
            // and no control gets "buttons".
            if (rec_.Buttons > 0 && rec_.Controls.isEmpty())
                rec_.Controls = u"buttons"_s;
            // Once more, for a clone that has no "romof" line or whose "cloneof" came after it.
            // ROM rows already added keep their kind.
            ResolveBios();
            const bool clone = !rec_.CloneOf.isEmpty();
            rec_.IconType = clone ? 5 : 4;
            if (!sampleSet_.isEmpty()) {
                // Samples win over the discrete sound noted from an audio chip line.
                rec_.AudioType = 2;
                sampleList_.Add(set_ + '=' + sampleSet_);
            }
            // Clones are filed in their parent's section, parents in their own.
            zv_.WriteString(clone ? rec_.CloneOf : rec_.SetName, rec_.SetName,
                            SerializeGameRecord(rec_, RecordForm::Arcade));
            statusLines_.Add(SerializeStatusRecord(rec_).toUtf8());
            ++result_.MachineCount;
        }
        progress_.ShowProgress(i, count);
    }
}

MameListReaderResult ListInfoReader::Run(const QString &infoFile, const QString &detailsFile)
{
    const QString caption = u"Error: Create Games List ["_s + s_.Title + u']';
    progress_.ShowProgress(0, 1);
    progress_.ShowMessage(u"Parsing \""_s + QFileInfo(detailsFile).fileName() + u'"');
    LineBlock details;
    // The result is not tested: a set that is not found in drivers_ just gets an empty driver
    // name.
    details.LoadFile(detailsFile, FileOwner::Program);
    for (qsizetype i = 0; i < details.Count(); ++i) {
        // The set name in columns 1-8, the driver in columns 10-19.
        const QByteArrayView line = details.Line(i);
        const QByteArrayView name = line.first(std::min<qsizetype>(8, line.size())).trimmed();
        // Offset 9 is column 10; a line of nine characters or fewer gives an empty driver.
        const QByteArrayView driver = line.size() > 9 ? line.sliced(9, std::min<qsizetype>(10, line.size() - 9)).trimmed()
                                                      : QByteArrayView();
        drivers_.insert(name.toByteArray(), driver.toByteArray());
    }

    const QString infoName = QFileInfo(infoFile).fileName();
    progress_.ShowMessage(u"Parsing \""_s + infoName + u"\" (1st pass). Creating BIOS sets list."_s);
    QString error;
    if (!lines_.LoadFile(infoFile, FileOwner::Program, &error) || lines_.IsEmpty()) {
        result_.Messages += ListCreationMessage{ListCreationMessage::Error, caption, u"Invalid file."_s,
                                                u"File %1 holds no machines! Aborting..."_s, infoFile};
        return result_;
    }
    // Written empty so that the section is made before those of the sets; the real description
    // replaces it after the last pass.
    zv_.WriteString(u"info_file"_s, u"description"_s, QString());
    BiosPass();
    // Written before it is known whether there are any machines, so this file can exist although
    // the run ends without Ok.
    WriteFile(QFileInfo(GetBiosSetsIniFile(s_.ArcadeSystem)).fileName(), biosSets_.ToText());

    progress_.ShowMessage(u"Parsing \""_s + infoName
                          + u"\" (2nd pass). Adding parent sections and listing parents with BIOS."_s);
    ParentPass();
    progress_.ShowMessage(u"Parsing \""_s + infoName + u"\" (3rd and final pass). Creating games list."_s);
    GamePass();
    // The count includes the BIOS sets of the first pass, so an output with BIOS sets alone is
    // accepted.
    if (result_.MachineCount == 0) {
        result_.Messages += ListCreationMessage{ListCreationMessage::Error, caption, u"Invalid file."_s,
                                                u"File %1 holds no machines! Aborting..."_s, infoFile};
        return result_;
    }

    progress_.ShowMessage(u"Saving files and freeing memory."_s);
    const int sys = s_.ArcadeSystem;
    WriteFile(QFileInfo(GetMainCpuIniFile(sys)).fileName(), mainCpuList_.Text());
    WriteFile(GetEmulatorListFileName(sys, ListKindBareStem) + u"_samples.zv"_s, sampleList_.Text());
    zv_.WriteString(u"info_file"_s, u"description"_s, s_.Title + u" Games List"_s);
    zv_.WriteString(u"info_file"_s, u"version"_s, s_.EmulatorVersion);
    WriteFile(GetEmulatorListFileName(sys, ListKindGames), zv_.ToText());
    WriteFile(GetEmulatorListFileName(sys, ListKindStatus), statusLines_.Text());
    const QString romsFile = GetEmulatorListFileName(sys, ListKindRoms);
    // A list without ROM rows is reported as an error but leaves Ok alone; a failed write of any
    // file clears both Ok and RomsListWritten.
    if (!romRows_.IsEmpty()) {
        WriteFile(romsFile, romRows_.Text());
        result_.RomsListWritten = !writeFailed_;
    } else {
        result_.Messages += ListCreationMessage{
            ListCreationMessage::Error, caption, u"File error."_s,
            u"ROMs list file %1 was not created. You will not be able to scan and audit games. Please try again."_s,
            s_.ListFolder + romsFile};
    }
    result_.Ok = !writeFailed_;
    return result_;
}

}   // namespace

MameListReaderResult ParseListInfo(const QString &listInfoFile, const QString &listDetailsFile,
                                   const MameListReaderSettings &settings, const ListCreationProgress &progress)
{
    ListInfoReader reader(settings, progress);
    return reader.Run(listInfoFile, listDetailsFile);
}

namespace {

// A row's field as the record-line readers see it (fields walked in order, so a ROM name can
// never pose as a CRC-32 or SHA-1 field).
template <size_t N>
std::string_view RowTagValue(QByteArrayView row, const char (&tag)[N])
{
    // N - 1 leaves out the literal's closing zero. The result points into the row and lasts only
    // as long as its text.
    const QByteArrayView value = GetRecordTagValue(row, QByteArrayView(tag, qsizetype(N - 1)));
    return std::string_view(value.data(), size_t(value.size()));
}

}   // namespace

// Returns the rows that share a CRC-32 but differ in SHA-1, as sorted indexes without duplicates.
// For the pairs (A,1), (A,1), (B,2), (A,3) the answer is 0 and 3: row 1 repeats a known pair and
// is passed over, while row 3 has a new SHA-1 for A and flags itself and A's first row.
std::vector<qsizetype> Crc32CollisionRows(const std::vector<QByteArrayView> &rows)
{
    // The distinct (CRC-32, SHA-1) pairs of the section, each with the first row that had its
    // CRC-32. Every row counts, rows without a CRC-32 too, as the rows of the section are
    // numbered. Sections are small: a flat list, reused from call to call, is searched; only a
    // large section gets hashes.
    struct Pair {
        std::string_view crc, sha1;
        qsizetype firstRow;   // the first row of the section with this CRC-32
    };
    struct PairHash {
        size_t operator()(const std::pair<std::string_view, std::string_view> &p) const
        {
            const std::hash<std::string_view> h;
            return h(p.first) * 31 + h(p.second);
        }
    };
    thread_local std::vector<Pair> pairs;
    // Views left from the last call may point into a text that is gone, so they are dropped before
    // anything is compared.
    pairs.clear();
    // At 128 rows the flat search makes at most 0 + 1 + ... + 127 = 8128 comparisons.
    const bool large = rows.size() > 128;
    std::unordered_map<std::string_view, qsizetype> firstRowOfCrc;   // large sections only
    std::unordered_set<std::pair<std::string_view, std::string_view>, PairHash> seenPairs;
    std::vector<qsizetype> flagged;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        const QByteArrayView row = rows[size_t(i)];
        const std::string_view crc = RowTagValue(row, "crc");
        const std::string_view sha1 = RowTagValue(row, "sha1");
        qsizetype firstRow = -1;
        bool pairSeen = false;
        if (large) {
            const auto it = firstRowOfCrc.find(crc);
            if (it != firstRowOfCrc.end()) {
                firstRow = it->second;
                pairSeen = seenPairs.count({crc, sha1}) != 0;
            }
        } else {
            for (const Pair &p : pairs) {
                if (p.crc != crc)
                    continue;
                // The search goes on after a CRC-32 match, as a later pair may hold this SHA-1
                // too. Pairs with the same CRC-32 all carry the same first row.
                firstRow = p.firstRow;
                if (p.sha1 == sha1) {
                    pairSeen = true;
                    break;
                }
            }
        }
        const int kind = RomRecordKind(row);
        // A disk row (kind 12) or a row without a CRC-32 raises no flag, but is still recorded
        // below.
        if (kind >= 0 && kind < 12 && !crc.empty() && firstRow >= 0 && !pairSeen) {
            flagged.push_back(firstRow);
            flagged.push_back(i);
        }
        if (pairSeen)
            continue;
        if (firstRow < 0)
            firstRow = i;
        if (large) {
            // emplace leaves an entry that exists as it is, so the first row stays the first.
            firstRowOfCrc.emplace(crc, firstRow);
            seenPairs.insert({crc, sha1});
        } else {
            pairs.push_back(Pair{crc, sha1, firstRow});
        }
    }
    // A first row is added again with each collision: (A,1), (A,2), (A,3) gives 0, 1, 0, 2, which
    // becomes 0, 1, 2.
    std::sort(flagged.begin(), flagged.end());
    flagged.erase(std::unique(flagged.begin(), flagged.end()), flagged.end());
    return flagged;
}

// Sets the collision flag in the rows of a ROMs list, section by section. A missing file counts as
// success; false means that it could not be read or written back.
bool CheckCrc32Collisions(const QString &romsListFile, const ListCreationProgress &progress)
{
    if (!QFile::exists(romsListFile))
        return true;
    progress.ShowMessage(u"Checking for CRC32 collisions in the same set."_s);
    LineBlock lines;
    if (!lines.LoadFile(romsListFile, FileOwner::Program))
        return false;
    // Flags are patched in place: the rows keep their length, so the text is reused as it is.
    QByteArray text = lines.Text();
    // data() gives the copy its own bytes, so the patches do not reach the text that the section's
    // views still read. Both texts have the same layout, and an offset in one holds in the other.
    char *const base = text.data();
    const char *const start = lines.Text().constData();
    bool changed = false;
    std::vector<QByteArrayView> section;
    auto finish = [&] {
        for (qsizetype i : Crc32CollisionRows(section)) {
            const QByteArrayView row = section[size_t(i)];
            if (row.size() > 3) {
                // The flag is the row's fourth character: for a row that starts at offset 120,
                // byte 123 becomes "1".
                base[row.data() - start + 3] = '1';
                changed = true;
            }
        }
        section.clear();
    };
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        const QByteArrayView line = lines.Line(i);
        // A blank line and the header after it both end a section; the second call finds no rows
        // and does nothing.
        if (line.trimmed().isEmpty() || line.startsWith('['))
            finish();
        else
            section.push_back(line);
    }
    // The last section has no line after it that would end it.
    finish();
    if (!changed)
        return true;
    return WriteListFile(romsListFile, text);
}
