#pragma once

#include "media/preview/PreviewLoader.h"

#include <QImage>
#include <QPoint>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The size a picture is scaled to inside a thumbnail cell. Keeping proportions, a cell at least
// as wide (relative to its height) as the picture is filled in height, else in width; each side
// is one multiply-then-divide, rounded to the nearest integer. Otherwise the cell itself.
QSize ThumbnailTargetSize(QSize cell, QSize picture, bool keepProportions);

// Bilinear scaling of a 24-bit picture to width x height, in single precision with channels
// rounded half to even. A picture one pixel wide or high is stretched along that side (its one
// column or row repeats), since the interpolation needs two neighbours. Null for an empty input
// or target.
QImage ResampleBilinear(const QImage &picture, int width, int height);

// One cell's thumbnail: which game, for which list generation, and the cell to fill.
struct ThumbnailRequest {
    int Item = -1;                 // the item's index in the loaded list
    quint64 Generation = 0;        // set by the queue
    PreviewQuery Query;            // category Game Snapshot, image 1
    std::shared_ptr<const PreviewSearchTables> Tables;
    QSize Cell;                    // the picture area of the cell
    bool KeepProportions = true;
    QSize MostShown;               // the screens' size: a larger picture is decoded down to it first
};

struct ThumbnailResult {
    int Item = -1;
    quint64 Generation = 0;
    bool Found = false;            // a picture file or entry exists for the game
    QString Key;                   // the cache key of the finished thumbnail
    QImage Image;                  // RGB32, already scaled; null when nothing could be read
    QString FileName;              // the picture's file, or its entry's name in an archive
    bool FromArchive = false;      // read out of an archive: there is no file of its own to delete
    bool FromParent = false;       // the parent's snapshot, which the parent and its clones use
    // Found but not shown, as the panels tell it: damaged (its data, or its archive's entry, could
    // not be read) or too large (PictureSize has more pixels than a picture may have).
    bool Damaged = false;
    bool TooLarge = false;
    QSize PictureSize;
    QString FailedName;            // the picture as the user is told of it
};

// The cache key of a thumbnail of one picture for one cell.
QString ThumbnailCacheKey(const PreviewLocation &where, QSize cell, bool keepProportions);

// Finds the game's snapshot, reads and decodes it and scales it to the cell; runs on a worker.
// A thumbnail made before is taken from the cache while its file is unchanged on disk.
ThumbnailResult RenderThumbnail(const ThumbnailRequest &request, PictureCache &cache);

// The thumbnail workers of the games list: requests wait in a queue served by a few worker
// threads; finished thumbnails are handed back on the owner's thread. Flushing drops every
// queued request and every result not yet delivered (the list is about to change);
// DropQueued only gives back the requests that have not started (the user scrolled on).
class ThumbnailQueue : public QObject {
    Q_OBJECT
public:
    using Work = std::function<ThumbnailResult(const ThumbnailRequest &)>;
    explicit ThumbnailQueue(PictureCache &cache, QObject *parent = nullptr, Work work = {});
    ~ThumbnailQueue() override;

    void Submit(ThumbnailRequest request);
    void Flush();
    std::vector<int> DropQueued();
    qsizetype Queued() const;
    quint64 Generation() const { return generation_.load(); }
    void WaitForWorkers() { pool_.waitForDone(); }
    PictureCache &Cache() { return cache_; }

Q_SIGNALS:
    void Delivered(const ThumbnailResult &result);

private:
    void Drain();

    PictureCache &cache_;
    Work work_;
    QThreadPool pool_;
    mutable std::mutex lock_;
    std::deque<ThumbnailRequest> queue_;
    int draining_ = 0;
    std::atomic<quint64> generation_{1};
};

// Where the overlay icons of a thumbnail cell go. Sizes are the icons' pixel sizes.
struct ThumbnailOverlaySettings {
    bool SystemVisible = true;
    int SystemSize = 32;       // 24, 32, 48 or 68
    bool MediaVisible = true;
    int MediaSize = 24;        // 24, 32 or 48; also the game, favorite and special icons
    bool GameVisible = true;
    bool FavoriteVisible = true;
    bool SpecialVisible = true;
    bool LeftAlign = true;
    bool AnyVisible() const { return SystemVisible || MediaVisible || GameVisible || FavoriteVisible || SpecialVisible; }
};
// The sizes of the size steps of the settings window: system 0..3, media 0..2 (0 when outside).
int ThumbnailSystemIconPixels(int step);
int ThumbnailMediaIconPixels(int step);
struct ThumbnailOverlayPlaces {
    QPoint System, Media, Game, Favorite, Special;   // offsets from the cell's top-left corner
};
// From the top-left (LeftAlign) or the top-right corner: the system icon, then the media, game
// (arcade only), favorite and special icons below it while they fit in the cell's height, else
// in a new column beside it.
ThumbnailOverlayPlaces PlaceThumbnailOverlays(const ThumbnailOverlaySettings &settings, QSize cell, bool arcade);

// The picture area of a thumbnail cell: the cell less a 4-pixel margin, and less a caption line
// when titles are shown.
QSize ThumbnailPictureArea(QSize cell, int lineHeight, bool showTitle);
// The size of the icon drawn in a cell without thumbnail: below 68 pixels in either direction
// of the picture area 48, below 128 68, else 128.
int ThumbnailImageListSize(QSize area);
