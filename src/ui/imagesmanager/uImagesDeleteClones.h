#pragma once

#include "ui/imagesmanager/uImagesManager.h"
#include "core/ArcadeSystems.h"
#include "media/imagetools/CloneImages.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;

// "Delete MAME and Arcade Clone Images": the clones of one arcade system that have a picture of
// their own of one category, beside their parent's picture; deletes the clones' pictures or
// renames them to the parent's name.
class TFormImagesDeleteClones : public QDialog {
    Q_OBJECT
public:
    explicit TFormImagesDeleteClones(ImagesManagerHost host);

    void SetSystem(int system);
    int System() const { return system_; }
    // The arcade-system chooser; a cancelled choice changes nothing.
    void ChooseSystem();
    void SetCategory(int category);
    int Category() const { return category_; }
    // The category selector; a cancelled choice changes nothing.
    void ChooseCategory();
    void ScanCloneImages();
    // "Delete All" asks first; "Delete Selected" does not.
    void DeleteImages(bool selectedOnly);
    void RemoveSelected();
    void RenameToParent();
    void ShowHelp();
    void ShowCurrentImages();
    QList<int> SelectedRows() const;

    QList<CloneImageItem> Items;
    QLabel *SystemIcon = nullptr;
    QPushButton *LabelSystem = nullptr;
    QLabel *ImageCategoryIcon = nullptr;
    QPushButton *LabelImageCategory = nullptr;
    QTreeWidget *DeleteClonesList = nullptr;
    QLabel *ImageScr1 = nullptr;
    QLabel *ImageParentScr1 = nullptr;
    QLabel *LabelTextInfoScr1 = nullptr;
    QLabel *LabelTextInfoParentScr1 = nullptr;
    TSplitterExArea *Splitter = nullptr;

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList();
    void SaveSettings();
    // The picture views' background: the category's colour.
    void ApplyCategoryBackground();
    // "Title" takes what the other columns and a vertical scroll bar leave of the list's width.
    void FitTitleColumn();
    int system_ = ArcadeSystemMame;
    int category_ = 1;
    // A scan or a delete runs: a close meanwhile stops the scan (a delete goes on to its end) and
    // comes once the work has returned, with the result it asked for.
    bool scanning_ = false;
    bool stopScan_ = false;
    std::optional<int> closeAfterWork_;
    bool shown_ = false;
    ImagesManagerHost host_;
};

void ShowImagesDeleteClones(const ImagesManagerHost &host);
