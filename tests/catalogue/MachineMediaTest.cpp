// The media switches of MAME machines: taken from the machine list, they must be the ones MAME
// itself takes. Checked against the installed MAME (Debian's 0.251) for every machine with media.
#include "catalogue/MachineMedia.h"
#include "catalogue/MameListXmlReader.h"
#include "core/DataPaths.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Mame = QStringLiteral("/usr/games/mame");

// MAME started in the temporary folder with its home there: it reads and writes nothing of the
// user's.
void StartMame(QProcess &p, const QString &folder, const QStringList &args, const QString &outputFile = QString())
{
    p.setWorkingDirectory(folder);
    // A copy of the current environment in which only HOME changes, so MAME keeps whatever else it
    // needs from it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), folder);
    p.setProcessEnvironment(env);
    // Error text has to arrive in what RunMame returns, as the checks for a refused switch search
    // it there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(Mame, QStringList{QStringLiteral("-inipath"), folder} + args);
}

// Blocks without a time limit until MAME ends. With an output file the result is empty, because
// the text went straight to that file.
QByteArray RunMame(const QString &folder, const QStringList &args, const QString &outputFile = QString())
{
    QProcess p;
    StartMame(p, folder, args, outputFile);
    p.waitForFinished(-1);
    return outputFile.isEmpty() ? p.readAll() : QByteArray();
}

// What a command of the program gives for a medium: its stem and number.
const QHash<QString, QString> ProgramStems{{"cartridge", "cart"}, {"floppydisk", "flop"}, {"cassette", "cass"},
                                            {"harddisk", "hard"},  {"cdrom", "disc"},     {"quickload", "quik"}};

} // namespace

TEST(MachineMedia, ResolvingSwitches)
{
    // Entries are parted by semicolons, each being type, name and brief name:
    // "floppydisk:floppydisk1:flop1" is a floppydisk called floppydisk1 with the switch flop1.
    const MachineMediaList abc802 =
        ParseMachineMediaValue("cassette:cassette:cass;floppydisk:floppydisk1:flop1;floppydisk:floppydisk2:flop2");
    // A machine whose cartridge is of type romimage: "cart1" must still find it and give "rom".
    const MachineMediaList coco = ParseMachineMediaValue("romimage:romimage:rom;floppydisk:floppydisk:flop");
    struct Case {
        const MachineMediaList *media;
        const char *wanted, *expected;
    };
    const MachineMediaList none;
    // A leading dash is optional, and a full name gives its brief one. A stem without a number
    // means the first medium, so "flop" gives flop1, while "cass1" gives the unnumbered "cass" of
    // the only cassette. A number past the last medium, a type the machine lacks and an unknown
    // word give an empty string.
    for (const Case &c : {Case{&abc802, "-flop2", "flop2"}, Case{&abc802, "floppydisk1", "flop1"}, Case{&abc802, "flop", "flop1"},
                          Case{&abc802, "cass1", "cass"}, Case{&abc802, "-hard1", ""}, Case{&abc802, "flop3", ""},
                          Case{&abc802, "cart1", ""}, Case{&coco, "cart1", "rom"}, Case{&coco, "flop1", "flop"},
                          Case{&none, "cart1", ""}, Case{&abc802, "-", ""}, Case{&abc802, "unknownthing1", ""}})
        EXPECT_EQ(ResolveMediaSwitch(*c.media, c.wanted), c.expected) << c.wanted;
}

TEST(MachineMediaWithMame, EveryMachinesSwitchesAreOnesMameTakes)
{
    if (!QFileInfo(Mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed";
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString oldProgramFolder = ProgramFolder;
    // The global stays on the temporary folder while the machine list is made and read back, and
    // is restored after that.
    ProgramFolder = folder;

    // The machine list as the program makes it from MAME's own output; MAME's media list is asked
    // for meanwhile.
    QProcess listMedia;
    const QString mediaFile = folder + QStringLiteral("listmedia.txt");
    // Returns at once, so this MAME runs beside the blocking -listxml run below. It writes to a
    // file that is read only after the wait further down.
    StartMame(listMedia, dir.path(), {QStringLiteral("-listmedia")}, mediaFile);
    const QString xml = folder + QStringLiteral("listxml.xml");
    RunMame(dir.path(), {QStringLiteral("-listxml")}, xml);
    MameListReaderSettings settings;
    settings.Version = 251;
    settings.Title = QStringLiteral("MAME");
    // The trailing slash matters, as file names are appended directly to this folder.
    settings.OutputFolder = settings.ListFolder = folder + QStringLiteral("out/");
    QDir().mkpath(settings.OutputFolder);
    ASSERT_TRUE(ParseListXml(xml, settings).Ok);
    QFile::remove(xml);
    QHash<QString, MachineMediaList> ours;
    {
        // Only the file name is taken from GetMachineMediaFile, since the parser's output folder
        // is the one set above.
        QFile media(settings.OutputFolder + QFileInfo(GetMachineMediaFile(1)).fileName());
        ASSERT_TRUE(media.open(QIODevice::ReadOnly));
        for (const QByteArray &line : media.readAll().split('\n')) {
            // Lines have the form machine=media value. One without "=" or with nothing before it
            // is skipped, and trimmed() removes a CR left by the split.
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                ours.insert(QString::fromUtf8(line.left(eq)), ParseMachineMediaValue(QByteArrayView(line).sliced(eq + 1).trimmed()));
        }
    }
    ProgramFolder = oldProgramFolder;

    // MAME's own word on every machine's media.
    QHash<QString, QStringList> mame;
    int machines = 0;
    // waitForFinished also returns false for a process that has already ended, which may well be
    // so by now; state and exit status are checked instead.
    listMedia.waitForFinished(-1);
    ASSERT_EQ(listMedia.state(), QProcess::NotRunning);
    ASSERT_EQ(listMedia.exitStatus(), QProcess::NormalExit);
    QFile mediaList(mediaFile);
    ASSERT_TRUE(mediaList.open(QIODevice::ReadOnly));
    for (const QByteArray &raw : mediaList.readAll().split('\n')) {
        // simplified() reduces the column padding to single spaces, leaving machine, media name
        // and "(brief)" as the first three fields.
        const QList<QByteArray> f = raw.simplified().split(' ');
        if (f.size() < 2 || f[0] == "SYSTEM" || f[0].startsWith("---"))
            continue;
        // Machines without media count towards the total but get no entry in the hash; the number
        // of its keys is added after the loop.
        if (f[1] == "(none)") {
            ++machines;
            continue;
        }
        if (f.size() >= 3 && f[2].startsWith('(') && f[2].endsWith(')'))
            mame[QString::fromUtf8(f[0])] << QString::fromUtf8(f[1] + ' ' + f[2]);
    }
    // Without a lower limit an empty or misread listing would let the loops below pass with
    // nothing compared.
    ASSERT_GT(mame.size(), 3000) << "MAME listed its machines' media";
    machines += int(mame.size());

    int checked = 0;
    for (auto it = mame.cbegin(); it != mame.cend(); ++it) {
        // A machine absent from our list gives an empty value here, which then fails the
        // comparison below.
        const MachineMediaList media = ours.value(it.key());
        QStringList listed;
        for (const MachineMediaInstance &m : media)
            listed << m.Name + QStringLiteral(" (") + m.Brief + QLatin1Char(')');
        // The order is compared too, and the numbering below depends on it.
        ASSERT_EQ(listed, it.value()) << it.key().toStdString() << ": the machine list and -listmedia disagree";
        // Every switch the program gives for a medium of the machine is one of MAME's.
        QHash<QString, int> nth;
        for (const MachineMediaInstance &m : media) {
            EXPECT_EQ(ResolveMediaSwitch(media, m.Brief), m.Brief) << it.key().toStdString();
            // Counts media per type in list order: the two floppydisk entries of a machine like
            // abc802 become flop1 and flop2.
            const int n = ++nth[m.Type];
            // Types without a stem, such as romimage, have had their brief name checked above but
            // have no numbered switch to try.
            if (!ProgramStems.contains(m.Type))
                continue;
            const QString wanted = ProgramStems.value(m.Type) + QString::number(n);
            EXPECT_EQ(ResolveMediaSwitch(media, wanted), m.Brief) << it.key().toStdString() << " " << wanted.toStdString();
            ++checked;
        }
    }
    // The opposite direction: a machine may be missing from MAME's media only if our entry for it
    // is empty.
    for (auto it = ours.cbegin(); it != ours.cend(); ++it)
        EXPECT_TRUE(it.value().isEmpty() || mame.contains(it.key())) << it.key().toStdString() << ": media MAME does not list";
    EXPECT_GT(checked, 5000);
    EXPECT_GT(machines, 30000);

    // MAME parses the switches given for a few machines, and refuses what the program refuses.
    struct Run {
        const char *machine, *wanted;
    };
    for (const Run &r : {Run{"nes", "cart1"}, Run{"neogeo", "cart2"}, Run{"abc802", "flop1"}, Run{"psu", "disc1"},
                         Run{"a2600", "cart1"}, Run{"megatech", "cart8"}, Run{"cd2650", "quik1"}, Run{"et3400", "cass1"}}) {
        // An empty result would leave a bare "-" as the switch, so the test stops before running
        // MAME with it.
        const QString brief = ResolveMediaSwitch(ours.value(r.machine), r.wanted);
        ASSERT_FALSE(brief.isEmpty()) << r.machine << " " << r.wanted;
        // With -listmedia on the same command line MAME parses the switch and prints a list
        // instead of starting the machine, so none.bin need not exist.
        const QByteArray out = RunMame(dir.path(), {r.machine, QLatin1Char('-') + brief, QStringLiteral("none.bin"),
                                                    QStringLiteral("-listmedia")});
        // The first letter is left out so that the text matches with either a capital or a small
        // "u".
        EXPECT_FALSE(out.contains("nknown option")) << r.machine << " -" << brief.toStdString() << ": " << out.left(200).toStdString();
    }
    // These resolve to nothing, so the wanted switch itself goes to MAME, which must refuse it as
    // well.
    for (const Run &r : {Run{"playch10", "cart1"}, Run{"abc802", "hard1"}}) {
        EXPECT_TRUE(ResolveMediaSwitch(ours.value(r.machine), r.wanted).isEmpty()) << r.machine;
        const QByteArray out = RunMame(dir.path(), {r.machine, QLatin1Char('-') + QString::fromLatin1(r.wanted),
                                                    QStringLiteral("none.bin"), QStringLiteral("-listmedia")});
        EXPECT_TRUE(out.contains("nknown option")) << r.machine << ": MAME takes -" << r.wanted;
    }
}
