// Indexing a history.xml of 40 MB, and writing one game's documents after a selection change.
#include "media/documents/GameDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times two steps on generated history text: loading the whole XML into a GameDocumentFile, and
// building the lines of a single game from a file loaded beforehand. Both benchmarks take their
// input from HistoryFile(), which writes the XML on the first call and returns the same path
// afterwards. They ask for it before their timed loops, so writing the file is not part of either
// result.
constexpr int kEntries = 16000;   // about 40 MB with the text below

// A history.xml shaped like the published one: each entry names two sets and holds a text of
// some thirty lines.
const QString &HistoryFile()
{
    // Static, and declared before the path that is built from it, so the folder exists when the
    // file is written and stays until the program ends; a local QTemporaryDir would delete the
    // file on return.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/history.xml");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return file;
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"2.51\" date=\"2022-12-20\">\n");
        QByteArray entry;
        for (int i = 0; i < kEntries; ++i) {
            entry.clear();
            entry += "\t<entry>\n\t\t<systems>\n";
            entry += "\t\t\t<system name=\"set" + QByteArray::number(i) + "\" />\n";
            entry += "\t\t\t<system name=\"clone" + QByteArray::number(i) + "\" />\n";
            entry += "\t\t</systems>\n\t\t<text>\n";
            // Thirty lines of 79 bytes give 2,370 bytes; with the tags an entry comes to about 2.5
            // kB.
            for (int line = 0; line < 30; ++line)
                entry += "A line of history text about this game, its makers and its players &amp; more.\n";
            entry += "\t\t</text>\n\t</entry>\n";
            out.write(entry);
        }
        out.write("</history>\n");
        return file;
    }();
    return path;
}

void BM_IndexHistoryXml(benchmark::State &state)
{
    const QString &path = HistoryFile();
    for (auto _ : state) {
        GameDocumentFile file;
        benchmark::DoNotOptimize(file.Load(path));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}
BENCHMARK(BM_IndexHistoryXml)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowOneGame(benchmark::State &state)
{
    GameDocumentFiles files;
    files.Slots[SlotHistory].Load(HistoryFile());
    const QList<GameDocumentEntry> kinds = GameDocumentsSettings::DefaultGameDocs();
    int i = 0;
    for (auto _ : state) {
        GameDocumentQuery game;
        // The stride scatters the lookups: the first four ask for clone0, clone7919, clone15838
        // and clone7757. Each name is the second system of its entry.
        game.SetName = QStringLiteral("clone%1").arg((i++ * 7919) % kEntries);
        benchmark::DoNotOptimize(BuildGameDocuments(files, kinds, game).Lines.size());
    }
}
BENCHMARK(BM_ShowOneGame)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
