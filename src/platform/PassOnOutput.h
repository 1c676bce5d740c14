#pragma once

#include <QByteArrayView>

// This program's own standard output (1) and error output (2) may go anywhere: a terminal, a pipe
// nobody reads (a desktop's launcher), a reader that has gone, nowhere at all. No write to them
// ever makes a thread of the program wait.

// At the very start, before anything opens a file: a standard descriptor (0, 1 or 2) that the
// program was started without is opened on /dev/null. Otherwise the next file, socket or window
// system connection the program opens takes its number, and what is written to the program's
// output ends up inside it.
void OpenClosedStandardDescriptors();

// Passes bytes on to this program's output 1 or 2 without making the caller wait: a thread of its
// own writes them as the output takes them. What a closed output refuses is dropped, and so is
// what does not fit a megabyte of backlog while the output takes nothing.
void PassOnToOwnOutput(int fd, QByteArrayView bytes);

// Qt's messages (its warnings and the program's own) go to the error output the same way, behind
// what is passed on already; a fatal one is written at once, as far as the output takes it.
void InstallOwnMessageHandler();

// At the program's end: gives the thread that writes the outputs up to limitMs to write what still
// waits for them (the last warnings), returning as soon as nothing waits. What an output does not
// take by then is dropped with the program.
void WriteOutWhatWaits(int limitMs);
