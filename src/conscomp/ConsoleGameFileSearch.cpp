/*
 * Turns a game's file name into a path on disk by searching the folders stored for its system and
 * media kind. One entry point reads the folder list from the ini file on each call, the other
 * takes a list already in memory, and both try the folders in turn until one hits. notAFile is
 * handed down to the lowest lookup, which fills it only while it is empty, so the list search
 * clears it before the first folder and again after a hit.
 */
#include "conscomp/ConsoleGameFileSearch.h"

#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "core/SafeName.h"
#include "core/UserMessages.h"
#include "conscomp/SystemSettings.h"
#include "gamefiles/ArchiveOpening.h"
#include "core/uCommonCustom.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// A file (not a folder) of that name in the folder, exact name first. What stands there and is no
// file nor folder (a named pipe, a socket, a device) sets notAFile when it is still empty.
QString FileIn(const QString &folder, const QString &name, QString *notAFile = nullptr)
{
    const QString hit = FindInFolder(folder, name);
    if (hit.isEmpty() || QFileInfo(hit).isFile())
        return hit;
    if (notAFile && notAFile->isEmpty() && !NotRegularFileReason(hit).isEmpty())
        *notAFile = hit;
    // A folder of that name is no hit either, and the search goes on elsewhere.
    return QString();
}

// The order of DiscSheetExtensions decides between several sheets. Only the last extension is cut:
// "Game v1.1.iso" is looked up under the stem "Game v1.1".
QString FindSheet(const QString &gamePath)
{
    const QFileInfo info(gamePath);
    const QString stem = info.completeBaseName();
    for (std::string_view ext : DiscSheetExtensions) {
        const QString found = FileIn(info.path(), stem + QString::fromLatin1(ext.data(), qsizetype(ext.size())));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

QString GetSystemGameFoldersIniFile()
{
    return GetConsoleComputerFolder() + QStringLiteral("sysgamefolders.ini");
}

// A bad system or media kind and a missing file give the same empty list as a system without
// folders.
QStringList ReadSystemGameFolders(const QString &iniFile, int system, int mediaKind)
{
    QString key;
    if (!IsConsoleSystemNumber(system) || !IsMediaKind(mediaKind) || mediaKind > 5 || !GetMediaTypeName(mediaKind, 1, false, key))
        return {};
    if (!QFileInfo(iniFile).isFile())
        return {};
    const QString value = IniFile(iniFile).ReadString(SystemDisplayName(system), key, QString());
    return SplitGameFolders(value);
}

// path is written only on a hit; otherwise it keeps the caller's value.
bool FindFileInFolderTree(const QString &folder, const QString &fileName, QString &path, bool preferSheet,
                          QString *notAFile)
{
    if (folder.isEmpty() || !IsSafeName(fileName))
        return false;
    QString hit = FileIn(folder, fileName, notAFile);
    if (hit.isEmpty()) {
        QStringList tree;
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sub = it.next();
            // The iterator lists a linked folder although it does not descend into it, so the link
            // itself has to be left out here.
            if (!QFileInfo(sub).isSymLink())
                tree << sub;
        }
        // The iterator promises no order. Sorting full paths makes the same copy win on every run
        // when several folders hold the name, and puts a parent before its subfolders.
        std::sort(tree.begin(), tree.end());
        tree.erase(std::unique(tree.begin(), tree.end()), tree.end());
        for (const QString &sub : std::as_const(tree)) {
            hit = FileIn(sub, fileName, notAFile);
            if (!hit.isEmpty())
                break;
        }
    }
    if (hit.isEmpty())
        return false;
    path = hit;
    if (preferSheet) {
        const QString sheet = FindSheet(hit);
        if (!sheet.isEmpty())
            path = sheet;
    }
    return true;
}

bool FindGameFileInFolders(const QString &fileName, int system, QString &path, bool showBusyBox, bool useSheet,
                           int mediaKind, const QString &iniFile, QString *notAFile)
{
    const QStringList folders = ReadSystemGameFolders(iniFile.isEmpty() ? GetSystemGameFoldersIniFile() : iniFile, system, mediaKind);
    return FindGameFileInFolderList(folders, fileName, path, showBusyBox, useSheet, mediaKind, notAFile);
}

bool FindGameFileInFolderList(const QStringList &folders, const QString &fileName, QString &path, bool showBusyBox,
                              bool useSheet, int mediaKind, QString *notAFile)
{
    if (notAFile)
        notAFile->clear();
    if (folders.isEmpty())
        return false;
    const bool sheet = useSheet && mediaKind == MediaDiscImage;
    if (showBusyBox)
        ShowBusyNotice(QStringLiteral("Execute Game"), QStringLiteral("Searching game file, please wait..."), false);
    bool found = false;
    for (const QString &folder : folders) {
        if (!folder.isEmpty() && FindFileInFolderTree(AppendBackslash(folder), fileName, path, sheet, notAFile)) {
            found = true;
            break;
        }
    }
    // The loop ends by break, not return, so the notice is closed on a hit and on a miss.
    if (showBusyBox)
        CloseBusyNotice();
    if (found && notAFile)
        notAFile->clear();
    return found;
}

bool HasGameFoldersForMedia(int system, int mediaKind, const QString &iniFile)
{
    const QStringList folders = ReadSystemGameFolders(iniFile.isEmpty() ? GetSystemGameFoldersIniFile() : iniFile, system, mediaKind);
    // A list of nothing but empty entries counts as no folders, matching the search, which skips
    // them.
    return std::any_of(folders.begin(), folders.end(), [](const QString &f) { return !f.isEmpty(); });
}
