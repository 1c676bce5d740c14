/*
 * Keeps an indexed row of pixmaps at one common size and draws them by index. Images are fitted on
 * their way in, so drawing needs no scaling, and each change of the list emits changed.
 */
#include "appearance/TImageList.h"

#include <QPainter>

TImageList::TImageList(QSize size, QObject *parent) : QObject(parent), size_(size) {}

QPixmap TImageList::Image(int index) const
{
    return index >= 0 && index < images_.size() ? images_[index] : QPixmap();
}

// Scaling ignores the aspect ratio. A null image stays null and still takes up a slot, so later
// indexes hold.
QPixmap TImageList::Fit(const QPixmap &image) const
{
    if (image.isNull() || image.size() == size_)
        return image;
    return image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int TImageList::Add(const QPixmap &image)
{
    images_.push_back(Fit(image));
    Q_EMIT changed();
    return int(images_.size()) - 1;
}

void TImageList::Replace(int index, const QPixmap &image)
{
    if (index < 0 || index >= images_.size())
        return;
    images_[index] = Fit(image);
    Q_EMIT changed();
}

void TImageList::Clear()
{
    images_.clear();
    Q_EMIT changed();
}

// The old images are blanked, not rescaled, but their slots remain: owners can refill them with
// Replace under the same indexes.
void TImageList::SetSize(QSize size)
{
    size_ = size;
    for (QPixmap &image : images_)
        image = QPixmap();
    Q_EMIT changed();
}

void TImageList::Draw(QPainter &p, int x, int y, int index, bool enabled) const
{
    const QPixmap img = Image(index);
    if (img.isNull())
        return;
    const qreal old = p.opacity();
    // The dimming multiplies the painter's opacity, so a painter already at 0.6 draws a disabled
    // image at 0.3; the old value is put back afterwards.
    if (!enabled)
        p.setOpacity(old * 0.5);
    p.drawPixmap(x, y, img);
    p.setOpacity(old);
}

#include "moc_TImageList.cpp"
