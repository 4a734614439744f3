#pragma once

#include "services/telemetryrecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tk {

// One value of a telemetry record, as the command line and the exports give it.
struct TelemetryValue
{
    enum class Kind
    {
        Missing, // not in use, or not available
        Number,
        Text,
        Flag,
    };
    Kind kind = Kind::Missing;
    double number = 0;
    int decimals = 0;
    QString text;
    bool flag = false;

    static TelemetryValue missing() { return {}; }
    static TelemetryValue of(double value, int decimals = 0)
    {
        return {.kind = Kind::Number, .number = value, .decimals = decimals};
    }
    static TelemetryValue ofText(const QString &text) { return {.kind = Kind::Text, .text = text}; }
    static TelemetryValue ofFlag(bool on) { return {.kind = Kind::Flag, .flag = on}; }
};

struct TelemetryField
{
    QString name;
    QString unit;    // as a reader writes it: "V", "km/h", "°C"
    QString keyUnit; // ASCII, for JSON keys and CSV headings: "V", "kmh", "C"
    std::function<TelemetryValue(const TelemetryRecord &, bool distanceInHundreds)> read;

    // "supply_V", or the bare name for a field without a unit.
    QString key() const { return keyUnit.isEmpty() ? name : name + QLatin1Char('_') + keyUnit; }
};

// Every value of a record, in the order the window shows them.
const std::vector<TelemetryField> &TelemetryFields();

QString TelemetryTime(std::uint32_t seconds); // ISO 8601, UTC

// "name=value unit" for every field in use, separated by spaces.
QString TelemetryTextLine(const TelemetryRecord &record, bool distanceInHundreds);
// One JSON object; fields not in use are null.
QByteArray TelemetryJson(const TelemetryRecord &record, bool distanceInHundreds);
// A value as a CSV cell (a point as decimal separator, quoted where needed).
QString CsvCell(const TelemetryValue &value);

} // namespace tk
