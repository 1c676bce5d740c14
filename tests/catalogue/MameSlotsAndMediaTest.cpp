#include "catalogue/MameListXmlReader.h"
#include "catalogue/MameSlotsAndMedia.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first few lines where the two files differ, each with its number; empty when they agree.
std::string Differences(const QByteArray &made, const QByteArray &own)
{
    const QList<QByteArray> a = made.split('\n'), b = own.split('\n');
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 8; ++i) {
        const QByteArray x = i < a.size() ? a[i] : QByteArray("<none>");
        const QByteArray y = i < b.size() ? b[i] : QByteArray("<none>");
        if (x == y)
            continue;
        out += "line " + std::to_string(i + 1) + ":\n  made: [" + x.toStdString() + "]\n  MAME: [" + y.toStdString() + "]\n";
        ++shown;
    }
    if (a.size() != b.size())
        out += "lines made " + std::to_string(a.size()) + ", MAME's " + std::to_string(b.size()) + "\n";
    return out;
}

}   // namespace

// Debian's MAME (0.251) prints its machine list, slot list and media list; the slot and media
// files made from the machine list while it is read must be the files the two other outputs give,
// entry for entry, for every machine.
TEST(MameSlotsAndMedia, MadeFromTheMachineListTheyEqualTheEmulatorsOwnForEveryMachine)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);

    const QStringList switches{QStringLiteral("-listxml"), QStringLiteral("-listslots"), QStringLiteral("-listmedia")};
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &s : switches) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(home);
        p->setStandardOutputFile(dir.path() + QLatin1Char('/') + s.mid(1));
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(mame, {s});
        runs.push_back(std::move(p));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i]->waitForFinished(600000)) << switches[int(i)].toStdString();
        ASSERT_EQ(runs[i]->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(runs[i]->exitCode(), 0) << switches[int(i)].toStdString();
    }

    MameListReaderSettings settings;
    settings.ArcadeSystem = 1;
    settings.Version = 251;
    settings.Title = QStringLiteral("MAME");
    settings.EmulatorVersion = QStringLiteral("MAME v0.251");
    settings.OutputFolder = dir.path() + QStringLiteral("/list/");
    settings.ListFolder = settings.OutputFolder;
    settings.SlotsAndMediaFromListXml = true;
    QDir().mkpath(settings.OutputFolder);
    const MameListReaderResult result = ParseListXml(dir.path() + QStringLiteral("/listxml"), settings);
    ASSERT_TRUE(result.Ok);

    const struct {
        const char *made, *own;
    } lists[] = {{"mame_listslots.txt", "listslots"}, {"mame_listmedia.txt", "listmedia"}};
    for (const auto &l : lists) {
        const QByteArray made = ReadFile(settings.OutputFolder + QLatin1String(l.made));
        const QByteArray own = KeptSlotsOrMediaLines(ReadFile(dir.path() + QLatin1Char('/') + QLatin1String(l.own)));
        EXPECT_GT(own.count('\n'), 1000) << l.own;
        EXPECT_TRUE(made == own) << l.made << " differs from MAME's own:\n" << Differences(made, own);
    }
}

// The kept lists drop every line holding " (none)" in any case, wherever it stands, keep all
// others whatever their line ends (LF, CR LF, a lone CR, none at the end) and end each with CR LF.
TEST(MameSlotsAndMedia, KeptLinesDropThoseHoldingNoneInAnyCase)
{
    const struct {
        QByteArray text, kept;
    } cases[] = {
        {"a (none)\nb  x\n", "b  x\r\n"},
        {"a (NoNe)\r\nb\r\n", "b\r\n"},
        {"x\ra (none)\rb", "x\r\nb\r\n"},
        {"(none) at the start\nno blank(none)\nhalf (non\nend (none", "(none) at the start\r\nno blank(none)\r\nhalf (non\r\nend (none\r\n"},
        {"((none)\n( (none))\nx ((none)\n", "((none)\r\nx ((none)\r\n"},
        {"a\n\nb (none) c\n\n", "a\r\n\r\n\r\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptSlotsOrMediaLines(c.text), c.kept) << c.text.toStdString();
}
