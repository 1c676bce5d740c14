/*
 * Opens the settings windows of Supermodel, Daphne, SEGA Model 2 and ZiNc, either on an emulator's
 * default file (mode 0) or on one game's file (mode 1). Both ways fill an EmulatorSettingsContext
 * and hand it to Run, which lets MakeWindow pick the window class, shows it modally and then has
 * the emulator's ROM folders read again. HasOtherEmulatorSettingsWindow names the same four
 * systems as MakeWindow and DefaultsFile, so a further system has to be added in all three.
 */
#include "ui/arcade/OtherEmulatorOptionEditors.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "ui/arcade/uDaphneSettings.h"
#include "ui/arcade/uSEGAModel2EmulatorSettings.h"
#include "ui/arcade/uSupermodelSettings.h"
#include "ui/arcade/uZiNcSettings.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<TEmulatorSettingsWindow> MakeWindow(int system, const EmulatorSettingsContext &context, QWidget *parent)
{
    switch (system) {
    case ArcadeSystemSupermodel:
        return std::make_unique<TFormSupermodelSettings>(context, parent);
    case ArcadeSystemDaphne:
        return std::make_unique<TFormDaphneSettings>(context, parent);
    case ArcadeSystemModel2:
        return std::make_unique<TFormSEGAModel2EmulatorSettings>(context, parent);
    case ArcadeSystemZinc:
        return std::make_unique<TFormZiNcSettings>(context, parent);
    default:
        return nullptr;
    }
}

// The emulator's default settings file, as a full path.
QString DefaultsFile(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    // For Supermodel and ZiNc the options folder is put before what GetEmulatorIniFile gives; for
    // Daphne and Model 2 its result is used as it is.
    switch (system) {
    case ArcadeSystemSupermodel:
    case ArcadeSystemZinc:
        return GetEmulatorOptionsFolder(system, false) + GetEmulatorIniFile(registry, system, exePath);
    case ArcadeSystemDaphne:
    case ArcadeSystemModel2:
        return GetEmulatorIniFile(registry, system, exePath);
    default:
        return {};
    }
}

void Run(ArcadeEmulatorRegistry &registry, int system, const EmulatorSettingsContext &context, QWidget *parent,
         const QString &caption)
{
    std::unique_ptr<TEmulatorSettingsWindow> window = MakeWindow(system, context, parent);
    // A system without a window ends here, and its ROM folders are not read.
    if (!window)
        return;
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    window->exec();
    // Destroyed before the read below, so that whatever the window still does while it goes away
    // comes before the ROM folders are read.
    window.reset();
    ReadOtherEmulatorRomPaths(registry, system, context.exePath);
}

} // namespace

bool HasOtherEmulatorSettingsWindow(int system)
{
    return system == ArcadeSystemSupermodel || system == ArcadeSystemDaphne || system == ArcadeSystemModel2
           || system == ArcadeSystemZinc;
}

bool HasOtherEmulatorGameFiles(int system)
{
    return system == ArcadeSystemSupermodel || system == ArcadeSystemZinc;
}

void OpenOtherEmulatorSettings(ArcadeEmulatorRegistry &registry, QWidget *parent, int system, const QString &exePath,
                               const QString &versionText)
{
    if (exePath.isEmpty() || !HasOtherEmulatorSettingsWindow(system))
        return;
    EmulatorSettingsContext context;
    context.mode = 0;
    context.exePath = exePath;
    context.versionText = GetEmulatorVersionText(registry, 0, system, -1, versionText);
    context.defaultsFile = DefaultsFile(registry, system, exePath);
    Run(registry, system, context, parent, QString());
}

QString OtherEmulatorGameOptionFile(int system, const QString &stem)
{
    // The stem becomes part of a path, so a name that IsSafeName refuses gives an empty result,
    // which OpenOtherEmulatorGameSettings takes as nothing to open. For ZiNc a stem "abc" gives
    // the options folder followed by "abc.cfg", for Supermodel "abc.ini".
    if (!HasOtherEmulatorGameFiles(system) || !IsSafeName(stem))
        return {};
    return GetEmulatorOptionsFolder(system, false) + stem
        + (system == ArcadeSystemZinc ? QStringLiteral(".cfg") : QStringLiteral(".ini"));
}

void OpenOtherEmulatorGameSettings(ArcadeEmulatorRegistry &registry, QWidget *parent, int system, const QString &stem,
                                   const QString &caption, const QString &gameTitle, const QString &gameNameLine,
                                   const QString &availabilityName, const QPixmap &gameStatusIcon)
{
    const QString file = OtherEmulatorGameOptionFile(system, stem);
    const QString exePath = registry.EmulatorFile[size_t(system)];
    if (file.isEmpty() || exePath.isEmpty())
        return;
    EmulatorSettingsContext context;
    context.mode = 1;
    context.exePath = exePath;
    context.versionText = registry.EmulatorVersion[size_t(system)];
    // The defaults go along with the game's own file, so the window has both paths in mode 1.
    context.defaultsFile = DefaultsFile(registry, system, exePath);
    context.gameFile = file;
    context.gameTitle = gameTitle;
    context.gameNameLine = gameNameLine;
    context.availabilityName = availabilityName;
    context.gameStatusIcon = gameStatusIcon;
    Run(registry, system, context, parent, caption);
}
