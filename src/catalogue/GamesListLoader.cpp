#include "catalogue/GamesListLoader.h"

#include "app/ArcadeSystems.h"
#include "app/DataPaths.h"
#include "app/FileLookup.h"
#include "app/TextHelpers.h"
#include "app/TextCodec.h"
#include "catalogue/GamesListLines.h"
#include "conscomp/GameExtraData.h"
#include "conscomp/PlayedGames.h"
#include "conscomp/uCommonCustom.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <map>
#include <memory>

namespace {

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FindFileAnyCase(const QString &folder, const QString &name)
{
    return FindInFolder(folder, name);
}

QString FiltersFolder() { return GetArcadeFolder() + QStringLiteral("filters/"); }
QString ConsolePlayedGamesFile(int system) { return GetSystemPlayedGamesFileName(system); }

// Calls f(sectionName, line) for every non-empty line of an INI-shaped text; section lines
// themselves are not passed. Lines without a section get an empty section name.
template <typename F>
void ForEachIniLine(QByteArrayView data, F f)
{
    QByteArrayView section;
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        QByteArrayView line = end < 0 ? data : data.first(end);
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.sliced(1, line.size() - 2);
            continue;
        }
        f(section, line);
    }
}

QString Fold(QByteArrayView text) { return DecodeText(text).toLower(); }

// Set-name keyed text tables; keys are compared without regard to case.
using TextTable = QHash<QString, QString>;
using NameSet = QSet<QString>;

// name=value lines over the whole file; the first value of a name wins.
TextTable LoadNameValueFile(const QString &path)
{
    TextTable table;
    if (path.isEmpty())
        return table;
    ForEachIniLine(ReadFileBytes(path), [&](QByteArrayView, QByteArrayView line) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return;
        const QString key = Fold(line.first(eq).trimmed());
        if (!table.contains(key))
            table.insert(key, DecodeText(line.sliced(eq + 1).trimmed()));
    });
    return table;
}

// Files whose sections name a value and whose lines are set names (category.ini, version.ini,
// languages.ini): set name -> section name (+ suffix for sets in `marked`).
TextTable LoadSectionNamesFile(const QString &path, const NameSet *marked = nullptr)
{
    TextTable table;
    if (path.isEmpty())
        return table;
    ForEachIniLine(ReadFileBytes(path), [&](QByteArrayView section, QByteArrayView line) {
        if (line.startsWith(';'))
            return;
        const QString key = Fold(line);
        if (table.contains(key))
            return;
        QString value = DecodeText(section);
        if (marked && marked->contains(key))
            value += QLatin1String(MatureSuffix);
        table.insert(key, value);
    });
    return table;
}

NameSet LoadLineSet(const QString &path)
{
    NameSet set;
    if (path.isEmpty())
        return set;
    ForEachIniLine(ReadFileBytes(path), [&](QByteArrayView, QByteArrayView line) { set.insert(Fold(line)); });
    return set;
}

// catver.ini: the "Category" and "VerAdded" sections.
struct Catver {
    TextTable Category;
    TextTable VerAdded;
    bool Present = false;
};

Catver LoadCatver(const QString &path)
{
    Catver c;
    if (path.isEmpty())
        return c;
    ForEachIniLine(ReadFileBytes(path), [&](QByteArrayView section, QByteArrayView line) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return;
        TextTable *table = section.compare("Category", Qt::CaseInsensitive) == 0   ? &c.Category
                           : section.compare("VerAdded", Qt::CaseInsensitive) == 0 ? &c.VerAdded
                                                                                   : nullptr;
        if (!table)
            return;
        const QString key = Fold(line.first(eq).trimmed());
        if (!table->contains(key))
            table->insert(key, DecodeText(line.sliced(eq + 1).trimmed()));
    });
    c.Present = !c.Category.isEmpty() || !c.VerAdded.isEmpty();
    return c;
}

// category/version/mature of one emulator ("" for MAME, "_hb" for HBMAME).
struct CategoryTables {
    TextTable Category;
    TextTable Version;
};

CategoryTables LoadCategoryTables(const QString &suffix)
{
    CategoryTables t;
    const QString folder = FiltersFolder();
    const QString category = FindFileAnyCase(folder, QStringLiteral("category") + suffix + QStringLiteral(".ini"));
    const QString version = FindFileAnyCase(folder, QStringLiteral("version") + suffix + QStringLiteral(".ini"));
    if (category.isEmpty() && version.isEmpty())
        return t;
    const NameSet mature = LoadLineSet(FindFileAnyCase(folder, QStringLiteral("mature") + suffix + QStringLiteral(".ini")));
    t.Category = LoadSectionNamesFile(category, &mature);
    t.Version = LoadSectionNamesFile(version);
    return t;
}

QString Lookup(const TextTable &table, const QString &foldedKey)
{
    const auto it = table.constFind(foldedKey);
    return it == table.constEnd() ? QString() : *it;
}

// Repeated texts (years, makers, categories ...) share one string across items.
class StringPool {
public:
    void Intern(QString &text)
    {
        if (text.isEmpty())
            return;
        const auto it = pool_.constFind(text);
        if (it != pool_.constEnd())
            text = *it;
        else
            pool_.insert(text);
    }

private:
    QSet<QString> pool_;
};

void InternRecord(StringPool &pool, GameRecord &r)
{
    for (QString *s : {&r.Year, &r.Manufacturer, &r.Controls, &r.Resolution, &r.RefreshRate, &r.Category,
                       &r.VersionAdded, &r.Language, &r.CloneOf, &r.DriverName, &r.BiosName, &r.Players,
                       &r.PlayersIni, &r.MainCpu, &r.SoftwareList, &r.SoftwareMedia, &r.Compatibility})
        pool.Intern(*s);
}

bool IsMameLike(int system) { return IsMameLikeArcadeSystem(system); }

// Systems whose games have no ROM audit of their own ROM kinds.
bool IsWholeSetSystem(int system)
{
    return system == ArcadeSystemSupermodel || system == ArcadeSystemDice || system == ArcadeSystemModel2;
}

// Everything loaded once per pass.
struct LoadTables {
    NameSet Favorites;
    bool HasFavorites = false;
    NameSet Special;
    QHash<QString, int> SoftwareListSystem;   // software-list name (folded) -> first console system
    Catver CatverIni;
    TextTable NPlayers;
    TextTable MameMainCpu;
    TextTable HbmameMainCpu;
    TextTable Languages;
    SectionFile MachineSoftwareLists;
    bool HasMachineSoftwareLists = false;
    CategoryTables MameCategories;
    CategoryTables HbmameCategories;
    NameSet MessMachines;
};

QHash<QString, int> LoadSoftwareListSystems()
{
    QHash<QString, int> map;
    const QString path = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return map;
    const QByteArray data = file.readAll();
    QHash<QString, int> systemOfSection;
    for (int s = 1; s <= ConsoleSystemCount; ++s)
        systemOfSection.insert(SystemDisplayName(s).toLower(), s);
    ForEachIniLine(data, [&](QByteArrayView section, QByteArrayView line) {
        if (line.startsWith(';'))
            return;
        const int system = systemOfSection.value(DecodeText(section).toLower(), 0);
        if (system == 0)
            return;
        const QString name = Fold(line);
        const auto it = map.find(name);
        if (it == map.end() || *it > system)
            map.insert(name, system);
    });
    return map;
}

void LoadTablesFor(LoadTables &t, const GamesListLoadOptions &options)
{
    if (!options.FavoritesFile.isEmpty()) {
        t.Favorites = LoadLineSet(options.FavoritesFile);
        t.HasFavorites = !t.Favorites.isEmpty();
    }
    t.Special = LoadLineSet(GetSpecialListFile());
    t.SoftwareListSystem = LoadSoftwareListSystems();
    const QString filters = FiltersFolder();
    t.CatverIni = LoadCatver(FindFileAnyCase(filters, QStringLiteral("catver.ini")));
    t.NPlayers = LoadNameValueFile(FindFileAnyCase(filters, QStringLiteral("nplayers.ini")));
    t.MameMainCpu = LoadNameValueFile(GetMainCpuIniFile(ArcadeSystemMame));
    t.HbmameMainCpu = LoadNameValueFile(GetMainCpuIniFile(ArcadeSystemHbmame));
    t.Languages = LoadSectionNamesFile(FindFileAnyCase(filters, QStringLiteral("languages.ini")));
    t.HasMachineSoftwareLists = t.MachineSoftwareLists.Load(
        GamesListFolder(0, ArcadeSystemMame) + GetEmulatorListFileName(ArcadeSystemMame, ListKindSoftlists));
    t.MameCategories = LoadCategoryTables(QString());
    t.HbmameCategories = LoadCategoryTables(QStringLiteral("_hb"));
    t.MessMachines = LoadLineSet(FindFileAnyCase(filters, QStringLiteral("mess.ini")));
}

// Per-system files, each read once per pass.
class SystemCaches {
public:
    const NameSet &Collisions(int system)
    {
        auto it = collisions_.find(system);
        if (it == collisions_.end())
            it = collisions_.emplace(system, LoadLineSet(GetCrc32CollisionFile(system))).first;
        return it->second;
    }
    const PlayedGamesIndex &ArcadePlayed(int system)
    {
        auto it = arcadePlayed_.find(system);
        if (it == arcadePlayed_.end()) {
            it = arcadePlayed_.emplace(system, PlayedGamesIndex()).first;
            it->second.Load(GetArcadePlayedGamesFile(system));
        }
        return it->second;
    }
    const PlayedGamesIndex &ConsolePlayed(int system)
    {
        auto it = consolePlayed_.find(system);
        if (it == consolePlayed_.end()) {
            it = consolePlayed_.emplace(system, PlayedGamesIndex()).first;
            it->second.Load(ConsolePlayedGamesFile(system));
        }
        return it->second;
    }
    const GameExtraDataIndex &ExtraData(int system)
    {
        auto it = extraData_.find(system);
        if (it == extraData_.end()) {
            it = extraData_.emplace(system, GameExtraDataIndex()).first;
            it->second.Load(GetGamesExtraDataFileName(system));
        }
        return it->second;
    }
    const SectionFile &RomList(int system, const QString &softwareList)
    {
        const QString key = QString::number(system) + QLatin1Char('\\') + softwareList;
        auto it = romLists_.find(key);
        if (it == romLists_.end()) {
            it = romLists_.emplace(key, SectionFile()).first;
            const int folderKind = softwareList.isEmpty() ? 0 : 1;
            it->second.Load(GamesListFolder(folderKind, system)
                            + GetEmulatorListFileName(system, ListKindRoms, softwareList));
        }
        return it->second;
    }
    // Each system's own "_devicesets.ini" only: a system without one has no device sets (never
    // another emulator's).
    const SectionFile &DeviceSets(int system)
    {
        auto it = deviceSets_.find(system);
        if (it == deviceSets_.end()) {
            it = deviceSets_.emplace(system, SectionFile()).first;
            it->second.Load(GetDeviceSetsIniFile(system));
        }
        return it->second;
    }

private:
    std::map<int, NameSet> collisions_;
    std::map<int, PlayedGamesIndex> arcadePlayed_;
    std::map<int, PlayedGamesIndex> consolePlayed_;
    std::map<int, GameExtraDataIndex> extraData_;
    std::map<QString, SectionFile> romLists_;
    std::map<int, SectionFile> deviceSets_;
};

struct FillState {
    LoadTables Tables;
    SystemCaches Caches;
    StringPool Pool;
    quint8 LastParentNoOwnRoms = 0;
};

void SetPlayedTexts(GameRecord &r, const GamesListLoadOptions &o, bool sizeInBits)
{
    if (r.LastPlayed != 0)
        r.LastPlayedText = FormatLastPlayed(r.LastPlayed, o.HideSecondsInLastPlayed);
    if (r.PlayTime != 0)
        r.PlayTimeText = FormatPlayTime(quint64(r.PlayTime), o.HideSecondsInPlaytime);
    r.SizeText = r.Size == 0 ? QString() : FormatGameSize(r.Size, sizeInBits);
}

void ApplyPlayed(GameRecord &r, const PlayedValues &v)
{
    r.PlayCount = qint32(v.PlayCount);
    r.LastPlayed = v.LastPlayed;
    r.PlayTime = qint64(v.PlayTime);
}

// Adds one item (and, for a parent, its group) from the record.
TEasyGameInfo &AddGameItem(GamesListData &list, const GameRecord &record, const GamesListLoadOptions &options)
{
    if (record.CloneOf.isEmpty() || list.Groups.empty()) {
        TGroupInfo group = record.CloneOf.isEmpty() ? MakeGroupInfo(record) : TGroupInfo();
        group.First = int(list.Items.size());
        list.Groups.push_back(group);
    }
    list.Items.push_back(MakeGameItem(record, options.ExtraInfo));
    TEasyGameInfo &item = list.Items.back();
    item.Group = int(list.Groups.size()) - 1;
    ++list.Groups.back().Count;
    return item;
}

void FillConsoleLine(GamesListData &list, QByteArrayView line, GameRecord &r, FillState &s,
                     const GamesListLoadOptions &o)
{
    ParseConsoleGameRecord(line, r);
    r.Availability = 0;
    r.HasRomFiles = 0;
    r.OnlyUndumped = 0;
    r.NeedsUtf8 = WideDiffersFromAnsi(GetRecordTagValue(line, "file"), r.SetName) ? 1 : 0;
    const int system = r.ConsoleSystem;

    PlayedValues played;
    if (s.Caches.ConsolePlayed(system).FindConsole(r.SetName, r.MediaKind, played))
        ApplyPlayed(r, played);
    const QString favoriteKey = QStringLiteral("%1 %2 <file>").arg(uint(system), 3, 10, QLatin1Char('0')).arg(r.MediaKind)
                                + r.SetName;
    const QString foldedKey = favoriteKey.toLower();
    r.Favorite = s.Tables.HasFavorites && s.Tables.Favorites.contains(foldedKey) ? 1 : 0;
    r.Special = s.Tables.Special.contains(foldedKey) ? 1 : 0;
    SetPlayedTexts(r, o, r.MediaKind == MediaCartridge);
    if (const QString *extra = s.Caches.ExtraData(system).Find(r.SetName, r.MediaKind))
        ApplyGameExtraData(*extra, r);

    QString systemName = SystemDisplayName(system);
    if (system == 14)
        systemName = QStringLiteral("Atari 5200");
    else if (system == 48)
        systemName = QStringLiteral("Atari 800");
    r.Category = systemName + QLatin1Char(' ') + MediaKindCaption(r.MediaKind);
    InternRecord(s.Pool, r);
    AddGameItem(list, r, o);
}

void FillArcadeLine(GamesListData &list, const QString &lineText, GameRecord &r, FillState &s,
                    const GamesListLoadOptions &o, GamesListLoadReport &report, bool &softwareSeen,
                    const GamesListLoadCallbacks &cb)
{
    const QByteArray line = lineText.toUtf8();
    QString biosWarning;
    if (!ParseGameRecord(line, r, true, &biosWarning)) {
        report.ParseErrors.append(lineText);
        if (o.GroupedView) {
            r.Title = QStringLiteral("Game Info Parse Error!");
            AddGameItem(list, r, o);
        }
        return;
    }
    if (!biosWarning.isEmpty())
        report.BiosWarnings.append(biosWarning);
    const int system = r.ArcadeSystem;
    if (system == ArcadeSystemDaphne)
        r.DiskKind = 15;
    const bool software = !r.SoftwareList.isEmpty();
    if (software && !softwareSeen) {
        softwareSeen = true;
        if (cb.Status)
            cb.Status(QStringLiteral("Adding software games to games list."));
    }
    if (software) {
        if (r.Title.startsWith(QChar(0x03B1)))
            r.Title = QStringLiteral("Alpha ") + r.Title.mid(1);
        const auto it = s.Tables.SoftwareListSystem.constFind(r.SoftwareList.toLower());
        if (it != s.Tables.SoftwareListSystem.constEnd())
            r.ConsoleSystem = quint8(*it);
        r.MediaKind = quint8(GetSoftwareMediaKind(r.SoftwareMedia, r.SoftwareList));
    }
    r.ShownIconType = r.IconType;
    if (o.AlternateTitleFormat)
        ConvertTitleArticle(1, r.Title);

    const QString key = r.SetName.toLower();
    if (!software) {
        const LoadTables &t = s.Tables;
        if (IsMameLike(system)) {
            if (r.CloneOf.isEmpty())
                s.LastParentNoOwnRoms = 0;
            if (system == ArcadeSystemHbmame) {
                r.Category = Lookup(t.HbmameCategories.Category, key);
                r.VersionAdded = Lookup(t.HbmameCategories.Version, key);
            }
            if (r.Category.isEmpty())
                r.Category = Lookup(t.MameCategories.Category, key);
            if (r.VersionAdded.isEmpty())
                r.VersionAdded = Lookup(t.MameCategories.Version, key);
            if (t.MessMachines.contains(key))
                r.MachineFlag = 1;
        }
        if (t.CatverIni.Present) {
            if (r.Category.isEmpty() && system != ArcadeSystemDaphne && system != ArcadeSystemDice)
                r.Category = Lookup(t.CatverIni.Category, key);
            if (IsMameLike(system) && r.VersionAdded.isEmpty())
                r.VersionAdded = Lookup(t.CatverIni.VerAdded, key);
        }
        if (system != ArcadeSystemDaphne && system != ArcadeSystemDice) {
            r.PlayersIni = Lookup(t.NPlayers, key);
            r.Language = Lookup(t.Languages, key);
        }
        if (!r.VersionAdded.isEmpty())
            r.VersionAdded = FormatVersionLeadingZero(r.VersionAdded, o.AddLeadingZeroToVersion);
        if (system == ArcadeSystemMame)
            r.MainCpu = Lookup(t.MameMainCpu, key);
        else if (system == ArcadeSystemHbmame)
            r.MainCpu = Lookup(t.HbmameMainCpu, key);
        r.Crc32Collision = s.Caches.Collisions(system).contains(key) ? 1 : 0;
    }

    const QString playedKey = ArcadePlayedKey(r.SetName, r.SoftwareList);
    const QString favoriteKey = (playedKey + QLatin1Char('=') + ArcadeSystemKey(system, true)).toLower();
    r.Favorite = s.Tables.HasFavorites && s.Tables.Favorites.contains(favoriteKey) ? 1 : 0;
    r.Special = s.Tables.Special.contains(favoriteKey) ? 1 : 0;
    PlayedValues played;
    if (s.Caches.ArcadePlayed(system).FindArcade(playedKey, played))
        ApplyPlayed(r, played);
    SetPlayedTexts(r, o, false);

    SharedLines machineLists;
    if (!software && s.Tables.HasMachineSoftwareLists)
        machineLists = s.Tables.MachineSoftwareLists.Section(key);

    InternRecord(s.Pool, r);
    TEasyGameInfo &item = AddGameItem(list, r, o);
    if (IsMameLike(system) && !software) {
        const SharedLines devices = s.Caches.DeviceSets(system).Section(key);
        if (!devices.IsEmpty())
            item.DeviceSets = devices;
    }
    if (!software && !machineLists.IsEmpty()) {
        item.MachineFlag = 1;
        item.SoftwareLists = machineLists;
    }
    if (system == ArcadeSystemDaphne) {
        item.OnlyUndumped = 0;
        item.HasRomFiles = 1;
    } else {
        ApplyGameRomList(item, s.Caches.RomList(system, r.SoftwareList).Section(key));
    }
    if (IsMameLike(system) && !software) {
        if (!item.CloneOf.isEmpty())
            item.ParentNoOwnRoms = s.LastParentNoOwnRoms;
        else
            s.LastParentNoOwnRoms = item.NoOwnRoms;
    }
}

}  // namespace

bool SectionFile::Load(const QString &fileName)
{
    data_.clear();
    index_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data_ = file.readAll();
    // One pass: each "[name]" line opens a section that runs to the next one.
    QByteArray current;
    qsizetype bodyStart = -1;
    auto close = [&](qsizetype end) {
        if (bodyStart >= 0 && !index_.contains(current))
            index_.insert(current, qMakePair(quint32(bodyStart), quint32(end - bodyStart)));
    };
    qsizetype pos = 0;
    const qsizetype size = data_.size();
    const char *d = data_.constData();
    while (pos < size) {
        qsizetype end = data_.indexOf('\n', pos);
        if (end < 0)
            end = size;
        qsizetype a = pos;
        while (a < end && (d[a] == ' ' || d[a] == '\t'))
            ++a;
        if (a < end && d[a] == '[') {
            qsizetype b = end;
            while (b > a && (d[b - 1] == '\r' || d[b - 1] == ' ' || d[b - 1] == '\t'))
                --b;
            if (b > a + 1 && d[b - 1] == ']') {
                close(pos);
                current = QByteArray(d + a + 1, b - a - 2).toLower();
                bodyStart = end + 1 <= size ? qMin(end + 1, size) : size;
            }
        }
        pos = end + 1;
    }
    close(size);
    return true;
}

SharedLines SectionFile::Section(QByteArrayView name) const
{
    const auto it = index_.constFind(name.toByteArray().toLower());
    if (it == index_.constEnd())
        return SharedLines();
    return SharedLines(data_, it->first, it->second);
}

SharedLines SectionFile::Section(QStringView name) const
{
    return Section(QByteArrayView(name.toUtf8()));
}

QString GamesListLoadReport::ParseErrorText(int maxLines) const
{
    QString text;
    if (!ParseErrors.isEmpty()) {
        text += QStringLiteral("    Failed to parse game info.\n\n");
        for (int i = 0; i < ParseErrors.size() && i < maxLines; ++i)
            text += ParseErrors.at(i).left(200) + QLatin1Char('\n');
        if (ParseErrors.size() > maxLines)
            text += QStringLiteral("... and %1 more lines.\n").arg(ParseErrors.size() - maxLines);
    }
    for (int i = 0; i < BiosWarnings.size() && i < maxLines; ++i)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + BiosWarnings.at(i) + QLatin1Char('\n');
    if (BiosWarnings.size() > maxLines)
        text += QStringLiteral("... and %1 more BIOS sets.\n").arg(BiosWarnings.size() - maxLines);
    return text;
}

QStringList GetSoftwareListNames(int arcadeSystem)
{
    QStringList names;
    const QDir folder(GamesListFolder(1, arcadeSystem));
    const QStringList files = folder.entryList(QDir::Files);
    QSet<QString> seen;
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".zv"), Qt::CaseInsensitive))
            continue;
        const QString name = file.left(file.size() - 3);
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList GatherGamesListLines(const GamesListLoadCallbacks &cb)
{
    auto status = [&](const char *text) {
        if (cb.Status)
            cb.Status(QString::fromLatin1(text));
    };
    auto keepAlive = [&] {
        if (cb.KeepAlive)
            cb.KeepAlive();
    };
    status("Loading games list.");
    QStringList lines;
    for (int system = 1; system <= 8; ++system) {
        MergeSoftwareListGames(lines, system, QString(), 0);
        keepAlive();
    }
    status("Loading MAME software list games.");
    for (const QString &name : GetSoftwareListNames(ArcadeSystemMame)) {
        MergeSoftwareListGames(lines, ArcadeSystemMame, name, 1);
        keepAlive();
    }
    status("Loading HBMAME software list games.");
    for (const QString &name : GetSoftwareListNames(ArcadeSystemHbmame)) {
        MergeSoftwareListGames(lines, ArcadeSystemHbmame, name, 1);
        keepAlive();
    }
    status("Loading Kestrin games.");
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        MergeConsoleGamesList(lines, SystemGamesListFile(system));
    return lines;
}

GamesListLoadReport FillGamesList(GamesListData &list, const QStringList &lines, const GamesListLoadOptions &o,
                                  const GamesListLoadCallbacks &cb)
{
    GamesListLoadReport report;
    list.Clear();
    list.Items.reserve(size_t(lines.size()));
    auto state = std::make_unique<FillState>();
    LoadTablesFor(state->Tables, o);

    bool consoleSeen = false;
    bool softwareSeen = false;
    GameRecord record;
    for (const QString &line : lines) {
        ClearGameRecord(record);
        if (line.contains(QLatin1String("<file>"))) {
            if (!consoleSeen) {
                consoleSeen = true;
                if (cb.Status)
                    cb.Status(QStringLiteral("Adding Kestrin games to games list."));
            }
            FillConsoleLine(list, line.toUtf8(), record, *state, o);
        } else {
            FillArcadeLine(list, line, record, *state, o, report, softwareSeen, cb);
        }
        if (cb.KeepAlive)
            cb.KeepAlive();
    }
    // Clones listed before any parent sit in a heading-less first group; drop it when empty.
    if (!list.Groups.empty() && list.Groups.front().Count == 0) {
        list.Groups.erase(list.Groups.begin());
        for (TEasyGameInfo &item : list.Items)
            --item.Group;
    }
    report.ListedGames = int(list.Items.size());
    return report;
}

GamesListLoadReport LoadGamesList(GamesListData &list, const GamesListLoadOptions &options,
                                  const GamesListLoadCallbacks &callbacks)
{
    const QStringList lines = GatherGamesListLines(callbacks);
    if (callbacks.Status)
        callbacks.Status(QStringLiteral("Adding games to games list."));
    return FillGamesList(list, lines, options, callbacks);
}

void ApplyGameRomList(TEasyGameInfo &item, const SharedLines &rows)
{
    const int system = item.ArcadeSystem;
    const bool wholeSet = IsWholeSetSystem(system);
    const bool isDevice = IsDeviceIconType(item.IconType);
    const bool isBios = IsBiosIconType(item.IconType);
    const bool mameOwn = IsMameLike(system) && item.SoftwareList.isEmpty();

    item.OnlyUndumped = 1;
    item.HasRomFiles = wholeSet || isDevice || isBios ? 1 : 0;
    item.NoOwnRoms = 0;
    item.ChdOnly = 0;
    item.DiskKind = 255;
    item.DiskCount = 0;
    if (rows.IsEmpty()) {
        item.OnlyUndumped = 0;
        return;
    }
    if (mameOwn)
        item.NoOwnRoms = 1;

    const bool currentForm = rows.FirstLine().indexOf(QByteArrayView("<name>")) >= 0;

    QList<QByteArray> swapped;   // rows of the older form, stored as CRC "=" name
    int ownRoms = 0, ownFiles = 0, mergedOwn = 0, disks = 0;
    int diskKind = -1;
    bool baseSeen = false;
    const int baseKind = isDevice ? 13 : isBios ? 14 : 12;

    rows.ForEach([&](QByteArrayView row) {
        int kind;
        bool disk, merged;
        QByteArrayView crc;
        if (currentForm) {
            kind = RomRecordKind(row);
            disk = RomRecordFlag(row, RomFlag::Disk);
            merged = RomRecordFlag(row, RomFlag::Merged);
            crc = GetRecordTagValue(row, "crc");
        } else {
            kind = !row.isEmpty() && row[0] >= '0' && row[0] <= '9' ? row[0] - '0' : -1;
            disk = false;
            merged = false;
            const qsizetype eq = row.indexOf('=');
            crc = eq < 0 ? QByteArrayView() : row.sliced(eq + 1);
            swapped.append(eq < 0 ? row.toByteArray() : crc.toByteArray() + '=' + row.first(eq).toByteArray());
        }
        if (!wholeSet) {
            if (IsGameRomEntry(kind) || (IsGameDiskEntry(kind) && !disk))
                item.HasRomFiles = 1;
            else if (disk && kind > 11)
                ++disks;
            if (disks > 0 && kind > 11 && item.SoftwareList.isEmpty()) {
                const bool ownDisk = isDevice ? IsDeviceDiskEntry(kind) : isBios ? IsBiosDiskEntry(kind)
                                                                                 : IsGameDiskEntry(kind);
                if (ownDisk)
                    diskKind = kind;
                if (kind == baseKind)
                    baseSeen = true;
            }
        }
        if (!disk && !crc.isEmpty())
            item.OnlyUndumped = 0;
        if (!IsMameLike(system) && !disk)
            ++ownRoms;
        if (mameOwn) {
            const bool own = isDevice ? IsDeviceRomEntry(kind)
                             : isBios ? IsBiosRomEntry(kind)
                                      : IsGameRomEntry(kind) || (IsGameDiskEntry(kind) && !disk);
            if (own) {
                ++ownRoms;
                ++ownFiles;
                if (merged)
                    ++mergedOwn;
                if (!crc.isEmpty() && ((isDevice || isBios) || !merged))
                    item.NoOwnRoms = 0;
            }
        }
    });
    item.RomList = currentForm ? rows : SharedLines::FromLines(swapped);

    if (item.OnlyUndumped && ownRoms == 0 && disks > 0)
        item.OnlyUndumped = 0;
    if (mameOwn) {
        if (ownFiles == 0)
            item.NoOwnRoms = 1;
        else if (mergedOwn == ownFiles && disks > 0)
            item.ChdOnly = 1;
    }
    if (diskKind >= 15 && diskKind <= 23 && baseSeen)
        diskKind = 12 + diskKind % 3;
    item.DiskKind = diskKind < 0 ? 255 : quint8(diskKind);
    item.DiskCount = quint8(qMin(disks, 255));
}

QString Utf8ToWide(QByteArrayView text)
{
    if (text.isEmpty())
        return QString();
    return DecodeText(text);
}

QByteArray WideToUtf8(const QString &text)
{
    return text.toUtf8();
}

bool WideDiffersFromAnsi(QByteArrayView ansi, const QString &wide)
{
    // Any name beyond plain ASCII is kept and looked up in its UTF-8 form.
    for (char c : ansi)
        if (uchar(c) >= 0x80)
            return true;
    return QString::fromLatin1(ansi) != wide;
}

QString FormatVersionLeadingZero(const QString &version, bool addZero)
{
    if (addZero && version.startsWith(QLatin1Char('.')))
        return QLatin1Char('0') + version;
    if (!addZero && version.startsWith(QLatin1Char('0')))
        return version.mid(1);
    return version;
}

bool ApplyVersionLeadingZero(GamesListData &list, bool addZero)
{
    bool changed = false;
    for (TEasyGameInfo &item : list.Items) {
        if (item.VersionAdded.isEmpty())
            continue;
        const QString text = FormatVersionLeadingZero(item.VersionAdded, addZero);
        if (text.compare(item.VersionAdded, Qt::CaseInsensitive) != 0) {
            item.VersionAdded = text;
            changed = true;
        }
    }
    return changed;
}

void UpdatePlayedTimeTexts(GamesListData &list, bool lastPlayed, bool playTime, bool hideSecondsLastPlayed,
                           bool hideSecondsPlaytime)
{
    for (TEasyGameInfo &item : list.Items) {
        if (lastPlayed && item.LastPlayed != 0)
            item.LastPlayedText = FormatLastPlayed(item.LastPlayed, hideSecondsLastPlayed);
        if (playTime && item.PlayTime != 0)
            item.PlayTimeText = FormatPlayTime(quint64(item.PlayTime), hideSecondsPlaytime);
    }
}

void RefreshConsoleMediaTypes(GamesListData &list)
{
    const QHash<QString, int> systems = LoadSoftwareListSystems();
    for (TEasyGameInfo &item : list.Items) {
        if (item.ArcadeSystem != ArcadeSystemMame || item.SoftwareList.isEmpty())
            continue;
        item.ConsoleSystem = quint8(systems.value(item.SoftwareList.toLower(), ConsoleSystemNone));
        item.MediaKind = quint8(GetSoftwareMediaKind(item.SoftwareMedia, item.SoftwareList));
    }
}

QString FormatLastPlayed(qint32 dosDateTime, bool hideSeconds)
{
    return FormatFileDate(dosDateTime, 1, hideSeconds ? 1 : 0);
}

QString FormatPlayTime(quint64 milliseconds, bool hideSeconds)
{
    return FormatDuration(1, hideSeconds, qint64(milliseconds));
}

QString FormatGameSize(qint64 size, bool bits)
{
    // Cartridges are quoted in bits, as their makers do.
    return FormatByteSize(bits ? 1 : 0, false, bits ? double(size) * 8.0 : double(size));
}

int GetSoftwareMediaKind(const QString &interfaceName, const QString &softwareList)
{
    if (interfaceName == QLatin1String("cart1"))
        return MediaCartridge;
    if (interfaceName == QLatin1String("cdrom") || interfaceName == QLatin1String("cdrom1"))
        return MediaDiscImage;
    if (interfaceName == QLatin1String("flop1"))
        return MediaFloppyDisk;
    if (interfaceName == QLatin1String("cass1") || interfaceName == QLatin1String("tape"))
        return MediaCassetteTape;
    if (interfaceName == QLatin1String("hard1"))
        return MediaHardDisk;
    return softwareList.compare(QLatin1String("vgmplay"), Qt::CaseInsensitive) == 0 ? MediaVideoGameMusic
                                                                                      : MediaCartridge;
}
