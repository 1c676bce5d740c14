#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QTreeWidget;
class QGridLayout;
class QLabel;
class TPanelEx;
struct ArcadeEmulatorRegistry;
struct ConsoleSystemSettings;
struct GamesListData;
struct TEasyGameInfo;

// The game details sheet: facts of the game record, the game's files (its archive, its parent's,
// its BIOS set's, its device sets', its CHDs) with whether they were found, and every ROM and
// CHD of its ROM list with its checksums, size and state.

// Value states and their colours: 0 not found, 1 found, 2 imperfect, 3 merged, 21 other.
struct DetailsLine {
    QString Label;
    QString Value;
    int State = -1;   // -1: no colour
    QString Hint;
};

// Row states: 0 ok, 1 missing, 2 bad.
struct DetailsRomRow {
    QString Name, Crc, Sha1, Size, Device, Status;
    int State = 0;
    int Kind = -1;
    bool Disk = false;
};

struct GameDetailsData {
    QString Title;
    QString NameLine;      // "name: ..." text
    QString ScanModeText;
    QList<DetailsLine> Facts;
    QList<DetailsLine> Files;
    std::vector<DetailsRomRow> Rows;
};

// Driver status byte -> value state (0 "Good" 1, 1 "Imperfect" 2, 2 "Preliminary" 0, else 21).
int DriverStatusState(int status);
// The captions of a controls text (comma-separated control names; nothing for "buttons"), in its
// order: Supermodel's names through its own control-type file under "input_" + name, every other
// emulator's through MAME's. A name without a caption is left out.
QStringList GameControlCaptions(const QString &controls, int arcadeSystem);
// Everything the sheet shows of the game; reads archives, CHD headers and the ".miss" record.
GameDetailsData BuildGameDetails(const TEasyGameInfo &item, const ArcadeEmulatorRegistry &registry);
// The status text of a ROM or CHD row.
QString DetailsRowStatus(const TEasyGameInfo &item, int kind, bool disk, bool merged, bool badDump, bool hasChecksum,
                         int state, int chdVersion, bool chdFound, const QString &hash);

// The name and version of the emulator assigned to a console system ("" when none is set).
QString ConsoleEmulatorVersionText(const ConsoleSystemSettings &settings, int consoleSystem);

class TFormGameDetails : public QDialog {
    Q_OBJECT
public:
    TFormGameDetails(const GamesListData &games, int itemIndex, const ArcadeEmulatorRegistry &registry,
                     QWidget *parent = nullptr, const ConsoleSystemSettings *console = nullptr);
    QLabel *LabelGameTitle = nullptr;
    QLabel *LabelEmulatorVersion = nullptr;
    QLabel *LabelScanMode = nullptr;
    QTreeWidget *ListView = nullptr;
    TPanelEx *PanelHeader = nullptr;
    const GameDetailsData &Data() const { return data_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    GameDetailsData data_;
    int headerKind_ = -1;
};
