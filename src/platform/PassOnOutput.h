#pragma once

#include <QByteArrayView>

// Passes bytes on to this program's own standard output (1) or error output (2) without making the
// caller wait, whatever that output is: a thread of its own writes them. What a closed output
// refuses is dropped, and so is what does not fit a megabyte of backlog while the output takes
// nothing (a pipe nobody reads), so that neither the program nor its window ever stalls on it.
void PassOnToOwnOutput(int fd, QByteArrayView bytes);
