#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class MameOptionsState;
class QFont;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class TPanelEx;
class QObject;
class QPixmap;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TAdvOfficeCheckBoxEx;
class TBitBtnEx;
class TComboBox2Ex;
class TEditEx;
class TFolderListEditor;
class TGaugeBar2;
class TSpeedButtonEx;

// Pieces the option windows (the MAME editors and the other emulators' settings windows) build
// the same way.

// A column of a page's grid, its boxes 6 pixels apart.
QVBoxLayout *AddColumn(QGridLayout *grid, int column, int row = 0);
// A group box named name and titled caption at the end of the column; its controls stack top to
// bottom.
QGroupBox *AddGroupBox(QVBoxLayout *column, const QString &name, const QString &caption);
// A page inside a frameless scroll area that gives it the area's size.
QScrollArea *ScrollingPage(QWidget *page);

// Sizes the page buttons for their captions in the font they now have (the large-screen
// layout changes it): never narrower than the caption.
void FitPageButtons(const QList<TSpeedButtonEx *> &buttons, int height);
// The side of the header's two pictures (the system's or game's and the emulator's or "info").
int HeaderPictureSize();
// The large-screen layout's metrics on the window: 16 points, check box rows 36 high with their
// large marks, edits 36 high (LargeScreenMetrics), the header's title at 18,
// its version line at 14 and its status at 16; long captions wrap. Returns the window's font.
QFont SetLargeLayoutMetrics(QWidget *window);
// The error box of a save that failed or a file that could not be read.
void ShowSettingsError(const QString &title, const QString &text);
// The same box for what a save that succeeded wants the user to know.
void ShowSettingsNote(const QString &title, const QString &text);
// A folder option: a group titled caption holding the edit and its "Select" button, which puts
// the chosen folder into the edit by mode (0 replaces, 1 appends). Returns the edit; the group
// is named <name>GroupBox and the button <name>ButtonSelect.
TEditEx *AddFolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode);

// The controls of an option window by object name, and the makers its pages are built with
// (the MAME editors and the other emulators' settings windows alike). Each maker registers what
// it makes; check boxes, lists and gauges are also kept by kind, so that a window copies their
// values to and from its state in one loop per kind.
class EditorControls {
public:
    // The window's controls by object name (nullptr when there is none).
    QWidget *Control(const QString &name) const { return controls_.value(name); }

protected:
    void Register(QWidget *control, const QString &name);
    // The row of page buttons: one grouped button per caption (object names from names), the
    // first one down; a click shows its page (1-based). The buttons are sized to their captions.
    QList<TSpeedButtonEx *> PageButtons(QHBoxLayout *row, const QList<const char *> &names, const QList<const char *> &captions,
                                        QObject *context, const std::function<void(int page)> &show);
    // A button of the bottom row.
    TBitBtnEx *BottomButton(QHBoxLayout *row, const char *name, const char *caption, QObject *context, std::function<void()> click);
    // A titled group box at the end of a column; its controls stack top to bottom.
    QGroupBox *Group(QVBoxLayout *column, const QString &name, const QString &caption);
    TAdvOfficeCheckBoxEx *Check(QWidget *group, const QString &name, const QString &caption);
    // Check boxes from a table of names and captions, top to bottom.
    void CheckBoxes(QWidget *group, std::initializer_list<std::pair<const char *, const char *>> checks);
    QLabel *Label(QWidget *group, const QString &name, const QString &text = QString());
    // A list with its caption above it (a label named <name>Label) unless the caption is empty.
    TComboBox2Ex *Combo(QWidget *group, const QString &name, const QString &caption, const QStringList &items);
    // A gauge bar across the group, with the bar's own range, or with the one given (the large
    // step ten small ones unless given).
    TGaugeBar2 *Gauge(QWidget *group, const QString &name);
    TGaugeBar2 *Gauge(QWidget *group, const QString &name, double min, double max, double smallStep, double largeStep = -1);
    // A folder option (AddFolderEdit), registered with its group and "Select" button.
    TEditEx *FolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode);
    // A list of folders with its buttons, in a group named <name>GroupBox.
    TFolderListEditor *FolderList(QVBoxLayout *column, const QString &name, const QString &caption, bool withStates);
    // The header panel (PanelTop): the system's name or picture (SystemIcon) on the left, the
    // title in bold, a size larger (LabelGameTitle), over the emulator's version line that can be
    // selected (LabelEmulatorVersion), the game's status (LabelGameStatus) and a second picture
    // (GameIcon) on the right. The caller adds cells of its own to the grid and places the panel.
    struct Header {
        QWidget *Panel;   // a TPanelEx
        QGridLayout *Grid;
        QLabel *System, *Title, *Version, *Status, *Game;
    };
    Header MakeHeader(const QString &systemText = QString());
    // The header's title, version line and status texts.
    void SetHeaderTexts(const QString &title, const QString &version, const QString &status);
    // The header's look: the bar in the colours of the shown game's status (byStatus, kind the
    // game's availability) or of the emulator, and its two pictures (a null one leaves its place
    // as it is).
    void SetHeaderLook(bool byStatus, int statusKind, int arcadeSystem, const QPixmap &systemPicture,
                       const QPixmap &gamePicture);
    // True while the name of a ROM folder (FolderROMs) is being edited: "Ok" waits for the edit.
    bool EditingRomFolder() const;
    // True the first time only: a window fills its controls from the files as it is first shown.
    bool FirstShowing();
    // The values of the check boxes, lists, gauges, edits and folder lists into the state, by name.
    void ControlValuesToState(MameOptionsState &state) const;
    // The state's folders into the folder lists.
    void StateToFolderLists(const MameOptionsState &state);

    QHash<QString, QWidget *> controls_;
    QHash<QString, TAdvOfficeCheckBoxEx *> checks_;
    QHash<QString, TComboBox2Ex *> combos_;
    QHash<QString, TGaugeBar2 *> gauges_;
    QHash<QString, TEditEx *> edits_;
    QHash<QString, TFolderListEditor *> folderLists_;

private:
    bool shown_ = false;
};
