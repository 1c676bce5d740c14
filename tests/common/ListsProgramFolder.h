#pragma once

// A program folder of its own holding the test lists (tests/data/lists), for one test that starts
// the main window on them.

#include "common/TestFiles.h"
#include "core/DataPaths.h"
#include "core/MameIniPath.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// MAME's Linux option folders point at an empty one while it lives; with a MAME, emulators.ini
// names a stand-in that answers nothing ("mame/mame" of the folder). Both are put back at its end.
class ListsProgramFolder {
public:
    enum class Mame { None, Silent };
    explicit ListsProgramFolder(Mame mame = Mame::None)
    {
        Root = dir_.path() + QLatin1Char('/');
        CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/"), Root);
        scope_.emplace(Root);
        SetLinuxMameConfigFolders({Root + QStringLiteral("no-config/")});
        if (mame == Mame::None)
            return;
        const QString emulator = Root + QStringLiteral("mame/mame");
        WriteFile(emulator, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(emulator, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WriteFile(GetEmulatorsIniFile(), (QStringLiteral("[MAME]\r\nemu_FileName=") + emulator + QStringLiteral("\r\n")).toUtf8());
    }
    ~ListsProgramFolder() { SetLinuxMameConfigFolders({}); }
    ListsProgramFolder(const ListsProgramFolder &) = delete;
    ListsProgramFolder &operator=(const ListsProgramFolder &) = delete;

    QString Root;   // with its trailing "/"

private:
    QTemporaryDir dir_;
    std::optional<ProgramFolderScope> scope_;
};
