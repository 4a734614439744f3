#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

// Little-endian unsigned field of 1..4 bytes.
quint32 ReadField(const QByteArray &block, int offset, int size);
void WriteField(QByteArray &block, int offset, int size, quint32 value);
// A decimal integer as the encoder takes it; none for text that is not one.
std::optional<quint32> ParseInteger(const QString &text);
QString NotANumberMessage(const QString &caption);

} // namespace tk
