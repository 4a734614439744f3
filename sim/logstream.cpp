/*
 * Writes one diagnostic line from a telemetry payload built for the same moment, so the text
 * reports the bytes found at fixed payload offsets. Position and speed are the exception and come
 * from the vehicle model. The offsets have to follow the layout TelemetryPayload produces.
 */
#include "logstream.h"

#include "common/cp1251.h"
#include "telemetry.h"
#include "vehiclemodel.h"

#include <QDateTime>
#include <QString>

QByteArray LogLine(std::uint32_t now, int n, const TelemetryConditions &conditions)
{
    const VehicleState v = VehicleAt(now);
    const QByteArray t = TelemetryPayload(now, conditions);
    // Going through an unsigned byte matters where char is signed: 0xC8 has to read as 200, not
    // -56.
    const auto u8 = [&t](int at) { return static_cast<int>(static_cast<std::uint8_t>(t[at])); };
    // Low byte first: 0x10 followed by 0x27 gives 0x2710, which is 10000.
    const auto u16 = [&u8](int at) { return u8(at) | u8(at + 1) << 8; };
    const QString stamp =
        QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(QStringLiteral("hh:mm:ss"));

    QString text;
    // The line number alone picks the subsystem, so six consecutive lines from 0 up cover each
    // once.
    switch (n % 6) {
    case 0:
        text = u8(38) == 0
                   ? QStringLiteral("GNSS: нет решения, поиск спутников")
                   : QStringLiteral("GNSS: решение %1, GPS %2, ГЛОНАСС %3, %4 N %5 E, %6 км/ч")
                         .arg(u8(38) == 6 ? QStringLiteral("DR") : QStringLiteral("3D"))
                         .arg(u8(27))
                         .arg(u8(28))
                         .arg(v.latitude, 0, 'f', 5)
                         .arg(v.longitude, 0, 'f', 5)
                         .arg(v.speedKmh, 0, 'f', 1);
        break;
    case 1:
        text = QStringLiteral("GSM: уровень сигнала %1, %2%3")
                   .arg(u8(112))
                   .arg(u8(46) & 2 ? QStringLiteral("в сети") : QStringLiteral("нет сети"))
                   .arg(u8(46) & 8 ? QStringLiteral(", GPRS") : QString());
        break;
    case 2:
        text = QStringLiteral("Питание: борт %1 мВ, АКБ %2 мВ, ток %3 мА")
                   .arg(u16(1))
                   .arg(u16(3))
                   .arg(u16(5));
        break;
    case 3:
        text = QStringLiteral("Входы: зажигание %1, маска 0x%2, выходы 0x%3")
                   .arg(u8(48) & 1 ? QStringLiteral("вкл") : QStringLiteral("выкл"))
                   .arg(u8(48), 2, 16, QLatin1Char('0'))
                   .arg(u8(54), 2, 16, QLatin1Char('0'));
        break;
    case 4:
        // The axes are signed: 0xFF38 is read as 65336 and the cast turns it into -200.
        text = QStringLiteral("Акселерометр: X %1, Y %2, Z %3")
                   .arg(static_cast<std::int16_t>(u16(39)))
                   .arg(static_cast<std::int16_t>(u16(41)))
                   .arg(static_cast<std::int16_t>(u16(43)));
        break;
    default:
        // The count runs from 1 to 5 and moves on every seven seconds: 1 at 70, 2 at 77.
        text = QStringLiteral("Сервер: отправлено записей %1, подтверждено").arg(1 + (now / 7) % 5);
        break;
    }
    // The text is put together in Unicode and encoded once, at the end.
    return tk::ToCp1251(stamp + QStringLiteral(" ") + text);
}
