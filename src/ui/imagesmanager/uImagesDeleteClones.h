#pragma once

#include "ui/imagesmanager/uImagesManager.h"
#include "media/imagetools/CloneImages.h"

#include <QDialog>

class QComboBox;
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

    void SetCategory(int category);
    void ScanCloneImages();
    // "Delete All" asks first; "Delete Selected" does not.
    void DeleteImages(bool selectedOnly);
    void RemoveSelected();
    void RenameToParent();
    void ShowHelp();
    void ShowCurrentImages();
    QList<int> SelectedRows() const;

    QList<CloneImageItem> Items;
    QComboBox *LabelSystem = nullptr;
    QPushButton *LabelImageCategory = nullptr;
    QTreeWidget *DeleteClonesList = nullptr;
    QLabel *ImageScr1 = nullptr;
    QLabel *ImageParentScr1 = nullptr;
    QLabel *LabelTextInfoScr1 = nullptr;
    QLabel *LabelTextInfoParentScr1 = nullptr;
    QSplitter *Splitter = nullptr;

protected:
    void done(int result) override;

private:
    void FillList();
    void SaveSettings();
    int category_ = 1;
    bool scanning_ = false;
    ImagesManagerHost host_;
};

void ShowImagesDeleteClones(const ImagesManagerHost &host);
