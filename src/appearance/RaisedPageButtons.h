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
    // The least height of a lowered button (a window's large arrangement asks for taller
    // buttons than their caption needs); the current button is raised again above it.
    void SetLeastHeight(int height);

private:
    QList<QPushButton *> buttons_;
    int current_ = -1;
    int least_ = 0;
};
