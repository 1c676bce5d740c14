#pragma once

#include "conscomp/GamesEditorData.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Console/Computer/Handheld Games Editor": titles, years, manufacturers and players of the
// console games, one field of one game in place (F2 title, F3 year, F4 manufacturer, F5 players)
// or some fields of many games at once (F6). "Apply Changes" writes the extra-data files; once
// applied, the result is 1 whatever closes the window, so the games list is reloaded.
class TFormConsCompGamesEditor : public QDialog {
    Q_OBJECT
public:
    TFormConsCompGamesEditor(std::vector<EditorGame> games, ExtraDataFileFor fileFor, QWidget *parent = nullptr);

    int ResultCode() const { return applied_ ? 1 : 3; }
    const std::vector<EditorGame> &Games() const { return games_; }
    QStringList FailedFiles;

    QListWidget *Systems = nullptr;
    QTreeWidget *CustomGamesList = nullptr;
    QLabel *LabelCustomGamesListTotal = nullptr;
    QLineEdit *FilterGameTitle = nullptr;
    QPushButton *ButtonApplyChanges = nullptr;
    QPushButton *ButtonAbortChanges = nullptr;
    QFrame *PanelEditSelected = nullptr;
    QLabel *LabelEditSelected_Total = nullptr;
    QCheckBox *LabelEditSelected_Manufacturer = nullptr;
    QCheckBox *LabelEditSelected_Year = nullptr;
    QCheckBox *LabelEditSelected_NumberPlayers = nullptr;
    QLineEdit *EditSelected_Manufacturer = nullptr;
    QLineEdit *EditSelected_Year = nullptr;
    QLineEdit *EditSelected_NumberPlayers = nullptr;

    void SelectSystem(int system);    // 0 all systems
    void ApplyTitleFilter();
    void EditField(int field);        // 0 title, 1 year, 2 manufacturer, 3 players, -1 all
    void ConfirmMultiEdit();
    void CancelMultiEdit();
    bool ApplyChanges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateTotal(bool search);
    void ItemEdited(QTreeWidgetItem *item, int column);
    std::vector<EditorGame> games_;
    ExtraDataFileFor fileFor_;
    int system_ = 0;
    bool applied_ = false;
    bool filling_ = false;
};
