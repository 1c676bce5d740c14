#pragma once

#include <QObject>
#include <QPixmap>
#include <QVector>

class QPainter;

// A list of same-sized pictures addressed by index, shared by the controls that draw images
// (buttons, check box icon sets). Slots keep their index: a picture that could not be loaded
// stays an empty slot instead of moving the later ones up.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QSize size = QSize(16, 16), QObject *parent = nullptr);

    QSize Size() const { return size_; }
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    int Count() const { return int(images_.size()); }
    QPixmap Image(int index) const;   // empty for an empty slot or an index out of range
    int Add(const QPixmap &image);    // scaled to the list's size; an empty picture keeps its slot
    void Replace(int index, const QPixmap &image);
    void Clear();
    // A new picture size; the slots stay, emptied, to be filled again.
    void SetSize(QSize size);

    // Draws the picture at (x, y); a disabled picture is drawn at half strength.
    void Draw(QPainter &p, int x, int y, int index, bool enabled = true) const;

Q_SIGNALS:
    void changed();

private:
    QPixmap Fit(const QPixmap &image) const;

    QSize size_;
    QVector<QPixmap> images_;
};
