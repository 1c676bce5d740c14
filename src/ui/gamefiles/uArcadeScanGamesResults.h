#pragma once

#include "gamefiles/ScanResultRows.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class TPanelEx;
struct ArcadeEmulatorRegistry;
struct GamesListData;

enum ScanResultsMode { ScanResultsAllGames = 0, ScanResultsSelectedGame = 1 };

// "Games with Missing ROMs/CHDs": one group per incomplete game with its archives and its ROMs
// and CHDs as the last full scans left them in the ".miss" records.
class TFormArcadeScanGamesResults : public QDialog {
    Q_OBJECT
public:
    TFormArcadeScanGamesResults(const GamesListData &games, const ArcadeEmulatorRegistry &registry, int mode,
                                int preselectedSystem, int focusedItem, QWidget *parent = nullptr);

    QTreeWidget *ListView = nullptr;
    QComboBox *MAMEMachinesFilter = nullptr;
    QCheckBox *CheckBoxCHDsOnly = nullptr;
    QCheckBox *CheckBoxDeviceROMs = nullptr;
    QCheckBox *CheckBoxBiosROMs = nullptr;
    QLineEdit *SearchBarEdit = nullptr;
    QLabel *LabelTotalGames = nullptr;
    QLabel *LabelEmulatorVersion = nullptr;
    QLabel *LabelGamesListVersion = nullptr;
    QLabel *SystemIcon = nullptr;   // the shown emulator's icon; its "Tag" property holds the emulator
    TPanelEx *TopBar = nullptr;
    std::array<QToolButton *, 9> SystemButtons{};

    const std::vector<ScanResultGroup> &Groups() const { return groups_; }
    int ShownSystem() const;
    void ShowSystem(int system);
    void ApplyFilters();
    bool Search(const QString &text);
    void ToggleTree();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Fill();
    const ArcadeEmulatorRegistry &registry_;
    std::vector<ScanResultGroup> groups_;
    int toggle_ = 0;
    std::array<QString, 9> listVersions_{};
};
