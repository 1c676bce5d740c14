#pragma once

#include "conscomp/GamesEditorData.h"

#include <QDialog>
#include <QPoint>

#include <functional>

#include <QSet>
#include <vector>

class FixedRowDelegate;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

struct GamesEditorOptions {
    bool LargeScreen = false;
    bool DisableNaturalSorting = false;   // titles compare without regard to case only
    QString SelectTitle;                  // the main list's selected console game: selected here
    std::function<bool(int system)> SystemHasGamesList;   // systems listed (all with games without it)
};

// "Console/Computer/Handheld Games Editor": titles, years, manufacturers and players of the
// console games, one field of one game in place (F2 title, F3 year, F4 manufacturer, F5 players)
// or some fields of many games at once (F6). "Apply Changes" writes the extra-data files; once
// applied, the result is 1 whatever closes the window, so the games list is reloaded. The window
// keeps its size, panel, columns and options in misc_settings.ini.
class TFormConsCompGamesEditor : public QDialog {
    Q_OBJECT
public:
    TFormConsCompGamesEditor(std::vector<EditorGame> games, ExtraDataFileFor fileFor, const GamesEditorOptions &options = {},
                             QWidget *parent = nullptr);

    int ResultCode() const { return applied_ ? 1 : 3; }
    const std::vector<EditorGame> &Games() const { return games_; }
    QStringList FailedFiles;
    QString SettingsError;   // the window settings could not be written

    QListWidget *Systems = nullptr;
    QSplitter *Splitter = nullptr;
    QTreeWidget *CustomGamesList = nullptr;
    QLabel *LabelCustomGamesListTotal = nullptr;
    QFrame *PanelToolBarGamesEditor = nullptr;
    QLabel *LabelHotkeyKeys = nullptr;
    QLabel *LabelHotkeyText = nullptr;
    QLineEdit *FilterGameTitle = nullptr;
    QPushButton *ButtonFilterTitleApply = nullptr;
    QPushButton *ButtonFilterTitleReset = nullptr;
    QPushButton *ButtonApplyChanges = nullptr;
    QPushButton *ButtonAbortChanges = nullptr;
    QCheckBox *SystemsHideScrollBarArea = nullptr;
    QCheckBox *ShowBiggerGamesListFont = nullptr;
    QFrame *PanelEditSelected = nullptr;
    QLabel *LabelEditSelected = nullptr;
    QLabel *LabelEditSelected_Total = nullptr;
    QLabel *LabelEditSelectedDrag = nullptr;
    QCheckBox *LabelEditSelected_Manufacturer = nullptr;
    QCheckBox *LabelEditSelected_Year = nullptr;
    QCheckBox *LabelEditSelected_NumberPlayers = nullptr;
    QLineEdit *EditSelected_Manufacturer = nullptr;
    QLineEdit *EditSelected_Year = nullptr;
    QLineEdit *EditSelected_NumberPlayers = nullptr;
    QMenu *PopupGamesList = nullptr;

    void SelectSystem(int system);    // 0 all systems
    void ApplyTitleFilter();
    void EditField(int field);        // 0 title, 1 year, 2 manufacturer, 3 players, -1 all
    void ConfirmMultiEdit();
    void CancelMultiEdit();
    bool ApplyChanges();
    // A click on a column head: that column, the other direction when it is already sorted by it.
    void SortByColumn(int column);
    void ResetColumnsWidth();
    void ResetSystemsPanelSize();
    bool Editing() const;   // an in-place edit is open or the multi-edit panel shows

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildToolBar(QWidget *parent);
    void BuildMultiEditPanel(QWidget *parent);
    void UpdateTotal(bool search);
    void ItemEdited(QTreeWidgetItem *item, int column);
    void ColourMultiEdit(QLineEdit *edit, bool enabled);
    void ApplyFont();
    void ApplyHideScrollBar();
    void LoadSettings();
    QString SaveSettings();
    QString SettingsSection() const;
    std::vector<int> DefaultColumnWidths() const;

    std::vector<EditorGame> games_;
    QSet<int> multiEditGames_;   // the games an open multi-edit panel changes
    ExtraDataFileFor fileFor_;
    GamesEditorOptions options_;
    FixedRowDelegate *delegate_ = nullptr;
    int system_ = 0;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool applied_ = false;
    bool filling_ = false;
    QWidget *dragging_ = nullptr;
    QPoint dragOffset_;
};
