#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeImageFolders.h"

#include <QString>
#include <QStringList>

// The folder of every image category of an arcade emulator (kinds 0..16) and of the program's
// fixed data folders (kinds 32..43). Every result ends with "/" except a text naming a ".zip";
// an empty folder text, an unknown kind or a category kind without a system 1..8 give "".
QString GetFolderPath(int kind, int system, const ArcadeImageFolders &folders, const ArcadeEmulatorRegistry &registry);
QString GetFixedFolderPath(int kind);

// The folders a picture of the category is searched in, absolute, each with a trailing "/":
// for MAME and HBMAME every entry of the category's folder list, for the others the one folder.
QStringList ImageSearchFolders(int category, int system, const ArcadeImageFolders &folders,
                               const ArcadeEmulatorRegistry &registry);
