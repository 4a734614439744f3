/*
 * Moves integers between typed text and block bytes: ParseInteger gives the bit pattern that
 * WriteField stores, SignExtend makes a signed value of what ReadField returns, and IntegerProblem
 * words a refusal.
 */
#include "config/fieldcodec.h"

#include <QCoreApplication>

namespace tk {

quint64 ReadField(const QByteArray &block, int offset, int size)
{
    quint64 v = 0;
    // Starts at the last, highest byte, so the bytes 34 12 read as 0x1234.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(block.at(offset + i));
    return v;
}

void WriteField(QByteArray &block, int offset, int size, quint64 value)
{
    for (int i = 0; i < size; ++i)
        block[offset + i] = char((value >> (8 * i)) & 0xFF);
}

qint64 SignExtend(quint64 raw, int size)
{
    if (size >= 8)
        return qint64(raw);
    // Moves the field's sign bit up to bit 63, so that the right shift copies it down: a one-byte
    // 0xFF shifts by 56 and gives -1.
    const int shift = 64 - 8 * size;
    return qint64(raw << shift) >> shift;
}

std::optional<quint64> ParseInteger(const QString &text, int size, Sign sign)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('-'))) {
        const qlonglong v = t.toLongLong(&ok);
        const qlonglong min = size >= 8 ? LLONG_MIN : -(qlonglong(1) << (8 * size - 1));
        if (!ok || v < min || sign == Sign::Unsigned)
            return std::nullopt;
        // Keeps only the field's own bytes: -1 in two bytes becomes 0xFFFF.
        return quint64(v) & (size >= 8 ? ~quint64(0) : (quint64(1) << (8 * size)) - 1);
    }
    const qulonglong v = t.toULongLong(&ok);
    const quint64 max = size >= 8              ? ~quint64(0)
                        : sign == Sign::Signed ? (quint64(1) << (8 * size - 1)) - 1
                                               : (quint64(1) << (8 * size)) - 1;
    if (!ok || v > max)
        return std::nullopt;
    return v;
}

QString NotANumberMessage(const QString &caption)
{
    return QCoreApplication::translate("FieldCodec", "Значение поля \"%1\" не является числом!")
        .arg(caption.trimmed());
}

QString OutOfRangeMessage(const QString &caption)
{
    return QCoreApplication::translate("FieldCodec", "Значение поля \"%1\" не помещается в поле!")
        .arg(caption.trimmed());
}

QString IntegerProblem(const QString &text, const QString &caption)
{
    // Text that parses at 64 bits was refused for its size or sign: 300 in a one-byte field is out
    // of range, while "12a" is not a number.
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    if (!ok)
        text.trimmed().toULongLong(&ok);
    return ok ? OutOfRangeMessage(caption) : NotANumberMessage(caption);
}

} // namespace tk
