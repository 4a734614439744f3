/*
 * Turns the terminal's decoded replies into label states that a window can copy, without touching
 * any widget. InitialTelemetryView fills the view with the starting texts and colours; after that
 * DecodeTelemetry parses a body by its response code and passes the record to ApplyModuleInfo or
 * ApplyTelemetry. ApplyTelemetry splits the work among one helper per group of labels, and these
 * write into the same view under names mostly taken from the TelemetryLabels tables. The view
 * outlives each record, so whatever a helper does not write keeps its earlier state, and several
 * rules below depend on that.
 */
#include "services/telemetryview.h"

#include "dialogue/responsecodes.h"
#include "services/telemetrylabels.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdlib>
#include <span>

namespace tk {

namespace L = TelemetryLabels;

namespace {

const QString NoValue = QStringLiteral("—");

QString name(const char *text)
{
    return QLatin1String(text);
}

// The context string has to match the one the table texts are registered under in the translation
// files; otherwise translate returns the source text unchanged.
QString labelText(const char *text)
{
    return QCoreApplication::translate("TelemetryLabels", text);
}

// QString::asprintf formats numbers in the C locale, so the separator is a point whatever the
// user's settings: 12.345 gives "12.3".
QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}

// A negative bit reads as off, and testing for it first matters because shifting by a negative
// count is undefined. For byte 0x06, bits 1 and 2 are set and bit 0 is not.
bool bitSet(std::uint8_t byte, int bit)
{
    return bit >= 0 && (byte >> bit) & 1;
}

// Indexing the view adds a default state when the label is missing, so a misspelt name creates an
// extra entry instead of failing.
void setColour(TelemetryView &view, const char *label, LabelColour colour)
{
    view[name(label)].colour = colour;
}

// In use and on, in use and off, or not in use.
void paintInOut(TelemetryView &view, const char *label, std::uint8_t inUse, std::uint8_t state,
                int bit)
{
    // The in-use mask is tested first, so the state bit of an unused line has no effect. With
    // inUse 0x05 and state 0x04, bit 0 is GrayText, bit 1 LightGrey and bit 2 Blue.
    setColour(view, label,
              !bitSet(inUse, bit)  ? LabelColour::LightGrey
              : bitSet(state, bit) ? LabelColour::Blue
                                   : LabelColour::GrayText);
}

// A name of the record's values as the window shows it; empty for none.
QString recordName(const char *name)
{
    // A null name becomes an empty string, which setIfNamed takes as a request to leave the label
    // alone.
    return name ? QCoreApplication::translate("TelemetryRecord", name) : QString();
}

void setIfNamed(LabelState &label, const QString &text)
{
    if (!text.isEmpty()) // values outside the tables leave the text as it was
        label.text = text;
}

QString hemisphere(std::int32_t raw, char positive, char negative)
{
    // The value is widened to 64 bits before its sign is dropped, because the lowest 32-bit
    // integer has no positive counterpart. The sign survives only as the letter: -337000000 as a
    // latitude gives "33.700000 ° S".
    const double degrees = std::llabs(std::int64_t(raw)) * 1e-7;
    return QString::asprintf("%f ° %c", degrees, raw > 0 ? positive : negative);
}

void applyPower(TelemetryView &view, const TelemetryRecord &r)
{
    // The translated pattern is fetched once and used twice; arg returns a new string and leaves
    // the pattern intact.
    const QString volts = QCoreApplication::translate("TelemetryView", "%1 В");
    view[name("Label84_01")].text = volts.arg(oneDecimal(r.supplyMv * 0.001));
    view[name("Label84_02")].text = volts.arg(oneDecimal(r.batteryMv * 0.001));
    view[name("Label_Current")].text =
        QCoreApplication::translate("TelemetryView", "%1 А").arg(oneDecimal(r.currentMa * 0.001));
    // batteryCelsius returns an optional, and an empty one is shown as "n/a", so a missing reading
    // cannot be mistaken for zero degrees.
    const auto celsius = r.batteryCelsius();
    view[name("Label_Temperature")].text =
        celsius ? QString::asprintf("%.1f °C", *celsius) : QStringLiteral("n/a");
}

void applyFlags(TelemetryView &view, const TelemetryRecord &r)
{
    for (const L::FlagLabel &f : L::PowerFlags)
        view[name(f.name)].enabled = bitSet(r.powerFlags, f.bit);
    for (const L::FlagLabel &f : L::GnssFlags) {
        view[name(f.name)].enabled = bitSet(r.gnssFlags, f.bit);
        // A flag without a counter has a null count. Where there is one, it follows the enabled
        // state of its flag; the number itself is not written here.
        if (f.count)
            view[name(f.count)].enabled = bitSet(r.gnssFlags, f.bit);
    }
}

void applyCaption(TelemetryView &view, const TelemetryRecord &r)
{
    // The time is unsigned and widens to 64 bits, so values above 2147483647 stay positive dates.
    // It is formatted in UTC and not converted to local time.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(r.time, Qt::UTC);
    view.caption =
        QCoreApplication::translate("TelemetryView", "Телеметрия  %1  %2")
            .arg(t.toString(QStringLiteral("dd.MM.yyyy")), t.toString(QStringLiteral("hh:mm:ss")));
}

// Raw integers are scaled to display units here: an altitude of 15230 cm becomes "152.3" metres
// and a speed of 6543 becomes "65.4" km/h.
void applyPosition(TelemetryView &view, const TelemetryRecord &r)
{
    view[name("Label84_12")].text = hemisphere(r.latitude, 'N', 'S');
    view[name("Label84_13")].text = hemisphere(r.longitude, 'E', 'W');
    view[name("Label84_14")].text =
        QCoreApplication::translate("TelemetryView", "%1 м").arg(oneDecimal(r.altitudeCm * 0.01));
    view[name("Label_kolGPS")].text = QString::number(r.gpsSatellites);
    view[name("Label_kolGLN")].text = QString::number(r.glonassSatellites);
    view[name("Label_kolSBAS")].text = QString::number(r.sbasSatellites);
    view[name("Label84_18")].text =
        QCoreApplication::translate("TelemetryView", "%1 км/ч").arg(oneDecimal(r.speed * 0.01));
    view[name("Label84_16")].text = QString::asprintf("%.1f °", r.course * 0.01);
    LabelState &status = view[name("Label84_17")];
    // Any record enables the fix status label, even when the status has no name and the text stays
    // as it was.
    status.enabled = true;
    setIfNamed(status, FixStatusText(r.fixStatus));
}

void applyMotion(TelemetryView &view, const TelemetryRecord &r)
{
    const QString metresPerSecond = QCoreApplication::translate("TelemetryView", "%1 м/с");
    // The table index also selects the axis, so the table must list X, Y, Z in the record's order
    // and have no more than three rows. A raw 981 is shown as 9.8.
    for (std::size_t i = 0; i < std::size(L::Acceleration); ++i)
        view[name(L::Acceleration[i].value)].text =
            metresPerSecond.arg(QString::asprintf("%2.1f", r.acceleration[i] * 0.01));
    setIfNamed(view[name(L::VehicleState)], recordName(VehicleStateName(r.vehicleState)));
}

void applyGsm(TelemetryView &view, const TelemetryRecord &r)
{
    // Roaming, home and GPRS count only while the modem is registered, so without registration all
    // three are disabled whatever their bits say. Flags 0x07 enable the SIM, network and roaming
    // labels and leave home and GPRS disabled.
    const bool registered = bitSet(r.gsmFlags, 1);
    const bool roaming = bitSet(r.gsmFlags, 2);
    view[name("Label84_SIM")].enabled = bitSet(r.gsmFlags, 0);
    view[name("Label_NetWork")].enabled = registered;
    view[name("Label_Rouming")].enabled = registered && roaming;
    view[name("Label_Home")].enabled = registered && !roaming;
    view[name("Label_GPRS")].enabled = registered && bitSet(r.gsmFlags, 3);
}

void applyInputsAndOutputs(TelemetryView &view, const TelemetryRecord &r)
{
    // The position in the table is the bit number, so reordering the table would attach labels to
    // the wrong inputs. Entry 0 is the ignition.
    for (int bit = 0; bit < int(std::size(L::Inputs)); ++bit)
        paintInOut(view, L::Inputs[bit], r.inputsInUse, r.inputStates, bit);
    for (int bit = 0; bit < int(std::size(L::Outputs)); ++bit)
        paintInOut(view, L::Outputs[bit], r.outputsInUse, r.outputStates, bit);
}

// An unused row shows "0" in light grey in place of the text passed in, so a marker value such as
// 0xFFFF does not reach the screen.
void showInUse(TelemetryView &view, const L::CaptionedValue &row, bool inUse, const QString &text)
{
    setColour(view, row.caption, inUse ? LabelColour::Black : LabelColour::LightGrey);
    setColour(view, row.value, inUse ? LabelColour::Blue : LabelColour::LightGrey);
    view[name(row.value)].text = inUse ? text : QStringLiteral("0");
}

void applyCountersAndAnalog(TelemetryView &view, const TelemetryRecord &r)
{
    // Counters mark themselves unused with a reserved value, while the analog inputs below use a
    // separate bit mask. An analog reading of 65535 is therefore shown as a number if its bit is
    // set.
    for (std::size_t i = 0; i < std::size(L::Counters); ++i) {
        const std::uint16_t value = r.counters[i];
        showInUse(view, L::Counters[i], value != TelemetryRecord::CounterNotInUse,
                  QString::number(value));
    }
    for (std::size_t i = 0; i < std::size(L::Analog); ++i)
        showInUse(view, L::Analog[i], bitSet(r.analogInUse, int(i)),
                  QString::asprintf("%d", r.analog[i]));
}

// Changes colours only; texts and positions stay. The heading turns black here, and applyOneWire
// greys it again when a key is reported.
void greyOneWire(TelemetryView &view)
{
    setColour(view, L::OneWireValueHeading, LabelColour::Black);
    for (const L::SensorRow &row : L::OneWire) {
        setColour(view, row.caption, LabelColour::LightGrey);
        setColour(view, row.id, LabelColour::LightGrey);
        setColour(view, row.value, LabelColour::LightGrey);
    }
}

void applyOneWire(TelemetryView &view, const TelemetryRecord &r)
{
    // Greying every row first means that a sensor absent from this record loses its highlight. Its
    // last identifier and reading remain, in light grey.
    greyOneWire(view);
    LabelState &first = view[name(L::OneWire[0].caption)];
    // Bit 0 says that slot 0 holds a key and not a thermometer. It takes precedence: the early
    // return skips the sensor bits, and the value heading is greyed because a key has no reading.
    if (bitSet(r.oneWireFlags, 0)) {
        first.text = QStringLiteral("i-Button");
        first.colour = LabelColour::Black;
        LabelState &key = view[name(L::OneWire[0].id)];
        key.colour = LabelColour::Blue;
        key.text = OneWireIdText(r.oneWire[0]);
        key.x = TelemetryView::OneWireIdMovedX;
        setColour(view, L::OneWireValueHeading, LabelColour::LightGrey);
        return;
    }
    // Puts back the caption that an earlier key record may have replaced with "i-Button".
    first.text = labelText(L::OneWire[0].captionText);
    for (std::size_t k = 0; k < std::size(L::OneWire); ++k) {
        // Sensor bits start at 1, as bit 0 is the key flag: flags 0x06 light up slots 0 and 1. A
        // reading of 235 tenths is shown as "23.5".
        if (!bitSet(r.oneWireFlags, int(k) + 1))
            continue;
        const L::SensorRow &row = L::OneWire[k];
        setColour(view, row.caption, LabelColour::Black);
        LabelState &id = view[name(row.id)];
        id.colour = LabelColour::Blue;
        id.text = OneWireIdText(r.oneWire[k]);
        // The id reference is used again after this lookup. That relies on the row already being
        // in the view, as InitialTelemetryView leaves it, since an insertion into a QHash can move
        // its entries.
        LabelState &value = view[name(row.value)];
        value.colour = LabelColour::Blue;
        value.text = QString::asprintf("%.1f", r.oneWire[k].tenthsCelsius * 0.1);
        id.x = TelemetryView::OneWireIdMovedX;
    }
}

void applySerial(TelemetryView &view, const TelemetryRecord &r)
{
    // Bit 0 says that RS-232 is in use and bit 1 chooses data output over a sensor. At most one of
    // the two labels is enabled, and the value is visible only in sensor mode.
    const bool inUse = bitSet(r.serialFlags, 0);
    const bool dataOutput = bitSet(r.serialFlags, 1);
    view[name(L::Rs232Data)].enabled = inUse && dataOutput;
    view[name(L::Rs232Sensor)].enabled = inUse && !dataOutput;
    LabelState &value = view[name(L::Rs232Value)];
    value.visible = inUse && !dataOutput;
    if (value.visible)
        value.text = QString::number(r.rs232Value);
    for (std::size_t k = 0; k < std::size(L::Rs485); ++k) {
        const L::SensorRow &row = L::Rs485[k];
        // RS-485 sensors begin at bit 2, after the two RS-232 bits, so flags 0x05 mean an RS-232
        // sensor and the first RS-485 sensor. Absent sensors are blanked and do not keep old text.
        // Address 26 is written "1Ah".
        const bool present = bitSet(r.serialFlags, int(k) + 2);
        view[name(row.caption)].enabled = present;
        LabelState &address = view[name(row.id)];
        LabelState &reading = view[name(row.value)];
        address.enabled = reading.enabled = present;
        address.text =
            present ? QString::asprintf("%X", r.rs485[k].address) + QLatin1Char('h') : QString();
        reading.text = present ? QString::number(r.rs485[k].value) : QString();
    }
}

LabelState captionLabel(const QString &text)
{
    return LabelState{.text = text};
}

} // namespace

QString OneWireIdText(const OneWireSlot &slot)
{
    // Bytes 6 and 7 of the slot are left out. Each byte takes two digits, so the text is always 12
    // characters: bytes 01 02 03 04 05 06 give "060504030201".
    return QString::asprintf("%02X%02X%02X%02X%02X%02X", slot.id[5], slot.id[4], slot.id[3],
                             slot.id[2], slot.id[1], slot.id[0]);
}

TelemetryView InitialTelemetryView()
{
    TelemetryView view;
    view.caption = QCoreApplication::translate("TelemetryView", "Телеметрия");
    // Replaces the whole state of a label, so a change to a single field must come after the add
    // for that label.
    const auto add = [&](const char *label, LabelState state) { view[name(label)] = state; };
    const auto flags = [&](const auto &table) {
        for (const L::FlagLabel &f : table) {
            add(f.name, {.text = labelText(f.caption), .enabled = false});
            if (f.count)
                add(f.count, {.text = QStringLiteral("0"), .enabled = false});
        }
    };
    flags(L::PowerFlags);
    flags(L::GnssFlags);
    flags(L::Gsm);
    // Starts hidden; applyPosition still writes its text but does not change its visibility.
    view[QStringLiteral("Label_kolSBAS")].visible = false;
    using Rows = std::span<const L::CaptionedValue>;
    // Spans let arrays of different lengths share one loop; they only point at the tables and copy
    // no rows.
    for (const Rows table : {Rows(L::Power), Rows(L::Position), Rows(L::Modules)})
        for (const L::CaptionedValue &row : table)
            add(row.value, {.text = NoValue});
    for (const L::CaptionedValue &row : L::Acceleration) {
        add(row.value, {.text = NoValue});
        add(row.caption, captionLabel(QStringLiteral("2")));
    }
    add(L::VehicleState, {.text = NoValue});
    for (int i = 0; i < int(std::size(L::Inputs)); ++i)
        add(L::Inputs[i],
            {.text = labelText(L::InputCaptions[i]), .colour = LabelColour::LightGrey});
    for (int i = 0; i < int(std::size(L::Outputs)); ++i)
        add(L::Outputs[i],
            {.text = QCoreApplication::translate("TelemetryView", "Выход %1").arg(i + 1),
             .colour = LabelColour::LightGrey});
    for (const Rows table : {Rows(L::Counters), Rows(L::Analog)})
        for (const L::CaptionedValue &row : table) {
            add(row.caption,
                {.text = labelText(row.captionText), .colour = LabelColour::LightGrey});
            add(row.value, {.text = QStringLiteral("0"), .colour = LabelColour::LightGrey});
        }
    for (const L::SensorRow &row : L::OneWire) {
        add(row.caption, captionLabel(labelText(row.captionText)));
        add(row.id, {.text = NoValue});
        add(row.value, {.text = NoValue});
    }
    add(L::OneWireValueHeading,
        captionLabel(QCoreApplication::translate("TelemetryView", "Значение")));
    add(L::Rs232Data,
        {.text = QCoreApplication::translate("TelemetryView", "вывод данных"), .enabled = false});
    add(L::Rs232Sensor,
        {.text = QCoreApplication::translate("TelemetryView", "датчик"), .enabled = false});
    add(L::Rs232Value, {.text = QStringLiteral("0"), .visible = false});
    for (const L::SensorRow &row : L::Rs485) {
        add(row.caption, {.text = labelText(row.captionText), .enabled = false});
        add(row.id, {.enabled = false});
        add(row.value, {.enabled = false});
    }
    add(L::ModeCaption,
        captionLabel(QCoreApplication::translate("TelemetryView", "Режим работы:")));
    add(L::Mode, {.text = QStringLiteral("--")});
    return view;
}

void ResetOnShow(TelemetryView &view)
{
    // Needed because a key record may have left "i-Button" as the caption. Identifier and reading
    // texts are kept, and only their colours are reset.
    view[name(L::OneWire[0].caption)].text = labelText(L::OneWire[0].captionText);
    greyOneWire(view);
}

void ApplyModuleInfo(TelemetryView &view, const ModuleInfoRecord &info)
{
    view[QStringLiteral("Label_TipGNSS")].text = info.gnssType;
    LabelState &version = view[QStringLiteral("Label_VerGNSS")];
    if (!info.gnssVersion.isEmpty()) {
        QString first = info.gnssVersion;
        // Only a four-character version gets a dot, so "0307" becomes "03.07"; other lengths are
        // shown as received. With a second part "12" the text grows to "03.07.12", and the date is
        // added last.
        if (first.size() == 4)
            first.insert(2, QLatin1Char('.'));
        version.text = first;
    }
    if (!info.gnssVersionPart.isEmpty())
        version.text += QLatin1Char('.') + info.gnssVersionPart;
    // Passing both values in one arg call keeps a percent sequence inside the version from being
    // taken for a placeholder.
    if (!info.gnssDate.isEmpty())
        version.text = QCoreApplication::translate("TelemetryView", "%1 от %2")
                           .arg(version.text, info.gnssDate);
    view[QStringLiteral("Label_SIM")].text = info.simNumber;
    view[QStringLiteral("Label8_GSM")].text = info.gsmType;
    view[QStringLiteral("Label_RevGSM")].text = info.gsmVersion;
    view[QStringLiteral("Label_IMEI")].text = info.imei;
}

void ApplyTelemetry(TelemetryView &view, const TelemetryRecord &r, bool distanceInHundreds)
{
    applyPower(view, r);
    applyFlags(view, r);
    applyCaption(view, r);
    applyPosition(view, r);
    applyMotion(view, r);
    applyGsm(view, r);
    applyInputsAndOutputs(view, r);
    applyCountersAndAnalog(view, r);
    applyOneWire(view, r);
    applySerial(view, r);
    // The distance flag affects nothing but the choice of mode name. A mode without a name keeps
    // the previous text, which is "--" at first.
    setIfNamed(view[name(L::Mode)], recordName(OperatingModeName(r.mode, distanceInHundreds)));
}

bool DecodeTelemetry(TelemetryView &view, std::uint8_t code, QByteArrayView body,
                     bool distanceInHundreds)
{
    if (code == RespModuleInfo) {
        // Parsing finishes into a local record before the view is touched, so a refused body
        // cannot leave it half updated.
        const auto info = ParseModuleInfo(body);
        if (info)
            ApplyModuleInfo(view, *info);
        return info.has_value();
    }
    if (code == RespTelemetry) {
        const auto record = ParseTelemetryRecord(body);
        if (record)
            ApplyTelemetry(view, *record, distanceInHundreds);
        return record.has_value();
    }
    return false;
}

} // namespace tk
