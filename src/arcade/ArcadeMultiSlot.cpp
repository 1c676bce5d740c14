/*
 * Looks up the machines that hold several cartridges, filters the games that may share one and
 * builds the words of the command that starts it. A fixed table gives slot counts and texts by
 * machine name, while the Neo-Geo machines to choose from are read from an INI section and the
 * last choice is kept under another. The functions share no changeable state, so one can be called
 * without the others; those that take a file read it anew on each call.
 */
#include "arcade/ArcadeMultiSlot.h"

#include "core/ArcadeSystems.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/TextHelpers.h"

#include <QFileInfo>

namespace {

// The machine name is the lookup key and is compared exactly, letter case included.
struct MachineText {
    const char *machine;
    int slots;
    const char *windowCaption;
    const char *runTitle;
};

constexpr MachineText Machines[] = {
    {"neogeo", 6, "Neo-Geo MVS (Multi Video System)", "Neo-Geo Multi Video System"},
    {"megatech", 8, "Sega Mega-Tech System", "Sega Mega-Tech System"},
    {"playch10", 10, "Nintendo PlayChoice-10", "Nintendo PlayChoice-10"},
    {"stv", 4, "Sega Titan Video Game System (ST-V)", "Sega Titan Video Game System"},
};

// Gives a pointer into the constant table, so nobody frees it. The three lookups below turn
// nullptr into 0 slots or an empty text.
const MachineText *Find(const QString &machine)
{
    for (const MachineText &m : Machines)
        if (machine == QLatin1String(m.machine))
            return &m;
    return nullptr;
}

// Two marks count: the BIOS name, or a driver file with the stem "neopcb" for games that do not
// name that BIOS. The system test comes first, so a matching name on another kind of system is not
// enough.
bool IsNeoGeo(int system, const GameRecord &game)
{
    return IsMameLikeArcadeSystem(system)
        && (game.BiosName.compare(QLatin1String("neogeo"), Qt::CaseInsensitive) == 0
            || DriverFileStem(game.DriverName).compare(QLatin1String("neopcb"), Qt::CaseInsensitive) == 0);
}

} // namespace

int MultiSlotCount(const QString &machine)
{
    const MachineText *m = Find(machine);
    return m ? m->slots : 0;
}

QString MultiSlotWindowCaption(const QString &machine)
{
    const MachineText *m = Find(machine);
    return m ? QLatin1String(m->windowCaption) : QString();
}

QString MultiSlotRunTitle(const QString &machine)
{
    const MachineText *m = Find(machine);
    return m ? QLatin1String(m->runTitle) : QString();
}

QString DriverFileStem(const QString &driver)
{
    return RemoveFileExtW(ExtractFileNameW(driver));
}

bool QualifiesForMultiSlot(const QString &machine, int arcadeSystem, const GameRecord &game,
                           const QHash<QString, QString> &multicartList)
{
    // These conditions hold for all machines, so they are tested before the driver name is taken
    // apart.
    if (game.ArcadeSystem != arcadeSystem || game.GameKind != 0 || !game.SoftwareList.isEmpty()
        || !IsAvailableIconType(game.IconType))
        return false;
    const QString stem = DriverFileStem(game.DriverName);
    // The set called "neogeo" is left out by name because it would pass IsNeoGeo if its record
    // names itself as BIOS. Only the keys of multicartList matter here; its values are not looked
    // at.
    if (machine == QLatin1String("neogeo"))
        return game.SetName != QLatin1String("neogeo") && IsNeoGeo(arcadeSystem, game) && multicartList.contains(game.SetName);
    if (machine == QLatin1String("stv"))
        return game.SetName != QLatin1String("stvbios") && stem == QLatin1String("stv") && multicartList.contains(game.SetName);
    // For these two the driver stem equals the machine name, so one comparison serves both:
    // "megatech.cpp" gives "megatech". No multicart list is asked, and the set named like the
    // machine is not a cartridge.
    if (machine == QLatin1String("megatech") || machine == QLatin1String("playch10"))
        return game.SetName != machine && stem == machine;
    return false;
}

QList<MultiSlotMachineInfo> ReadMultiSlotMachines(const QString &file)
{
    QList<MultiSlotMachineInfo> machines;
    if (!QFileInfo(file).isFile())
        return machines;
    const IniFile ini(file);
    for (const QString &line : ini.ReadSectionValues(QStringLiteral("neogeo"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" (-1) and lines with nothing before it (0), so m.name starts from
        // a non-empty key.
        if (eq <= 0)
            continue;
        // Only the first "=" separates, so a title or note may hold further ones.
        const QString value = line.mid(eq + 1);
        if (value.trimmed().isEmpty())
            continue;
        MultiSlotMachineInfo m;
        m.name = line.left(eq).trimmed();
        m.title = GetTagValue(value, QStringLiteral("title"));
        m.year = GetTagValue(value, QStringLiteral("year"));
        // toInt gives 0 for a missing or non-numeric tag, so callers can meet a machine with 0
        // slots.
        m.slots = GetTagValue(value, QStringLiteral("slots")).toInt();
        m.videoChipset = GetTagValue(value, QStringLiteral("videochipset"));
        m.notes = GetTagValue(value, QStringLiteral("notes"));
        machines.append(m);
    }
    return machines;
}

QString ReadLastUsedMultiSlotMachine(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("neogeo");
    // Trimming makes a value of blanks count as none kept. The name is not compared with the
    // machines file, so it may be one that ReadMultiSlotMachines does not return.
    const QString value = IniFile(file).ReadString(QStringLiteral("lastused"), QStringLiteral("neogeo"), QString()).trimmed();
    return value.isEmpty() ? QStringLiteral("neogeo") : value;
}

bool StoreLastUsedMultiSlotMachine(const QString &file, const QString &machine)
{
    // The INI writer sets the key in its own section (adding it when missing), so the choice is
    // kept on any file and never lands in a later section's key of the same name.
    if (!QFileInfo(file).isFile() || IniFile::IsReadOnly(file))
        return false;
    IniFile ini(file);
    // The key is "neogeo" whichever machine was chosen; the chosen machine is the value.
    ini.WriteString(QStringLiteral("lastused"), QStringLiteral("neogeo"), machine);
    return ini.UpdateFile();
}

QString MultiSlotMachineCaption(const MultiSlotMachineInfo &m)
{
    return QStringLiteral("Use Machine: ") + m.title + QStringLiteral("    ") + m.year + QStringLiteral("    ")
        + QString::number(m.slots) + QStringLiteral("-slot    [") + m.name + QLatin1Char(']');
}

// The sets "a" and "b" on "neogeo" with 6 slots give: neogeo -cart1 a -cart2 b. Switch and set are
// separate arguments, numbered from 1 in list order. Sets beyond slotCount are left out, and
// without sets only the machine word remains.
QStringList MultiSlotArguments(const QString &machineWord, const QStringList &sets, int slotCount)
{
    QStringList args{machineWord};
    for (int i = 0; i < sets.size() && i < slotCount; ++i)
        args << QStringLiteral("-cart%1").arg(i + 1) << sets.at(i);
    return args;
}

int CartridgeSlotsInListMedia(const QByteArray &output, const QString &machine)
{
    // Lines of the form "neogeo  cartridge1  (cart1)  .bin", or "playch10  (none)".
    bool listed = false;
    int slots = 0;
    for (const QByteArray &line : output.split('\n')) {
        // simplified() strips the carriage return and turns runs of blanks into one, so the
        // columns split into clean words whatever their width.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.isEmpty() || words.front() != machine.toLatin1())
            continue;
        // Set apart from the count so that a line such as "playch10 (none)" gives 0, while an
        // output that never names the machine gives -1.
        listed = true;
        if (words.size() >= 2 && words[1].startsWith("cartridge"))
            ++slots;
    }
    return listed ? slots : -1;
}

UserMessage NoCartridgeSlotsMessage(const QString &buildText, const QString &machine)
{
    UserMessage message{.Caption = QStringLiteral("Info"), .Title = QStringLiteral("Multi-Slot Machines")};
    message.Add(QStringLiteral("    MAME v") + buildText + QStringLiteral(" cannot load cartridges into "));
    // The name is a part of its own so that it can be bold; the blank before it belongs to the
    // first part.
    message.Add(machine, MessageColorBody, MessageStyleBold);
    message.Add(QStringLiteral(": it lists no cartridge slot for this machine. The selected game runs on its own."));
    return message;
}
