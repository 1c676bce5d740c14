#include "catalogue/GamesListLoader.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/FileStreams.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextHelpers.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/NameKey.h"
#include "core/LinkRuleOperations.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "catalogue/XmlText.h"
#include "core/uCommonCustom.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QThreadPool>
#include <QTime>
#include <QTimer>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Set-name keys are compared without regard to case; names are almost always lower case already,
// so the common lookup needs no copy.
QByteArray LookupKey(QByteArrayView name)
{
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            return FastLowerCase(name);
    return QByteArray::fromRawData(name.data(), name.size());
}

// Keeps the files that table keys point into, and the lower-cased copies of the few keys that
// are not lower case already: tables of 45,000 sets then cost no allocation per key.
class KeyStore {
public:
    QByteArrayView Key(QByteArrayView raw)
    {
        for (char c : raw)
            if (c >= 'A' && c <= 'Z') {
                owned_.push_back(FastLowerCase(raw));
                return owned_.back();
            }
        return raw;
    }
    void Keep(LineBufferRef buffer) { buffers_.push_back(std::move(buffer)); }

private:
    std::vector<LineBufferRef> buffers_;
    std::deque<QByteArray> owned_;
};

QString FiltersFolder() { return GetArcadeFolder() + QStringLiteral("filters/"); }

// Calls f(sectionName, line) for every non-empty line of an INI-shaped text; section lines
// themselves are not passed.
template <typename F>
void ForEachIniLine(QByteArrayView data, F f)
{
    QByteArrayView section;
    if (data.startsWith(kUtf8ByteOrderMark))
        data = data.sliced(kUtf8ByteOrderMark.size());
    LineSplitter lines(data);
    QByteArrayView line;
    while (lines.Next(line)) {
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

template <typename F>
void ForEachFileLine(const QString &path, KeyStore &keys, F f)
{
    if (path.isEmpty())
        return;
    if (auto buffer = LineBuffer::ReadOwn(path)) {
        ForEachIniLine(buffer->View(), f);
        keys.Keep(std::move(buffer));
    }
}

// Where the last line of a text starts when the text ends in the middle of it (a file cut short,
// or still being written); null when every line is complete. The lists are written with a line
// end after every line.
const char *CutLineStart(QByteArrayView data)
{
    if (data.isEmpty() || data.back() == '\n' || data.back() == '\r')
        return nullptr;
    qsizetype start = data.size();
    while (start > 0 && data[start - 1] != '\n' && data[start - 1] != '\r')
        --start;
    return data.data() + start;
}

using TextTable = QHash<NameKey, QString>;
using NameSet = QSet<NameKey>;

// name=value lines over the whole file; the first value of a name wins.
// A guess at the entries of a table file, to size its table once: its lines run 16 bytes or more.
qsizetype EntriesGuess(const QString &path)
{
    return path.isEmpty() ? 0 : qsizetype(QFileInfo(path).size() / 16);
}

// xmlValues: the values are texts of MAME's -listxml as it wrote them (the main-CPU files), whose
// character references are decoded as the games list's own texts are.
TextTable LoadNameValueFile(const QString &path, KeyStore &keys, TextInterner &texts, bool xmlValues = false)
{
    TextTable table;
    table.reserve(EntriesGuess(path));
    ForEachFileLine(path, keys, [&](QByteArrayView, QByteArrayView line) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return;
        const QByteArrayView key = keys.Key(line.first(eq).trimmed());
        if (table.contains(key))
            return;
        const QByteArrayView value = line.sliced(eq + 1).trimmed();
        if (xmlValues && value.contains('&')) {
            const QByteArray decoded = DecodeXmlText(value);
            table.insert(key, texts.Get(decoded));
        } else {
            table.insert(key, texts.Get(value));
        }
    });
    return table;
}

// Files whose sections name a value and whose lines are set names (category.ini, version.ini,
// languages.ini): set name -> section name (+ the mature mark for sets in `marked`).
TextTable LoadSectionNamesFile(const QString &path, KeyStore &keys, TextInterner &texts,
                               const NameSet *marked = nullptr)
{
    TextTable table;
    table.reserve(EntriesGuess(path));
    QByteArrayView lastSection;
    QString plain, markedText;
    ForEachFileLine(path, keys, [&](QByteArrayView section, QByteArrayView line) {
        if (line.startsWith(';'))
            return;
        const QByteArrayView key = keys.Key(line);
        if (table.contains(key))
            return;
        if (section.data() != lastSection.data() || section.size() != lastSection.size()) {
            lastSection = section;
            plain = texts.Get(section);
            markedText.clear();
        }
        if (marked && marked->contains(key)) {
            if (markedText.isEmpty())
                markedText = texts.Get(section.toByteArray() + MatureSuffix);
            table.insert(key, markedText);
        } else {
            table.insert(key, plain);
        }
    });
    return table;
}

NameSet LoadLineSet(const QString &path, KeyStore &keys)
{
    NameSet set;
    set.reserve(EntriesGuess(path));
    ForEachFileLine(path, keys, [&](QByteArrayView, QByteArrayView line) { set.insert(keys.Key(line)); });
    return set;
}

// catver.ini: the "Category" and "VerAdded" sections.
struct Catver {
    TextTable Category;
    TextTable VerAdded;
    bool Present = false;
};

Catver LoadCatver(const QString &path, KeyStore &keys, TextInterner &texts)
{
    Catver c;
    c.Category.reserve(EntriesGuess(path) / 2);
    c.VerAdded.reserve(EntriesGuess(path) / 2);
    ForEachFileLine(path, keys, [&](QByteArrayView section, QByteArrayView line) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return;
        TextTable *table = section.compare("Category", Qt::CaseInsensitive) == 0   ? &c.Category
                           : section.compare("VerAdded", Qt::CaseInsensitive) == 0 ? &c.VerAdded
                                                                                   : nullptr;
        if (!table)
            return;
        const QByteArrayView key = keys.Key(line.first(eq).trimmed());
        if (!table->contains(key))
            table->insert(key, texts.Get(line.sliced(eq + 1).trimmed()));
    });
    c.Present = !c.Category.isEmpty() || !c.VerAdded.isEmpty();
    return c;
}

// category/version/mature of one emulator ("" for MAME, "_hb" for HBMAME).
struct CategoryTables {
    TextTable Category;
    TextTable Version;
};

CategoryTables LoadCategoryTables(const QString &suffix, KeyStore &keys, TextInterner &texts)
{
    CategoryTables t;
    const QString folder = FiltersFolder();
    const QString category = FindInFolder(folder, QStringLiteral("category") + suffix + QStringLiteral(".ini"));
    const QString version = FindInFolder(folder, QStringLiteral("version") + suffix + QStringLiteral(".ini"));
    if (category.isEmpty() && version.isEmpty())
        return t;
    const NameSet mature =
        LoadLineSet(FindInFolder(folder, QStringLiteral("mature") + suffix + QStringLiteral(".ini")), keys);
    t.Category = LoadSectionNamesFile(category, keys, texts, &mature);
    t.Version = LoadSectionNamesFile(version, keys, texts);
    return t;
}

QString Lookup(const TextTable &table, QByteArrayView key)
{
    const auto it = table.constFind(key);
    return it == table.constEnd() ? QString() : *it;
}


// Systems whose games count their whole set as files to audit.
bool IsWholeSetSystem(int system)
{
    return system == ArcadeSystemSupermodel || system == ArcadeSystemDice || system == ArcadeSystemModel2;
}

// Runs the jobs side by side, the first on the calling thread, each other on a thread of its
// own, and returns when all have ended. While it waits for the others the calling thread calls
// keepAlive about every 20 ms.
void RunSideBySide(const std::vector<std::function<void()>> &jobs, const std::function<void()> &keepAlive)
{
    if (jobs.empty())
        return;
    std::mutex mutex;
    std::condition_variable ended;
    size_t done = 0;
    std::vector<std::thread> threads;
    threads.reserve(jobs.size() - 1);
    for (size_t i = 1; i < jobs.size(); ++i)
        threads.emplace_back([&, i] {
            jobs[i]();
            const std::lock_guard lock(mutex);
            ++done;
            ended.notify_one();
        });
    jobs[0]();
    {
        std::unique_lock lock(mutex);
        while (done < threads.size()) {
            if (keepAlive) {
                lock.unlock();
                keepAlive();
                lock.lock();
            }
            ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return done == threads.size(); });
        }
    }
    for (std::thread &thread : threads)
        thread.join();
}

// Everything loaded once per pass. Each job that fills it keeps its own key store (the keys
// point into the files it read).
struct LoadTables {
    std::deque<KeyStore> Keys;
    NameSet Favorites;
    bool HasFavorites = false;
    NameSet Special;
    QHash<QString, int> SoftwareListSystem;   // software-list name (lower case) -> first console system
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
    QHash<QString, int> systemOfSection;
    for (int s = 1; s <= ConsoleSystemCount; ++s)
        systemOfSection.insert(SystemDisplayName(s).toLower(), s);
    KeyStore keys;
    ForEachFileLine(GetSystemsSoftwareListIniFile(ArcadeSystemMame), keys, [&](QByteArrayView section, QByteArrayView line) {
        if (line.startsWith(';'))
            return;
        const int system = systemOfSection.value(DecodeText(section).toLower(), 0);
        if (system == 0)
            return;
        const QString name = DecodeText(line).toLower();
        const auto it = map.find(name);
        if (it == map.end() || *it > system)
            map.insert(name, system);
    });
    return map;
}

// The jobs that fill the tables, each touching its own members only.
void AddTableJobs(LoadTables &t, const GamesListLoadOptions &options, std::vector<std::function<void()>> &jobs)
{
    const QString filters = FiltersFolder();
    auto newKeys = [&t]() -> KeyStore & { return t.Keys.emplace_back(); };
    jobs.push_back([&t, &options, &keys = newKeys()] {
        TextInterner texts;
        if (!options.FavoritesFile.isEmpty()) {
            // A rename of the profile that a kill cut short is undone before it is read.
            SettleCutProfileRenames(QFileInfo(options.FavoritesFile).path());
            t.Favorites = LoadLineSet(options.FavoritesFile, keys);
            t.HasFavorites = !t.Favorites.isEmpty();
        }
        t.Special = LoadLineSet(GetSpecialListFile(), keys);
        t.SoftwareListSystem = LoadSoftwareListSystems();
        t.HbmameMainCpu = LoadNameValueFile(GetMainCpuIniFile(ArcadeSystemHbmame), keys, texts, true);
        t.HbmameCategories = LoadCategoryTables(QStringLiteral("_hb"), keys, texts);
        t.MessMachines = LoadLineSet(FindInFolder(FiltersFolder(), QStringLiteral("mess.ini")), keys);
    });
    jobs.push_back([&t, filters, &keys = newKeys()] {
        TextInterner texts;
        t.CatverIni = LoadCatver(FindInFolder(filters, QStringLiteral("catver.ini")), keys, texts);
    });
    jobs.push_back([&t, filters, &keys = newKeys()] {
        TextInterner texts;
        t.NPlayers = LoadNameValueFile(FindInFolder(filters, QStringLiteral("nplayers.ini")), keys, texts);
        t.Languages = LoadSectionNamesFile(FindInFolder(filters, QStringLiteral("languages.ini")), keys, texts);
    });
    jobs.push_back([&t, &keys = newKeys()] {
        TextInterner texts;
        t.MameCategories = LoadCategoryTables(QString(), keys, texts);
    });
    jobs.push_back([&t, &keys = newKeys()] {
        TextInterner texts;
        t.MameMainCpu = LoadNameValueFile(GetMainCpuIniFile(ArcadeSystemMame), keys, texts, true);
        t.HasMachineSoftwareLists = t.MachineSoftwareLists.Load(
            GamesListFolder(0, ArcadeSystemMame) + GetEmulatorListFileName(ArcadeSystemMame, ListKindSoftlists));
    });
}

// A set of names with the store its keys point into.
struct KeyedNameSet {
    KeyStore Keys;
    NameSet Names;
};

// Per-system files, each read once per pass. Threads may ask at once: a file is read outside the
// lock, and the first copy stored wins.
class SystemCaches {
public:
    const NameSet &Collisions(int system)
    {
        return Get(collisions_, system, [system] {
                   KeyedNameSet set;
                   set.Names = LoadLineSet(GetCrc32CollisionFile(system), set.Keys);
                   return set;
               }).Names;
    }
    const PlayedGamesIndex &ArcadePlayed(int system)
    {
        return Get(arcadePlayed_, system, [system] {
            PlayedGamesIndex index;
            index.Load(GetArcadePlayedGamesFile(system));
            return index;
        });
    }
    const PlayedGamesIndex &ConsolePlayed(int system)
    {
        return Get(consolePlayed_, system, [system] {
            PlayedGamesIndex index;
            index.Load(GetSystemPlayedGamesFileName(system));
            return index;
        });
    }
    const GameExtraDataIndex &ExtraData(int system)
    {
        return Get(extraData_, system, [system] {
            GameExtraDataIndex index;
            index.Load(GetGamesExtraDataFileName(system));
            return index;
        });
    }
    const SectionFile &RomList(int system, const QString &softwareList)
    {
        return Get(romLists_, QString::number(system) + QLatin1Char('\\') + softwareList, [&] {
            SectionFile file;
            const int folderKind = softwareList.isEmpty() ? 0 : 1;
            file.Load(GamesListFolder(folderKind, system) + GetEmulatorListFileName(system, ListKindRoms, softwareList));
            return file;
        });
    }
    // Each system's own "_devicesets.ini" only: a system without one has no device sets (never
    // another emulator's).
    const SectionFile &DeviceSets(int system)
    {
        return Get(deviceSets_, system, [system] {
            SectionFile file;
            file.Load(GetDeviceSetsIniFile(system));
            return file;
        });
    }

private:
    template <typename Map, typename Key, typename Make>
    const typename Map::mapped_type &Get(Map &map, const Key &key, Make make)
    {
        {
            const std::lock_guard lock(mutex_);
            const auto it = map.find(key);
            if (it != map.end())
                return it->second;
        }
        typename Map::mapped_type made = make();
        const std::lock_guard lock(mutex_);
        return map.emplace(key, std::move(made)).first->second;   // a copy stored meanwhile wins
    }

public:
    // Once the items are filled (no thread asks any more).
    void ReleasePages() const
    {
        for (const auto &[key, file] : romLists_)
            file.ReleasePages();
        for (const auto &[key, file] : deviceSets_)
            file.ReleasePages();
    }

private:
    std::mutex mutex_;
    std::map<int, KeyedNameSet> collisions_;
    std::map<int, PlayedGamesIndex> arcadePlayed_;
    std::map<int, PlayedGamesIndex> consolePlayed_;
    std::map<int, GameExtraDataIndex> extraData_;
    std::map<QString, SectionFile> romLists_;
    std::map<int, SectionFile> deviceSets_;
};

// The systems with software lists, in the order their lists are added to the games list.
constexpr int SoftwareListSystems[] = {ArcadeSystemMame, ArcadeSystemHbmame};

// The MAME and HBMAME software lists in the order they are added to the games list.
std::vector<std::pair<int, QString>> SoftwareListsInOrder()
{
    std::vector<std::pair<int, QString>> lists;
    for (const int system : SoftwareListSystems)
        for (const QString &name : GetSoftwareListNames(system))
            lists.emplace_back(system, name);
    return lists;
}

// The jobs that read the per-system files of every list on disk before the items are filled.
void AddCacheJobs(SystemCaches &caches, const std::vector<std::pair<int, QString>> &softwareLists,
                  std::vector<std::function<void()>> &jobs)
{
    std::vector<int> arcade;
    for (int system = 1; system <= 8; ++system)
        if (QFileInfo::exists(GamesListFolder(0, system) + GetEmulatorListFileName(system, ListKindGames)))
            arcade.push_back(system);
    for (int system : arcade)
        if (system != ArcadeSystemDaphne)
            jobs.push_back([&caches, system] { caches.RomList(system, QString()); });
    jobs.push_back([&caches, arcade] {
        for (int system : arcade) {
            if (IsMameLikeArcadeSystem(system))
                caches.DeviceSets(system);
            caches.Collisions(system);
            caches.ArcadePlayed(system);
        }
    });
    // Hundreds of software-list ROM lists, dealt out in turn to a few jobs so that the large ones
    // spread.
    constexpr size_t softwareParts = 4;
    for (size_t part = 0; part < softwareParts && part < softwareLists.size(); ++part)
        jobs.push_back([&caches, &softwareLists, part] {
            for (size_t i = part; i < softwareLists.size(); i += softwareParts) {
                caches.RomList(softwareLists[i].first, softwareLists[i].second);
                caches.ArcadePlayed(softwareLists[i].first);
            }
        });
    jobs.push_back([&caches] {
        for (int system = 1; system <= ConsoleSystemCount; ++system) {
            const QString file = SystemGamesListFile(system);
            if (file.isEmpty() || !QFileInfo::exists(GamesListFolder(2, 0) + file))
                continue;
            caches.ConsolePlayed(system);
            caches.ExtraData(system);
        }
    });
}

// What every filling thread reads and none changes.
struct SharedFill {
    const LoadTables &Tables;
    SystemCaches &Caches;
    const GamesListLoadOptions &Options;
    std::array<QByteArray, ArcadeSystemCount> SystemKeys;   // lower-case keys for favorites
};

// What one filling thread keeps for itself.
struct FillState {
    TextInterner Texts;
    QByteArray Scratch;         // the line being read
    QByteArray FavoriteKey;
    GamesListLoadReport Report;
    // The caches last asked for, to spare the lock.
    int RomSystem = -1;
    QString RomSoftwareList;
    const SectionFile *Rom = nullptr;
    std::array<const SectionFile *, ArcadeSystemCount> DeviceSets{};
    std::array<const NameSet *, ArcadeSystemCount> Collisions{};
    std::array<const PlayedGamesIndex *, ArcadeSystemCount> Played{};
    std::array<const PlayedGamesIndex *, ConsoleSystemCount + 1> ConsolePlayed{};
    std::array<const GameExtraDataIndex *, ConsoleSystemCount + 1> ConsoleExtraData{};
    std::array<QString, (ConsoleSystemCount + 1) * (MediaKindCount + 1)> ConsoleCategories;   // by system and media kind
};

// How a line turned out, for the passes that follow the filling.
enum LineOutcome : quint8 { LineFilled = 0, LineDropped = 1, LineParseError = 2, LineConsole = 3 };

// The size text of FormatGameSize in `buffer`, its length; 0 for sizes it leaves to FormatByteSize.
int GameSizeText(qint64 size, bool bits, char (&buffer)[48])
{
    // This is the size text of every listed game, so it is built in one go with integer
    // arithmetic; it reads exactly as FormatByteSize (two decimals for bytes, none for bits,
    // halves rounded up, trailing zeros dropped).
    const char *unit = bits ? "bits" : "Bytes";
    if (size <= 0 || size > (Q_INT64_C(1) << 52))
        return 0;
    const quint64 amount = quint64(size) * (bits ? 8 : 1);
    int shift = 0;
    char letter = 0;
    if (amount >= (quint64(1) << 30)) {
        shift = 30;
        letter = 'G';
    } else if (amount >= (quint64(1) << 20)) {
        shift = 20;
        letter = 'M';
    } else if (amount >= (quint64(1) << 10)) {
        shift = 10;
        letter = 'K';
    }
    const int decimals = bits ? 0 : 2;
    const quint64 scale = bits ? 1 : 100;
    // round(amount * scale / 2^shift), halves up
    const unsigned __int128 scaled = (static_cast<unsigned __int128>(amount) * scale * 2 + (quint64(1) << shift))
                                     >> (shift + 1);
    const quint64 whole = quint64(scaled / scale);
    quint64 fraction = quint64(scaled % scale);
    int n = 0;
    if (whole > 0)
        n = std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(whole));
    if (decimals > 0 && fraction > 0) {
        buffer[n++] = '.';
        buffer[n++] = char('0' + fraction / 10);
        if (fraction % 10)
            buffer[n++] = char('0' + fraction % 10);
    }
    if (n == 0)
        buffer[n++] = '0';
    buffer[n++] = ' ';
    if (letter)
        buffer[n++] = letter;
    for (const char *u = unit; *u; ++u)
        buffer[n++] = *u;
    return n;
}


// Many games share a size text: each thread keeps one copy of each text it made.
void SetPlayedTexts(GameRecord &r, const GamesListLoadOptions &o, bool sizeInBits, TextInterner &texts)
{
    if (r.LastPlayed != 0)
        r.LastPlayedText = FormatLastPlayed(r.LastPlayed, o.HideSecondsInLastPlayed);
    if (r.PlayTime != 0)
        r.PlayTimeText = FormatPlayTime(quint64(r.PlayTime), o.HideSecondsInPlaytime);
    char size[48];
    const int n = r.Size == 0 ? 0 : GameSizeText(r.Size, sizeInBits, size);
    r.SizeText = r.Size == 0 ? QString() : n > 0 ? texts.Get(QByteArrayView(size, n)) : FormatGameSize(r.Size, sizeInBits);
}

void ApplyPlayed(GameRecord &r, const PlayedValues &v)
{
    r.PlayCount = qint32(v.PlayCount);
    r.LastPlayed = v.LastPlayed;
    r.PlayTime = qint64(v.PlayTime);
}

// Finishes an item: its icon and short title. The group's machine flag is the item's at this
// point (the machine-list flag comes later).
void FinishItem(TEasyGameInfo &item, const GamesListLoadOptions &options, quint8 &groupMachineFlag)
{
    item.ShownIconType = item.IconType;
    item.ShortTitle = ShortTitleFor(options.ExtraInfo, item.Title, item.CloneOf);
    groupMachineFlag = item.MachineFlag;
}

template <typename T, size_t N, typename Load>
const T &Remembered(std::array<const T *, N> &memo, int system, Load load)
{
    if (system < 0 || size_t(system) >= N)
        return load();
    if (!memo[size_t(system)])
        memo[size_t(system)] = &load();
    return *memo[size_t(system)];
}

LineOutcome ParseErrorOutcome(TEasyGameInfo &item, QByteArrayView line, FillState &s, const GamesListLoadOptions &o,
                              quint8 &groupMachineFlag)
{
    s.Report.ParseErrors.append(DecodeText(line));
    if (!o.GroupedView)
        return LineDropped;
    item.Title = QStringLiteral("Game Info Parse Error!");
    FinishItem(item, o, groupMachineFlag);
    return LineParseError;
}

LineOutcome FillConsoleLine(TEasyGameInfo &item, QByteArrayView line, FillState &s, const SharedFill &shared,
                            quint8 &groupMachineFlag)
{
    GameRecord &r = item;
    const GamesListLoadOptions &o = shared.Options;
    // A line without its system, media kind or file name cannot be shown, started or found again.
    if (!ParseConsoleGameRecord(line, r) || !IsConsoleSystemNumber(r.ConsoleSystem) || !IsMediaKind(r.MediaKind)
        || r.SetName.isEmpty()) {
        r = GameRecord();
        return ParseErrorOutcome(item, line, s, o, groupMachineFlag);
    }
    r.Availability = 0;
    r.HasRomFiles = 0;
    r.OnlyUndumped = 0;
    r.NeedsUtf8 = WideDiffersFromAnsi(GetRecordTagValue(line, "file"), r.SetName) ? 1 : 0;
    const int system = r.ConsoleSystem;

    // The per-system files are asked for once per thread, not once per line.
    const PlayedGamesIndex &playedIndex = Remembered(
        s.ConsolePlayed, system, [&]() -> const PlayedGamesIndex & { return shared.Caches.ConsolePlayed(system); });
    PlayedValues played;
    if (!playedIndex.IsEmpty() && playedIndex.FindConsole(r.SetName, r.MediaKind, played))
        ApplyPlayed(r, played);
    const LoadTables &t = shared.Tables;
    if (t.HasFavorites || !t.Special.isEmpty()) {
        // "SSS M <file>" and the file name, compared in lower case as the lists' lines are.
        char head[24];
        const int n = std::snprintf(head, sizeof head, "%03u %u <file>", unsigned(system), unsigned(r.MediaKind));
        QByteArray &favoriteKey = s.FavoriteKey;
        favoriteKey.resize(0);
        favoriteKey.append(head, n);
        favoriteKey += FastLowerCase(r.SetName.toUtf8());
        r.Favorite = t.HasFavorites && t.Favorites.contains(favoriteKey) ? 1 : 0;
        r.Special = t.Special.contains(favoriteKey) ? 1 : 0;
    }
    SetPlayedTexts(r, o, r.MediaKind == MediaCartridge, s.Texts);
    const GameExtraDataIndex &extraData = Remembered(
        s.ConsoleExtraData, system, [&]() -> const GameExtraDataIndex & { return shared.Caches.ExtraData(system); });
    if (!extraData.IsEmpty())
        if (const QString *extra = extraData.Find(r.SetName, r.MediaKind))
            ApplyGameExtraData(*extra, r);

    QString &category = s.ConsoleCategories[size_t(system) * (MediaKindCount + 1) + r.MediaKind];
    if (category.isEmpty()) {
        QString systemName = SystemDisplayName(system);
        if (system == 14)
            systemName = QStringLiteral("Atari 5200");
        else if (system == 48)
            systemName = QStringLiteral("Atari 800");
        category = s.Texts.Get((systemName + QLatin1Char(' ') + MediaKindCaption(r.MediaKind)).toUtf8());
    }
    r.Category = category;
    FinishItem(item, o, groupMachineFlag);
    return LineConsole;
}


LineOutcome FillArcadeLine(TEasyGameInfo &item, QByteArrayView line, FillState &s, const SharedFill &shared,
                           quint8 &groupMachineFlag)
{
    GameRecord &r = item;
    const GamesListLoadOptions &o = shared.Options;
    QString biosWarning;
    if (!ParseGameRecord(line, r, true, &biosWarning, &s.Texts))
        return ParseErrorOutcome(item, line, s, o, groupMachineFlag);
    if (!biosWarning.isEmpty())
        s.Report.BiosWarnings.append(biosWarning);
    const int system = r.ArcadeSystem;
    if (system == ArcadeSystemDaphne)
        r.DiskKind = 15;
    const bool software = !r.SoftwareList.isEmpty();
    const LoadTables &t = shared.Tables;
    if (software) {
        if (r.Title.startsWith(QChar(0x03B1)))
            r.Title = QStringLiteral("Alpha ") + r.Title.mid(1);
        const auto it = t.SoftwareListSystem.constFind(r.SoftwareList.toLower());
        if (it != t.SoftwareListSystem.constEnd())
            r.ConsoleSystem = quint8(*it);
        r.MediaKind = quint8(GetSoftwareMediaKind(r.SoftwareMedia, r.SoftwareList));
    }
    if (o.AlternateTitleFormat)
        ConvertTitleArticle(1, r.Title);

    const QByteArray key = LookupKey(line.first(line.indexOf('=')));
    if (!software) {
        if (IsMameLikeArcadeSystem(system)) {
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
            if (IsMameLikeArcadeSystem(system) && r.VersionAdded.isEmpty())
                r.VersionAdded = Lookup(t.CatverIni.VerAdded, key);
        }
        if (system != ArcadeSystemDaphne && system != ArcadeSystemDice) {
            r.PlayersIni = Lookup(t.NPlayers, key);
            r.Language = Lookup(t.Languages, key);
        }
        if (!r.VersionAdded.isEmpty()) {
            const QString version = FormatVersionLeadingZero(r.VersionAdded, o.AddLeadingZeroToVersion);
            if (version.size() != r.VersionAdded.size())
                r.VersionAdded = s.Texts.Get(version.toUtf8());
        }
        if (system == ArcadeSystemMame)
            r.MainCpu = Lookup(t.MameMainCpu, key);
        else if (system == ArcadeSystemHbmame)
            r.MainCpu = Lookup(t.HbmameMainCpu, key);
        const NameSet &collisions =
            Remembered(s.Collisions, system, [&]() -> const NameSet & { return shared.Caches.Collisions(system); });
        r.Crc32Collision = collisions.contains(key) ? 1 : 0;
    }

    if (t.HasFavorites || !t.Special.isEmpty()) {
        QByteArray &favoriteKey = s.FavoriteKey;
        favoriteKey.clear();
        if (software)
            favoriteKey = FastLowerCase(r.SoftwareList.toUtf8()) + '\\';
        favoriteKey += key;
        favoriteKey += '=';
        if (system >= 0 && system < ArcadeSystemCount)
            favoriteKey += shared.SystemKeys[size_t(system)];
        r.Favorite = t.HasFavorites && t.Favorites.contains(favoriteKey) ? 1 : 0;
        r.Special = t.Special.contains(favoriteKey) ? 1 : 0;
    }
    const PlayedGamesIndex &playedIndex =
        Remembered(s.Played, system, [&]() -> const PlayedGamesIndex & { return shared.Caches.ArcadePlayed(system); });
    PlayedValues played;
    if (!playedIndex.IsEmpty() && playedIndex.FindArcade(ArcadePlayedKey(r.SetName, r.SoftwareList), played))
        ApplyPlayed(r, played);
    SetPlayedTexts(r, o, false, s.Texts);

    FinishItem(item, o, groupMachineFlag);
    if (!software && t.HasMachineSoftwareLists) {
        SharedLines machineLists = t.MachineSoftwareLists.Section(key);
        if (!machineLists.IsEmpty()) {
            item.MachineFlag = 1;
            item.SoftwareLists = std::move(machineLists);
        }
    }
    if (IsMameLikeArcadeSystem(system) && !software)
        item.DeviceSets =
            Remembered(s.DeviceSets, system, [&]() -> const SectionFile & { return shared.Caches.DeviceSets(system); })
                .Section(key);
    if (system == ArcadeSystemDaphne) {
        item.OnlyUndumped = 0;
        item.HasRomFiles = 1;
    } else {
        if (!s.Rom || s.RomSystem != system || s.RomSoftwareList != r.SoftwareList) {
            s.Rom = &shared.Caches.RomList(system, r.SoftwareList);
            s.RomSystem = system;
            s.RomSoftwareList = r.SoftwareList;
        }
        ApplyGameRomList(item, s.Rom->Section(key));
    }
    return LineFilled;
}

// Fills the items of lines [first, last) in place.
void FillLines(GamesListData &list, const GatheredLists &lines, size_t first, size_t last, FillState &s,
               const SharedFill &shared, std::vector<quint8> &outcome, std::vector<quint8> &groupMachineFlag)
{
    for (size_t i = first; i < last; ++i) {
        const GatheredLine &gathered = lines.Lines[i];
        TEasyGameInfo &item = list.Items[i];
        if (gathered.Console) {
            outcome[i] = FillConsoleLine(item, gathered.Line, s, shared, groupMachineFlag[i]);
        } else {
            lines.Compose(gathered, s.Scratch);
            outcome[i] = FillArcadeLine(item, s.Scratch, s, shared, groupMachineFlag[i]);
        }
    }
}

// The item array of a full list is tens of megabytes written once from front to back; backing it
// with large pages spares tens of thousands of page faults.
void AdviseHugePages(void *data, size_t bytes)
{
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

// The item array of a full list is well over a hundred megabytes of fresh memory, and the kernel
// clears each page at its first touch: most of the cost of making the items. Touching the pages
// of the still empty storage on several threads shares that work out before the items are made.
void TouchPagesSideBySide(void *storage, size_t bytes, size_t threads, const std::function<void()> &keepAlive)
{
    constexpr size_t kPage = 4096;
    constexpr size_t kWorthSharing = size_t(8) << 20;
    if (bytes < kWorthSharing || threads < 2)
        return;
    auto *base = static_cast<unsigned char *>(storage);
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([base, bytes, threads, t] {
            const size_t end = bytes * (t + 1) / threads;
            for (size_t at = bytes * t / threads; at < end; at += kPage)
                base[at] = 0;
        });
    RunSideBySide(jobs, keepAlive);
}

// The passes that need the list in order: the grouped form (a parent heads a new group, a clone
// joins the newest group) and each clone's view of its parent's own ROMs.
void PlaceItems(GamesListData &list, const std::vector<quint8> &outcome, const std::vector<quint8> &groupMachineFlag,
                size_t threads, const std::function<void()> &keepAlive)
{
    // A group runs from its parent to the next parent, so each slice of the items can make its
    // own groups once the parents before it are counted; a clone before any parent opens a
    // heading-less group.
    const size_t count = list.Items.size();
    if (count == 0)
        return;
    threads = std::clamp<size_t>(threads, 1, count);
    auto first = [&](size_t t) { return count * t / threads; };
    std::vector<size_t> groupOffset(threads + 1, 0);
    const size_t headless = list.Items.front().CloneOf.isEmpty() ? 0 : 1;
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] {
            size_t parents = 0;
            for (size_t i = first(t); i < first(t + 1); ++i)
                parents += list.Items[i].CloneOf.isEmpty() ? 1 : 0;
            groupOffset[t + 1] = parents;
        });
    RunSideBySide(jobs, keepAlive);
    groupOffset[0] = headless;
    for (size_t t = 1; t <= threads; ++t)
        groupOffset[t] += groupOffset[t - 1];
    list.Groups.reserve(groupOffset[threads]);
    AdviseHugePages(list.Groups.data(), list.Groups.capacity() * sizeof(TGroupInfo));
    list.Groups.resize(groupOffset[threads]);
    jobs.clear();
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] {
            size_t next = groupOffset[t];
            for (size_t i = first(t); i < first(t + 1); ++i) {
                TEasyGameInfo &item = list.Items[i];
                if (item.CloneOf.isEmpty()) {
                    TGroupInfo &group = list.Groups[next++];
                    group = MakeGroupInfo(item);
                    group.MachineFlag = groupMachineFlag[i];
                    group.First = int(i);
                }
                item.Group = int(next) - 1;
            }
        });
    RunSideBySide(jobs, keepAlive);
    if (headless)
        list.Groups.front().First = 0;
    for (size_t g = 0; g < list.Groups.size(); ++g)
        list.Groups[g].Count = (g + 1 < list.Groups.size() ? list.Groups[g + 1].First : int(count)) - list.Groups[g].First;

    // Each MAME clone's view of its parent's own ROMs, in list order.
    quint8 lastParentNoOwnRoms = 0;
    for (size_t i = 0; i < count; ++i) {
        if (outcome[i] != LineFilled)
            continue;
        TEasyGameInfo &item = list.Items[i];
        if (IsMameLikeArcadeSystem(item.ArcadeSystem) && item.SoftwareList.isEmpty()) {
            if (item.CloneOf.isEmpty())
                lastParentNoOwnRoms = item.NoOwnRoms;
            else
                item.ParentNoOwnRoms = lastParentNoOwnRoms;
        }
    }
}


}  // namespace

bool SectionFile::Load(const QString &fileName)
{
    index_.clear();
    lowered_.clear();
    // A section file is walked once by the load and then kept for the few games a user selects:
    // mapped, its pages can be given back once the load is done, so all but the smallest are
    // mapped.
    constexpr qint64 kSmallestMapped = qint64(64) << 10;
    buffer_ = LineBuffer::ReadOwn(fileName, kSmallestMapped);
    if (!buffer_)
        return false;
    // One pass: each "[name]" line opens a section that runs to the next one. Only section lines
    // matter, so the walk jumps from one "[" to the next instead of visiting every row.
    const QByteArrayView data = buffer_->View();
    const char *d = data.data();
    const qsizetype size = data.size();
    index_.reserve(qsizetype(size / 512) + 16);
    QByteArrayView current;
    qsizetype bodyStart = -1;
    auto close = [&](qsizetype end) {
        if (bodyStart >= 0 && !index_.contains(current))
            index_.insert(current, qMakePair(quint32(bodyStart), quint32(end - bodyStart)));
    };
    qsizetype pos = 0;
    while (pos < size) {
        const char *bracket = static_cast<const char *>(memchr(d + pos, '[', size_t(size - pos)));
        if (!bracket)
            break;
        const qsizetype a = bracket - d;
        // The "[" must open its line (after blanks at most).
        qsizetype lineStart = a;
        while (lineStart > 0 && (d[lineStart - 1] == ' ' || d[lineStart - 1] == '\t'))
            --lineStart;
        qsizetype end = a;   // the line ends at LF, CR or the end of the text
        while (end < size && d[end] != '\n' && d[end] != '\r')
            ++end;
        pos = end + 1;
        const bool opensLine = lineStart == 0 || d[lineStart - 1] == '\n' || d[lineStart - 1] == '\r'
                               || (lineStart == kUtf8ByteOrderMark.size() && data.startsWith(kUtf8ByteOrderMark));
        if (!opensLine)
            continue;
        qsizetype b = end;
        while (b > a && (d[b - 1] == ' ' || d[b - 1] == '\t'))
            --b;
        if (b <= a + 1 || d[b - 1] != ']')
            continue;
        close(lineStart);
        current = QByteArrayView(d + a + 1, b - a - 2);
        for (char c : current)
            if (c >= 'A' && c <= 'Z') {
                lowered_.push_back(FastLowerCase(current));
                current = lowered_.back();
                break;
            }
        bodyStart = qMin(end + 1, size);
    }
    close(size);
    return true;
}

SharedLines SectionFile::Section(QByteArrayView name) const
{
    if (index_.isEmpty())
        return SharedLines();
    const QByteArray key = LookupKey(name);
    const auto it = index_.constFind(key);
    if (it == index_.constEnd())
        return SharedLines();
    return SharedLines(buffer_, it->first, it->second);
}

void SectionFile::ReleasePages() const
{
    if (buffer_)
        buffer_->ReleasePages();
}

void GatheredLists::Compose(const GatheredLine &line, QByteArray &out) const
{
    out.resize(0);   // keeps the buffer for the next line
    const qsizetype eq = line.Line.indexOf('=');
    if (eq < 0) {
        out.append(line.Line);
    } else {
        out.append(line.Line.first(eq + 1));
        out.append(line.Status);
        out.append(line.Line.sliced(eq + 1));
    }
    if (line.Source >= 0)
        out.append(Suffixes[size_t(line.Source)]);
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
    for (const QString &warning : ListWarnings)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + warning + QLatin1Char('\n');
    return text;
}

QStringList GetSoftwareListNames(int arcadeSystem)
{
    QStringList names;
    const QStringList files = OwnFolderEntries(GamesListFolder(1, arcadeSystem), QDir::Files);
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

namespace {
// A list file that is there and was not read for another reason than the link rule or what stands
// in its place (a named pipe, a socket or a device), whose refusals the user is told of apart: a
// read error.
void NoteUnreadListFile(GatheredLists &lists, const QString &path, int error)
{
    // A read that failed is told as every such file is (NoteUnreadFile), once.
    if (error != 0 && error != ENOENT && error != EPERM && NotRegularFileText(error).isEmpty() && UnreadFileRefusal(path).isEmpty())
        lists.ListWarnings.append(QStringLiteral("The games list file %1 was not read: %2")
                                      .arg(QDir::toNativeSeparators(path), SysErrorMessageW(error)));
}
}   // namespace

bool GatherListPair(GatheredLists &lists, int arcadeSystem, const QString &softwareList)
{
    const QString folder = GamesListFolder(softwareList.isEmpty() ? 0 : 1, arcadeSystem);
    const QString listPath = folder + GetEmulatorListFileName(arcadeSystem, ListKindGames, softwareList);
    const QString statusPath = folder + GetEmulatorListFileName(arcadeSystem, ListKindStatus, softwareList);
    // Both are read under the link rule: a file the program does not read (another user's where
    // others may write, a named pipe) makes the pair no list, never a damaged one.
    int listError = 0, statusError = 0;
    const auto list = LineBuffer::ReadOwn(listPath, LineBuffer::DefaultSmallestMapped, &listError);
    const auto status = LineBuffer::ReadOwn(statusPath, LineBuffer::DefaultSmallestMapped, &statusError);
    if (listError != 0 || statusError != 0) {
        NoteUnreadListFile(lists, listPath, listError);
        NoteUnreadListFile(lists, statusPath, statusError);
        return false;
    }
    if (!list)
        return true;

    QHash<NameKey, QByteArrayView> statusOf;
    if (status) {
        statusOf.reserve(status->View().size() / 12 + 16);   // about 16 bytes a line
        const char *cutStatus = CutLineStart(status->View());   // a cut status value is no status
        ForEachIniLine(status->View(), [&](QByteArrayView, QByteArrayView line) {
            const qsizetype eq = line.indexOf('=');
            if (eq >= 0 && (!cutStatus || line.data() < cutStatus) && !statusOf.contains(line.first(eq)))
                statusOf.insert(line.first(eq), line.sliced(eq + 1));
        });
        lists.Buffers.push_back(status);
    }
    lists.Buffers.push_back(list);

    // The header section: dropped, its description names a software list.
    QByteArrayView rest = list->View();
    QByteArrayView description;
    if (rest.startsWith(kUtf8ByteOrderMark))
        rest = rest.sliced(kUtf8ByteOrderMark.size());
    LineSplitter lines(rest);
    auto nextLine = [&lines]() {
        QByteArrayView line;
        lines.Next(line);
        return line;
    };
    {
        LineSplitter probe = lines;
        QByteArrayView first;
        probe.Next(first);
        if (first == QByteArrayView("[info_file]")) {
            nextLine();
            const QByteArrayView second = nextLine();
            const qsizetype eq = second.indexOf('=');
            if (eq >= 0)
                description = second.sliced(eq + 1);
            nextLine();
            nextLine();
        }
    }
    // A games-list line is a few hundred bytes; reserving spares the regrowing copies.
    const size_t needed = lists.Lines.size() + size_t(list->View().size() / 160) + 16;
    if (needed > lists.Lines.capacity())
        lists.Lines.reserve(std::max(needed, lists.Lines.capacity() * 2));
    int source = -1;
    if (!softwareList.isEmpty()) {
        lists.Suffixes.push_back(QByteArrayLiteral("<softfile>") + softwareList.toUtf8() + QByteArrayLiteral("/><softtitle>")
                                 + description.toByteArray() + QByteArrayLiteral("/>"));
        source = int(lists.Suffixes.size()) - 1;
    }
    // A cut last line is a parse error, not a game; a game without its status line, or a status
    // file that lists other games, means the pair was not written together.
    const char *cut = CutLineStart(list->View());
    qsizetype games = 0, withoutStatus = 0;
    QByteArrayView line;
    while (lines.Next(line)) {
        if (line.isEmpty() || line.startsWith('['))
            continue;
        if (cut && line.data() >= cut) {
            lists.CutLines.append(DecodeText(line));
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        GatheredLine gathered;
        gathered.Line = line;
        gathered.Source = source;
        if (eq >= 0) {
            ++games;
            gathered.Status = statusOf.value(line.first(eq));
            withoutStatus += gathered.Status.isNull() ? 1 : 0;
        }
        lists.Lines.push_back(gathered);
    }
    if (cut || (withoutStatus == 0 && games < statusOf.size())) {
        // A list that ends early (in the middle of a line or at a line's end) has fewer games
        // than the status file written beside it.
        lists.CutLists.push_back({listPath, arcadeSystem, softwareList, games, qMax(games, qsizetype(statusOf.size()))});
        lists.ListWarnings.append(QStringLiteral("The games list file %1 is cut short: %2 of the %3 games its status file lists were read.")
                                      .arg(QDir::toNativeSeparators(listPath))
                                      .arg(games)
                                      .arg(lists.CutLists.back().Listed));
    } else if (withoutStatus > 0 || games < statusOf.size())
        lists.ListWarnings.append(
            QStringLiteral("The games list file %1 does not match its status file %2: %3 games, %4 status lines, %5 games without a status line.")
                .arg(QDir::toNativeSeparators(listPath), QDir::toNativeSeparators(statusPath))
                .arg(games)
                .arg(statusOf.size())
                .arg(withoutStatus));
    return true;
}

bool GatherConsoleList(GatheredLists &lists, int system)
{
    const QString file = SystemGamesListFile(system);
    if (file.isEmpty())
        return false;
    int error = 0;
    const auto buffer = LineBuffer::ReadOwn(GamesListFolder(2, 0) + file, LineBuffer::DefaultSmallestMapped, &error);
    NoteUnreadListFile(lists, GamesListFolder(2, 0) + file, error);
    if (!buffer)
        return false;
    lists.Buffers.push_back(buffer);
    // A console line runs some 50 bytes; reserving spares the regrowing copies.
    const size_t needed = lists.Lines.size() + size_t(buffer->View().size() / 40) + 16;
    if (needed > lists.Lines.capacity())
        lists.Lines.reserve(std::max(needed, lists.Lines.capacity() * 2));
    const char *cut = CutLineStart(buffer->View());
    ForEachIniLine(buffer->View(), [&](QByteArrayView, QByteArrayView line) {
        if (cut && line.data() >= cut) {
            lists.CutLines.append(DecodeText(line));
            lists.ListWarnings.append(QStringLiteral("The games list file %1 ends in the middle of a line: its last game was left out.")
                                          .arg(QDir::toNativeSeparators(GamesListFolder(2, 0) + file)));
            return;
        }
        GatheredLine gathered;
        gathered.Line = line;
        gathered.Console = true;
        lists.Lines.push_back(gathered);
    });
    return true;
}

namespace {

// The arcade lists of systems 1 to 8, without their software lists.
void GatherArcadeSystemLists(GatheredLists &lists, const std::function<void()> &keepAlive = {})
{
    for (int system = 1; system <= 8; ++system) {
        GatherListPair(lists, system, QString());
        if (keepAlive)
            keepAlive();
    }
}

// The arcade lists of systems 1 to 8, then the MAME and HBMAME software lists.
void GatherArcadeLists(GatheredLists &lists, const GamesListLoadCallbacks &cb)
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
    GatherArcadeSystemLists(lists, keepAlive);
    // Each system's message shows even when it has no software lists.
    const std::vector<std::pair<int, QString>> softwareLists = SoftwareListsInOrder();
    for (const int system : SoftwareListSystems) {
        status(system == ArcadeSystemMame ? "Loading MAME software list games." : "Loading HBMAME software list games.");
        for (const auto &[listSystem, name] : softwareLists)
            if (listSystem == system) {
                GatherListPair(lists, system, name);
                keepAlive();
            }
    }
}

void GatherConsoleLists(GatheredLists &lists, int firstSystem, int lastSystem)
{
    for (int system = firstSystem; system <= lastSystem; ++system)
        GatherConsoleList(lists, system);
}

}  // namespace

GatheredLists GatherGamesListLines(const GamesListLoadCallbacks &cb)
{
    GatheredLists lists;
    GatherArcadeLists(lists, cb);
    if (cb.Status)
        cb.Status(QStringLiteral("Loading Kestrin games."));
    GatherConsoleLists(lists, 1, ConsoleSystemCount);
    return lists;
}

void GatheredLists::Append(GatheredLists &&other)
{
    const int sourceShift = int(Suffixes.size());
    Buffers.insert(Buffers.end(), std::make_move_iterator(other.Buffers.begin()), std::make_move_iterator(other.Buffers.end()));
    Suffixes.insert(Suffixes.end(), std::make_move_iterator(other.Suffixes.begin()), std::make_move_iterator(other.Suffixes.end()));
    const size_t needed = Lines.size() + other.Lines.size();
    if (needed > Lines.capacity())
        Lines.reserve(std::max(needed, Lines.capacity() * 2));
    for (GatheredLine line : other.Lines) {
        if (line.Source >= 0)
            line.Source += sourceShift;
        Lines.push_back(line);
    }
    CutLines += other.CutLines;
    ListWarnings += other.ListWarnings;
    CutLists.insert(CutLists.end(), other.CutLists.begin(), other.CutLists.end());
    other = GatheredLists();
}

namespace {

// Fills the items from the gathered lines, on several threads, once the tables and caches are
// loaded.
GamesListLoadReport FillFromLines(GamesListData &list, const GatheredLists &lines, const LoadTables &tables,
                                  SystemCaches &caches, const GamesListLoadOptions &o, const GamesListLoadCallbacks &cb)
{
    list.Clear();
    SharedFill shared{tables, caches, o, {}};
    for (int system = 0; system < ArcadeSystemCount; ++system)
        shared.SystemKeys[size_t(system)] = ArcadeSystemKey(system, true).toUtf8();
    if (cb.Status) {
        bool software = false, console = false;
        for (const GatheredLine &line : lines.Lines) {
            software = software || line.Source >= 0;
            console = console || line.Console;
        }
        if (software)
            cb.Status(QStringLiteral("Adding software games to games list."));
        if (console)
            cb.Status(QStringLiteral("Adding Kestrin games to games list."));
    }

    const size_t count = lines.Count();
    const size_t threads = o.Threads > 0 ? std::clamp<size_t>(size_t(o.Threads), 1, std::max<size_t>(count, 1))
                                         : std::clamp<size_t>(count / 2000, 1, std::max(1u, std::thread::hardware_concurrency()));
    list.Items.reserve(count);
    AdviseHugePages(list.Items.data(), list.Items.capacity() * sizeof(TEasyGameInfo));
    TouchPagesSideBySide(list.Items.data(), count * sizeof(TEasyGameInfo), threads, cb.KeepAlive);
    list.Items.resize(count);
    std::vector<quint8> outcome(count, LineFilled);
    std::vector<quint8> groupMachineFlag(count, 0);
    std::deque<FillState> states(threads);
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] {
            FillLines(list, lines, count * t / threads, count * (t + 1) / threads, states[t], shared, outcome,
                      groupMachineFlag);
        });
    RunSideBySide(jobs, cb.KeepAlive);

    GamesListLoadReport report;
    for (FillState &state : states) {
        report.ParseErrors += state.Report.ParseErrors;
        report.BiosWarnings += state.Report.BiosWarnings;
    }
    report.ParseErrors += lines.CutLines;
    report.ListWarnings = lines.ListWarnings;
    report.CutLists = lines.CutLists;
    // Lines that could not be read leave no item (in the grouped view they show as such).
    if (!report.ParseErrors.isEmpty() && !o.GroupedView) {
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (outcome[i] == LineDropped)
                continue;
            if (kept != i) {
                list.Items[kept] = std::move(list.Items[i]);
                outcome[kept] = outcome[i];
                groupMachineFlag[kept] = groupMachineFlag[i];
            }
            ++kept;
        }
        list.Items.resize(kept);
    }
    PlaceItems(list, outcome, groupMachineFlag, threads, cb.KeepAlive);
    // Clones listed before any parent sit in a heading-less first group; drop it when empty.
    if (!list.Groups.empty() && list.Groups.front().Count == 0) {
        list.Groups.erase(list.Groups.begin());
        for (TEasyGameInfo &item : list.Items)
            --item.Group;
    }
    report.ListedGames = int(list.Items.size());
    // The items keep slices of the ROM, device and software-list files, read again only for the
    // game a user selects: the pages the load walked go back to the system.
    caches.ReleasePages();
    tables.MachineSoftwareLists.ReleasePages();
    return report;
}

// The load's tables, indexes and scratch texts are freed by the time it returns, and the window
// frees more while it fills its model, but the allocator keeps most of that memory in its arenas:
// tens of megabytes for a full list. Giving it back walks every free block (tens of
// milliseconds), so it waits for the event loop to run again and then runs on a pool thread.
void ReturnFreedMemory()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QTimer::singleShot(0, application, [] {
        QThreadPool::globalInstance()->start([] { ::malloc_trim(0); });
    });
}

GamesListLoadReport FillGamesListOnce(GamesListData &list, const GatheredLists &lines, const GamesListLoadOptions &o,
                                      const GamesListLoadCallbacks &cb)
{
    LoadTables tables;
    SystemCaches caches;
    std::vector<std::function<void()>> jobs;
    AddTableJobs(tables, o, jobs);
    const std::vector<std::pair<int, QString>> softwareLists = SoftwareListsInOrder();
    AddCacheJobs(caches, softwareLists, jobs);
    RunSideBySide(jobs, cb.KeepAlive);
    return FillFromLines(list, lines, tables, caches, o, cb);
}

GamesListLoadReport LoadGamesListOnce(GamesListData &list, const GamesListLoadOptions &options,
                                      const GamesListLoadCallbacks &callbacks)
{
    // Every file is read and indexed side by side: the lists, the companion tables and the
    // per-system files; then the items are filled.
    if (callbacks.Status)
        callbacks.Status(QStringLiteral("Loading games list."));
    GatheredLists lines;
    LoadTables tables;
    SystemCaches caches;
    std::vector<std::function<void()>> jobs;
    // The arcade lists in one job; the software lists (hundreds of small files) in parts of their
    // own, appended in their order afterwards; the console lists in two more.
    jobs.push_back([&lines] { GatherArcadeSystemLists(lines); });
    const std::vector<std::pair<int, QString>> softwareLists = SoftwareListsInOrder();
    constexpr size_t softwareParts = 4;
    std::array<GatheredLists, softwareParts> softwareLines;
    for (size_t part = 0; part < softwareParts; ++part)
        jobs.push_back([&softwareLines, &softwareLists, part] {
            const size_t count = softwareLists.size();
            for (size_t i = count * part / softwareParts; i < count * (part + 1) / softwareParts; ++i)
                GatherListPair(softwareLines[part], softwareLists[i].first, softwareLists[i].second);
        });
    std::array<GatheredLists, 2> consoleLines;
    constexpr int half = ConsoleSystemCount / 2;
    jobs.push_back([&consoleLines] { GatherConsoleLists(consoleLines[0], 1, half); });
    jobs.push_back([&consoleLines] { GatherConsoleLists(consoleLines[1], half + 1, ConsoleSystemCount); });
    AddTableJobs(tables, options, jobs);
    AddCacheJobs(caches, softwareLists, jobs);
    RunSideBySide(jobs, callbacks.KeepAlive);
    size_t total = lines.Lines.size();
    for (const GatheredLists &part : softwareLines)
        total += part.Lines.size();
    for (const GatheredLists &part : consoleLines)
        total += part.Lines.size();
    lines.Lines.reserve(total);
    for (GatheredLists &part : softwareLines)
        lines.Append(std::move(part));
    for (GatheredLists &part : consoleLines)
        lines.Append(std::move(part));
    if (callbacks.Status)
        callbacks.Status(QStringLiteral("Adding games to games list."));
    return FillFromLines(list, lines, tables, caches, options, callbacks);
}

}  // namespace

GamesListLoadReport FillGamesList(GamesListData &list, const GatheredLists &lines, const GamesListLoadOptions &o,
                                  const GamesListLoadCallbacks &cb)
{
    GamesListLoadReport report = FillGamesListOnce(list, lines, o, cb);
    ReturnFreedMemory();
    return report;
}

GamesListLoadReport LoadGamesList(GamesListData &list, const GamesListLoadOptions &options,
                                  const GamesListLoadCallbacks &callbacks)
{
    GamesListLoadReport report = LoadGamesListOnce(list, options, callbacks);
    ReturnFreedMemory();
    return report;
}

void ApplyGameRomList(TEasyGameInfo &item, const SharedLines &rows)
{
    const int system = item.ArcadeSystem;
    const bool wholeSet = IsWholeSetSystem(system);
    const bool isDevice = IsDeviceIconType(item.IconType);
    const bool isBios = IsBiosIconType(item.IconType);
    const bool mameOwn = IsMameLikeArcadeSystem(system) && item.SoftwareList.isEmpty();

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
        if (!IsMameLikeArcadeSystem(system) && !disk)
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
    return QLatin1String(ansi.data(), ansi.size()) != wide;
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
    char buffer[48];
    const int n = GameSizeText(size, bits, buffer);
    return n > 0 ? QString::fromLatin1(buffer, n)
                 : FormatByteSize(bits ? 1 : 0, false, bits ? double(size) * 8.0 : double(size));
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
