/*
 * Loads datafiles into memory, indexes their entry lines by offset, and writes the entries of one
 * game as lines of text. Loading fills the slots and builds two hash tables per file; a look-up
 * then gives an offset from which the entry is read line by line until an end rule stops it. Each
 * document kind picks its slots, names and section, and most share one writer driven by a small
 * description. All writers append to the same text object, whose LastLineBlank and NothingLoaded
 * flags carry over from one kind to the next. Offsets and views are valid only until their file is
 * loaded again or cleared.
 */
#include "media/documents/GameDocuments.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/FileStreams.h"
#include "core/TextCodec.h"
#include "catalogue/XmlText.h"
#include "core/MameOptionFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Walks the lines of a datafile from any point: LF, CR LF or a lone CR end a line. Each step
// searches no further than the next line end (the next LF is remembered while it lies ahead), so
// reading one entry never costs a scan to the end of a large file.
class DocumentLines {
public:
    // Keeps only pointers into the text, so the bytes must outlive this reader and every line it
    // gives out.
    explicit DocumentLines(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Next(QByteArrayView &line)
    {
        // A line end at the very end of the text gives no extra empty line: "a\n" is one line, and
        // empty text has none.
        if (p_ >= end_)
            return false;
        // The next LF is searched only when none is known or the known one has been passed. Once a
        // search finds nothing, noMoreLf_ stops further ones; without it a file with lone CRs
        // would be scanned to its end for every line.
        if (!noMoreLf_ && (!lf_ || lf_ < p_)) {
            lf_ = static_cast<const char *>(std::memchr(p_, '\n', size_t(end_ - p_)));
            noMoreLf_ = lf_ == nullptr;
        }
        const char *stop = lf_ ? lf_ : end_;
        // The CR search stops at the next LF, so it never leaves the current line. In "a\r\nb" the
        // CR at 1 is followed by an LF, so the next line starts at 3; in "a\rb" it starts at 2.
        if (const auto *cr = static_cast<const char *>(std::memchr(p_, '\r', size_t(stop - p_)))) {
            line = QByteArrayView(p_, cr - p_);
            p_ = cr + 1 < end_ && cr[1] == '\n' ? cr + 2 : cr + 1;
            return true;
        }
        line = QByteArrayView(p_, stop - p_);
        p_ = lf_ ? lf_ + 1 : end_;
        return true;
    }

private:
    const char *p_;
    const char *end_;
    const char *lf_ = nullptr;
    bool noMoreLf_ = false;
};

// The lines of one entry after its entry line. Next gives the next one, or false at the end of
// the file or at a line the form's end rule picks (that line is not given out).
class EntryLines {
public:
    EntryLines(const GameDocumentFile &file, qsizetype entry) : lines_(file.TextFrom(entry))
    {
        // The entry line has to be dropped here, since a line such as "$info=name" would itself
        // satisfy the end rule and the entry would look empty.
        QByteArrayView entryLine;
        lines_.Next(entryLine);
    }

    template <class EndRule>
    bool Next(QByteArrayView &line, EndRule ends)
    {
        // The ending line is consumed although it is not given out, so another call after false
        // would read into what follows. The rule is passed per call, which lets a reader change it
        // halfway through an entry.
        return lines_.Next(line) && !ends(line);
    }

private:
    DocumentLines lines_;
};

// Strips every byte up to the blank, control characters included. The uchar casts matter where
// char is signed: bytes from 0x80 on would be negative and be stripped as well.
QByteArrayView Trimmed(QByteArrayView line)
{
    qsizetype b = 0;
    qsizetype e = line.size();
    while (b < e && uchar(line[b]) <= ' ')
        ++b;
    while (e > b && uchar(line[e - 1]) <= ' ')
        --e;
    return line.sliced(b, e - b);
}

// Lowers ASCII letters only and leaves other bytes alone, so UTF-8 sequences survive. The index
// and the look-ups must both use it, or their keys would not meet.
QByteArray LowerKey(QByteArrayView text)
{
    QByteArray key(text.data(), text.size());
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return key;
}

bool IsEntryCandidate(QByteArrayView trimmed)
{
    if (trimmed.startsWith('$'))
        return true;
    return trimmed.startsWith("<system name=") || trimmed.startsWith("<item list=");
}

// An entry line's text as shown: trimmed, UTF-8 (or the 8-bit code page when it is not).
QString EntryText(QByteArrayView line) { return DecodeText(Trimmed(line)); }

// The file's first line without its first `cut` characters (the title line of "$info" files).
QString TitleLine(const GameDocumentFile &file, int cut, bool trim)
{
    // The cut counts bytes, which is the same as characters here because the line is decoded as a
    // single-byte code page: a cut of 2 turns "# Title" into "Title". A line no longer than the
    // cut gives an empty title.
    const QByteArrayView first = file.HeadLine(0);
    const QString text = DecodeWindows1252(first.size() > cut ? first.sliced(cut) : QByteArrayView());
    return trim ? text.trimmed() : text;
}

// The whole trimmed line must equal the word, case included, so "$mame" inside a sentence does not
// open a section.
bool IsLine(QByteArrayView line, const char *word) { return Trimmed(line) == QByteArrayView(word); }

// A history line: a link line becomes its words and the link; a broken link stays plain text.
void AppendHistoryLine(GameDocumentText &text, const QString &line)
{
    // The flag is not touched here; callers set LastLineBlank themselves after their last line.
    if (line.contains(QLatin1String("<a href="))) {
        QString words;
        QString address;
        if (ParseHistoryLinkLine(line, words, address)) {
            text.AppendDocumentLine(words + QLatin1Char(' ') + address, address);
            return;
        }
    }
    text.AppendDocumentLine(line);
}

// How an entry of a "$info" datafile is written: lines after the entry line up to its end,
// skipping until the section line (when given). The heading goes before the first written line
// when it stands at the section line, or at once.
struct InfoSection {
    const char *heading = nullptr;
    // Also the index into HeadingLine, so it must be one of the document kinds.
    int kind = 0;
    const char *section = nullptr;     // lines before it are skipped; nullptr: none are
    const char *section2 = nullptr;    // a second word that opens the section
    bool headingAtSection = true;      // false: the heading is written before the scan
    int titleCut = -1;                 // the title line follows the heading; -1: no title line
    bool titleTrim = false;
    bool anyEntryLineEnds = false;     // any "$...=" line (not only "$info=") ends the entry
    bool historyLinks = false;         // lines holding a link show it as a link
};

// Where an entry ends: its "$end", or (a file ending inside an entry, or an entry without its
// "$end") the next entry line or the end of the file.
bool EndsEntry(QByteArrayView line, bool anyEntryLine)
{
    // With anyEntryLine, "$nes=smb" ends an entry but "$bio" does not, since it has no "=".
    // Without it only "$info=" followed by at least one more character does, in either case of the
    // letters.
    const QByteArrayView t = Trimmed(line);
    if (t == QByteArrayView("$end"))
        return true;
    if (anyEntryLine)
        return t.startsWith('$') && t.contains('=');
    return t.size() > 6 && LowerKey(t.first(6)) == "$info=";
}

// Writes one entry in a single pass over its lines. When the heading waits for the section line
// and that line never comes, nothing is written and HeadingLine keeps its -1; with
// headingAtSection false the heading appears even for an entry without the section.
void WriteInfoEntry(const GameDocumentFile &file, qsizetype entry, const InfoSection &how, GameDocumentText &text)
{
    const auto writeHeading = [&] {
        text.HeadingLine[size_t(how.kind)] = text.AppendDocumentHeader(QString::fromLatin1(how.heading));
        if (how.titleCut >= 0)
            text.AppendDocumentLine(TitleLine(file, how.titleCut, how.titleTrim));
    };
    // Has to come before the loop, so that the heading and title stand above the first line of
    // text.
    if (!how.headingAtSection)
        writeHeading();
    bool inSection = how.section == nullptr;
    bool wrote = false;
    QString last;
    EntryLines lines(file, entry);
    const auto ends = [&how](QByteArrayView line) { return EndsEntry(line, how.anyEntryLineEnds); };
    QByteArrayView line;
    while (lines.Next(line, ends)) {
        if (!inSection) {
            if (IsLine(line, how.section) || (how.section2 && IsLine(line, how.section2))) {
                inSection = true;
                if (how.headingAtSection)
                    writeHeading();
            }
            // Covers the section line as well, so the marker itself is not shown. Once the section
            // is open, later marker lines that do not end the entry are written like ordinary
            // text.
            continue;
        }
        last = EntryText(line);
        if (how.historyLinks)
            AppendHistoryLine(text, last);
        else
            text.AppendDocumentLine(last);
        wrote = true;
    }
    // With no line written, the flag keeps the value the heading left, false, so that the next
    // heading is still set off by an empty line.
    if (wrote)
        text.LastLineBlank = last.trimmed().isEmpty();
}

// Compares whole lines: "$info=a" is found, but a list line "$info=a,b" is not found for "a". The
// empty-name test matters for games without a parent, which would otherwise look up a bare
// "$info=" line.
qsizetype FindInfoEntry(const GameDocumentFile &file, const QString &name)
{
    if (name.isEmpty())
        return -1;
    return file.FindEntry(QByteArray("$info=") + name.toUtf8());
}

// The entry of the first name that has one, in the first loaded file of slots that holds one.
void ShowInfoKind(const GameDocumentFiles &files, std::initializer_list<int> slots, std::initializer_list<QString> names,
                  const InfoSection &how, GameDocumentText &text)
{
    // Files are the outer loop and names the inner one, so a parent's entry in the first file is
    // taken before the set's own entry in the second.
    for (int slot : slots) {
        const GameDocumentFile &file = files.Slots[size_t(slot)];
        if (!file.IsLoaded())
            continue;
        // Cleared as soon as a file is loaded, before any look-up: a game without an entry then
        // gives no text rather than the message that no files were found.
        text.NothingLoaded = false;
        for (const QString &name : names) {
            const qsizetype entry = FindInfoEntry(file, name);
            if (entry >= 0) {
                WriteInfoEntry(file, entry, how, text);
                // The search ends at the first entry found, even when that entry lacks the wanted
                // section and wrote nothing.
                return;
            }
        }
    }
}

void ShowInfoDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    // The heading waits for "$mame", so an entry holding only other sections leaves no trace in
    // the text.
    const InfoSection how{.heading = " ---------- Information Data ---------- ", .kind = DocKindInfo,
                          .section = "$mame", .titleCut = 2};
    ShowInfoKind(files, {SlotInformation, SlotSoftwareInformation}, {game.SetName, game.Parent}, how, text);
}

void ShowDriverInfoDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    // Reads the same two files as the information kind but looks up the driver's source file name,
    // and has no parent to fall back to.
    const InfoSection how{.heading = " ---------- Driver Data ---------- ", .kind = DocKindDriverInfo,
                          .section = "$drv", .headingAtSection = false, .titleCut = 2};
    ShowInfoKind(files, {SlotInformation, SlotSoftwareInformation}, {game.Driver}, how, text);
}

void ShowStoryDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    const InfoSection how{.heading = " ---------- Story Data ---------- ", .kind = DocKindStory, .section = "$bio",
                          .section2 = "$story", .headingAtSection = false, .titleCut = 2};
    ShowInfoKind(files, {SlotStory}, {game.SetName}, how, text);
}

void ShowGameInitDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    // titleCut keeps its default of -1, so no title line follows the heading here.
    const InfoSection how{.heading = " ---------- Game Initialization ---------- ", .kind = DocKindGameInit,
                          .section = "$mame"};
    ShowInfoKind(files, {SlotGameInit}, {game.SetName, game.Parent}, how, text);
}

const char HistoryHeading[] = " ---------- History Data ---------- ";

void ShowHistoryXmlDocument(const GameDocumentFile &file, const GameDocumentQuery &game, GameDocumentText &text)
{
    const QByteArray set = game.SetName.toUtf8();
    // The key is built without its closing, because the tag may end in " />" or "/>" and the table
    // compares whole lines. Set "pacman" gives <system name="pacman" and then tries both endings.
    const QByteArray key = game.SoftwareList.isEmpty()
        ? QByteArray("<system name=\"") + set + '"'
        : QByteArray("<item list=\"") + game.SoftwareList.toUtf8() + "\" name=\"" + set + '"';
    qsizetype entry = file.FindEntry(key + " />");
    if (entry < 0)
        entry = file.FindEntry(key + "/>");
    if (entry < 0)
        return;
    // The entry's "<text>", not past the entry's end.
    EntryLines lines(file, entry);
    // A line that holds both "<text>" and "</entry>" must still be given out, or an entry written
    // on one line would lose its text.
    const auto entryEnds = [](QByteArrayView line) { return line.contains("</entry>") && !line.contains("<text>"); };
    QByteArrayView raw;
    QByteArrayView first;
    bool found = false;
    // Passes over the other lines that may stand between the entry line and its text, such as the
    // tags of further sets sharing the entry.
    while (!found && lines.Next(raw, entryEnds)) {
        const QByteArrayView line = Trimmed(raw);
        if (line.contains("<text>")) {
            first = line.startsWith("<text>") ? line.sliced(6) : line.sliced(line.indexOf("<text>") + 6);
            found = true;
        }
    }
    if (!found)
        return;
    text.HeadingLine[DocKindHistory] = text.AppendDocumentHeader(QString::fromLatin1(HistoryHeading));
    QString last;
    bool wrote = false;
    // Trims before decoding, so that blanks written as XML entities are not trimmed away. Entities
    // are decoded before the link test, which therefore sees a real "<a href=" even where the file
    // has it escaped.
    const auto write = [&](QByteArrayView bytes) {
        last = DecodeText(DecodeXmlText(Trimmed(bytes)));
        AppendHistoryLine(text, last);
        wrote = true;
    };
    // "<text>one line</text>" ends on its own line.
    const qsizetype closeOnFirst = first.indexOf("</text>");
    if (closeOnFirst >= 0) {
        if (!Trimmed(first.first(closeOnFirst)).isEmpty())
            write(first.first(closeOnFirst));
    } else {
        // Text often starts on the line after the tag; the empty rest of the tag's line is then
        // left out instead of giving a blank line under the heading.
        if (!Trimmed(first).isEmpty())
            write(first);
        // A text that is never closed ends with its entry (or the file).
        const auto textEnds = [](QByteArrayView line) { return line.contains("</text>") || line.contains("</entry>"); };
        QByteArrayView line;
        // Goes on with the same reader, which now stands just behind the "<text>" line.
        while (lines.Next(line, textEnds))
            write(line);
    }
    if (wrote)
        text.LastLineBlank = last.trimmed().isEmpty();
}

void ShowHistoryDatDocument(const GameDocumentFile &file, const GameDocumentQuery &game, GameDocumentText &text)
{
    // Without the "=", which FindInNameList adds. List "nes" and set "smb" look up "$nes=smb"; a
    // game outside the software lists looks up "$info=" and its name.
    const QByteArray prefix = game.SoftwareList.isEmpty() ? QByteArray("$info") : "$" + game.SoftwareList.toUtf8();
    const qsizetype entry = file.FindInNameList(prefix, game.SetName.toUtf8());
    if (entry < 0)
        return;
    // history.dat entries begin with "$info=" or "$<list>=" lines; any "$...=" line that is not
    // "$end" starts the next entry when "$end" is missing.
    const InfoSection how{.heading = HistoryHeading, .kind = DocKindHistory, .section = "$bio",
                          .headingAtSection = false, .anyEntryLineEnds = true, .historyLinks = true};
    WriteInfoEntry(file, entry, how, text);
}

void ShowHistoryDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    const GameDocumentFile &file = files.Slots[SlotHistory];
    if (!file.IsLoaded())
        return;
    text.NothingLoaded = false;
    // Decided by the file's first line and not by its name, since both history formats share one
    // slot.
    if (files.HistoryIsXml())
        ShowHistoryXmlDocument(file, game, text);
    else
        ShowHistoryDatDocument(file, game, text);
}

const char ReplayHeading[] = " ---------- MAME Action Replay Page ---------- ";

void ShowScoresHtmlDocument(const GameDocumentFile &file, const GameDocumentQuery &game, GameDocumentText &text)
{
    // The blank at the end keeps "pac" from matching inside "pacman".
    const QByteArray needle = game.SetName.toUtf8() + ' ';
    qsizetype scoreColumn = -1;
    DocumentLines lines(file.TextFrom(0));
    QByteArrayView line;
    // Passes the first two lines, which are not searched for the game; the second is shown under
    // the heading further down.
    lines.Next(line);
    lines.Next(line);
    bool found = false;
    while (lines.Next(line)) {
        QByteArrayView left = line;
        while (!left.isEmpty() && uchar(left.front()) <= ' ')
            left = left.sliced(1);
        if (left.contains(needle)) {
            found = true;
            break;
        }
        const qsizetype at = line.indexOf(": - score -");
        // Remembers the last column caption seen above the game's line. The caption is 11
        // characters long, so a caption at 20 gives column 33, two past its end.
        if (at >= 0)
            scoreColumn = at + 13;
    }
    if (!found)
        return;
    text.HeadingLine[DocKindReplayPage] = text.AppendDocumentHeader(QString::fromLatin1(ReplayHeading));
    QByteArrayView second = file.HeadLine(1);
    while (!second.isEmpty() && uchar(second.front()) <= ' ')
        second = second.sliced(1);
    text.AppendDocumentLine(DecodeText(second));
    const QString address = QString::fromLatin1(ReplayPageSiteAddress) + QStringLiteral("r/") + game.SetName;
    text.AppendDocumentLine(QStringLiteral("[ ") + address + QStringLiteral(" ]"), address);
    text.AppendDocumentLine(QString());
    // The scores start after the first ":" of the game's line, in the same column on the two
    // lines after it; each ends before the next ":" from the score column. Lines that are
    // missing or too short give no score.
    const qsizetype start = line.indexOf(':');
    if (start >= 0) {
        for (int n = 0; n < 3; ++n) {
            // The first turn uses the game's line already held in "line"; only the second and
            // third turns read on.
            if (n > 0 && !lines.Next(line))
                break;
            // Skips the line but not its number, so a short second line still leaves the next
            // score as number 3.
            if (line.size() <= start + 1)
                continue;
            // Searching from the score column keeps a ":" further left from cutting the score
            // short. With start 10, column 33 and the next ":" at 40, bytes 11 to 39 are taken.
            // When no ":" follows, the rest of the line is used.
            const qsizetype end = scoreColumn >= 0 ? line.indexOf(':', std::max(scoreColumn, start + 1)) : -1;
            QByteArrayView score = end < 0 ? line.sliced(start + 1) : line.sliced(start + 1, end - start - 1);
            while (!score.isEmpty() && uchar(score.back()) <= ' ')
                score.chop(1);
            // The score is joined after arg has run, so a "%1" in the text stays as it is.
            text.AppendDocumentLine(QStringLiteral(" %1.    ").arg(n + 1) + DecodeText(score));
        }
    }
    text.LastLineBlank = false;
}

void ShowReplayPageDocument(const GameDocumentFiles &files, const GameDocumentQuery &game, GameDocumentText &text)
{
    const GameDocumentFile &file = files.Slots[SlotReplayPage];
    if (!file.IsLoaded())
        return;
    text.NothingLoaded = false;
    if (files.ReplayIsHtml()) {
        ShowScoresHtmlDocument(file, game, text);
        return;
    }
    const InfoSection how{.heading = ReplayHeading, .kind = DocKindReplayPage, .section = "$marp",
                          .headingAtSection = false, .titleCut = 4, .titleTrim = true};
    ShowInfoKind(files, {SlotReplayPage}, {game.SetName}, how, text);
}

}   // namespace

// ---- GameDocumentFile ---------------------------------------------------------------------------

bool GameDocumentFile::Load(const QString &path)
{
    // Comes first so that a failed load leaves the slot empty instead of holding the previous
    // file.
    Clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    buffer_ = LineBuffer::Read(path);
    // An empty file yields no buffer, just as an unreadable one does. Opening it tells them apart:
    // size 0 and openable counts as loaded, everything else without a buffer fails.
    RegularFile empty(path);
    if (!buffer_ && (info.size() != 0 || !OpenRegularFile(empty, QIODevice::ReadOnly)))
        return false;   // unreadable; an empty file is loaded with nothing in it
    path_ = path;
    // Size and time are kept for ChangedOnDisk, which compares them with the file's current ones.
    size_ = info.size();
    modified_ = info.lastModified();
    loaded_ = true;
    Index();
    return true;
}

void GameDocumentFile::Clear()
{
    // Also ends the life of all offsets and views taken from this file, since they refer to the
    // buffer dropped here.
    loaded_ = false;
    path_.clear();
    size_ = -1;
    modified_ = QDateTime();
    buffer_.reset();
    entries_.clear();
    names_.clear();
}

bool GameDocumentFile::ChangedOnDisk() const
{
    // A slot that failed to load never reports a change, so a file that appears later is found by
    // LoadGameDocumentFiles and not by the reload.
    if (!loaded_)
        return false;
    const QFileInfo info(path_);
    return !info.isFile() || info.size() != size_ || info.lastModified() != modified_;
}

QByteArrayView GameDocumentFile::TextFrom(qsizetype offset) const
{
    const QByteArrayView data = Data();
    // An offset of -1 from a failed look-up gives an empty view; an offset equal to the size is
    // valid and also empty.
    if (offset < 0 || offset > data.size())
        return {};
    return data.sliced(offset);
}

QByteArrayView GameDocumentFile::HeadLine(int index) const
{
    DocumentLines lines{Data()};
    QByteArrayView line;
    for (int i = 0; i <= index; ++i)
        if (!lines.Next(line))
            return {};
    return line;
}

// Makes one pass over the file and fills both tables: whole entry lines, and the single names of
// "$...=" lists.
void GameDocumentFile::Index()
{
    const QByteArrayView text = Data();
    DocumentLines lines(text);
    QByteArrayView line;
    while (lines.Next(line)) {
        // The offset of the untrimmed line's start. TextFrom(offset) therefore begins with the
        // entry line itself, which EntryLines relies on when it drops the first line.
        const qsizetype number = line.data() - text.data();
        if (line.isEmpty())
            continue;
        const char c = line.front();
        // A cheap test on the first byte that passes over ordinary text before any trimming or
        // copying. Lines starting with a blank go on, because an entry line may be indented.
        if (c != '$' && c != '<' && uchar(c) > ' ')
            continue;
        const QByteArrayView t = Trimmed(line);
        if (t.isEmpty() || !IsEntryCandidate(t))
            continue;
        const QByteArray key = LowerKey(t);
        // A later duplicate stays behind the first.
        if (!entries_.contains(key))
            entries_.insert(key, number);
        if (t.front() != '$')
            continue;
        // "$info=a,b,c": each name of the list finds the line.
        const qsizetype eq = key.indexOf('=');
        // Leaves out lines without "=" and those with nothing between "$" and "=".
        if (eq <= 1 || key == "$end")
            continue;
        const QByteArrayView prefix = QByteArrayView(key).first(eq + 1);
        qsizetype from = eq + 1;
        // For "$info=a,b" the names start at 6 and 8, and from = 10 passes the size of 9 and ends
        // the loop. A trailing comma gives one empty name, which is skipped.
        while (from <= key.size()) {
            qsizetype comma = key.indexOf(',', from);
            if (comma < 0)
                comma = key.size();
            const QByteArrayView name = Trimmed(QByteArrayView(key).sliced(from, comma - from));
            if (!name.isEmpty()) {
                QByteArray nameKey = prefix.toByteArray() + name.toByteArray();
                // The first line naming a game wins here too, as in the table of whole lines.
                if (!names_.contains(nameKey))
                    names_.insert(std::move(nameKey), number);
            }
            from = comma + 1;
        }
    }
}

qsizetype GameDocumentFile::FindEntry(QByteArrayView key) const
{
    return entries_.value(LowerKey(Trimmed(key)), -1);
}

qsizetype GameDocumentFile::FindInNameList(QByteArrayView prefix, QByteArrayView name) const
{
    const QByteArrayView n = Trimmed(name);
    // Without this an empty name would only build a key ending in "=", which the index never
    // stores.
    if (n.isEmpty())
        return -1;
    return names_.value(LowerKey(prefix) + '=' + LowerKey(n), -1);
}

// ---- The files ---------------------------------------------------------------------------------

bool GameDocumentFiles::HistoryIsXml() const
{
    const GameDocumentFile &f = Slots[SlotHistory];
    return f.IsLoaded() && f.HeadLine(0).contains("<?xml ");
}

bool GameDocumentFiles::ReplayIsHtml() const
{
    const GameDocumentFile &f = Slots[SlotReplayPage];
    return f.IsLoaded() && f.HeadLine(0).contains("<HTML>");
}

void GameDocumentFiles::Clear()
{
    for (GameDocumentFile &f : Slots)
        f.Clear();
}

QStringList GameDocumentFolders(const QString &mameExe, const QString &uiIniFile, const QString &userFolder)
{
    if (mameExe.isEmpty())
        return {};
    QString value;
    if (const std::optional<QByteArray> data = uiIniFile.isEmpty() ? std::nullopt : LoadStreamFromFileW(uiIniFile)) {
        DocumentLines lines{QByteArrayView(*data)};
        QByteArrayView line;
        while (lines.Next(line))
            if (line.startsWith("historypath ")) {
                value = DecodeText(Trimmed(line.sliced(12)));
                break;
            }
    }
    if (value.isEmpty())
        value = QStringLiteral("history;dats;.");   // MAME's own default
    ArcadeEmulatorRegistry none;
    QStringList folders;
    const auto add = [&folders](QString folder) {
        // Cleaning before the comparison makes "dats/." and "dats" the same folder. A repeated
        // folder keeps its first place, which matters because the search takes the first match.
        if (folder.isEmpty())
            return;
        folder = AppendBackslash(QDir::cleanPath(folder));
        if (!folders.contains(folder))
            folders << folder;
    };
    // Expansion has to come before the absolute-path test, since "~/dats" counts as relative until
    // then.
    const QString expanded = ExpandMameValue(value);
    if (!userFolder.isEmpty()) {
        // The user's own copies of the relative folders, ahead of MAME's.
        const QString user = AppendBackslash(userFolder);
        for (const QString &entry : BuildPathList(none, -1, expanded, mameExe, false))
            if (!entry.isEmpty() && !QDir::isAbsolutePath(entry))
                add(user + entry);
        // MAME quotes a value that holds a blank: the entries are read without the quotes, as
        // the path list reads them.
        if (QString(expanded).remove(QLatin1Char('"')).split(QLatin1Char(';')).contains(QStringLiteral(".")))
            add(user);
    }
    // Added last, so that a file in the user's folders hides one of the same name in these.
    for (const QString &folder : BuildPathList(none, -1, expanded, mameExe, true))
        add(folder);
    return folders;
}

QStringList NoDatFilesLines(const QStringList &folders, const QString &uiIniFile)
{
    QStringList lines{QStringLiteral("    No .dat files were found!")};
    lines << QStringLiteral("Place files in one of these folders or change the \"historypath\" entry in %1:")
                 .arg(uiIniFile.isEmpty() || !QFileInfo(uiIniFile).isFile()
                          ? QStringLiteral("MAME's \"ui.ini\" file")
                          : QLatin1Char('"') + QDir::fromNativeSeparators(uiIniFile) + QStringLiteral("\""));
    for (const QString &folder : folders)
        lines << QStringLiteral("    ") + QDir::fromNativeSeparators(folder);
    return lines;
}

QString FindDocumentFile(const QStringList &folders, const QString &mameExe, const QString &name)
{
    for (const QString &folder : folders) {
        const QString found = FindInFolder(folder, name);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    // This path need not exist: the load that follows then fails. It also means that a file lying
    // beside MAME is found when the folder list does not name that place.
    return FolderOf(mameExe) + name;
}

void LoadGameDocumentFiles(GameDocumentFiles &files, const QStringList &folders, const QString &mameExe)
{
    files.Folders = folders;
    const auto load = [&](int slot, const char *name) {
        const QString path = FindDocumentFile(folders, mameExe, QString::fromLatin1(name));
        GameDocumentFile &file = files.Slots[size_t(slot)];
        // Reading and indexing are skipped only when the slot holds this very path, unchanged.
        if (file.IsLoaded() && file.Path() == path && !file.ChangedOnDisk())
            return true;
        return file.Load(path);
    };
    load(SlotInformation, "mameinfo.dat");
    load(SlotSoftwareInformation, "messinfo.dat");
    // A failed load leaves the slot empty and returns false, and the second file name then fills
    // the same slot.
    if (!load(SlotHistory, "history.xml"))
        load(SlotHistory, "history.dat");
    load(SlotStory, "story.dat");
    if (!load(SlotReplayPage, "scores3.htm"))
        load(SlotReplayPage, "marp.dat");
    load(SlotGameInit, "gameinit.dat");
}

bool ReloadChangedDocumentFiles(GameDocumentFiles &files)
{
    bool any = false;
    for (GameDocumentFile &file : files.Slots)
        if (file.ChangedOnDisk()) {
            // A copy is needed: Path() returns a reference to the member that Load clears before
            // it opens the file.
            const QString path = file.Path();
            file.Load(path);
            // Set even when the load fails, because a vanished file changes the shown text as
            // well.
            any = true;
        }
    return any;
}

// ---- The text ----------------------------------------------------------------------------------

int GameDocumentText::AppendDocumentHeader(const QString &text)
{
    // With five lines and no blank at the end, the empty line becomes index 5 and the heading
    // index 6, which is returned. The flag starts as true, so the first heading has no empty line
    // above it.
    if (!LastLineBlank)
        Lines.push_back({});
    Lines.push_back({text, QString(), true});
    LastLineBlank = false;
    return int(Lines.size()) - 1;
}

void GameDocumentText::AppendDocumentLine(const QString &text, const QString &link)
{
    // Leaves LastLineBlank alone; each writer sets it after its last line.
    Lines.push_back({text, link, false});
}

QString GameDocumentText::PlainText() const
{
    QStringList lines;
    for (const GameDocumentLine &l : Lines)
        lines << l.Text;
    return lines.join(QLatin1Char('\n'));
}

bool ParseHistoryLinkLine(const QString &line, QString &text, QString &address)
{
    const qsizetype at = line.indexOf(QLatin1String("<a href="));
    if (at < 0)
        return false;
    const QString before = line.left(at);
    // For See <a href="/page/x">this game</a> too, the tag is at 4, the opening quote at 12 and
    // the closing one at 20. The path is "/page/x", the words become "See this game too", and the
    // address is the site followed by "page/x".
    const qsizetype pathStart = line.indexOf(QLatin1Char('"'), at + 8);
    const qsizetype captionAt = line.indexOf(QLatin1String("\">"), at + 8);
    // Equal positions mean that one quote serves as both opening and closing, as in <a href=">,
    // which leaves no path.
    if (pathStart < 0 || captionAt < 0 || captionAt <= pathStart)
        return false;
    const QString path = line.sliced(pathStart + 1, captionAt - pathStart - 1).trimmed();
    QString after = line.sliced(captionAt + 2);
    const qsizetype close = after.indexOf(QLatin1String("</a>"));
    // Only the first link of a line is taken apart; the tags of a second one stay in the words.
    if (close >= 0)
        after.remove(close, 4);
    text = before + after;
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        address = path;
    else
        address = path.isEmpty() ? QString()
                                 : QString::fromLatin1(HistorySiteAddress) +
                                       (path.startsWith(QLatin1Char('/')) ? path.sliced(1) : path);
    // Both outputs may already be filled when this is false, so callers must go by the result.
    return !text.trimmed().isEmpty() && !address.isEmpty();
}

void ShowGameDocuments(const GameDocumentFiles &files, int kind, const GameDocumentQuery &game, GameDocumentText &text)
{
    // Software-list games have a history only.
    if (!game.SoftwareList.isEmpty() && kind != DocKindHistory)
        return;
    switch (kind) {
    case DocKindInfo: ShowInfoDocument(files, game, text); break;
    case DocKindHistory: ShowHistoryDocument(files, game, text); break;
    case DocKindDriverInfo: ShowDriverInfoDocument(files, game, text); break;
    case DocKindStory: ShowStoryDocument(files, game, text); break;
    case DocKindReplayPage: ShowReplayPageDocument(files, game, text); break;
    case DocKindGameInit: ShowGameInitDocument(files, game, text); break;
    default: break;
    }
}

GameDocumentText BuildGameDocuments(const GameDocumentFiles &files, const QList<GameDocumentEntry> &kinds,
                                    const GameDocumentQuery &game)
{
    GameDocumentText text;
    // Kinds are written in the order of the list, not of their numbers, and all append to one text
    // so that the blank-line flag carries over between them.
    for (const GameDocumentEntry &entry : kinds)
        if (entry.Shown)
            ShowGameDocuments(files, entry.Kind, game, text);
    // Still true as well when no kind is marked as shown, since then no file was looked at.
    if (text.NothingLoaded) {
        text.Lines.clear();
        for (const QString &line : NoDatFilesLines(files.Folders, files.UiIniFile))
            text.AppendDocumentLine(line);
        text.HeadingLine.fill(-1);
    }
    return text;
}
