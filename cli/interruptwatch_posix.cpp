/*
 * Catches SIGINT and SIGTERM with a handler that sets a flag and puts the signal's default action
 * back. A count of live watches leaves both to the outermost one.
 */
#include "interruptwatch.h"

#include <csignal>

namespace tk::cli {

namespace {

volatile std::sig_atomic_t g_raised = 0;
// Watches may nest; the outermost one installs and restores the handlers.
int g_watches = 0;
void (*g_previousInt)(int) = SIG_DFL;
void (*g_previousTerm)(int) = SIG_DFL;

extern "C" void onSignal(int signal)
{
    g_raised = 1;
    std::signal(signal, SIG_DFL);
}

} // namespace

InterruptWatch::InterruptWatch()
{
    if (g_watches++ > 0)
        return;
    // Cleared before the handlers go in, so a signal right after that is not wiped.
    g_raised = 0;
    g_previousInt = std::signal(SIGINT, onSignal);
    g_previousTerm = std::signal(SIGTERM, onSignal);
}

InterruptWatch::~InterruptWatch()
{
    if (--g_watches > 0)
        return;
    std::signal(SIGINT, g_previousInt);
    std::signal(SIGTERM, g_previousTerm);
}

bool InterruptWatch::raised()
{
    return g_raised != 0;
}

} // namespace tk::cli
