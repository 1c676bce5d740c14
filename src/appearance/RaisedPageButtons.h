#pragma once

#include <QList>

class QHBoxLayout;
class QPushButton;

// Page buttons that show the open page as a tab does: the current button reaches 3 pixels (9 in
// the large-screen mode) higher than the others, its bottom where theirs is, in bold and, by
// day, in black; the others in dark grey.
class RaisedPageButtons {
public:
    // Puts the button at the end of the row, standing on the row's bottom.
    void Add(QHBoxLayout *row, QPushButton *button);
    // Raises the button at that position and lowers the others.
    void SetCurrent(int index);

private:
    QList<QPushButton *> buttons_;
};
