#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct GamesListData;

// The two list customisers of MAME: which software lists are made into games lists, and which
// machines the machines side panel lists. Both are a list of checked rows whose unchecked names
// are saved as an exclude file (sorted, one name a line, no file when nothing is excluded).

// One row: its column texts, the name the exclude file holds, and whether it is a parent.
struct CheckedListRow {
    QStringList Columns;
    QString Name;
    bool Parent = true;
    int FontKind = -1;      // a machine's games-list font (missing files, preliminary driver); -1 plain
    int MediaKind = 0;      // the media icon of a software list; 0 none
    int StatusIcon = -1;    // a machine's status icon (standard icon index); -1 none
    int DriverStatus = -1;  // a machine's driver status, drawn in the "Driver" column; -1 none
};

// Where the customisers take their pictures from (the main window's icons); unset, none show.
struct CustomizeIcons {
    std::function<QPixmap(int index, int size)> Standard;              // status and system icons
    std::function<QPixmap(const QString &file, int size)> Interface;   // an icon of the interface set
};

// The checked-list editing both windows share: "Check All"/"Uncheck All", the count, "Show
// Unchecked Only", "Reset", "Confirm" and the rule that the window cannot close while rows are
// listed and none of them is checked.
class TCheckedListEditor : public QDialog {
    Q_OBJECT
public:
    TCheckedListEditor(const QString &caption, const QStringList &columns, int nameColumn, QString excludeFile,
                       QWidget *parent = nullptr);

    // Fills the list; a row is checked unless its name is in the exclude file.
    void SetRows(const std::vector<CheckedListRow> &rows);
    int CheckedCount() const;
    int ItemCount() const;
    QStringList UncheckedNames() const;
    bool Confirmed() const { return confirmed_; }

    QTreeWidget *List = nullptr;
    QCheckBox *CheckAll = nullptr;
    QCheckBox *FilterShowUncheckedOnly = nullptr;
    QCheckBox *FilterShowParentSetsOnly = nullptr;   // machines only
    QCheckBox *UseBiggerFontIconSize = nullptr;      // software lists only
    QLabel *LabelTotal = nullptr;
    QLabel *LabelEmulatorVersion = nullptr;
    QLabel *LabelInfo = nullptr;
    QPushButton *ButtonYes = nullptr;
    QPushButton *ButtonNo = nullptr;
    QPushButton *ButtonResetToCurrent = nullptr;
    QMenu *PopupMachines = nullptr;

    void ButtonYesClick();
    void ButtonResetToCurrentClick();
    void CheckAllClick();
    void ApplyRowFilters();
    void UpdateCounts();
    void SetBigger(bool on);
    // The window's sizes for the screen: the large arrangement in the 4K mode, a narrower one
    // on small screens; `columns` are the column widths of the large arrangement.
    void ApplyScreenLayout(const QList<int> &columns4K);
    // The top bar's MAME and emulator icons and the rows' icons.
    void SetIcons(const CustomizeIcons &icons);
    int RowHeight() const { return rowHeight_; }

    QLabel *SystemIcon = nullptr;
    QLabel *EmulatorIcon = nullptr;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PaintRow(QTreeWidgetItem *item);
    void ApplyRowIcons();
    void SetRowHeight(int height);

    int nameColumn_;
    QString excludeFile_;
    int tag_ = 1;   // 1 loading or closing, 5 filtering, 0 otherwise
    bool confirmed_ = false;
    CustomizeIcons icons_;
    int iconSize_ = 16;
    int rowHeight_ = 22;
};

struct SoftwareListCustomizeInput {
    QString HashFolder;
    QString EmulatorVersion;   // MAME's version text, a line end and its executable
    bool UseBiggerFontIconSize = false;
    CustomizeIcons Icons;
};
// The rows of the hash folder's lists: description, name and media caption.
std::vector<CheckedListRow> LoadSoftwareListRows(const QString &hashFolder);
// Shows the window modally; the answer is the "Use Bigger Icon and Font Sizes" choice.
bool RunSoftwareListCustomize(const SoftwareListCustomizeInput &input, QWidget *parent);

struct MachinesCustomizeInput {
    QString EmulatorVersion;
    const GamesListData *Games = nullptr;
    CustomizeIcons Icons;
    bool ShowGrayscaleIcons = false;   // status icons of machines with missing files drawn grey
};
// The MAME machines of the loaded list that have software lists.
std::vector<CheckedListRow> LoadMachinesRows(const GamesListData &games, bool showGrayscaleIcons = false);
// The window over the machines, laid out for the screen (not yet shown).
std::unique_ptr<TCheckedListEditor> MakeMachinesCustomize(const MachinesCustomizeInput &input, QWidget *parent);
// True when the user confirmed a change of the machines exclude file.
bool RunMachinesCustomize(const MachinesCustomizeInput &input, QWidget *parent);
