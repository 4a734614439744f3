#pragma once

#include "services/telemetryrecord.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

namespace tk {

// The quantities the history plot can draw.
enum class HistoryQuantity
{
    Supply,
    Battery,
    Speed,
    Satellites, // GPS and GLONASS together
    GsmLevel,
    Analog1,
    Analog2,
    Analog3,
    Analog4,
    Analog5,
};

struct HistoryQuantityInfo
{
    HistoryQuantity quantity;
    const char *caption; // translated where shown, in the "TelemetryHistory" context
};
extern const HistoryQuantityInfo HistoryQuantities[10];

// The telemetry of a session, oldest first. A ring: once full, each new
// record replaces the oldest, so a day-long session keeps a bounded memory.
class TelemetryHistory
{
public:
    // A day of records at the window's one-second polling.
    static constexpr int DefaultCapacity = 24 * 60 * 60;

    struct Entry
    {
        qint64 receivedMs = 0; // the computer's clock, ms since 1970 UTC
        TelemetryRecord record;
    };

    explicit TelemetryHistory(int capacity = DefaultCapacity);

    void append(qint64 receivedMs, const TelemetryRecord &record);
    void clear();
    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    bool isEmpty() const { return m_size == 0; }
    const Entry &at(int i) const; // 0 is the oldest

private:
    std::vector<Entry> m_entries; // grows to the capacity, then turns
    int m_capacity;
    int m_first = 0;
    int m_size = 0;
};

// The value a quantity has in a record; false where it has none (an analog
// input not in use).
bool HistoryValue(const TelemetryRecord &record, HistoryQuantity quantity, double *value);

// Points (x = ms since 1970, y = value) for a plot at most `maxPoints` wide:
// a longer history is cut into buckets that keep their lowest and highest
// values, so short spikes stay visible.
QList<QPointF> HistorySeries(const TelemetryHistory &history, HistoryQuantity quantity,
                             int maxPoints);

// Every field of every record, one line each, after a heading line.
QByteArray HistoryCsv(const TelemetryHistory &history, bool distanceInHundreds);
// The positions with a current fix as one GPX 1.1 track.
QByteArray HistoryGpx(const TelemetryHistory &history);

// Writes whole or not at all; false with the reason otherwise.
bool SaveExport(const QString &path, const QByteArray &contents, QString *error);

} // namespace tk
