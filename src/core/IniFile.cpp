/*
 * Parses INI text into sections of entries, answers typed reads and writes from memory, and turns
 * the store back into text for saving. Load() passes the file's bytes to LoadFromText(), which
 * fills the sections through FindOrAdd() and AddEntry(); the typed reads all go through
 * FindEntry(), and the typed writes end in WriteString(). sections_ owns the sections and
 * sectionIndex_ points into them, so both must change together. The functions at the end add range
 * checks for settings and collect refused values for a report.
 */
#include "core/IniFile.h"

#include "core/LinkRuleOperations.h"

#include "core/AtomicFileWriter.h"
#include "core/ColorHelpers.h"
#include "core/FileServices.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <string_view>
#include <unordered_map>

namespace {
// Sections with more entries than this get a hash index; shorter ones are scanned.
constexpr size_t kIndexThreshold = 12;

// Only A to Z change, as 'A' (65) + 32 = 'a' (97); names that differ in the case of a letter like
// "Ä" stay different names.
inline char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Comparing lengths first is right because folding never changes the number of code units.
bool EqualsFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *pa = a.utf16(), *pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (pa[i] != pb[i] && FoldAscii(pa[i]) != FoldAscii(pb[i]))
            return false;
    return true;
}

void AppendLine(QString &out, QStringView text)
{
    out += text;
    out += QLatin1String("\r\n");
}
}

// Must stay in step with qHash below: names equal here need equal hashes, or lookups in both
// indexes miss.
bool IniFile::FoldedName::operator==(const FoldedName &other) const
{
    return EqualsFolded(text, other.text);
}

size_t qHash(const IniFile::FoldedName &name, size_t seed) noexcept
{
    // FNV-1a over the folded code units.
    quint64 h = 0xcbf29ce484222325ull ^ seed;
    for (const QChar c : name.text) {
        h ^= FoldAscii(c.unicode());
        h *= 0x100000001b3ull;
    }
    // Mixes the upper half into the lower, so it still counts where size_t has 32 bits.
    return size_t(h ^ (h >> 32));
}

// Both paths give the first of repeated keys. Raw lines are skipped because their key is empty and
// would otherwise answer a lookup of an empty name.
const IniFile::Entry *IniFile::Section::FindEntry(const QString &key) const
{
    if (indexed) {
        const auto it = index.constFind(FoldedName{key});
        // The index holds positions, not pointers, since a growing vector moves its entries.
        return it == index.cend() ? nullptr : &entries[size_t(*it)];
    }
    for (const Entry &e : entries)
        if (!e.raw && EqualsFolded(e.key, key))
            return &e;
    return nullptr;
}

IniFile::Entry *IniFile::Section::FindEntry(const QString &key)
{
    return const_cast<Entry *>(std::as_const(*this).FindEntry(key));
}

// The 13th entry makes the section long enough for an index, and Reindex() then builds it from all
// entries; later entries are added to it one at a time.
void IniFile::Section::AddEntry(Entry entry)
{
    const bool raw = entry.raw;
    entries.push_back(std::move(entry));
    if (!indexed) {
        if (entries.size() > kIndexThreshold)
            Reindex();
        return;
    }
    // A raw line counts towards the section's length but has no name to look up.
    if (raw)
        return;
    const FoldedName name{entries.back().key};
    if (!index.contains(name))   // an earlier twin keeps answering reads
        index.insert(name, int(entries.size() - 1));
}

// Needed after any change that shifts or replaces entries, as the stored positions would then
// point at the wrong ones. A section that has shrunk to 12 entries goes back to scanning.
void IniFile::Section::Reindex()
{
    index.clear();
    indexed = entries.size() > kIndexThreshold;
    if (!indexed)
        return;
    index.reserve(qsizetype(entries.size()));
    // QHash::insert replaces the value of an equal key: with twins at 3 and 9, 9 goes in first and
    // 3 then takes its place.
    for (int i = int(entries.size()) - 1; i >= 0; --i)   // backwards, so the first of twins stays
        if (!entries[size_t(i)].raw)
            index.insert(FoldedName{entries[size_t(i)].key}, i);
}

IniFile::IniFile(const QString &fileName) : fileName_(fileName)
{
    Load();
}

IniFile::Section *IniFile::Find(const QString &section)
{
    return sectionIndex_.value(FoldedName{section}, nullptr);
}

const IniFile::Section *IniFile::Find(const QString &section) const
{
    return sectionIndex_.value(FoldedName{section}, nullptr);
}

// Each section has its own heap allocation, so the returned reference and the pointers in
// sectionIndex_ survive growth of sections_. They end with EraseSection() or Clear().
IniFile::Section &IniFile::FindOrAdd(const QString &section)
{
    if (Section *s = Find(section))
        return *s;
    auto s = std::make_unique<Section>();
    s->name = section;
    // Taken before the push, so it is the slot the section is about to get.
    s->order = sections_.size();
    sectionIndex_.insert(FoldedName{s->name}, s.get());
    sections_.push_back(std::move(s));
    return *sections_.back();
}

const IniFile::Entry *IniFile::FindEntry(const QString &section, const QString &key) const
{
    const Section *s = Find(section);
    return s ? s->FindEntry(key) : nullptr;
}

// Closes the empty slots and renumbers: in [A, empty, C], C moves from 2 to 1. The sections
// themselves do not move, so sectionIndex_ stays valid.
void IniFile::Compact()
{
    std::erase(sections_, nullptr);
    for (size_t i = 0; i < sections_.size(); ++i)
        sections_[i]->order = i;
    erasedSlots_ = 0;
}

bool IniFile::Load()
{
    // Cleared before anything can fail, so a failed load leaves no entries of an earlier file
    // behind.
    Clear();
    if (fileName_.isEmpty())
        return false;
    // Every INI file the program reads is one of its own or an emulator's that it prepares: read
    // under the link rule, so that another user's file in its place counts as none.
    const OwnFileContent content = ReadOwnFile(fileName_);
    if (!content.Data)
        return false;
    LoadFromText(*content.Data);
    return true;
}

void IniFile::LoadFromText(const QByteArray &text)
{
    Clear();
    // Most files repeat a few key names in every section: share one string per name instead of
    // allocating it again on every line (bounded, for files whose keys are all different).
    std::unordered_map<std::string_view, QString> keyNames;
    constexpr size_t kMaxSharedKeys = 4096;
    // The map's keys are views into `text`, which outlives the map. Once 4096 names are held,
    // further new ones are decoded on every line.
    auto keyName = [&](QByteArrayView bytes) {
        const std::string_view view(bytes.data(), size_t(bytes.size()));
        if (const auto it = keyNames.find(view); it != keyNames.end())
            return it->second;
        QString name = DecodeText(bytes);
        if (keyNames.size() < kMaxSharedKeys)
            keyNames.emplace(view, name);
        return name;
    };
    Section *current = nullptr;
    // A byte-order mark is no part of the first line; it is written back when the file had one.
    QByteArrayView rest(text);
    hadByteOrderMark_ = rest.startsWith(kUtf8ByteOrderMark);
    if (hadByteOrderMark_)
        rest = rest.sliced(kUtf8ByteOrderMark.size());
    LineSplitter lines(rest);
    QByteArrayView line;
    while (lines.Next(line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            // A header that comes again, in any ASCII case, continues the first section, so the
            // two are one after saving. Blanks inside the brackets belong to the name.
            current = &FindOrAdd(DecodeText(line.sliced(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue;
        // The first "=" splits: "a=b=c" is key "a" with value "b=c", and "a=" has an empty value.
        // "=x" has no key and is kept as a raw line.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            current->AddEntry(Entry{keyName(line.first(eq).trimmed()), DecodeText(line.sliced(eq + 1).trimmed()), false});
        else
            current->AddEntry(Entry{QString(), DecodeText(line), true});
    }
}

QByteArray IniFile::ToText() const
{
    // One text, converted once: far fewer allocations than converting every line.
    qsizetype estimate = 0;
    for (const auto &s : sections_)
        if (s) {
            // Six is two brackets, the header's CR LF and the closing empty line; three per entry
            // is "=" and CR LF. Section "A" with x=1 gives 7 + 5 = 12, its exact length.
            estimate += s->name.size() + 6;
            for (const Entry &e : s->entries)
                estimate += e.key.size() + e.value.size() + 3;
        }
    QString out;
    out.reserve(estimate + 1);
    if (hadByteOrderMark_)
        out += QChar(0xFEFF);
    for (const auto &s : sections_) {
        if (!s)
            continue;
        out += u'[';
        out += s->name;
        out += QLatin1String("]\r\n");
        for (const Entry &e : s->entries) {
            if (!e.raw) {
                out += e.key;
                out += u'=';
            }
            AppendLine(out, e.value);
        }
        out += QLatin1String("\r\n");
    }
    // Always UTF-8, so text that was read as Windows-1252 changes its encoding on the first save.
    return out.toUtf8();
}

bool IniFile::IsReadOnly(const QString &fileName)
{
    return IsReadOnlyFileW(fileName);
}

bool IniFile::UpdateFile(QString *error) const
{
    return WriteTo(fileName_, error);
}

// With an empty name it returns false and leaves *error untouched, so a caller cannot count on a
// reason being there.
bool IniFile::WriteTo(const QString &fileName, QString *error) const
{
    if (fileName.isEmpty())
        return false;
    // Checked before the folder is made, so a refusal changes nothing on disk.
    if (IsReadOnly(fileName)) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". The file is read-only.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    // A fresh program folder has none of the settings folders yet.
    ForceFileFolder(fileName);
    return WriteFileAtomically(fileName, ToText(), error);
}

// The default stands for a missing key only; a key stored as "key=" gives an empty string.
QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = FindEntry(section, key);
    return e ? e->value : def;
}

// "$FF" and "0xFF" both give 255. Hex is read as unsigned and then cast, so "$FFFFFFFF" is -1,
// while decimal 4294967295 overflows and gives the default, as other text does.
int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = FindEntry(section, key);
    if (!e)
        return def;
    bool ok = false;
    const QString &v = e->value;
    int result;
    if (v.startsWith(u'$'))
        result = int(QStringView(v).mid(1).toUInt(&ok, 16));
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        result = int(QStringView(v).mid(2).toUInt(&ok, 16));
    else
        result = v.toInt(&ok);
    return ok ? result : def;
}

// Decimal only: "$10" or "0x10" gives the default here, unlike in ReadInteger().
qint64 IniFile::ReadInt64(const QString &section, const QString &key, qint64 def) const
{
    const Entry *e = FindEntry(section, key);
    if (!e)
        return def;
    bool ok = false;
    const qint64 result = e->value.toLongLong(&ok);
    return ok ? result : def;
}

// Any number but 0 is true, so "2" and "-1" are; a word such as "true" is no number and gives the
// default.
bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const Entry *e = FindEntry(section, key);
    if (!e)
        return def;
    bool ok = false;
    const double result = e->value.toDouble(&ok);
    return ok ? result : def;
}

// Changes the first of repeated keys, the one reads answer with, and keeps its stored spelling.
// The value is held as given, but outer blanks are lost once the file is saved and loaded again.
void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section &s = FindOrAdd(section);
    if (Entry *e = s.FindEntry(key)) {
        e->value = value;
        return;
    }
    s.AddEntry(Entry{key, value, false});
}

// Takes 64 bits: 3000000000 comes back through ReadInt64(), but ReadInteger() would give its
// default.
void IniFile::WriteInteger(const QString &section, const QString &key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // Fifteen significant digits keep 0.1 as "0.1"; a double that needs 17 digits comes back
    // slightly rounded.
    WriteString(section, key, QString::number(value, 'g', 15));
}

bool IniFile::SectionExists(const QString &section) const
{
    return Find(section) != nullptr;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return FindEntry(section, key) != nullptr;
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = Find(section);
    if (!s)
        return;
    const auto before = s->entries.size();
    // Removes all twins of the key, as a remaining one would start answering reads. The section
    // stays, even when empty.
    std::erase_if(s->entries, [&](const Entry &e) { return !e.raw && EqualsFolded(e.key, key); });
    if (s->entries.size() != before)
        s->Reindex();
}

void IniFile::EraseSection(const QString &section)
{
    const auto it = sectionIndex_.constFind(FoldedName{section});
    if (it == sectionIndex_.cend())
        return;
    // Read before the reset below destroys the section that holds it.
    const size_t order = (*it)->order;
    sectionIndex_.erase(it);
    // Leaves the slot empty instead of closing it, so the order of every other section stays
    // right.
    sections_[order].reset();
    ++erasedSlots_;
    // With 100 slots the 65th erase compacts; with 1000 it takes 501, so the cost of moving slots
    // is spread over many erases.
    if (erasedSlots_ > 64 && erasedSlots_ * 2 > sections_.size())
        Compact();
}

// Both containers go together, since sectionIndex_ would otherwise point at destroyed sections.
// The file name stays, which Load() relies on.
void IniFile::Clear()
{
    sections_.clear();
    sectionIndex_.clear();
    erasedSlots_ = 0;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    names.reserve(qsizetype(sections_.size() - erasedSlots_));
    for (const auto &s : sections_)
        if (s)
            names << s->name;
    return names;
}

// Repeated keys are listed each time they occur, although reads see only the first.
QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = Find(section))
        for (const Entry &e : s->entries)
            if (!e.raw)
                keys << e.key;
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    if (const Section *s = Find(section))
        for (const Entry &e : s->entries)
            if (!e.raw)
                lines << e.key + u'=' + e.value;
    return lines;
}

QStringList IniFile::ReadSectionLines(const QString &section) const
{
    QStringList lines;
    if (const Section *s = Find(section))
        for (const Entry &e : s->entries)
            lines << (e.raw ? e.value : e.key + u'=' + e.value);
    return lines;
}

// Splits at the first "=" as loading does but trims nothing: " a = b" gets the key " a ", which a
// read of "a" does not find.
void IniFile::WriteSectionLines(const QString &section, const QStringList &lines)
{
    Section &s = FindOrAdd(section);
    s.entries.clear();
    s.entries.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            s.entries.push_back(Entry{line.left(eq), line.mid(eq + 1), false});
        else
            s.entries.push_back(Entry{QString(), line, true});
    }
    // One rebuild at the end replaces the index, whose positions still belong to the old entries.
    s.Reindex();
}

// The line is not split even if it holds "=", so key reads do not see it until the text is loaded
// again.
void IniFile::AppendRawLine(const QString &section, const QString &line)
{
    FindOrAdd(section).AddEntry(Entry{QString(), line, true});
}

int ReadIntegerInRange(const IniFile &ini, const QString &section, const QString &key, int def, int low, int high,
                       QStringList *outOfRange)
{
    const QString text = ini.ReadString(section, key, QString());
    if (text.isEmpty())
        return def;
    // Two defaults tell "no number" from a number that happens to equal the default.
    const int value = ini.ReadInteger(section, key, def);
    // With default 5, "abc" gives 5 and then 0, so it is no number; "5" gives 5 both times. The
    // default itself is never checked against the range.
    const bool number = value != def || ini.ReadInteger(section, key, def == 0 ? 1 : 0) == def;
    if (number && value >= low && value <= high)
        return value;
    if (outOfRange)
        outOfRange->append(QStringLiteral("[%1] %2=%3").arg(section, key, text));
    return def;
}

bool LoadIniForUpdate(IniFile &ini, const QString &iniFile)
{
    if (iniFile.isEmpty() || IniFile::IsReadOnly(iniFile))
        return false;
    ini.SetFileName(iniFile);
    // The result is ignored because it is false for a missing file too, and a writer may start
    // that one from an empty store.
    ini.Load();
    // A file there that could not be read is left as it is: its other keys would be lost.
    return UnreadFileRefusal(iniFile).isEmpty();
}

// Stricter than ReadBool(): "2" is noted and gives the default instead of true.
bool ReadFlagInRange(const IniFile &ini, const QString &section, const QString &key, bool def, QStringList *outOfRange)
{
    return ReadIntegerInRange(ini, section, key, def ? 1 : 0, 0, 1, outOfRange) != 0;
}

qint32 ReadColorInRange(const IniFile &ini, const QString &section, const QString &key, qint32 def,
                        QStringList *outOfRange)
{
    // The full int range lets every number through, so this local list fills only for text that is
    // no number, and the caller's list gets one note at most.
    QStringList notNumber;
    const qint32 value = ReadIntegerInRange(ini, section, key, def, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max(), &notNumber);
    // Unsigned, so that negative values do not pass as small ones: -16777211 is 0xFF000005, and
    // masking off its low byte leaves 0xFF000000, a system colour.
    const auto bits = quint32(value);
    const bool colour = bits <= 0x00FFFFFFu || value == clNone || value == clDefault
        || (bits & 0xFFFFFF00u) == quint32(clSystemColor);
    // A missing key arrives here as the default, so the default must itself be a valid colour or
    // it is noted too.
    if (notNumber.isEmpty() && colour)
        return value;
    if (outOfRange)
        outOfRange->append(QStringLiteral("[%1] %2=%3").arg(section, key, ini.ReadString(section, key, QString())));
    return def;
}
