/*
 * Makes up what the terminal has recorded, computed anew at each call from StoredData and the
 * current time. Picture and event times lie on a grid counted from time zero, not from the oldest
 * record, so a listed time stays the same as now moves on, until it leaves the ring. ProfileFile
 * builds the file for one event time; ErrorJournal writes its own series of lines, starting at
 * dataSince.
 */
#include "storedfiles.h"

#include "bytes.h"
#include "common/cp1251.h"
#include "statefolder.h"
#include "vehiclemodel.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace {

// Lists the times k * period + offset from since to now, both included. since 100000, period 43200
// and offset 7500 start at 93900, which is too early, so the list begins with 137100. The offset
// must stay below the period, or the first times are missed. t has 64 bits so that stepping past
// the last 32-bit time ends the loop instead of wrapping.
QList<std::uint32_t> every(std::uint32_t since, std::uint32_t now, std::uint32_t period,
                           std::uint32_t offset)
{
    QList<std::uint32_t> times;
    for (std::uint64_t t = std::uint64_t(since) / period * period + offset; t <= now; t += period)
        if (t >= since)
            times.append(static_cast<std::uint32_t>(t));
    return times;
}

QByteArray accelerationProfile(std::uint32_t event)
{
    // 20 s of history at 100 ms, then the impact at 5 ms: 0.01 m/s² per unit.
    constexpr int Before = 200, After = 50;
    QByteArray out;
    AppendU32(out, event);
    AppendU16(out, Before);
    AppendU16(out, 100);
    AppendU16(out, After);
    AppendU16(out, 5);
    for (int i = 0; i < Before + After; ++i) {
        double x, y, z;
        if (i < Before) {
            // The sines run on absolute time, so the histories of two events close together agree
            // where they overlap. The last of these samples is 0.1 s before the event.
            const double s = (event - 20) + i * 0.1;
            x = 50 * std::sin(s * 0.21);
            y = 20 * std::sin(s * 0.7);
            z = 981 + 10 * std::sin(s * 1.3);
        } else {
            const double k = i - Before;
            x = -2600 * std::exp(-k / 9.0) * std::cos(k / 3.0);
            y = 700 * std::exp(-k / 7.0) * std::sin(k / 2.0);
            z = 981 + 400 * std::exp(-k / 5.0) * std::sin(k);
        }
        // Negative values go out as two's complement: the first x of the impact, -2600, becomes
        // 62936.
        for (double v : {x, y, z})
            AppendU16(out, static_cast<std::uint16_t>(std::lround(v)));
    }
    return out;
}

QByteArray trajectoryProfile(std::uint32_t event)
{
    // The two minutes before the event, one point a second.
    constexpr int Points = 120;
    QByteArray out;
    AppendU32(out, event);
    AppendU16(out, Points);
    for (int i = 0; i < Points; ++i) {
        // i = 0 is event - 119 and i = 119 the event itself, which is thus the last point.
        const VehicleState v = VehicleAt(event - (Points - 1) + i);
        AppendU32(out, v.time);
        AppendU32(out, static_cast<std::uint32_t>(std::lround(v.latitude * 1e7)));
        AppendU32(out, static_cast<std::uint32_t>(std::lround(v.longitude * 1e7)));
        AppendU16(out, static_cast<std::uint16_t>(std::lround(v.speedKmh * 10)));
        AppendU16(out, static_cast<std::uint16_t>(std::lround(v.courseDeg * 10)));
    }
    return out;
}

QByteArray rawMeasurements(std::uint32_t event)
{
    // Pseudoranges of the satellites in view around the event: system, number,
    // signal to noise, lock flags, range in 0.1 m, milliseconds after the event.
    QByteArray out;
    AppendU32(out, event);
    AppendU16(out, 96);
    // Twelve satellites at eight moments 125 ms apart, the last at 875 ms. sv 0 to 6 belong to
    // system 0 with numbers 2, 5 up to 20, sv 7 to 11 to system 1 with 1, 5 up to 17.
    for (int i = 0; i < 96; ++i) {
        const int sv = i % 12;
        out.append(static_cast<char>(sv < 7 ? 0 : 1));
        out.append(static_cast<char>(sv < 7 ? 2 + sv * 3 : 1 + (sv - 7) * 4));
        out.append(static_cast<char>(32 + (sv * 5 + i / 12) % 15));
        out.append(static_cast<char>(0x07));
        AppendU32(out, static_cast<std::uint32_t>(2.05e8 + sv * 3.1e6 + (i / 12) * 85.0));
        AppendU32(out, static_cast<std::uint32_t>((i / 12) * 125));
    }
    return out;
}

} // namespace

QList<std::uint32_t> PictureTimes(const StoredData &stored, std::uint32_t now)
{
    // Twice a day, at a different moment of the drive each time.
    constexpr std::uint32_t Period = 12 * 3600;
    QList<std::uint32_t> times;
    for (std::uint32_t t : every(stored.oldestKept(now), now, Period, 2 * 3600 + 300)) {
        // The shift comes from the half day the picture falls in, not from its place in the list,
        // so it holds when older ones drop out: 137100 is in period 3, 3 * 1337 % 2400 = 1611,
        // giving 138711. It can carry a picture past now, hence the second test.
        t += (t / Period * 1337) % 2400;
        if (t <= now)
            times.append(t);
    }
    return times;
}

QList<std::uint32_t> EventTimes(const StoredData &stored, std::uint32_t now)
{
    return every(stored.oldestKept(now), now, 30 * 3600, 7 * 3600 + 1234);
}

QByteArray ProfileFile(ProfileKind kind, std::uint32_t eventTime)
{
    switch (kind) {
    case ProfileKind::Acceleration:
        return accelerationProfile(eventTime);
    case ProfileKind::Trajectory:
        return trajectoryProfile(eventTime);
    case ProfileKind::Raw:
        break;
    }
    return rawMeasurements(eventTime);
}

QByteArray ErrorJournal(const StoredData &stored, std::uint32_t now)
{
    static const QStringList Events = {
        QStringLiteral("Потеря связи с сервером, повторное подключение через %1 с"),
        QStringLiteral("Нет решения навигационной задачи более %1 с"),
        QStringLiteral("Напряжение бортовой сети ниже порога: 10,%1 В"),
        QStringLiteral("Ошибка регистрации в сети GSM, код %1"),
        QStringLiteral("Перезапуск модема GSM, причина %1"),
        QStringLiteral("Ошибка записи во flash, сектор %1"),
        QStringLiteral("Антенна GNSS отключена, ток %1 мА"),
        QStringLiteral("АКБ разряжена: 3,%1 В"),
        QStringLiteral("Превышение скорости: %1 км/ч"),
        QStringLiteral("Сработал датчик удара, ускорение 2,%1 g"),
        QStringLiteral("Нет ответа датчика RS485 по адресу %1"),
        QStringLiteral("Ошибка CRC пакета от сервера, пакет %1"),
        QStringLiteral("GPRS-сессия разорвана оператором, попытка %1"),
        QStringLiteral("Ключ i-Button не распознан, попыток: %1"),
    };
    // An event every 20 minutes; the journal keeps its last 400 lines.
    constexpr std::uint32_t Period = 1200;
    constexpr int Kept = 400;
    const auto stamp = [](std::uint32_t t) {
        return QDateTime::fromSecsSinceEpoch(t, Qt::UTC)
            .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    };
    QStringList lines;
    lines << stamp(stored.dataSince) + QStringLiteral("  Журнал событий начат");
    // The second test ends the loop if t wraps past the 32-bit range.
    for (std::uint32_t t = stored.dataSince + Period; t <= now && t >= stored.dataSince;
         t += Period) {
        // Text and number follow from the time alone, so a line keeps its wording when earlier
        // ones are cut. t = 1000800 gives n = 834, entry 2 and the number 54.
        const std::uint32_t n = t / Period;
        const QString event = Events[static_cast<int>((n * 7919u) % Events.size())];
        lines << stamp(t) + QStringLiteral("  ") + event.arg((n * 31u) % 97 + 2);
    }
    // The opening line counts among the 400, so it is the first to go, once there are 400 events,
    // after some 133 hours.
    if (lines.size() > Kept)
        lines = lines.mid(lines.size() - Kept);
    return tk::ToCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
