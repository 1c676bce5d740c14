/*
 * Opens the editor for an emulator's main option file or for one custom option file, and deletes
 * custom files. Both openers go the same way: systems with windows of their own are handed on, the
 * main option file is found or made, the build picks the full or the simple editor, its State is
 * filled, the dialog runs, and the registry reads the emulator's paths again. The registry is
 * shared by all steps, so a step that may change its paths has to come before those that read
 * them. LocateCustomOptionFile decides which file a set, driver or group name stands for, for
 * editing and deleting alike.
 */
#include "ui/mameopts/MameOptionEditors.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/MameIniPath.h"
#include "core/SafeName.h"
#include "media/icons/ProgramIcons.h"
#include "platform/PlatformServices.h"
#include "ui/common/uMessageBox.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/arcade/OtherEmulatorOptionEditors.h"
#include "ui/mameopts/uMAMESettings.h"
#include "ui/mameopts/uMAMESettings_SimpleMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A build text handed in wins over the registry, which is asked only when the text is empty.
int BuildOf(const ArcadeEmulatorRegistry &registry, int system, const QString &buildText)
{
    if (!buildText.isEmpty())
        return MameBuildNumber(buildText);
    return GetMameVersionNumber(registry, system);
}

// The main option file's header line: the executable, then the file Ok writes; a copy still to be
// made says of which file.
QString EmulatorLine(const MameOptionsState &state)
{
    // Reads ExePath and MainOptionFile from the state, so FillEditor has to run first. An empty
    // Target, or one equal to the main file, shows the main file alone; another Target is shown as
    // the new copy.
    const QString target = MainOptionFileForChange(state).Target;
    const QString file = target.isEmpty() || target == state.MainOptionFile
        ? state.MainOptionFile
        : target + QStringLiteral(" (new: a copy of ") + state.MainOptionFile + QLatin1Char(')');
    return state.ExePath + QStringLiteral("\r\n") + file;
}

// The main option file's header: the emulator's icon and "info.ico", the bar in its colours.
template <class Editor>
void SetMainEditorPictures(Editor &editor, int system)
{
    editor.HeaderSystemPicture = ArcadeSystemIcon(system, HeaderPictureSize());
    editor.HeaderGamePicture = InterfaceIcon(QStringLiteral("info.ico"), HeaderPictureSize());
}

// A template because it sets the State of two different dialog classes. The system indexes the
// registry's arrays and context.registry is used unchecked; the callers test both before coming
// here.
template <class Editor>
void FillEditor(Editor &editor, MameEditorContext &context, int system, const QString &exePath, const QString &mainFile,
                int build, int level, const QString &customFile)
{
    MameOptionsState &s = editor.State;
    s.ArcadeSystem = system;
    s.ExePath = exePath;
    s.MainOptionFile = mainFile;
    s.Build = build;
    s.Level = level;
    // Level decides Tag: CustomIniMain gives 0, every other level 1. ReportSave uses Tag to tell
    // which file was saved.
    s.Tag = level == CustomIniMain ? 0 : 1;
    s.CustomOptionFile = customFile;
    s.IniFolder = context.registry->IniFolder[size_t(system)];
    s.Game = context.game;
    s.GameIsBiosSet = context.gameIsBiosSet;
    s.VersionText = GetEmulatorVersionText(*context.registry, 0, system, -1, QString());
    // The setting is optional: a null pointer counts as off.
    s.ValidateAllCustomFiles = context.validateAllCustomFiles && *context.validateAllCustomFiles != 0;
}

} // namespace

MameEditorKind MameEditorFor(int build)
{
    return UseFullOptionEditor(build) ? MameEditorKind::Full : MameEditorKind::Simple;
}

QString FindOrCreateMainOptionFile(ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    // The file MAME reads, even a system-wide one: a save puts its changes into the user's copy
    // then, and opening the editor makes no file.
    const QString name = MameMainOptionFileName(system);
    QString file = FindMameOptionFile(exePath, name);
    // A second search follows once MAME has made its file, since where it ends up is known only by
    // looking. The result is empty when making the file failed or when it still cannot be found,
    // so callers have to expect that.
    if (!file.isEmpty())
        return file;
    // None at all: MAME's own, made where a save goes.
    if (!RunCreateConfig(exePath, system))
        return {};
    // The option file has only just come into being, so the registry's paths are read anew from
    // it.
    ReadEmulatorPaths(registry, system, exePath);
    return FindMameOptionFile(exePath, name);
}

// An empty File in the result means that there is no custom file for this name and system. Source
// is filled only when File is a copy still to be made, and then names the file to copy from.
CustomOptionFileLocation LocateCustomOptionFile(const ArcadeEmulatorRegistry &registry, int system, const QString &stem,
                                                bool driver)
{
    CustomOptionFileLocation where;
    // Set, driver and group names become file names: only plain names do.
    if (!IsSafeName(stem))
        return where;
    // These systems have files for games only, so a driver name gives an empty result.
    if (HasOtherEmulatorGameFiles(system)) {
        if (!driver)
            where.File = OtherEmulatorGameOptionFile(system, stem);
        return where;
    }
    if (!IsMameLikeArcadeSystem(system))
        return where;
    const QString ini = registry.IniFolder[size_t(system)];
    if (ini.isEmpty())
        return where;
    const int build = GetMameVersionNumber(registry, system);
    // The plain place in the ini folder, kept as the answer when the executable or its inipath
    // folders are not known.
    const QString own = driver ? DriverOptionFile(ini, stem, build, DriverFilePolicy::Open)
                               : AppendBackslash(ini) + stem + QStringLiteral(".ini");
    where.File = own;
    const QString exe = registry.EmulatorFile[size_t(system)];
    const QStringList folders = exe.isEmpty() ? QStringList() : MameIniFolders(exe);
    if (folders.isEmpty())
        return where;
    // MAME reads the first file of the name on its inipath: a change goes into that one, or into
    // a copy ahead of it when it may not be rewritten.
    const QString relative = driver ? DriverOptionFileName(stem, build) : stem + QStringLiteral(".ini");
    const MameOptionFileTarget change = MameOptionFileForChange(folders, relative);
    // For the stem "game": if game.ini is found and Target is empty or the same file, File is that
    // file and Source stays empty. If Target is another path, File is Target and Source the file
    // found, so the editor can start from its settings.
    if (!change.Source.isEmpty()) {
        where.File = change.Target.isEmpty() ? change.Source : change.Target;
        if (where.File != change.Source)
            where.Source = change.Source;
        return where;
    }
    // A new file: in the ini folder when MAME reads that folder, else where MAME would read it.
    const QString iniFolder = AppendBackslash(QDir::cleanPath(ini));
    // The ini folder keeps the new file when it is among the folders MAME reads and may be written
    // to; if either fails, Target takes over, unless it is empty. The folder is looked up as whole
    // text, so it has to be in the same form as the entries of the list.
    if ((!folders.contains(iniFolder) || !MayWriteIntoFolder(iniFolder)) && !change.Target.isEmpty())
        where.File = change.Target;
    return where;
}

QString CustomOptionFilePath(const ArcadeEmulatorRegistry &registry, int system, const QString &stem, bool driver)
{
    // Source is dropped here, so a caller cannot tell a present file from a copy still to be made
    // and has to test that the file exists.
    return LocateCustomOptionFile(registry, system, stem, driver).File;
}

template <class Editor>
static void RunEditor(Editor &editor, MameEditorContext &context)
{
    // The dialog blocks until it is closed; the opener's busy box is gone at the latest after
    // that.
    editor.exec();
    CloseBusyBox();
    // The check box is a setting shared by all editors, so it is handed back only after Ok; Cancel
    // leaves the old value.
    if (context.validateAllCustomFiles && editor.result() == QDialog::Accepted)
        *context.validateAllCustomFiles = editor.State.ValidateAllCustomFiles ? 1 : 0;
}

void OpenEmulatorOptionsEditor(MameEditorContext &context, const QString &exePath, const QString &versionText,
                               const QString &buildText, int system)
{
    if (exePath.isEmpty() || !context.registry)
        return;
    // Comes before the MAME test, so a system with a settings window of its own gets that window
    // whatever the test would say.
    if (HasOtherEmulatorSettingsWindow(system)) {
        OpenOtherEmulatorSettings(*context.registry, context.parent, system, exePath, versionText);
        return;
    }
    if (!IsMameLikeArcadeSystem(system))
        return;
    // From here on each early return has to close the busy box itself; on the normal way RunEditor
    // does it.
    ShowBusyBox(QStringLiteral("Emulator/Game Options"), QStringLiteral("Initializing controls, wait a moment..."), false);
    const QString mainFile = FindOrCreateMainOptionFile(*context.registry, system, exePath);
    if (mainFile.isEmpty()) {
        CloseBusyBox();
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Error"), QString::fromLatin1(MameIniFailureTitle), -1, MessageIconError, 0, 2,
                       QString::fromLatin1(MameIniFailureText) + QStringLiteral("\r\n") + exePath);
        return;
    }
    const int build = BuildOf(*context.registry, system, buildText);
    const QString version = versionText.isEmpty() ? GetEmulatorVersionText(*context.registry, 0, system, -1, QString()) : versionText;
    // The branches differ in the dialog class and in the manuals folder, which only the full
    // editor is given. A change to the common steps has to be made in both.
    if (MameEditorFor(build) == MameEditorKind::Full) {
        TFormMAMESettings editor(context.parent);
        FillEditor(editor, context, system, exePath, mainFile, build, CustomIniMain, QString());
        editor.GameTitle = version;
        editor.EmulatorLine = EmulatorLine(editor.State);
        SetMainEditorPictures(editor, system);
        if (context.manualsFolder)
            editor.SetManualsFolder(context.manualsFolder());
        RunEditor(editor, context);
        // Read whatever way the dialog was closed, so a folder chosen there is kept even after
        // Cancel. An empty one does not overwrite the stored folder.
        const QString manuals = editor.ManualsFolder();
        if (!manuals.isEmpty() && context.setManualsFolder)
            context.setManualsFolder(manuals);
    } else {
        TFormMAMESettings_SimpleMode editor(context.parent);
        FillEditor(editor, context, system, exePath, mainFile, build, CustomIniMain, QString());
        editor.GameTitle = version;
        editor.EmulatorLine = EmulatorLine(editor.State);
        SetMainEditorPictures(editor, system);
        RunEditor(editor, context);
    }
    // A save may have changed the paths in the option file or put a user's copy in front of it, so
    // the registry is brought up to date.
    ReadEmulatorPaths(*context.registry, system, exePath);
}

void EditCustomOptionsFile(MameEditorContext &context, const QString &stem, bool driver)
{
    // The stem becomes a file name, so one that is not a plain name ends here before any window
    // opens.
    if (!context.registry || !context.hasGame || !IsSafeName(stem))
        return;
    const int system = context.gameSystem;
    ArcadeEmulatorRegistry &registry = *context.registry;
    // A game with a parent counts as a clone, which the level takes into account.
    const int level = CustomIniLevelFromStem(stem, driver, context.gameIsBiosSet, !context.game.parent.isEmpty());
    const QString title = CustomIniLevelTitle(level, stem) + QStringLiteral("Settings: ");
    if (HasOtherEmulatorGameFiles(system)) {
        if (!driver)
            OpenOtherEmulatorGameSettings(registry, context.parent, system, stem, title + OtherEmulatorGameOptionFile(system, stem),
                                          context.gameTitle, context.statusBarName, context.availabilityName,
                                          context.gameStatusIcon);
        return;
    }
    if (!IsMameLikeArcadeSystem(system))
        return;
    // Tested before the busy box appears: without an ini folder LocateCustomOptionFile would give
    // no file to edit.
    if (registry.IniFolder[size_t(system)].isEmpty()) {
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Error: Set Custom Options"), title, -1, MessageIconError, 0, 2,
                       QStringLiteral("    The ini folder is not selected! Please go to main menu \"Default Settings / \"")
                           + ArcadeSystemTitle(system) + QStringLiteral("\" and make sure that a valid folder is set."));
        return;
    }
    const QString exePath = registry.EmulatorFile[size_t(system)];
    ShowBusyBox(QStringLiteral("Emulator/Game Options"), QStringLiteral("Initializing controls, wait a moment..."), false);
    // Has to come before the location is worked out: if the main file must first be made, the
    // registry's paths are read again, and the ini folder used below is among them.
    const QString mainFile = FindOrCreateMainOptionFile(registry, system, exePath);
    const int build = GetMameVersionNumber(registry, system);
    const CustomOptionFileLocation located = LocateCustomOptionFile(registry, system, stem, driver);
    const QString customFile = located.File;
    // A generic lambda, as the two dialogs are different classes. It has to run after FillEditor
    // and before RunEditor, and holds references to locals, so it must not outlive this function.
    auto header = [&](auto &editor) {
        editor.setWindowTitle(title + customFile);
        editor.GameTitle = context.gameTitle;
        const QString version = registry.EmulatorVersion[size_t(system)];
        // For a custom file this header line carries the game's name and, if known, the emulator's
        // version, instead of the executable and file shown for the main options.
        editor.EmulatorLine = QStringLiteral("name: ") + context.statusBarName
            + (version.isEmpty() ? QString() : QStringLiteral("\r\n") + version);
        editor.GameStatusLine = QStringLiteral("Game Status\r\n") + context.availabilityName;
        // The game's status icon and its emulator's icon, the bar in the game's status colours.
        editor.HeaderSystemPicture = context.gameStatusIcon;
        editor.HeaderGamePicture = ArcadeSystemIcon(system, HeaderPictureSize());
        editor.HeaderStatusKind = context.gameAvailability;
    };
    if (MameEditorFor(build) == MameEditorKind::Full) {
        TFormMAMESettings editor(context.parent);
        FillEditor(editor, context, system, exePath, mainFile, build, level, customFile);
        // FillEditor does not set this. It has to be in State before the dialog runs, and is empty
        // unless customFile is a copy still to be made.
        editor.State.CustomOptionSource = located.Source;
        header(editor);
        RunEditor(editor, context);
    } else {
        TFormMAMESettings_SimpleMode editor(context.parent);
        FillEditor(editor, context, system, exePath, mainFile, build, level, customFile);
        editor.State.CustomOptionSource = located.Source;
        header(editor);
        RunEditor(editor, context);
    }
    ReadEmulatorPaths(registry, system, exePath);
}

// True only when the file is really gone; a missing file, an answer other than Yes and a failed
// delete all give false.
bool DeleteCustomOptionsFile(MameEditorContext &context, const QString &stem, bool driver)
{
    if (!context.registry || !context.hasGame)
        return false;
    // The stem needs no test here, since an unsafe name comes back as an empty path. If the path
    // is that of a copy still to be made, the file test ends the call without a question.
    const QString file = CustomOptionFilePath(*context.registry, context.gameSystem, stem, driver);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Are you sure you want to delete "));
    AddMessageBoxText(file, qint64(ThemePalette[3]), 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral(" file ? Recycle bin is not supported. Click No to abort."));
    if (ShowMessageBox(QStringLiteral("Delete File"), QStringLiteral("Delete custom settings file."), -1, MessageIconQuestion, 0, 1)
        != MessageResultYes)
        return false;
    // A failed delete is said, with the reason.
    QString reason;
    // Asked first, so that a read-only file is left alone and the user gets that plain reason
    // instead of a system error text.
    if (IsReadOnlyFileW(file))
        reason = QStringLiteral("The file is read-only.");
    else if (const FileWriteResult removed = RemoveUsersOwnFile(file); removed)
        return true;
    else
        reason = removed.notUsersOwn ? QStringLiteral("The file belongs to the system or to another user.") : removed.errorText;
    PrepareMessageBox(false);
    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Delete custom settings file."), -1, MessageIconError, 0, 2,
                   QStringLiteral("    The file could not be deleted: ") + file + QStringLiteral("\r\n") + reason);
    return false;
}
