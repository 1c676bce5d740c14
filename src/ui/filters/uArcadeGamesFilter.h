#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class TBitBtnEx;
class TSpeedButtonEx;

// "mame_filters.ini": [main] lists the top-level entries in order (key=caption); a main key with
// a section of its own is a family whose section lists its entries. Line order and repeated
// keys are kept as the file has them.
struct MameFilterEntry {
    QString Key;
    QString Caption;
};
struct MameFilterGroup {
    QString Caption;
    QString Key;                           // empty for "General"
    std::vector<MameFilterEntry> Entries;  // a family starts with its "List All" entry
};
struct MameFiltersTree {
    std::vector<MameFilterGroup> Groups;   // "General" first, then the families in [main] order
    QStringList EmptyFamilies;             // families whose section has no line ("key=caption")
};
enum class MameFiltersLoadResult { Ok, MissingFile, EmptyMain };

QString MameFiltersFile();
MameFiltersLoadResult ParseMameFiltersTree(const QByteArray &text, MameFiltersTree &tree);
MameFiltersLoadResult LoadMameFiltersTree(const QString &path, MameFiltersTree &tree);
// The caption of a key among the lines of every section, in file order; empty when none.
QString MameFilterCaption(const QByteArray &text, const QString &key);
// The tool button's hint for a list filter key; empty when the hint is to stay as it is (the
// favorites key, or no filters file).
QString ArcadeFiltersButtonHint(const QString &path, const QString &key);

// The icon size of the filters window (0 4K 128, 1 XL 68, 2 L 48, 3 S 30x24).
QString ArcadeFiltersIconSizeCaption(int size);
// What an icon size gives the window: the size itself (the large-screen mode offers 4K and XL
// only), the icon, the height of an entry's row, the tile width (0 keeps the window's width),
// the window height (0 keeps it) and the fonts.
struct ArcadeFiltersSizeLayout {
    int Size = 2;
    QSize Icon;
    int RowHeight = 0;
    int TileWidth = 0;
    int WindowHeight = 0;
    int ListFontSize = 9;
    int GroupFontSize = 9;
};
ArcadeFiltersSizeLayout ArcadeFiltersLayoutForSize(int size, bool uhd4k);

// "Arcade Games Filters": picks the list filter key. ChosenKey is "cancel" when nothing is to
// change. The entries stand as tiles, three across, under the head of their group; a click on a
// group's head folds the group or opens it again.
class TFormArcadeGamesFilter : public QDialog {
    Q_OBJECT
public:
    TFormArcadeGamesFilter(const QString &currentKey, int iconSize, QWidget *parent = nullptr);

    QString ListFilterKey;   // the current key
    QString ChosenKey = QStringLiteral("cancel");
    int IconSizeTag = 2;
    bool Built = false;

    QListWidget *FiltersListView = nullptr;
    QLabel *LabelIconSizeValue = nullptr;
    std::array<TSpeedButtonEx *, 4> IconSizeButtons{};
    TBitBtnEx *ButtonGoToCurrentFilter = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;

    // Builds the list from the file; false (after telling the user) when it cannot be built.
    bool LoadArcadeFiltersTree(const QString &path);
    void ButtonGoToCurrentFilterClick();
    void IconSizeClick(int size);
    // The entries whose key is that key, in list order.
    QList<QListWidgetItem *> EntriesOfKey(const QString &key) const;
    // The group heads, in list order.
    QList<QListWidgetItem *> GroupHeads() const;
    // Folds a group (its entries hidden) or opens it.
    void ToggleGroup(QListWidgetItem *head);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SelectionChanged();
    void LoadIcons();
    void ApplyIconSize();   // icons, row heights, fonts and the window's size
    void FitGroupHeads();   // each head a whole row of the list
    void ScrollToEntry(QListWidgetItem *entry);
    QStringList iconFiles_;   // per entry, in list order
    // The tile width and the window height that a size keeping them (4K outside the large-screen
    // mode) keeps: the design's until another size set them.
    int tileWidth_ = 0;
    int windowHeight_ = 0;
};
