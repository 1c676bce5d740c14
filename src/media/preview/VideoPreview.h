#pragma once

#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <mutex>

// The places a game's video clip is looked for, already made absolute, each ending in "/".
struct VideoSearchPlaces {
    QString VideoFolder;            // the system's own video folder (may be empty)
    bool MameLike = false;          // MAME and HBMAME: the snapshot folder list and the emulator's folder
    bool Arcade = true;
    QStringList SnapshotFolders;    // MAME-like: every Game Snapshot folder; others: at most one
    QString EmulatorFolder;         // the emulator's folder (arcade only)
};

// Sorted listings of the folders searched for videos. Each comes from the program's one folder
// listing (FindInFolder's), which is read again whenever the folder's modification time changes
// and whenever a writer of the program says the folder changed, so that a clip added while the
// program runs is found at the next look. Safe to share.
class VideoFolderCache {
public:
    // The first entry (files only, sorted without regard to case) named `name` + "." + any
    // extension, compared without regard to case and without wildcards; the extensions in
    // `skipExtensions` (lower case, without the dot) are passed over. Empty when none.
    QString FindEntry(const QString &folder, const QString &name, const QStringList &skipExtensions = {});
    void Clear();

private:
    struct Listing {
        QHash<QString, QString> Source;   // the shared listing these names were sorted from
        QStringList Names;                // its files, sorted case-insensitively
        QStringList Folded;               // the same names in lower case
    };
    std::mutex lock_;
    QHash<QString, Listing> listings_;
};

// The video of a game: its own name in every place of a step before its parent's (only with
// parentVideo and a parent). `softwareList` puts "<list>/" before the name and adds the
// "videosnaps_sl" places. The full path, or empty.
QString FindVideoSnap(const VideoSearchPlaces &places, const QString &name, const QString &parent,
                      const QString &softwareList, bool parentVideo, VideoFolderCache &cache);

// The player that runs when the user has set none: mpv from the PATH (empty when missing).
QString DefaultMediaPlayer();
// Whether the player draws the clip into a window the program gives it: mpv, unless the user's
// parameters choose a video output that opens a window of its own (SDL, a terminal's) or none
// at all. The other players always open their own.
bool VideoPlayerDrawsIntoWindow(const QString &player, const QString &parameters);
// The player's argument vector for one file: the user's template split into arguments with
// "%1" filled in as one argument. A player that draws into a given window
// (VideoPlayerDrawsIntoWindow) is given the window id, with an output that can.
QStringList VideoPlayerArguments(const QString &player, const QString &parameters, const QString &file,
                                 quint64 windowId, bool dummy);

// One running media player at a time, a child process of the program. Stop ends it by its
// process id; a player that ends by itself is told through Finished.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    explicit VideoPlayer(QObject *parent = nullptr);
    ~VideoPlayer() override;

    // Stops a running player first. False (with the reason) when the player cannot be started.
    bool Play(const QString &program, const QStringList &arguments, QString *error = nullptr);
    void Stop();
    bool Playing() const;
    qint64 ProcessId() const;

Q_SIGNALS:
    void Finished(int exitCode);

private:
    QProcess *process_ = nullptr;
};
