// The RS-232 device and its companion groups, the RS-485 sensors, the 1-Wire
// bus with its keys and temperature sensors, and the security mode's alarm
// inputs and actions (offsets 1834..2013).
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/enablerules.h"
#include "config/fieldcodec.h"
#include "config/serialcontrols.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"
#include "config/tablebuilders.h"

#include <QCoreApplication>

namespace tk {

namespace serial {

// Handles the separator first, then the baud selector, then the groups; rows with groupsKept leave
// before the last step.
void applyRs232Device(ConfigModel &m, const QString &combo)
{
    if (m.state(combo).index == DeviceSeparator)
        m.setIndex(combo, DeviceSeparator - 1);
    // Read again, since the selection may just have moved from 8 to 7. An index outside the table,
    // such as -1 for no selection, leaves the form as it is.
    const int item = m.state(combo).index;
    if (item < 0 || item >= int(std::size(Devices)))
        return;
    const DeviceRow &row = Devices[item];
    const QString baud = Control("BaudRateRS232ComboBox");
    // Same is the one case left out here, so the enabled state stays; Kept passes and disables the
    // selector.
    if (row.baud == Baud::Kept || row.baud == Baud::Disabled || row.baud == Baud::Enabled)
        m.setEnabled(baud, row.baud == Baud::Enabled);
    if (row.baud == Baud::Disabled || row.baud == Baud::Enabled)
        m.setIndex(baud, row.preset);
    if (row.groupsKept)
        return;
    // The null test must come first, because a string_view cannot be made from a null pointer. The
    // comparison is by text, as equal literals need not share an address.
    for (const char *group : {"CANGroupBox", "GarminGroupBox", "VideoGroupBox"})
        m.setVisible(QString::fromUtf8(group), row.group && std::string_view(row.group) == group);
}

// The device first, so the baud rate read after it is kept.
bool encodeDevice(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    // A raw value, when there is one, is written in place of the index, so a byte the list has no
    // item for is not replaced by a list position. No selection is written as 0.
    const ControlState &s = m.state(Control("InterfaceRS232ComboBox"));
    block[offset] = char(s.raw ? *s.raw : quint64(qMax(s.index, 0)));
    return true;
}

// The byte is taken as unsigned, so 200 does not become a negative index. Applying the device
// presets the baud selector, and the row for offset 1835 then overwrites that preset.
void decodeDevice(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString combo = Control("InterfaceRS232ComboBox");
    m.setIndexRaw(combo, quint8(block.at(offset)));
    applyRs232Device(m, combo);
}

QString hexEdit(int sensor)
{
    return NumberedControl<"AdressSensorHexEdit", 1, 4>(sensor);
}

QString decEdit(int sensor)
{
    return NumberedControl<"AdressSensorDecEdit", 1, 4>(sensor);
}

// A user's address for sensor k: "0" is free for all, another sensor's
// address is refused with a warning, else the companion edit follows.
void addressEdited(ConfigModel &m, const QString &edit)
{
    // "AdressSensorDecEdit3" gives sensor 3 and base 10, and makes the hexadecimal edit of sensor
    // 3 the one to update.
    const int sensor = edit.right(1).toInt();
    const bool hex = edit.startsWith(QLatin1String("AdressSensorHex"));
    const QString text = m.state(edit).text;
    // An empty edit is taken as typing in progress: the companion keeps its value until there is a
    // number.
    if (text.isEmpty())
        return;
    bool ok = false;
    const uint address = text.toUInt(&ok, hex ? 16 : 10);
    const QString other = hex ? decEdit(sensor) : hexEdit(sensor);
    // Text that is not a number counts as address 0. Returning here is what lets several sensors
    // hold 0 without a warning.
    if (!ok || address == 0) {
        m.setText(other, QStringLiteral("0"));
        return;
    }
    // The hexadecimal edits are compared even when a decimal one was changed, since they hold the
    // stored addresses. Decimal 26 for sensor 1 thus collides with "1A" at sensor 2.
    for (int j = 1; j <= 4; ++j) {
        if (j != sensor && m.state(hexEdit(j)).text.toUInt(nullptr, 16) == address) {
            m.warn(QCoreApplication::translate("SerialFields", "Датчик %1 имеет такой же адрес!")
                       .arg(j));
            // Both notations are set to 0 together, so the refused address remains in neither.
            m.setText(edit, QStringLiteral("0"));
            m.setText(other, QStringLiteral("0"));
            return;
        }
    }
    // "1A" typed as hexadecimal gives 26 in the other edit, and 26 typed as decimal gives "1A".
    m.setText(other, hex ? QString::number(address) : QString::number(address, 16).toUpper());
}

void clearId(ConfigModel &m, const QString &button)
{
    // ClearIDSensor3 empties the edit of key 3; ClearIDSensor6 gives 6 - 4 = 2 and so the edit of
    // temperature sensor 2.
    const int n = button.right(1).toInt();
    m.setText(n <= 4 ? NumberedControl<"iButtonIDCodeEdit", 1, 4>(n)
                     : NumberedControl<"IDSensorEdit", 1, 3>(n - 4),
              QStringLiteral("0"));
}

// Packs the bus into one byte: bit 0 for a bus in use, bit 1 for temperature sensors, bits 2 to 4
// for sensors 1 to 3. Sensors 1 and 3 ticked give 1 + 2 + 4 + 16 = 23; keys alone give 1.
bool encodeBus(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const bool keys = m.state(Control("iButtonGroupBox")).checked;
    const bool sensors = m.state(Control("WireGroupBox")).checked;
    quint8 bits = (keys || sensors) ? 1 : 0;
    // The ticks of single sensors are written only while their group is on; otherwise those bits
    // are 0.
    if (sensors) {
        bits |= 2;
        for (int k = 1; k <= 3; ++k) {
            if (m.state(NumberedControl<"UseWireSensorGroupBox", 1, 3>(k)).checked)
                bits |= quint8(1 << (k + 1));
        }
    }
    block[offset] = char(bits);
    return true;
}

// Bit 1 counts only together with bit 0, so a byte of 2 switches both groups off. With 23, the
// sensor group is on and sensors 1 and 3 are ticked.
void decodeBus(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint8 bits = quint8(block.at(offset));
    const bool used = bits & 1;
    const bool sensors = used && (bits & 2);
    m.setChecked(Control("iButtonGroupBox"), used && !sensors);
    m.setChecked(Control("WireGroupBox"), sensors);
    // Without temperature sensors the single ticks are left as they stand in the model and not
    // cleared.
    if (!sensors)
        return;
    for (int k = 1; k <= 3; ++k)
        m.setChecked(NumberedControl<"UseWireSensorGroupBox", 1, 3>(k), (bits >> (k + 1)) & 1);
}

// The output chosen for key control shows "ID ключа" and is read-only; an
// output released gets its own list back, at item 0 after a user's choice
// and at the item read after decoding.
void showKeyControl(ConfigModel &m, bool userChoice)
{
    // 0 means no output and matches none of the four, so the loop then only releases.
    const int chosen = m.state(Control("SelectDIgOutControlComboBox")).index;
    for (int k = 1; k <= 4; ++k) {
        const QString combo = NumberedControl<"UseDigOutComboBox", 1, 4>(k);
        const ControlDeclaration *declaration = m.declarationOf(combo);
        if (k == chosen) {
            // The longer list has to be in place before item 5 is selected, and the selector is
            // then locked.
            m.setItems(combo, ItemTexts(KeyControlledItems));
            m.setIndex(combo, KeyItem);
            m.setEnabled(combo, false);
        } else if (!m.state(combo).ownEnabled) {
            // After decoding, the item read stands, even one the short list lacked.
            const ControlState &s = m.state(combo);
            // Taken before the list is changed, because `s` refers to the live state. A selector
            // that is already enabled does not come this way, so calling again leaves a user's
            // choice alone.
            const quint64 read = s.raw ? *s.raw : quint64(qMax(s.index, 0));
            m.setItems(combo, ItemTexts(declaration->items));
            if (userChoice)
                m.setIndex(combo, 0);
            else
                m.setIndexRaw(combo, read);
            // Enabling comes last and also marks the output as released for the next call.
            m.setEnabled(combo, true);
        }
    }
}

// Passing true makes a released output start at item 0 and not at the key control item it was
// showing.
void keyControlChosen(ConfigModel &m, const QString &)
{
    showKeyControl(m, true);
}

void readId(ConfigModel &m, const QString &button)
{
    // IDSensorButton2 asks for key 2, IDSensorButton6 for temperature sensor 2; the number goes on
    // unchanged.
    m.wantIdentifier(button.right(1).toInt());
}

} // namespace serial

namespace {

using namespace serial;

// Parameter n is bit n - 1. The ninth one is bit 8, which is why this field takes two bytes.
constexpr Bit CanParamBits[] = {
    {0, "CANMessCheckBox1"}, {1, "CANMessCheckBox2"}, {2, "CANMessCheckBox3"},
    {3, "CANMessCheckBox4"}, {4, "CANMessCheckBox5"}, {5, "CANMessCheckBox6"},
    {6, "CANMessCheckBox7"}, {7, "CANMessCheckBox8"}, {8, "CANMessCheckBox9"}};
constexpr Bit GarminBits[] = {{0, "GarminFMICheckBox1"}, {1, "GarminFMICheckBox2"}};
constexpr Bit SensorBits[] = {{0, "ConnectedSensorCheckBox1"},
                              {1, "ConnectedSensorCheckBox2"},
                              {2, "ConnectedSensorCheckBox3"},
                              {3, "ConnectedSensorCheckBox4"}};
// Bit 0 is the ignition input, so DINn is bit n and not n - 1.
constexpr Bit AlarmBits[] = {
    {0, "ControlSecurityDigInIGNCheckBox"}, {1, "ControlSecurityDigIn1CheckBox"},
    {2, "ControlSecurityDigIn2CheckBox"},   {3, "ControlSecurityDigIn3CheckBox"},
    {4, "ControlSecurityDigIn4CheckBox"},   {5, "ControlSecurityDigIn5CheckBox"},
    {6, "ControlSecurityDigIn6CheckBox"},   {7, "ControlSecurityDigIn7CheckBox"}};
constexpr Bit ActionBits[] = {{0, "SendWarningSMSCheckBox"},
                              {1, "ActivateBlockingCheckBox"},
                              {2, "ActivateAdditionalChannelCheckBox"}};
// A template variable, so that the names for key K have static lifetime and the row can refer to
// them.
template<int K>
constexpr Bit KeyBits[] = {{0, Numbered<"UseiButtonSecurityCheckBox", K>},
                           {1, Numbered<"UseiButtonControlDigOutCheckBox", K>}};
// A custom row lists the controls its two functions work on, since the names inside those
// functions cannot be seen from the row.
constexpr const char *DeviceControls[] = {"InterfaceRS232ComboBox"};
constexpr const char *BusControls[] = {"iButtonGroupBox", "WireGroupBox", "UseWireSensorGroupBox1",
                                       "UseWireSensorGroupBox2", "UseWireSensorGroupBox3"};

template<int K>
constexpr std::array<FieldRow, 3> keyRows()
{
    // A key takes 8 + 1 + 8 = 17 bytes: key 1 starts at 1856, key 4 at 1907 and ends at 1923, just
    // before the output selector.
    constexpr int at = 1856 + 17 * (K - 1);
    return {{{at, 8, HexField{Numbered<"iButtonIDCodeEdit", K>, 16}},
             {at + 8, 1, BitSetField{KeyBits<K>}},
             {at + 9, 8, TextField{Numbered<"iButtonCommentEdit", K>}}}};
}

template<int K>
constexpr std::array<FieldRow, 6> sensorRows()
{
    // A sensor takes 23 bytes: sensor 1 starts at 1926, sensor 3 at 1972 and ends at 1994. Values
    // are held in tenths, so -300 is -3000 and the two limits need signed fields.
    constexpr int at = 1926 + 23 * (K - 1);
    return {{{at, 8, HexField{Numbered<"IDSensorEdit", K>, 16}},
             {at + 8, 2, ScaledField{Numbered<"DownLimitValueTemperatEdit", K>, 10, Sign::Signed}},
             {at + 10, 2, ScaledField{Numbered<"UPLimitValueTemperatEdit", K>, 10, Sign::Signed}},
             {at + 12, 2, ScaledField{Numbered<"LimitValueTempChangesSensorEdit", K>, 10}},
             {at + 14, 1, ScaledField{Numbered<"TimeDelaySensorEdit", K>, 10}},
             {at + 15, 8, TextField{Numbered<"SensorComent", K>}}}};
}

// The order matters beyond the offsets: the device row precedes the baud rate row, whose byte must
// win over the device's preset. The decimal address edits have no row, as they repeat the
// hexadecimal ones.
constexpr auto Rows = Joined(
    std::array{
        FieldRow{1834, 1, CustomField{DeviceControls, encodeDevice, decodeDevice}},
        FieldRow{1835, 1, ListIndexField{"BaudRateRS232ComboBox"}},
        FieldRow{1836, 1, ListIndexField{"TypeDataRS232ComboBox"}},
        FieldRow{1837, 2, BitSetField{CanParamBits}},
        FieldRow{1839, 1, BitSetField{GarminBits}},
        FieldRow{1840, 2, NumberField{"VideoShootingPeriodEdit"}},
        FieldRow{1842, 2, NumberField{"PeriodSendFrameToServerEdit"}},
        FieldRow{1844, 1, BitSetField{SensorBits}},
        FieldRow{1845, 1, ListIndexField{"UseSensorRS485ComboBox1"}},
        FieldRow{1846, 1, ListIndexField{"UseSensorRS485ComboBox2"}},
        FieldRow{1847, 1, ListIndexField{"UseSensorRS485ComboBox3"}},
        FieldRow{1848, 1, ListIndexField{"UseSensorRS485ComboBox4"}},
        FieldRow{1849, 1, HexField{"AdressSensorHexEdit1"}},
        FieldRow{1850, 1, HexField{"AdressSensorHexEdit2"}},
        FieldRow{1851, 1, HexField{"AdressSensorHexEdit3"}},
        FieldRow{1852, 1, HexField{"AdressSensorHexEdit4"}},
        FieldRow{1853, 1, ListIndexField{"BaudRateRS485ComboBox"}},
        FieldRow{1854, 1, ListIndexField{"TypeDataRS485ComboBox"}},
        FieldRow{1855, 1, CustomField{BusControls, encodeBus, decodeBus}},
    },
    keyRows<1>(), keyRows<2>(), keyRows<3>(), keyRows<4>(),
    std::array{
        FieldRow{1924, 1, ListIndexField{"SelectDIgOutControlComboBox"}},
        FieldRow{1925, 1, FlagField{"SendKeyiButtonOnServerCheckBox", FlagSense::ExactlyOne}},
    },
    sensorRows<1>(), sensorRows<2>(), sensorRows<3>(),
    std::array{
        FieldRow{1995, 1, BitSetField{AlarmBits}},
        FieldRow{1996, 1, BitSetField{ActionBits}},
        FieldRow{1997, 17, ReservedField{}},
    });
// Both ends are inclusive: the last row starts at 1997 and its 17 bytes end at 2013. A gap or an
// overlap stops the build.
static_assert(TilesExactly(Rows, 1834, 2013));
static_assert(ControlsNamedOnce(Controls));
// Catches a misspelt name in a row while compiling, where it would otherwise show up as a lookup
// by text at run time.
static_assert(RowsNameDeclaredControls(Rows, Controls));

// The decimal edits follow the addresses read; the device and the key
// control are applied to what was read.
void afterDecode(ConfigModel &m)
{
    // An address read as "1A" puts 26 in the decimal edit; text that is not hexadecimal gives 0.
    for (int k = 1; k <= 4; ++k)
        m.setText(decEdit(k), QString::number(m.state(hexEdit(k)).text.toUInt(nullptr, 16)));
    showKeyControl(m, false);
}

void afterReset(ConfigModel &m)
{
    // With the device at item 0, this disables the baud selector without moving it and hides the
    // three companion groups.
    applyRs232Device(m, Control("InterfaceRS232ComboBox"));
    showKeyControl(m, false);
}

} // namespace

// Joins the byte layout and the form's controls for this range, with the two hooks that restore
// the states depending on more than one control. `begin` and `end` repeat the bounds asserted for
// Rows and must change with them.
const Stretch SerialStretch{
    .name = "serial sensors, 1-Wire, security",
    .begin = 1834,
    .end = 2013,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = afterDecode,
    .afterReset = afterReset,
};

} // namespace tk
