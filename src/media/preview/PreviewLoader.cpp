/*
 * Turns a panel's request into a picture ready to draw. RunPreviewTask searches for the image,
 * stamps its file, takes the picture from the shared cache or reads and decodes it, and scales it
 * to the panel. PreviewLoader runs that work in a thread pool and tracks a generation number, a
 * running flag and one waiting task per panel. Those have no lock: a worker hands its result back
 * through a queued call, so Finished changes them on the loader's own thread, and Request and
 * Cancel must be called there too.
 */
#include "media/preview/PreviewLoader.h"

#include "media/preview/PictureDecode.h"
#include "media/preview/Thumbnails.h"
#include "core/LinkRuleOperations.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// The offset is half the space left over: 320x240 stretched in 800x800 becomes 800x600 at (0,
// 100). An unstretched picture larger than the area gets a negative offset, so 1000 pixels in 800
// start at -100.
QRect FitPictureRect(QSize picture, QSize area, const PictureFit &fit)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    QSize size = picture;
    // Tested first, so LargerOnly has no say once the aspect ratio is given up: a small picture
    // fills the area too.
    if (fit.Stretch && fit.DisableAspectRatio)
        size = area;
    else if (fit.Stretch && (!fit.LargerOnly || picture.width() > area.width() || picture.height() > area.height()))
        size = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

PictureStamp FileStampOf(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// An entry takes the stamp of its whole archive, so rewriting the archive makes the cached
// pictures of all its entries stale.
PictureStamp PictureStampOf(const PreviewLocation &where)
{
    if (!where.Found)
        return {};
    return FileStampOf(where.Archive ? where.Archive->ArchivePath() : where.FileName);
}

// A lookup needs the lock too, because QCache reorders its entries by use. The image is returned
// by value and shares its pixels, so it stays valid when another worker evicts the entry.
std::optional<QImage> PictureCache::Find(const QString &key, const PictureStamp &stamp) const
{
    std::lock_guard<std::mutex> lock(lock_);
    const Entry *entry = cache_.object(key);
    if (!entry)
        return std::nullopt;
    if (!(entry->Stamp == stamp)) {
        cache_.remove(key);   // replaced or changed on disk since it was read
        return std::nullopt;
    }
    return entry->Image;
}

std::optional<QImage> PictureCache::Peek(const QString &key) const
{
    std::lock_guard<std::mutex> lock(lock_);
    if (const Entry *entry = cache_.object(key))
        return entry->Image;
    return std::nullopt;
}

// The cache owns the entry and counts it in KiB, at least 1 so that tiny icons are not free. A
// 1920x1080 picture of 4 bytes a pixel costs 8100, so twelve fit in the default 98304. QCache
// drops at once a picture that costs more than the whole limit.
void PictureCache::Insert(const QString &key, const QImage &image, const PictureStamp &stamp)
{
    std::lock_guard<std::mutex> lock(lock_);
    cache_.insert(key, new Entry{image, stamp}, qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

qsizetype PictureCache::UsedKiB() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return cache_.totalCost();
}

void PictureCache::Clear()
{
    std::lock_guard<std::mutex> lock(lock_);
    cache_.clear();
}

namespace {

// The size a panel's picture is decoded to fit: none (its own size) unless it is stretched.
QSize PanelDecodeBound(const PreviewTask &task)
{
    // The bound is MostShown and not TargetSize, so resizing the panel leaves the cache key as it
    // was and the decoded picture can be used again.
    return task.Fit.Stretch ? task.MostShown : QSize();
}

// The picture of a key, decoded once (to fit the panel's bound) and then taken from the cache;
// nothing when it cannot be read.
std::optional<DecodedPicture> ReadPicture(QString key, const PictureStamp &stamp, PictureCache &cache, const PreviewTask &task,
                                         const std::function<std::optional<QByteArray>()> &read)
{
    const QSize bound = PanelDecodeBound(task);
    const Qt::AspectRatioMode mode = task.Fit.DisableAspectRatio ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio;
    // The same file decoded to another bound or mode is another picture, so both go into the key:
    // 2560x1440 with the aspect ratio kept adds "@2560x1440:1". Without a bound the key stays
    // plain.
    if (!bound.isEmpty())
        key += QStringLiteral("@%1x%2:%3").arg(bound.width()).arg(bound.height()).arg(int(mode));
    // The cache holds just an image, so the type and the full size come back from the texts stored
    // in it below. Without a readable size text, the image's own size stands in.
    if (std::optional<QImage> cached = cache.Find(key, stamp)) {
        DecodedPicture picture;
        picture.Image = *cached;
        picture.Type = ImageFileType(cached->text(QStringLiteral("zv-type")).toInt());
        const QStringList size = cached->text(QStringLiteral("zv-size")).split(QLatin1Char('x'));
        picture.FullSize = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : cached->size();
        return picture;
    }
    const std::optional<QByteArray> data = read();
    if (!data || data->size() < 5)
        return std::nullopt;
    DecodedPicture picture = DecodePicture(*data, bound, mode);
    // The texts must be set before Insert, or a later hit would lose the type and the full size. A
    // failed decode is not cached, so the file is read again at the next request.
    if (!picture.Image.isNull()) {
        picture.Image.setText(QStringLiteral("zv-type"), QString::number(int(picture.Type)));
        picture.Image.setText(QStringLiteral("zv-size"),
                              QStringLiteral("%1x%2").arg(picture.FullSize.width()).arg(picture.FullSize.height()));
        cache.Insert(key, picture.Image, stamp);
    }
    return picture;
}

void SetPlaceholder(PreviewResult &result, const PreviewTask &task, PictureCache &cache)
{
    // The missing-image pictures are the program's own: read under the link rule. One that is not
    // there, is refused or shows nothing gives way to the next.
    for (const QString &file : task.PlaceholderFiles) {
        const auto picture = ReadPicture(file, FileStampOf(file), cache, task, [&] { return ReadOwnFile(file).Data; });
        if (picture && !picture->Image.isNull()) {
            // Just the image and the flag are set; PictureSize and TypeText are left alone, so
            // they do not describe the placeholder.
            result.Image = picture->Image;
            result.Placeholder = true;
            return;
        }
    }
}

}   // namespace

PreviewResult RunPreviewTask(const PreviewTask &task, PictureCache &cache)
{
    PreviewResult result;
    result.Panel = task.Panel;
    result.Generation = task.Generation;
    result.ImageNumber = task.Query.ImageNumber;
    // Panel and Generation are filled in before this return, because Finished needs them to clear
    // the running flag.
    if (!task.Tables)
        return result;
    result.Location = FindPreviewImage(task.Query, *task.Tables);
    const PreviewLocation &where = result.Location;
    // Taken before the file is read: if it changes in between, the picture is cached under the
    // older stamp and the next lookup reads it again.
    const PictureStamp stamp = PictureStampOf(where);
    if (where.Found)
        result.ShownKey = where.Key() + QStringLiteral("#%1:%2").arg(stamp.Size).arg(stamp.Time);
    // The key includes the stamp, so a file rewritten under the same name does not count as
    // unchanged.
    if (where.Found && result.ShownKey == task.ShownKey) {
        result.Unchanged = true;
        return result;
    }
    if (where.Found) {
        const auto picture = ReadPicture(where.Key(), stamp, cache, task, [&]() -> std::optional<QByteArray> {
            return where.Archive ? where.Archive->ReadEntry(where.FileName) : ReadPictureBytes(where.FileName);
        });
        const QString name = where.ShownName();
        if (!picture) {
            // Unreadable (vanished file, damaged archive entry): counts as not found.
            result.Location = PreviewLocation();
            result.DecodeFailed = where.Archive != nullptr;
            result.FailedName = where.Archive ? name : QString();
        } else if (picture->Image.isNull() && picture->Type >= ImageTypeJpeg && picture->Type <= ImageTypePng) {
            // The location stays found here: the file exists but gave no image, being damaged or
            // having too many pixels.
            result.DecodeFailed = true;
            result.TooLarge = picture->TooLarge;
            result.FailedName = name;
            result.PictureSize = picture->FullSize;
        } else {
            // Unknown and TIFF data also end here, with a null image and an empty type text; they
            // are not marked as failed and get no placeholder.
            result.Image = picture->Image;
            result.PictureSize = picture->FullSize;
            result.TypeText = ImageTypeText(picture->Type);
        }
    }
    // A missing image gets the placeholder for number 1 alone, and higher numbers stay blank; a
    // failed decode gets it for any number.
    if ((!result.Location.Found && task.Query.ImageNumber == 1) || result.DecodeFailed)
        SetPlaceholder(result, task, cache);
    if (!result.Image.isNull() && task.TargetSize.isValid()) {
        const QRect rect = FitPictureRect(result.Image.size(), task.TargetSize, task.Fit);
        // Scaled stays null when the image already has the right size, which spares a second copy.
        if (!rect.isEmpty() && rect.size() != result.Image.size())
            result.Scaled = ResamplePicture(result.Image, rect.size(), task.Fit.Resampler);
    }
    return result;
}

PreviewLoader::PreviewLoader(QObject *parent, Work work) : QObject(parent), work_(std::move(work))
{
    if (!work_)
        work_ = [this](const PreviewTask &task) { return RunPreviewTask(task, cache_); };
    // One thread for each panel, as a panel has at most one load running.
    pool_.setMaxThreadCount(4);
}

// The workers use work_ and cache_ and post to this object, so they must have ended before the
// members go. Clearing first discards loads that have not started, which leaves just the running
// ones to wait for.
PreviewLoader::~PreviewLoader()
{
    thumbnails_.reset();
    pool_.clear();
    pool_.waitForDone();
}

ThumbnailQueue *PreviewLoader::Thumbnails()
{
    if (!thumbnails_)
        thumbnails_ = std::make_unique<ThumbnailQueue>(cache_);
    return thumbnails_.get();
}

bool PreviewLoader::AnyLoading() const
{
    for (int p = 1; p <= 4; ++p)
        if (running_[size_t(p)])
            return true;
    return false;
}

void PreviewLoader::Request(PreviewTask task, bool threaded)
{
    if (task.Panel < 1 || task.Panel > 4)
        return;
    const size_t p = size_t(task.Panel);
    // Every request takes a new number, so the result of a load already running no longer matches
    // in Finished.
    task.Generation = ++generation_[p];
    if (!threaded) {
        waiting_[p].reset();
        const PreviewResult result = work_(task);
        if (!running_[p])
            Q_EMIT ResultReady(result);
        return;
    }
    // With load 1 running, request 2 waits and request 3 replaces it; when 1 ends, its result is
    // dropped and 3 starts.
    if (running_[p]) {
        waiting_[p] = std::move(task);
        return;
    }
    Start(task);
}

// A running load cannot be stopped, so its number is made stale instead. The running flag stays
// set until that load ends, and a threaded request made meanwhile waits for it.
void PreviewLoader::Cancel(int panel)
{
    if (panel < 1 || panel > 4)
        return;
    ++generation_[size_t(panel)];
    waiting_[size_t(panel)].reset();
}

// The panel must be 1 to 4 with nothing running. The flag is set before the pool gets the task, so
// the next request already sees it; the task is copied into the worker.
void PreviewLoader::Start(const PreviewTask &task)
{
    running_[size_t(task.Panel)] = true;
    pool_.start([this, task] {
        PreviewResult result = work_(task);
        QMetaObject::invokeMethod(this, [this, result = std::move(result)] { Finished(result); }, Qt::QueuedConnection);
    });
}

// The panel number in the result indexes the arrays, so a Work function given to the constructor
// must copy Panel and Generation from its task.
void PreviewLoader::Finished(const PreviewResult &result)
{
    const size_t p = size_t(result.Panel);
    running_[p] = false;
    if (waiting_[p]) {
        // A newer request came meanwhile: this result is stale, the newer one starts now.
        PreviewTask next = std::move(*waiting_[p]);
        // Moving the task out leaves the optional filled, so without this reset the panel would
        // start a load again at every finish.
        waiting_[p].reset();
        Start(next);
        return;
    }
    if (result.Generation == generation_[p])
        Q_EMIT ResultReady(result);
}

#include "moc_PreviewLoader.cpp"
