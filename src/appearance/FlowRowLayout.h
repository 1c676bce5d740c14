#pragma once

#include <QLayout>
#include <QList>

// A row of controls that wraps rather than cutting any off. The controls stand side by side, left
// to right, at their preferred widths while the row has room for them. A row a little too narrow
// stays one line while the controls that can give up width (down to their minimum) make up the
// difference; a narrower one goes on to further lines below, each starting at the left, so that
// every control stays whole and in reach. A line is as high as its tallest control; a lower
// control is centred in it, and the lines in a row higher than they need. A control that is a row
// of its own (a caption and its box) keeps its one line while the row can go on to another line
// instead; wider alone than the row, it takes further lines of its own.
// The row asks for the height of the lines it has at the width it was given (not for a height
// for every width, which would make a window as tall as the row at its narrowest).
class FlowRowLayout : public QLayout {
    Q_OBJECT

public:
    explicit FlowRowLayout(QWidget *parent = nullptr);
    ~FlowRowLayout() override;

    void addItem(QLayoutItem *item) override;
    void insertWidget(int index, QWidget *widget);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    struct Placement {
        QLayoutItem *item;
        QRect rect;
    };
    // Where each shown control goes in `area` (the row without its margins), and the height the
    // lines take.
    QList<Placement> Arrange(const QRect &area, int *height) const;
    // The height of the lines (margins included) at the width last given, or of one line before
    // the row was first laid out.
    int CurrentHeight() const;

    QList<QLayoutItem *> items_;
    int width_ = -1;
    mutable int height_ = -1;
};
