/*
 * Builds the games lists of the arcade emulators other than MAME from XML sources: Supermodel's
 * Games.xml, Daphne's config.xml, or a datafile, which for Demul can be the emulator's own
 * -listxml output. CreateOtherArcadeGamesList picks the creator for a system; the creator checks
 * and loads the source, lets a reader fill a NewListFiles in memory, then settles the version and
 * hands the result to WriteNewList. Nothing reaches the list files before parsing has ended, so a
 * source that is refused leaves the old list in place. The readers go over the same lines several
 * times because clones need facts about parents and BIOS sets that may stand later in the file. A
 * separate converter at the end turns Supermodel's Games.cpp into a datafile.
 */
#include "catalogue/OtherArcadeLists.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ProcessRunner.h"
#include "core/RefusedLinkWrites.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/LineBlock.h"
#include "catalogue/MameListInfoReader.h"
#include "catalogue/ListFileText.h"
#include "catalogue/XmlText.h"
#include "core/AtomicFileWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <limits>

namespace {

using namespace Qt::StringLiterals;

// Entities are decoded on the raw bytes, before the conversion from UTF-8, so an escaped ampersand
// in a title reaches the list as a plain character.
QString ElementText(QByteArrayView line, QByteArrayView open, QByteArrayView close)
{
    return QString::fromUtf8(DecodeXmlText(XmlElementText(line, open, close)));
}

// Entities stay as they are here. Callers that read ROM names or Daphne's titles run DecodeXmlText
// on the attribute themselves.
QString TextAttribute(QByteArrayView line, QByteArrayView name) { return QString::fromUtf8(XmlAttribute(line, name)); }

// Sums ROM sizes without signed overflow, which would be undefined behaviour. The test subtracts
// instead of adding: with a two below the maximum and b = 5, a is greater than maximum - 5, so the
// maximum is returned. Only the upper end is guarded, which is enough because the callers add
// results of SizeValue, and those are not negative.
qint64 SaturatingAdd(qint64 a, qint64 b)
{
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    return a + b;
}

// A size from a source file: a plain non-negative number, anything else counts as 0.
qint64 SizeValue(const QString &text, int base = 10)
{
    // toLongLong clears ok for stray characters and also for numbers beyond 64 bits, so "12x",
    // "-5" and a 30-digit number each give 0 rather than a partial or clipped value.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, base);
    return ok && n > 0 ? n : 0;
}

// A set name that can be a key of the list files and later part of a file name.
bool UsableSetName(const QString &name)
{
    // The extra characters have a meaning in the list files: '=' ends a key, '[' and ']' enclose a
    // section name, and '<' opens a tag inside a record. A set name holding one of them would be
    // split wrongly when the list is read back.
    return IsSafeName(name) && !name.contains(u'=') && !name.contains(u'[') && !name.contains(u']')
           && !name.contains(u'<');
}

// Messages go through the context's callback when there is one, else to the common message
// function. The messages of this list creation pass through here, so the check for a pending close
// covers them in one place.
void Show(const OtherArcadeListContext &ctx, const ListCreationMessage &message)
{
    // Once the program's close was asked for, the creation only stops: a box would hold the close.
    if (IsCloseDeferred())
        return;
    if (ctx.ShowMessage)
        ctx.ShowMessage(message);
    else
        ShowListCreationMessage(message);
}

void Message(const OtherArcadeListContext &ctx, const QString &text) { ctx.Progress.ShowMessage(text); }

QString ListFile(int system, int kind) { return GamesListFolder(0, 0) + GetEmulatorListFileName(system, kind); }

// Where the source files of the other emulators are checked: present, not empty, and read to the
// closing line of their root element. Anything else keeps the old list.
ListCreationMessage SourceProblem(ListOutputState state, const QString &caption, const QString &path,
                                  const QString &reason)
{
    // The path is handed over beside the text, which keeps its %1. Only the unreadable case builds
    // its text from the reason; the default branch serves an incomplete file and whatever other
    // state is not named above.
    QString text;
    switch (state) {
    case ListOutputState::Unreadable: text = UnreadableListOutputText(reason); break;
    case ListOutputState::Missing: text = u"File %1 was not found! Aborting..."_s; break;
    case ListOutputState::Empty: text = u"File %1 is empty! Aborting..."_s; break;
    case ListOutputState::DiskFull: text = u"File %1 could not be written completely: the disk is full. The games list was not changed."_s; break;
    default: text = u"File %1 is incomplete: its last element is not closed. The games list was not changed."_s; break;
    }
    return {ListCreationMessage::Error, caption, u"Invalid file."_s, text, path};
}

// The list files of one system, built in memory and written together.
struct NewListFiles {
    IniFile Zv;
    ListFileText Status;
    ListFileText Roms;
    QString RomSection;   // the set whose section header was written last

    // Starts a new section whenever the set changes, so the rows of one set must arrive one after
    // the other; mixing two sets would repeat their headers. Rows for a, a, b give "[a]", two
    // rows, a separator line, "[b]" and one row. The separator is left out before the first
    // header.
    void RomRow(const QString &set, const QString &row)
    {
        // The IsEmpty test forces a header for the first row, when RomSection does not yet stand
        // for a written section.
        if (RomSection != set || Roms.IsEmpty()) {
            if (!Roms.IsEmpty())
                Roms.Add(" ");
            Roms.Add(('[' + set + ']').toUtf8());
            RomSection = set;
        }
        Roms.Add(row.toUtf8());
    }
};

// Writes the files and drops the old missing-files record. False (and a message) when a file
// could not be written; the files written before it stay new, the others old.
bool WriteNewList(const OtherArcadeListContext &ctx, int system, NewListFiles &files, const QString &version,
                  bool withRoms, const QString &caption)
{
    Message(ctx, u"Saving files and freeing memory."_s);
    // The readers' callers may have put empty info_file entries in first; the real description and
    // version are filled in here, when the version is settled.
    files.Zv.WriteString(u"info_file"_s, u"description"_s, ArcadeSystemTitle(system) + u" Games List"_s);
    files.Zv.WriteString(u"info_file"_s, u"version"_s, version);
    ForceFileFolder(ListFile(system, ListKindGames));
    QString error;
    // Writes one list file and reports a failure at once, so the callers below only have to stop.
    auto write = [&](int kind, const QByteArray &data) {
        if (WriteListFile(ListFile(system, kind), data, &error))
            return true;
        Show(ctx, {ListCreationMessage::Error, caption, u"File error."_s,
                   u"File %1 could not be written: "_s + error, ListFile(system, kind)});
        return false;
    };
    // The || stops at the first failure, so the status file is not tried when the games file could
    // not be written. The record of missing files is removed only after both are written, because
    // it belongs to the previous list.
    if (!write(ListKindGames, files.Zv.ToText()) || !write(ListKindStatus, files.Status.Text()))
        return false;
    RemoveFileUnderLinkRule(ListFile(system, ListKindMissing));
    if (!withRoms)
        return true;
    // A list without ROM rows still counts as written, but the old ROM file has to go: its rows
    // would describe the previous games list. The user is told that scanning will not work.
    if (files.Roms.IsEmpty()) {
        RemoveFileUnderLinkRule(ListFile(system, ListKindRoms));
        Show(ctx, {ListCreationMessage::Error, caption, u"File error."_s,
                   u"ROMs list file %1 was not created. You will not be able to scan and audit games. Please try again."_s,
                   ListFile(system, ListKindRoms)});
        return true;
    }
    return write(ListKindRoms, files.Roms.Text());
}

// The version of the list's header. One the emulator gave (detected at the list's start, or now)
// is stored with the executable's date in the registry and in "emulators.ini"; without one nothing
// is stored, and the header takes the stored version while it is this file's, else what the probe
// shows ("Unknown").
QString RefreshEmulatorVersion(OtherArcadeListContext &ctx, int system, EmulatorVersionInfo detected)
{
    // The probe runs only when the caller has no version yet. CreateDaphneGamesList passes
    // NotKnown and so has it run here, while the other creators probe before they parse and pass
    // the result on.
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    if (!detected.Known) {
        Message(ctx, u"Extracting emulator version."_s);
        detected = DetectEmulatorVersion(system, exe);
    }
    // The file date ties the stored version to one executable. When the emulator was replaced, the
    // date differs and the old version text is not used for the new file.
    const qint32 date = FileDosDateTime(exe);
    QString &stored = ctx.Registry.EmulatorVersion[size_t(system)];
    // Nothing is stored on this path, so a failed probe cannot overwrite a version found earlier.
    // Example: with a known version stored and the same date, the header gets that version; with
    // another date it gets the probe's own text.
    if (!detected.Known)
        return ctx.Registry.EmulatorDate[size_t(system)] == date && IsKnownVersionText(stored) ? stored
                                                                                            : detected.VersionText;
    ctx.Registry.EmulatorDate[size_t(system)] = date;
    stored = detected.VersionText;
    // The registry in memory is updated in either case; the ini file is only brought up to date
    // when it exists and is not created here.
    if (QFile::exists(GetEmulatorsIniFile()))
        SaveEmulatorVersions(ctx.Registry, {system}, GetEmulatorsIniFile());
    return stored;
}

void StartStatus(OtherArcadeListContext &ctx, int system)
{
    ctx.Progress.ShowProgress(0, 1);
    if (ctx.StatusType)
        ctx.StatusType(u"Create Games List: "_s + ArcadeSystemTitle(system));
    Message(ctx, QString());
    if (ctx.ShowStatusWindow)
        ctx.ShowStatusWindow();
}

// ---------------------------------------------------------------------------------------------
// Supermodel's Games.xml

class SupermodelReader {
public:
    // Only a reference to the lines is kept, so the LineBlock must outlive the reader.
    explicit SupermodelReader(const LineBlock &lines) : lines_(lines) {}

    // Far above any real Games.xml (each clone repeats its parent's rows), low enough that a file
    // of many clones of one large parent cannot fill the memory and the disk.
    static constexpr qsizetype kMaxRomRows = 200000;

    // Goes over the lines twice, because a clone can stand before its parent and Close needs the
    // parent's rows in parentRows_. In pass 0 the games without a parent attribute are open, in
    // pass 1 those with one, so each game is opened in just one pass and seen_ does not take its
    // second sight for a repeat. TooLarge ends both loops, and the files are then only partly
    // filled.
    void Run(NewListFiles &files)
    {
        const qsizetype count = lines_.Count();
        // Parents first, then the clones with their parents' rows.
        for (int pass = 0; pass < 2 && !TooLarge; ++pass) {
            bool inGame = false;
            for (qsizetype i = 0; i < count && !TooLarge; ++i) {
                const QByteArrayView line = lines_.TrimmedLine(i);
                if (LineStartsWith(line, "<game ")) {
                    const bool clone = line.indexOf("parent=\"") >= 0;
                    // Pass 0 with no parent gives false == false, so the game is read; a clone in
                    // pass 0 gives false == true and its lines are skipped until pass 1.
                    inGame = (pass == 1) == clone;
                    if (inGame)
                        Open(line);
                    continue;
                }
                if (!inGame)
                    continue;
                if (LineStartsWith(line, "</game>")) {
                    Close(pass == 1, files);
                    inGame = false;
                } else if (!repeated_) {
                    // The fields of a repeated game are not read at all, which keeps its ROM rows
                    // out of the section that the first game of that name has already filled.
                    Field(line, pass == 1, files);
                }
                if ((i & 255) == 0)
                    progress_(i, count);
            }
        }
    }

    // The default does nothing, so Run can call it without a test; the owner replaces it to show
    // progress.
    std::function<void(qint64, qint64)> progress_ = [](qint64, qint64) {};
    int Skipped = 0;
    int Repeated = 0;        // games left out because an earlier one has their set name
    bool TooLarge = false;   // the list would pass kMaxRomRows; nothing of it is usable

private:
    // A parent's ROM row as its clones take it: unchanged when a clone has a row of the same
    // region and offset, else flagged as merged.
    struct ParentRow {
        QString Region;   // from "<region>" to the end of the row; empty: no clone replaces it
        QString Merged;
    };

    // Resets what belongs to one game. parentRows_, seen_ and romRows_ are left alone because they
    // gather facts over the whole file. Parents are opened in the first pass, so a clone that
    // bears a parent's name is the one counted as repeated.
    void Open(QByteArrayView line)
    {
        ClearGameRecord(rec_);
        rec_.SetName = TextAttribute(line, "name");
        rec_.CloneOf = TextAttribute(line, "parent");
        rec_.ArcadeSystem = ArcadeSystemSupermodel;
        rec_.Availability = 2;
        rec_.Size = 0;
        region_.clear();
        ownRows_.clear();
        repeated_ = seen_.contains(rec_.SetName);
        seen_.insert(rec_.SetName);
    }

    // Parents' rows and the rows clones inherit both go through here, so the limit covers the
    // whole list. Row 200000 is still added; the next one sets TooLarge and is dropped. The caller
    // must stop on false.
    bool AddRow(NewListFiles &files, const QString &set, const QString &row)
    {
        if (++romRows_ > kMaxRomRows) {
            TooLarge = true;
            return false;
        }
        files.RomRow(set, row);
        return true;
    }

    // Reads one line of an open game. A parent's ROM rows go straight to the list and, flagged as
    // merged, to parentRows_; a clone's rows are only kept in ownRows_ until Close sets them
    // against the parent's.
    void Field(QByteArrayView line, bool clone, NewListFiles &files)
    {
        if (LineStartsWith(line, "<title>")) {
            rec_.Title = NormaliseListTitle(ArcadeSystemSupermodel, ElementText(line, "<title>", "</title>"), false);
        } else if (LineStartsWith(line, "<version>")) {
            const QString version = ElementText(line, "<version>", "</version>");
            // The version is appended to the title, so it relies on the title line coming first:
            // "Game" and then "Rev A" give "Game (Rev A)". A later title line would replace both.
            if (!version.isEmpty())
                rec_.Title += u" ("_s + version + u')';
        } else if (LineStartsWith(line, "<manufacturer>")) {
            rec_.Manufacturer = ElementText(line, "<manufacturer>", "</manufacturer>");
        } else if (LineStartsWith(line, "<year>")) {
            rec_.Year = QString::fromUtf8(XmlElementText(line, "<year>", "</year>"));
        } else if (LineStartsWith(line, "<netboard>")) {
            rec_.Mechanical = 1;
        } else if (LineStartsWith(line, "<input ")) {
            const QString type = TextAttribute(line, "type");
            rec_.Controls += (rec_.Controls.isEmpty() ? QString() : u","_s) + type;
        } else if (LineStartsWith(line, "<region ")) {
            region_ = TextAttribute(line, "name");
        } else if (LineStartsWith(line, "<file ")) {
            // The first two characters are the "0x" prefix, so "0xABCD1234" becomes "abcd1234",
            // the bare form the ROM rows use.
            const QString crc = TextAttribute(line, "crc32").toLower().mid(2);
            const QString size = TextAttribute(line, "size");
            rec_.Size = SaturatingAdd(rec_.Size, SizeValue(size));
            const bool bad = line.toByteArray().toUpper().contains("BAD_DUMP");
            const QString row = SerializeRomRecord(0, false, false, QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "name"))), crc,
                                                   size, {}, bad, false, region_, TextAttribute(line, "offset"));
            // The size is already added at this point, but no row may be written for a name that
            // cannot be a section header. Close then counts the game as skipped.
            if (!UsableSetName(rec_.SetName))
                return;
            const QString region = RegionPart(row);
            if (clone) {
                // The first of a clone's rows with a region and offset stands for the parent's.
                if (!region.isEmpty() && !ownRows_.contains(region))
                    ownRows_.insert(region, row);
            } else if (AddRow(files, rec_.SetName, row)) {
                QString merged = row;
                SetRomRecordFlag(merged, RomFlag::Merged, true);
                parentRows_[rec_.SetName].append({region, merged});
            }
        }
    }

    // The end of the row from its region tag on serves as the key by which a clone's row is
    // matched with a parent's. A row without that tag gives an empty key, which is neither stored
    // nor looked up.
    static QString RegionPart(const QString &row)
    {
        const qsizetype at = row.indexOf(u"<region>"_s);
        return at < 0 ? QString() : row.mid(at);
    }

    // Finishes a game: a repeated or unusable one is only counted, the others get a line in the
    // games list and one in the status list. A clone goes into the section named after its parent
    // and then receives its ROM rows, led by the parent's.
    void Close(bool clone, NewListFiles &files)
    {
        if (repeated_) {
            ++Repeated;
            return;
        }
        if (!UsableSetName(rec_.SetName) || (clone && !UsableSetName(rec_.CloneOf))) {
            ++Skipped;
            return;
        }
        rec_.IconType = clone ? 11 : 10;
        // The fields below are filled only where they are still at their unset value, so anything
        // the source gave stays.
        if (rec_.Orientation == -1)
            rec_.Orientation = 0;
        if (rec_.Resolution.isEmpty())
            rec_.Resolution = u"496x384"_s;
        if (rec_.RefreshRate.isEmpty())
            rec_.RefreshRate = u"60.000000"_s;
        if (rec_.DriverName.isEmpty())
            rec_.DriverName = u"model3.cpp"_s;
        rec_.DriverStatus = 0;
        files.Zv.WriteString(clone ? rec_.CloneOf : rec_.SetName, rec_.SetName, SerializeGameRecord(rec_, RecordForm::Arcade));
        files.Status.Add(SerializeStatusRecord(rec_).toUtf8());
        if (!clone)
            return;
        // A clone whose parent is not in the file, or had no rows, gets its game line but no ROM
        // rows.
        const auto parent = parentRows_.constFind(rec_.CloneOf);
        if (parent == parentRows_.cend())
            return;
        // Example: the parent has rows for offsets 0 and 4 of a region and the clone has its own
        // row for offset 0. The clone then gets its own row for 0 and the parent's row for 4,
        // flagged as merged. A clone's row reaches the list only by replacing a parent's in this
        // way, which also keeps the parent's order.
        for (const ParentRow &row : *parent) {
            const auto own = row.Region.isEmpty() ? ownRows_.cend() : ownRows_.constFind(row.Region);
            if (!AddRow(files, rec_.SetName, own == ownRows_.cend() ? row.Merged : *own))
                return;
        }
    }

    const LineBlock &lines_;
    GameRecord rec_;
    QString region_;
    bool repeated_ = false;
    QSet<QString> seen_;
    QHash<QString, QString> ownRows_;   // a clone's rows by region and offset
    QHash<QString, QList<ParentRow>> parentRows_;
    qsizetype romRows_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Datafiles

QString DemulBiosTitle(const QString &set, const QString &description)
{
    // Built once and kept. A set that is not in the table keeps the description from the datafile.
    static const QHash<QString, QString> titles{
        {u"crp"_s, u"CRP Bios"_s},
        {u"dc"_s, u"Dreamcast BIOS"_s},
        {u"awbios"_s, u"Atomiswave BIOS"_s},
        {u"naomi2"_s, u"Naomi 2 BIOS"_s},
        {u"naomi"_s, u"Naomi BIOS"_s},
        {u"aurora"_s, u"Aurora BIOS"_s},
        {u"mie"_s, u"Sega 315-6146 MIE"_s},
        {u"hikaru"_s, u"Hikaru BIOS"_s},
        {u"segasp"_s, u"Sega System SP (Spider) BIOS"_s},
        {u"dimm"_s, u"Sega DIMM BIOS"_s},
        {u"segadimm"_s, u"Sega DIMM BIOS"_s},
    };
    return titles.value(set, description);
}

// The datafile's romof can name a board whose BIOS set has another name: "naomigd" leads to
// "naomi", which ParentPass can then find among the BIOS sets. A name without a mapping passes
// unchanged.
QString MapDemulRomOf(const QString &romOf)
{
    if (romOf == u"awave"_s)
        return u"awbios"_s;
    if (romOf == u"naomigd"_s)
        return u"naomi"_s;
    if (romOf == u"naomi2gd"_s)
        return u"naomi2"_s;
    return romOf;
}

// Turns leading spaces into zeros so that a CRC keeps its full width: "  1a2b3c" becomes
// "001a2b3c". It stops at the first character that is not a space and touches at most eight.
QString DemulCrc(QString crc)
{
    for (int i = 0; i < 8 && i < crc.size() && crc[i] == u' '; ++i)
        crc[i] = u'0';
    return crc;
}

struct IconTypes {
    int Parent, Clone, Bios;   // Bios -1: the pre-filled type stays
};

// The icon types separate the systems as well as parents from clones. A system without a BIOS type
// answers -1, and BiosPass then falls back on the parent type.
IconTypes IconTypesOf(int system)
{
    switch (system) {
    case ArcadeSystemSupermodel: return {10, 11, -1};
    case ArcadeSystemDemul: return {19, 20, 21};
    case ArcadeSystemDice: return {32, 33, -1};
    case ArcadeSystemModel2: return {36, 37, -1};
    case ArcadeSystemZinc: return {41, 42, 43};
    default: return {-1, -1, -1};
    }
}

// Fills the list files from a datafile in three passes that must run in order: BiosPass gathers
// the BIOS sets and their rows, ParentPass makes the parents' sections and notes each parent's
// driver and BIOS, and GamePass writes the games from both. rec_ is the one record being built and
// is reset by Prefill for each set. The lines and the MAME table are held by reference and must
// outlive the reader.
class DatafileReader {
public:
    DatafileReader(const LineBlock &lines, int system, const QHash<QString, QByteArray> &mameLines)
        : lines_(lines), system_(system), mame_(mameLines)
    {
    }

    std::function<void(const QString &)> message_ = [](const QString &) {};
    std::function<void(qint64, qint64)> progress_ = [](qint64, qint64) {};
    QString fileName_;
    int Skipped = 0;
    QStringList Collisions;   // Demul BIOS sets with two ROMs of one CRC-32 and other SHA-1s

    void Run(NewListFiles &files)
    {
        message_(u"Parsing \""_s + fileName_ + u"\" (1st pass). Creating BIOS sets list."_s);
        BiosPass(files);
        message_(u"Parsing \""_s + fileName_ + u"\" (2nd pass). Adding parent sections and listing parents sets."_s);
        ParentPass(files);
        message_(u"Parsing \""_s + fileName_ + u"\" (3rd and final pass). Creating games list."_s);
        GamePass(files);
    }

private:
    bool Demul() const { return system_ == ArcadeSystemDemul; }
    bool Supermodel() const { return system_ == ArcadeSystemSupermodel; }

    // Only this exact spelling marks a BIOS set; a line without the attribute, or with "no", is an
    // ordinary game.
    static bool IsBiosLine(QByteArrayView line) { return line.indexOf("isbios=\"yes\"") >= 0; }

    // Starts the record of a set with what MAME's list knows about it, then overrides the fields
    // that must be this system's own. DICE takes nothing from MAME and returns early. For a set
    // MAME does not list, the record stays cleared and the same overrides apply.
    void Prefill(const QString &set)
    {
        ClearGameRecord(rec_);
        rec_.ArcadeSystem = quint8(system_);
        if (system_ != ArcadeSystemDice) {
            const auto it = mame_.constFind(set);
            if (it != mame_.constEnd()) {
                // The MAME line carries no status; a neutral one stands in so that it parses.
                const QByteArray line = set.toUtf8() + "=04200" + it.value();
                ParseGameRecord(line, rec_, false);
                rec_.ArcadeSystem = quint8(system_);
            }
        }
        // Set after MAME's line was parsed, so the name is the one asked for whatever the parser
        // left in the record.
        rec_.SetName = set;
        switch (system_) {
        case ArcadeSystemDice:
            rec_.DriverStatus = 0;
            rec_.ScreenType = 0;
            rec_.Size = 0;
            return;
        case ArcadeSystemSupermodel:
        case ArcadeSystemModel2:
            // MAME's parent is dropped here; OpenGame takes the parent from the datafile's
            // cloneof, as the sections of this list follow the datafile.
            rec_.CloneOf.clear();
            if (rec_.Orientation == -1)
                rec_.Orientation = 0;
            rec_.Resolution = u"496x384"_s;
            rec_.RefreshRate = system_ == ArcadeSystemSupermodel ? u"60.000000"_s : u"57.524160"_s;
            if (rec_.DriverName.isEmpty())
                rec_.DriverName = system_ == ArcadeSystemSupermodel ? u"model3.cpp"_s : u"model2.cpp"_s;
            break;
        case ArcadeSystemDemul:
            rec_.CloneOf.clear();
            rec_.BiosName.clear();
            rec_.DriverName.clear();
            break;
        case ArcadeSystemZinc:
            rec_.BiosName.clear();
            rec_.ScreenType = 255;
            if (rec_.Resolution.isEmpty())
                rec_.Resolution = u"640x480"_s;
            if (rec_.RefreshRate.isEmpty())
                rec_.RefreshRate = u"60.000000"_s;
            break;
        default: break;
        }
        rec_.DriverStatus = 0;
        rec_.Availability = 2;
        // MAME's size is dropped because GameRom adds up the sizes of the datafile's own rows;
        // keeping it would count them twice.
        rec_.Size = 0;
    }

    // Description, year, maker, display, inputs and controls: what every pass reads alike.
    bool CommonField(QByteArrayView line)
    {
        if (LineStartsWith(line, "<description>")) {
            rec_.Title = ElementText(line, "<description>", "</description>");
        } else if (LineStartsWith(line, "<year>")) {
            rec_.Year = QString::fromUtf8(XmlElementText(line, "<year>", "</year>"));
        } else if (LineStartsWith(line, "<manufacturer>")) {
            rec_.Manufacturer = ElementText(line, "<manufacturer>", "</manufacturer>");
        } else if (LineStartsWith(line, "<display ")) {
            rec_.Orientation = XmlAttribute(line, "orientation") == QByteArrayView("vertical") ? 1 : 0;
        } else if (LineStartsWith(line, "<input ")) {
            if (HasXmlAttribute(line, "players"))
                rec_.Players = TextAttribute(line, "players");
            // The field holds one byte, so the value is clamped before the cast: 300 becomes 255
            // instead of wrapping to 44.
            if (HasXmlAttribute(line, "buttons"))
                rec_.Buttons = quint8(std::clamp<qint64>(SizeValue(TextAttribute(line, "buttons")), 0, 255));
        } else if (LineStartsWith(line, "<control ")) {
            rec_.Controls += (rec_.Controls.isEmpty() ? QString() : u","_s) + TextAttribute(line, "type");
        } else {
            return false;
        }
        return true;
    }

    // Called at the closing tag, because only then is it known that no control line followed the
    // button count.
    void EndGame()
    {
        if (rec_.Buttons != 0 && rec_.Controls.isEmpty())
            rec_.Controls = u"buttons"_s;
    }

    struct RomFields {
        QString Name, Merge, Crc, Sha1, Size;
        bool Disk = false, Bad = false;
    };
    // Reads a rom or disk line into text fields. The names are decoded, since they are compared
    // and written as file names, and Demul's CRC is padded here so that the keys and the rows use
    // the same form.
    RomFields ReadRom(QByteArrayView line) const
    {
        RomFields f;
        f.Disk = line.indexOf("<disk ") >= 0;
        f.Name = QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "name")));
        f.Merge = QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "merge")));
        f.Crc = TextAttribute(line, "crc");
        if (Demul())
            f.Crc = DemulCrc(f.Crc);
        f.Sha1 = TextAttribute(line, "sha1");
        f.Size = TextAttribute(line, "size");
        f.Bad = line.indexOf("status=\"baddump\"") >= 0;
        return f;
    }
    // Identifies a ROM by name, CRC and SHA-1. The size is not part of it, so two rows that differ
    // only in size count as the same ROM.
    static QString RomKey(const RomFields &f)
    {
        return u"<name>"_s + f.Name + u"<crc>"_s + f.Crc + u"<sha1>"_s + f.Sha1;
    }

    // Writes a set to the games list and the status list together, so that both hold a line for
    // it. The record must be complete, with its icon type set.
    void WriteLine(NewListFiles &files, const QString &section)
    {
        files.Zv.WriteString(section, rec_.SetName, SerializeGameRecord(rec_, RecordForm::Arcade));
        files.Status.Add(SerializeStatusRecord(rec_).toUtf8());
    }

    // Lists the BIOS sets in the "bios" section and remembers their names and rows. The later
    // passes depend on this: ParentPass accepts a BIOS only if it is in biosSets_, and GameRom
    // finds a game's BIOS files through biosRows_.
    void BiosPass(NewListFiles &files)
    {
        const qsizetype count = lines_.Count();
        bool inGame = false;
        QSet<QString> romsOfSet;
        QHash<QString, QString> shaOfCrc;
        bool collision = false;
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView line = lines_.TrimmedLine(i);
            if ((i & 255) == 0)
                progress_(i, count);
            if (LineStartsWith(line, "<game ")) {
                inGame = IsBiosLine(line);
                if (!inGame)
                    continue;
                const QString set = TextAttribute(line, "name");
                if (!UsableSetName(set)) {
                    ++Skipped;
                    inGame = false;
                    continue;
                }
                // Prefill clears or overwrites the driver and BIOS name, so both are assigned
                // after it.
                Prefill(set);
                if (!Supermodel())
                    rec_.DriverName = ExtractLastUrlSegment(TextAttribute(line, "sourcefile"));
                rec_.BiosName = set;
                biosSets_.insert(set);
                // These three belong to one set; left filled, they would drop ROMs that another
                // BIOS set shares and report collisions between different sets.
                romsOfSet.clear();
                shaOfCrc.clear();
                collision = false;
                continue;
            }
            if (!inGame)
                continue;
            if (LineStartsWith(line, "</game>")) {
                EndGame();
                // A BIOS set of a system without BIOS types gets its own system's parent type: the
                // type MAME's line brought along would make it a MAME game when the list loads.
                const IconTypes icons = IconTypesOf(system_);
                rec_.IconType = icons.Bios >= 0 ? icons.Bios : icons.Parent;
                WriteLine(files, u"bios"_s);
                if (collision)
                    Collisions += rec_.SetName;
                inGame = false;
            } else if (LineStartsWith(line, "<description>")) {
                // The description is taken out of the general branch so that Demul's BIOS sets can
                // get their fixed titles.
                CommonField(line);
                if (Demul())
                    rec_.Title = DemulBiosTitle(rec_.SetName, rec_.Title);
            } else if (LineStartsWith(line, "<rom ") || LineStartsWith(line, "<disk ")) {
                const RomFields f = ReadRom(line);
                const QString key = RomKey(f);
                if (Demul()) {
                    // A ROM that Demul lists twice in one set gets a single row. The check comes
                    // before the CRC is recorded, so an exact repeat cannot count as a collision
                    // either.
                    if (romsOfSet.contains(key))
                        continue;
                    romsOfSet.insert(key);
                    if (!f.Crc.isEmpty()) {
                        // One CRC with two SHA-1s means different files that a CRC alone cannot
                        // tell apart. Two rows with CRC 1234abcd and SHA-1s x and y mark the set,
                        // which is added to Collisions once, at its closing tag.
                        const auto seen = shaOfCrc.constFind(f.Crc);
                        if (seen != shaOfCrc.constEnd() && seen.value() != f.Sha1)
                            collision = true;
                        shaOfCrc.insert(f.Crc, f.Sha1);
                    }
                }
                // The set's name is part of the key, as in
                // "<name>a.bin<crc>1234abcd<sha1>x=naomi", so a game is matched against the rows
                // of its own BIOS and not those of another one.
                if (!Supermodel())
                    biosRows_.insert(key + u'=' + rec_.SetName);
                files.RomRow(rec_.SetName, SerializeRomRecord(Supermodel() ? 0 : 2, false, f.Disk, f.Name, f.Crc, f.Size,
                                                              f.Sha1, f.Bad, false));
            } else {
                CommonField(line);
            }
        }
    }

    // Gives each parent its section with an empty entry before GamePass writes any game, so a
    // clone that stands ahead of its parent does not come first. It also notes the parent's romof,
    // since clones take their driver and BIOS from the parent.
    void ParentPass(NewListFiles &files)
    {
        const qsizetype count = lines_.Count();
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView line = lines_.TrimmedLine(i);
            if (!LineStartsWith(line, "<game ") || HasXmlAttribute(line, "cloneof") || IsBiosLine(line))
                continue;
            const QString set = TextAttribute(line, "name");
            if (!UsableSetName(set))
                continue;
            // An entry that is already there is left alone, so a value written earlier is not
            // blanked.
            if (!files.Zv.ValueExists(set, set))
                files.Zv.WriteString(set, set, QString());
            if (!HasXmlAttribute(line, "romof"))
                continue;
            // Example for Demul: romof "naomigd" keeps the driver "naomigd.c" but the BIOS
            // "naomi". The driver is stored under the unmapped name because GameRom later tells
            // the GD-ROM boards by it.
            const QString romOf = TextAttribute(line, "romof");
            if (Demul())
                keptDriver_.insert(set, romOf + u".c"_s);
            const QString mapped = Demul() ? MapDemulRomOf(romOf) : romOf;
            if (biosSets_.contains(mapped))
                keptBios_.insert(set, mapped);
        }
    }

    // Prepares the record for a game. The steps build on each other: Prefill resets the fields,
    // the datafile's cloneof decides whether it is a clone, and that decides under which name the
    // driver and BIOS noted by ParentPass are looked up.
    void OpenGame(QByteArrayView line, const QString &set)
    {
        Prefill(set);
        if (!Supermodel())
            rec_.DriverName = ExtractLastUrlSegment(TextAttribute(line, "sourcefile"));
        // A game without an index gets 255, the same value as one whose index is clamped at the
        // top of the byte.
        if (system_ == ArcadeSystemZinc)
            rec_.ScreenType = HasXmlAttribute(line, "gameindex")
                                  ? quint8(std::clamp<qint64>(SizeValue(TextAttribute(line, "gameindex")), 0, 255))
                                  : 255;
        rec_.CloneOf = TextAttribute(line, "cloneof");
        const bool clone = !rec_.CloneOf.isEmpty();
        if (Demul()) {
            // Replaces the driver taken from sourcefile above. A clone asks under its parent's
            // name, because ParentPass skips clones; a set that is not found gets an empty driver.
            rec_.DriverName = keptDriver_.value(clone ? rec_.CloneOf : set);
            if (TextAttribute(line, "romof") == u"spider"_s)
                rec_.BiosName = u"segasp"_s;
        }
        // A clone takes its parent's BIOS even over the "segasp" set above. A parent keeps a BIOS
        // name it already has and uses the noted one only when there is none.
        if (clone) {
            if (keptBios_.contains(rec_.CloneOf))
                rec_.BiosName = keptBios_.value(rec_.CloneOf);
        } else if (rec_.BiosName.isEmpty() && keptBios_.contains(set)) {
            rec_.BiosName = keptBios_.value(set);
        }
        if (system_ == ArcadeSystemDice)
            rec_.BiosName = TextAttribute(line, "versionadded");
    }

    // Adds one ROM or disk to the open game. The kind depends on the system and on whether the row
    // also belongs to the game's BIOS, so rec_.BiosName and rec_.DriverName must already be
    // settled by OpenGame.
    void GameRom(QByteArrayView line, NewListFiles &files)
    {
        RomFields f = ReadRom(line);
        rec_.Size = SaturatingAdd(rec_.Size, SizeValue(f.Size));
        int kind = 0;
        QString media;
        if (f.Disk) {
            rec_.HasChd = 1;
            kind = 12;
            if (system_ == ArcadeSystemZinc) {
                kind = 15;
                media = u"cdrom"_s;
            } else if (Demul()) {
                // The driver name comes from the parent's romof, so a game on "naomigd" gets kind
                // 15 and the "gdrom" medium, while one on "spider" gets kind 18 and no medium.
                kind = rec_.DriverName == u"spider.c"_s ? 18 : 15;
                if (rec_.DriverName == u"naomigd.c"_s || rec_.DriverName == u"naomi2gd.c"_s)
                    media = u"gdrom"_s;
            }
            // Both names get the extension before they are compared below; completing only one
            // would make an equal pair look different and add a needless parentname tag.
            for (QString *name : {&f.Name, &f.Merge})
                if (!name->isEmpty() && !name->endsWith(u".chd"_s, Qt::CaseInsensitive))
                    *name += u".chd"_s;
        } else if (system_ == ArcadeSystemModel2) {
            const QString key = RomKey(f) + u"=model2"_s;
            // The rows of the set "model2" are remembered as they are read and then recognised in
            // other games. This needs that set to stand before the games that share its rows,
            // unless it is a BIOS set, whose rows are in biosRows_ from the first pass.
            if (rec_.SetName == u"model2"_s) {
                model2Rows_.insert(key);
                kind = 2;
            } else {
                // "model2" may also stand in the datafile as a BIOS set, whose rows the first pass kept.
                kind = model2Rows_.contains(key) || biosRows_.contains(key) ? 2 : 0;
            }
        } else if (!Supermodel() && !rec_.BiosName.isEmpty() && rec_.BiosName != rec_.SetName) {
            // Kind 2 goes to rows that the game shares with its BIOS set; a row that differs in
            // name, CRC or SHA-1 stays kind 0. A set that is its own BIOS is not compared with
            // itself.
            kind = biosRows_.contains(RomKey(f) + u'=' + rec_.BiosName) ? 2 : 0;
        }
        if (Supermodel())
            kind = 0;
        // The merged flag is only given to rows of kind 0. A BIOS row or a disk with a kind of its
        // own keeps that kind, and its merge name can still appear as the parentname tag.
        QString row = SerializeRomRecord(kind, false, f.Disk, f.Name, f.Crc, f.Size, f.Sha1, f.Bad,
                                         kind == 0 && !f.Merge.isEmpty());
        if (!f.Merge.isEmpty() && f.Merge != f.Name)
            row += FormatRecordTag(u"parentname", f.Merge);
        if (!media.isEmpty())
            row += FormatRecordTag(u"mediatype_tag", media);
        files.RomRow(rec_.SetName, row);
    }

    // Writes the games that are not BIOS sets. A game is refused when its own name or its parent's
    // is unusable, since the parent's name becomes the section. BIOS sets were counted and written
    // by the first pass and are passed over here.
    void GamePass(NewListFiles &files)
    {
        const qsizetype count = lines_.Count();
        const IconTypes icons = IconTypesOf(system_);
        bool inGame = false;
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView line = lines_.TrimmedLine(i);
            if ((i & 255) == 0)
                progress_(i, count);
            if (line.indexOf("<game ") >= 0) {
                inGame = !IsBiosLine(line);
                if (!inGame)
                    continue;
                const QString set = TextAttribute(line, "name");
                const QString cloneOf = TextAttribute(line, "cloneof");
                if (!UsableSetName(set) || (!cloneOf.isEmpty() && !UsableSetName(cloneOf))) {
                    ++Skipped;
                    inGame = false;
                    continue;
                }
                OpenGame(line, set);
                continue;
            }
            if (!inGame)
                continue;
            if (LineStartsWith(line, "</game>")) {
                EndGame();
                const bool clone = !rec_.CloneOf.isEmpty();
                rec_.IconType = clone ? icons.Clone : icons.Parent;
                WriteLine(files, clone ? rec_.CloneOf : rec_.SetName);
                inGame = false;
            } else if (LineStartsWith(line, "<rom ") || LineStartsWith(line, "<disk ")) {
                GameRom(line, files);
            } else if (CommonField(line) && Demul() && LineStartsWith(line, "<description>")) {
                // Runs after CommonField has stored the raw description. The Mechanical flag it
                // passes can come from MAME's line through Prefill.
                rec_.Title = NormaliseListTitle(system_, rec_.Title, rec_.Mechanical != 0);
            }
        }
    }

    const LineBlock &lines_;
    const int system_;
    // Set name to MAME's line without its status, as LoadMameGameLines builds it; empty when MAME
    // has no list, and then the pre-fill brings nothing.
    const QHash<QString, QByteArray> &mame_;
    GameRecord rec_;
    QSet<QString> biosSets_;
    QSet<QString> biosRows_;
    QSet<QString> model2Rows_;
    // Parent set to driver name, filled for Demul only.
    QHash<QString, QString> keptDriver_;
    QHash<QString, QString> keptBios_;
};

// MAME's game lines by set name (value without status), for the pre-fill of the datafile lists.
QHash<QString, QByteArray> LoadMameGameLines()
{
    QHash<QString, QByteArray> lines;
    LineBlock zv;
    // MAME's list is a help and not a need: when it cannot be read, the table is empty and the
    // lists are built from the datafile alone.
    if (!zv.LoadFile(ListFile(ArcadeSystemMame, ListKindGames), FileOwner::Program))
        return lines;
    for (qsizetype i = 0; i < zv.Count(); ++i) {
        const QByteArrayView line = zv.Line(i);
        const qsizetype eq = line.indexOf('=');
        // Section headers are skipped, and so are lines without a key or a value. The empty
        // entries that stand for a parent's section would otherwise pass for game data.
        if (line.startsWith('[') || eq <= 0 || eq + 1 >= line.size())
            continue;
        lines.insert(QString::fromUtf8(line.first(eq)), line.sliced(eq + 1).toByteArray());
    }
    return lines;
}

// Checks a source and then loads it; on false the user has been told and the caller has only to
// clean up. deleteEmpty is for files in the program's own folders, where an empty one is removed.
// Daphne's config.xml belongs to the emulator and is left alone.
bool Load(const OtherArcadeListContext &ctx, const QString &path, FileOwner owner, const QString &caption, LineBlock &lines,
          bool deleteEmpty)
{
    QString reason;
    const ListOutputState state = CheckListOutput(path, ListOutputKind::Xml, owner, &reason);
    if (state != ListOutputState::Good) {
        if (state == ListOutputState::Empty && deleteEmpty)
            RemoveFileUnderLinkRule(path);
        Show(ctx, SourceProblem(state, caption, path, reason));
        if (state == ListOutputState::Unreadable)
            RefusedLinkWriteTold(path);   // the message said why it was not read
        return false;
    }
    QString error;
    if (!lines.LoadFile(path, owner, &error)) {
        Show(ctx, {ListCreationMessage::Error, caption, u"File access error."_s,
                   u"File %1 could not be read: "_s + error, path});
        return false;
    }
    return true;
}

void ReportSkipped(const OtherArcadeListContext &ctx, const QString &caption, int skipped)
{
    if (skipped > 0)
        Show(ctx, {ListCreationMessage::Warning, caption, u"Invalid set names."_s,
                   QString::number(skipped)
                       + u" games whose set names cannot be used as file names were left out of the list."_s,
                   QString()});
}

}   // namespace

QString DatafileForArcadeSystem(const ArcadeEmulatorRegistry &registry, int system)
{
    // The name is built from the system's key; Model 2 emulators that are not version 1.1 have a
    // datafile of their own. When no file matches, the expected path is returned all the same, so
    // that a message can name it.
    QString name = ArcadeSystemKey(system) + u"_xml.dat"_s;
    if (system == ArcadeSystemModel2 && !IsModel2EmulatorV11(registry.EmulatorFile[size_t(system)]))
        name = ArcadeSystemKey(system) + u"-v1.0_xml.dat"_s;
    const QString found = FindFileIgnoringCase(GetDatafileFolder() + name);
    return found.isEmpty() ? GetDatafileFolder() + name : found;
}

// False means only that there is no executable or no Games.xml, and CreateOtherArcadeGamesList
// then turns to the datafile. Once a Games.xml was found the answer is true, even after a reported
// error, so that a second attempt does not follow the message.
bool CreateSupermodelGamesList(OtherArcadeListContext &ctx)
{
    const int system = ArcadeSystemSupermodel;
    const QString caption = u"Error: Create Games List ["_s + ArcadeSystemTitle(system) + u']';
    ctx.Progress.ShowProgress(0, 1);
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    const QString source = FindFileIgnoringCase(FolderOf(exe) + u"Config/Games.xml"_s);
    if (exe.isEmpty() || source.isEmpty())
        return false;
    if (ctx.StatusType)
        ctx.StatusType(u"Create Games List: "_s + GetArcadeSystemShortName(system));
    Message(ctx, QString());
    if (ctx.ShowStatusWindow)
        ctx.ShowStatusWindow();
    const EmulatorVersionInfo detected = DetectEmulatorVersion(system, exe);

    LineBlock lines;
    QString reason;
    const ListOutputState state = CheckListOutput(source, ListOutputKind::Xml, FileOwner::Other, &reason);
    if (state == ListOutputState::Empty)
        return true;   // an empty Games.xml writes nothing
    if (state != ListOutputState::Good || !lines.LoadFile(source, FileOwner::Other, &reason)) {
        // When the check was good but loading failed, the state is changed to Unreadable, as that
        // is the text which shows the reason.
        Show(ctx, SourceProblem(state == ListOutputState::Good ? ListOutputState::Unreadable : state, caption, source, reason));
        return true;
    }
    if (lines.IsEmpty())
        return true;
    Message(ctx, u"Parsing \""_s + source + u"\" (1st pass).\r\nCreating parent sets list."_s);
    NewListFiles files;
    // Put in before any set is added; WriteNewList gives both entries their values.
    files.Zv.WriteString(u"info_file"_s, u"description"_s, QString());
    files.Zv.WriteString(u"info_file"_s, u"version"_s, QString());
    SupermodelReader reader(lines);
    reader.progress_ = [&ctx](qint64 done, qint64 total) { ctx.Progress.ShowProgress(done, total); };
    reader.Run(files);
    // Must come before the version is refreshed and the files are written, because the reader
    // stopped midway and its lists are not complete.
    if (reader.TooLarge) {
        Show(ctx, {ListCreationMessage::Error, caption, u"Invalid file."_s,
                   u"File %1 would give a games list of more than "_s + QString::number(SupermodelReader::kMaxRomRows)
                       + u" ROM entries, which no real games file does. The games list was not changed."_s,
                   source});
        return true;
    }
    const QString version = RefreshEmulatorVersion(ctx, system, detected);
    WriteNewList(ctx, system, files, version, true, caption);
    ReportSkipped(ctx, caption, reader.Skipped);
    if (reader.Repeated > 0)
        Show(ctx, {ListCreationMessage::Warning, caption, u"Repeated set names."_s,
                   QString::number(reader.Repeated)
                       + u" games whose set names were already listed were left out of the list."_s,
                   QString()});
    return true;
}

// Daphne has no set list of its own, so the versions in config.xml become the sets, named by their
// driver. The first version of a game names the family; a version with that very name is the
// parent and the others are its clones. No ROM list is written, and an existing one is not
// touched.
bool CreateDaphneGamesList(OtherArcadeListContext &ctx)
{
    const int system = ArcadeSystemDaphne;
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    if (exe.isEmpty() || !QFileInfo(exe).isFile())
        return false;
    const QString source = FolderOf(exe) + u"config.xml"_s;
    const QString found = FindFileIgnoringCase(source);
    const QString path = found.isEmpty() ? source : found;
    // QFileInfo gives size 0 for a file that does not exist, so this one test covers a missing
    // file and an empty one.
    if (QFileInfo(path).size() <= 0) {
        Show(ctx, {ListCreationMessage::Error, u"Error"_s, ArcadeSystemTitle(system) + u"\r\nFile access error."_s,
                   u"File %1 was not found or is blank. Aborting..."_s, path});
        return false;
    }
    StartStatus(ctx, system);
    Message(ctx, u"Parsing \"config.xml\" (1st pass). Adding parent sections in .ini file."_s);
    LineBlock lines;
    const QString caption = u"Error: Create Games List ["_s + ArcadeSystemTitle(system) + u']';
    if (!Load(ctx, path, FileOwner::Other, caption, lines, false))
        return false;

    NewListFiles files;
    files.Zv.WriteString(u"info_file"_s, u"description"_s, QString());
    const qsizetype count = lines.Count();
    int skipped = 0;
    // First pass: each game's first version names its family, which gets a section.
    bool started = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView line = lines.TrimmedLine(i);
        if (LineStartsWith(line, "<gamelist>"))
            started = true;
        else if (LineStartsWith(line, "</gamelist>"))
            break;
        else if (started && LineStartsWith(line, "<game ") && i + 1 < count) {
            // The family comes from the line right after the game's opening tag, cut at the last
            // dot: a driver "abc.x" gives the family "abc". It must match what the second pass
            // takes from the first version line, or the section made here would stay without
            // games.
            const QString family = QFileInfo(TextAttribute(lines.TrimmedLine(i + 1), "driver")).completeBaseName();
            if (UsableSetName(family) && !files.Zv.ValueExists(family, family))
                files.Zv.WriteString(family, family, QString());
        }
    }
    Message(ctx, u"Parsing \"config.xml\" (2nd and final pass). Creating games list."_s);
    started = false;
    bool inGame = false;
    QString gameName, family;
    GameRecord rec;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView line = lines.TrimmedLine(i);
        if ((i & 255) == 0)
            ctx.Progress.ShowProgress(i, count);
        if (LineStartsWith(line, "<gamelist>")) {
            started = true;
        } else if (!started) {
            continue;
        } else if (LineStartsWith(line, "</gamelist>") && !inGame) {
            break;
        } else if (LineStartsWith(line, "<game ")) {
            inGame = true;
            gameName = QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "name")));
            family.clear();
        } else if (LineStartsWith(line, "</game>")) {
            inGame = false;
        } else if (inGame && LineStartsWith(line, "<version ")) {
            const QString driver = TextAttribute(line, "driver");
            const QString versionName = QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "name")));
            // Only the first version names the family, even if it is then refused; later versions
            // of the same game keep it. It is cleared at each opening game tag.
            if (family.isEmpty())
                family = QFileInfo(driver).completeBaseName();
            if (!UsableSetName(driver) || !UsableSetName(family)) {
                ++skipped;
                continue;
            }
            ClearGameRecord(rec);
            rec.ArcadeSystem = quint8(system);
            rec.SetName = driver;
            // With the family "abc", the driver "abc" is the parent and "abc2" a clone in the
            // section [abc].
            const bool clone = driver != family;
            rec.CloneOf = clone ? family : QString();
            rec.Title = family == u"astron"_s ? versionName : gameName + u'(' + versionName + u')';
            rec.DriverName = family + u".c"_s;
            rec.HasChd = 1;
            rec.ScreenType = 0;
            rec.Orientation = 0;
            rec.DriverStatus = 0;
            rec.Availability = 2;
            rec.IconType = clone ? 15 : 14;
            // The parent always overwrites, since the first pass left an empty entry under its
            // name. A clone is written only if its key is still free, so the first one with a
            // given driver stays.
            if (!clone)
                files.Zv.WriteString(driver, driver, SerializeGameRecord(rec, RecordForm::Arcade));
            else if (!files.Zv.ValueExists(family, driver))
                files.Zv.WriteString(family, driver, SerializeGameRecord(rec, RecordForm::Arcade));
            files.Status.Add(SerializeStatusRecord(rec).toUtf8());
        }
    }
    const QString version = RefreshEmulatorVersion(ctx, system, EmulatorVersionInfo::NotKnown());
    const bool written = WriteNewList(ctx, system, files, version, false, caption);
    ReportSkipped(ctx, caption, skipped);
    return written;
}

// Creates a list from the system's datafile. For Demul without a datafile, the emulator is run to
// write one into the temp folder, and that file is removed again on each way out. False means that
// no complete list was written; the user has been told, asked or has closed the program.
bool CreateGamesListFromDatafile(OtherArcadeListContext &ctx, int system)
{
    const QString title = ArcadeSystemTitle(system);
    const QString caption = u"Error: Create Games List ["_s + title + u']';
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    if (exe.isEmpty() || !QFileInfo(exe).isFile()) {
        Show(ctx, {ListCreationMessage::Error, caption, u"Invalid file."_s,
                   u"File %1 was not found. This task will be terminated."_s, exe});
        return false;
    }
    ctx.Progress.ShowProgress(0, 1);
    QString source = DatafileForArcadeSystem(ctx.Registry, system);
    const bool fromOutput = system == ArcadeSystemDemul && !QFileInfo::exists(source);
    if (fromOutput) {
        source = ProgramFolder + u"temp/demul-listxml.xml"_s;
        ForceFileFolder(source);
        // The old output is removed first, so that a file found after the run was written by this
        // run. Without a runner, code keeps its start value and the failure branch is taken.
        RemoveFileUnderLinkRule(source);
        Message(ctx, u"Creating \""_s + QFileInfo(source).fileName() + u"\" file."_s);
        int code = ProcessStartFailed;
        if (ctx.Runner) {
            ProcessCommand command{exe, {u"-listxml"_s}, FolderOf(exe), source, false};
            code = ProcessBatch::RunAndWait(*ctx.Runner, command);
        }
        if (code != 0 || !QFileInfo::exists(source)) {
            // A run ended as the program closes says nothing: the user asked for the end.
            if (code == ProcessIdle)
                Show(ctx, ListRunIdleMessage(system, exe, u"-listxml"_s, QFileInfo(source).fileName(),
                                             u"The games list stays as it was."_s, caption));
            else if (code != ProcessStopped)
                Show(ctx, {ListCreationMessage::Error, caption, u"Could not create the games list."_s,
                           u"    Failed to create a list of ROMs for Demul (-listxml output). This task will be terminated."_s,
                           QString()});
            RemoveFileUnderLinkRule(source);
            return false;
        }
    } else if (!QFileInfo::exists(source)) {
        const ListCreationMessage question{
            ListCreationMessage::Warning, caption, u"Invalid file."_s,
            u"ClrMAME XML database file %1 was not found. Make sure the file exists and click Yes to try again or No to "
            u"abort.\r\n\r\nContinue ?"_s,
            source};
        // Yes gives the user time to put the file in place and checks once more, not in a loop.
        // Without a callback to ask with, the answer counts as no.
        if (!ctx.AskYesNo || !ctx.AskYesNo(question))
            return false;
        if (!QFileInfo::exists(source)) {
            Show(ctx, {ListCreationMessage::Error, caption, u"Invalid file."_s,
                       u"ClrMAME XML database file %1 still was not found. This task will be terminated..."_s, source});
            return false;
        }
    }

    LineBlock lines;
    // The datafiles folder is the program's, and so is the output it had Demul write.
    if (!Load(ctx, source, FileOwner::Program, caption, lines, true)) {
        if (fromOutput)
            RemoveFileUnderLinkRule(source);
        return false;
    }
    StartStatus(ctx, system);
    const QHash<QString, QByteArray> mame = LoadMameGameLines();
    NewListFiles files;
    files.Zv.WriteString(u"info_file"_s, u"description"_s, QString());
    const EmulatorVersionInfo detected = DetectEmulatorVersion(system, exe);
    DatafileReader reader(lines, system, mame);
    reader.fileName_ = QFileInfo(source).fileName();
    reader.message_ = [&ctx](const QString &text) { Message(ctx, text); };
    reader.progress_ = [&ctx](qint64 done, qint64 total) { ctx.Progress.ShowProgress(done, total); };
    reader.Run(files);
    // The reader is done with its lines here, so the temporary output can go before the list is
    // written.
    if (fromOutput)
        RemoveFileUnderLinkRule(source);
    const QString version = RefreshEmulatorVersion(ctx, system, detected);
    bool written = WriteNewList(ctx, system, files, version, true, caption);
    if (system == ArcadeSystemDemul) {
        // The file of collisions must match the new list, so one left by an earlier run is removed
        // when there are none now. The check that follows gets the path of the ROM list and
        // therefore runs after WriteNewList.
        const QString collisions = GetCrc32CollisionFile(system);
        QString error;
        if (!reader.Collisions.isEmpty()) {
            if (!WriteListFile(collisions, reader.Collisions.join(u"\r\n"_s).toUtf8() + "\r\n", &error)) {
                Show(ctx, {ListCreationMessage::Error, caption, u"File error."_s,
                           u"File %1 could not be written: "_s + error, collisions});
                written = false;
            }
        } else {
            RemoveFileUnderLinkRule(collisions);
        }
        CheckCrc32Collisions(ListFile(system, ListKindRoms), ctx.Progress);
    }
    ReportSkipped(ctx, caption, reader.Skipped);
    return written;
}

// Picks the creator for a system. Supermodel prefers its Games.xml and uses the datafile only when
// that route was not open. A system that is not handled here gives false.
bool CreateOtherArcadeGamesList(OtherArcadeListContext &ctx, int system)
{
    switch (system) {
    case ArcadeSystemDaphne: return CreateDaphneGamesList(ctx);
    case ArcadeSystemSupermodel:
        if (CreateSupermodelGamesList(ctx))
            return true;
        return CreateGamesListFromDatafile(ctx, system);
    case ArcadeSystemDemul:
    case ArcadeSystemDice:
    case ArcadeSystemModel2:
    case ArcadeSystemZinc: return CreateGamesListFromDatafile(ctx, system);
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Supermodel's Games.cpp

SupermodelSourceResult ConvertSupermodelSourceText(const QByteArray &gamesCpp, const QString &today)
{
    // Reads the game table by line position, not as C++, so it depends on the layout of Games.cpp.
    // Counted from a game's comment line, the name is at +2, the parent at +3, title, maker, year
    // and stepping at +4 to +7, the controls at +12 and the ROM rows from +18 to the closing
    // brace.
    SupermodelSourceResult result;
    LineBlock lines;
    lines.SetText(gamesCpp);
    const qsizetype count = lines.Count();
    qsizetype start = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (lines.TrimmedLine(i).indexOf("const struct GameInfo g_Model3GameList[]") >= 0) {
            // Skips the declaration and the line after it, so the search for game comments starts
            // inside the table.
            start = i + 2;
            break;
        }
    }
    if (start < 0) {
        result.Error = {ListCreationMessage::Error, u"Error"_s, u"Game structure not found."_s,
                        u"    Could not locate the game structure to begin games parsing. Aborting..."_s, QString()};
        return result;
    }
    // Past the end of the text this gives an empty string, so a table that is cut off leads to
    // empty fields and not to a read out of range.
    auto at = [&](qsizetype i) { return i < count ? QString::fromUtf8(lines.TrimmedLine(i)) : QString(); };
    // Takes characters off both ends: a quoted title with its comma, cut by 1 and 2, leaves the
    // bare title. Text shorter than the cut gives an empty string.
    auto chopEnds = [](const QString &s, int front, int back) {
        return s.size() >= front + back ? s.mid(front, s.size() - front - back) : QString();
    };
    QByteArray out;
    auto add = [&out](const QString &line) { out += line.toUtf8() + "\r\n"; };
    add(u"<?xml version=\"1.0\"?>"_s);
    add(u"<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        u"\"http://www.logiqx.com/Dats/datafile.dtd\">"_s);
    add(u"<datafile>"_s);
    add(u"    <header>"_s);
    add(u"        <name>Supermodel</name>"_s);
    add(u"        <description>Supermodel 0.3a</description>"_s);
    add(u"        <category>A Sega Model 3 arcade emulator</category>"_s);
    add(u"        <version>0.3a</version>"_s);
    add(u"        <date>"_s + today + u"</date>"_s);
    add(u"        <author>Zorvane</author>"_s);
    add(u"        <comment>Apr 05, 2016 - file created based on Games.cpp revision 335</comment>"_s);
    add(u"        <comment>Apr 16, 2016 - file created based on Games.cpp revision 351</comment>"_s);
    add(u"    </header>"_s);
    static const QHash<QString, QString> steppings{
        {u"0x10"_s, u"1.0"_s}, {u"0x15"_s, u"1.5"_s}, {u"0x20"_s, u"2.0"_s}, {u"0x21"_s, u"2.1"_s}};
    for (qsizetype i = start; i < count; ++i) {
        const QString comment = at(i);
        if (!comment.startsWith(u'/') || comment.contains(u"// Terminate list"_s))
            continue;
        QString altTitle = comment.mid(2).trimmed().toHtmlEscaped();
        // Only the comma is cut, so the quotes of the C string stay and serve as the quotes of the
        // XML attribute. The same holds for the parent.
        const QString name = chopEnds(at(i + 2), 0, 1);
        const QString parentLine = at(i + 3);
        const QString parent = parentLine == u"NULL,"_s ? QString() : chopEnds(parentLine, 0, 1);
        const QString gameTitle = chopEnds(at(i + 4), 1, 2).toHtmlEscaped();
        const QString maker = chopEnds(at(i + 5), 1, 2).toHtmlEscaped();
        const QString year = chopEnds(at(i + 6), 0, 1);
        QString stepping = chopEnds(at(i + 7), 0, 1);
        stepping = steppings.value(stepping, stepping);
        // The flags of the C expression become a list: "A|B," turns into "A,B," and loses its last
        // comma. Chopping an empty string does nothing.
        QString controls = at(i + 12).replace(u'|', u',');
        controls.chop(1);
        // Both titles are escaped by now, so they compare alike; a comment that only repeats the
        // title adds no alt_title.
        if (altTitle.compare(gameTitle, Qt::CaseInsensitive) == 0)
            altTitle.clear();
        QString head = u"    <game name="_s + name;
        if (!parent.isEmpty())
            head += u" cloneof="_s + parent + u" romof="_s + parent;
        add(head + u'>');
        add(u"        <description>"_s + gameTitle + u"</description>"_s);
        if (!altTitle.isEmpty())
            add(u"        <alt_title>"_s + altTitle + u"</alt_title>"_s);
        add(u"        <year>"_s + year + u"</year>"_s);
        add(u"        <manufacturer>"_s + maker + u"</manufacturer>"_s);
        if (!stepping.isEmpty())
            add(u"        <hardware_stepping>"_s + stepping + u"</hardware_stepping>"_s);
        if (!controls.isEmpty())
            add(u"        <controls>"_s + controls + u"</controls>"_s);
        qsizetype r = i + 18;
        for (; r < count; ++r) {
            const QString row = at(r);
            if (row.startsWith(u'}'))
                break;
            // Rows with NULL carry no ROM. Those with fewer than five fields are dropped below,
            // because the fields up to index 4 are read.
            if (!row.startsWith(u'{') || row.contains(u"NULL"_s))
                continue;
            const QStringList fields = row.split(u',');
            if (fields.size() < 5)
                continue;
            const QString romName = chopEnds(fields[2].trimmed(), 1, 1).toHtmlEscaped();
            const QString crc = fields[3].trimmed().toLower().mid(2);
            bool ok = false;
            // The size is hexadecimal with a "0x" prefix: "0x200000" is cut to "200000" and read
            // in base 16 as 2097152. A value that cannot be read is written as 0.
            const qulonglong size = fields[4].trimmed().mid(2).toULongLong(&ok, 16);
            add(u"        <rom name=\""_s + romName + u"\" size=\""_s + QString::number(ok ? size : 0) + u"\" crc=\""_s
                + crc + u"\"/>"_s);
        }
        add(u"    </game>"_s);
        // Goes on after the closing brace of this game, so comments among its ROM rows are not
        // taken for the start of another one.
        i = std::max(i, r);
    }
    add(u"</datafile>"_s);
    result.Ok = true;
    result.Datafile = out;
    return result;
}

// Asks for a Games.cpp, converts it and reports the outcome. An empty choice ends quietly.
// askForFile may be unset, but showMessage is called without a test and must be set.
void ConvertSupermodelSource(const std::function<QString()> &askForFile,
                             const std::function<void(const ListCreationMessage &)> &showMessage)
{
    const QString file = askForFile ? askForFile() : QString();
    if (file.isEmpty())
        return;
    RegularFile in(file);
    QString reason;
    if (!OpenFileForReading(in, FileOwner::Other, &reason)) {
        showMessage({ListCreationMessage::Error, u"Error"_s, u"File access error."_s,
                     u"File %1 could not be read: "_s + reason, file});
        return;
    }
    // The C locale keeps the month name in English whatever the user's language is, as the text
    // goes into the datafile.
    const QString today = QLocale::c().toString(QDate::currentDate(), u"MMMM dd, yyyy"_s);
    const SupermodelSourceResult result = ConvertSupermodelSourceText(in.readAll(), today);
    if (!result.Ok) {
        showMessage(result.Error);
        return;
    }
    // This name does not end in "_xml.dat", so DatafileForArcadeSystem does not pick the file up
    // by itself, and the datafile in use is not overwritten.
    const QString target = GetDatafileFolder() + u"SupermodelSEGAModel3_xml_NewFileFromSource.dat"_s;
    ForceFileFolder(target);
    QString error;
    if (!WriteListFile(target, result.Datafile, &error)) {
        showMessage({ListCreationMessage::Error, u"Error"_s, u"File error."_s,
                     u"File %1 could not be written: "_s + error, target});
        return;
    }
    showMessage({ListCreationMessage::Information, u"Zorvane"_s, QString(), u"Parse completed!"_s, QString()});
}
