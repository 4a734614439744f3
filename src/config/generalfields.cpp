// The header, reporting, vehicle, limits and accelerometer fields (offsets 0..96).
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/enablerules.h"
#include "config/fieldcodec.h"
#include "config/generalcontrols.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

#include <QCoreApplication>

#include <utility>

namespace tk {

namespace general {

// Choice of rule follows the same DistanceInHundreds flag as encodeDistance and
// showHeldBackDistance, so what may be typed, what is written and what is shown change unit
// together.
const EditRule *distanceRule(const ConfigModel &m)
{
    return m.DistanceInHundreds() ? &DistanceHundredsRule : &DistanceTensRule;
}

QString resetDistance(const ConfigModel &m, const ResetParameters &)
{
    return m.DistanceInHundreds() ? QStringLiteral("10") : QStringLiteral("100");
}

QString resetPin(const ConfigModel &, const ResetParameters &parameters)
{
    return parameters.simPin;
}

} // namespace general

namespace {

using namespace general;

// Stores the typed distance as a two-byte count of units. With "1500" in the editor the count is
// 15 when the unit is hundreds and 150 when it is tens. The division drops a remainder, so "1550"
// in hundreds also gives 15.
bool encodeDistance(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    const QString text = m.state(Control("SendMessageDistanceTravelEdit")).text;
    // An empty editor is no error: the two bytes keep whatever the block already held.
    if (text.isEmpty())
        return true;
    // Text that does not parse ends the encoding before anything is written, with the reason in
    // *error.
    const std::optional<quint64> metres = ParseInteger(text, 4, Sign::Unsigned);
    if (!metres) {
        *error = IntegerProblem(text, QCoreApplication::translate("Form", "Пройдено"));
        return false;
    }
    WriteField(block, offset, 2, *metres / (m.DistanceInHundreds() ? 100 : 10));
    return true;
}

// Shown once the protocol has set the unit.
void decodeDistance(ConfigModel &m, const QByteArray &block, int offset)
{
    // Only the raw count is kept, because multiplying it here could use a unit that is not settled
    // yet. showHeldBackDistance does the conversion later.
    m.heldBack().distance = ReadField(block, offset, 2);
}

constexpr const char *DistanceControls[] = {"SendMessageDistanceTravelEdit"};
// The first member is a bit position, not a mask: with positions 0 and 2 ticked the byte is 1 + 4
// = 5.
constexpr Bit EnergyBits[] = {{0, "BenzinCheckBox"},  {1, "DieselCheckBox"},
                              {2, "GazCheckBox"},     {3, "PropaneCheckBox"},
                              {4, "ElectroCheckBox"}, {5, "HydrogenCheckBox"}};

// Offset, length, codec and, for some rows, the group box the value belongs to. Rows must follow
// each other without a gap: the one at 19 is 2 long, so the next starts at 21. Bytes with no
// control still need a ReservedField row to keep the tiling whole.
constexpr FieldRow Rows[] = {
    {0, 14, ReservedField{}}, // signature, version, reserved: the frame's
    {14, 4, MaskedDigitsField{"PINCodeMaskEdit"}},
    {18, 1, ConstantField{1}},
    {19, 2, NumberField{"SendMessageIGNOnEdit"}, "SendMessageTimeGroupBox"},
    {21, 2, NumberField{"SendMessageIGNOffEdit"}, "SendMessageTimeGroupBox"},
    {23, 2, CustomField{DistanceControls, encodeDistance, decodeDistance},
     "SendMessageDistanceGroupBox"},
    {25, 1, NumberField{"CourseEdit", Sign::Unsigned, "20"}, "SendMessageCourseGroupBox"},
    {26, 1, NumberField{"ReportMessageEdit", Sign::Unsigned, "24"}, "ReportMessageGroupBox"},
    {27, 4, ReservedField{}},
    {31, 24, TextField{"numberTC"}},
    {55, 1, ListIndexField{"TypeTCComboBox"}},
    {56, 1, BitSetField{EnergyBits}},
    {57, 2, NumberField{"OdometrEdit"}},
    {59, 2, NumberField{"InstalRadioMuteEdit"}},
    {61, 2, NumberField{"RemovRadioMuteEdit"}},
    {63, 1, NumberField{"TimeRecordInfoDTPEdit"}},
    {64, 1, NumberField{"LenCountRecordDTPEdit"}},
    {65, 2, NumberField{"TimeRecordInfoBeforeDTPEdit"}},
    {67, 1, NumberField{"TimeRecordInfoAfterDTPEdit"}},
    {68, 1, NumberField{"ValueFreqOnIGNEdit"}},
    {69, 1, NumberField{"ValueFreqIPEdit"}},
    {70, 1, NumberField{"ValueFreqNetWorkEdit"}},
    {71, 1, NumberField{"ValueSpeedUpEdit1"}},
    {72, 1, NumberField{"ValueSpeedUpEdit2"}},
    {73, 1, NumberField{"ValueSpeedUpEdit3"}},
    {74, 1, NumberField{"ValueSpeedUpEdit4"}},
    {75, 1, NumberField{"ValueSpeedUpEdit5"}},
    {76, 1, NumberField{"ValueSpeedDownEdit1"}},
    {77, 1, NumberField{"ValueSpeedDownEdit2"}},
    {78, 1, NumberField{"ValueSpeedDownEdit3"}},
    {79, 1, NumberField{"ValueSpeedDownEdit4"}},
    {80, 1, NumberField{"ValueSpeedDownEdit5"}},
    {81, 2, ScaledField{"ValueSharpAccelerationEdit", 10}},
    {83, 2, ScaledField{"ValueHeavyBrakingEdit", 10}},
    {85, 1, FlagField{"FuncControlAcceleromCheckBox", FlagSense::ExactlyOne}},
    {86, 1, ScaledField{"TimeFactMoveEdit", 100}},
    {87, 1, NumberField{"TimeFactStoppedEdit"}},
    {88, 9, ReservedField{}},
};
// The end is inclusive: the last row starts at 88 and is 9 long, so it covers bytes 88 to 96.
static_assert(TilesExactly(Rows, 0, 96));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

// Both ignition periods must be set for their group to count as ticked.
void showIgnitionPeriods(ConfigModel &m)
{
    const QString on = Control("SendMessageIGNOnEdit");
    const QString off = Control("SendMessageIGNOffEdit");
    // The comparison is on text, so it works on what the number rows have just put into the
    // editors.
    const bool ticked =
        m.state(on).text != QLatin1String("0") && m.state(off).text != QLatin1String("0");
    m.setChecked(Control("SendMessageTimeGroupBox"), ticked);
    if (!ticked) {
        // Both editors are refilled even if just one was zero: periods of 0 and 30 end as 5 and 5,
        // with the group unticked.
        m.setText(on, QStringLiteral("5"));
        m.setText(off, QStringLiteral("5"));
    }
}

void showHeldBackDistance(ConfigModel &m)
{
    // Taking the count also empties the slot, so a later run without a newly decoded distance
    // returns at once and leaves the editor alone.
    const std::optional<quint64> raw = std::exchange(m.heldBack().distance, std::nullopt);
    if (!raw)
        return;
    const QString edit = Control("SendMessageDistanceTravelEdit");
    // Reverses the division in encodeDistance: a count of 15 shows as 1500 in hundreds and as 150
    // in tens.
    m.setText(edit, QString::number(*raw * (m.DistanceInHundreds() ? 100 : 10)));
    const bool zero = m.state(edit).text == QLatin1String("0");
    m.setChecked(Control("SendMessageDistanceGroupBox"), !zero);
    if (zero)
        m.setText(edit, QStringLiteral("10"));
}

// Runs on decoded values, since both steps judge texts or counts that the rows deliver first.
void afterDecode(ConfigModel &m)
{
    showIgnitionPeriods(m);
    showHeldBackDistance(m);
}

} // namespace

const Stretch GeneralStretch{
    .name = "header, reporting, vehicle, limits, accelerometer",
    .begin = 0,
    .end = 96,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = afterDecode,
};

} // namespace tk
