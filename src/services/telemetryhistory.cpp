/*
 * Collects timestamped telemetry records in a ring buffer and derives plot points, CSV text and a
 * GPX track from them. TelemetryHistory hides where the ring starts, so the functions below walk
 * plain indices from 0 to size() - 1 and meet the records in order of arrival. HistoryValue scales
 * raw integers for HistorySeries, while the CSV takes its columns from TelemetryFields. SaveExport
 * puts finished bytes on disk and knows nothing of their format.
 */
#include "services/telemetryhistory.h"

#include "services/telemetryfields.h"

#include <QDateTime>
#include <QSaveFile>
#include <QtGlobal>
#include <QXmlStreamWriter>

#include <algorithm>
#include <limits>

namespace tk {

// Rows stand in the order of the enum, and the size repeats the one in the header's extern
// declaration, so a new quantity means changing the enum, the size and this table together.
const HistoryQuantityInfo HistoryQuantities[10] = {
    {HistoryQuantity::Supply, QT_TRANSLATE_NOOP("TelemetryHistory", "Бортовое напряжение, В")},
    {HistoryQuantity::Battery, QT_TRANSLATE_NOOP("TelemetryHistory", "Напряжение АКБ, В")},
    {HistoryQuantity::Speed, QT_TRANSLATE_NOOP("TelemetryHistory", "Скорость, км/ч")},
    {HistoryQuantity::Satellites, QT_TRANSLATE_NOOP("TelemetryHistory", "Спутники GPS+ГЛОНАСС")},
    {HistoryQuantity::GsmLevel, QT_TRANSLATE_NOOP("TelemetryHistory", "Уровень GSM")},
    {HistoryQuantity::Analog1, QT_TRANSLATE_NOOP("TelemetryHistory", "Аналоговый вход 1")},
    {HistoryQuantity::Analog2, QT_TRANSLATE_NOOP("TelemetryHistory", "Аналоговый вход 2")},
    {HistoryQuantity::Analog3, QT_TRANSLATE_NOOP("TelemetryHistory", "Аналоговый вход 3")},
    {HistoryQuantity::Analog4, QT_TRANSLATE_NOOP("TelemetryHistory", "Аналоговый вход 4")},
    {HistoryQuantity::Analog5, QT_TRANSLATE_NOOP("TelemetryHistory", "Аналоговый вход 5")},
};

// A capacity of at least 1 keeps the modulo in append() away from zero.
TelemetryHistory::TelemetryHistory(int capacity)
    : m_capacity(std::max(capacity, 1))
{}

void TelemetryHistory::append(qint64 receivedMs, const TelemetryRecord &record)
{
    if (m_size < m_capacity) {
        // Room doubles from 64 entries and is cut off at the capacity: with 86400 it goes 64, 128
        // and so on to 65536, then 86400. Left to itself, the vector could reserve more than the
        // ring will use.
        if (m_entries.size() == m_entries.capacity()) // never past the capacity
            m_entries.reserve(std::size_t(std::min(m_capacity, std::max(64, m_size * 2))));
        m_entries.push_back({receivedMs, record});
        ++m_size;
    } else {
        // Once full, m_first marks the oldest entry, which is overwritten before the mark moves
        // on. With capacity 3 and m_first 2, slot 2 is replaced and m_first wraps to 0.
        m_entries[std::size_t(m_first)] = {receivedMs, record};
        m_first = (m_first + 1) % m_capacity;
    }
}

void TelemetryHistory::clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    // append() adds at the back without touching m_first while the ring fills, so the mark has to
    // start from 0 again.
    m_first = 0;
    m_size = 0;
}

const TelemetryHistory::Entry &TelemetryHistory::at(int i) const
{
    // Needs 0 <= i < size(), so an empty history has no valid index. With three entries and
    // m_first 2, index 1 lands in slot (2 + 1) % 3 = 0.
    return m_entries[std::size_t((m_first + i) % m_size)];
}

// On false, *value is left as it was, so check the result before using it. A supplyMv of 12600
// gives 12.6 V, and a speed of 5000 gives 50 km/h.
bool HistoryValue(const TelemetryRecord &r, HistoryQuantity quantity, double *value)
{
    switch (quantity) {
    case HistoryQuantity::Supply:
        *value = r.supplyMv * 0.001;
        return true;
    case HistoryQuantity::Battery:
        *value = r.batteryMv * 0.001;
        return true;
    case HistoryQuantity::Speed:
        *value = r.speed * 0.01;
        return true;
    case HistoryQuantity::Satellites:
        *value = r.gpsSatellites + r.glonassSatellites;
        return true;
    case HistoryQuantity::GsmLevel:
        *value = r.gsmLevel;
        return true;
    default:
        break;
    }
    // Only the analog inputs get here, and their enumerators are consecutive: Analog3 gives k = 2,
    // which selects both bit 2 of analogInUse and analog[2].
    const int k = int(quantity) - int(HistoryQuantity::Analog1);
    if ((r.analogInUse >> k & 1) == 0)
        return false;
    *value = r.analog[std::size_t(k)];
    return true;
}

QList<QPointF> HistorySeries(const TelemetryHistory &history, HistoryQuantity quantity,
                             int maxPoints)
{
    QList<QPointF> points;
    const int n = history.size();
    // Two points per bucket: its lowest and its highest, in time order.
    const int buckets = std::max(1, maxPoints / 2);
    const bool everyRecord = n <= maxPoints;
    // Rounding up keeps the number of buckets within the budget. For 1001 records and maxPoints
    // 1000, the budget is 500 buckets and the step (1001 + 499) / 500 = 3, so 334 buckets are
    // used.
    const int step = everyRecord ? 1 : (n + buckets - 1) / buckets;
    points.reserve(everyRecord ? n : 2 * buckets);
    for (int start = 0; start < n; start += step) {
        const int end = std::min(n, start + step);
        int low = -1, high = -1;
        double lowValue = std::numeric_limits<double>::max();
        double highValue = std::numeric_limits<double>::lowest();
        for (int i = start; i < end; ++i) {
            double v = 0;
            if (!HistoryValue(history.at(i).record, quantity, &v))
                continue;
            if (v < lowValue)
                lowValue = v, low = i;
            if (v > highValue)
                highValue = v, high = i;
        }
        // No record in this bucket had a value, so it adds no point.
        if (low < 0)
            continue;
        const int first = std::min(low, high), second = std::max(low, high);
        points.append({double(history.at(first).receivedMs), first == low ? lowValue : highValue});
        // A bucket with one record, or with equal values throughout, has the same index for both
        // extremes and gives a single point.
        if (second != first)
            points.append(
                {double(history.at(second).receivedMs), second == low ? lowValue : highValue});
    }
    return points;
}

QByteArray HistoryCsv(const TelemetryHistory &history, bool distanceInHundreds)
{
    const auto &fields = TelemetryFields();
    QStringList heading{QStringLiteral("received")};
    for (const TelemetryField &field : fields)
        heading << field.key();
    QString out = heading.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int i = 0; i < history.size(); ++i) {
        const TelemetryHistory::Entry &e = history.at(i);
        QStringList row{
            QDateTime::fromMSecsSinceEpoch(e.receivedMs, Qt::UTC).toString(Qt::ISODateWithMs)};
        for (const TelemetryField &field : fields)
            row << CsvCell(field.read(e.record, distanceInHundreds));
        out += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

namespace {

// A position worth drawing: a current fix, inside the globe.
bool hasPosition(const TelemetryRecord &r)
{
    // The same codes that FixStatusText shows as 3D, diff and DR. A zero latitude or longitude
    // alone is accepted; only both together are refused.
    const bool current = r.fixStatus == 1 || r.fixStatus == 2 || r.fixStatus == 6;
    return current && std::abs(r.latitudeDegrees()) <= 90 &&
           std::abs(r.longitudeDegrees()) <= 180 && (r.latitude != 0 || r.longitude != 0);
}

QString degrees(double value)
{
    return QString::number(value, 'f', 7);
}

} // namespace

QByteArray HistoryGpx(const TelemetryHistory &history)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("tk4816-configurator"));
    xml.writeStartElement(QStringLiteral("trk"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("TK-4816"));
    xml.writeStartElement(QStringLiteral("trkseg"));
    for (int i = 0; i < history.size(); ++i) {
        const TelemetryRecord &r = history.at(i).record;
        if (!hasPosition(r))
            continue;
        xml.writeStartElement(QStringLiteral("trkpt"));
        xml.writeAttribute(QStringLiteral("lat"), degrees(r.latitudeDegrees()));
        xml.writeAttribute(QStringLiteral("lon"), degrees(r.longitudeDegrees()));
        // The GPX schema prescribes the order of these children: ele, time, fix, sat. Altitude
        // goes from centimetres to metres, so 15230 becomes 152.30.
        xml.writeTextElement(QStringLiteral("ele"), QString::number(r.altitudeCm * 0.01, 'f', 2));
        xml.writeTextElement(QStringLiteral("time"), TelemetryTime(r.time));
        if (r.fixStatus != 6) // dead reckoning is no satellite fix
            xml.writeTextElement(QStringLiteral("fix"),
                                 r.fixStatus == 2 ? QStringLiteral("dgps") : QStringLiteral("3d"));
        xml.writeTextElement(QStringLiteral("sat"),
                             QString::number(r.gpsSatellites + r.glonassSatellites));
        xml.writeEndElement();
    }
    // Also closes trkseg, trk and gpx, which are still open here.
    xml.writeEndDocument();
    return out;
}

bool SaveExport(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    // Evaluation stops at the first failure, so a short write never reaches commit() and a file
    // already at the path keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tk
