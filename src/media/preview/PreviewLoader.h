#pragma once

#include "media/preview/PreviewSearch.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// How a picture is fitted into its panel.
struct PictureFit {
    bool Stretch = true;
    bool DisableAspectRatio = false;
    bool LargerOnly = false;
    int Resampler = 2;    // PictureResampler: the cosine kernel unless the menu says otherwise
    bool operator==(const PictureFit &) const = default;
};
class ThumbnailQueue;

// Where a picture of that size is drawn inside the area: its own size, centred ("Stretch" off,
// or a smaller picture with "Stretch Larger Images Only"), the whole area ("Disable Aspect
// Ratio"), or fitted keeping its aspect ratio and centred.
QRect FitPictureRect(QSize picture, QSize area, const PictureFit &fit);

// A file's size and modification time when it was read: a picture whose file has changed since
// is read again.
struct PictureStamp {
    qint64 Size = -1;
    qint64 Time = -1;
    bool operator==(const PictureStamp &) const = default;
};
// The stamp of a picture file, or of the archive that holds the entry; Size -1 when it is missing.
PictureStamp PictureStampOf(const PreviewLocation &where);
PictureStamp FileStampOf(const QString &path);

// Decoded pictures by file or archive entry, bounded by their size in memory, shared by the
// panels' and the thumbnails' workers. Each entry keeps the stamp of its file: a lookup with
// another stamp misses and drops the entry.
class PictureCache {
public:
    explicit PictureCache(qsizetype maxKiB = 96 * 1024) : cache_(maxKiB) {}
    std::optional<QImage> Find(const QString &key, const PictureStamp &stamp) const;
    void Insert(const QString &key, const QImage &image, const PictureStamp &stamp);
    // Without checking the file: for drawing a thumbnail already made on this run.
    std::optional<QImage> Peek(const QString &key) const;
    qsizetype UsedKiB() const;
    void Clear();

private:
    struct Entry {
        QImage Image;
        PictureStamp Stamp;
    };
    mutable std::mutex lock_;
    mutable QCache<QString, Entry> cache_;
};

struct PreviewTask {
    int Panel = 1;                 // 1..4
    quint64 Generation = 0;        // set by the loader
    PreviewQuery Query;
    std::shared_ptr<const PreviewSearchTables> Tables;
    QString ShownKey;              // the picture the panel shows now (not decoded again unless changed)
    QStringList PlaceholderFiles;  // shown for image 1 when nothing is found: the first that shows
    QSize TargetSize;              // the panel's size: the picture is scaled for it here
    QSize MostShown;               // the largest the panel may grow (the screens' size): a larger
                                   // picture is decoded down to it while it is stretched to fit
    PictureFit Fit;
};

struct PreviewResult {
    int Panel = 1;
    quint64 Generation = 0;
    int ImageNumber = 1;
    PreviewLocation Location;
    QString ShownKey;              // the found picture with its file's stamp, for the next ShownKey
    bool Unchanged = false;        // the panel shows this picture already
    bool Placeholder = false;      // Image is the missing-image picture
    bool DecodeFailed = false;     // the found picture is damaged or too large; FailedName names it
    bool TooLarge = false;         // it has more pixels than a picture may have
    QString FailedName;
    QImage Image;                  // the picture at its own size, or at most MostShown
    QSize PictureSize;             // the found picture's own size
    QImage Scaled;                 // the picture fitted to TargetSize (may be null)
    QString TypeText;              // "PNG", "JPG" ...
};

// Finds, reads, decodes and scales one panel's picture; runs on a worker thread.
PreviewResult RunPreviewTask(const PreviewTask &task, PictureCache &cache);

// Starts the panels' loads on worker threads, at most one running per panel: a request for a
// panel that is still loading waits, replacing any older waiting one, and the running load's
// result is dropped when it arrives. Only the newest request's result is handed on.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    using Work = std::function<PreviewResult(const PreviewTask &)>;
    explicit PreviewLoader(QObject *parent = nullptr, Work work = {});
    ~PreviewLoader() override;

    // threaded false: the load runs at once on this thread.
    void Request(PreviewTask task, bool threaded);
    // The panel's running load, if any, is dropped when it ends; nothing is waiting any more.
    void Cancel(int panel);
    bool Loading(int panel) const { return panel >= 1 && panel <= 4 && running_[size_t(panel)]; }
    bool AnyLoading() const;
    PictureCache &Cache() { return cache_; }
    // The thumbnail workers of the games list, sharing this loader's picture cache; they end
    // with the loader, before its cache.
    ThumbnailQueue *Thumbnails();
    // Waits until every running load has ended (results still arrive as queued calls).
    void WaitForWorkers() { pool_.waitForDone(); }

Q_SIGNALS:
    void ResultReady(const PreviewResult &result);

private:
    void Start(const PreviewTask &task);
    void Finished(const PreviewResult &result);

    Work work_;
    PictureCache cache_;
    std::unique_ptr<ThumbnailQueue> thumbnails_;
    QThreadPool pool_;
    std::array<quint64, 5> generation_{};
    std::array<bool, 5> running_{};
    std::array<std::optional<PreviewTask>, 5> waiting_;
};
