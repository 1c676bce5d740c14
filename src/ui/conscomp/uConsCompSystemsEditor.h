#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// "Console/Computer/Handheld Systems Editor - Assign MAME software lists": which of MAME's
// software lists belong to which console system. The lists are read from the hash files of MAME's
// hash folder; "Ok" writes the assignment file, "Cancel" leaves it as it was.
class TFormConsCompSystemsEditor : public QDialog {
    Q_OBJECT
public:
    // One hash file of the hash folder.
    struct ScannedList {
        QString Name;          // the file name without ".xml"
        QString Description;   // empty when the file has none
        int MediaKind = -1;    // 1..5, or -1 when it cannot be told
    };
    // `mediaIcon` gives the picture of a media kind (may be unset); with `disableNaturalSorting`
    // texts compare without regard to case only.
    TFormConsCompSystemsEditor(const QString &hashFolder, bool largeScreen, std::function<QIcon(int mediaKind)> mediaIcon = {},
                               bool disableNaturalSorting = false, QWidget *parent = nullptr);

    // The "*.xml" files directly in the folder, in the order of their sorted paths.
    static std::vector<ScannedList> ScanHashFolder(const QString &hashFolder);

    QListWidget *Systems = nullptr;
    QTreeWidget *SoftListAssignedToSystem = nullptr;
    QTreeWidget *SoftListFilesNotAssigned = nullptr;
    QLabel *LabelSoftListAssignedToSystem = nullptr;
    QLabel *LabelSoftListFilesNotAssigned = nullptr;
    QMenu *PopupSoftList = nullptr;
    QAction *PopupMoveSelectedToDestination = nullptr;
    QCheckBox *ShowBiggerGamesListFont = nullptr;
    QCheckBox *SystemsHideScrollBarArea = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QSplitter *Splitter = nullptr;

    int CurrentSystem() const { return current_; }
    void SelectSystem(int system);
    // Moves the selected lists of the not-assigned view to the current system.
    void AssignSelected();
    // Moves the selected lists of the assigned view back to the not-assigned view.
    void RemoveSelected();
    // What could not be written when the window closed (the assignment or the window settings).
    QString SaveError;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *MakeItem(const ScannedList &list) const;
    void UpdateLabels();
    void ShowPopup(QTreeWidget *view, const QPoint &pos);
    void ApplyFont();
    void LoadSettings();
    QString SaveSettings();   // the write error, empty when written or left alone
    QString SettingsSection() const;

    void SetColumnWidths(const std::vector<int> &widths);
    bool large_ = false;
    bool plainCompare_ = false;
    std::function<QIcon(int)> mediaIcon_;
    std::vector<ScannedList> scanned_;
    std::vector<QStringList> lists_;
    int current_ = -1;
    bool popupAssigns_ = true;
};
