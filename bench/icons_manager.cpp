// The icons manager's scans on a folder the size of a full icon pack: 40,000 loose ".ico" files,
// half of them named after games of the list and half not. Measures the not-used scan (listing,
// used-name set, exclusions), the missing scan (one look-up per game) and the memory the lists
// take; the pictures are not read here (the lists read them for the rows shown only).
//   bench_icons_manager [work folder]        (default: a temporary folder)
#include "core/ArcadeSystems.h"
#include "media/icons/IcoFile.h"
#include "media/icons/IconsManager.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::Median;
using bench::RssKiB;

constexpr int FileCount = 40000;

QByteArray SmallIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return BuildIcoData({image});
}

}   // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString folder = root + QStringLiteral("/icons/");
    QDir().mkpath(folder);
    const QByteArray icon = SmallIcon();
    QList<IconGame> games;
    for (int i = 0; i < FileCount; ++i) {
        const QString name = QStringLiteral("game%1").arg(i, 5, 10, QLatin1Char('0'));
        // Even numbers have an icon file; odd ones are games without one. Files "spare…" no game uses.
        if (i % 2 == 0) {
            IconGame g;
            g.SetName = name;
            g.Title = name;
            games << g;
        }
        const QString file = folder + (i % 2 == 0 ? name : QStringLiteral("spare%1").arg(i, 5, 10, QLatin1Char('0'))) + QStringLiteral(".ico");
        if (!QFile::exists(file)) {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    for (int i = 1; i < FileCount; i += 2) {
        IconGame g;
        g.SetName = QStringLiteral("missing%1").arg(i, 5, 10, QLatin1Char('0'));
        g.Title = g.SetName;
        games << g;
    }

    const long before = RssKiB();
    std::vector<double> notUsed, missing;
    qsizetype notUsedCount = 0, missingCount = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const QList<NotUsedIcon> icons = ScanNotUsedIcons(games, {folder}, ArcadeSystemMame, {});
        notUsed.push_back(double(t.nsecsElapsed()) / 1e6);
        notUsedCount = icons.size();
        t.restart();
        const QList<IconGame> listed =
            ScanMissingIcons(games, GameIconSources({folder}, false, {}), MissingIconScanOptions{}, {});
        missing.push_back(double(t.nsecsElapsed()) / 1e6);
        missingCount = listed.size();
    }
    std::printf("icon files: %d, games: %lld\n", FileCount, static_cast<long long>(games.size()));
    std::printf("not-used scan: %lld files listed, median %.1f ms\n", static_cast<long long>(notUsedCount), Median(notUsed));
    std::printf("missing scan: %lld games listed, median %.1f ms\n", static_cast<long long>(missingCount), Median(missing));
    std::printf("resident memory after the scans: +%ld KiB\n", RssKiB() - before);
    return 0;
}
