/*
 * Prints diagnostics to stderr: frames and texts only while the trace is on, warnings regardless.
 */
#include "trace.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {
bool g_trace = false;
QElapsedTimer g_since; // the trace's times: ms since it was switched on

long long traceMs()
{
    // Only called behind the g_trace check, since the timer has no meaningful reading before its
    // first start.
    return static_cast<long long>(g_since.elapsed());
}
} // namespace

void SetTraceEnabled(bool on)
{
    g_trace = on;
    if (on)
        g_since.start();
}

bool TraceEnabled()
{
    return g_trace;
}

void TraceFrame(const char *direction, QByteArrayView payload)
{
    if (!g_trace)
        return;
    // A 20-byte payload prints 12 bytes, then " .." and [20].
    constexpr qsizetype Shown = 12;
    const QByteArray head = payload.first(qMin(payload.size(), Shown)).toByteArray().toHex(' ');
    std::fprintf(stderr, "%6lld %s %s%s [%lld]\n", traceMs(), direction, head.constData(),
                 payload.size() > Shown ? " .." : "", static_cast<long long>(payload.size()));
}

void TraceText(const QString &line)
{
    if (g_trace)
        std::fprintf(stderr, "%6lld %s\n", traceMs(), qPrintable(line));
}

void Warn(const QString &line)
{
    std::fprintf(stderr, "tk4816-sim: %s\n", qPrintable(line));
}
