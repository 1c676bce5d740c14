#pragma once

#include "appearance/SelectionBarDelegate.h"

#include <QPixmap>

#include <functional>

// Rows of the height of the chosen icon size, the first column's caption wrapping onto as many
// lines as the "Multiline Captions" choice allows (the row grows to hold them). Selected rows
// take the program's selection bar once its colours are set.
// The selection status of a games-list row: 1 for a game with missing ROMs/CHDs (its font kind
// says so), else 0.
int GamesListMissingRomsStatus(const QModelIndex &index);

class CaptionRowDelegate : public TSelectionBarDelegate {
public:
    using TSelectionBarDelegate::TSelectionBarDelegate;
    int RowHeight = 28;
    int CaptionLines = 1;
    // A cell's state picture (driver status, favourite mark), drawn before its own icon: the
    // model's answer for StateRole picks it, -1 for none; a number without a picture keeps its
    // room empty so the captions stay aligned. Off while StateRole is -1.
    int StateRole = -1;
    std::function<QSize()> StateSize;   // the room each state picture takes
    std::function<QPixmap(int)> StatePicture;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
