/*
 * Decodes the device information body from fixed offsets into texts and numbers, then offers them
 * as label texts or JSON. Both readers check their bounds, so a short body yields empty texts and
 * zeros. json() builds on labelTexts(), whose order therefore decides which name each value gets.
 */
#include "dialogue/deviceidentity.h"

#include "common/cp1251.h"
#include "config/controltext.h"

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
    // Least significant byte first: 01 02 00 00 gives 0x0201, 513. The cast keeps a byte above
    // 0x7F from sign-extending over the higher bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

// Each text ends at its first zero byte or at its field's end, never in the
// next field: a type of four characters stays "4816".
DeviceIdentity DeviceIdentity::decode(QByteArrayView body)
{
    DeviceIdentity id;
    id.type = ReadZeroTerminated(body, 0, 4);
    id.identifier = ReadU32(body, 4);
    id.hardware = ReadZeroTerminated(body, 8, 8);
    id.terminalFirmware = ReadZeroTerminated(body, 16, 20);
    id.gnssFirmware = ReadZeroTerminated(body, 36, 16);
    id.gsmFirmware = ReadZeroTerminated(body, 52, 16);
    id.imei = ReadZeroTerminated(body, 68, 16);
    id.mileage = ReadU32(body, 84);
    return id;
}

QStringList DeviceIdentity::labelTexts() const
{
    return {
        type, QString::number(identifier), hardware, terminalFirmware, gnssFirmware, gsmFirmware,
        imei, QString::number(mileage)};
}

QString DeviceIdentity::json() const
{
    const QStringList texts = labelTexts();
    QList<std::pair<QString, QString>> members;
    // Pairs names and texts by index, stopping at the shorter list.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(std::size(LabelNames)); ++i)
        members.append({QLatin1String(LabelNames[i]), JsonString(texts[i])});
    return JsonObject(members);
}

} // namespace tk
