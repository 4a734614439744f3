#include "config/fieldcodec.h"

namespace tk {

quint32 ReadField(const QByteArray &block, int offset, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(block.at(offset + i));
    return v;
}

void WriteField(QByteArray &block, int offset, int size, quint32 value)
{
    for (int i = 0; i < size; ++i)
        block[offset + i] = char((value >> (8 * i)) & 0xFF);
}

std::optional<quint32> ParseInteger(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT_MIN || v > qlonglong(UINT_MAX))
        return std::nullopt;
    return quint32(v);
}

QString NotANumberMessage(const QString &caption)
{
    return QStringLiteral("Значение поля \"%1\" не является числом!").arg(caption.trimmed());
}

} // namespace tk
