#pragma once

#include <QLabel>

// A one-line plain-text label that asks for no more width than an ellipsis: a text longer than
// its room is drawn cut with "…" and shown whole in its tip (before any tip of its own), so a long
// message (a picture's path, a job's step, a game's long title) never widens the window that
// holds it. text() is always the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text does not fit its room and is drawn cut.
    bool Elided() const;
    // What the tip shows: the whole text when it is cut, then the label's own tip.
    QString ShownToolTip() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect TextRoom() const;
};
