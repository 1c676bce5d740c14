#pragma once

#include "catalogue/ListCreationTypes.h"

#include <QString>

#include <functional>

struct ArcadeEmulatorRegistry;
class ProcessRunner;

// The games lists of the arcade emulators other than MAME and HBMAME: Supermodel from its own
// "Config/Games.xml", Daphne from its "config.xml", and Supermodel (without Games.xml), Demul,
// DICE, SEGA Model 2 and ZiNc from a datafile of the ROM-management format in the datafile folder
// (Demul, when it has none, from its own "-listxml" output). Each reader builds the whole list in
// memory and replaces the list files only once its source was read to its end, so a missing, cut
// or empty source leaves the old list as it was.

struct OtherArcadeListContext {
    ArcadeEmulatorRegistry &Registry;
    ProcessRunner *Runner = nullptr;        // for Demul's "-listxml"; none: no run
    ListCreationProgress Progress;          // the status window's message and progress
    std::function<void()> ShowStatusWindow; // shows it and starts its timer
    std::function<void(const QString &)> StatusType;
    std::function<void(const ListCreationMessage &)> ShowMessage;   // default: the message box
    // The question box; true for Yes. Unset: No.
    std::function<bool(const ListCreationMessage &)> AskYesNo;
};

// Games.xml exists and was read (the list may still be empty when the file was). False without a
// message when the file is not there, so that the datafile is tried instead.
bool CreateSupermodelGamesList(OtherArcadeListContext &context);
bool CreateDaphneGamesList(OtherArcadeListContext &context);
// system: 2, 4, 6, 7 or 8.
bool CreateGamesListFromDatafile(OtherArcadeListContext &context, int system);
// The dispatcher for systems 2, 3, 4, 6, 7 and 8.
bool CreateOtherArcadeGamesList(OtherArcadeListContext &context, int system);

// The datafile a system's list is made from: "<key>_xml.dat" in the datafile folder, for the
// SEGA Model 2 emulator before 1.1 "<key>-v1.0_xml.dat".
QString DatafileForArcadeSystem(const ArcadeEmulatorRegistry &registry, int system);

// Turns Supermodel's "Games.cpp" into a datafile of the ROM-management format. `today` is the
// date written into its header. On failure the message says why and nothing is written.
struct SupermodelSourceResult {
    bool Ok = false;
    QByteArray Datafile;
    ListCreationMessage Error;
};
SupermodelSourceResult ConvertSupermodelSourceText(const QByteArray &gamesCpp, const QString &today);
// The hidden menu command: asks for the file, writes
// "SupermodelSEGAModel3_xml_NewFileFromSource.dat" into the datafile folder.
void ConvertSupermodelSource(const std::function<QString()> &askForFile,
                             const std::function<void(const ListCreationMessage &)> &showMessage);
