#pragma once

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the Favorites Manager works on: the favorites folder and the main window's active
// profile, which it changes in place.
struct FavoritesManagerContext {
    QString Folder;
    QString *FavoriteFile = nullptr;      // file name of the active profile
    QString *ActiveTitle = nullptr;       // its title
    bool SelectOnly = false;              // "Enable Favorites" is checked: only choosing remains
    std::function<void(const QString &)> TitleChanged;   // the hint of "Enable Favorites"
    std::function<bool()> HasGames;                      // the games list has items
    std::function<QSet<QString>()> ValidLines;           // the loaded games' lines (FavoriteLineKey form)
};

// "Favorites Manager": lists the profiles and chooses, creates, renames, clears, replicates,
// cleanses and deletes them.
class TFormFavoritesManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormFavoritesManager(FavoritesManagerContext context, QWidget *parent = nullptr);

    QTreeWidget *ListProfiles = nullptr;
    QWidget *PanelTools = nullptr;   // the tool buttons' row
    QPushButton *ButtonSettings = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonRemoveInvalidEntries = nullptr;
    QPushButton *ButtonClearGames = nullptr;
    QPushButton *ButtonReplicate = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonSetSelectedProfileActive = nullptr;
    QMenu *PopupFavoritesManagerSettings = nullptr;

    // Set when a command changed the content of the profile that was active at opening.
    bool ActiveProfileChanged = false;

    void FillProfilesList();
    void HighlightActiveProfile();
    bool ButtonSetSelectedProfileActiveClick();
    void RunProfileAction(int tag);   // 0 New, 1 Cleanse, 2 Clear Games, 3 Replicate, 4 Delete
    void StartProfileEdit(int column);
    QTreeWidgetItem *ItemOfFile(const QString &fileName) const;

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ApplyFavoritesManager4KLayout();
    QTreeWidgetItem *AddProfileItem(const QString &fileName);
    void RefreshItem(QTreeWidgetItem *item);
    void ProfileEdited(QTreeWidgetItem *item, int column);
    void CleanseProfile(QTreeWidgetItem *item);
    void SetListFontSize(int tag);
    void FitDateModifiedColumn();
    void LoadWindowSettings();
    bool SaveWindowSettings();   // false when the settings could not be written
    QString FileOf(const QTreeWidgetItem *item) const;
    FavoritesManagerContext context_;
    QString fileAtOpening_;
    QTreeWidgetItem *activeItem_ = nullptr;
    bool filling_ = false;
    QTreeWidgetItem *editItem_ = nullptr;   // the item whose caption is being edited
    int editColumn_ = -1;
    int fontTag_ = 0;
    // A profile is being cleansed: a close meanwhile comes once the cleanse has ended, with the
    // result it asked for.
    bool cleansing_ = false;
    std::optional<int> closeAfterCleanse_;
};

// The cleanse dialog: the entries no loaded game produces; the rows the user removes stay in
// the profile.
class TFormFavoritesManagerCleanseProfile : public QDialog {
    Q_OBJECT
public:
    TFormFavoritesManagerCleanseProfile(const QStringList &names, const QStringList &systems, int entries,
                                        QWidget *parent = nullptr);
    QTreeWidget *ListImpurities = nullptr;
    QLabel *LabelTotal = nullptr;
    QList<int> RemainingRows() const;   // indexes into the rows given
    void RemoveSelectedRows();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateCleanseTotal();
    int entries_ = 0;
};
