#pragma once

#include "config/fieldrow.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

// Little-endian field of 1..8 bytes.
quint64 ReadField(const QByteArray &block, int offset, int size);
void WriteField(QByteArray &block, int offset, int size, quint64 value);
// The field's bytes as a signed number (two's complement of its width).
qint64 SignExtend(quint64 raw, int size);
// A decimal integer that a field of `size` bytes can hold: 0 up to its
// largest value unsigned, its signed range for signed fields. None for
// anything else.
std::optional<quint64> ParseInteger(const QString &text, int size, Sign sign);
QString NotANumberMessage(const QString &caption);
QString OutOfRangeMessage(const QString &caption);
// The message for a text ParseInteger refused.
QString IntegerProblem(const QString &text, const QString &caption);

} // namespace tk
