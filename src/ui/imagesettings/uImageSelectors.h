#pragma once

#include "core/DisplaySettings.h"

#include <QDialog>
#include <QPixmap>

#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// The pictures of the image windows: a category's icon, a layout's icon and a layout's picture
// (from the main icons folder and "img_layouts/" there; empty when the file is missing).
QPixmap ImageCategoryPixmap(int category, int size);
QPixmap LayoutIconPixmap(int layout, int size);
// A layout's picture from "img_layouts/" when there is one, else drawn from the layout's panels:
// each panel in its own colour with its number, where the layout puts it in a 4:3 images panel,
// and the bar that runs across the whole panel.
QPixmap LayoutPicture(int layout, QSize size);

// "Select Image Layout": the layouts that take part in stepping (Single always) as a grid of
// icons, the given layout preselected (the first item when it is not listed).
class TFormImageLayoutSelector : public QDialog {
    Q_OBJECT
public:
    TFormImageLayoutSelector(const ImageAppearance &appearance, int current, QWidget *parent = nullptr);
    QListWidget *LayoutsListView = nullptr;
    QLabel *LabelLayoutTitle = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    // The chosen layout; nothing when cancelled.
    std::optional<int> Choice() const;
    void accept() override;

private:
    void SelectionChanged();
};

// "Select Image Category": the 17 categories, hidden ones ghosted and struck through; "Ok"
// is refused for a ghosted item.
class TFormImageCategorySelector : public QDialog {
    Q_OBJECT
public:
    TFormImageCategorySelector(const ImageAppearance &appearance, int current, QWidget *parent = nullptr);
    QListWidget *CategoriesListView = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    std::optional<int> Choice() const;
    void accept() override;

private:
    void SelectionChanged();
};

// Opens a selector modally; nothing when the user cancels. `below` places it under a tool
// button (null: centred on the screen).
std::optional<int> ChooseLayoutWithSelector(const ImageAppearance &appearance, int current, QWidget *below,
                                            QWidget *parent);
std::optional<int> ChooseCategoryWithSelector(const ImageAppearance &appearance, int current, QWidget *below,
                                              QWidget *parent);

// "Layout Dimensions": the current layout's picture and the pixel sizes of the images panel and
// of each image. Its position is kept in "zv_extras.ini" [Layout Dimensions].
class TFormImageLayoutDimensions : public QDialog {
    Q_OBJECT
public:
    explicit TFormImageLayoutDimensions(QWidget *parent = nullptr);
    void ShowLayoutPicture(int layout);
    // Sizes of the images panel and of images 1..4. The rows of the images the layout shown has
    // are visible; an image without a size (a panel switched off) reads "Disabled".
    void UpdateLayoutDimensions(QSize panel, const std::array<QSize, 5> &images);
    QLabel *ImageScrLayout = nullptr;
    QLabel *LabelLayoutTitle = nullptr;
    QLabel *LabelImagesPanelDimensions = nullptr;
    std::array<QLabel *, 5> LabelImage{};
    std::array<QLabel *, 5> LabelImageDimensions{};
    void setVisible(bool visible) override;

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void PlaceOnScreen();
    bool placed_ = false;
    int shownLayout_ = -1;
};
