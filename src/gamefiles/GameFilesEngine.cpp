#include "gamefiles/GameFilesEngine.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *MediaIds[] = {"cart", "disc", "flop", "cass", "hard", "quick"};

// Why an action failed: for a refusal of the link rule the sentence that names the link, as noted
// for a path the action took (its source or its target) or a folder above one (which the failing
// step may have been making); otherwise the system's words for the code. The refusal stays noted:
// the main window names the file once the tool has closed, with whatever else was refused.
QString FailureText(int code, const QStringList &paths)
{
    if (code != EPERM)
        return SysErrorMessageW(code);
    for (const QString &path : paths) {
        QString place = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        for (;;) {
            if (const QString reason = RefusedLinkWriteReason(place); !reason.isEmpty())
                return reason;
            const QString parent = QFileInfo(place).path();
            if (parent == place)
                break;
            place = parent;
        }
    }
    for (const QString &path : paths)
        if (const QString now = LinkRuleRefusal(path); !now.isEmpty())
            return now;
    return SysErrorMessageW(code);
}

// "[Error n: message] action"; `paths` are the files or folders the failing step acted on. A number
// of the program's own (a named pipe where a file was to be) is no system's: "[Error: message]".
QString ErrorLine(int code, const QString &action, const QStringList &paths = {})
{
    QString message = FailureText(code, paths);
    while (!message.isEmpty() && (message.back().isSpace() || message.back() == u'.'))
        message.chop(1);
    message.replace(QLatin1String("\r"), QString()).replace(QLatin1String("\n"), QString());
    const QString number = NotRegularFileText(code).isEmpty() ? u' ' + QString::number(code) : QString();
    return QStringLiteral("[Error%1: %2] ").arg(number, message) + action;
}

GameFileActionResult Failed(int code, const QString &action, const QStringList &paths = {})
{
    GameFileActionResult r;
    r.Code = code;
    r.LogLine = ErrorLine(code, action, paths);
    return r;
}

// A copy refused because its partial copy could not be recorded says so first: the target is not
// at fault, the program folder is.
GameFileActionResult CopyFailed(int code, const QString &action, const QStringList &paths)
{
    GameFileActionResult failure = Failed(code, action, paths);
    const PartialCopyRecordFailure record = TakePartialCopyRecordFailure();
    if (record.Code != 0)
        failure.LogLine = ErrorLine(record.Code, QStringLiteral("record the partial copy in ") + record.ListFile, {record.ListFile})
                          + u'\n' + failure.LogLine;
    return failure;
}

// What a set's folder holds that is no file (a named pipe, a socket, a device): it is never opened,
// so it is not copied; its path and the number that says why.
struct LeftOutMember {
    QString Path;
    int Code = 0;
};

GameFileActionResult Done()
{
    GameFileActionResult r;
    r.Done = true;
    return r;
}

// Done, with a line for each member of the set's folder `source` that stays behind ("copy" or
// "move", each to its place under `target`).
GameFileActionResult DoneLeavingOut(const std::vector<LeftOutMember> &leftOut, const QString &source, const QString &target,
                                    const char *word)
{
    GameFileActionResult r = Done();
    const QDir from(source);
    for (const LeftOutMember &member : leftOut)
        r.LeftOut << ErrorLine(member.Code, member.Path + u' ' + QLatin1String(word) + QStringLiteral(" to ")
                                                + AppendBackslash(target) + from.relativeFilePath(member.Path));
    return r;
}

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

bool Exists(const QString &path, struct stat *st = nullptr)
{
    struct stat local {};
    return lstat(Native(path).constData(), st ? st : &local) == 0;
}

// Removes a file, a link, or a folder with everything in it; links are removed, never followed,
// and nothing is removed behind a link on the way that does not count.
int RemovePath(const QString &path)
{
    struct stat st {};
    if (lstat(Native(path).constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        const FileWriteResult removed = RemoveFileUnderLinkRule(path);
        return removed ? 0 : removed.errorCode;
    }
    if (RemoveFolderUnderLinkRule(path))
        return 0;
    return LinkRuleRefusal(path).isEmpty() ? ENOTEMPTY : EPERM;
}

// Removes what a folder holds but the paths in `keep` (and the folders on their way), links
// neither followed nor kept; the folder itself stays.
int RemoveFolderExcept(const QString &folder, const QStringList &keep)
{
    int first = 0;
    const auto entries = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(entries)) {
        const QString path = entry.filePath();
        if (keep.contains(path))
            continue;
        const bool holdsKept = entry.isDir() && !entry.isSymLink()
                               && std::any_of(keep.begin(), keep.end(), [&path](const QString &k) { return k.startsWith(path + u'/'); });
        const int e = holdsKept ? RemoveFolderExcept(path, keep) : RemovePath(path);
        if (first == 0)
            first = e;
    }
    return first;
}

bool IsArchive(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive);
}

// The same file reached through two paths (or the very same path).
bool SameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (stat(Native(a).constData(), &sa) != 0 || stat(Native(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

CopyCheck CheckFor(const QString &path)
{
    // An archive's bytes are checked too: a set that copies short but whole-sized is worthless.
    return IsArchive(path) ? CopyCheck::SizeAndCrc32 : CopyCheck::Size;
}

// The number a member of a set's folder is left out with, 0 for a file or a folder to copy.
int LeftOutCode(const QString &path)
{
    struct stat st {};
    if (lstat(Native(path).constData(), &st) != 0)
        return 0;   // gone meanwhile: the copy says so
    const int code = NotRegularFileError(st.st_mode);
    return NotRegularFileText(code).isEmpty() ? 0 : code;
}

// A set kept as a folder: every file copied checked into a temporary folder that is renamed
// onto the target at the end. Links inside are not followed; what is no file is left out.
int CopyFolderChecked(const QString &source, const QString &target, std::vector<LeftOutMember> &leftOut)
{
    if (const int refused = CheckFolderUnderLinkRule(target); refused != 0)
        return refused;
    QString temp;
    if (const int made = CreatePartialCopyFolder(QFileInfo(target).absolutePath(), temp); made != 0)
        return made;
    const QDir dir(source);
    int e = 0;
    const auto entries = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : dir.entryInfoList(entries)) {
        if (entry.isSymLink())
            continue;
        const QString to = temp + u'/' + entry.fileName();
        if (entry.isDir()) {
            e = CopyFolderChecked(entry.filePath(), to, leftOut);
        } else if (const int code = LeftOutCode(entry.filePath()); code != 0) {
            leftOut.push_back({entry.filePath(), code});
            continue;
        } else {
            e = CopyFileChecked(entry.filePath(), to, CheckFor(entry.filePath()));
        }
        if (e != 0)
            break;
    }
    if (e == 0 && Exists(target))
        e = RemovePath(target);
    if (e == 0)
        e = RenameUnderLinkRule(temp, target);
    if (e != 0)
        RemovePath(temp);
    if (!Exists(temp))
        ForgetPartialCopy(temp);   // renamed or removed; one still there is tidied up later
    return e;
}

// Removes the folders a failed copy made, deepest first, as long as they are empty; a link put in
// the place of one of them (or on the way) is neither followed nor removed.
void RemoveCreatedFolders(const QString &folder, const QString &created)
{
    if (created.isEmpty())
        return;
    QString path = QDir::cleanPath(folder);
    const QString top = QDir::cleanPath(created);
    while (path.startsWith(top) && RemoveEmptyFolderUnderLinkRule(path) == 0 && path != top)
        path = QFileInfo(path).absolutePath();
}

// The common start of a copy and a move: the source exists, the folder is made, the target is
// neither the source nor (without overwriting) an existing file.
bool Prepare(const QString &path, const QString &targetFolder, bool overwrite, const char *word, QString &target,
             QString &created, GameFileActionResult &failure)
{
    if (!Exists(path)) {
        failure = Failed(ENOENT, QLatin1String(word) + u' ' + path);
        return false;
    }
    const QString folder = AppendBackslash(targetFolder);
    target = folder + QFileInfo(path).fileName();
    const QString action = path + u' ' + QLatin1String(word) + QStringLiteral(" to ") + target;
    created.clear();
    if (const int made = MakeMissingFoldersUnderLinkRule(folder, &created); made != 0) {
        failure = Failed(made, action, {target});
        failure.LogLine = ErrorLine(failure.Code, QStringLiteral("create folder ") + folder, {folder}) + u'\n' + failure.LogLine;
        return false;
    }
    if (SameFile(path, target)) {
        failure = Failed(EINVAL, action);
        return false;
    }
    if (!overwrite && Exists(target)) {
        failure = Failed(EEXIST, action);
        return false;
    }
    return true;
}

// A set kept as a folder, or a link to one (whose files are what a copy takes).
bool IsFolderSet(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool IsLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

}   // namespace

QString GameFilesOperationWord(GameFilesOperation operation)
{
    switch (operation) {
    case GameFilesOperation::Copy: return QStringLiteral("Copy");
    case GameFilesOperation::Move: return QStringLiteral("Move");
    default: return QStringLiteral("Delete");
    }
}

QString GameFileSystemFolderName(const QString &systemName)
{
    // "Atari 400/800/XL" is one system: its name makes one folder, as its games-list file name does.
    QString name = systemName;
    name.replace(u'/', u'-').replace(u'\\', u'-');
    return name;
}

QString GameFileTargetFolder(const QString &destination, const GameFileTarget &target, bool addSystemFolder)
{
    QString folder = AppendBackslash(destination);
    if (addSystemFolder && !target.SystemFolder.isEmpty())
        folder += GameFileSystemFolderName(target.SystemFolder) + u'/';
    if (target.Console) {
        if (target.MediaKind >= 1 && target.MediaKind <= 6)
            folder += QLatin1String(MediaIds[target.MediaKind - 1]) + u'/';
        return folder;
    }
    if (!target.SoftwareList.isEmpty())
        folder += target.SoftwareList + u'/';
    if (target.Chd)
        folder += QStringLiteral("chd_files/");
    return folder;
}

GameFileActionResult DeleteGameFile(const QString &path)
{
    // A link goes as a link: what it points to is never entered.
    const int e = RemovePath(path);
    return e == 0 ? Done() : Failed(e, QStringLiteral("delete ") + path, {path});
}

GameFileActionResult CopyGameFile(const QString &path, const QString &targetFolder, bool overwrite)
{
    QString target, created;
    GameFileActionResult failure;
    if (!Prepare(path, targetFolder, overwrite, "copy", target, created, failure))
        return failure;
    // A linked set's files are copied: the copy is a real folder.
    std::vector<LeftOutMember> leftOut;
    const int e = IsFolderSet(path) ? CopyFolderChecked(path, target, leftOut) : CopyFileChecked(path, target, CheckFor(path));
    if (e == 0)
        return DoneLeavingOut(leftOut, path, target, "copy");
    RemoveCreatedFolders(AppendBackslash(targetFolder), created);
    return CopyFailed(e, path + QStringLiteral(" copy to ") + target, {target});
}

GameFileActionResult MoveGameFile(const QString &path, const QString &targetFolder, bool overwrite)
{
    QString target, created;
    GameFileActionResult failure;
    if (!Prepare(path, targetFolder, overwrite, "move", target, created, failure))
        return failure;
    const QString action = path + QStringLiteral(" move to ") + target;
    auto failed = [&](int e) {
        RemoveCreatedFolders(AppendBackslash(targetFolder), created);
        return CopyFailed(e, action, {path, target});
    };
    int e = 0;
    if (!IsFolderSet(path)) {
        e = MoveFileChecked(path, target, CheckFor(path));
        return e == 0 ? Done() : failed(e);
    }
    // A link to a set's folder: its files go to the target and the link leaves the ROM folder;
    // the files it points to stay where they are (renaming the link could break it).
    std::vector<LeftOutMember> leftOut;
    if (IsLink(path)) {
        e = CopyFolderChecked(path, target, leftOut);
        if (e != 0)
            return failed(e);
        e = RemovePath(path);
        return e == 0 ? DoneLeavingOut(leftOut, path, target, "move") : Failed(e, action, {path});
    }
    // On one file system the folder is renamed whole, with what it holds that is no file.
    e = RenamePath(path, target);
    if (e == 0)
        return Done();
    if (e != EXDEV)
        return failed(e);
    e = CopyFolderChecked(path, target, leftOut);
    if (e != 0)
        return failed(e);
    // A folder that is only partly gone keeps its complete copy; what the copy left out stays in it.
    QStringList kept;
    for (const LeftOutMember &member : leftOut)
        kept << member.Path;
    e = kept.isEmpty() ? RemovePath(path) : RemoveFolderExcept(path, kept);
    return e == 0 ? DoneLeavingOut(leftOut, path, target, "move") : Failed(e, action, {path});
}

GameFilesRunLog::GameFilesRunLog(GameFilesOperation operation, QString caption, bool overwrite)
    : operation_(operation), caption_(std::move(caption)), overwrite_(overwrite)
{
}

void GameFilesRunLog::AddError(const QString &line)
{
    if (lines_.isEmpty()) {
        lines_ << QStringLiteral("Operation errors [") + caption_ + u']';
        if (operation_ != GameFilesOperation::Delete)
            lines_ << (overwrite_ ? QStringLiteral("Overwrite files enabled.") : QStringLiteral("Overwrite files disabled."));
        lines_ << QString();
    }
    lines_ << line.split(u'\n');
    ++errors_;
}

QString GameFilesRunLog::Text() const
{
    QStringList out = lines_;
    if (errors_ > 0 && !out.isEmpty())
        out[0] = QString::number(errors_) + u' ' + out[0];
    return out.join(u'\n');
}

QString GameFilesRunLog::ResultText(bool cancelled) const
{
    return (cancelled ? QStringLiteral("Operation canceled by user! ") : QStringLiteral("Operation finished! "))
           + (errors_ == 0 ? QStringLiteral("No errors. ") : QStringLiteral("Failed to process one or more files. "));
}

namespace {

QString OptionsSection(GameFilesOperation operation)
{
    return operation == GameFilesOperation::Delete ? QStringLiteral("DeleteFiles") : QStringLiteral("CopyMoveFiles");
}

}   // namespace

GameFileToolOptions DefaultGameFileToolOptions(GameFilesOperation operation)
{
    GameFileToolOptions o;
    o.Chd = operation != GameFilesOperation::Delete;
    return o;
}

void LoadGameFileToolOptions(GameFileToolOptions &options, GameFilesOperation operation, const QString &iniFile,
                             QStringList *outOfRange)
{
    if (!QFileInfo(iniFile).isFile())
        return;
    const IniFile ini(iniFile);
    const QString section = OptionsSection(operation);
    auto read = [&](const char *key, bool &value) {
        value = ReadFlagInRange(ini, section, QLatin1String(key), value, outOfRange);
    };
    read("ROM_AlwaysSelect", options.Rom);
    read("CHD_AlwaysSelect", options.Chd);
    if (operation == GameFilesOperation::Delete) {
        read("CFG_AlwaysSelect", options.Cfg);
        read("DeleteGameFromGamesList", options.DeleteGameFromGamesList);
        read("DeleteGameFileFromDisk", options.DeleteGameFileFromDisk);
    } else {
        options.DestinationFolder = ini.ReadString(section, QStringLiteral("DestinationFolder"), options.DestinationFolder);
        read("OverwriteFiles", options.OverwriteFiles);
        read("AddSystemFolder", options.AddSystemFolder);
    }
}

bool SaveGameFileToolOptions(const GameFileToolOptions &options, GameFilesOperation operation, const QString &iniFile,
                             QString *error)
{
    if (!QFileInfo(iniFile).isFile() || IniFile::IsReadOnly(iniFile))
        return false;
    IniFile ini(iniFile);
    const QString del = QStringLiteral("DeleteFiles");
    if (ini.ValueExists(del, QStringLiteral("DeleteROM_AlwaysSelect")))
        for (const char *old : {"DeleteROM_AlwaysSelect", "DeleteCHD_AlwaysSelect", "DeleteCFG_AlwaysSelect"})
            ini.DeleteKey(del, QLatin1String(old));
    const QString section = OptionsSection(operation);
    ini.WriteBool(section, QStringLiteral("ROM_AlwaysSelect"), options.Rom);
    ini.WriteBool(section, QStringLiteral("CHD_AlwaysSelect"), options.Chd);
    if (operation == GameFilesOperation::Delete) {
        ini.WriteBool(section, QStringLiteral("CFG_AlwaysSelect"), options.Cfg);
        ini.WriteBool(section, QStringLiteral("DeleteGameFromGamesList"), options.DeleteGameFromGamesList);
        ini.WriteBool(section, QStringLiteral("DeleteGameFileFromDisk"), options.DeleteGameFileFromDisk);
    } else {
        ini.WriteString(section, QStringLiteral("DestinationFolder"), options.DestinationFolder);
        ini.WriteBool(section, QStringLiteral("OverwriteFiles"), options.OverwriteFiles);
        ini.WriteBool(section, QStringLiteral("AddSystemFolder"), options.AddSystemFolder);
    }
    return ini.UpdateFile(error);
}
