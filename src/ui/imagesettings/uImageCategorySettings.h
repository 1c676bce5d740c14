#pragma once

#include "core/ArcadeSystems.h"
#include "core/DisplaySettings.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TColorBoxEx;
struct TEasyGameInfo;

// What the image category settings edit: the folders of every category of every system, and
// the categories' visibility and background colours with the single background colour.
struct ImageCategoryFolders {
    std::array<std::array<QString, ImageCategoryCount>, ArcadeSystemCount> Arcade;   // [1..8][category]
    std::array<std::array<QString, ImageCategoryCount>, 67> Console;                 // [1..66][category]
    bool operator==(const ImageCategoryFolders &) const = default;
};

// "Image Category Settings (Folders, Visibility, Background Color)". Works on copies; the
// opener applies and writes them after "Apply".
class TFormImageCategorySettings : public QDialog {
    Q_OBJECT
public:
    TFormImageCategorySettings(const ImageCategoryFolders &folders, const ImageAppearance &appearance,
                               const TEasyGameInfo *selectedGame, int initialCategory, QWidget *parent = nullptr);

    const ImageCategoryFolders &Folders() const { return folders_; }
    const ImageAppearance &Appearance() const { return appearance_; }
    // Picks a folder (the folder chooser by default; tests replace it).
    std::function<QString(const QString &prompt)> ChooseFolder;

    void SelectSystem(bool arcade, int system);
    void SelectCategory(int category);
    void SelectFolderClick();
    void SetCategoryVisible(int category, bool visible);
    void ToggleAllCategories();

    QListWidget *Systems = nullptr;
    QListWidget *ImageCategory_Selector = nullptr;
    QLabel *LabelCategoryTitle = nullptr;
    QLabel *LabelImageCategoryFolder = nullptr;
    QLabel *LabelSystemType = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelSystemNotAvailable = nullptr;
    QLineEdit *ImageCategoryFolder = nullptr;
    TColorBoxEx *ImageCategoryBackgroundColor = nullptr;
    QCheckBox *ImageSingleBackgroundColorEnabled = nullptr;
    TColorBoxEx *ImageSingleBackgroundColor = nullptr;
    QLabel *LabelShowHideCategories = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString *CurrentFolder();
    const QString *LoadedFolder() const;
    void ShowSelection();
    ImageCategoryFolders folders_;
    ImageCategoryFolders loaded_;
    ImageAppearance appearance_;
    ImageAppearance saved_;
    bool arcade_ = true;
    int system_ = -1;
    int category_ = -1;
    bool hideNext_ = true;
    bool filling_ = false;
    const bool large_;   // the large-screen arrangement
};
