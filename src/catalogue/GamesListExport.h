#pragma once

#include "catalogue/GameRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Writing the arcade games of the main list to a text file: a full line of chosen fields
// (plain, or comma-separated values a spreadsheet imports), a short "set=system" line, or bare
// set names for the MAME Content Manager Plus tool.

// The chosen format item: group "Full Format" 0/1/4, "Short Format" 2/3/5, content manager
// 6/7/8, each as "Export All Games" / "Export Visible Games" / "Export Selected Games".
namespace ExportFormatMode {
constexpr int FullAll = 0, FullVisible = 1, ShortAll = 2, ShortVisible = 3, FullSelected = 4, ShortSelected = 5;
constexpr int McmAll = 6, McmVisible = 7, McmSelected = 8;
}   // namespace ExportFormatMode

struct ExportGamesOptions;

bool IsFullExportMode(int mode);
// The full format with "Microsoft Excel Format" writes comma-separated values; every other
// choice writes plain text lines.
bool ExportWritesCsv(int mode, const ExportGamesOptions &options);
bool IsShortExportMode(int mode);
bool IsMcmExportMode(int mode);
bool ExportTakesVisibleOnly(int mode);
bool ExportTakesSelectedOnly(int mode);

// One place of the "Game Info To Export" list.
struct ExportInfoItem {
    int Id = 0;
    bool Checked = true;
    bool operator==(const ExportInfoItem &) const = default;
};

// The export window's options ([ExportArcadeGames] of zv_extras.ini).
struct ExportGamesOptions {
    bool ArcadeGames = true;
    bool NonArcadeMAMEMachines = true;
    bool MAMESoftwareListGames = true;
    std::array<bool, 9> Systems{false, true, true, true, true, true, true, true, true};   // by ArcadeSystem 1..8
    bool McmMAME = true;
    bool McmHBMAME = true;
    bool UseGamesListVisibleColumns = false;
    bool MicrosoftExcelFormat = true;
    std::vector<ExportInfoItem> Items = DefaultExportInfoItems();
    QString LastFolder;   // where the last export was saved; empty before the first one

    static std::vector<ExportInfoItem> DefaultExportInfoItems();
};

// The caption of an info id: the list's own names, else the games-list column's caption;
// empty for an id that is not a column either.
QString ExportInfoCaption(int id);
// "GameInfoToExport_Item01" ... "09", then "10" on (place counted from 0 here).
QString ExportInfoItemKey(int place);
QString ExportInfoCheckedKey(int place);

// Reads the options only when the file holds the section; the info list keeps its length and
// takes, place by place, the saved id and checked state (an id that is no column keeps the
// place's current one).
// A switch that is neither 0 nor 1, or an info id outside -1..23, keeps its default and is noted in
// `outOfRange` as "[section] key=value".
void LoadExportOptions(ExportGamesOptions &options, const QString &iniFile, bool infoListOnly = false,
                       QStringList *outOfRange = nullptr);
// Writes every key, creating the file when missing; false (nothing written) for a read-only
// file or a failed write, with the reason in *error.
bool SaveExportOptions(const ExportGamesOptions &options, const QString &iniFile, QString *error = nullptr);

// Modes 0 and 2: the game's emulator box, then the arcade / non-arcade box by its machine flag,
// and for a software-list game also the software-list box.
bool PassesExportSystemFilter(const GameRecord &game, const ExportGamesOptions &options);

// A field of the full format: its info id and the caption its header takes.
struct ExportField {
    int Id = 0;
    QString Caption;
};
// The fields of the full format: the checked info items in list order, or with "Use Games List
// Columns" the given visible columns in display order; ids that produce no field are left out.
std::vector<ExportField> BuildExportFields(const ExportGamesOptions &options, const std::vector<int> &visibleColumns);

// Appends one field: with the spreadsheet form every field is quoted (inner quotes doubled)
// and separated by commas; else empty values are skipped and the others joined by " - ".
void AddExportField(QByteArray &line, const QString &value, bool excel, bool &first);

QByteArray BuildExportHeader(const std::vector<ExportField> &fields, const ExportGamesOptions &options);
// The game's line in the mode, or false when the game gives none (console games, filtered
// out, content-manager rules).
bool BuildExportLine(int mode, const GameRecord &game, const std::vector<ExportField> &fields,
                     const ExportGamesOptions &options, QByteArray &line);

// The items a mode walks: the shown items in display order, the selected ones among them in
// display order, or every item (the shown ones first, then the hidden ones in list order).
std::vector<int> ExportItemIndexes(int mode, const std::vector<int> &visibleOrder, const std::vector<int> &selected,
                                   size_t itemCount);

// The whole file: the header first in the full format, every line ended by CR LF, UTF-8 without
// a signature. Empty when no game gave a line.
QByteArray BuildExportText(int mode, const std::vector<const GameRecord *> &games, const std::vector<int> &visibleColumns,
                           const ExportGamesOptions &options);
