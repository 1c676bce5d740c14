/*
 * Produces the small pictures for the cells of a thumbnail view and computes where things go in a
 * cell. A request is stamped with the current generation, waits in a queue and is taken by a pool
 * worker, which by default finds, reads, decodes and scales the picture with the cache in between.
 * The result is posted back to the queue object's thread and emitted there if its generation is
 * still current. Flushing raises the generation, which makes older work stale without stopping it.
 * The functions after the queue are plain arithmetic on sizes.
 */
#include "media/preview/Thumbnails.h"

#include "media/preview/PictureDecode.h"

#include <QFile>

#include <cmath>

QSize ThumbnailTargetSize(QSize cell, QSize picture, bool keepProportions)
{
    if (cell.isEmpty() || picture.isEmpty())
        return {};
    if (!keepProportions)
        return cell;
    // Rounds to the nearest integer, with 64-bit products so large sizes cannot overflow. A
    // 300x200 picture in a 100x100 cell is limited by the width, and its height is (40000 + 300) /
    // 600 = 67.
    const auto mulDiv = [](qint64 a, qint64 b, qint64 c) { return int((a * b * 2 + c) / (2 * c)); };
    const double cellRatio = double(cell.width()) / double(cell.height());
    const double pictureRatio = double(picture.width()) / double(picture.height());
    QSize target = cellRatio >= pictureRatio
        ? QSize(mulDiv(cell.height(), picture.width(), picture.height()), cell.height())
        : QSize(cell.width(), mulDiv(cell.width(), picture.height(), picture.width()));
    // A very flat picture can round to 0: 1000x1 in a 100x100 cell would be 0 high and is raised
    // to 1.
    return target.expandedTo(QSize(1, 1));
}

QImage ResampleBilinear(const QImage &picture, int width, int height)
{
    if (picture.isNull() || width < 1 || height < 1)
        return {};
    // Three bytes per pixel are what the index arithmetic below relies on. Rows may be padded, so
    // they are reached by the stride and not by width * 3.
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    const int sw = source.width();
    const int sh = source.height();
    QImage target(width, height, QImage::Format_RGB888);
    // One column or row gives no second neighbour: it is repeated instead of divided by zero.
    const float xScale = sw > 1 ? float(width) / float(sw - 1) : 0.0f;
    const float yScale = sh > 1 ? float(height) / float(sh - 1) : 0.0f;
    const uchar *base = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const float sy = yScale > 0 ? float(y) / yScale : 0.0f;
        int iy = int(sy);
        float fy = sy - float(iy);
        if (iy >= sh - 1) {   // only reached for a one-row picture or by rounding at the edge
            iy = std::max(0, sh - 1);
            fy = 0;
        }
        const int iy1 = std::min(iy + 1, sh - 1);
        const uchar *row0 = base + iy * stride;
        const uchar *row1 = base + iy1 * stride;
        uchar *out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const float sx = xScale > 0 ? float(x) / xScale : 0.0f;
            int ix = int(sx);
            float fx = sx - float(ix);
            if (ix >= sw - 1) {
                ix = std::max(0, sw - 1);
                fx = 0;
            }
            const int ix1 = std::min(ix + 1, sw - 1);
            for (int c = 0; c < 3; ++c) {
                // The four weights add up to 1. With fx at 0.5 and fy at 0, neighbours of 100 and
                // 200 give 150.
                const float v = float(row0[ix * 3 + c]) * (1 - fx) * (1 - fy) + float(row0[ix1 * 3 + c]) * fx * (1 - fy)
                    + float(row1[ix * 3 + c]) * (1 - fx) * fy + float(row1[ix1 * 3 + c]) * fx * fy;
                out[x * 3 + c] = uchar(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
            }
        }
    }
    return target;
}

// The scaled image depends on the cell and the proportions setting as well as the picture, so all
// three belong in the key. Leaving one out would return an image of the wrong size after a change
// of view.
QString ThumbnailCacheKey(const PreviewLocation &where, QSize cell, bool keepProportions)
{
    return QStringLiteral("thumb:%1x%2:%3|").arg(cell.width()).arg(cell.height()).arg(keepProportions ? 1 : 0)
        + where.Key();
}

ThumbnailResult RenderThumbnail(const ThumbnailRequest &request, PictureCache &cache)
{
    ThumbnailResult result;
    // Copied before the first early return, so that even an empty result can be matched to its
    // cell and checked for staleness.
    result.Item = request.Item;
    result.Generation = request.Generation;
    if (!request.Tables || request.Cell.isEmpty())
        return result;
    const PreviewLocation where = FindPreviewImage(request.Query, *request.Tables);
    if (!where.Found)
        return result;
    // Found says that a place was located, not that Image is filled: several returns below leave
    // it null.
    result.Found = true;
    result.FileName = where.FileName;
    result.FromArchive = where.Archive != nullptr;
    result.FromParent = where.FromParent;
    result.Key = ThumbnailCacheKey(where, request.Cell, request.KeepProportions);
    // Taken before the bytes are read, and the same stamp is used for both the lookup and the
    // insert.
    const PictureStamp stamp = PictureStampOf(where);
    if (std::optional<QImage> cached = cache.Find(result.Key, stamp)) {
        result.Image = *cached;
        return result;
    }
    std::optional<QByteArray> data;
    if (where.Archive) {
        data = where.Archive->ReadEntry(where.FileName);
    } else {
        data = ReadPictureBytes(where.FileName, ImageZipIndex::DefaultMaxEntryBytes);
    }
    if (!data || data->size() < 5) {
        // A file gone since it was found counts as none; an archive's entry that cannot be read
        // is damaged, as the panels tell it.
        if (where.Archive) {
            result.Damaged = true;
            result.FailedName = where.ShownName();
        }
        return result;
    }
    // A picture larger than any screen is decoded down to the screen's size first (as the readers
    // can, while reading), never held at full size; the cell's bilinear scaling follows.
    const DecodedPicture picture = DecodePicture(*data, request.MostShown);
    if (picture.Image.isNull()) {
        // TIFF and unknown data are no snapshot; a picture of a shown type did not decode.
        if (picture.Type >= ImageTypeJpeg && picture.Type <= ImageTypePng) {
            // The two flags exclude each other: a picture refused for its size is not reported as
            // damaged.
            result.TooLarge = picture.TooLarge;
            result.Damaged = !picture.TooLarge;
            result.PictureSize = picture.FullSize;
            result.FailedName = where.ShownName();
        }
        return result;
    }
    const QSize target = ThumbnailTargetSize(request.Cell, picture.Image.size(), request.KeepProportions);
    // Kept in the screen's own pixel form, so painting a cell never converts it.
    result.Image = ResampleBilinear(picture.Image, target.width(), target.height()).convertToFormat(QImage::Format_RGB32);
    // Failures are not cached, so a later request tries the picture again.
    if (!result.Image.isNull())
        cache.Insert(result.Key, result.Image, stamp);
    return result;
}

// The cache is held by reference and must outlive the queue. Passing a work function replaces the
// whole rendering step.
ThumbnailQueue::ThumbnailQueue(PictureCache &cache, QObject *parent, Work work)
    : QObject(parent), cache_(cache), work_(std::move(work))
{
    if (!work_)
        work_ = [this](const ThumbnailRequest &request) { return RenderThumbnail(request, cache_); };
    // One core is left free where possible, within 1 to 3 workers: 1 core gives 1, 8 cores give 3.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
}

ThumbnailQueue::~ThumbnailQueue()
{
    // Waiting requests are dropped first, so the wait covers only those already being worked on.
    // Without the wait, a worker could still use members that are being destroyed.
    Flush();
    pool_.waitForDone();
}

void ThumbnailQueue::Submit(ThumbnailRequest request)
{
    request.Generation = generation_.load();
    std::lock_guard<std::mutex> lock(lock_);
    queue_.push_back(std::move(request));
    // draining_ counts the workers in Drain(), each of which handles many requests. A new one
    // starts only below the pool's limit, so a burst of 100 requests does not queue 100 pool
    // tasks.
    if (draining_ < pool_.maxThreadCount()) {
        ++draining_;
        pool_.start([this] { Drain(); });
    }
}

void ThumbnailQueue::Drain()
{
    for (;;) {
        ThumbnailRequest request;
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (queue_.empty()) {
                // The count drops under the same lock that saw the empty queue. Otherwise Submit()
                // could add a request while still counting this worker, start no other, and leave
                // the request waiting.
                --draining_;
                return;
            }
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        if (request.Generation != generation_.load())
            continue;   // flushed while it waited
        // Runs without the lock, so other workers and Submit() are not held up by a slow picture.
        ThumbnailResult result = work_(request);
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)] {
                // A result finished before a flush but delivered after it is stale.
                if (result.Generation == generation_.load())
                    Q_EMIT Delivered(result);
            },
            Qt::QueuedConnection);
    }
}

// Does not wait for work in progress: those results carry the old generation and are discarded on
// delivery.
void ThumbnailQueue::Flush()
{
    std::lock_guard<std::mutex> lock(lock_);
    ++generation_;
    queue_.clear();
}

// Unlike Flush(), this leaves the generation alone, so work in progress is still delivered. The
// caller gets the item numbers that will now have no result.
std::vector<int> ThumbnailQueue::DropQueued()
{
    std::vector<int> items;
    std::lock_guard<std::mutex> lock(lock_);
    items.reserve(queue_.size());
    for (const ThumbnailRequest &r : queue_)
        items.push_back(r.Item);
    queue_.clear();
    return items;
}

// Counts only requests still waiting, not those a worker has taken.
qsizetype ThumbnailQueue::Queued() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return qsizetype(queue_.size());
}

int ThumbnailSystemIconPixels(int step)
{
    static constexpr int sizes[] = {24, 32, 48, 68};
    return step >= 0 && step < 4 ? sizes[step] : 0;
}

int ThumbnailMediaIconPixels(int step)
{
    static constexpr int sizes[] = {24, 32, 48};
    return step >= 0 && step < 3 ? sizes[step] : 0;
}

// Icons go down from the system icon along the chosen edge, then sideways once the height is used
// up. With a cell height of 100, left alignment, a 48-pixel system icon and 24-pixel others, media
// lands at (2, 54) and the next icon at (30, 54). Places of hidden icons are not written.
ThumbnailOverlayPlaces PlaceThumbnailOverlays(const ThumbnailOverlaySettings &st, QSize cell, bool arcade)
{
    ThumbnailOverlayPlaces at;
    const int h = cell.height();
    const int m = st.MediaSize > 0 ? st.MediaSize : 24;
    const int s = st.SystemVisible ? st.SystemSize : m;
    const bool left = st.LeftAlign;
    int x = left ? 2 : cell.width() - s - 2;
    // On the right side, a smaller icon is shifted so that its right edge meets that of the system
    // icon: 48 against 24 gives 24.
    const int d = left ? 0 : s - m;
    int y = 2;
    if (st.SystemVisible) {
        at.System = QPoint(x, 2);
        y = s + 6;
    }
    bool placed = false;
    // The first icon after the system icon: below it when it fits, else at the top of a new column.
    const auto firstAfterSystem = [&](int newColumnX) {
        if (!st.SystemVisible) {
            x += d;
        } else if (h - (m + y) < 0) {
            x = left ? newColumnX : x - (m + 4);
            y = 2;
        } else if (!left) {
            x += d;
        }
    };
    if (st.MediaVisible) {
        firstAfterSystem(s + 6);
        at.Media = QPoint(x, y);
        placed = true;
    }
    const auto next = [&](QPoint &slot, int newColumnX) {
        if (placed) {
            // Tests whether one more icon fits below the current one. When it does not, y stays as
            // it is, so all later icons continue sideways in that row.
            if (h - (2 * m + 4 + y) >= 0)
                y += m + 4;
            else
                x += left ? m + 4 : -(m + 4);
        } else {
            firstAfterSystem(newColumnX);
        }
        slot = QPoint(x, y);
        placed = true;
    };
    if (arcade && st.GameVisible)
        next(at.Game, x + s + 4);
    if (st.FavoriteVisible)
        next(at.Favorite, s + 4);
    if (st.SpecialVisible)
        next(at.Special, s + 4);
    return at;
}

QSize ThumbnailPictureArea(QSize cell, int lineHeight, bool showTitle)
{
    constexpr int pad = 4;
    // With a title, one text line and another pad are taken off: a 160x140 cell with a line height
    // of 16 leaves 152x112.
    const int height = cell.height() - 2 * pad - (showTitle ? lineHeight + pad : 0);
    return QSize(std::max(1, cell.width() - 2 * pad), std::max(1, height));
}

int ThumbnailImageListSize(QSize area)
{
    const int least = std::min(area.width(), area.height());
    // The shorter side decides: 67 gives 48, 100 gives 68, and 128 or more gives 128.
    return least < 68 ? 48 : least < 128 ? 68 : 128;
}

#include "moc_Thumbnails.cpp"
