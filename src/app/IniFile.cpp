/*
 * Keeps an INI file in memory as an ordered list of sections, each with an ordered list of
 * entries, and writes it back as a whole. Hashes from folded names to positions sit beside both
 * lists, so whatever removes or moves an element has to rebuild the matching hash. Reads go
 * through FindEntry and fall back to the caller's default, while the typed writers all end in
 * WriteString. Loading clears the store first and then fills it line by line.
 */
#include "app/IniFile.h"

#include "app/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The result of Load is not kept: with a missing file the store starts empty but remembers the
// name, so a later UpdateFile can create the file.
IniFile::IniFile(const QString &fileName) : fileName_(fileName)
{
    Load();
}

// Only A to Z are shifted, by 32, so "ROMS" and "Roms" both become "roms", while accented letters
// keep their case and stay distinct.
QString IniFile::Fold(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return folded;
}

// Rebuilds the key positions after entries were removed or replaced. The first of several equal
// keys is indexed, the same choice LoadFromText makes, so a rebuild does not change which value is
// read.
void IniFile::Section::Reindex()
{
    index.clear();
    for (int i = 0; i < int(entries.size()); ++i)
        if (!entries[size_t(i)].raw) {
            const QString folded = Fold(entries[size_t(i)].key);
            if (!index.contains(folded))
                index.insert(folded, i);
        }
}

void IniFile::ReindexSections()
{
    sectionIndex_.clear();
    for (int i = 0; i < int(sections_.size()); ++i)
        sectionIndex_.insert(Fold(sections_[size_t(i)]->name), i);
}

// The pointer stays valid while other sections are added, because the vector holds unique_ptrs;
// EraseSection of this section or Clear ends its life.
IniFile::Section *IniFile::Find(const QString &section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : sections_[size_t(*it)].get();
}

const IniFile::Section *IniFile::Find(const QString &section) const
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : sections_[size_t(*it)].get();
}

IniFile::Section &IniFile::FindOrAdd(const QString &section)
{
    if (Section *s = Find(section))
        return *s;
    auto s = std::make_unique<Section>();
    s->name = section;
    // The position is taken before push_back, when the size still equals the index the new section
    // will get.
    sectionIndex_.insert(Fold(section), int(sections_.size()));
    sections_.push_back(std::move(s));
    return *sections_.back();
}

// Raw lines are not in the index and so are not found here. The pointer leads into a vector, so it
// must not be kept across a write to the section.
const IniFile::Entry *IniFile::FindEntry(const QString &section, const QString &key) const
{
    const Section *s = Find(section);
    if (!s)
        return nullptr;
    const auto it = s->index.constFind(Fold(key));
    return it == s->index.cend() ? nullptr : &s->entries[size_t(*it)];
}

bool IniFile::Load()
{
    // Clearing comes before the open, so a failed load leaves an empty store and not the previous
    // contents.
    Clear();
    QFile file(fileName_);
    if (fileName_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    LoadFromText(file.readAll());
    return true;
}

void IniFile::LoadFromText(const QByteArray &text)
{
    Clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = text.indexOf('\n', pos);
        // The last line may lack a line feed; it then runs to the end of the text.
        if (end < 0)
            end = size;
        QByteArrayView lineBytes(text.constData() + pos, end - pos);
        pos = end + 1;
        // Trimming also takes off the CR of a CR LF line end and lets an indented ";" count as a
        // comment.
        lineBytes = lineBytes.trimmed();
        if (lineBytes.isEmpty() || lineBytes.front() == ';')
            continue;
        const QString line = DecodeText(lineBytes);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A section header that appears again continues the earlier section, so its lines are
            // merged and are written under one header on saving.
            current = &FindOrAdd(line.mid(1, line.size() - 2));
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        Entry e;
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". A line that
        // starts with "=" has no key and is kept raw.
        if (eq > 0) {
            e.key = line.left(eq).trimmed();
            e.value = line.mid(eq + 1).trimmed();
            const QString folded = Fold(e.key);
            const auto it = current->index.constFind(folded);
            if (it != current->index.cend()) {
                // A repeated key: the first one wins for reads, as lookups do; keep both lines.
                current->entries.push_back(e);
                // The entry is already stored, and the push_back at the end of the loop would
                // store it a second time.
                continue;
            }
            current->index.insert(folded, int(current->entries.size()));
        } else {
            e.raw = true;
            e.value = line;
        }
        current->entries.push_back(std::move(e));
    }
}

// The output is UTF-8 even when the loaded bytes were Windows-1252. Repeated keys and raw lines
// come out in their stored places.
QByteArray IniFile::ToText() const
{
    QByteArray out;
    out.reserve(qsizetype(sections_.size()) * 64);
    for (const auto &s : sections_) {
        out += '[';
        out += s->name.toUtf8();
        out += "]\r\n";
        for (const Entry &e : s->entries) {
            if (e.raw) {
                out += e.value.toUtf8();
            } else {
                out += e.key.toUtf8();
                out += '=';
                out += e.value.toUtf8();
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool IniFile::IsReadOnly(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing file does not count as read-only, which lets WriteTo create it.
    return info.exists() && !info.isWritable();
}

bool IniFile::UpdateFile() const
{
    return WriteTo(fileName_);
}

bool IniFile::WriteTo(const QString &fileName) const
{
    if (fileName.isEmpty() || IsReadOnly(fileName))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // before that leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = ToText();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = FindEntry(section, key);
    return e ? e->value : def;
}

// Accepts decimal and two hexadecimal forms: "$1F" and "0x1F" both give 31. Hexadecimal is parsed
// as unsigned, so "$FFFFFFFF" becomes -1. Text that is not wholly a number, such as "12abc", gives
// the default.
int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = FindEntry(section, key);
    if (!e)
        return def;
    bool ok = false;
    const QString &v = e->value;
    int result;
    if (v.startsWith(u'$'))
        result = int(v.mid(1).toUInt(&ok, 16));
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        result = int(v.mid(2).toUInt(&ok, 16));
    else
        result = v.toInt(&ok);
    return ok ? result : def;
}

// Decimal only: "$1F" gives the default here, unlike in ReadInteger.
qint64 IniFile::ReadInt64(const QString &section, const QString &key, qint64 def) const
{
    const Entry *e = FindEntry(section, key);
    if (!e)
        return def;
    bool ok = false;
    const qint64 result = e->value.toLongLong(&ok);
    return ok ? result : def;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any number other than 0 counts as true; a word such as "yes" is not a number and gives the
    // default.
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

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section &s = FindOrAdd(section);
    const QString folded = Fold(key);
    const auto it = s.index.constFind(folded);
    if (it != s.index.cend()) {
        // An existing key keeps its place and its spelling. Where a key is repeated, the first
        // entry changes, which is the one that reads return.
        s.entries[size_t(*it)].value = value;
        return;
    }
    s.index.insert(folded, int(s.entries.size()));
    s.entries.push_back(Entry{key, value, false});
}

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
    // Up to 15 significant digits keep short decimals readable: 0.1 is written as "0.1".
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
    const QString folded = Fold(key);
    const auto before = s->entries.size();
    // Every entry with this key goes, repeated ones included; a duplicate left behind would
    // otherwise become readable after the reindex. Raw lines stay.
    std::erase_if(s->entries, [&](const Entry &e) { return !e.raw && Fold(e.key) == folded; });
    if (s->entries.size() != before)
        s->Reindex();
}

void IniFile::EraseSection(const QString &section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    if (it == sectionIndex_.cend())
        return;
    sections_.erase(sections_.begin() + *it);
    // Sections behind the erased one have moved down by one, so their stored positions are no
    // longer right.
    ReindexSections();
}

// The file name is kept, so the emptied store can still be loaded or saved again.
void IniFile::Clear()
{
    sections_.clear();
    sectionIndex_.clear();
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    names.reserve(qsizetype(sections_.size()));
    for (const auto &s : sections_)
        names << s->name;
    return names;
}

// A repeated key is listed as often as it is stored; a missing section gives an empty list, the
// same as a section without keys.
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

// Nothing is trimmed, unlike in LoadFromText: "a = b" is stored with the key "a " and the value "
// b", blanks included.
void IniFile::WriteSectionLines(const QString &section, const QStringList &lines)
{
    Section &s = FindOrAdd(section);
    s.entries.clear();
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            s.entries.push_back(Entry{line.left(eq), line.mid(eq + 1), false});
        else
            s.entries.push_back(Entry{QString(), line, true});
    }
    // The index still describes the entries that were cleared, so it must be rebuilt before the
    // next lookup.
    s.Reindex();
}

void IniFile::AppendRawLine(const QString &section, const QString &line)
{
    // No reindex is needed, since a raw line is not indexed and adding at the end moves no other
    // entry. The line should hold no "=" after its first character, or the next load reads it as a
    // key.
    FindOrAdd(section).entries.push_back(Entry{QString(), line, true});
}
