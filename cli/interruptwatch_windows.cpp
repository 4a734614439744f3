#include "interruptwatch.h"

#include "common/windowscore.h"

#include <atomic>

namespace tk::cli {

namespace {

// The console calls the handler on a thread of its own.
std::atomic<bool> g_raised{false};
// Watches may nest; the outermost one adds and removes the handler.
int g_watches = 0;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    // FALSE hands a second one to the default handler, which ends the process.
    return g_raised.exchange(true) ? FALSE : TRUE;
}

} // namespace

InterruptWatch::InterruptWatch()
{
    if (g_watches++ > 0)
        return;
    g_raised = false;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch()
{
    if (--g_watches > 0)
        return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

bool InterruptWatch::raised()
{
    return g_raised;
}

} // namespace tk::cli
