#include "dialogue/deviceidentity.h"

#include "common/cp1251.h"

namespace tk {

QString ReadZeroTerminated(QByteArrayView bytes, int offset, int maxLength)
{
    if (offset < 0 || offset >= bytes.size())
        return {};
    const QByteArrayView rest =
        bytes.sliced(offset).first(qMin<qsizetype>(maxLength, bytes.size() - offset));
    return FromCp1251Field(rest);
}

std::uint32_t ReadU32(QByteArrayView bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

DeviceIdentity DeviceIdentity::decode(QByteArrayView body)
{
    DeviceIdentity id;
    id.type = ReadZeroTerminated(body, 0, MaxText);
    id.identifier = ReadU32(body, 4);
    id.hardware = ReadZeroTerminated(body, 8, MaxText);
    id.terminalFirmware = ReadZeroTerminated(body, 16, MaxText);
    id.gnssFirmware = ReadZeroTerminated(body, 36, MaxText);
    id.gsmFirmware = ReadZeroTerminated(body, 52, MaxText);
    id.imei = ReadZeroTerminated(body, 68, MaxText);
    id.mileage = ReadU32(body, 84);
    return id;
}

static QString fitted(const QString &text, int field)
{
    return text.size() > field ? QStringLiteral("err") : text;
}

QStringList DeviceIdentity::labelTexts() const
{
    return {fitted(type, 4),          QString::number(identifier),
            fitted(hardware, 8),      fitted(terminalFirmware, 20),
            fitted(gnssFirmware, 16), fitted(gsmFirmware, 16),
            fitted(imei, 16),         QString::number(mileage)};
}

} // namespace tk
