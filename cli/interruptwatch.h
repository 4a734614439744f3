#pragma once

namespace tk::cli {

// While one lives, Ctrl-C (and SIGTERM on POSIX systems, Ctrl-Break on
// Windows) only raises a flag that the command's waits look at, so the
// command drops its link as usual before it ends. A second one ends the
// process at once.
class InterruptWatch
{
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    static bool raised();
};

} // namespace tk::cli
