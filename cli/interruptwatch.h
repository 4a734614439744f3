#pragma once

#include <csignal>

namespace tk::cli {

// While one lives, Ctrl-C (SIGINT) and SIGTERM only raise a flag that the
// command's waits look at, so the command drops its link as usual before it
// ends. A second signal of the same kind ends the process at once.
class InterruptWatch
{
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    static bool raised();

private:
    void (*m_previousInt)(int);
    void (*m_previousTerm)(int);
};

} // namespace tk::cli
