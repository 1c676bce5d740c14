// Reads of many small files, as the program reads its favourites profiles, played games and
// settings: each through the link rule (ReadOwnFile), and each opened alone as any file the program
// reads (OpenRegularFile). A fixed amount of work per run, so that whole runs compare too.
#include "core/LinkRuleOperations.h"
#include "platform/RegularFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kFiles = 2000;

// A program folder of small files, made once: favorites/<n>.txt, as a profile holds a few games.
const QStringList &SmallFiles()
{
    static QTemporaryDir folder;
    static const QStringList files = [] {
        QStringList made;
        QDir().mkpath(folder.filePath(QStringLiteral("favorites")));
        for (int i = 0; i < kFiles; ++i) {
            const QString path = folder.filePath(QStringLiteral("favorites/%1.txt").arg(i));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray("pacman\r\ngalaga\r\ndkong\r\nsf2\r\nmslug\r\n").repeated(4));
            made << path;
        }
        return made;
    }();
    return files;
}

void BM_ReadOwnFiles(benchmark::State &state)
{
    const QStringList &files = SmallFiles();
    for (auto _ : state)
        for (const QString &file : files)
            benchmark::DoNotOptimize(ReadOwnFile(file).Data);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_ReadOwnFiles)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_OpenRegularFiles(benchmark::State &state)
{
    std::vector<QByteArray> names;
    for (const QString &file : SmallFiles())
        names.push_back(QFile::encodeName(file));
    char buffer[4096];
    for (auto _ : state)
        for (const QByteArray &name : names) {
            const int fd = OpenRegularFileAt(AT_FDCWD, name.constData(), O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
            ::close(fd);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_OpenRegularFiles)->Iterations(200)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
