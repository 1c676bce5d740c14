/*
 * Writes and reads the text lines that hold games, their status, console files and ROM rows. The
 * Serialize functions build fields through AppendTag, which keeps a value from ending its own
 * field early; the lookups rest on WalkFields, which decides where a field starts and ends.
 * ParseGameRecord expects the status digits right behind the "=", indexes the fields once with
 * FieldFinder, checks the digit prefix and then fills the record. Views handed out point into the
 * caller's line, while TextInterner keeps its own copy of the bytes and can outlive it. ROM row
 * kinds and flags are read by fixed position instead.
 */
#include "catalogue/GamesListLines.h"

#include "core/ArcadeSystems.h"
#include "core/TextCodec.h"

#include <array>
#include <cstring>

namespace {

constexpr quint8 kSupermodel = ArcadeSystemSupermodel, kDaphne = ArcadeSystemDaphne, kDice = ArcadeSystemDice;


// One-digit fields of the line prefixes; a value that has no one-digit form is written as 0.
QChar DigitChar(quint8 v) { return QLatin1Char(v <= 9 ? char('0' + v) : '0'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal with an optional leading minus; false on anything else or overflow.
bool ParseNumber(QByteArrayView text, qint64 &out)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
        if (text.size() == 1)
            return false;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        // The limit is tested before the multiplication, so the sum cannot overflow: a value of at
        // most 922337203685477579 grows to at most 9223372036854775799. The few larger numbers
        // that would still fit are refused too, and negating an accepted value is possible in
        // every case.
        if (!IsDigit(text[i]) || value > (Q_INT64_C(0x7fffffffffffffff) - 9) / 10)
            return false;
        value = value * 10 + (text[i] - '0');
    }
    // Written only on success; after a false return the caller's variable is as it was.
    out = negative ? -value : value;
    return true;
}

qint64 NumberOr(QByteArrayView text, qint64 fallback)
{
    qint64 v;
    return ParseNumber(text, v) ? v : fallback;
}

// A number outside 0..255 gives the fallback instead of being cut to a byte: "300" and "-1" both
// leave the caller's value, where a plain cast would turn 300 into 44.
quint8 ByteOr(QByteArrayView text, quint8 fallback)
{
    qint64 v;
    return ParseNumber(text, v) && v >= 0 && v <= 255 ? quint8(v) : fallback;
}

// The flags written as a bare "<tag>" without value or "/>".
bool IsBareFlag(QByteArrayView tag)
{
    // A flag that is written without "/>" must be listed here. Otherwise WalkFields would search
    // for an end and swallow the next field: "<mech><size>5/>" would read as "mech" with the value
    // "<size>5", and the size would be lost.
    return tag == QByteArrayView("mech") || tag == QByteArrayView("netboard") || tag == QByteArrayView("reqartwork");
}

// Walks the fields of a record line in order, calling f(tag, value, complete) until it returns
// false. The first field starts at the first "<"; a field runs from "<tag>" to the next "/>" (a
// bare flag is "<tag>" alone), and the next field starts right behind it. Text inside a value is
// therefore never taken for a field, whatever it holds. `complete` is false for a last field
// without its "/>" (a cut line); its value counts as empty.
template <typename F>
void WalkFields(QByteArrayView line, F f)
{
    const char *d = line.data();
    const qsizetype size = line.size();
    qsizetype at = 0;
    while (at < size) {
        // The digit prefix of a line is passed over here as well, since it stands before the first
        // "<".
        if (d[at] != '<') {
            // Only a damaged line has text between fields: go on at the next field start.
            const void *open = std::memchr(d + at, '<', size_t(size - at));
            if (!open)
                return;
            at = static_cast<const char *>(open) - d;
        }
        const void *close = std::memchr(d + at + 1, '>', size_t(size - at - 1));
        if (!close)
            return;
        const qsizetype tagEnd = static_cast<const char *>(close) - d;
        const QByteArrayView tag(d + at + 1, tagEnd - at - 1);
        const qsizetype from = tagEnd + 1;
        if (IsBareFlag(tag)) {
            if (!f(tag, QByteArrayView(), true))
                return;
            at = from;
            continue;
        }
        qsizetype stop = -1;
        // A slash ends the value only when ">" follows it. In "<title>AC/DC/>" the first slash is
        // followed by "D" and the search goes on, which gives "AC/DC". The search stops one byte
        // before the end so that d[i + 1] can be read.
        for (qsizetype i = from; i + 1 < size; ++i) {
            const void *slash = std::memchr(d + i, '/', size_t(size - 1 - i));
            if (!slash)
                break;
            i = static_cast<const char *>(slash) - d;
            if (d[i + 1] == '>') {
                stop = i;
                break;
            }
        }
        // The cut field is still reported, so HasRecordField finds its tag while GetRecordTagValue
        // gives an empty value for it.
        if (stop < 0) {
            f(tag, QByteArrayView(), false);
            return;
        }
        if (!f(tag, QByteArrayView(d + from, stop - from), true))
            return;
        // Steps over both characters of "/>".
        at = stop + 2;
    }
}

// The fields of one line, walked once: each of the twenty-odd fields a line is asked for then
// costs a few comparisons instead of a walk over the line.
class FieldFinder {
public:
    // Tags and values are kept as views, so the bytes of the line must stay unchanged as long as
    // the finder is used.
    explicit FieldFinder(QByteArrayView line) : line_(line)
    {
        WalkFields(line, [this](QByteArrayView tag, QByteArrayView value, bool) {
            // A 65th field does not fit. Clearing complete_ makes Value and Has walk the line
            // again for each question, so a long line costs time but loses no field.
            if (count_ == kMax) {
                complete_ = false;
                return false;
            }
            fields_[count_++] = Field{tag, value};
            return true;
        });
    }
    // The same answer as GetRecordTagValue(line, tag).
    QByteArrayView Value(QByteArrayView tag) const
    {
        if (!complete_)
            return GetRecordTagValue(line_, tag);
        // The search runs in line order, so the first of two fields with the same tag wins, as it
        // does in GetRecordTagValue.
        for (int k = 0; k < count_; ++k)
            if (fields_[k].tag == tag)
                return fields_[k].value;
        return {};
    }
    // A field (or bare flag) with this tag is present.
    bool Has(QByteArrayView tag) const
    {
        if (!complete_)
            return HasRecordField(line_, tag);
        for (int k = 0; k < count_; ++k)
            if (fields_[k].tag == tag)
                return true;
        return false;
    }

private:
    struct Field {
        QByteArrayView tag, value;
    };
    static constexpr int kMax = 64;
    QByteArrayView line_;
    Field fields_[kMax];
    int count_ = 0;
    bool complete_ = true;
};

QString Text(const FieldFinder &line, QByteArrayView tag)
{
    return DecodeText(line.Value(tag));
}

// Field texts that many games share; each field keeps its own recent-text slot.
enum SharedField { kYear, kManufacturer, kCloneOf, kSoftwareList, kMedia, kCompat, kSoftTitle, kControls,
                   kResolution, kRefresh, kBios, kDriver, kPlayers };

// The slot only picks which recent text is compared first; the result depends on the bytes alone,
// so "manuf" and "publisher" can share one. TextInterner uses the slot as an array index without a
// check, so every SharedField value must stay below SlotCount: the last one is 12, with 16 slots.
QString Shared(const FieldFinder &line, QByteArrayView tag, TextInterner *interner, SharedField slot)
{
    const QByteArrayView value = line.Value(tag);
    return interner ? interner->Get(value, slot) : DecodeText(value);
}

// Byte fields read only "where present": an absent tag leaves the field as it was.
void ReadByteIfPresent(const FieldFinder &value, QByteArrayView tag, quint8 &field)
{
    const QByteArrayView text = value.Value(tag);
    // A field that is present but empty counts as absent, and ByteOr keeps the old value when the
    // text is no byte number.
    if (!text.isEmpty())
        field = ByteOr(text, field);
}

// The tag type is a template parameter so that Latin-1 literals and QStringView tags are appended
// without a conversion. The replacements are not undone on reading: "A/>B" is stored, and comes
// back, as "A/ >B".
template <typename Tag>
void AppendTag(QString &out, Tag tag, QStringView value)
{
    if (value.isEmpty())
        return;
    out += QLatin1Char('<');
    out += tag;
    out += QLatin1Char('>');
    const qsizetype start = out.size();
    for (QChar c : value)
        out += c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(u' ') : c;
    // Only the text behind start is replaced. Running the replacement over the whole of out would
    // also break the "/>" of the fields already written.
    if (QStringView(out).sliced(start).contains(u"/>")) {
        QString field = out.sliced(start);
        field.replace(QLatin1String("/>"), QLatin1String("/ >"));
        out.truncate(start);
        out += field;
    }
    out += QLatin1String("/>");
}

void Append(QString &out, const char *tag, const QString &value)
{
    AppendTag(out, QLatin1String(tag), value);
}

// Zero is written as "0", not left out; callers that want no field for a default value test for it
// themselves.
void AppendNumber(QString &out, const char *tag, qint64 value)
{
    Append(out, tag, QString::number(value));
}

QString BiosNameBlankWarning(const GameRecord &r)
{
    // All four texts go into one arg call, which fills the places in a single pass, so a "%2"
    // inside a title is not taken for a place to fill.
    return QStringLiteral("BIOS set name is blank.\n"
                          "    This is a BIOS set but \"BiosName\" field is blank! Zorvane requires this field "
                          "to have the same value as \"Name\" field, except for DICE.\n"
                          "Title: %1\nName: %2\nDriver: %3\nSystem: %4")
        .arg(r.Title, r.SetName, r.DriverName, GetArcadeSystemShortName(r.ArcadeSystem));
}

template <typename Row>
void SetFlagChar(Row &row, int digit, bool on)
{
    // Two kind digits come first, so flag 1 is at index 2 and flag 4 at index 5. A digit out of
    // range or a row too short leaves the row unchanged.
    const qsizetype at = 1 + digit;
    if (digit >= 1 && digit <= 4 && row.size() > at)
        row[at] = on ? '1' : '0';
}

}  // namespace

QString FormatRecordTag(QStringView tag, QStringView value)
{
    QString out;
    AppendTag(out, tag, value);
    return out;
}

QString SerializeGameRecord(const GameRecord &r, RecordForm form)
{
    QString out;
    out.reserve(256);
    // These three digits follow the five status digits once the line is put together, so
    // ParseGameRecord finds them at indexes 5 to 7. The arcade form below writes only the first,
    // at index 5.
    if (form == RecordForm::SoftwareList) {
        out += DigitChar(r.HasChd);
        out += DigitChar(r.DriverStatus);
        out += DigitChar(r.EmulationStatus);
        Append(out, "title", r.Title);
        Append(out, "alt_title", r.LastPlayedText);
        Append(out, "year", r.Year);
        Append(out, "publisher", r.Manufacturer);
        Append(out, "cloneof", r.CloneOf);
        if (r.Size != 0)
            AppendNumber(out, "size", r.Size);
        Append(out, "media", r.SoftwareMedia);
        Append(out, "usage", r.Usage);
        Append(out, "compat", r.Compatibility);
        return out;
    }

    const bool mameLike = IsMameLikeArcadeSystem(r.ArcadeSystem);
    out += DigitChar(r.HasChd);
    Append(out, "title", r.Title);
    Append(out, "year", r.Year);
    Append(out, "manuf", r.Manufacturer);
    Append(out, "ctrl", r.Controls);
    if (r.Buttons != 0)
        AppendNumber(out, "btn", r.Buttons);
    // Here and below, 255 (and -1 for the orientation) writes no field. For an absent tag the
    // reader leaves the record's value alone, so the record passed to ParseGameRecord decides what
    // such a game ends up with.
    if (r.ScreenType != 255)
        AppendNumber(out, "scrtype", r.ScreenType);
    if (r.Orientation != -1)
        AppendNumber(out, "scrorient", r.Orientation);
    Append(out, "scrres", r.Resolution);
    Append(out, "scrrefresh", r.RefreshRate);
    AppendNumber(out, "audiotype", r.AudioType);
    if (r.DriverStatus != 255)
        AppendNumber(out, "drvstat", r.DriverStatus);
    Append(out, "bios", r.BiosName);
    Append(out, "cloneof", r.CloneOf);
    Append(out, "drvname", r.DriverName);
    Append(out, "nplayer", r.Players);
    // Both spellings set the same Mechanical flag when they are read back.
    if (r.Mechanical != 0)
        out += r.ArcadeSystem == kSupermodel ? QLatin1String("<netboard>") : QLatin1String("<mech>");
    if (r.Size != 0)
        AppendNumber(out, "size", r.Size);
    if (mameLike) {
        // With a driver status of 0 the five detailed ones are left out, and ParseGameRecord sets
        // them to 0 in that case. A detailed status that differs from 0 is therefore not kept
        // beside a driver status of 0.
        if (r.DriverStatus != 0) {
            const std::array<std::pair<const char *, quint8>, 5> detailed{{
                {"emustat", r.EmulationStatus}, {"clrstat", r.ColorStatus}, {"sndstat", r.SoundStatus},
                {"grpstat", r.GraphicStatus}, {"protectionstat", r.ProtectionStatus}}};
            for (const auto &[tag, status] : detailed)
                if (status != 255)
                    AppendNumber(out, tag, status);
        }
        if (r.CocktailStatus != 255)
            AppendNumber(out, "cocktailstat", r.CocktailStatus);
        if (r.SaveState != 255)
            AppendNumber(out, "sta", r.SaveState);
        if (r.LanStatus != 255)
            AppendNumber(out, "lanstat", r.LanStatus);
        if (r.RequiresArtwork != 0)
            out += QLatin1String("<reqartwork>");
    }
    return out;
}

QString SerializeStatusRecord(const GameRecord &r)
{
    // An icon type outside 0..99 has no two-digit form; 99 reads back as "no known type"
    // instead of wrapping into another emulator's block.
    const int icon = r.IconType >= 0 && r.IconType <= 99 ? r.IconType : 99;
    // Icon type 7 with availability 1, scan mode 0 and merged 0 gives "set=07100". The five digits
    // have fixed places, so the icon type must fill two.
    QString out = r.SetName;
    out += QLatin1Char('=');
    if (icon < 10)
        out += QLatin1Char('0');
    out += QString::number(icon);
    out += DigitChar(r.Availability);
    out += DigitChar(r.ScanMode);
    out += DigitChar(r.Merged);
    return out;
}

QString SerializeConsoleFileRecord(const GameRecord &r)
{
    // The system is padded to three digits and the media kind follows directly: system 14 with
    // kind 2 starts the line with "0142".
    QString out = QStringLiteral("%1").arg(uint(r.ConsoleSystem), 3, 10, QLatin1Char('0'));
    out += QString::number(r.MediaKind);
    Append(out, "file", r.SetName);
    AppendNumber(out, "size", r.Size);
    return out;
}

QString SerializeRomRecord(int kind, bool crcShared, bool disk, QStringView name, QStringView crc,
                           QStringView size, QStringView hash, bool badDump, bool merged,
                           QStringView region, QStringView offset)
{
    QString out;
    out.reserve(128);
    // Readers take the kind from exactly two characters, so 3 must go out as "03". A negative kind
    // gets no digit pair, and RomRecordKind answers -1 for such a row.
    if (kind >= 0 && kind < 10)
        out += QLatin1Char('0');
    out += QString::number(kind);
    // The disk digit goes out before the shared-CRC digit, the reverse of the parameter order.
    // Kind 3, no disk, with a shared CRC and neither other flag gives "030100".
    out += QLatin1Char(disk ? '1' : '0');
    out += QLatin1Char(crcShared ? '1' : '0');
    out += QLatin1Char(badDump ? '1' : '0');
    out += QLatin1Char(merged ? '1' : '0');
    AppendTag(out, QLatin1String("name"), name);
    AppendTag(out, QLatin1String("crc"), crc);
    AppendTag(out, QLatin1String(hash.size() <= 32 ? "md5" : "sha1"), hash);
    AppendTag(out, QLatin1String("size"), size);
    AppendTag(out, QLatin1String("region"), region);
    AppendTag(out, QLatin1String("offset"), offset);
    return out;
}

// Returns a view into the line, valid only while the line's bytes are. An absent field and an
// empty one look alike here; HasRecordField tells them apart.
QByteArrayView GetRecordTagValue(QByteArrayView line, QByteArrayView tag)
{
    QByteArrayView found;
    WalkFields(line, [&](QByteArrayView t, QByteArrayView value, bool) {
        if (t != tag)
            return true;
        found = value;
        return false;
    });
    return found;
}

bool HasRecordField(QByteArrayView line, QByteArrayView tag)
{
    bool found = false;
    WalkFields(line, [&](QByteArrayView t, QByteArrayView, bool) {
        found = t == tag;
        return !found;
    });
    return found;
}

QString TextInterner::Get(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    const auto it = texts_.constFind(NameKey(bytes));
    if (it != texts_.constEnd())
        return *it;
    const QString text = DecodeText(bytes);
    // The key must point at a copy, since the caller may reuse its buffer for the next line. A
    // deque does not move its elements when it grows at the end, so earlier keys stay valid.
    keys_.push_back(bytes.toByteArray());
    texts_.insert(NameKey(keys_.back()), text);
    return text;
}

QString TextInterner::Get(QByteArrayView bytes, int slot)
{
    if (bytes.isEmpty())
        return QString();
    Recent &recent = recent_[slot];
    // An unused slot has no bytes and empty input has already returned, so a fresh slot cannot
    // match by accident.
    if (recent.Bytes.size() == bytes.size() && memcmp(recent.Bytes.data(), bytes.data(), size_t(bytes.size())) == 0)
        return recent.Text;
    auto it = texts_.constFind(NameKey(bytes));
    if (it == texts_.constEnd()) {
        keys_.push_back(bytes.toByteArray());
        it = texts_.insert(NameKey(keys_.back()), DecodeText(bytes));
    }
    // The view is taken from the stored key and not from the argument, whose buffer may hold
    // another line by the next call.
    recent.Bytes = it.key().View;
    recent.Text = *it;
    return recent.Text;
}

bool ParseGameRecord(QByteArrayView line, GameRecord &r, bool deriveArcadeSystem, QString *biosWarning,
                     TextInterner *interner)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    // Set before the checks below, so a line that fails later still leaves its set name in the
    // record, along with the cleared Mechanical and Size.
    r.SetName = DecodeText(line.first(eq));
    r.Mechanical = 0;
    r.Size = 0;
    const QByteArrayView value = line.sliced(eq + 1);
    if (value.isEmpty())
        return false;

    const FieldFinder fields(value);
    // The "softfile" field alone decides between the two forms, and with it the prefix length and
    // the set of fields read.
    const bool software = fields.Has("softfile");
    const qsizetype prefix = software ? 8 : 6;
    if (value.size() < prefix)
        return false;
    // A line that was given no status digits fails here: its value has "<" within the first few
    // characters, where a digit is required.
    for (qsizetype i = 0; i < prefix; ++i)
        if (!IsDigit(value[i]))
            return false;
    auto digit = [&](qsizetype i) { return quint8(value[i] - '0'); };

    // "071001<title>..." gives icon type 7, availability 1, scan mode 0, merged 0 and HasChd 1.
    r.IconType = digit(0) * 10 + digit(1);
    r.Availability = digit(2);
    r.ScanMode = digit(3);
    r.Merged = digit(4);
    r.HasChd = digit(5);
    // This must come before the branches below that depend on ArcadeSystem.
    if (deriveArcadeSystem)
        r.ArcadeSystem = ArcadeSystemFromIconType(r.IconType, r.ArcadeSystem);

    if (software) {
        r.DriverStatus = digit(6);
        r.EmulationStatus = digit(7);
        r.Title = Text(fields, "title");
        r.Year = Shared(fields, "year", interner, kYear);
        r.Manufacturer = Shared(fields, "publisher", interner, kManufacturer);
        r.ScreenType = 0;
        r.Orientation = 0;
        r.AudioType = 0;
        r.CloneOf = Shared(fields, "cloneof", interner, kCloneOf);
        r.Size = NumberOr(fields.Value("size"), 0);
        r.SoftwareList = Shared(fields, "softfile", interner, kSoftwareList);
        r.SoftwareMedia = Shared(fields, "media", interner, kMedia);
        r.Compatibility = Shared(fields, "compat", interner, kCompat);
        r.Usage = Text(fields, "usage");
        r.Category = Shared(fields, "softtitle", interner, kSoftTitle);
        r.MachineFlag = 1;
        if (r.SoftwareList == QLatin1String("vectrex")) {
            r.ScreenType = 1;
            r.Orientation = 1;
        }
        return true;
    }

    r.Title = Text(fields, "title");
    r.Year = Shared(fields, "year", interner, kYear);
    r.Manufacturer = Shared(fields, "manuf", interner, kManufacturer);
    r.Controls = Shared(fields, "ctrl", interner, kControls);
    ReadByteIfPresent(fields, "btn", r.Buttons);
    ReadByteIfPresent(fields, "scrtype", r.ScreenType);
    // The orientation is a signed 16-bit field, which the byte reader cannot serve because it
    // refuses negative numbers.
    if (const QByteArrayView o = fields.Value("scrorient"); !o.isEmpty())
        r.Orientation = qint16(NumberOr(o, r.Orientation));
    r.Resolution = Shared(fields, "scrres", interner, kResolution);
    r.RefreshRate = Shared(fields, "scrrefresh", interner, kRefresh);
    ReadByteIfPresent(fields, "audiotype", r.AudioType);
    ReadByteIfPresent(fields, "drvstat", r.DriverStatus);
    r.BiosName = Shared(fields, "bios", interner, kBios);
    r.CloneOf = Shared(fields, "cloneof", interner, kCloneOf);
    r.DriverName = Shared(fields, "drvname", interner, kDriver);
    r.Players = Shared(fields, "nplayer", interner, kPlayers);
    // Supermodel lists write the flag as "<netboard>" (the game has a network board).
    if (fields.Has("mech") || fields.Has("netboard"))
        r.Mechanical = 1;
    r.Size = NumberOr(fields.Value("size"), 0);
    // FillArcadeLine applies no ROM list to this system, so these two flags get fixed values
    // instead of being worked out from rows.
    if (r.ArcadeSystem == kDaphne) {
        r.OnlyUndumped = 0;
        r.HasRomFiles = 1;
    }
    if (IsMameLikeArcadeSystem(r.ArcadeSystem)) {
        // Needs the "drvstat" value read above, so the order of the two steps matters.
        if (r.DriverStatus != 0) {
            ReadByteIfPresent(fields, "emustat", r.EmulationStatus);
            ReadByteIfPresent(fields, "clrstat", r.ColorStatus);
            ReadByteIfPresent(fields, "sndstat", r.SoundStatus);
            ReadByteIfPresent(fields, "grpstat", r.GraphicStatus);
            ReadByteIfPresent(fields, "protectionstat", r.ProtectionStatus);
        } else {
            r.EmulationStatus = r.ColorStatus = r.SoundStatus = r.GraphicStatus = r.ProtectionStatus = 0;
        }
        ReadByteIfPresent(fields, "cocktailstat", r.CocktailStatus);
        ReadByteIfPresent(fields, "sta", r.SaveState);
        ReadByteIfPresent(fields, "lanstat", r.LanStatus);
        if (fields.Has("reqartwork"))
            r.RequiresArtwork = 1;
    }

    // For this system the "bios" field carries the version text. It is moved before the repair
    // below could see an empty BiosName, and the else keeps these sets out of the warning.
    if (r.ArcadeSystem == kDice) {
        r.VersionAdded = r.BiosName;
        r.BiosName.clear();
    } else if (r.BiosName.isEmpty() && IsBiosIconType(r.IconType)) {
        r.BiosName = r.SetName;
        if (!r.SetName.isEmpty() && biosWarning)
            *biosWarning = BiosNameBlankWarning(r);
    }
    return true;
}

// The kind modulo 3 is the set class, and kinds from 12 up are disks: 16 is 15 + 1, an optical
// disc of a device set. The -1 of an unreadable row matches none of the six tests.
bool IsGameRomEntry(int k) { return k == 0 || k == 3 || k == 6 || k == 9; }
bool IsDeviceRomEntry(int k) { return k == 1 || k == 4 || k == 7 || k == 10; }
bool IsBiosRomEntry(int k) { return k == 2 || k == 5 || k == 8 || k == 11; }
bool IsGameDiskEntry(int k) { return k == 12 || k == 15 || k == 18 || k == 21; }
bool IsDeviceDiskEntry(int k) { return k == 13 || k == 16 || k == 19 || k == 22; }
bool IsBiosDiskEntry(int k) { return k == 14 || k == 17 || k == 20 || k == 23; }

int RomRecordKind(QByteArrayView row)
{
    if (row.size() < 2 || !IsDigit(row[0]) || !IsDigit(row[1]))
        return -1;
    // Any two digits are accepted, so the result can be above 23; such a kind belongs to none of
    // the classes above.
    return (row[0] - '0') * 10 + (row[1] - '0');
}

bool RomRecordFlag(QByteArrayView row, int digit)
{
    // In "030100" digit 2 is the character at index 3, a "1", so the CRC is shared. A row too
    // short for the digit reads as not flagged.
    const qsizetype at = 1 + digit;
    return digit >= 1 && digit <= 4 && row.size() > at && row[at] == '1';
}

void SetRomRecordFlag(QString &row, int digit, bool on) { SetFlagChar(row, digit, on); }
void SetRomRecordFlag(QByteArray &row, int digit, bool on) { SetFlagChar(row, digit, on); }
