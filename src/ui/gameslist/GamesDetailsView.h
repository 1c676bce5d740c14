#pragma once

#include "catalogue/GamesListItems.h"
#include "ui/gameslist/GamesListPreferences.h"

#include <QPixmap>
#include <QTreeView>

#include <array>
#include <functional>

class GamesListModel;

// A plain details view of the games list: one row per game with every column, or in the grouped
// form the parent games with their clones beneath. Rows are drawn from the model; no widget per
// row exists, so a full list of 45,000 games stays light.
class GamesDetailsView : public QTreeView {
    Q_OBJECT
public:
    explicit GamesDetailsView(QWidget *parent = nullptr);

    void SetGamesModel(GamesListModel *model);
    GamesListModel *GamesModel() const { return model_; }
    // Follows the model's form: tree decorations and expanded groups in the grouped form.
    void ApplyGroupedForm();

    // The loaded item behind the current row; -1 for none or a group heading.
    int CurrentItemIndex() const;

    // Row height, icon size and caption lines of the "Game Icon Size" choice.
    void SetRowLayout(int rowHeight, int iconSize, int captionLines);
    int RowHeight() const;
    // The pictures of the model's state images (driver status, favourite mark), drawn before a
    // cell's icon; size gives the room each takes.
    void SetStatePictures(std::function<QSize()> size, std::function<QPixmap(int)> picture);
    // Brings the row to the middle of the view; a hidden view does it when it is shown.
    void ScrollToCentre(const QModelIndex &index);
    // Typing in the list finds a game by its title or set name (the model's choice).
    void keyboardSearch(const QString &search) override;

    // The columns' widths as the user's profile keeps them, which are the normal mode's, onto the
    // header. The large-screen mode shows them scaled as its fonts are, and a column at its
    // default width at least as wide as its caption needs at the header's font.
    void ShowColumnWidths(const std::array<int, GamesListColumnCount> &widths);
    // The widths back as the profile keeps them: a column the user resized since is taken at its
    // new width, unscaled; every other one keeps the width it was shown from.
    std::array<int, GamesListColumnCount> ColumnWidthsToKeep() const;

Q_SIGNALS:
    // A left click on a column header, with the keys held at the click.
    void ColumnClicked(int column, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Rows drawn with the program's selection bar leave nothing of the platform's highlight
    // beside it (the tree's branch area).
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void showEvent(QShowEvent *event) override;

private:
    void ScrollWhenShown();
    // After a change of the header's font or captions: the columns shown again at what they need now.
    void RefitColumnWidths();
    std::array<int, GamesListColumnCount> keptWidths_{};
    std::array<int, GamesListColumnCount> shownWidths_{};
    double shownScale_ = 1.0;
    bool widthsShown_ = false;
    QPersistentModelIndex pendingScroll_;
    Qt::KeyboardModifiers headerModifiers_;
    GamesListModel *model_ = nullptr;
    class CaptionRowDelegate *delegate_ = nullptr;
    IncrementalSearch search_;
};
