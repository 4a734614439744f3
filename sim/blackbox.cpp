#include "blackbox.h"

#include "bytes.h"
#include "link/crc16.h"
#include "statefolder.h"
#include "telemetry.h"

#include <QHash>

#include <algorithm>

QByteArray BlackBoxRecord(std::uint32_t time)
{
    // Taken from what the telemetry of that moment reports, so both agree.
    const QByteArray t = TelemetryPayload(time, TelemetryConditions{});
    const auto u16 = [&t](int at) {
        return static_cast<std::uint8_t>(t[at]) | static_cast<std::uint8_t>(t[at + 1]) << 8;
    };
    QByteArray r(BlackBoxRecordSize, '\0');
    PutU32(r, 0, time);
    r.replace(4, 8, t.mid(15, 8));     // latitude, longitude
    PutU16(r, 12, GetU32(t, 30) / 10); // speed, 0.1 km/h
    PutU16(r, 14, GetU32(t, 34) / 10); // course, 0.1 degree
    PutU16(r, 16, static_cast<std::uint16_t>(static_cast<std::int32_t>(GetU32(t, 23)) / 100));
    PutU8(r, 18, static_cast<std::uint8_t>(t[27]) + static_cast<std::uint8_t>(t[28]));
    PutU8(r, 19, (t[48] & 1) | (t[45] ? 2 : 0) | (t[38] ? 4 : 0));
    PutU16(r, 20, u16(1));
    PutU16(r, 22, u16(3));
    PutU8(r, 24, static_cast<std::uint8_t>(t[48]));
    PutU8(r, 25, static_cast<std::uint8_t>(t[54]));
    PutU16(r, 26, u16(56));
    PutU16(r, 28, u16(39));
    PutU16(r, 30, tk::Crc16(r.constData(), 30));
    return r;
}

namespace {

constexpr std::uint32_t HourSeconds = 3600;

// The records of the hour from `hour` on, as the flash holds them: each hour
// is made once, so a download repeated costs only the line.
const QByteArray &hourOfRecords(std::uint32_t hour)
{
    static QHash<std::uint32_t, QByteArray> made;
    if (made.size() > 1000) // a simulator left running for weeks
        made.clear();
    QByteArray &records = made[hour];
    if (records.isEmpty()) {
        records.reserve(HourSeconds / BlackBoxRecordSeconds * BlackBoxRecordSize);
        for (std::uint32_t t = hour; t < hour + HourSeconds; t += BlackBoxRecordSeconds)
            records.append(BlackBoxRecord(t));
    }
    return records;
}

} // namespace

QList<QByteArray> BlackBoxChunks(const StoredData &stored, std::uint32_t now, std::uint32_t start,
                                 std::uint32_t end)
{
    if (start == 0 && end == 0) {
        start = 0;
        end = now;
    }
    std::uint64_t from = std::max(start, stored.oldestKept(now));
    from = (from + BlackBoxRecordSeconds - 1) / BlackBoxRecordSeconds * BlackBoxRecordSeconds;
    const std::uint64_t to = std::min(end, now);

    QList<QByteArray> chunks;
    for (std::uint64_t hour = from - from % HourSeconds; from <= to && hour <= to;
         hour += HourSeconds) {
        const std::uint64_t first = std::max(from, hour);
        const std::uint64_t last = std::min<std::uint64_t>(to, hour + HourSeconds - 1);
        const QByteArrayView records =
            QByteArrayView(hourOfRecords(static_cast<std::uint32_t>(hour)))
                .sliced((first - hour) / BlackBoxRecordSeconds * BlackBoxRecordSize,
                        ((last - first) / BlackBoxRecordSeconds + 1) * BlackBoxRecordSize);
        // Each hour in 1000-byte chunks and a short one, possibly empty.
        qsizetype at = 0;
        for (; records.size() - at >= 1000; at += 1000)
            chunks.append(records.sliced(at, 1000).toByteArray());
        chunks.append(records.sliced(at).toByteArray());
    }
    chunks.append(QByteArray());
    return chunks;
}

void PrepareBlackBox(const StoredData &stored, std::uint32_t now)
{
    BlackBoxChunks(stored, now, 0, 0);
}
