#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The options the full option editor knows: every name (with its aliases) of MAME's option files,
// the control it feeds and how its text becomes the control's state and back.
enum class OptionKind : quint8 {
    Folder,         // one folder edit (main option file only)
    FolderList,     // a folder list: rompath, artpath, inipath (main option file only)
    ControllerPath, // ctrlrpath: its edit, plus the controller definition names it offers
    Bool,           // check box, "0" / "1"
    Int,            // integer gauge or track bar
    Float,          // value gauge rounded through the format in `param`
    Text,           // edit, as it stands; `param` is written for an empty edit
    TextDefault,    // edit; an empty value reads as `param`
    TextNone,       // edit; "none" reads as empty and an empty edit writes "none"
    AutoCustom,     // list "auto" / "Custom Name" with the edit `control` + "Custom"
    ListNumber,     // list, item = value + `offset`
    ListText,       // list, item by its text
    Keyword,        // list, item by the "|" table in `param` (alternatives split by ",")
    Video,          // VideoOutputMode: the Windows or the SDL table
    SnapSize,
    DebuggerFont,
    Bios,
    Language,
    Plugin,         // custom option files only: the comma list of ticked plug-ins
    NumProcessors,
    Screen,         // a field of a ScreenSettings row: offset = row * 8 + field
    SkipWarnings,   // ui.ini only
    Ignored,        // noplugin
};

struct MameOptionEntry {
    const char *names;     // the main name first, aliases after it, separated by blanks
    const char *control;   // the control's object name
    OptionKind kind;
    const char *param;     // the kind's format, default or keyword table
    int offset;            // ListNumber: item = value + offset; Screen: row * 8 + field
    const char *design;    // the control's value before any file is read, as an option text
    int rest;              // Keyword: the item for any other value, -1 keeps the list as it is
};

// One table for reader and writer, in the order the names are matched.
const std::vector<MameOptionEntry> &MameOptionVocabulary();
// The entry that a line's name belongs to (exact, case-sensitive); nullptr for unknown names.
const MameOptionEntry *FindMameOption(QByteArrayView name);
// The main name of an entry (its first).
QString MameOptionMainName(const MameOptionEntry &entry);
// Every option MAME's SDL build lists, in the order of its own option files, with the heading of
// the section MAME keeps it in ("CORE PERFORMANCE OPTIONS"), for when MAME cannot be asked.
struct MameSectionOption {
    QByteArray Name;
    QByteArray Heading;
};
QList<MameSectionOption> MameOptionsInSectionOrder();
// All names of an entry.
QStringList MameOptionNames(const MameOptionEntry &entry);

// The fixed items of a list control (empty for lists filled from outside sources).
QStringList MameControlItems(const QString &control);
// The items of a keyword entry's table, as keyword alternatives: {"auto"}, {"windows","qt"} ...
std::vector<QStringList> MameKeywordTable(const MameOptionEntry &entry);

// The gauges and their value labels.
struct MameGaugeSpec {
    const char *control;
    double min, max, smallStep, largeStep, design;
    bool isFloat;
    const char *labelFormat;   // "" for the time and special labels
};
const std::vector<MameGaugeSpec> &MameGauges();
const MameGaugeSpec *FindMameGauge(const QString &control);

// Video output modes of Windows and SDL builds (list items).
QStringList VideoOutputModeItems(bool sdlBuild);
// The screen boxes' fields.
enum ScreenField { ScreenFieldName = 0, ScreenFieldAspect, ScreenFieldResolution, ScreenFieldRefresh, ScreenFieldView };
