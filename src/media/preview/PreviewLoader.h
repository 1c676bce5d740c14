#pragma once

#include "media/preview/PreviewSearch.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

// How a picture is fitted into its panel.
struct PictureFit {
    bool Stretch = true;
    bool DisableAspectRatio = false;
    bool LargerOnly = false;
    bool Smooth = true;   // the "Off" resampler draws the nearest pixels
    bool operator==(const PictureFit &) const = default;
};
// Where a picture of that size is drawn inside the area: its own size, centred ("Stretch" off,
// or a smaller picture with "Stretch Larger Images Only"), the whole area ("Disable Aspect
// Ratio"), or fitted keeping its aspect ratio and centred.
QRect FitPictureRect(QSize picture, QSize area, const PictureFit &fit);

// Decoded pictures by file or archive entry, bounded by their size in memory, shared by the
// panels' workers.
class PictureCache {
public:
    explicit PictureCache(qsizetype maxKiB = 48 * 1024) : cache_(maxKiB) {}
    std::optional<QImage> Find(const QString &key) const;
    void Insert(const QString &key, const QImage &image);
    qsizetype UsedKiB() const;
    void Clear();

private:
    mutable std::mutex lock_;
    QCache<QString, QImage> cache_;
};

struct PreviewTask {
    int Panel = 1;                 // 1..4
    quint64 Generation = 0;        // set by the loader
    PreviewQuery Query;
    std::shared_ptr<const PreviewSearchTables> Tables;
    QString ShownKey;              // the picture the panel shows now (not decoded again)
    QString PlaceholderFile;       // shown for image 1 when nothing is found
    QSize TargetSize;              // the panel's size: the picture is scaled for it here
    PictureFit Fit;
};

struct PreviewResult {
    int Panel = 1;
    quint64 Generation = 0;
    int ImageNumber = 1;
    PreviewLocation Location;
    bool Unchanged = false;        // the panel shows this picture already
    bool Placeholder = false;      // Image is the missing-image picture
    bool DecodeFailed = false;     // the found picture is damaged; FailedName names it
    QString FailedName;
    QImage Image;                  // the picture at its own size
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
    // Waits until every running load has ended (results still arrive as queued calls).
    void WaitForWorkers() { pool_.waitForDone(); }

Q_SIGNALS:
    void ResultReady(const PreviewResult &result);

private:
    void Start(const PreviewTask &task);
    void Finished(const PreviewResult &result);

    Work work_;
    PictureCache cache_;
    QThreadPool pool_;
    std::array<quint64, 5> generation_{};
    std::array<bool, 5> running_{};
    std::array<std::optional<PreviewTask>, 5> waiting_;
};
