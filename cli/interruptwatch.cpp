/*
 * Turns SIGINT and SIGTERM into a flag while a watch lives. The handler puts the default action
 * back, so the same signal coming again ends the process.
 */
#include "interruptwatch.h"

namespace tk::cli {

namespace {

volatile std::sig_atomic_t g_raised = 0;

extern "C" void onSignal(int signal)
{
    g_raised = 1;
    std::signal(signal, SIG_DFL);
}

} // namespace

InterruptWatch::InterruptWatch()
{
    g_raised = 0;
    m_previousInt = std::signal(SIGINT, onSignal);
    m_previousTerm = std::signal(SIGTERM, onSignal);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, m_previousInt);
    std::signal(SIGTERM, m_previousTerm);
}

bool InterruptWatch::raised()
{
    return g_raised != 0;
}

} // namespace tk::cli
