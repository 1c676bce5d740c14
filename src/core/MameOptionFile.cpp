/*
 * Splits an option file's bytes into lines, each held as text plus its own line ending, lets
 * callers find and edit them by index, and joins them again for saving. Load fetches the bytes
 * with ReadMameOptionFileBytes and passes them to LoadFromBytes, while the save methods write what
 * ToBytes builds. Lookups recognise a line through MameIniLineName, and SetOption rebuilds it with
 * FormatMameIniLine. An index from FindOption holds only until lines are inserted or removed
 * before it.
 */
#include "core/MameOptionFile.h"

#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/FileStreams.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextCodec.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// The cast matters where char is signed: a UTF-8 byte above 127 would otherwise be negative and
// count as a blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32 || c == 127; }

bool IsVarChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Walks the entry once from left to right; text put in for a variable is not scanned again, so a
// "$" inside a variable's value stays as it is.
QString ExpandEntry(const QString &entry)
{
    QString out;
    int i = 0;
    // Only "~" alone or "~/..." means the home folder; "~bob/roms" is copied unchanged.
    if (entry.startsWith(QLatin1Char('~')) && (entry.size() == 1 || entry[1] == QLatin1Char('/'))) {
        out = QDir::homePath();
        i = 1;
    }
    while (i < entry.size()) {
        const QChar c = entry[i];
        if (c != QLatin1Char('$') || i + 1 >= entry.size()) {
            out += c;
            ++i;
            continue;
        }
        QString name;
        int next = i + 1;
        if (entry[next] == QLatin1Char('{')) {
            const int close = entry.indexOf(QLatin1Char('}'), next + 1);
            if (close < 0) {
                out += c;
                ++i;
                continue;
            }
            name = entry.mid(next + 1, close - next - 1);
            next = close + 1;
        } else {
            while (next < entry.size() && IsVarChar(entry[next]))
                name += entry[next++];
        }
        // No name follows, as in "$-" or "${}": the "$" is copied and the scan goes on with the
        // next character, so such text comes out unchanged.
        if (name.isEmpty()) {
            out += c;
            ++i;
            continue;
        }
        // An unset variable expands to nothing: "$NONE/roms" becomes "/roms".
        out += qEnvironmentVariable(name.toLocal8Bit().constData());
        i = next;
    }
    return out;
}

} // namespace

QByteArray MameIniLineName(QByteArrayView line)
{
    if (line.isEmpty() || line.front() == '#' || line.front() == ' ')
        return {};
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? QByteArray() : line.first(blank).toByteArray();
}

QByteArray MameIniLineValue(QByteArrayView line)
{
    const qsizetype blank = line.indexOf(' ');
    if (blank < 0)
        return {};
    // More than one blank may follow the name because of the padding, so the value is trimmed at
    // both ends; blanks inside it stay. "rompath      my roms " gives "my roms".
    QByteArrayView value = line.sliced(blank + 1);
    while (!value.isEmpty() && IsBlankOrControl(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && IsBlankOrControl(value.back()))
        value.chop(1);
    return value.toByteArray();
}

// With width 25, "rompath" (7 characters) gets 18 blanks of padding and then the separating one,
// so its value starts after 26 characters. A longer name gets no padding but still the one blank,
// without which MameIniLineName would find no name.
QByteArray FormatMameIniLine(QByteArrayView name, QByteArrayView value, int width)
{
    QByteArray line = name.toByteArray();
    if (line.size() < width)
        line.append(QByteArray(width - line.size(), ' '));
    line.append(' ');
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 32 && c != 127)
            line.append(c);
    return line;
}

QString ExpandMameValue(const QString &value)
{
    if (!value.contains(QLatin1Char('~')) && !value.contains(QLatin1Char('$')))
        return value;
    // Splitting comes before expanding so that "~" is recognised at the start of each entry, not
    // just the first.
    QStringList entries = value.split(QLatin1Char(';'));
    for (QString &entry : entries)
        entry = ExpandEntry(entry);
    return entries.join(QLatin1Char(';'));
}

bool MameOptionFile::Load(const QString &fileName)
{
    // The old state is cleared before anything can fail, so a failed load never leaves the
    // previous file's lines behind. The new name is kept even then, and Save goes on using it.
    fileName_ = fileName;
    lines_.clear();
    bom_ = false;
    loaded_ = false;
    // A missing file or a folder ends here, before the read that would note it as unread.
    if (!QFileInfo(fileName).isFile())
        return false;
    std::optional<QByteArray> bytes = ReadMameOptionFileBytes(fileName);
    if (!bytes)
        return false;
    LoadFromBytes(*bytes);
    return true;
}

std::optional<QByteArray> ReadMameOptionFileBytes(const QString &fileName)
{
    RegularFile file(fileName);
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0 || !file.OpenDescriptor(fd, QIODevice::ReadOnly)) {
        // A negative fd carries the negated error number; EIO stands in when the file opened but
        // the descriptor could not be taken over.
        NoteUnreadFile(fileName, fd < 0 ? -fd : EIO);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = ReadWholeFile(file, fileName);
    if (!bytes)
        NoteUnreadFile(fileName, EIO, file.errorString());
    return bytes;
}

// Leaves fileName_ alone. Empty input still counts as loaded, with no lines.
void MameOptionFile::LoadFromBytes(const QByteArray &bytes)
{
    lines_.clear();
    loaded_ = true;
    QByteArrayView rest(bytes);
    bom_ = rest.startsWith(Bom);
    if (bom_)
        rest = rest.sliced(Bom.size());
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        StoredLine line{rest.first(end).toByteArray(), {}};
        qsizetype endingSize = 0;
        // CR LF is one ending of two bytes; a lone CR or LF is one of one byte. "a\r\nb" gives "a"
        // with "\r\n" and "b" with no ending. A final line break adds no empty line after it,
        // since nothing is left to loop over.
        if (end < rest.size())
            endingSize = (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
        line.ending = rest.sliced(end, endingSize).toByteArray();
        lines_.push_back(std::move(line));
        rest = rest.sliced(end + endingSize);
    }
}

QByteArray MameOptionFile::ToBytes() const
{
    QByteArray out;
    if (bom_)
        out += Bom;
    for (const StoredLine &line : lines_)
        out += line.text + line.ending;
    return out;
}

bool MameOptionFile::Save() const
{
    return SaveTo(fileName_);
}

bool MameOptionFile::SaveTo(const QString &fileName) const
{
    if (fileName.isEmpty() || IsReadOnlyFileW(fileName))
        return false;
    return WriteFileAtomically(fileName, ToBytes(), nullptr);
}

FileWriteResult MameOptionFile::SaveUsersOwn(const QString &fileName) const
{
    if (fileName.isEmpty()) {
        FileWriteResult result;
        result.errorCode = ENOENT;
        return result;
    }
    return WriteUsersOwnFile(fileName, ToBytes());
}

// The name must not be empty: lines without a name, such as comments, would compare equal to it.
int MameOptionFile::FindOption(QByteArrayView name, int from) const
{
    for (int i = qMax(0, from); i < LineCount(); ++i)
        if (MameIniLineName(lines_[size_t(i)].text) == name)
            return i;
    return -1;
}

std::optional<QString> MameOptionFile::Value(QByteArrayView name) const
{
    const int index = FindOption(name);
    if (index < 0)
        return std::nullopt;
    return DecodeText(MameIniLineValue(lines_[size_t(index)].text));
}

void MameOptionFile::ReplaceLine(int index, const QByteArray &text)
{
    if (index >= 0 && index < LineCount())
        lines_[size_t(index)].text = text;
}

// Where a name occurs more than once, only its first line changes, the same one that Value reads.
bool MameOptionFile::SetOption(QByteArrayView name, const QString &value, int width)
{
    const int index = FindOption(name);
    if (index < 0)
        return false;
    ReplaceLine(index, FormatMameIniLine(name, value.toUtf8(), width));
    return true;
}

QByteArray MameOptionFile::DefaultEnding() const
{
    // In a file with mixed endings the first one found decides.
    for (const StoredLine &line : lines_)
        if (!line.ending.isEmpty())
            return line.ending;
    return QByteArrayLiteral("\r\n");
}

void MameOptionFile::AppendLine(const QByteArray &text)
{
    const QByteArray ending = DefaultEnding();
    // A last line without an ending must get one first, or the new text would run on in the same
    // line: "a 1" plus "b 2" would be saved as "a 1b 2".
    if (!lines_.empty() && lines_.back().ending.isEmpty())
        lines_.back().ending = ending;
    lines_.push_back({text, ending});
}

void MameOptionFile::InsertLine(int index, const QByteArray &text)
{
    // Adding at the end goes through AppendLine because the last line may still need its ending.
    if (index >= LineCount()) {
        AppendLine(text);
        return;
    }
    lines_.insert(lines_.begin() + qMax(0, index), StoredLine{text, DefaultEnding()});
}

void MameOptionFile::AddOption(QByteArrayView section, const QByteArray &text)
{
    const QByteArrayView heading = section.trimmed();
    int at = -1;
    // An empty section name skips the search, and the option then goes to the end of the file
    // without a heading.
    for (int i = 0; i < LineCount() && at < 0 && !heading.isEmpty(); ++i) {
        const QByteArrayView line = QByteArrayView(Line(i)).trimmed();
        if (line.startsWith('#') && line.sliced(1).trimmed() == heading)
            at = i;
    }
    if (at < 0) {
        // One empty line sets the addition apart, unless the file is empty or already ends with a
        // blank line.
        if (!lines_.empty() && !QByteArrayView(lines_.back().text).trimmed().isEmpty())
            AppendLine(QByteArray());
        if (!heading.isEmpty()) {
            AppendLine(QByteArrayLiteral("#"));
            AppendLine("# " + heading.toByteArray());
            AppendLine(QByteArrayLiteral("#"));
        }
        AppendLine(text);
        return;
    }
    // The section runs to the next heading ("#", "# NAME"); the new line follows its last option,
    // or its heading's closing "#" when it has none.
    int insertAt = at + 1;
    if (insertAt < LineCount() && QByteArrayView(Line(insertAt)).trimmed() == "#")
        ++insertAt;
    for (int i = insertAt; i < LineCount(); ++i) {
        const QByteArrayView line = QByteArrayView(Line(i)).trimmed();
        // A lone "#" ends the section only when the line after it is a "#" with text; other
        // comments inside the section are passed over.
        const bool nextHeading = line == "#" && i + 1 < LineCount()
            && QByteArrayView(Line(i + 1)).trimmed().startsWith('#')
            && !QByteArrayView(Line(i + 1)).trimmed().sliced(1).trimmed().isEmpty();
        if (nextHeading)
            break;
        if (!MameIniLineName(Line(i)).isEmpty())
            insertAt = i + 1;
    }
    InsertLine(insertAt, text);
}

void MameOptionFile::RemoveLines(int index, int count)
{
    if (index < 0 || count <= 0 || index >= LineCount())
        return;
    lines_.erase(lines_.begin() + index, lines_.begin() + qMin(LineCount(), index + count));
}
