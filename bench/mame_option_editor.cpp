// Opening MAME's full option editor until its first page shows (the busy box included) on a main
// option file and on a custom level, and saving from it, with MAME's own data folders when they
// are installed (plug-ins, languages, shader chains). Prints the medians in milliseconds.
#include "appearance/uApplyFilterMsgBox.h"
#include "mameopts/MameValueSources.h"
#include "mameopts/uMAMESettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        std::printf("%s: open %.1f ms, save %.1f ms (medians of 15)\n", tag == 0 ? "main option file" : "custom level 12",
                    Median(open), Median(save));
    }
    return 0;
}
