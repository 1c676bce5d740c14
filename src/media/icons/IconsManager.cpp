#include "media/icons/IconsManager.h"

#include "app/ArcadeSystems.h"
#include "app/DataPaths.h"
#include "app/FileLookup.h"
#include "app/Globals.h"
#include "app/MessageDigests.h"
#include "app/TextCodec.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListItems.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString Stem(const QString &driver)
{
    const qsizetype dot = driver.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? driver.left(dot) : driver;
}

// The ".ico" files directly in a folder (no links to folders, no recursion).
QStringList IcoFilesIn(const QString &folder, const QString &mask = QStringLiteral("*.ico"))
{
    QStringList files;
    QDir dir(folder);
    if (!dir.exists())
        return files;
    for (const QFileInfo &info : dir.entryInfoList({mask}, QDir::Files | QDir::Hidden, QDir::Name))
        if (info.suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0)
            files << info.absoluteFilePath();
    return files;
}

}   // namespace

QHash<QString, QString> LoadNotWorkingIconHashes(const QStringList &folders)
{
    QHash<QString, QString> hashes;
    QStringList seen;
    for (const QString &folder : folders)
        for (const QString &sub : {QString(), QStringLiteral("icons/")})
            for (const QString &path : IcoFilesIn(folder + sub, QStringLiteral("zzz*"))) {
                if (seen.contains(path))
                    continue;
                seen << path;
                if (const std::optional<QString> md5 = FileMD5(path))
                    hashes.insert(md5->toLower(), QFileInfo(path).fileName());
            }
    return hashes;
}

QList<IconGame> ScanMissingIcons(const QList<IconGame> &games, const GameIconSources &sources,
                                 const MissingIconScanOptions &options, const QHash<QString, QString> &notWorking)
{
    QList<IconGame> listed;
    for (const IconGame &game : games) {
        if (game.ArcadeSystem != options.ArcadeSystem || !game.SoftwareList.isEmpty())
            continue;
        if (IsDeviceIconType(game.IconType) && !options.DeviceSets)
            continue;
        if (!game.Parent.isEmpty() && !options.Clones)
            continue;
        const QString found = sources.LocateInFolders(game.SetName, QString(), game.ArcadeSystem);
        IconGame item = game;
        if (found.isEmpty()) {
            item.NotWorking = false;
            listed << item;
            continue;
        }
        if (notWorking.isEmpty())
            continue;
        const std::optional<QString> md5 = FileMD5(found);
        if (md5 && notWorking.contains(md5->toLower())) {
            item.NotWorking = true;
            item.FoundPath = found;
            listed << item;
        }
    }
    std::sort(listed.begin(), listed.end(), [](const IconGame &a, const IconGame &b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
    return listed;
}

bool MissingGameVisible(const IconGame &g, int filter)
{
    switch (filter) {
    case 0: return !g.NotWorking;
    case 1: return g.Parent.isEmpty() && !g.NotWorking;
    case 2: return !g.Parent.isEmpty() && !g.NotWorking;
    case 3: return IsBiosIconType(g.IconType) && !g.NotWorking;
    case 4: return g.Mechanical && !g.NotWorking;
    case 5: return g.NotWorking;
    case 6: return g.NotWorking && g.DriverStatus != 2;
    case 7: return IsDeviceIconType(g.IconType);
    default: return true;
    }
}

QList<NotUsedIcon> ScanNotUsedIcons(const QList<IconGame> &games, const QStringList &folders, int arcadeSystem,
                                    const QSet<QString> &excluded)
{
    QSet<QString> used;
    for (const IconGame &g : games) {
        if (g.ArcadeSystem != arcadeSystem)
            continue;
        used.insert(g.SetName.toLower() + QStringLiteral(".ico"));
        if (!g.Bios.isEmpty())
            used.insert(g.Bios.toLower() + QStringLiteral(".ico"));
        if (!g.Driver.isEmpty())
            used.insert(Stem(g.Driver).toLower() + QStringLiteral(".ico"));
    }
    QList<NotUsedIcon> icons;
    QSet<QString> seen;
    const QString sub = IconSubfolder(arcadeSystem);
    for (const QString &folder : folders)
        for (const QString &inner : {QString(), QStringLiteral("icons/")})
            for (const QString &path : IcoFilesIn(folder + sub + inner)) {
                if (seen.contains(path))
                    continue;
                seen.insert(path);
                const QFileInfo info(path);
                const QString name = info.fileName();
                if (excluded.contains(name.toLower()) || name == QLatin1String("deviceset.ico") || used.contains(name.toLower()))
                    continue;
                NotUsedIcon icon;
                icon.Folder = info.absolutePath() + QLatin1Char('/');
                icon.FileName = name;
                icon.ScannedName = name;
                icon.Size = info.size();
                icon.Date = info.lastModified();
                icons << icon;
            }
    return icons;
}

QString IconExcludeListFile() { return GetArcadeFolder() + QStringLiteral("zv_vexa_exclude.ini"); }

QStringList LoadIconExcludeList()
{
    QFile file(IconExcludeListFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString &line : DecodeText(file.readAll()).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool SaveIconExcludeList(const QStringList &names)
{
    QStringList lines;
    for (const QString &n : names)
        if (!n.trimmed().isEmpty())
            lines << n.trimmed();
    return WriteTextFileAtomically(IconExcludeListFile(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QSet<QString> LowerCaseSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &n : names)
        set.insert(n.trimmed().toLower());
    return set;
}

QString CheckedIconRename(const QString &typed, const QString &oldName)
{
    QString name = typed.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    for (const QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("*/\\:;<>?|\"").contains(c))
            return {};
    const QFileInfo info(name);
    name = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    name += QStringLiteral(".ico");
    if (name == QLatin1String(".ico") || name.compare(oldName, Qt::CaseInsensitive) == 0)
        return {};
    return name;
}

bool MoveIconFile(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isFile())
        return false;
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    bool ok = QFile::rename(from, to);
    if (!ok && QFile::copy(from, to))   // another file system
        ok = QFile::remove(from);
    InvalidateFolderListing(QFileInfo(from).absolutePath() + QLatin1Char('/'));
    InvalidateFolderListing(QFileInfo(to).absolutePath() + QLatin1Char('/'));
    return ok;
}

QString IconHistoryFolder() { return ProgramFolder + QStringLiteral("resources/icons_history/"); }

QStringList LoadIconHistory(const QString &iconName)
{
    QFile file(IconHistoryFolder() + QFileInfo(iconName).completeBaseName() + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = DecodeText(file.readAll()).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    return lines;
}

bool SaveIconHistory(const QString &iconName, const QStringList &lines, const QString &oldName)
{
    if (!oldName.isEmpty())
        QFile::remove(IconHistoryFolder() + QFileInfo(oldName).completeBaseName() + QStringLiteral(".txt"));
    return WriteTextFileAtomically(IconHistoryFolder() + QFileInfo(iconName).completeBaseName() + QStringLiteral(".txt"),
                                   lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString IconHistoryLine(const QString &action)
{
    return QStringLiteral("%1 - %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), action);
}

QString NotUsedIconsListText(const QList<NotUsedIcon> &icons, const QString &systemTitle)
{
    QString text = QStringLiteral("----------> Not Used Vexa_ Icons <----------\r\n");
    if (!icons.isEmpty())
        text += QStringLiteral("\r\n-> ") + systemTitle + QStringLiteral("\r\n   Total files: ") + QString::number(icons.size())
            + QStringLiteral("\r\n");
    for (const NotUsedIcon &i : icons)
        text += QStringLiteral("    ") + i.Path() + QStringLiteral("\r\n");
    return text;
}

QString MissingIconsListText(const QList<IconGame> &games, const QString &systemTitle)
{
    QString text = QStringLiteral("----------> Missing Vexa_ Icons <----------\r\n");
    text += QStringLiteral("  -> System: ") + systemTitle + QStringLiteral("     Total Games: ") + QString::number(games.size())
        + QStringLiteral("\r\n");
    text += QString::asprintf("%16s %16s %16s %13s %7s %s\r\n", "[Name]", "[Clone of]", "[Bios]", "[Driver Stat]", "[Mechncl]",
                              "[Title]");
    for (const IconGame &g : games)
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\r\n")
                    .arg(g.SetName, -16)
                    .arg(g.Parent, -16)
                    .arg(g.Bios, -16)
                    .arg(DriverStatusWord(g.DriverStatus), -13)
                    .arg(g.Mechanical ? QStringLiteral("Yes") : QString(), 7)
                    .arg(g.Title);
    return text;
}

bool WriteTextFileAtomically(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}
