#pragma once

#include "conscomp/SystemSettings.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Console/Computer/Handheld Games Folders Settings": the ordered game folders of every system
// and media kind. The window edits a copy; "Apply" puts it into the settings and rewrites
// "sysgamefolders.ini".
class TFormConsCompGamesFolders : public QDialog {
    Q_OBJECT
public:
    TFormConsCompGamesFolders(ConsoleSystemSettings &settings, int firstSystem, QWidget *parent = nullptr);

    static constexpr int RowCount = 5;   // media kinds 1..5
    struct FolderRow {
        QLabel *Icon = nullptr;    // the media kind's picture beside the label
        QLabel *Label = nullptr;
        QListWidget *List = nullptr;
        QPushButton *Up = nullptr, *Down = nullptr, *Add = nullptr, *Delete = nullptr, *Edit = nullptr, *Clear = nullptr;
    };
    QListWidget *Systems = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelSystemType = nullptr;
    QLabel *IconSystemType = nullptr;
    std::array<FolderRow, RowCount + 1> Rows;   // 1..5
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // The working copy: [system][media 1..6].
    std::array<std::array<GameFolderList, MediaKindCount + 1>, ConsoleSystemCount + 1> Working;
    int CurrentSystem() const { return current_; }
    void SelectSystem(int system);
    // Into the current system's list of the medium; a trailing "/" is dropped.
    void AddFolder(int media, const QString &folder);
    // "Add": the folder, or with its sub-folders the folder and every folder below it.
    void AddFolders(int media, const QString &folder, bool withSubFolders);
    // How "Add" asks for a folder (the folder chooser with "Include Sub-Folders"): true with the
    // folder and the check when the user chose one.
    std::function<bool(const QString &title, QString &folder, bool &withSubFolders)> ChooseFolder;
    void MoveSelected(int media, bool up);
    void DeleteSelected(int media);
    void ClearRow(int media);
    bool SaveFailed = false;

    void done(int result) override;

private:
    void AddClick(int media);
    // Into the list of that system and medium, whichever system shows; never into a list of a
    // medium the system does not take.
    void AddFolderTo(int system, int media, const QString &folder);
    void AddFoldersTo(int system, int media, const QString &folder, bool withSubFolders);
    void EditClick(int media);
    void RebuildFromList(int media);
    void ItemEdited(int media, QListWidgetItem *item);
    ConsoleSystemSettings &settings_;
    int current_ = -1;
    std::array<bool, RowCount + 1> editing_{};   // an in-place edit is open in the row
    bool filling_ = false;
};
