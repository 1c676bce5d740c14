/*
 * Shows the games model as a flat list or as an expanded tree, and switches when the model does.
 * SetGamesModel ties the view to a model and sets the column widths; from then on each model reset
 * runs ApplyGroupedForm.
 */
#include "browser/GamesDetailsView.h"

#include "browser/GamesListModel.h"

#include <QHeaderView>

namespace {

// Default widths of the games-list columns.
constexpr int kColumnWidths[GamesListColumnCount] = {280, 45, 160, 75, 75, 80, 160, 90, 90, 75, 100, 75,
                                                     60, 70, 50, 55, 60, 50, 80, 80, 130, 80, 100, 50};

}  // namespace

GamesDetailsView::GamesDetailsView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("GamesListView"));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    header()->setStretchLastSection(false);
}

void GamesDetailsView::SetGamesModel(GamesListModel *model)
{
    // Without this the former model's resets would still reshape the view.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    for (int c = 0; c < GamesListColumnCount; ++c)
        setColumnWidth(c, kColumnWidths[c]);
    if (model_)
        connect(model_, &QAbstractItemModel::modelReset, this, &GamesDetailsView::ApplyGroupedForm);
    // The model may already be filled, so the form is set now and not only at the next reset.
    ApplyGroupedForm();
}

void GamesDetailsView::ApplyGroupedForm()
{
    const bool grouped = model_ && model_->IsGrouped();
    setRootIsDecorated(grouped);
    if (grouped)
        expandAll();
}

int GamesDetailsView::CurrentItemIndex() const
{
    return model_ ? model_->ItemIndexAt(currentIndex()) : -1;
}
