#pragma once

#include <QtGlobal>

// Where the terminal's line delivers what it sends: the pty, or the tool
// itself when the terminal runs in the tool's process.
class LineSink
{
public:
    virtual ~LineSink() = default;
    // Takes what it can now and returns the count taken; after a 0 the owner
    // calls OutputLine::resume() once it can take more.
    virtual qint64 writeSome(const char *data, qint64 count) = 0;
};
