#pragma once

#include "core/ExtrasSettings.h"
#include "catalogue/GamesListItems.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The per-game documents the MAME community publishes as datafiles (history, mameinfo, story,
// replay page, game initialization) and the text the documents panel shows for one game. Each
// file is read once into memory with a hashed table of its entry lines, so that showing a game
// costs one look-up per file; the table is built again when the file changes on disk.

// The kinds in the order of their numbers (GameDocumentEntry::Kind).
enum GameDocumentKind { DocKindInfo = 1, DocKindHistory, DocKindDriverInfo, DocKindStory, DocKindReplayPage, DocKindGameInit };
inline constexpr int GameDocumentKindCount = 6;

// The six file roles (GameDocumentLists).
enum GameDocumentSlot { SlotHistory = 0, SlotStory, SlotReplayPage, SlotGameInit, SlotInformation, SlotSoftwareInformation };
inline constexpr int GameDocumentSlotCount = 6;

// The address prefixed to the history's links, and the replay site's page of a set ("/r/" + set).
inline constexpr const char *HistorySiteAddress = "https://www.arcade-history.com/";
inline constexpr const char *ReplayPageSiteAddress = "https://replay.marpirc.net/";

// One datafile held whole (mapped); its entries are found by their offsets in the file's bytes,
// and read line by line from there (LF, CR LF or CR).
class GameDocumentFile {
public:
    // Reads the file and builds its entry table; false (and nothing held) when it is missing,
    // a folder or unreadable. History.dat's name lists ("$info=a,b,c") are indexed by name too.
    bool Load(const QString &path);
    void Clear();
    bool IsLoaded() const { return loaded_; }
    const QString &Path() const { return path_; }
    // The file on disk is no longer the one read (size or modification time differ, or it went).
    bool ChangedOnDisk() const;

    // The file's text from an offset (an entry's line) to its end.
    QByteArrayView TextFrom(qsizetype offset) const;
    // One of the file's first lines (0 the title line); empty when the file has fewer.
    QByteArrayView HeadLine(int index) const;
    // The offset of the first line that, trimmed, equals key without regard to case: lines that
    // begin with "$" and the history.xml lines holding "<system name=" or "<item list="; -1 when
    // there is none.
    qsizetype FindEntry(QByteArrayView key) const;
    // The first "prefix=" line (prefix "$info" or "$" + software list) whose comma-separated names
    // hold name, without regard to case; -1 when none.
    qsizetype FindInNameList(QByteArrayView prefix, QByteArrayView name) const;

private:
    void Index();

    bool loaded_ = false;
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    QByteArrayView Data() const { return buffer_ ? buffer_->View() : QByteArrayView(); }
    LineBufferRef buffer_;   // null for an empty file
    QHash<QByteArray, qsizetype> entries_;   // lower-case trimmed entry line -> its offset
    QHash<QByteArray, qsizetype> names_;     // lower-case "prefix=" + name -> the line's offset
};

// The loaded files and what each holds.
struct GameDocumentFiles {
    std::array<GameDocumentFile, GameDocumentSlotCount> Slots;
    QStringList Folders;   // the folders the last load searched
    QString UiIniFile;     // the ui.ini whose "historypath" names them (empty when MAME has none)
    // The history slot holds history.xml (its first line holds "<?xml ").
    bool HistoryIsXml() const;
    // The replay slot holds scores3.htm (its first line holds "<HTML>").
    bool ReplayIsHtml() const;
    void Clear();
};

// The folders the documents are searched in: the "historypath" of MAME's "ui.ini" (a line that
// begins "historypath " exactly; ";"-separated, quotes dropped, "." and relative folders taken
// from MAME's folder, "~" and "$VAR" expanded); MAME's own default "history;dats;." when there
// is no ui.ini or the value is empty or missing. Every folder ends with "/".
// MAME's own folder is seldom the user's to write in ("/usr/games"): with userFolder (the user's
// own MAME folder, "$HOME/.mame/"), every relative folder is taken from it as well, and those
// come first.
QStringList GameDocumentFolders(const QString &mameExe, const QString &uiIniFile, const QString &userFolder = QString());
// The first folder holding the file (not a folder), the name matched without regard to case
// when needed; else MAME's folder followed by the name.
QString FindDocumentFile(const QStringList &folders, const QString &mameExe, const QString &name);
// Loads the six files in the order of preference (history.xml before history.dat, scores3.htm
// before marp.dat). A file that is already loaded and unchanged on disk is kept.
void LoadGameDocumentFiles(GameDocumentFiles &files, const QStringList &folders, const QString &mameExe);
// Reads again every loaded file that changed on disk (or went); true when any did.
bool ReloadChangedDocumentFiles(GameDocumentFiles &files);

// The game whose documents are shown.
struct GameDocumentQuery {
    QString SetName;
    QString Parent;           // empty for a parent
    QString Driver;           // the driver source file
    QString SoftwareList;     // set for a software-list game
};

// One line of the documents text. A heading is centred and bold; a line with a link shows the
// address as a link.
struct GameDocumentLine {
    QString Text;
    QString Link;
    bool Heading = false;
};

// The text of one game as the readers write it.
struct GameDocumentText {
    std::vector<GameDocumentLine> Lines;
    // The line of each kind's heading (index 1..6), -1 when the kind wrote nothing.
    std::array<int, GameDocumentKindCount + 1> HeadingLine{-1, -1, -1, -1, -1, -1, -1};
    bool NothingLoaded = true;   // no file of a shown kind is loaded
    bool LastLineBlank = true;

    // An empty line first unless the last one was blank; the heading's line number.
    int AppendDocumentHeader(const QString &text);
    void AppendDocumentLine(const QString &text, const QString &link = QString());
    QString PlainText() const;   // the lines joined with "\n" (tests, copying)
};

// The text shown when no document file was found: the folders searched and the file that names
// them.
QStringList NoDatFilesLines(const QStringList &folders, const QString &uiIniFile);

// Writes one kind (kinds outside 1..6 write nothing).
void ShowGameDocuments(const GameDocumentFiles &files, int kind, const GameDocumentQuery &game, GameDocumentText &text);
// The whole text of a game: the shown kinds in their order, or the "No .dat files" text.
GameDocumentText BuildGameDocuments(const GameDocumentFiles &files, const QList<GameDocumentEntry> &kinds,
                                    const GameDocumentQuery &game);

// A history line holding "<a href=": the words with the link's caption in place, and the site
// address of the link's path; false when either comes out empty.
bool ParseHistoryLinkLine(const QString &line, QString &text, QString &address);
