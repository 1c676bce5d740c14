#pragma once

#include "ui/conscomp/ConsoleSystemsList.h"
#include "core/uCommonCustom.h"

#include <QDialog>
#include <QList>
#include <QSize>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

// The selector's answer: -1 when closed without "Confirm"; one item selected, its system (0 for
// "All Systems"); several, 0 when "All Systems" is among them, else 500 with the selected systems
// in the list's order.
struct SystemSelectorAnswer {
    int Result = -1;
    QList<int> Systems;
};
SystemSelectorAnswer SystemSelectorAnswerFor(const QList<int> &selectedInListOrder);
// A confirmed answer of the games-filter mode as the per-system flags of the console systems
// filter (index 0 "All Systems"): "All Systems" sets every flag, otherwise exactly the chosen
// systems are set. True when a flag changed; -1 changes nothing.
bool ApplySystemSelectorAnswer(const SystemSelectorAnswer &answer, std::array<quint8, 67> &systemShown);

// How the selector shows the systems: the icons and their cells, and, where every system shows at
// once, the grid's columns and rows (0: the list wraps to the window and scrolls).
struct SystemSelectorArrangement {
    int Icon = 32;
    QSize Cell{150, 76};
    int Columns = 0;
    int Rows = 0;
};
// The large-screen mode's grid, or on a screen at least 1280 pixels wide the wide-screen grid,
// both fourteen cells by five rows; else the small tiles.
SystemSelectorArrangement SystemSelectorArrangementFor(QSize screen, bool large);

// "Select One or More Systems": one or more of the 66 systems, for the games filter (mode 0,
// systems with a games list) or for creating games lists (mode 1, systems with game folders).
class TFormConsCompSystemSelector : public QDialog {
    Q_OBJECT
public:
    // mode: -1 none, 0 games filter, 1 create games list. `createNewList` (may be null) is the
    // "Create a New List" choice the check box shows and changes at once. In mode 0 the games
    // filter's per-system flags (`gamesFilter`, may be null) give the selection it opens with.
    TFormConsCompSystemSelector(int mode, int initialSystem, const std::function<bool(int)> &hasGameFolders,
                                bool *createNewList, QWidget *parent = nullptr,
                                const std::array<quint8, 67> *gamesFilter = nullptr);

    // Mode 0: the games filter's per-system flags (index 0 "All Systems") select the items.
    void SelectFromFilter(const std::array<quint8, 67> &systemShown);
    // Outside the large-screen mode: the systems as SystemSelectorArrangementFor gives them for
    // that screen, the window as wide as the grid (opening uses the primary screen).
    void ArrangeSystems(QSize screen);

    QListWidget *Systems = nullptr;
    QCheckBox *CreateNewList = nullptr;
    QLabel *LabelCreateNewList = nullptr;
    QPushButton *ButtonHelp = nullptr;
    QPushButton *ButtonApply = nullptr;
    QPushButton *ButtonCancel = nullptr;

    QList<int> SelectedSystems() const;   // in the list's order
    SystemSelectorAnswer Answer() const;  // valid after exec()
    QString HelpText() const;
    void ButtonHelpClick();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int mode_ = -1;
    QWidget *bottomPanel_ = nullptr;
};

// "System Rules": a system's usage rules, read-only; links open only when they are web or mail
// addresses.
class TFormConsCompSystemRules : public QDialog {
    Q_OBJECT
public:
    TFormConsCompSystemRules(int system, const QString &documentHtml, QWidget *parent = nullptr);
    QLabel *SystemIcon = nullptr;
    QLabel *LabelTitle = nullptr;
    QTextBrowser *RulesFileW = nullptr;
    static bool IsOpenableLink(const QUrl &url);
};
