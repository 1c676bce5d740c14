#include "catalogue/MameListXmlReader.h"

#include "core/TextLines.h"

#include "core/DataPaths.h"
#include "core/SafeName.h"
#include "core/TextCodec.h"
#include "core/IniFile.h"
#include "catalogue/GameFilters.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/LineBlock.h"
#include "catalogue/ListXmlBlockReader.h"
#include "catalogue/ListFileText.h"
#include "catalogue/MameListInfoReader.h"
#include "catalogue/MameSlotsAndMedia.h"
#include "catalogue/XmlText.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <future>
#include <optional>
#include <cstring>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Unusable: a set name the list lines cannot hold ("=", control characters ...): the machine is
// left out of every list.
enum MachineFlags : quint8 { DeviceSet = 1, BiosSet = 2, Mechanical = 4, HasCloneOf = 8, Unusable = 16 };

struct MachineSpan {
    QByteArray name;
    QByteArray romOf;
    quint8 flags = 0;
};

// The games list's sections in their order, each holding its key=value lines; a key written
// again replaces its line where it stands, as the in-memory INI object of the list does.
class ListSections {
public:
    ListSections()
    {
        index_.reserve(1 << 15);
        keys_.reserve(1 << 16);
        lines_.reserve(1 << 16);
        text_.reserve(16 << 20);
    }
    void Write(const QByteArray &section, const QByteArray &key, const QByteArray &value)
    {
        auto it = index_.constFind(section);
        if (it == index_.cend()) {
            it = index_.insert(section, int(sections_.size()));
            sections_.push_back(section);
        }
        // Every line's text goes into one buffer; a line written again points at its new text.
        const qsizetype at = text_.size();
        text_ += key;
        text_ += '=';
        text_ += value;
        const Line line{*it, at, text_.size() - at};
        // The two names are shared, not copied, into the key.
        const Key where{section, key};
        const auto k = keys_.constFind(where);
        if (k != keys_.cend()) {
            lines_[*k] = line;
            return;
        }
        keys_.insert(where, lines_.size());
        lines_.push_back(line);
    }
    bool HasKey(const QByteArray &section, const QByteArray &key) const { return keys_.contains(Key{section, key}); }
    QByteArray Text() const
    {
        // The lines by section, each section's in the order they were first written.
        std::vector<size_t> first(sections_.size() + 1, 0);
        qsizetype size = 0;
        for (const Line &l : lines_) {
            ++first[size_t(l.section) + 1];
            size += l.size + 2;
        }
        for (size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        std::vector<const Line *> order(lines_.size());
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (const Line &l : lines_)
            order[next[size_t(l.section)]++] = &l;

        QByteArray out;
        qsizetype names = 0;
        for (const QByteArray &name : sections_)
            names += name.size() + 6;
        out.reserve(size + names);
        for (size_t s = 0; s < sections_.size(); ++s) {
            out += '[';
            out += sections_[s];
            out += "]\r\n";
            for (size_t i = first[s]; i < first[s + 1]; ++i) {
                out += QByteArrayView(text_.constData() + order[i]->at, order[i]->size);
                out += "\r\n";
            }
            out += "\r\n";
        }
        return out;
    }

private:
    struct Line {
        int section;
        qsizetype at, size;   // the text in text_
    };
    std::vector<QByteArray> sections_;   // names in the order of their first line
    QHash<QByteArray, int> index_;       // section name -> place
    std::vector<Line> lines_;            // in the order first written
    QByteArray text_;
    struct Key {
        QByteArray section, key;
        bool operator==(const Key &o) const { return section == o.section && key == o.key; }
        friend size_t qHash(const Key &k, size_t seed = 0) { return qHashMulti(seed, k.section, k.key); }
    };
    QHash<Key, size_t> keys_;   // section and key -> line
};

enum Pass { DevicePass = 1, BiosPass = 2, ParentPass = 3, GamePass = 4 };
enum SetClass { GameClass = 0, DeviceClass = 1, BiosClass = 2 };

// On lines this short a search by first character beats a general substring search.
template <size_t N>
inline bool Contains(QByteArrayView line, const char (&text)[N])
{
    return std::string_view(line.data(), size_t(line.size())).find(std::string_view(text, N - 1))
           != std::string_view::npos;
}

std::string_view View(QByteArrayView v) { return std::string_view(v.data(), size_t(v.size())); }

// The decoded text as a view: the text itself when it needs no decoding (almost always),
// otherwise `store`, which then holds the decoded text (and is no longer null).
QByteArrayView DecodedXmlText(QByteArrayView text, QByteArray &store)
{
    const bool trimmed = text.isEmpty() || (uchar(text.front()) > ' ' && uchar(text.back()) > ' ');
    if (trimmed && !text.contains('&'))
        return text;
    store = DecodeXmlText(text);
    if (store.isNull())
        store = QByteArray("", 0);
    return store;
}

// The name with ".chd" after it, kept in `store`.
QByteArrayView WithChd(QByteArrayView name, QByteArray &store)
{
    QByteArray out;
    out.reserve(name.size() + 4);
    out += name;
    out += ".chd";
    store = std::move(out);
    return store;
}

QString Latin(QByteArrayView v) { return QString::fromLatin1(v); }
qint64 ToInt64(QByteArrayView v, qint64 fallback = 0)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : fallback;
}

quint8 AddByte(quint8 a, qint64 b)
{
    const qint64 sum = qint64(a) + b;
    return quint8(std::clamp<qint64>(sum, 0, 255));
}

bool EndsWithNoCase(QByteArrayView text, QByteArrayView suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.last(suffix.size()), suffix);
}

// The driver's file name without folders and extension: "sega/segas24.cpp" gives "segas24".
QByteArray DriverStem(QByteArrayView sourceFile)
{
    QByteArrayView name = sourceFile;
    const qsizetype slash = name.lastIndexOf('/');
    if (slash >= 0)
        name = name.sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.first(dot);
    return name.toByteArray();
}

QByteArrayView AfterLastSlash(QByteArrayView v)
{
    const qsizetype slash = v.lastIndexOf('/');
    return slash < 0 ? v : v.sliced(slash + 1);
}

// The slot and media lists are made on a thread of their own, from a second walk of the output
// (which the system's cache holds), so that they add nothing to the machine list's reading.
class SlotsAndMediaWorker {
public:
    SlotsAndMediaWorker(const QString &output, const QString &folder, int system, bool following)
    {
        if (!following)
            ended_ = true;
        thread_ = std::thread([this, output, folder, system] { Run(output, folder, system); });
    }
    ~SlotsAndMediaWorker() { Finish(); }
    SlotsAndMediaWorker(const SlotsAndMediaWorker &) = delete;
    SlotsAndMediaWorker &operator=(const SlotsAndMediaWorker &) = delete;

    // The emulator has ended (or is no longer waited for): the output is read to its end.
    void WriterEnded() { ended_ = true; }
    // Waits for the lists; false, with the file and the error, when one could not be written.
    bool Finish(QString *failedFile = nullptr, QString *error = nullptr)
    {
        ended_ = true;
        if (thread_.joinable())
            thread_.join();
        if (failedFile)
            *failedFile = failedFile_;
        if (error)
            *error = error_;
        return failedFile_.isEmpty();
    }

private:
    void Run(const QString &output, const QString &folder, int system)
    {
        MameSlotsAndMediaBuilder builder;
        const auto stillWriting = [this] {
            if (ended_)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        };
        if (!ReadSlotsAndMedia(output, builder, stillWriting, &error_)) {
            failedFile_ = GetListSlotsFile(system, false);
            return;
        }
        for (const QString &name : {GetListSlotsFile(system, false), GetListMediaFile(system, false)}) {
            const bool slotList = name == GetListSlotsFile(system, false);
            if (!WriteListFile(folder + name,
                               KeptSlotsOrMediaLines(slotList ? builder.SlotsText() : builder.MediaText()), &error_)) {
                failedFile_ = name;
                return;
            }
        }
    }

    std::atomic<bool> ended_ = false;
    QString failedFile_, error_;
    std::thread thread_;
};

class ListXmlReader {
public:
    ListXmlReader(const QString &file, const MameListReaderSettings &settings, const ListCreationProgress &progress)
        : file_(file), fileName_(QFileInfo(file).fileName()), s_(settings), progress_(progress)
    {
    }

    MameListReaderResult Run();

private:
    // A BIOS set or game read from its block, waiting for what only other blocks give: the
    // device sets' ROMs (MAME writes the device sets last) and, for a game, its BIOS.
    struct PendingMachine {
        GameRecord rec;
        QByteArray set, cloneOf, romOf;
        QByteArray rows;   // its own ROM rows, one after the other
        std::vector<std::pair<qsizetype, qsizetype>> rowSpans;
        struct DeviceUse {
            qsizetype nameAt, nameSize;   // in deviceNames
            size_t ownRowsBefore;         // where the device's rows go among the machine's own
        };
        std::vector<DeviceUse> devices;
        QByteArray deviceNames;
        // A game's ROM the BIOS may own: its kind then, and its key among the BIOS ROMs (without
        // the BIOS name) in biosKeys.
        struct BiosRom {
            size_t row;
            qsizetype keyAt, keySize;
            int kind;
        };
        std::vector<BiosRom> biosRoms;
        QByteArray biosKeys;
        struct Card {
            QByteArray instance, neoGeoExtensions, extensions;
        };
        std::vector<Card> cards;   // memory cards with an instance name
        // Made by Complete: the device sets with ROMs it uses, its games-list and status lines,
        // the section of the games list it goes into and its section of the ROMs list.
        QStringList deviceSets;
        QByteArray recordLine, statusLine, listSection, romSection;
        qsizetype romSectionLines = 0;
    };

    static MachineSpan SpanOf(QByteArrayView openingLine);
    bool Fits(Pass pass, const MachineSpan &m) const;
    void Machine(Pass pass, QByteArrayView block, quint8 flags);
    void OpenMachine(Pass pass, QByteArrayView line, quint8 flags);
    void HandleLine(Pass pass, qsizetype index);
    void CloseMachine(Pass pass);
    // A pending machine is finished in two steps: Complete gives it what it needed of other
    // machines (it only reads the whole-parse lists, so machines may be completed side by side),
    // Emit adds it to the lists, in the output's order.
    void Complete(Pass pass, PendingMachine &m) const;
    void AddDeviceRows(PendingMachine &m, QByteArrayView device) const;
    void CompleteAll(Pass pass, std::deque<PendingMachine> &machines);
    void Emit(Pass pass, PendingMachine &m);
    void ResolveMemoryCards(const PendingMachine &m);
    void AddRomSection(const QByteArray &set, const QByteArray &text,
                       const std::vector<std::pair<qsizetype, qsizetype>> &rows);
    void ParentPassOver();
    void Warn(const QString &text, const QByteArray &screenType = {});
    QString JoinedWarnings() const;
    // The class a list line of the open machine belongs to, as an index of the lists below.
    int ClassIndex() const { return SetClassOf(currentPass_); }

    void Description(Pass pass, QByteArrayView line);
    void BiosSetOption(QByteArrayView line);
    void RomRow(QByteArrayView line, bool disk);
    bool CollisionTest(QByteArrayView crc, QByteArrayView sha1);
    void DeviceRef(QByteArrayView line);
    void Display(QByteArrayView line);
    void Video(QByteArrayView line);
    void Input(QByteArrayView line);
    void Control(QByteArrayView line);
    void Driver(QByteArrayView line);
    void Feature(QByteArrayView line);
    void MemoryCard(qsizetype index);
    void SoftwareList(QByteArrayView line);
    static QStringList SortedNames(const QSet<QByteArray> &names);
    void MediaInstance(QByteArrayView line);
    void RamOption(QByteArrayView line);
    void EndRamOptions();
    void AddSample();
    void ButtonsToControls();
    void WriteRomSection();

    // Files are written, synced and renamed on threads of their own, so that waiting for the disk
    // overlaps the rest of the work; FinishWrites waits for them and reports the first failure.
    void WriteFile(const QString &name, QByteArray data);
    // A file whose text is made on the writing thread; nothing is written when `make` gives none.
    void WriteFileMadeBeside(const QString &name, std::function<std::optional<QByteArray>()> make);
    void CommitFile(std::unique_ptr<StreamedListFile> file, const QString &name, bool *committed = nullptr);
    void FinishWrites();
    QString FileName(int kind) const { return GetEmulatorListFileName(s_.ArcadeSystem, kind); }
    static QString BareName(const QString &path) { return QFileInfo(path).fileName(); }
    bool IsHbmame() const { return s_.ArcadeSystem == 5; }
    int SetClassOf(Pass pass) const { return pass == DevicePass ? DeviceClass : pass == BiosPass ? BiosClass : GameClass; }
    void FileError(const QString &name, const QString &error);

    const QString file_;
    const QString fileName_;
    const MameListReaderSettings &s_;
    const ListCreationProgress &progress_;
    MameListReaderResult result_;
    Pass currentPass_ = DevicePass;

    std::vector<MachineSpan> machines_;
    std::vector<QByteArrayView> lines_;   // the open machine's lines, leading blanks removed

    // The open machine.
    GameRecord rec_;
    QByteArray set_;
    QByteArray sampleSet_;
    QByteArray cloneOf_;
    QByteArray romOf_;
    QByteArray driverStem_;
    bool displaySeen_ = false, mainCpuSeen_ = false, discreteSeen_ = false;
    bool softlistHeader_ = false, descriptionWritten_ = false, hasRoms_ = false;
    bool biossetSeen_ = false, collisionReported_ = false;
    // The machine's ROMs so far by name, CRC-32 and SHA-1: views into the machine's lines, or
    // into decodedNames_ for a name that needed decoding. Searched in place while there are few.
    struct RomKey {
        std::string_view name, crc, sha1;
        bool operator==(const RomKey &o) const { return name == o.name && crc == o.crc && sha1 == o.sha1; }
    };
    struct RomKeyHash {
        size_t operator()(const RomKey &k) const
        {
            const std::hash<std::string_view> h;
            return (h(k.name) * 31 + h(k.crc)) * 31 + h(k.sha1);
        }
    };
    bool RepeatedRom(const RomKey &key);
    void ClearRomKeys();
    std::vector<RomKey> romKeys_;
    std::unordered_set<RomKey, RomKeyHash> romKeySet_;
    std::deque<QByteArray> decodedNames_;
    QHash<QByteArray, QByteArray> collisionCrcs_;   // crc -> the SHA-1 first seen with it
    std::vector<QByteArray> ramLines_;
    // The machine's ROM rows, one after the other in one buffer (no allocation per row), and
    // where each row is in it.
    QByteArray sectionText_;
    std::vector<std::pair<qsizetype, qsizetype>> sectionRows_;
    PendingMachine pending_;   // what the open BIOS set or game leaves for later, as it is read

    // Whole-parse lists.
    std::unique_ptr<StreamedListFile> romRows_, statusLines_;
    bool romSectionWritten_ = false;
    ListFileText memcardList_, softList_;
    // Lists the machines fill in the output's order but that keep the device sets' lines first,
    // then the BIOS sets', then the games' (indexed by SetClass).
    ListFileText sampleLists_[3], mainCpuLists_[3], ramSizeLists_[3], collisionLists_[3], mediaLists_[3];
    std::deque<PendingMachine> pendingBios_, pendingGames_;
    QByteArray mediaType_;   // the type of the open "<device>" of the machine
    QByteArray media_;       // the machine's media: type ":" name ":" brief name, ";" between
    QHash<QByteArray, QByteArray> deviceRows_;   // each device's rows, each ended by "\n"
    QHash<QByteArray, qint64> deviceSizes_;
    QSet<QByteArray> biosRomKeys_;
    QSet<QByteArray> biosNames_;   // keys of "_biossets.ini" "Descriptions"
    QHash<QByteArray, QByteArray> parentsWithBios_;
    QSet<QByteArray> softwareListNames_;
    struct Warning {
        QString text;
        QByteArray screenType;   // a screen type is reported once, by the first class that has it
    };
    std::vector<Warning> warnings_[3];
    QSet<QByteArray> screenTypesWarned_[3];
    QByteArray neoGeoCardOwner_;
    ListSections zv_;
    IniFile biosSets_, deviceSets_, machinesIni_;
    bool machinesIniOpen_ = false;
    bool writeFailed_ = false;
    struct PendingWrite {
        QString name;
        std::future<QString> error;   // empty when written
        bool *written;
    };
    std::vector<PendingWrite> writes_;
    std::vector<std::thread> releases_;
    std::unique_ptr<SlotsAndMediaWorker> slotsAndMedia_;
    // The device-sets list is filled on threads of their own, one after the other, from what
    // the machines emitted hand over in their order (a set name and the device sets it uses).
    void HandOverDeviceSets();
    std::vector<std::pair<QString, QStringList>> deviceSetsToWrite_;
    std::future<void> deviceSetsWritten_;   // after deviceSets_, so that it ends first
};

MachineSpan ListXmlReader::SpanOf(QByteArrayView t)
{
    MachineSpan span;
    span.name = XmlAttribute(t, "name").toByteArray();
    span.romOf = XmlAttribute(t, "romof").toByteArray();
    const bool device = Contains(t, R"(isdevice="yes")");
    if (device)
        span.flags |= DeviceSet;
    if (Contains(t, R"(isbios="yes")") || (!device && Contains(t, R"(runnable="no")")))
        span.flags |= BiosSet;
    if (Contains(t, R"(ismechanical="yes")"))
        span.flags |= Mechanical;
    if (HasXmlAttribute(t, "cloneof"))
        span.flags |= HasCloneOf;
    if (!IsUsableSetName(QString::fromUtf8(span.name)))
        span.flags |= Unusable;
    return span;
}

bool ListXmlReader::Fits(Pass pass, const MachineSpan &m) const
{
    if (m.flags & Unusable)
        return false;
    switch (pass) {
    case DevicePass:
        return m.flags & DeviceSet;
    case BiosPass:
        return m.flags & BiosSet;
    default:
        return !(m.flags & (DeviceSet | BiosSet));
    }
}

void ListXmlReader::Machine(Pass pass, QByteArrayView block, quint8 flags)
{
    currentPass_ = pass;
    SplitLines(block, lines_);
    for (QByteArrayView &l : lines_)
        l = TrimLeft(l);
    OpenMachine(pass, lines_.front(), flags);
    for (qsizetype i = 1; i + 1 < qsizetype(lines_.size()); ++i)
        HandleLine(pass, i);
    CloseMachine(pass);
}

void ListXmlReader::OpenMachine(Pass pass, QByteArrayView t, quint8 flags)
{
    ClearGameRecord(rec_);
    rec_.ArcadeSystem = quint8(s_.ArcadeSystem);
    set_ = XmlAttribute(t, "name").toByteArray();
    rec_.SetName = QString::fromUtf8(set_);
    rec_.Mechanical = (flags & Mechanical) ? 1 : 0;
    rec_.Availability = 2;
    sampleSet_ = XmlAttribute(t, "sampleof").toByteArray();
    const QByteArrayView source = XmlAttribute(t, "sourcefile");
    const QByteArrayView cloneOf = XmlAttribute(t, "cloneof");
    romOf_ = XmlAttribute(t, "romof").toByteArray();
    cloneOf_ = cloneOf.toByteArray();
    switch (pass) {
    case DevicePass:
        rec_.DriverName = QString::fromUtf8(AfterLastSlash(source));
        rec_.CloneOf = QString::fromUtf8(cloneOf.isEmpty() ? QByteArrayView(romOf_) : cloneOf);
        if (AsciiLower(AfterLastSlash(source)).contains("discrete"))
            rec_.AudioType = 1;
        break;
    case BiosPass:
        rec_.BiosName = rec_.SetName;
        rec_.DriverName = QString::fromUtf8(source);
        rec_.CloneOf = QString::fromUtf8(cloneOf.isEmpty() ? QByteArrayView(romOf_) : cloneOf);
        break;
    default:
        rec_.CloneOf = QString::fromUtf8(cloneOf);
        rec_.DriverName = QString::fromUtf8(source);
        if (AsciiLower(source).contains("discrete"))
            rec_.AudioType = 1;
        // The BIOS comes with the resolving: the parent or the BIOS set may come later.
        break;
    }
    driverStem_ = DriverStem(source);
    ramLines_.assign(1, QByteArray("default="));
    displaySeen_ = mainCpuSeen_ = discreteSeen_ = false;
    sectionRows_.clear();
    sectionText_.resize(0);   // keeps the buffer
    softlistHeader_ = descriptionWritten_ = hasRoms_ = false;
    biossetSeen_ = collisionReported_ = false;
    mediaType_.clear();
    media_.clear();
    collisionCrcs_.clear();
    if (pass != DevicePass) {
        pending_.devices.clear();
        pending_.deviceNames.resize(0);
        pending_.biosRoms.clear();
        pending_.biosKeys.resize(0);   // keeps its buffer
        pending_.cards.clear();
    }
}

void ListXmlReader::HandleLine(Pass pass, qsizetype index)
{
    const QByteArrayView t = lines_[size_t(index)];
    if (t.size() < 3 || t[0] != '<')
        return;
    switch (t[1]) {
    case 'd':
        if (LineStartsWith(t, "<description>"))
            Description(pass, t);
        else if (LineStartsWith(t, "<disk "))
            RomRow(t, true);
        else if (LineStartsWith(t, "<display "))
            Display(t);
        else if (LineStartsWith(t, "<driver "))
            Driver(t);
        else if (LineStartsWith(t, "<device_ref ")) {
            if (pass != DevicePass)
                DeviceRef(t);
        } else if (LineStartsWith(t, "<device ")) {
            if (pass != DevicePass)
                mediaType_ = XmlAttribute(t, "type").toByteArray();
            if (pass == GamePass && LineStartsWith(t, R"(<device type="memcard" )"))
                MemoryCard(index);
        }
        break;
    case 'r':
        if (LineStartsWith(t, "<rom "))
            RomRow(t, false);
        else if (LineStartsWith(t, "<ramoption "))
            RamOption(t);
        break;
    case 'y':
        if (LineStartsWith(t, "<year>"))
            rec_.Year = QString::fromUtf8(XmlElementText(t, "<year>", "</year>"));
        break;
    case 'm':
        if (LineStartsWith(t, "<manufacturer>"))
            rec_.Manufacturer = QString::fromUtf8(DecodeXmlText(XmlElementText(t, "<manufacturer>", "</manufacturer>")));
        break;
    case 'b':
        if (pass == BiosPass && LineStartsWith(t, "<biosset "))
            BiosSetOption(t);
        break;
    case 's':
        if (LineStartsWith(t, "<sample ")) {
            if (sampleSet_.isEmpty())
                sampleSet_ = set_;
        } else if (pass == GamePass && LineStartsWith(t, "<softwarelist ")) {
            SoftwareList(t);
        }
        break;
    case 'c':
        if (LineStartsWith(t, R"(<chip type="cpu" )")) {
            if (!mainCpuSeen_) {
                const QByteArrayView tag = XmlAttribute(t, "tag");
                if (tag == "maincpu" || tag == ":maincpu") {
                    mainCpuSeen_ = true;
                    mainCpuLists_[ClassIndex()].Add(set_ + '=' + XmlAttribute(t, "name").toByteArray());
                }
            }
        } else if (LineStartsWith(t, R"(<chip type="audio" )")) {
            if (!discreteSeen_ && EqualsNoCase(XmlAttribute(t, "name"), "discrete")) {
                discreteSeen_ = true;
                rec_.AudioType = 1;
            }
        } else if (LineStartsWith(t, "<control ")) {
            Control(t);
        }
        break;
    case 'v':
        if (pass != DevicePass && LineStartsWith(t, "<video "))
            Video(t);
        break;
    case 'i':
        if (LineStartsWith(t, "<input "))
            Input(t);
        else if (pass != DevicePass && LineStartsWith(t, "<instance "))
            MediaInstance(t);
        break;
    case 'f':
        if (LineStartsWith(t, "<feature "))
            Feature(t);
        break;
    default:
        break;
    }
}

void ListXmlReader::Description(Pass pass, QByteArrayView line)
{
    const QByteArray text = DecodeXmlText(XmlElementText(line, "<description>", "</description>"));
    rec_.Title = NormaliseListTitle(s_.ArcadeSystem, QString::fromUtf8(text), rec_.Mechanical != 0);
    if (pass == BiosPass) {
        biosSets_.WriteString(u"Descriptions"_s, rec_.SetName, rec_.Title);
        biosNames_.insert(set_);
        descriptionWritten_ = true;
    }
}

void ListXmlReader::BiosSetOption(QByteArrayView line)
{
    if (!descriptionWritten_) {
        biosSets_.WriteString(u"Descriptions"_s, rec_.SetName, rec_.Title);
        biosNames_.insert(set_);
        descriptionWritten_ = true;
    }
    const QString option = QString::fromUtf8(XmlAttribute(line, "name"));
    const QString description = QString::fromUtf8(DecodeXmlText(XmlAttribute(line, "description")));
    if (!biossetSeen_) {
        biossetSeen_ = true;
        biosSets_.WriteString(rec_.SetName, u"default_bios"_s, QString());
    }
    if (Contains(line, R"(default="yes")"))
        biosSets_.WriteString(rec_.SetName, u"default_bios"_s, option);
    biosSets_.WriteString(rec_.SetName, option, description);
}

// The machine's ROM rows become its section of the ROMs list, with the collision flags that the
// check of the finished list gives them (each section is checked on its own).
// Each section of the ROMs list is checked on its own: the rows of a CRC-32 shared by ROMs of
// other contents get their flag.
void FlagCrc32Collisions(QByteArray &text, const std::vector<std::pair<qsizetype, qsizetype>> &rows)
{
    thread_local std::vector<QByteArrayView> views;
    views.clear();
    for (const auto &[at, size] : rows)
        views.emplace_back(text.constData() + at, size);
    const std::vector<qsizetype> flagged = Crc32CollisionRows(views);
    if (flagged.empty())
        return;
    char *data = text.data();
    for (qsizetype i : flagged) {
        // The CRC-shared flag digit; rows are never shorter than their digits.
        const auto &[at, size] = rows[size_t(i)];
        if (size > 1 + RomFlag::CrcShared)
            data[at + 1 + RomFlag::CrcShared] = '1';
    }
}

void ListXmlReader::WriteRomSection()
{
    if (sectionRows_.empty())
        return;
    if (s_.Version >= 177)
        FlagCrc32Collisions(sectionText_, sectionRows_);
    AddRomSection(set_, sectionText_, sectionRows_);
    sectionRows_.clear();
    sectionText_.resize(0);
}

void ListXmlReader::AddRomSection(const QByteArray &set, const QByteArray &text,
                                  const std::vector<std::pair<qsizetype, qsizetype>> &rows)
{
    if (rows.empty())
        return;
    if (romSectionWritten_)
        romRows_->AddLine(QByteArrayView());
    romSectionWritten_ = true;
    romRows_->AddLine('[' + set + ']');
    for (const auto &[at, size] : rows)
        romRows_->AddLine(QByteArrayView(text.constData() + at, size));
}

bool ListXmlReader::CollisionTest(QByteArrayView crc, QByteArrayView sha1)
{
    if (s_.Version < 177 || collisionReported_ || crc.isEmpty())
        return false;
    const QByteArray key = crc.toByteArray();
    const auto it = collisionCrcs_.constFind(key);
    if (it == collisionCrcs_.cend()) {
        collisionCrcs_.insert(key, sha1.toByteArray());
        return false;
    }
    if (*it == sha1)
        return false;
    collisionReported_ = true;
    return true;
}

bool ListXmlReader::RepeatedRom(const RomKey &key)
{
    if (romKeySet_.empty()) {
        if (std::find(romKeys_.begin(), romKeys_.end(), key) != romKeys_.end())
            return true;
        romKeys_.push_back(key);
        if (romKeys_.size() > 96)
            romKeySet_.insert(romKeys_.begin(), romKeys_.end());
        return false;
    }
    return !romKeySet_.insert(key).second;
}

void ListXmlReader::ClearRomKeys()
{
    romKeys_.clear();
    romKeySet_.clear();
    decodedNames_.clear();
}

void ListXmlReader::RomRow(QByteArrayView line, bool disk)
{
    const int setClass = SetClassOf(currentPass_);
    QByteArray nameStore, mergeStore;
    QByteArrayView name = DecodedXmlText(XmlAttribute(line, "name"), nameStore);
    const QByteArrayView crc = XmlAttribute(line, "crc");
    QByteArrayView hash = XmlAttribute(line, "sha1");
    const bool optional = Contains(line, R"(optional="yes")");
    QByteArrayView merge = DecodedXmlText(XmlAttribute(line, "merge"), mergeStore);
    QByteArrayView region;
    int kind = setClass;

    if (!disk) {
        if (s_.Version >= 130
            && (driverStem_ == "segas24" || driverStem_ == "decocass" || driverStem_ == "ksys573"))
            region = XmlAttribute(line, "region");
        if (!nameStore.isNull()) {
            // The key must outlive this line.
            decodedNames_.push_back(nameStore);
            name = decodedNames_.back();
        }
        if (RepeatedRom(RomKey{View(name), View(crc), View(hash)}))
            return;
    } else {
        region = XmlAttribute(line, "region");
        kind = 12 + setClass;
        rec_.HasChd = 1;
        if (!EndsWithNoCase(name, ".chd"))
            name = WithChd(name, nameStore);
        // A disk without a merge name stays without one.
        if (!merge.isEmpty() && !EndsWithNoCase(merge, ".chd"))
            merge = WithChd(merge, mergeStore);
        if (hash.isEmpty())
            hash = XmlAttribute(line, "md5");
    }

    const bool crcShared = setClass == DeviceClass && set_ == "seganetw";
    if (setClass != GameClass && !disk) {
        const bool collision = CollisionTest(crc, hash);
        if (collision)
            collisionLists_[setClass].Add(set_);
        if (crcShared) {
            if (!collision) {
                if (!crc.isEmpty() && !collisionCrcs_.contains(crc.toByteArray()))
                    collisionCrcs_.insert(crc.toByteArray(), hash.toByteArray());
                collisionLists_[setClass].Add(set_);
            }
        }
    }

    const QByteArrayView sizeText = XmlAttribute(line, "size");
    if (!sizeText.isEmpty())
        rec_.Size = AddRomSize(rec_.Size, ToInt64(sizeText));

    const bool merged = !merge.isEmpty();
    QByteArray biosKey;
    if (setClass == GameClass) {
        // Only a clone or a game with a romof can have a BIOS: whether it owns this ROM is known
        // once every BIOS set has been read.
        if (!cloneOf_.isEmpty() || !romOf_.isEmpty()) {
            QByteArray &keys = pending_.biosKeys;
            const qsizetype keyAt = keys.size();
            keys += "<name>";
            keys += merge.isEmpty() ? name : merge;
            keys += "<crc>";
            keys += crc;
            keys += "<sha1>";
            keys += hash;
            pending_.biosRoms.push_back({sectionRows_.size(), keyAt, keys.size() - keyAt,
                                         ClassifyRomEntry(disk ? 14 : 2, region, driverStem_, nullptr)});
        }
    } else if (setClass == BiosClass) {
        biosKey = "<name>";
        biosKey += name;
        biosKey += "<crc>";
        biosKey += crc;
        biosKey += "<sha1>";
        biosKey += hash;
        biosKey += '=';
        biosKey += rec_.BiosName.toUtf8();
    }

    QByteArray mediaType;
    if (!region.isEmpty())
        kind = ClassifyRomEntry(kind, region, driverStem_, &mediaType);

    if (EqualsNoCase(merge, name))
        merge = {};
    QByteArray &row = sectionText_;
    const qsizetype rowStart = row.size();
    AppendRomRecordLine(row, kind, crcShared, disk, name, crc, sizeText, hash, Contains(line, R"(status="baddump")"),
                        merged);
    AppendRecordTag(row, "parentname", merge);
    // ROMs and disks MAME can do without ("best available" when missing). Readers that do not
    // know the field skip it, like every field they do not ask for.
    if (optional)
        row += "<optional>1/>";
    AppendRecordTag(row, "mediatype_tag", mediaType);
    sectionRows_.emplace_back(rowStart, row.size() - rowStart);

    if (setClass == DeviceClass) {
        QByteArray &rows = deviceRows_[set_];
        rows += QByteArrayView(row.constData() + rowStart, row.size() - rowStart);
        rows += '\n';
    } else if (setClass == BiosClass) {
        biosRomKeys_.insert(biosKey);
    }
    hasRoms_ = true;
}

void ListXmlReader::DeviceRef(QByteArrayView line)
{
    const QByteArrayView name = XmlAttribute(line, "name");
    if (name == "discrete") {
        if (!discreteSeen_) {
            discreteSeen_ = true;
            rec_.AudioType = 1;
        }
        return;
    }
    if (name == "software_list")
        return;
    // The device sets come at the end of the output: their ROMs are added with the resolving.
    pending_.devices.push_back({pending_.deviceNames.size(), name.size(), sectionRows_.size()});
    pending_.deviceNames += name;
}

void ListXmlReader::AddDeviceRows(PendingMachine &m, QByteArrayView device) const
{
    // Looked up without a copy of the name.
    const QByteArray key = QByteArray::fromRawData(device.data(), device.size());
    const auto rows = deviceRows_.constFind(key);
    if (rows == deviceRows_.cend())
        return;
    m.rec.Size = AddRomSize(m.rec.Size, deviceSizes_.value(key, 0));
    m.deviceSets += QString::fromUtf8(device);
    QByteArray tag;
    AppendRecordTag(tag, "devicename", device);
    const char *p = rows->constData();
    const char *const end = p + rows->size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const qsizetype rowStart = m.rows.size();
        m.rows += QByteArrayView(p, nl - p);
        m.rows += tag;
        m.rowSpans.emplace_back(rowStart, m.rows.size() - rowStart);
        p = nl + 1;
    }
}

void ListXmlReader::Display(QByteArrayView line)
{
    if (displaySeen_)
        return;
    displaySeen_ = true;
    const QByteArrayView type = XmlAttribute(line, "type");
    static const char *const types[] = {"raster", "vector", "lcd", "svg", "unknown"};
    bool known = false;
    for (int i = 0; i < 5; ++i)
        if (EqualsNoCase(type, types[i])) {
            rec_.ScreenType = quint8(i);
            known = true;
        }
    if (!known && !type.isEmpty() && !screenTypesWarned_[ClassIndex()].contains(type.toByteArray())) {
        screenTypesWarned_[ClassIndex()].insert(type.toByteArray());
        Warn(u"New screen type found: "_s + QString::fromUtf8(type), type.toByteArray());
    }
    const QByteArrayView rotate = XmlAttribute(line, "rotate");
    const qint64 angle = rotate.isEmpty() ? -1 : ToInt64(rotate, -2);
    if (angle == 0 || angle == 180)
        rec_.Orientation = 0;
    else if (angle == 90 || angle == 270)
        rec_.Orientation = 1;
    const QByteArrayView width = XmlAttribute(line, "width");
    const QByteArrayView height = XmlAttribute(line, "height");
    if (rec_.Orientation == 1) {
        if (!height.isEmpty())
            rec_.Resolution = Latin(height) + u'x' + Latin(width);
    } else if (!width.isEmpty()) {
        rec_.Resolution = Latin(width) + u'x' + Latin(height);
    }
    if (HasXmlAttribute(line, "refresh"))
        rec_.RefreshRate = Latin(XmlAttribute(line, "refresh"));
}

void ListXmlReader::Video(QByteArrayView line)
{
    if (displaySeen_)
        return;
    displaySeen_ = true;
    if (HasXmlAttribute(line, "screen"))
        rec_.ScreenType = XmlAttribute(line, "screen") == "vector" ? 1 : 0;
    if (HasXmlAttribute(line, "orientation"))
        rec_.Orientation = XmlAttribute(line, "orientation") == "vertical" ? 1 : 0;
    if (HasXmlAttribute(line, "width"))
        rec_.Resolution = Latin(XmlAttribute(line, "width")) + u'x' + Latin(XmlAttribute(line, "height"));
    rec_.RefreshRate = Latin(XmlAttribute(line, "refresh"));
}

void ListXmlReader::Input(QByteArrayView line)
{
    rec_.Players = QString::fromUtf8(XmlAttribute(line, "players"));
    rec_.Controls = QString::fromUtf8(XmlAttribute(line, "control"));
    if (HasXmlAttribute(line, "buttons"))
        rec_.Buttons = AddByte(0, ToInt64(XmlAttribute(line, "buttons")));
}

void ListXmlReader::Control(QByteArrayView line)
{
    const QByteArrayView type = XmlAttribute(line, "type");
    QByteArray text;
    if (type == "joy") {
        text = JoystickWaysText(XmlAttribute(line, "ways"));
    } else if (type == "doublejoy") {
        text = "doublejoy," + JoystickWaysText(XmlAttribute(line, "ways")) + ','
               + JoystickWaysText(XmlAttribute(line, "ways2"));
    } else if (type == "triplejoy") {
        text = "triplejoy," + JoystickWaysText(XmlAttribute(line, "ways")) + ','
               + JoystickWaysText(XmlAttribute(line, "ways2")) + ',' + JoystickWaysText(XmlAttribute(line, "ways3"));
    } else if (type == "only_buttons") {
        text = "buttons";
    } else {
        text = type.toByteArray();
    }
    const QString control = QString::fromUtf8(text);
    bool taken = false;
    if (rec_.Controls.isEmpty()) {
        rec_.Controls = control;
        taken = true;
    } else if (!rec_.Controls.contains(control)) {
        rec_.Controls += u',' + control;
        taken = true;
    }
    if (taken)
        rec_.Buttons = AddByte(rec_.Buttons, ToInt64(XmlAttribute(line, "buttons")));
}

void ListXmlReader::Driver(QByteArrayView line)
{
    rec_.DriverStatus = MameStatusCode(XmlAttribute(line, "status"));
    rec_.EmulationStatus = MameStatusCode(XmlAttribute(line, "emulation"));
    rec_.ColorStatus = MameStatusCode(XmlAttribute(line, "color"));
    rec_.SoundStatus = MameStatusCode(XmlAttribute(line, "sound"));
    rec_.GraphicStatus = MameStatusCode(XmlAttribute(line, "graphic"));
    rec_.CocktailStatus = MameStatusCode(XmlAttribute(line, "cocktail"));
    rec_.ProtectionStatus = MameStatusCode(XmlAttribute(line, "protection"));
    if (rec_.CocktailStatus == 255) {
        const QString title = rec_.Title.toLower();
        if (title.contains(u"cocktail)"_s) || title.contains(u"(cocktail"_s) || title.contains(u"cocktail,"_s)
            || title.contains(u", cocktail"_s))
            rec_.CocktailStatus = rec_.DriverStatus;
    }
    if (HasXmlAttribute(line, "savestate"))
        rec_.SaveState = EqualsNoCase(XmlAttribute(line, "savestate"), "supported") ? 1 : 0;
    if (Contains(line, R"(requiresartwork="yes")"))
        rec_.RequiresArtwork = 1;
}

void ListXmlReader::Feature(QByteArrayView line)
{
    const QByteArrayView type = XmlAttribute(line, "type");
    quint8 *field = nullptr;
    if (EqualsNoCase(type, "sound"))
        field = &rec_.SoundStatus;
    else if (EqualsNoCase(type, "graphics"))
        field = &rec_.GraphicStatus;
    else if (EqualsNoCase(type, "palette"))
        field = &rec_.ColorStatus;
    else if (EqualsNoCase(type, "protection"))
        field = &rec_.ProtectionStatus;
    else if (EqualsNoCase(type, "lan"))
        field = &rec_.LanStatus;
    if (!field || *field != 255)
        return;
    QByteArrayView value = HasXmlAttribute(line, "status") ? XmlAttribute(line, "status") : XmlAttribute(line, "overall");
    if (EqualsNoCase(value, "unemulated"))
        value = "preliminary";
    *field = MameStatusCode(value);
}

void ListXmlReader::MemoryCard(qsizetype index)
{
    // Whether the game is a Neo Geo game depends on its BIOS: both forms of the card's
    // extensions are kept until that is known.
    const qsizetype count = qsizetype(lines_.size());
    if (index + 1 >= count)
        return;
    PendingMachine::Card card;
    card.instance = XmlAttribute(lines_[size_t(index + 1)], "name").toByteArray();
    if (card.instance.isEmpty())
        return;
    if (index + 2 < count)
        card.neoGeoExtensions = XmlAttribute(lines_[size_t(index + 2)], "name").toByteArray();
    for (qsizetype i = index + 1; i < count; ++i) {
        const QByteArrayView t = lines_[size_t(i)];
        if (t == "</device>")
            break;
        if (t.contains("<extension ")) {
            if (!card.extensions.isEmpty())
                card.extensions += ';';
            card.extensions += XmlAttribute(t, "name");
        }
    }
    pending_.cards.push_back(std::move(card));
}

void ListXmlReader::ResolveMemoryCards(const PendingMachine &m)
{
    const std::vector<PendingMachine::Card> &cards = m.cards;
    if (cards.empty())
        return;
    // The driver is named with its folder ("neogeo/neopcb.cpp"); the test wants the file's stem.
    const bool neoGeo = IsNeoGeoGame(s_.ArcadeSystem, QString::fromUtf8(AfterLastSlash(m.rec.DriverName.toUtf8())), m.rec.BiosName);
    // Neo Geo games share one section, that of the first with a card.
    if (neoGeo && !neoGeoCardOwner_.isEmpty() && neoGeoCardOwner_ != m.set)
        return;
    if (!memcardList_.IsEmpty())
        memcardList_.Add(QByteArrayView());
    if (neoGeo) {
        neoGeoCardOwner_ = m.set;
        memcardList_.Add("[neogeo]");
    } else {
        memcardList_.Add('[' + m.set + ']');
    }
    memcardList_.Add(neoGeo ? cards.front().neoGeoExtensions : cards.front().extensions);
    for (const PendingMachine::Card &card : cards)
        memcardList_.Add(card.instance);
}

// The software lists of a machine's own that the games list keeps: the multi-cartridge arcade
// systems' lists belong to their own lists (except Vectrex's own).
bool KeptSoftwareList(QByteArrayView name, QByteArrayView set)
{
    const bool excluded = name == "neogeo" || name == "megatech" || name == "stv" || name == "vectrex";
    return !excluded || set == "vectrex";
}

QStringList ListXmlReader::SortedNames(const QSet<QByteArray> &names)
{
    QStringList sorted;
    sorted.reserve(names.size());
    for (const QByteArray &n : names)
        sorted += QString::fromUtf8(n);
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}

void ListXmlReader::MediaInstance(QByteArrayView line)
{
    const QByteArrayView name = XmlAttribute(line, "name");
    const QByteArrayView brief = XmlAttribute(line, "briefname");
    if (name.isEmpty() || mediaType_.isEmpty())
        return;
    if (!media_.isEmpty())
        media_ += ';';
    media_ += mediaType_;
    media_ += ':';
    media_ += name;
    media_ += ':';
    media_ += brief;
}

void ListXmlReader::SoftwareList(QByteArrayView line)
{
    const QByteArrayView name = XmlAttribute(line, "name");
    if (!KeptSoftwareList(name, set_))
        return;
    // The name becomes part of the software list's own file names.
    if (!IsUsableSoftwareListName(name)) {
        Warn(u"Software list name skipped (not a usable file name): "_s + QString::fromUtf8(name) + u" ["_s + rec_.SetName + u']');
        return;
    }
    if (!softlistHeader_) {
        softlistHeader_ = true;
        softList_.Add(" ");
        softList_.Add('[' + set_ + ']');
    }
    softList_.Add(name);
    softwareListNames_.insert(name.toByteArray());
    machinesIni_.WriteString(QString::fromUtf8(name), rec_.SetName, QString());
    machinesIniOpen_ = true;
}

void ListXmlReader::RamOption(QByteArrayView line)
{
    const QByteArrayView name = XmlAttribute(line, "name");
    if (Contains(line, R"(default="yes")"))
        ramLines_[0] = "default=" + name.toByteArray();
    const qsizetype gt = line.indexOf('>');
    if (gt < 0)
        return;
    const qsizetype lt = line.indexOf('<', gt + 1);
    const QByteArrayView text = line.sliced(gt + 1, (lt < 0 ? line.size() : lt) - gt - 1);
    if (!name.isEmpty() && !text.isEmpty())
        ramLines_.push_back(name.toByteArray() + '=' + text.toByteArray());
}

void ListXmlReader::EndRamOptions()
{
    if (ramLines_.size() > 1) {
        ListFileText &list = ramSizeLists_[ClassIndex()];
        if (!list.IsEmpty())
            list.Add(QByteArrayView());
        list.Add('[' + set_ + ']');
        for (const QByteArray &l : ramLines_)
            list.Add(l);
    }
    ramLines_.assign(1, QByteArray("default="));
}

void ListXmlReader::AddSample()
{
    if (sampleSet_.isEmpty())
        return;
    rec_.AudioType = 2;
    sampleLists_[ClassIndex()].Add(set_ + '=' + sampleSet_);
}

void ListXmlReader::ButtonsToControls()
{
    if (rec_.Buttons > 0 && rec_.Controls.isEmpty())
        rec_.Controls = u"buttons"_s;
}

void ListXmlReader::CloseMachine(Pass pass)
{
    switch (pass) {
    case DevicePass:
        rec_.IconType = IsHbmame() ? 29 : 7;
        AddSample();
        if (hasRoms_ || s_.AddDeviceSetsWithNoRoms) {
            zv_.Write("devices", set_, SerializeGameRecord(rec_, RecordForm::Arcade).toUtf8());
            statusLines_->AddLine(SerializeStatusRecord(rec_).toUtf8());
            if (rec_.Size != 0)
                deviceSizes_.insert(set_, rec_.Size);
            ++result_.MachineCount;
        }
        WriteRomSection();
        break;
    case BiosPass:
        ButtonsToControls();
        rec_.IconType = IsHbmame() ? 28 : 6;
        AddSample();
        break;
    default: {
        ButtonsToControls();
        const bool clone = !rec_.CloneOf.isEmpty();
        rec_.IconType = clone ? (IsHbmame() ? 27 : 5) : (IsHbmame() ? 26 : 4);
        AddSample();
        break;
    }
    }
    if (!media_.isEmpty())
        mediaLists_[ClassIndex()].Add(set_ + '=' + media_);
    if (pass != DevicePass) {
        PendingMachine &m = (pass == BiosPass ? pendingBios_ : pendingGames_).emplace_back();
        m.rec = std::move(rec_);
        m.set = set_;
        m.cloneOf = cloneOf_;
        m.romOf = romOf_;
        // Copies just large enough: the buffers stay for the next machine.
        m.rows = QByteArray(sectionText_.constData(), sectionText_.size());
        m.rowSpans.assign(sectionRows_.begin(), sectionRows_.end());
        m.devices.assign(pending_.devices.begin(), pending_.devices.end());
        m.deviceNames = QByteArray(pending_.deviceNames.constData(), pending_.deviceNames.size());
        m.biosRoms.assign(pending_.biosRoms.begin(), pending_.biosRoms.end());
        m.biosKeys = QByteArray(pending_.biosKeys.constData(), pending_.biosKeys.size());
        m.cards = std::move(pending_.cards);
        sectionRows_.clear();
        sectionText_.resize(0);
    }
    ClearRomKeys();
    EndRamOptions();
}

// A BIOS set or game gets what depended on other machines: its BIOS, the BIOS's ROMs among its
// own, the device sets' ROMs and sizes; then its lines are made.
void ListXmlReader::Complete(Pass pass, PendingMachine &m) const
{
    GameRecord &rec = m.rec;
    if (pass == GamePass) {
        if (!m.cloneOf.isEmpty())
            rec.BiosName = QString::fromUtf8(parentsWithBios_.value(m.cloneOf));
        else if (!m.romOf.isEmpty() && biosNames_.contains(m.romOf))
            rec.BiosName = QString::fromUtf8(m.romOf);
        const QByteArray bios = rec.BiosName.toUtf8();
        if (!bios.isEmpty() && bios != m.set) {
            QByteArray key;
            for (const PendingMachine::BiosRom &r : m.biosRoms) {
                key.resize(0);
                key += QByteArrayView(m.biosKeys.constData() + r.keyAt, r.keySize);
                key += '=';
                key += bios;
                if (!biosRomKeys_.contains(key))
                    continue;
                // The BIOS's own ROM: its kind, and not merged from a parent.
                char *row = m.rows.data() + m.rowSpans[r.row].first;
                row[0] = char('0' + r.kind / 10);
                row[1] = char('0' + r.kind % 10);
                row[5] = '0';
            }
        }
    }
    // The device sets' rows go where the machine referred to them, almost always after its own.
    const size_t own = m.rowSpans.size();
    auto deviceName = [&m](const PendingMachine::DeviceUse &d) {
        return QByteArrayView(m.deviceNames.constData() + d.nameAt, d.nameSize);
    };
    const bool last = std::all_of(m.devices.begin(), m.devices.end(),
                                  [own](const PendingMachine::DeviceUse &d) { return d.ownRowsBefore == own; });
    if (last) {
        for (const PendingMachine::DeviceUse &d : m.devices)
            AddDeviceRows(m, deviceName(d));
    } else {
        const QByteArray ownText = std::exchange(m.rows, QByteArray());
        const auto ownRows = std::exchange(m.rowSpans, {});
        size_t next = 0;
        auto copyOwn = [&](size_t upTo) {
            for (; next < upTo; ++next) {
                const auto &[at, size] = ownRows[next];
                m.rowSpans.emplace_back(m.rows.size(), size);
                m.rows += QByteArrayView(ownText.constData() + at, size);
            }
        };
        for (const PendingMachine::DeviceUse &d : m.devices) {
            copyOwn(d.ownRowsBefore);
            AddDeviceRows(m, deviceName(d));
        }
        copyOwn(own);
    }
    if (!m.rowSpans.empty()) {
        if (s_.Version >= 177)
            FlagCrc32Collisions(m.rows, m.rowSpans);
        QByteArray &out = m.romSection;
        out.reserve(m.set.size() + 4 + m.rows.size() + 2 * qsizetype(m.rowSpans.size()));
        out += '[';
        out += m.set;
        out += "]\r\n";
        for (const auto &[at, size] : m.rowSpans) {
            out += QByteArrayView(m.rows.constData() + at, size);
            out += "\r\n";
        }
        m.romSectionLines = qsizetype(m.rowSpans.size()) + 1;
    }
    m.rows = QByteArray();
    m.rowSpans = {};
    m.listSection = pass != GamePass ? QByteArray("bios") : rec.CloneOf.isEmpty() ? m.set : rec.CloneOf.toUtf8();
    m.recordLine = SerializeGameRecord(rec, RecordForm::Arcade).toUtf8();
    m.statusLine = SerializeStatusRecord(rec).toUtf8();
}

// The machines are completed on as many threads as there are processors and emitted one by one
// in their order on this thread, which completes any machine no other thread has taken yet: on a
// busy machine it waits only at the end, for a machine another thread is working on.
void ListXmlReader::CompleteAll(Pass pass, std::deque<PendingMachine> &machines)
{
    const size_t count = machines.size();
    const unsigned threads = count < 256 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    enum : quint8 { Free, Taken, Done };
    std::unique_ptr<std::atomic<quint8>[]> state(new std::atomic<quint8>[count]);
    for (size_t i = 0; i < count; ++i)
        state[i].store(Free, std::memory_order_relaxed);
    auto take = [&](size_t i) {
        quint8 expected = Free;
        if (!state[i].compare_exchange_strong(expected, Taken, std::memory_order_acq_rel))
            return false;
        Complete(pass, machines[i]);
        state[i].store(Done, std::memory_order_release);
        return true;
    };
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
            for (size_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;)
                take(i);
        });
    for (size_t i = 0; i < count; ++i) {
        // While another thread works on this one, this thread takes the next free ones; it gives
        // up its turn only when none is left.
        if (!take(i))
            while (state[i].load(std::memory_order_acquire) != Done) {
                const size_t j = next.fetch_add(1);
                if (j >= count || !take(j))
                    std::this_thread::yield();
            }
        Emit(pass, machines[i]);
        if ((i & 255) == 255 || i + 1 == count)
            progress_.ShowProgress(qint64(i + 1), qint64(count));
    }
    stop = true;
    for (std::thread &t : helpers)
        t.join();
    // Their memory is given back beside the rest of the work.
    releases_.emplace_back([done = std::move(machines)]() mutable { done.clear(); });
    machines.clear();
}

void ListXmlReader::Emit(Pass pass, PendingMachine &m)
{
    if (pass == GamePass)
        ResolveMemoryCards(m);
    zv_.Write(m.listSection, m.set, m.recordLine);
    if (!m.deviceSets.isEmpty()) {
        deviceSetsToWrite_.emplace_back(m.rec.SetName, std::move(m.deviceSets));
        if (deviceSetsToWrite_.size() >= 4096)
            HandOverDeviceSets();
    }
    statusLines_->AddLine(m.statusLine);
    ++result_.MachineCount;
    if (m.romSectionLines > 0) {
        if (romSectionWritten_)
            romRows_->AddLine(QByteArrayView());
        romSectionWritten_ = true;
        romRows_->AddLines(m.romSection, m.romSectionLines);
    }
}

void ListXmlReader::HandOverDeviceSets()
{
    if (deviceSetsToWrite_.empty())
        return;
    deviceSetsWritten_ = std::async(std::launch::async, [this, before = std::move(deviceSetsWritten_),
                                                         sets = std::move(deviceSetsToWrite_)]() mutable {
        if (before.valid())
            before.get();
        for (const auto &set : sets)
            for (const QString &device : set.second)
                deviceSets_.WriteString(set.first, device, u"1"_s);
    });
    deviceSetsToWrite_.clear();
}

void ListXmlReader::ParentPassOver()
{
    for (const MachineSpan &m : machines_) {
        if (m.flags & (HasCloneOf | DeviceSet | BiosSet | Unusable))
            continue;
        // The parent's own key first, so that its section lists it before its clones.
        if (!zv_.HasKey(m.name, m.name))
            zv_.Write(m.name, m.name, QByteArray());
        if (!m.romOf.isEmpty())
            parentsWithBios_.insert(m.name, m.romOf);
    }
}

void ListXmlReader::FileError(const QString &name, const QString &error)
{
    if (writeFailed_)
        return;
    writeFailed_ = true;
    result_.Messages += ListCreationMessage{ListCreationMessage::Error,
                                            u"Error: Create Games List ["_s + s_.Title + u']', u"File error."_s,
                                            u"File %1 could not be written: "_s + error, s_.ListFolder + name};
}

void ListXmlReader::CommitFile(std::unique_ptr<StreamedListFile> file, const QString &name, bool *committed)
{
    std::shared_ptr<StreamedListFile> shared(std::move(file));
    writes_.push_back({name, std::async(std::launch::async, [shared] {
                           QString error;
                           return shared->Commit(&error) ? QString() : error.isEmpty() ? u"?"_s : error;
                       }),
                       committed});
}

void ListXmlReader::WriteFile(const QString &name, QByteArray data)
{
    writes_.push_back({name, std::async(std::launch::async, [path = s_.OutputFolder + name, data = std::move(data)] {
                           QString error;
                           return WriteListFile(path, data, &error) ? QString() : error.isEmpty() ? u"?"_s : error;
                       }),
                       nullptr});
}

void ListXmlReader::WriteFileMadeBeside(const QString &name, std::function<std::optional<QByteArray>()> make)
{
    writes_.push_back({name, std::async(std::launch::async, [path = s_.OutputFolder + name, make = std::move(make)] {
                           const std::optional<QByteArray> data = make();
                           QString error;
                           if (!data || WriteListFile(path, *data, &error))
                               return QString();
                           return error.isEmpty() ? u"?"_s : error;
                       }),
                       nullptr});
}

void ListXmlReader::FinishWrites()
{
    for (PendingWrite &w : writes_) {
        const QString error = w.error.get();
        if (w.written)
            *w.written = error.isEmpty();
        if (!error.isEmpty())
            FileError(w.name, error);
    }
    writes_.clear();
}

// The lists of each class in the files' order: device sets, BIOS sets, games; `between` goes
// between two that are not empty.
QByteArray Joined(const ListFileText (&lists)[3], QByteArrayView between = {})
{
    QByteArray out;
    for (const int c : {DeviceClass, BiosClass, GameClass}) {
        if (lists[c].IsEmpty())
            continue;
        if (!out.isEmpty())
            out += between;
        out += lists[c].Text();
    }
    return out;
}

void ListXmlReader::Warn(const QString &text, const QByteArray &screenType)
{
    warnings_[ClassIndex()].push_back({text, screenType});
}

QString ListXmlReader::JoinedWarnings() const
{
    QStringList lines;
    QSet<QByteArray> screenTypes;
    for (const int c : {DeviceClass, BiosClass, GameClass})
        for (const Warning &w : warnings_[c]) {
            if (!w.screenType.isEmpty()) {
                if (screenTypes.contains(w.screenType))
                    continue;
                screenTypes.insert(w.screenType);
            }
            if (!lines.isEmpty())
                lines += QString();
            lines += w.text;
        }
    return lines.join(u"\r\n"_s);
}

QString PassMessage(const QString &fileName, const char *pass)
{
    return u"Parsing \""_s + fileName + u"\" "_s + QLatin1String(pass);
}

MameListReaderResult ListXmlReader::Run()
{
    const QString caption = u"Error: Create Games List ["_s + s_.Title + u']';
    progress_.ShowProgress(0, 1);
    ListXmlBlockReader reader;
    QString error;
    if (!reader.Open(file_, &error)) {
        result_.Messages += ListCreationMessage{ListCreationMessage::Error, caption, u"Invalid file."_s,
                                                u"File %1 could not be read: "_s + error, file_};
        return result_;
    }
    if (s_.OutputStillWritten)
        reader.FollowGrowingFile([this] {
            if (s_.OutputStillWritten())
                return true;
            if (slotsAndMedia_)
                slotsAndMedia_->WriterEnded();
            return false;
        });
    const QString romsFile = FileName(ListKindRoms);
    const QString statusFile = FileName(ListKindStatus);
    romRows_ = std::make_unique<StreamedListFile>(s_.OutputFolder + romsFile);
    statusLines_ = std::make_unique<StreamedListFile>(s_.OutputFolder + statusFile);
    zv_.Write("info_file", "description", QByteArray());

    // Every machine is read once, while the output is still written. Device sets are finished
    // at once: they need nothing of the others. BIOS sets and games wait for what only later
    // blocks give (the device sets come last, a BIOS or a parent may come after its games) and
    // are finished, in the output's order, once every machine is known.
    progress_.ShowMessage(PassMessage(fileName_, "(1st pass). Creating device sets list."));
    ListXmlBlockReader::Block block;
    machines_.reserve(size_t(std::min<qint64>(reader.FileSize() / 4096 + 16, 1 << 20)));
    if (s_.SlotsAndMediaFromListXml)
        slotsAndMedia_ = std::make_unique<SlotsAndMediaWorker>(file_, s_.OutputFolder, s_.ArcadeSystem,
                                                               bool(s_.OutputStillWritten));
    while (reader.Next(block)) {
        QByteArrayView opening;
        LineSplitter(block.text).Next(opening);
        const MachineSpan &m = machines_.emplace_back(SpanOf(TrimLeft(opening)));
        if (m.flags & Unusable) {
            currentPass_ = DevicePass;
            Warn(u"Machine left out, its name cannot be listed: "_s + DecodeText(m.name));
        } else {
            Machine(Fits(DevicePass, m) ? DevicePass : Fits(BiosPass, m) ? BiosPass : GamePass, block.text, m.flags);
        }
        progress_.ShowProgress(0, 1);
    }
    if (slotsAndMedia_)
        slotsAndMedia_->WriterEnded();
    if (machines_.empty()) {
        result_.Messages += ListCreationMessage{ListCreationMessage::Error, caption, u"Invalid file."_s,
                                                u"File %1 holds no machines! Aborting..."_s, file_};
        return result_;
    }

    if (s_.SoftwareListNamesKnown)
        s_.SoftwareListNamesKnown(SortedNames(softwareListNames_));

    // The lists that need nothing of the finishing are complete now.
    WriteFile(BareName(GetBiosSetsIniFile(s_.ArcadeSystem)), biosSets_.ToText());
    if (const QByteArray collisions = Joined(collisionLists_); !collisions.isEmpty())
        WriteFile(FileName(ListKindCrc32Collision), collisions);
    WriteFile(BareName(GetMainCpuIniFile(s_.ArcadeSystem)), Joined(mainCpuLists_));
    WriteFile(FileName(ListKindSamples), Joined(sampleLists_));
    if (!softList_.IsEmpty()) {
        ListFileText withHeader;
        withHeader.Add("; Machine names with software lists");
        WriteFile(FileName(ListKindSoftlists), withHeader.Text() + softList_.Text());
    }
    // The machine lists of each software list are plain names: the "=" of each key goes.
    if (machinesIniOpen_)
        WriteFile(BareName(GetMachinesIniFile(0, s_.ArcadeSystem)),
                  TransformLines(machinesIni_.ToText(), [](QByteArray &l) {
                      if (!l.isEmpty() && !l.startsWith('['))
                          l.chop(1);
                  }));
    if (QByteArray media = Joined(mediaLists_); !media.isEmpty())
        WriteFile(BareName(GetMachineMediaFile(s_.ArcadeSystem)), std::move(media));
    // A blank line between two machines' sections.
    if (QByteArray ramSizes = Joined(ramSizeLists_, "\r\n"); !ramSizes.isEmpty())
        WriteFile(BareName(GetRamSizeIniFile(s_.ArcadeSystem)), std::move(ramSizes));

    progress_.ShowMessage(PassMessage(fileName_, "(2nd pass). Creating BIOS sets list."));
    currentPass_ = BiosPass;
    CompleteAll(BiosPass, pendingBios_);

    progress_.ShowMessage(PassMessage(fileName_, "(3rd pass). Adding parent sections and listing parents with BIOS."));
    ParentPassOver();

    progress_.ShowMessage(PassMessage(fileName_, "(4th and final pass). Creating games list."));
    currentPass_ = GamePass;
    CompleteAll(GamePass, pendingGames_);

    if (const QString warnings = JoinedWarnings(); !warnings.isEmpty())
        result_.Messages += ListCreationMessage{ListCreationMessage::Warning, u"Warning"_s, u"Warning messages."_s,
                                                warnings, QString()};

    progress_.ShowMessage(u"Saving files and freeing memory."_s);
    CommitFile(std::move(statusLines_), statusFile);
    if (!romRows_->IsEmpty()) {
        CommitFile(std::move(romRows_), romsFile, &result_.RomsListWritten);
    } else {
        romRows_->Cancel();
        result_.Messages += ListCreationMessage{
            ListCreationMessage::Error, caption, u"File error."_s,
            u"ROMs list file %1 was not created. You will not be able to scan and audit games. Please try again."_s,
            s_.ListFolder + romsFile};
    }

    // The device sets of each machine are plain names: "=1" goes. The list and the games list
    // are no longer changed here: their texts are made beside the other writes.
    HandOverDeviceSets();
    WriteFileMadeBeside(BareName(GetDeviceSetsIniFile(s_.ArcadeSystem)),
                        [this, filled = deviceSetsWritten_.share()]() -> std::optional<QByteArray> {
                            if (filled.valid())
                                filled.get();
                            if (deviceSets_.IsEmpty())
                                return std::nullopt;
                            return TransformLines(deviceSets_.ToText(), [](QByteArray &l) {
                                const qsizetype eq = l.indexOf('=');
                                if (eq >= 0)
                                    l.remove(eq, 2);
                            });
                        });
    if (!memcardList_.IsEmpty())
        WriteFile(BareName(GetMemcardSupportIniFile(s_.ArcadeSystem)), memcardList_.Text());
    zv_.Write("info_file", "description", (s_.Title + u" Games List"_s).toUtf8());
    zv_.Write("info_file", "version", s_.EmulatorVersion.toUtf8());
    WriteFileMadeBeside(FileName(ListKindGames), [this]() -> std::optional<QByteArray> { return zv_.Text(); });
    FinishWrites();
    for (std::thread &t : releases_)
        t.join();

    if (slotsAndMedia_) {
        QString failed, error;
        if (!slotsAndMedia_->Finish(&failed, &error))
            FileError(failed, error);
        slotsAndMedia_.reset();
    }

    result_.SoftwareListNames = SortedNames(softwareListNames_);
    result_.Ok = !writeFailed_;
    return result_;
}

}   // namespace

QByteArray JoystickWaysText(QByteArrayView ways)
{
    if (ways == "3 (half4)")
        return "joy3way";
    if (ways == "5 (half8)")
        return "joy5way";
    if (ways == "vertical2")
        return "vjoy2way";
    if (ways == "strange2")
        return "joy2way";
    return "joy" + ways.toByteArray() + "way";
}

int ClassifyRomEntry(int kind, QByteArrayView region, QByteArrayView driverStem, QByteArray *mediaType)
{
    if (region.isEmpty())
        return kind;
    auto is = [&](const char *name) { return EqualsNoCase(region, name); };
    if (kind >= 0 && kind <= 2) {
        if (is("floppy"))
            return kind + 6;
        if (region.contains("cassette"))
            return driverStem == "ksys573" ? kind + 18 : kind + 9;
        return kind;
    }
    if (kind >= 12 && kind <= 14) {
        const bool cdrom = region.contains("cdrom");
        const bool laserdisc = region.startsWith("ld_");
        if (cdrom || is("gdrom") || region.contains("laserdisc") || is("dvd") || is("multisession") || is("cd")
            || is("audiocd") || is("ced_videodisc") || is("drive_1") || is("drive_2") || is("drive_3")
            || is("recovery") || laserdisc) {
            if (mediaType) {
                if (cdrom || is("multisession") || is("cd") || is("drive_1") || is("drive_2") || is("drive_3")
                    || is("recovery"))
                    *mediaType = "cdrom";
                else if (laserdisc)
                    *mediaType = "laserdisc";
                else
                    *mediaType = region.toByteArray();
            }
            return kind + 3;
        }
        if (is("cf") || is("cflash") || is("cfcard") || is("card") || region.contains("pccard"))
            return kind + 6;
        if (is("vhs"))
            return kind + 9;
        return kind;
    }
    return kind;
}

void AppendRecordTag(QByteArray &out, QByteArrayView tag, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    // Almost every value is plain: it is copied whole into room made once, and only walked
    // when it needs the guard.
    const char *d = value.data();
    const qsizetype n = value.size();
    bool plain = true;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(d[i]);
        if (c < 0x20 || c == 0x7f || (c == '/' && i + 1 < n && d[i + 1] == '>')) {
            plain = false;
            break;
        }
    }
    if (plain) {
        const qsizetype at = out.size();
        out.resize(at + tag.size() + n + 4);
        char *w = out.data() + at;
        *w++ = '<';
        std::memcpy(w, tag.data(), size_t(tag.size()));
        w += tag.size();
        *w++ = '>';
        std::memcpy(w, d, size_t(n));
        w += n;
        *w++ = '/';
        *w = '>';
        return;
    }
    out += '<';
    out += tag;
    out += '>';
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(d[i]);
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
        } else {
            out += char(c);
            // A control character turned blank cannot form "/>", so only a real ">" counts.
            if (c == '/' && i + 1 < n && d[i + 1] == '>')
                out += ' ';
        }
    }
    out += "/>";
}

void AppendRomRecordLine(QByteArray &out, int kind, bool crcShared, bool disk, QByteArrayView name,
                         QByteArrayView crc, QByteArrayView size, QByteArrayView hash, bool badDump, bool merged)
{
    if (kind >= 0 && kind < 100) {
        const qsizetype at = out.size();
        out.resize(at + 6);
        char *w = out.data() + at;
        w[0] = char('0' + kind / 10);
        w[1] = char('0' + kind % 10);
        w[2] = disk ? '1' : '0';
        w[3] = crcShared ? '1' : '0';
        w[4] = badDump ? '1' : '0';
        w[5] = merged ? '1' : '0';
    } else {
        out += QByteArray::number(kind);
        out += disk ? '1' : '0';
        out += crcShared ? '1' : '0';
        out += badDump ? '1' : '0';
        out += merged ? '1' : '0';
    }
    AppendRecordTag(out, "name", name);
    AppendRecordTag(out, "crc", crc);
    AppendRecordTag(out, hash.size() <= 32 ? "md5" : "sha1", hash);
    AppendRecordTag(out, "size", size);
}

bool IsUsableSoftwareListName(QByteArrayView name)
{
    return IsSafeName(QString::fromUtf8(name));
}

MameListReaderResult ParseListXml(const QString &listXmlFile, const MameListReaderSettings &settings,
                                  const ListCreationProgress &progress)
{
    ListXmlReader reader(listXmlFile, settings, progress);
    return reader.Run();
}
