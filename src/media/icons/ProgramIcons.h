#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The program's own interface icons: the icon files under "resources/main_icons/" and the
// games-list and system icon folders, loaded at the exact size a list needs, with the
// "alternate" replacements, the tool bar overlay symbols and the light-mode recolouring.

namespace IconFolders {
QString MainIcons();       // resources/main_icons/
QString OverlayIcons();    // resources/main_icons/overlay/
QString ToolBarFilters();  // resources/main_icons/toolbar_filters/
QString GamesListIcons();  // resources/gameslist_icons/
QString SystemIcons();     // <console and computer folder>/system_icons/
}   // namespace IconFolders

// What icon loading reads from the program's state.
struct IconLoadOptions {
    bool AlternateIcons = false;        // "Use Alternate Frontend Icons"
    bool NightMode = true;
    QString OverlayIconFolder = QStringLiteral("Default");   // the colour profile's overlay sub-folder
};

// The options of the running program; the main window installs the provider. Windows that load
// interface icons of their own use these, so alternate icons and Night Mode apply there too.
IconLoadOptions CurrentIconLoadOptions();
void SetIconLoadOptionsProvider(std::function<IconLoadOptions()> provider);

enum IconOverlay { OverlayNone = -1, OverlayMulti = 0, OverlayPlain = 1, OverlayImageCategory = 2, OverlayRecolourOnly = 3 };

// The missing-files report: sorted, each line once, shown and emptied by the report.
class MissingIconFiles {
public:
    void Collect(const QString &line);
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QStringList &Lines() const { return lines_; }
    // The message-box text; empties the list.
    QString TakeReportText();

private:
    QStringList lines_;
};
MissingIconFiles &SharedMissingIconFiles();
// Shows the collected lines in the program's message box (title "Error", header "File not
// found.") when there are any, and empties the list.
void ReportMissingFiles();
// Where the report goes; unset: the message box. The shared test main collects the texts here
// instead, since a test's program folder holds no icons.
std::function<void(const QString &text)> &MissingFilesReportHook();

// The folder that holds the file: the "alternate" sub-folder when asked and the file is there.
QString IconFileFolder(const QString &folder, const QString &fileName, bool alternate);
QString WithIcoExtension(const QString &name);

// The row where the light-mode recolouring starts for an icon of that height; -1 for none.
int RecolourStartRow(int height);
// White pixels of the bottom band become opaque black (light mode, heights above 31).
void RecolourBottomBand(QImage &image);
// The overlay's file: "toolbar_overlay_multi_", "toolbar_overlay_" or "image_category_overlay_"
// plus "dark.ico" / "light.ico"; empty for kinds without one.
QString OverlayFileName(int kind, bool nightMode);

// One icon at an exact size. An empty folder means the main icons folder (the system icons
// folder with systemFolder). A missing or unreadable file gives a null image and a line in
// `missing` (when given); listName names the list in that line.
QImage LoadProgramIcon(const QString &name, const QString &folder, QSize size, int overlay,
                       const IconLoadOptions &options, MissingIconFiles *missing = nullptr,
                       const QString &listName = QString(), bool systemFolder = false);

// An interface icon at a square size with the current options, cached (a missing file gives an
// empty picture). An empty folder means the main icons folder.
QPixmap InterfaceIcon(const QString &name, int size, const QString &folder = QString());
// The icon of ArcadeSystem 0..8 ("emu_all.ico" and the emulators' icons).
QPixmap ArcadeSystemIcon(int system, int size);
// The same at the sizes of the system selectors (24 to 128 pixels).
QIcon ArcadeSystemIconSet(int system);
// The icon of console/computer system 1..66 (its system icons folder file).
QPixmap ConsoleSystemIcon(int system, int size);
// The kind pictures under a system's icon: 4 arcade, 5 console, 6 computer, 7 handheld (the
// grouped view's list order).
QPixmap SystemKindIcon(int kindImage, int size);

// The standard icon layout shared by every list of game icons.
inline constexpr int StandardSystemIconBase = 47;    // + console/computer system 1..66
inline constexpr int StandardArcadeIconBase = 113;   // + ArcadeSystem 1..8
inline constexpr int StandardUmeIcon = 122;
inline constexpr int StandardConsoleFrontendIcon = 123;
inline constexpr int StandardIconCount = 124;
inline constexpr std::array<int, 6> StandardIconSizes{16, 24, 32, 48, 68, 128};

// The file (name, folder) of each standard index 0..123.
struct IconFileRef {
    QString Name;
    QString Folder;
};
std::vector<IconFileRef> StandardIconFiles();
int GetSystemIconIndex(int number, bool console);
// The index SetSystemIcon shows: -1 gives the all-systems icon (122 arcade, 123 console).
int SystemIconShownIndex(int number, bool console);
// The emulator's picture of a game in the standard layout: the console front end's for a console
// game, the software lists' for a software-list item, else its arcade emulator's.
int GameEmulatorIconIndex(int gameKind, const QString &softwareList, int arcadeSystem);
// Two pictures side by side, `gap` pixels apart, as one (a missing one keeps its room).
QPixmap PicturesSideBySide(const QPixmap &first, const QPixmap &second, int side, int gap);
// The standard list for a picture control of that width; -1 for other widths.
int StandardListForWidth(int width);

// The six standard lists. A file that cannot be loaded keeps its slot as an empty picture, so
// every later index stays where the layout puts it. Each file is read and checked when the set
// loads, and each picture decoded the first time it is shown: a start shows a few dozen of the
// 744.
class StandardIconSet {
public:
    void Load(const IconLoadOptions &options, MissingIconFiles &missing);
    bool IsLoaded() const { return loaded_; }
    QPixmap Icon(int index, int size) const;   // size one of StandardIconSizes; empty otherwise
    int Count(int size) const;

private:
    struct Source {
        QString File;      // where the icon came from, for a report
        QByteArray Data;   // empty when the file is missing or damaged
    };
    std::vector<Source> sources_;
    mutable std::array<std::vector<QPixmap>, 6> lists_;
    mutable std::array<std::vector<bool>, 6> decoded_;
    MissingIconFiles *missing_ = nullptr;
    bool loaded_ = false;
};

// ---- Media-type icons -------------------------------------------------------------------------

struct MediaIconQuery {
    int MediaKind = -1;       // 1..6, or -1 to work it out from the rest
    bool ConsoleItem = false;
    int HasChd = 0;
    int MediaCode = -1;       // the game record's media code
    QString Interface;        // the software part's interface, when the item has one
    QString SoftwareList;
};
// The index into the left-panel list (15..26); subtract 15 for the media-type lists.
int MediaTypeIconIndex(const MediaIconQuery &query);

// The media sequence of the media-type lists (13 files).
QStringList MediaSequenceFiles();

// ---- Tool bar buttons ---------------------------------------------------------------------------

enum class ToolBarIconButton {
    ViewMode, SystemsQuickFilter, ArcadeGamesFilters, ParentClone, HaveMiss, DriverStatus, ImageCue
};
struct ToolBarIconChoice {
    QString Name;      // file name
    QString Folder;    // folder it is loaded from
    int Index = -1;    // slot of the tool bar list
    int Overlay = OverlayPlain;
};
// The icon a state-dependent tool button shows for its state (a view mode, a filter tag, on/off,
// or for the arcade filters button its filter key in `key`).
ToolBarIconChoice ToolBarButtonIcon(ToolBarIconButton button, int state, const QString &key = QString());
// The fixed content of the tool bar list (16 icons).
std::vector<ToolBarIconChoice> ToolBarListFiles();
