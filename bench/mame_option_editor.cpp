// Opening MAME's full option editor until its first page shows (the busy box included) on a main
// option file and on a custom level, and saving from it, with MAME's own data folders when they
// are installed (plug-ins, languages, shader chains). With MAME installed, also the whole way the
// menu and the games' pop-up take: the openers, on the option files "-createconfig" writes into a
// fresh home folder. Prints the medians in milliseconds.
#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "catalogue/GamesListCreation.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/mameopts/MameOptionEditors.h"
#include "mameopts/MameValueSources.h"
#include "ui/mameopts/uMAMESettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // ZV_BENCH_PLATFORM=xcb (with DISPLAY) times the windows on a real display server.
    const QByteArray platform = qgetenv("ZV_BENCH_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    // ZV_BENCH_4K=1: the large-screen layout.
    UltraHD4KMode = qEnvironmentVariable("ZV_BENCH_4K") == QLatin1String("1") ? 1 : 0;
    QTemporaryDir dir;
    const QString main = dir.path() + QStringLiteral("/mame.ini");
    QFile::copy(QStringLiteral(ZV_SOURCE_DIR "/tests/data/mame/createconfig_mame.ini"), main);
    QFile(main).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().mkpath(dir.path() + QStringLiteral("/ini"));
    QFile custom(dir.path() + QStringLiteral("/ini/pacman.ini"));
    custom.open(QIODevice::WriteOnly);
    custom.write("brightness 0.8\r\nkeepaspect 0\r\n");
    custom.close();
    QFile debug(dir.path() + QStringLiteral("/ini/debug.ini"));
    debug.open(QIODevice::WriteOnly);
    debug.write("gamma 1.2\r\n");
    debug.close();

    for (int tag = 0; tag < 2; ++tag) {
        std::vector<double> open, save;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer timer;
            timer.start();
            ShowBusyBox(QStringLiteral("Emulator/Game Options"), QStringLiteral("Initializing controls, wait a moment..."), false);
            TFormMAMESettings editor;
            editor.ShowError = [](const QString &, const QString &) {};
            editor.State.MainOptionFile = main;
            editor.State.ExePath = QStringLiteral("/usr/games/mame");
            editor.State.IniFolder = dir.path() + QStringLiteral("/ini/");
            editor.State.Tag = tag;
            if (tag == 1) {
                editor.State.Level = CustomIniGame;
                editor.State.Game.name = QStringLiteral("pacman");
                editor.State.CustomOptionFile = dir.path() + QStringLiteral("/ini/pacman.ini");
            }
            editor.show();
            CloseBusyBox();
            app.processEvents();
            open.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            editor.SaveAndClose();
            save.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%s: open %.1f ms (first %.1f ms), save %.1f ms (medians of 15)\n",
                    tag == 0 ? "main option file" : "custom level 12", Median(open), open.front(), Median(save));
    }

    // The openers, as "Emulators Default Settings" and the pop-up's "Custom Settings" run them.
    const QString mame = QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable())
        return 0;
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    SetLinuxMameConfigFolders({home.path() + QStringLiteral("/.mame/")});
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = mame;
    registry.EmulatorVersion[1] = QStringLiteral("0.251 (unknown)");
    registry.MameBuild = QStringLiteral("0.251");
    FindOrCreateMainOptionFile(registry, 1, mame);
    ReadEmulatorPaths(registry, 1, mame);
    // The lists MAME's games list brings along (BIOS sets, RAM sizes ...), made as a user makes them.
    QTemporaryDir program;
    ProgramFolder = program.path() + QLatin1Char('/');
    {
        ProcessRunner runner;
        GamesListCreationContext creation{registry, runner, {}};
        creation.Hooks.ShowMessage = [](const ListCreationMessage &) {};
        QElapsedTimer made;
        made.start();
        if (!CreateArcadeGamesList(creation, 1))
            std::fprintf(stderr, "the MAME games list was not created\n");
        std::printf("MAME games list created in %.0f ms\n", double(made.elapsed()));
    }
    struct Game {
        const char *name, *parent, *bios, *driver;
    };
    const Game games[] = {{"mslug", "", "neogeo", "neogeo.cpp"}, {"c64", "", "", "c64.cpp"}};
    for (int custom = 0; custom < 3; ++custom) {
        std::vector<double> open;
        for (int run = 0; run < 9; ++run) {
            QElapsedTimer timer;
            double shown = 0;
            // Closes the editor as soon as it is up, noting when that was.
            QTimer poll;
            poll.setInterval(0);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (auto *editor = qobject_cast<TFormMAMESettings *>(QApplication::activeModalWidget())) {
                    if (shown == 0)
                        shown = double(timer.nsecsElapsed()) / 1e6;
                    editor->done(QDialog::Rejected);
                }
            });
            poll.start();
            MameEditorContext context;
            context.registry = &registry;
            timer.start();
            if (custom) {
                const Game &g = games[custom - 1];
                context.hasGame = true;
                context.gameSystem = 1;
                context.game.name = QLatin1String(g.name);
                context.game.parent = QLatin1String(g.parent);
                context.game.bios = QLatin1String(g.bios);
                context.game.driverSource = QLatin1String(g.driver);
                context.gameTitle = QLatin1String(g.name);
                EditCustomOptionsFile(context, context.game.name, false);
            } else {
                OpenEmulatorOptionsEditor(context, mame, QString(), QString(), 1);
            }
            poll.stop();
            open.push_back(shown);
        }
        std::printf("opener, %s: open %.1f ms (median of 9, first %.1f ms)\n",
                    custom ? qPrintable(QStringLiteral("custom level of ") + QLatin1String(games[custom - 1].name)) : "main option file",
                    Median(open), open.front());
    }
    std::printf("load average %.1f\n", LoadAverage());
    return 0;
}
