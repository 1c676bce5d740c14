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
// Writing: "[section]", its lines, then an empty line, with CR LF line ends.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &fileName);   // loads the file when it exists

    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }

    // Replaces the contents with what the file holds (nothing when it is missing or unreadable).
    bool Load();
    void LoadFromText(const QByteArray &text);
    QByteArray ToText() const;

    // Writes the whole store back to FileName(). Fails (and leaves the file as it is) when the
    // file exists but is read-only, or when the write fails.
    bool UpdateFile() const;
    bool WriteTo(const QString &fileName) const;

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

    bool IsEmpty() const { return sections_.empty(); }

    // True when the file exists and may not be written by this user.
    static bool IsReadOnly(const QString &fileName);

private:
    struct Entry {
        QString key;     // empty for a raw line
        QString value;   // the whole line for a raw line
        bool raw = false;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, int> index;   // lower-case key -> entry position
        void Reindex();
    };

    static QString Fold(const QString &name);
    Section *Find(const QString &section);
    const Section *Find(const QString &section) const;
    Section &FindOrAdd(const QString &section);
    const Entry *FindEntry(const QString &section, const QString &key) const;
    void ReindexSections();

    QString fileName_;
    std::vector<std::unique_ptr<Section>> sections_;
    QHash<QString, int> sectionIndex_;   // lower-case name -> position in sections_
};
