/*
 * Carries signals into the event loop through a pipe: onSignal() writes a byte, and a notifier on
 * the read end drains it and emits exitRequested(). A second notifier does the same for the end of
 * standard input. The pipe is global because a signal handler is given no object.
 */
#include "exitwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // write() may change errno under the code that the signal interrupted.
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void ExitWatch::keepStdinOccupied()
{
    if (::fcntl(0, F_GETFD) < 0)
        ::open("/dev/null", O_RDONLY); // takes the lowest free descriptor: 0
}

ExitWatch::ExitWatch(bool watchStdin, QObject *parent)
    : QObject(parent)
{
    // Non-blocking, so the drain loop ends on an empty pipe and a full one cannot stall the
    // handler.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_signals = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_signals, &QSocketNotifier::activated, this, [this] {
            char drain[16];
            while (::read(g_pipe[0], drain, sizeof drain) > 0) {
            }
            emit exitRequested();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(s, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);

    if (watchStdin) {
        m_stdin = new QSocketNotifier(0, QSocketNotifier::Read, this);
        connect(m_stdin, &QSocketNotifier::activated, this, [this] {
            char buffer[4096];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                // End of file stays readable, so the notifier would keep firing.
                m_stdin->setEnabled(false);
                emit exitRequested();
            }
        });
    }
}

ExitWatch::~ExitWatch()
{
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::signal(s, SIG_DFL);
}
