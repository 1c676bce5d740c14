/*
 * Maps a scope to a parameter file, reads and writes that file's one value, and finds a machine's
 * section in long slots or media lists. For parameters, the relative name is worked out first and
 * the path made from it goes to the read, save or delete function. For lists, SlotsMediaListFiles
 * keeps parsed files by path, and each SlotsMediaList holds the whole text with an index of
 * machine starts, so a lookup decodes only the lines it returns. The cache is the only state that
 * lasts between calls.
 */
#include "arcade/CustomParametersFiles.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "core/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString CustomParametersScopeLabel(int scope)
{
    switch (scope) {
    case CustomParametersGame: return QStringLiteral("Game");
    case CustomParametersParentGame: return QStringLiteral("Parent Game");
    case CustomParametersSoftwareList: return QStringLiteral("Software List");
    case CustomParametersMachine: return QStringLiteral("MAME Machine");
    default: return QString();
    }
}

QString CustomParametersScopeName(int scope, const QString &setName, const QString &parent,
                                  const QString &softwareList, const QString &machine)
{
    switch (scope) {
    case CustomParametersGame: return setName;
    case CustomParametersParentGame: return parent;
    case CustomParametersSoftwareList: return softwareList;
    // A machine counts only for a software-list game; without a list this scope gives nothing even
    // when a machine name is passed.
    case CustomParametersMachine: return softwareList.isEmpty() ? QString() : machine;
    default: return QString();
    }
}

QString CustomParametersRelativeName(int scope, const QString &setName, const QString &parent,
                                     const QString &softwareList, const QString &machine)
{
    const QString name = CustomParametersScopeName(scope, setName, parent, softwareList, machine);
    // The check comes before the name is joined into a path, so a separator inside a name cannot
    // lead to another folder.
    if (name.isEmpty() || !IsSafeName(name))
        return QString();
    // Machine files lie directly in the parameters folder because they do not depend on the list.
    // With set "a", list "b" and machine "c", the game scope gives "b/a.txt", the list scope
    // "b/b.txt" and the machine scope "c.txt".
    if (softwareList.isEmpty() || scope == CustomParametersMachine)
        return name + QStringLiteral(".txt");
    if (!IsSafeName(softwareList))
        return QString();
    return softwareList + QLatin1Char('/') + name + QStringLiteral(".txt");
}

QString ReadCustomParamsValue(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QString();
    const OwnFileContent content = ReadOwnFile(path);
    if (!content.Data)
        return QString();
    const QString text = DecodeText(*content.Data);
    for (const QString &line : SplitTextLines(text)) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // Only the first "=" ends the key, so parameters that contain "=" themselves come back
        // whole.
        if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("custom_params"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool SaveCustomParametersFile(const QString &path, const QString &text, QString *error)
{
    // An empty text returns before the path is looked at, so an existing file keeps its old value.
    // Clearing a value is done with DeleteCustomParametersFile.
    const QString value = text.trimmed();
    if (value.isEmpty())
        return true;
    const QFileInfo info(path);
    // The owner's write bit is the file's read-only mark (the super-user could write anyway).
    if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable())) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". The file is read-only.").arg(path);
        return false;
    }
    if (!ForceFileFolder(path)) {
        if (error)
            *error = QStringLiteral("Cannot create folder \"%1\".").arg(info.absolutePath());
        return false;
    }
    const QByteArray line = QByteArrayLiteral("custom_params=") + value.toUtf8() + QByteArrayLiteral("\r\n");
    return WriteFileAtomically(path, line, error);
}

bool DeleteCustomParametersFile(const QString &path, QString *error)
{
    // A file that is already gone counts as deleted, so a repeated call succeeds.
    if (!QFileInfo(path).isFile())
        return true;
    const FileWriteResult removed = RemoveFileUnderLinkRule(path);
    if (!removed && error)
        *error = removed.errorText;
    return removed.ok;
}

namespace {

// True when the line begins with the text, letters compared without regard to case.
bool StartsWithIgnoringCase(QByteArrayView line, QByteArrayView start)
{
    // The size test comes first because a view has no closing zero: comparing a shorter line would
    // read into the text behind it.
    return line.size() >= start.size() && qstrnicmp(line.data(), start.data(), size_t(start.size())) == 0;
}

}   // namespace

// Indexes the text in one pass. The splitter must run over text_ and not over the parameter, since
// the offsets are counted from text_'s own start. Offsets, unlike pointers, stay right when the
// object is copied or moved into the cache.
SlotsMediaList::SlotsMediaList(const QByteArray &text) : text_(text)
{
    LineSplitter lines(text_);
    QByteArrayView line;
    for (int index = 0; lines.Next(line); ++index) {
        if (index == 0)
            title_ = DecodeText(line);
        // A machine's first line: its name, then a blank; the rule line and indented lines are none.
        if (index < 2 || line.isEmpty() || line.front() == ' ')
            continue;
        const qsizetype blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        const QByteArray name = line.first(blank).toByteArray().toLower();
        // The first line wins. A media list repeats the machine name on later lines, and these
        // must not move the start of the section.
        if (!heads_.contains(name))
            heads_.insert(name, qsizetype(line.data() - text_.constData()));
    }
}

SlotsMediaSection SlotsMediaList::Section(const QString &machine, bool media) const
{
    SlotsMediaSection section;
    if (text_.isEmpty() || machine.isEmpty())
        return section;
    // The title is filled in before the lookup, so a caller still gets it when the machine is not
    // listed.
    section.title = title_;
    const auto head = heads_.constFind(machine.toUtf8().toLower());
    if (head == heads_.cend())
        return section;
    // The closing blank keeps a longer name out: "abc " does not match a line that begins with
    // "abcd ".
    const QByteArray start = machine.toUtf8() + ' ';
    const QByteArrayView rest = QByteArrayView(text_).sliced(*head);
    LineSplitter lines(rest);
    QByteArrayView line;
    // The head line is taken without a test, because in a slots list it is not indented and would
    // end the section at once.
    lines.Next(line);
    section.lines << DecodeText(line);
    while (lines.Next(line)) {
        // The empty test must stay in front, since front() may not be called on an empty view. The
        // first line that does not belong ends the walk.
        const bool belongs = line.isEmpty() || (media ? StartsWithIgnoringCase(line, start) : line.front() == ' ');
        if (!belongs)
            break;
        section.lines << DecodeText(line);
    }
    return section;
}

// The result refers to an entry of the hash or to the shared empty list. Use it before the next
// call, which may add or remove entries and so make the reference invalid.
const SlotsMediaList &SlotsMediaListFiles::List(const QString &path)
{
    static const SlotsMediaList none;
    const QFileInfo info(path);
    // What was read before counts only while the file is still one the program may read.
    if (path.isEmpty() || !info.isFile() || !ReachableForReading(path)) {
        files_.remove(path);
        return none;
    }
    // A new entry starts with size -1, which no file has, so the first call for a path does read
    // the file.
    Entry &entry = files_[path];
    if (entry.Size != info.size() || entry.Modified != info.lastModified()) {
        const OwnFileContent content = ReadOwnFile(path);
        if (!content.Data) {
            // Dropping the entry makes the next call try again instead of serving older content;
            // "entry" must not be used after this.
            files_.remove(path);
            return none;
        }
        entry.Size = info.size();
        entry.Modified = info.lastModified();
        entry.List = SlotsMediaList(*content.Data);
    }
    return entry.List;
}

SlotsMediaListFiles &SharedSlotsMediaListFiles()
{
    static SlotsMediaListFiles files;
    return files;
}

QString CustomParametersRateText(const QString &rate, bool largeScreen)
{
    if (rate.isEmpty())
        return QString();
    bool number = false;
    const double hz = rate.toDouble(&number);
    if (largeScreen || !number)
        return rate + QStringLiteral(" Hz");
    return QString::number(hz, 'f', 2) + QStringLiteral(" Hz");
}

QStringList SlotsMediaCommandArguments(const QString &machine, const QString &typed)
{
    // Only the typed text is lowered, not the machine word. Typing "-Ramsize 2M" for "abc" gives:
    // abc -ramsize 2m -listslots.
    const QString text = typed.trimmed().toLower();
    QStringList args{machine};
    if (text.isEmpty())
        return args << QStringLiteral("-listslots");
    args << SplitCommandLine(text);
    if (!text.contains(QLatin1String("-listslots")) && !text.contains(QLatin1String("-listmedia")))
        args << QStringLiteral("-listslots");
    return args;
}
