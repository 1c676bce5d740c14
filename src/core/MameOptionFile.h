#pragma once

#include "core/AtomicFileWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One line of a MAME option file: the name is the text before the first blank; a line that
// begins with "#" or a blank, or holds no blank, has no name and is never interpreted. The value
// is the text after the first blank without surrounding blanks and control characters.
QByteArray MameIniLineName(QByteArrayView line);
QByteArray MameIniLineValue(QByteArrayView line);
// "%-25s %s": the name padded to the width, one blank, the value. Control characters in the
// value are dropped so that a value can never add lines to the file.
QByteArray FormatMameIniLine(QByteArrayView name, QByteArrayView value, int width = 25);

// MAME expands "~" at the start of a folder and "$NAME" / "${NAME}" from the environment in
// its path options; every ";"-separated entry is expanded the same way.
QString ExpandMameValue(const QString &value);

// A MAME-owned option file (mame.ini, ui.ini, plugin.ini ...) held as its lines: untouched
// lines keep their bytes and line endings, a leading byte-order mark is kept, and a save
// writes the whole file atomically and never touches a read-only file. Other emulators' own
// files that are edited line by line (Model 2's "emulator.ini", ZiNc's renderer file) are held
// the same way.
class MameOptionFile {
public:
    MameOptionFile() = default;
    explicit MameOptionFile(const QString &fileName) { Load(fileName); }

    // False (and empty) when missing or unreadable; a file there that could not be read is noted
    // as such (NoteUnreadFile), so that no save replaces it in this run.
    bool Load(const QString &fileName);
    void LoadFromBytes(const QByteArray &bytes);
    QByteArray ToBytes() const;
    bool Save() const;                    // to FileName()
    bool SaveTo(const QString &fileName) const;
    // MAME's own option files: saved only as the user's own file (WriteUsersOwnFile), its
    // missing folders made; a read-only file, or one that is not the user's, stays as it is.
    FileWriteResult SaveUsersOwn(const QString &fileName) const;

    const QString &FileName() const { return fileName_; }
    bool IsLoaded() const { return loaded_; }
    int LineCount() const { return int(lines_.size()); }
    const QByteArray &Line(int index) const { return lines_[size_t(index)].text; }

    // First line from `from` whose name is exactly `name` (case-sensitive); -1 when none.
    int FindOption(QByteArrayView name, int from = 0) const;
    // The value of the first line named `name`, decoded (UTF-8, else Windows-1252).
    std::optional<QString> Value(QByteArrayView name) const;
    // Replaces the text of one line, keeping its line ending.
    void ReplaceLine(int index, const QByteArray &text);
    // Replaces the first line named `name` with a freshly formatted one; false when none.
    bool SetOption(QByteArrayView name, const QString &value, int width = 25);
    // Adds a line at the end with the file's line ending (CR LF for a new file).
    void AppendLine(const QByteArray &text);
    // Inserts a line before index (at the end for LineCount()) with the file's line ending.
    void InsertLine(int index, const QByteArray &text);
    void RemoveLines(int index, int count);
    // Adds an option line to the section of that heading ("CORE PERFORMANCE OPTIONS", the text
    // between MAME's two "#" lines), after the section's last option; a file without the section
    // gets it at its end, headed as MAME heads it. Every other line stays where it was.
    void AddOption(QByteArrayView section, const QByteArray &text);

private:
    struct StoredLine {
        QByteArray text;
        QByteArray ending;   // "\r\n", "\n", "\r" or "" for a last line without one
    };
    QByteArray DefaultEnding() const;

    QString fileName_;
    std::vector<StoredLine> lines_;
    bool bom_ = false;
    bool loaded_ = false;
};

// The whole content of an emulator's option file (read as any file of the user's, not under the
// program's own rule); std::nullopt when it is not there or could not be read, the latter noted as
// MameOptionFile::Load notes it.
std::optional<QByteArray> ReadMameOptionFileBytes(const QString &fileName);
