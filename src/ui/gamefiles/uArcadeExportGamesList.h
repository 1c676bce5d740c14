#pragma once

#include "catalogue/GamesListExport.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class TPanelEx;
struct GamesListData;
struct NightModeColors;

// What the export walks: the main list's games, its shown items in display order, the selected
// items and the visible columns in display order.
struct ExportGamesSource {
    const GamesListData *Games = nullptr;
    std::vector<int> VisibleOrder;
    std::vector<int> Selected;
    std::vector<int> VisibleColumns;
};

// "Export MAME and Arcade Games List": writes the arcade games of the main list to a text file.
class TFormArcadeExportGamesList : public QDialog {
    Q_OBJECT
public:
    TFormArcadeExportGamesList(ExportGamesSource source, const QString &extrasIniFile, QWidget *parent = nullptr);

    // Asks for the file to write, starting in folder, as comma-separated values or as text; the
    // save dialog unless replaced (tests). Empty: cancelled.
    std::function<QString(const QString &folder, bool csv)> AskFileName;
    // Where the save dialog starts: the folder of the last export, else the user's documents.
    QString StartFolder() const;

    // The chosen format item's mode, -1 for none.
    int ChosenMode() const;
    void ChooseMode(int mode);
    // Builds the lines and writes them to the file the user names; true when a file was written.
    bool ExportGamesList();
    ExportGamesOptions CurrentOptions() const;

    // The night colour set of the active profile (the format panel's frame); built-in values without it.
    const NightModeColors *Night = nullptr;

    TPanelEx *PanelFormats = nullptr;
    QTreeWidget *ListFormats = nullptr;
    QGroupBox *GroupExportAll = nullptr;
    QCheckBox *CheckArcadeGames = nullptr;
    QCheckBox *CheckNonArcade = nullptr;
    QCheckBox *CheckSoftwareList = nullptr;
    std::vector<QCheckBox *> CheckSystems;   // by ArcadeSystem, 0 unused
    QCheckBox *CheckMcmMAME = nullptr;
    QCheckBox *CheckMcmHBMAME = nullptr;
    QGroupBox *GroupGameInfo = nullptr;
    QTreeWidget *ListGameInfo = nullptr;
    QCheckBox *CheckUseGamesListColumns = nullptr;
    QCheckBox *CheckExcelFormat = nullptr;
    QPushButton *ButtonApply = nullptr;
    QPushButton *ButtonApplyExit = nullptr;

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowOptions(const ExportGamesOptions &options);
    void FillInfoList(const std::vector<ExportInfoItem> &items);
    void MoveInfoItem(int step);
    void FormatChanged();
    void FitFormatsPanel();
    void ShowHelp();
    void ShowExcelHelp();

    ExportGamesSource source_;
    QString iniFile_;
    QString lastFolder_;
};
