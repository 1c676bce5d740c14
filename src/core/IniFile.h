#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The program's INI store: the whole file is read into memory, sections and keys keep their
// order, section and key names compare case-insensitively (ASCII) through hashes, and names may
// hold blanks, "/" and "\". Lines without "=" inside a section are kept as raw lines. Reads name
// their default; writes change memory only until UpdateFile() writes the whole file atomically.
//
// Reading: every line is trimmed; empty lines and lines starting with ";" are dropped; a line
// "[name]" opens a section; "name = value" becomes name=value with both sides trimmed; lines
// before the first section are dropped. Bytes that are not valid UTF-8 are read as Windows-1252.
// LF, CR LF and a lone CR all end a line; a UTF-8 byte-order mark at the start of the text is
// skipped (and written back when saving); one anywhere else is text and stays.
// Writing: "[section]", its lines, then an empty line, with CR LF line ends.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &fileName);   // loads the file when it exists

    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }

    // Replaces the contents with what the file holds (nothing when it is missing or unreadable; one
    // there that could not be read is noted, and no write replaces it in this run).
    bool Load();
    void LoadFromText(const QByteArray &text);
    QByteArray ToText() const;

    // Writes the whole store back to FileName(). Fails (and leaves the file as it is) when the
    // file exists but is read-only, or when the write fails; the reason then goes to *error.
    bool UpdateFile(QString *error = nullptr) const;
    bool WriteTo(const QString &fileName, QString *error = nullptr) const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    qint64 ReadInt64(const QString &section, const QString &key, qint64 def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint64 value);
    void WriteBool(const QString &section, const QString &key, bool value);   // 0 or 1
    void WriteFloat(const QString &section, const QString &key, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    void Clear();

    QStringList ReadSections() const;                                // names in file order
    QStringList ReadSection(const QString &section) const;           // key names in order
    QStringList ReadSectionValues(const QString &section) const;     // "name=value" lines
    // Every line of the section as it stands: name=value lines and raw lines, in order.
    QStringList ReadSectionLines(const QString &section) const;
    // Replaces (or creates, at the end) a section with the given lines as they stand.
    void WriteSectionLines(const QString &section, const QStringList &lines);
    // Adds a raw line (a line without "=") at the end of a section, creating it when missing.
    void AppendRawLine(const QString &section, const QString &line);

    bool IsEmpty() const { return sections_.size() == erasedSlots_; }

    // True when the file exists and may not be written by this user.
    static bool IsReadOnly(const QString &fileName);

private:
    // A name compared without regard to ASCII case. Copies share the text, so hash lookups with
    // a caller's QString allocate nothing.
    struct FoldedName {
        QString text;
        bool operator==(const FoldedName &other) const;
    };
    friend size_t qHash(const FoldedName &name, size_t seed) noexcept;

    struct Entry {
        QString key;     // empty for a raw line
        QString value;   // the whole line for a raw line
        bool raw = false;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        // Key positions, only for sections long enough that a scan costs more than a hash;
        // the first of repeated keys wins, as reads do.
        QHash<FoldedName, int> index;
        bool indexed = false;
        size_t order = 0;   // position in sections_
        const Entry *FindEntry(const QString &key) const;
        Entry *FindEntry(const QString &key);
        void AddEntry(Entry entry);
        void Reindex();
    };

    Section *Find(const QString &section);
    const Section *Find(const QString &section) const;
    Section &FindOrAdd(const QString &section);
    const Entry *FindEntry(const QString &section, const QString &key) const;
    void Compact();

    QString fileName_;
    // Sections in file order; an erased section leaves an empty slot until the next compaction,
    // so erasing many sections stays linear.
    std::vector<std::unique_ptr<Section>> sections_;
    size_t erasedSlots_ = 0;
    QHash<FoldedName, Section *> sectionIndex_;
    bool hadByteOrderMark_ = false;
};

// Loads `iniFile` into `ini` for a writer that changes some of its keys; false when there is no file
// name, the file is read-only or it is there but could not be read (in this run), which a writer
// leaves as it is.
bool LoadIniForUpdate(IniFile &ini, const QString &iniFile);

// An integer that must lie in [low, high]: a value outside it, or no number, gives the default
// and is noted in `outOfRange` as "[section] key=value" (a missing key or an empty value is no note).
int ReadIntegerInRange(const IniFile &ini, const QString &section, const QString &key, int def, int low, int high,
                       QStringList *outOfRange);
// A switch stored as 0 or 1, read the same way.
bool ReadFlagInRange(const IniFile &ini, const QString &section, const QString &key, bool def, QStringList *outOfRange);
// A stored colour: a plain 0x00BBGGRR value, a system colour (0xFF0000nn), "no colour" or
// "default"; anything else reads as the default and is noted.
qint32 ReadColorInRange(const IniFile &ini, const QString &section, const QString &key, qint32 def,
                        QStringList *outOfRange);

// One integer field of a settings struct with the values the program gives it; a table of these
// drives both the reading and the writing of a settings file, so the two never disagree on a key.
template <class Settings>
struct IntegerKey {
    const char *key;
    int Settings::*field;
    int low = 0;   // a switch unless told otherwise
    int high = 1;
    const QString *section = nullptr;   // null: the section the reader or writer is given
};

// Reads every key of the table into `s`; a value outside its range keeps the field's value (its
// default) and is noted as ReadIntegerInRange does.
template <class Settings, class Keys>
void ReadIntegerKeys(const IniFile &ini, const QString &section, const Keys &keys, Settings &s, QStringList *outOfRange)
{
    for (const IntegerKey<Settings> &k : keys)
        s.*k.field = ReadIntegerInRange(ini, k.section ? *k.section : section, QLatin1String(k.key), s.*k.field, k.low,
                                        k.high, outOfRange);
}

template <class Settings, class Keys>
void WriteIntegerKeys(IniFile &ini, const QString &section, const Keys &keys, const Settings &s)
{
    for (const IntegerKey<Settings> &k : keys)
        ini.WriteInteger(k.section ? *k.section : section, QLatin1String(k.key), s.*k.field);
}
