/*
 * Reads which media a machine takes and picks the switch for a wanted medium. ReadMachineMedia
 * finds the machine's line and has ParseMachineMediaValue split it; ResolveMediaSwitch searches
 * the resulting list by name first, then by kind and number, with MediaTypeOfStem naming the kind.
 */
#include "catalogue/MachineMedia.h"

#include "catalogue/OwnFileReads.h"

#include <QFile>

#include <algorithm>

MachineMediaList ParseMachineMediaValue(QByteArrayView value)
{
    MachineMediaList list;
    for (const QByteArray &entry : value.toByteArray().split(';')) {
        const QList<QByteArray> parts = entry.trimmed().split(':');
        // The brief name may be empty ("cartridge:cartridge1:" is kept), which is why
        // ResolveMediaSwitch falls back to the instance name.
        if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
            continue;
        list.append({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])});
    }
    return list;
}

std::optional<MachineMediaList> ReadMachineMedia(const QString &file, const QString &machine)
{
    RegularFile f(file);
    if (machine.isEmpty() || !OpenFileForReading(f, FileOwner::Program))
        return std::nullopt;
    // With the "=" in the key, a machine whose name only begins with the wanted one does not
    // match.
    const QByteArray key = machine.toUtf8() + '=';
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // A line with nothing after its "=" is passed over, and the read then ends with the same
        // empty list as for a machine not in the file.
        if (line.size() > key.size() && line.startsWith(key))
            return ParseMachineMediaValue(QByteArrayView(line).sliced(key.size()));
    }
    return MachineMediaList();
}

QString MediaTypeOfStem(const QString &stem)
{
    struct Alias {
        const char *stem;
        const char *type;
    };
    static constexpr Alias aliases[] = {
        {"cart", "cartridge"},   {"cartridge", "cartridge"}, {"rom", "cartridge"},      {"flop", "floppydisk"},
        {"floppydisk", "floppydisk"}, {"disk", "floppydisk"}, {"cass", "cassette"},      {"cassette", "cassette"},
        {"tape", "cassette"},    {"hard", "harddisk"},       {"harddisk", "harddisk"},  {"hdd", "harddisk"},
        {"cdrom", "cdrom"},      {"cdrm", "cdrom"},          {"disc", "cdrom"},         {"quik", "quickload"},
        {"quick", "quickload"},  {"quickload", "quickload"}, {"snap", "snapshot"},      {"snapshot", "snapshot"},
        {"memc", "memcard"},     {"memcard", "memcard"},     {"cyln", "cylinder"},      {"ptap", "punchtape"},
        {"card", "cartridge"},   {"magt", "magtape"},
    };
    const QString lower = stem.toLower();
    for (const Alias &a : aliases)
        if (lower == QLatin1String(a.stem))
            return QLatin1String(a.type);
    return {};
}

QString ResolveMediaSwitch(const MachineMediaList &media, const QString &wanted)
{
    QString w = wanted.trimmed();
    while (w.startsWith(QLatin1Char('-')))
        w.remove(0, 1);
    if (w.isEmpty())
        return {};
    for (const MachineMediaInstance &m : media)
        if (m.Brief.compare(w, Qt::CaseInsensitive) == 0 || m.Name.compare(w, Qt::CaseInsensitive) == 0)
            return m.Brief.isEmpty() ? m.Name : m.Brief;
    // "disk2" becomes the stem "disk" and the number 2, so it asks for the second "floppydisk"
    // entry. A number of 0, or one too large for an int (toInt gives 0), is refused below.
    qsizetype digits = w.size();
    while (digits > 0 && w[digits - 1].isDigit())
        --digits;
    const QString stem = w.left(digits);
    const int number = digits < w.size() ? w.mid(digits).toInt() : 1;
    const QString type = MediaTypeOfStem(stem);
    if (type.isEmpty() || number < 1)
        return {};
    const auto nth = [&](const auto &matches) -> QString {
        int seen = 0;
        for (const MachineMediaInstance &m : media)
            if (matches(m.Type) && ++seen == number)
                return m.Brief.isEmpty() ? m.Name : m.Brief;
        return {};
    };
    const bool hasType = std::any_of(media.begin(), media.end(), [&](const MachineMediaInstance &m) { return m.Type == type; });
    // A machine that has the kind but too few devices of it gets an empty answer; the card and ROM
    // image fallback is not tried then.
    if (hasType)
        return nth([&](const QString &t) { return t == type; });
    // A cartridge goes to a card slot or a ROM image socket where the machine has no cartridge slot.
    if (type == QLatin1String("cartridge"))
        return nth([](const QString &t) { return t == QLatin1String("romimage") || t == QLatin1String("card"); });
    return {};
}
