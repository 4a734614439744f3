#pragma once

#include <QByteArrayView>
#include <QString>

// The -v line per frame: direction, the first bytes in hex and the length.
void SetTraceEnabled(bool on);
bool TraceEnabled();
void TraceFrame(const char *direction, QByteArrayView payload);
void TraceText(const QString &line);
// Always shown: things the engineer must know (a state file that was unusable).
void Warn(const QString &line);
