#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

// A game's size is the sum of its ROM sizes from the emulator's output: a size that is negative
// counts as nothing, and the sum stops at the largest number instead of wrapping into a negative.
inline qint64 AddRomSize(qint64 total, qint64 size)
{
    if (size <= 0)
        return total;
    qint64 sum;
    return __builtin_add_overflow(total, size, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

// How a games-list reader reports its progress: the status window's message line, and its
// progress bar (which also gives the window a chance to stay alive between lines).
struct ListCreationProgress {
    std::function<void(const QString &message)> Message;
    std::function<void(qint64 done, qint64 total)> Progress;

    void ShowMessage(const QString &message) const
    {
        if (Message)
            Message(message);
    }
    void ShowProgress(qint64 done, qint64 total) const
    {
        if (Progress)
            Progress(done, total);
    }
};

// A message for the program's message box, built by the logic and shown by the window.
struct ListCreationMessage {
    enum Kind { Error, Warning, Information };
    Kind Icon = Error;
    QString Caption;
    QString Heading;
    QString Text;
    QString Highlight;   // the path or name shown highlighted inside Text ("%1" marks its place)

    QString FullText() const { return Highlight.isEmpty() ? Text : Text.arg(Highlight); }
};

// What the MAME list readers need to know about the emulator they read.
struct MameListReaderSettings {
    int ArcadeSystem = 1;        // MAME or HBMAME
    int Version = -1;            // the build number after "0.", -1 when unknown
    QString Title;               // the emulator's long title
    QString EmulatorVersion;     // the version text written into the list's [info_file]
    bool AddDeviceSetsWithNoRoms = false;
    QString OutputFolder;        // the list files are written here (ends with "/")
    QString ListFolder;          // where they will be in use, for messages (ends with "/")
    // The slot and media lists ("_listslots.txt", "_listmedia.txt") are made from the output too.
    bool SlotsAndMediaFromListXml = false;
    // Set while the emulator still writes the output: the reading follows the growing file and
    // asks this (which may wait a little) at its end; true while the writer runs.
    std::function<bool()> OutputStillWritten;
    // Called once every machine has been read, with the software-list names the finished read
    // will hand back (sorted, no duplicates): work that needs only those names may start while
    // the machines are finished.
    std::function<void(const QStringList &names)> SoftwareListNamesKnown;
};

// What a MAME list reader hands back.
struct MameListReaderResult {
    bool Ok = false;                        // false: nothing usable was read, nothing written
    QList<ListCreationMessage> Messages;    // to show in this order
    QStringList SoftwareListNames;          // sorted, no duplicates (-listxml only)
    int MachineCount = 0;                   // machines written to the games list
    bool RomsListWritten = false;
};
