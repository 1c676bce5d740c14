/*
 * Reads icons on a small thread pool and hands them back to qApp's thread, where Arrived stores
 * them. Find marks a key as pending, so repeated paints start one read only. Each read carries the
 * generation it began in; Clear raises the number, and Arrived drops late results.
 */
#include "media/icons/IconFileCache.h"

#include "media/icons/GameIcons.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>

namespace {

QString CacheKey(const QString &path, int size) { return QString::number(size) + QLatin1Char('|') + path; }

}   // namespace

IconFileCache::IconFileCache(QObject *parent, int maxEntries) : QObject(parent), icons_(maxEntries)
{
    pool_.setMaxThreadCount(2);
}

IconFileCache::~IconFileCache()
{
    ++generation_;
    pool_.clear();
    pool_.waitForDone();
}

std::optional<QIcon> IconFileCache::Find(const QString &path, int size)
{
    const QString key = CacheKey(path, size);
    // Returned as a copy, because a later insert may evict and delete the cached object.
    if (const QIcon *icon = icons_.object(key))
        return *icon;
    if (pending_.contains(key))
        return std::nullopt;
    pending_.insert(key);
    const int generation = generation_;
    const QPointer<IconFileCache> self(this);
    pool_.start([=] {
        const QImage image = LoadGameIconFile(path, size);
        QMetaObject::invokeMethod(qApp, [=] {
            if (self)
                self->Arrived(generation, key, path, image);
        });
    });
    return std::nullopt;
}

void IconFileCache::Arrived(int generation, const QString &key, const QString &path, const QImage &image)
{
    if (generation != generation_)
        return;
    pending_.remove(key);
    // The cache owns the new icon. A null one is stored too, so an unreadable file is not read
    // again at each paint.
    icons_.insert(key, new QIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image))));
    Q_EMIT Ready(path);
}

void IconFileCache::Clear()
{
    ++generation_;
    pool_.clear();
    pending_.clear();
    icons_.clear();
}

void IconFileCache::Forget(const QString &path)
{
    const QString suffix = QLatin1Char('|') + path;
    for (const QString &key : icons_.keys())
        if (key.endsWith(suffix))
            icons_.remove(key);
}

#include "moc_IconFileCache.cpp"
