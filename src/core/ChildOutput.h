#pragma once

#include "platform/ChildProcesses.h"

#include <QByteArray>

#include <memory>

// A child's standard output and error output through pipes of this program's own. They are read
// for as long as any process holds their other end, after the child itself has ended too: a
// launcher script's emulator goes on writing after the launcher ended, and must not die of SIGPIPE
// because nobody reads any more. What comes is passed on to this program's own output as it comes
// (never making the program wait); the end of the error output is kept for reports.
class ChildOutput {
public:
    struct Channels {
        bool Output = false;          // read the standard output
        bool Error = false;           // read the error output
        bool ErrorToOutput = false;   // the error output goes into the standard output's pipe
    };
    // Null when the system gives no pipes.
    static std::shared_ptr<ChildOutput> Open(Channels channels);
    ~ChildOutput();
    ChildOutput(const ChildOutput &) = delete;
    ChildOutput &operator=(const ChildOutput &) = delete;

    // The ends to give the child (RunInGroupOfItsOwn).
    ChildOutputEnds ChildEnds() const;
    // Once the child has started (or failed to): this program's copies of the child's ends are
    // closed, and the pipes are read from now on, on this thread's event loop (at most
    // ReadPassBytes of each at a turn), until every process holding them has ended or closed them.
    void ChildStarted();
    // Takes what the pipes hold at this moment (what an ended child wrote before it ended).
    void ReadNow();
    // The end of the error output (at most ErrorKept bytes, beginning at a line's start when it was cut).
    QByteArray ErrorEnd() const;

    static constexpr qsizetype ErrorKept = 4096;
    // The most one turn of the event loop reads of a pipe: a run that writes faster than it is
    // read never holds the window thread, and the rest comes at the next turns.
    static constexpr qsizetype ReadPassBytes = 256 * 1024;
    struct Pipe;

private:
    ChildOutput() = default;
    void Read(Pipe &pipe, qsizetype most);
    void Finish(Pipe &pipe);
    std::unique_ptr<Pipe> output_;
    std::unique_ptr<Pipe> error_;
    bool errorToOutput_ = false;
    QByteArray errorEnd_;
    bool errorCut_ = false;
    std::weak_ptr<ChildOutput> self_;
};
