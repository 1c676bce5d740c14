#include "catalogue/FavoritesProfiles.h"

#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/FileStreams.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace {

const QString TitleKey = QStringLiteral("favorite_title");

bool IsTitleLine(const QString &line)
{
    return line.startsWith(TitleKey, Qt::CaseInsensitive) && line.size() > TitleKey.size()
           && line.at(TitleKey.size()) == QLatin1Char('=');
}

bool HasControlBytes(QByteArrayView line)
{
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F)
            return true;
    }
    return false;
}

QString BaseName(const QString &fileName) { return QFileInfo(fileName).completeBaseName(); }

// A profile being renamed has its old file name with this ending; no listing of profiles shows it.
const QString RenamingEnd = QStringLiteral(".rename");
constexpr auto ProfileEntries = QDir::Files | QDir::Hidden | QDir::System;

// The name of the profile that is the same file as `name` (a second name a link gave it), if any.
QString OtherNameOfFile(const QString &dir, const QString &name)
{
    struct stat file;
    if (::lstat(QFile::encodeName(dir + name).constData(), &file) != 0 || file.st_nlink < 2)
        return {};
    for (const QString &other : OwnFolderEntries(dir, {QStringLiteral("*.txt")}, ProfileEntries)) {
        struct stat st;
        if (other != name && ::lstat(QFile::encodeName(dir + other).constData(), &st) == 0 && st.st_dev == file.st_dev
            && st.st_ino == file.st_ino)
            return other;
    }
    return {};
}

bool WriteLines(const QString &path, const QStringList &lines, QString *error = nullptr)
{
    if (IsReadOnlyFileW(path)) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". The file is read-only.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ForceFileFolder(path);
    QByteArray text;
    // A first entry that itself begins with U+FEFF would be read back as the file's byte-order
    // mark and lose it: a mark of the file's own goes first.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        text += kUtf8ByteOrderMark.toByteArray();
    for (const QString &line : lines) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return WriteFileAtomically(path, text, error);
}

}   // namespace

QString FavoriteEntryLine(const GameRecord &game)
{
    if (game.GameKind == 1)
        return QStringLiteral("%1 %2 <file>").arg(uint(game.ConsoleSystem), 3, 10, QLatin1Char('0')).arg(uint(game.MediaKind))
               + game.SetName;
    QString line;
    if (!game.SoftwareList.isEmpty())
        line = game.SoftwareList + QLatin1Char('\\');
    return line + game.SetName + QLatin1Char('=') + ArcadeSystemKey(game.ArcadeSystem, true);
}

void FavoriteEntryKey(const GameRecord &game, QString &key)
{
    key.resize(0);
    if (game.GameKind == 1) {
        char head[24];
        const int n = std::snprintf(head, sizeof head, "%03u %u <file>", unsigned(game.ConsoleSystem), unsigned(game.MediaKind));
        key.append(QLatin1StringView(head, n));
        key.append(game.SetName);
    } else {
        if (!game.SoftwareList.isEmpty()) {
            key.append(game.SoftwareList);
            key.append(QLatin1Char('\\'));
        }
        key.append(game.SetName);
        key.append(QLatin1Char('='));
        static const std::array<QString, ArcadeSystemCount> systemKeys = [] {
            std::array<QString, ArcadeSystemCount> keys;
            for (int system = 0; system < ArcadeSystemCount; ++system)
                keys[size_t(system)] = ArcadeSystemKey(system, true);
            return keys;
        }();
        if (game.ArcadeSystem < ArcadeSystemCount)
            key.append(systemKeys[size_t(game.ArcadeSystem)]);
    }
    // Lower case in place; text beyond ASCII takes the full rule.
    for (QChar &c : key) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            key = std::move(key).toLower();
            return;
        }
        if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t(u + 32));
    }
}

bool FavoritesFile::Load(const QString &path, bool titled)
{
    path_ = path;
    titled_ = titled;
    lines_.clear();
    skipped_ = 0;
    badCopy_.clear();
    const OwnFileContent read = ReadOwnFile(path);
    loadError_ = read.Error;
    loadErrorText_ = read.ErrorText;
    exists_ = read.Data.has_value();
    if (exists_) {
        const QByteArray &data = *read.Data;
        LineSplitter splitter(QByteArrayView(data).sliced(data.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0));
        QByteArrayView line;
        while (splitter.Next(line)) {
            if (HasControlBytes(line)) {
                ++skipped_;
                continue;
            }
            lines_.append(DecodeText(line));
        }
        // A last line break leaves no empty line behind; blank lines inside are kept as written.
    }
    Rebuild();
    return exists_;
}

void FavoritesFile::Rebuild()
{
    keys_.clear();
    keys_.reserve(lines_.size());
    titleLine_ = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        if (titled_ && titleLine_ < 0 && IsTitleLine(lines_[i])) {
            titleLine_ = i;
            continue;
        }
        keys_.insert(FavoriteLineKey(lines_[i]));
    }
}

QString FavoritesFile::Title() const
{
    if (titleLine_ >= 0) {
        const QString value = lines_[titleLine_].mid(TitleKey.size() + 1).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return BaseName(path_);
}

bool FavoritesFile::Add(const QString &line)
{
    const QString key = FavoriteLineKey(line);
    if (line.isEmpty() || keys_.contains(key))
        return false;
    lines_.append(line);
    keys_.insert(key);
    return true;
}

bool FavoritesFile::Remove(const QString &line)
{
    const QString key = FavoriteLineKey(line);
    if (!keys_.contains(key))
        return false;
    for (int i = 0; i < lines_.size(); ++i) {
        if (i != titleLine_ && FavoriteLineKey(lines_[i]) == key) {
            lines_.removeAt(i);
            Rebuild();
            return true;
        }
    }
    return false;
}

void FavoritesFile::SetTitle(const QString &title)
{
    const QString line = TitleKey + QLatin1Char('=') + title;
    if (titleLine_ >= 0)
        lines_[titleLine_] = line;
    else
        lines_.prepend(line);
    titled_ = true;
    Rebuild();
}

void FavoritesFile::ClearGames()
{
    const QString title = titled_ ? Title() : QString();
    lines_.clear();
    if (titled_)
        lines_.append(TitleKey + QLatin1Char('=') + title);
    Rebuild();
}

bool FavoritesFile::Save(QString *error)
{
    // A file that is there but was not read is never replaced by the lines added since.
    if (loadError_ != 0 && loadError_ != ENOENT) {
        if (error)
            *error = loadErrorText_;
        return false;
    }
    if (skipped_ > 0 && badCopy_.isEmpty() && QFileInfo::exists(path_)) {
        // The damaged original is kept as it was before the lines read from it replace it.
        const QString bad = path_ + QStringLiteral(".bad");
        if (!CopyFileAtomically(path_, bad)) {
            if (error)
                *error = QStringLiteral("Cannot write file \"%1\".").arg(QDir::toNativeSeparators(bad));
            return false;
        }
        badCopy_ = bad;
    }
    if (!WriteLines(path_, lines_, error))
        return false;
    exists_ = true;
    loadError_ = 0;
    return true;
}

QString GetFavoritesProfileTitle(const QString &folder, const QString &fileName)
{
    if (IsDefaultFavoritesFile(fileName))
        return QStringLiteral("Default");
    FavoritesFile profile;
    profile.Load(AppendBackslash(folder) + fileName, true);
    return profile.Title();
}

QStringList ListFavoritesProfiles(const QString &folder)
{
    SettleCutProfileRenames(folder);
    QStringList names = OwnFolderEntries(folder, {QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
    names.removeDuplicates();
    return names;
}

void SettleCutProfileRenames(const QString &folder)
{
    const QString dir = AppendBackslash(folder);
    const QStringList cut = OwnFolderEntries(dir, {QStringLiteral("*.txt") + RenamingEnd}, ProfileEntries);
    if (cut.isEmpty())
        return;
    // A rename under way in another copy is not one a kill cut short. Where the file system keeps
    // no locks, a profile under two names is left so (it is listed once, under the one that ends in
    // ".txt", and a rename of it says why it fails): removing either name could meet such a copy
    // removing the other.
    const FolderInUseLock inUse(dir);
    if (inUse.GetState() == FolderInUseLock::State::HeldElsewhere)
        return;
    const bool locked = inUse.GetState() == FolderInUseLock::State::Held;
    for (const QString &between : cut) {
        const QString old = between.chopped(RenamingEnd.size());
        const QString twin = OtherNameOfFile(dir, between);
        if (!twin.isEmpty() && !locked)
            continue;
        if (twin == old) {
            RemoveFileUnderLinkRule(dir + between);   // cut before its old name went
            continue;
        }
        if (!twin.isEmpty() && !RemoveFileUnderLinkRule(dir + twin))
            continue;   // cut as it got its new name, which it gives up
        if (RenameUnderLinkRule(dir + between, dir + old, false) != EEXIST)
            continue;
        // Its old name has been taken since (a rename cut short by an older version, then a new
        // profile of that name): it comes back under a free name.
        const QString stem = BaseName(old);
        for (int n = 1; n <= 1000; ++n)
            if (RenameUnderLinkRule(dir + between, dir + stem + QString::number(n) + QStringLiteral(".txt"), false) != EEXIST)
                break;
    }
}

bool RepairProfileTitle(const QString &folder, const QString &fileName)
{
    if (IsDefaultFavoritesFile(fileName))
        return false;
    FavoritesFile profile;
    if (!profile.Load(AppendBackslash(folder) + fileName, true) || profile.HasTitleLine())
        return false;
    profile.SetTitle(BaseName(fileName));
    return profile.Save();
}

QString CreateFavoritesProfile(const QString &folder, const QString &source)
{
    const QString dir = AppendBackslash(folder);
    const QString base = source.isEmpty() ? QStringLiteral("favorites") : source;
    if (!QFileInfo::exists(dir + base + QStringLiteral(".txt"))) {
        if (!WriteFileAtomically(dir + base + QStringLiteral(".txt"), QByteArrayView(), nullptr))
            return QString();
        return base + QStringLiteral(".txt");
    }
    for (int n = 1; n <= 1000; ++n) {
        const QString name = base + QString::number(n) + QStringLiteral(".txt");
        if (QFileInfo::exists(dir + name))
            continue;
        FavoritesFile profile;
        profile.Load(dir + name, true);   // missing: starts empty
        if (!source.isEmpty()) {
            FavoritesFile copy;
            copy.Load(dir + source + QStringLiteral(".txt"), true);
            const QStringList &lines = copy.Lines();
            for (int i = 0; i < lines.size(); ++i)
                if (i != copy.TitleLineIndex())
                    profile.Add(lines[i]);
        }
        profile.SetTitle(base + QString::number(n));
        return profile.Save() ? name : QString();
    }
    return QString();
}

QString ProfileFileNameFor(const QString &typed)
{
    const QString name = typed.trimmed();
    if (!IsSafeName(name) || name.contains(QLatin1Char('\\')))
        return QString();
    const QString stem = RemoveFileExtW(name);
    if (stem.isEmpty() || stem == QLatin1String("."))
        return QString();
    return stem + QStringLiteral(".txt");
}

bool IsProfileNameFree(const QStringList &listed, const QString &oldName, const QString &newName)
{
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &name : listed)
        if (name.compare(newName, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool RenameProfileFile(const QString &folder, const QString &from, const QString &to, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!IsSafeName(from) || !IsSafeName(to))
        return fail(SysErrorMessageW(EINVAL));
    const QString dir = AppendBackslash(folder);
    if (from == to)
        return true;
    // No other copy settles the profiles meanwhile: it would take this rename for one cut short.
    const FolderInUseLock inUse(dir);
    if (inUse.GetState() == FolderInUseLock::State::HeldElsewhere)
        return fail(QStringLiteral("Another running copy of the program is renaming a profile in this folder. Try again once it is done."));
    // Through a name of its own, the old name with RenamingEnd (a change of case needs one on a
    // file system that ignores case): whatever a kill leaves, that name tells which name was the
    // old one, so the next look at the profiles puts it back. Neither step replaces a file.
    const QString between = dir + from + RenamingEnd;
    if (const int code = RenameUnderLinkRule(dir + from, between, false); code != 0) {
        // Where the file system keeps no locks, a cut rename's second name is left (see
        // SettleCutProfileRenames), and stands in the way of every rename of the profile.
        const QString twin = code == EEXIST ? OtherNameOfFile(dir, from + RenamingEnd) : QString();
        if (twin.isEmpty())
            return fail(SysErrorMessageW(code));
        const QString shown = QDir::toNativeSeparators(between);
        return fail(QStringLiteral("\"%1\" is a second name of \"%2\", left by a rename that was cut short. The file system "
                                   "of this folder keeps no locks, so the program cannot tell it from a rename that another "
                                   "running copy has under way, and leaves it. Delete \"%1\" (\"%2\" keeps its games) and "
                                   "try again.")
                        .arg(shown, twin));
    }
    const int code = RenameUnderLinkRule(between, dir + to, false);
    if (code == 0)
        return true;
    RenameUnderLinkRule(between, dir + from, false);
    return fail(SysErrorMessageW(code));
}

FavoriteImpurity ParseFavoriteEntry(const QString &line)
{
    static const QRegularExpression console(QStringLiteral("^(\\d{3,}) (\\d+) <file>(.*)$"));
    FavoriteImpurity entry;
    entry.Line = line;
    if (const QRegularExpressionMatch m = console.match(line); m.hasMatch()) {
        entry.Console = true;
        entry.System = m.captured(1).toInt();
        entry.Media = m.captured(2).toInt();
        entry.Name = m.captured(3);
        return entry;
    }
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    entry.Name = eq >= 0 ? line.first(eq) : line;
    entry.System = eq >= 0 ? ArcadeSystemFromKey(line.mid(eq + 1).trimmed()) : -1;
    if (entry.System == 0)
        entry.System = -1;
    return entry;
}

std::vector<FavoriteImpurity> FindFavoriteImpurities(const FavoritesFile &profile, const QSet<QString> &valid)
{
    std::vector<FavoriteImpurity> found;
    const QStringList &lines = profile.Lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (i == profile.TitleLineIndex() || line.trimmed().isEmpty())
            continue;
        if (!valid.contains(FavoriteLineKey(line)))
            found.push_back(ParseFavoriteEntry(line));
    }
    return found;
}

ProfileConversion ConvertFavoritesProfiles(const QString &arcadeFolder, const QString &consoleFolder,
                                           const QString &favoritesFolder)
{
    ProfileConversion result;
    const QStringList arcade = OwnFolderEntries(arcadeFolder, {QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    const QStringList console = OwnFolderEntries(consoleFolder, {QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (arcade.isEmpty() && console.isEmpty()) {
        result.NothingFound = true;
        return result;
    }
    ForceFolders(favoritesFolder);
    const QString target = AppendBackslash(favoritesFolder);
    for (const QString &name : arcade) {
        const QString to = target + BaseName(name) + QStringLiteral(".txt");
        if (IsReadOnlyFileW(to))
            continue;
        if (CopyFileAtomically(AppendBackslash(arcadeFolder) + name, to))
            ++result.ArcadeCopied;
    }
    QThread::msleep(50);
    for (const QString &name : console) {
        const QString to = target + name;
        FavoritesFile source;
        source.Load(AppendBackslash(consoleFolder) + name, true);
        if (!QFileInfo::exists(to)) {
            if (CopyFileAtomically(AppendBackslash(consoleFolder) + name, to))
                ++result.ConsoleCopied;
            continue;
        }
        FavoritesFile merged;
        merged.Load(to, !IsDefaultFavoritesFile(name));
        const QStringList &lines = source.Lines();
        for (int i = 0; i < lines.size(); ++i)
            if (i != source.TitleLineIndex())
                merged.Add(lines[i]);
        if (merged.Save())
            ++result.ConsoleMerged;
    }
    return result;
}
