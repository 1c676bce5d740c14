#pragma once

#include <QCache>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <optional>

// Icon files decoded on worker threads and kept by file and size, for lists that show a picture
// per row: a row asks when it is painted, gets its picture at once when it is known, or nothing
// yet and a Ready signal once the worker has read it.
class IconFileCache : public QObject {
    Q_OBJECT
public:
    explicit IconFileCache(QObject *parent = nullptr, int maxEntries = 20000);
    ~IconFileCache() override;

    // The icon of the file at size: nullopt while it is being read (a read is started), a null
    // icon when the file holds no picture.
    std::optional<QIcon> Find(const QString &path, int size);
    // Forgets every picture (the files may have changed); reads under way are dropped.
    void Clear();
    // Forgets one file's pictures.
    void Forget(const QString &path);

Q_SIGNALS:
    void Ready(const QString &path);

private:
    void Arrived(int generation, const QString &key, const QString &path, const QImage &image);

    QThreadPool pool_;
    QCache<QString, QIcon> icons_;
    QSet<QString> pending_;
    int generation_ = 0;
};
