#pragma once

#include <QTreeView>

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

private:
    GamesListModel *model_ = nullptr;
};
