#include "trace.h"

#include <cstdio>

namespace {
bool g_trace = false;
}

void SetTraceEnabled(bool on)
{
    g_trace = on;
}

bool TraceEnabled()
{
    return g_trace;
}

void TraceFrame(const char *direction, QByteArrayView payload)
{
    if (!g_trace)
        return;
    constexpr qsizetype Shown = 12;
    const QByteArray head = payload.first(qMin(payload.size(), Shown)).toByteArray().toHex(' ');
    std::fprintf(stderr, "%s %s%s [%lld]\n", direction, head.constData(),
                 payload.size() > Shown ? " .." : "", static_cast<long long>(payload.size()));
}

void TraceText(const QString &line)
{
    if (g_trace)
        std::fprintf(stderr, "%s\n", qPrintable(line));
}

void Warn(const QString &line)
{
    std::fprintf(stderr, "tk4816-sim: %s\n", qPrintable(line));
}
