// Load, lookup and write of an INI file the size of a full MAME games list (45,000 sections).
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSections = 45000;

// Pads to five digits, so 42 gives "set00042". The highest index, 44999, still fits, which keeps
// the names equally long.
QString SectionName(int i)
{
    return QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Five keys per section, values as a games list holds them.
void Fill(IniFile &ini)
{
    // Writes through the ordinary setters, so the benchmark that calls this inside its timed loop
    // measures 225,000 writes (45,000 sections of five keys) as well as the file output.
    for (int i = 0; i < kSections; ++i) {
        const QString section = SectionName(i);
        ini.WriteString(section, QStringLiteral("Description"), QStringLiteral("Some Game Title (World, rev %1)").arg(i));
        ini.WriteString(section, QStringLiteral("Manufacturer"), QStringLiteral("Some Company"));
        ini.WriteInteger(section, QStringLiteral("Year"), 1980 + i % 40);
        ini.WriteInteger(section, QStringLiteral("PlayCount"), i % 17);
        // Sections go in threes: 7 gets "set00006" as its parent, while 6, a multiple of three,
        // gets an empty value.
        ini.WriteString(section, QStringLiteral("Parent"), i % 3 ? SectionName(i - i % 3) : QString());
    }
}

const QByteArray &SampleText()
{
    // Built once, on the first call, and shared by the benchmarks. Callers fetch it outside their
    // timed stretch, otherwise the first one would also be timed for filling and serialising the
    // whole list.
    static const QByteArray text = [] {
        IniFile ini;
        Fill(ini);
        return ini.ToText();
    }();
    return text;
}

void BM_LoadFromText(benchmark::State &state)
{
    const QByteArray &text = SampleText();
    for (auto _ : state) {
        IniFile ini;
        ini.LoadFromText(text);
        benchmark::DoNotOptimize(ini.IsEmpty());
    }
    // Reports throughput as bytes per second, counting the full text once per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_LoadFromText)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("games.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(SampleText());
    // Closing flushes what QFile still buffers; without it the timed loop could read a shortened
    // file.
    f.close();
    for (auto _ : state) {
        IniFile ini(path);
        benchmark::DoNotOptimize(ini.IsEmpty());
    }
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State &state)
{
    IniFile ini;
    ini.LoadFromText(SampleText());
    QStringList names;
    // The random names are drawn before the timed loop, so neither the generator nor the
    // upper-casing is measured. Sections and keys are asked for in another letter case than Fill
    // wrote them.
    for (int i = 0; i < 4096; ++i)
        names << SectionName(int(QRandomGenerator::global()->bounded(kSections))).toUpper();
    qsizetype n = 0;
    for (auto _ : state) {
        // The mask wraps the index at 4096 back to 0. It works only while the list's length is a
        // power of two and the mask is one less, so change both numbers together.
        const QString &section = names[n++ & 4095];
        benchmark::DoNotOptimize(ini.ReadInteger(section, QStringLiteral("year"), 0));
        benchmark::DoNotOptimize(ini.ReadString(section, QStringLiteral("DESCRIPTION"), QString()));
    }
    // Each iteration makes two look-ups, one integer and one string.
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_Lookup);

void BM_FillAndWriteFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("games.ini");
    for (auto _ : state) {
        IniFile ini;
        ini.SetFileName(path);
        Fill(ini);
        benchmark::DoNotOptimize(ini.UpdateFile());
    }
}
BENCHMARK(BM_FillAndWriteFile)->Unit(benchmark::kMillisecond);

void BM_ToText(benchmark::State &state)
{
    IniFile ini;
    ini.LoadFromText(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ToText());
}
BENCHMARK(BM_ToText)->Unit(benchmark::kMillisecond);

void BM_EraseEveryTenthSection(benchmark::State &state)
{
    for (auto _ : state) {
        // Erasing changes the object, so every iteration needs a freshly loaded one. The load is
        // kept out of the timing, which leaves the 4,500 erasures and the end of the loop body.
        state.PauseTiming();
        IniFile ini;
        ini.LoadFromText(SampleText());
        state.ResumeTiming();
        for (int i = 0; i < kSections; i += 10)
            ini.EraseSection(SectionName(i));
        benchmark::DoNotOptimize(ini.IsEmpty());
    }
}
BENCHMARK(BM_EraseEveryTenthSection)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
