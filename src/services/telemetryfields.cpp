#include "services/telemetryfields.h"

#include "services/telemetryview.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace tk {

namespace {

using V = TelemetryValue;
using Record = TelemetryRecord;

bool bitSet(std::uint8_t byte, int bit)
{
    return (byte >> bit) & 1;
}

class FieldList
{
public:
    void add(const char *name, const char *unit, const char *keyUnit,
             std::function<V(const Record &, bool)> read)
    {
        m_fields.push_back({QString::fromUtf8(name), QString::fromUtf8(unit),
                            QLatin1String(keyUnit), std::move(read)});
    }
    // A value that needs no context.
    void add(const char *name, const char *unit, const char *keyUnit,
             std::function<V(const Record &)> read)
    {
        add(name, unit, keyUnit, [read](const Record &r, bool) { return read(r); });
    }
    void flag(const char *name, std::function<bool(const Record &)> read)
    {
        add(name, "", "", [read](const Record &r) { return V::ofFlag(read(r)); });
    }
    // Inputs and outputs: missing when not in use, else on or off.
    void inOut(const QString &name, std::uint8_t Record::*inUse, std::uint8_t Record::*state,
               int bit)
    {
        m_fields.push_back({name, {}, {}, [=](const Record &r, bool) {
                                return bitSet(r.*inUse, bit) ? V::ofFlag(bitSet(r.*state, bit))
                                                             : V::missing();
                            }});
    }
    std::vector<TelemetryField> take() { return std::move(m_fields); }

private:
    std::vector<TelemetryField> m_fields;
};

void addPowerAndPosition(FieldList &f)
{
    f.add("time", "", "", [](const Record &r) { return V::ofText(TelemetryTime(r.time)); });
    f.add("supply", "V", "V", [](const Record &r) { return V::of(r.supplyMv * 0.001, 3); });
    f.add("battery", "V", "V", [](const Record &r) { return V::of(r.batteryMv * 0.001, 3); });
    f.add("current", "A", "A", [](const Record &r) { return V::of(r.currentMa * 0.001, 3); });
    f.add("battery_temperature", "°C", "C", [](const Record &r) {
        const auto c = r.batteryCelsius();
        return c ? V::of(*c, 1) : V::missing();
    });
    f.flag("battery_connected", [](const Record &r) { return bitSet(r.powerFlags, 0); });
    f.flag("battery_charging", [](const Record &r) { return bitSet(r.powerFlags, 1); });
    f.flag("gnss_power", [](const Record &r) { return bitSet(r.gnssFlags, 0); });
    f.flag("gnss_antenna", [](const Record &r) { return bitSet(r.gnssFlags, 1); });
    f.flag("differential", [](const Record &r) { return bitSet(r.gnssFlags, 2); });
    f.flag("assisted", [](const Record &r) { return bitSet(r.gnssFlags, 3); });
    f.add("fix", "", "", [](const Record &r) {
        const QString text = FixStatusText(r.fixStatus);
        return text.isEmpty() ? V::of(r.fixStatus) : V::ofText(text);
    });
    f.add("latitude", "°", "deg", [](const Record &r) { return V::of(r.latitudeDegrees(), 7); });
    f.add("longitude", "°", "deg", [](const Record &r) { return V::of(r.longitudeDegrees(), 7); });
    f.add("altitude", "m", "m", [](const Record &r) { return V::of(r.altitudeCm * 0.01, 2); });
    f.add("speed", "km/h", "kmh", [](const Record &r) { return V::of(r.speed * 0.01, 2); });
    f.add("course", "°", "deg", [](const Record &r) { return V::of(r.course * 0.01, 2); });
    f.add("gps_satellites", "", "", [](const Record &r) { return V::of(r.gpsSatellites); });
    f.add("glonass_satellites", "", "", [](const Record &r) { return V::of(r.glonassSatellites); });
    f.add("sbas_satellites", "", "", [](const Record &r) { return V::of(r.sbasSatellites); });
}

void addMotionAndGsm(FieldList &f)
{
    static constexpr const char *Axes[] = {"acceleration_x", "acceleration_y", "acceleration_z"};
    for (int i = 0; i < 3; ++i)
        f.add(Axes[i], "m/s²", "ms2",
              [i](const Record &r) { return V::of(r.acceleration[std::size_t(i)] * 0.01, 2); });
    f.add("vehicle", "", "", [](const Record &r) {
        const QString text = VehicleStateText(r.vehicleState);
        return text.isEmpty() ? V::of(r.vehicleState) : V::ofText(text);
    });
    f.flag("sim", [](const Record &r) { return bitSet(r.gsmFlags, 0); });
    f.flag("registered", [](const Record &r) { return bitSet(r.gsmFlags, 1); });
    f.flag("roaming", [](const Record &r) { return bitSet(r.gsmFlags, 2); });
    f.flag("gprs", [](const Record &r) { return bitSet(r.gsmFlags, 3); });
    f.add("gsm_level", "", "", [](const Record &r) { return V::of(r.gsmLevel); });
}

void addInputsAndOutputs(FieldList &f)
{
    f.inOut(QStringLiteral("ignition"), &Record::inputsInUse, &Record::inputStates, 0);
    for (int k = 1; k <= 7; ++k)
        f.inOut(QStringLiteral("input%1").arg(k), &Record::inputsInUse, &Record::inputStates, k);
    for (int k = 0; k < 2; ++k)
        f.add(qPrintable(QStringLiteral("counter%1").arg(k + 1)), "", "", [k](const Record &r) {
            const std::uint16_t value = r.counters[std::size_t(k)];
            return value == Record::CounterNotInUse ? V::missing() : V::of(value);
        });
    for (int k = 0; k < 4; ++k)
        f.inOut(QStringLiteral("output%1").arg(k + 1), &Record::outputsInUse, &Record::outputStates,
                k);
    for (int k = 0; k < 5; ++k)
        f.add(qPrintable(QStringLiteral("analog%1").arg(k + 1)), "", "", [k](const Record &r) {
            return bitSet(r.analogInUse, k) ? V::of(r.analog[std::size_t(k)]) : V::missing();
        });
}

void addSensors(FieldList &f)
{
    f.add("ibutton", "", "", [](const Record &r) {
        return bitSet(r.oneWireFlags, 0) ? V::ofText(OneWireIdText(r.oneWire[0])) : V::missing();
    });
    for (int k = 0; k < 3; ++k) {
        const auto present = [k](const Record &r) {
            return !bitSet(r.oneWireFlags, 0) && bitSet(r.oneWireFlags, k + 1);
        };
        f.add(qPrintable(QStringLiteral("sensor%1_id").arg(k + 1)), "", "", [=](const Record &r) {
            return present(r) ? V::ofText(OneWireIdText(r.oneWire[std::size_t(k)])) : V::missing();
        });
        f.add(qPrintable(QStringLiteral("sensor%1_temperature").arg(k + 1)), "°C", "C",
              [=](const Record &r) {
                  return present(r) ? V::of(r.oneWire[std::size_t(k)].tenthsCelsius * 0.1, 1)
                                    : V::missing();
              });
    }
    f.add("rs232", "", "", [](const Record &r) {
        return bitSet(r.serialFlags, 0) && !bitSet(r.serialFlags, 1) ? V::of(r.rs232Value)
                                                                     : V::missing();
    });
    for (int k = 0; k < 4; ++k) {
        const auto sensor = [k](const Record &r) -> const Rs485Sensor * {
            return bitSet(r.serialFlags, k + 2) ? &r.rs485[std::size_t(k)] : nullptr;
        };
        f.add(qPrintable(QStringLiteral("rs485_%1_address").arg(k + 1)), "", "",
              [=](const Record &r) {
                  const Rs485Sensor *s = sensor(r);
                  return s ? V::of(s->address) : V::missing();
              });
        f.add(qPrintable(QStringLiteral("rs485_%1").arg(k + 1)), "", "", [=](const Record &r) {
            const Rs485Sensor *s = sensor(r);
            return s ? V::of(s->value) : V::missing();
        });
    }
    f.add("mode", "", "", [](const Record &r, bool hundreds) {
        const QString text = OperatingModeText(r.mode, hundreds);
        return text.isEmpty() ? V::of(r.mode) : V::ofText(text);
    });
}

std::vector<TelemetryField> makeFields()
{
    FieldList f;
    addPowerAndPosition(f);
    addMotionAndGsm(f);
    addInputsAndOutputs(f);
    addSensors(f);
    return f.take();
}

QString numberText(const TelemetryValue &v)
{
    return QString::number(v.number, 'f', v.decimals);
}

} // namespace

const std::vector<TelemetryField> &TelemetryFields()
{
    static const std::vector<TelemetryField> fields = makeFields();
    return fields;
}

QString TelemetryTime(std::uint32_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

QString TelemetryTextLine(const TelemetryRecord &record, bool distanceInHundreds)
{
    QStringList parts;
    for (const TelemetryField &field : TelemetryFields()) {
        const TelemetryValue v = field.read(record, distanceInHundreds);
        QString text;
        switch (v.kind) {
        case TelemetryValue::Kind::Missing:
            continue;
        case TelemetryValue::Kind::Number:
            text = numberText(v);
            break;
        case TelemetryValue::Kind::Text:
            text = v.text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + v.text + QLatin1Char('"')
                                                     : v.text;
            break;
        case TelemetryValue::Kind::Flag:
            text = v.flag ? QStringLiteral("on") : QStringLiteral("off");
            break;
        }
        if (!field.unit.isEmpty())
            text += QLatin1Char(' ') + field.unit;
        parts << field.name + QLatin1Char('=') + text;
    }
    return parts.join(QLatin1Char(' '));
}

QByteArray TelemetryJson(const TelemetryRecord &record, bool distanceInHundreds)
{
    QJsonObject object;
    for (const TelemetryField &field : TelemetryFields()) {
        const TelemetryValue v = field.read(record, distanceInHundreds);
        QJsonValue json;
        switch (v.kind) {
        case TelemetryValue::Kind::Missing:
            json = QJsonValue::Null;
            break;
        case TelemetryValue::Kind::Number:
            json = numberText(v).toDouble(); // rounded as shown, not 13.800000000000001
            break;
        case TelemetryValue::Kind::Text:
            json = v.text;
            break;
        case TelemetryValue::Kind::Flag:
            json = v.flag;
            break;
        }
        object.insert(field.key(), json);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString CsvCell(const TelemetryValue &v)
{
    switch (v.kind) {
    case TelemetryValue::Kind::Missing:
        return {};
    case TelemetryValue::Kind::Number:
        return numberText(v);
    case TelemetryValue::Kind::Flag:
        return v.flag ? QStringLiteral("1") : QStringLiteral("0");
    case TelemetryValue::Kind::Text:
        break;
    }
    if (!v.text.contains(QLatin1Char(',')) && !v.text.contains(QLatin1Char('"')) &&
        !v.text.contains(QLatin1Char('\n')))
        return v.text;
    QString quoted = v.text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace tk
