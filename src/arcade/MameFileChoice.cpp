/*
 * Works out which files the chooser offers for a kind and what a confirmed name turns into. The
 * functions keep no state and read one MameFileChoice: the sub-path feeds the folder, and the
 * folder feeds the candidates of the run kinds, while artwork and font kinds search several
 * folders instead. MameFileChoiceResult applies the same sub-path to input files and recordings.
 * The numeric order of MameFileKind matters, since ranges and table indexes are computed from it.
 */
#include "arcade/MameFileChoice.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/MameOptionFile.h"
#include "core/FileServices.h"
#include "core/SafeName.h"

#include <QFileInfo>

namespace {

bool IsRunKind(int kind) { return kind >= MameFilePlaybackInput && kind <= MameFileRecordAvi; }
bool IsFontKind(int kind) { return kind == MameFileFontMain || kind == MameFileFontCustom; }
bool IsArtworkKind(int kind)
{
    return kind == MameFileRunEffectOverlay || kind == MameFileEffectOverlay || kind == MameFileHlslShadowMask
        || kind == MameFileBgfxShadowMask;
}

// The folders of a ";"-separated text, made absolute against the emulator's folder.
QStringList ResolvedFolders(const QStringList &entries, const QString &exePath)
{
    QStringList folders;
    // An entry can hold several folders once ExpandMameValue has run, hence the inner split.
    // Folders that do not exist are dropped, and "a;b;a" keeps "a" once, at its first place.
    for (const QString &entry : entries)
        for (const QString &part : SplitRomPathText(ExpandMameValue(entry))) {
            const QString folder = ResolveConfiguredPath(part, exePath, false);
            if (!folder.isEmpty() && QFileInfo(folder).isDir() && !folders.contains(folder))
                folders << folder;
        }
    return folders;
}

} // namespace

bool IsMameFileKind(int kind) { return kind >= MameFilePlaybackInput && kind <= MameFileBgfxShadowMask; }

bool MameFileChoiceAllowed(const MameFileChoice &choice)
{
    const int kind = choice.kind;
    if (!IsMameFileKind(kind))
        return false;
    const bool free = kind == MameFileNone || kind >= MameFileEffectOverlay;
    if (!free && !choice.hasGame)
        return false;
    // A font text of blanks alone counts as no folder.
    return !IsFontKind(kind) || !choice.optionText.trimmed().isEmpty();
}

// An unsafe list or set name also gives an empty sub-path, so the callers then work with the base
// folder itself.
QString MameFileChoiceSubPath(const MameFileChoice &choice)
{
    if (!IsRunKind(choice.kind) || choice.softwareList.isEmpty())
        return {};
    // Names from MAME's lists become folders here: only plain names do.
    if (!IsSafeName(choice.softwareList) || !IsSafeName(choice.setName))
        return {};
    return choice.softwareList + QLatin1Char('/') + choice.setName + QLatin1Char('/');
}

QString MameFileChoiceFolder(const MameFileChoice &choice)
{
    const QString sub = MameFileChoiceSubPath(choice);
    switch (choice.kind) {
    case MameFilePlaybackInput:
    case MameFileRecordInput:
        // An unset folder must give an empty result here; otherwise the sub-path alone would pass
        // for a relative folder.
        return choice.inputFolder.isEmpty() ? QString() : AppendBackslash(choice.inputFolder) + sub;
    case MameFileSaveState:
        return choice.stateFolder.isEmpty() ? QString() : AppendBackslash(choice.stateFolder) + sub;
    case MameFileRecordWave:
    case MameFileRecordMng:
    case MameFileRecordAvi:
        return choice.recordingRoot.isEmpty() ? QString() : AppendBackslash(choice.recordingRoot) + sub;
    default:
        return {};
    }
}

QStringList MameFileChoiceCandidates(const MameFileChoice &choice)
{
    QStringList files;
    const int kind = choice.kind;
    if (IsRunKind(kind)) {
        // Indexed by the kind minus 20, so the order must follow the enum: kind 23 gives index 3,
        // ".wav". Playback and recording of input share ".inp".
        static const char *const extensions[] = {".inp", ".inp", ".sta", ".wav", ".mng", ".avi"};
        ListFilesByExtension(MameFileChoiceFolder(choice),
                             QString::fromLatin1(extensions[kind - MameFilePlaybackInput]), QString(), files, false,
                             true, 1);
        return files;
    }
    QStringList folders;
    if (IsArtworkKind(kind))
        folders = ResolvedFolders(choice.artworkFolders, choice.exePath);
    else if (IsFontKind(kind))
        folders = ResolvedFolders({choice.optionText}, choice.exePath);
    // A kind that is neither artwork nor font has no folders at this point, so the list stays
    // empty.
    const QString extension = IsFontKind(kind) ? QStringLiteral(".bdf") : QStringLiteral(".png");
    for (const QString &folder : folders)
        ListFilesByExtension(folder, extension, QString(), files, false, false, 1);
    return files;
}

QString MameFileChoiceCaption(int kind)
{
    // One caption for each kind from 20 to 32. The empty text at index 6 belongs to MameFileNone
    // (26) and keeps the later captions in step.
    static const char *const captions[] = {
        "Run Game and Playback Input",
        "Run Game and Record Input",
        "Load a Save State File",
        "Run Game and Record Wave Output",
        "Run Game and Record MNG Output",
        "Run Game and Record AVI Output",
        "",
        "Run Game with Effect Overlay File",
        "Select an Effect Overlay File",
        "Select an User Interface Font File",
        "Select an User Interface Font File",
        "Select a HLSL Shadow Mask Texture File",
        "Select a BGFX Shadow Mask Texture File",
    };
    return IsMameFileKind(kind) ? QString::fromLatin1(captions[kind - MameFilePlaybackInput]) : QString();
}

QString MameFileChoiceResult(const MameFileChoice &choice, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || !IsSafeName(name) || !IsMameFileKind(choice.kind))
        return {};
    const QString sub = MameFileChoiceSubPath(choice);
    switch (choice.kind) {
    case MameFileSaveState:
    case MameFileFontMain:
    case MameFileFontCustom:
        // Only the bare name is passed on, without the sub-path: "quick.sta" becomes "quick".
        return RemoveFileExtW(name);
    case MameFileRecordWave:
        // A wave file gets its full path under the recording root, while the MNG and AVI cases
        // below give a path relative to "multimedia_files/". All three force the extension, so
        // "demo" becomes "demo.wav" here.
        return MameFileChoiceFolder(choice) + ChangeFileExtW(name, QStringLiteral(".wav"));
    case MameFileRecordMng:
        return QStringLiteral("multimedia_files/") + sub + ChangeFileExtW(name, QStringLiteral(".mng"));
    case MameFileRecordAvi:
        return QStringLiteral("multimedia_files/") + sub + ChangeFileExtW(name, QStringLiteral(".avi"));
    default:
        // The sub-path is filled only for the input kinds here; overlays and shadow masks return
        // the trimmed name unchanged.
        return sub + name;
    }
}
