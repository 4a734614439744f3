// Operating modes, the emergency-call service and the operator black list
// (offsets 733..982), and the panels of tab "ЭРА ГЛОНАСС".
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/enablerules.h"
#include "config/eracontrols.h"
#include "config/eraservice.h"
#include "config/networklists.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

namespace tk {

namespace era {

// The caption serves as the button's state: the byte is 1 when it equals EraServiceOnCaption and 0
// for any other text. Code that sets the caption must therefore use that very constant. There is
// no failing case, so it returns true and ignores the error text.
bool encodeEraButton(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    block[offset] = m.state(Control("ERAButton")).caption == QString::fromUtf8(EraServiceOnCaption);
    return true;
}

// As a click that brings the switch to the state read: the caption alone
// would offer to switch off a service whose controls stay greyed.
void decodeEraButton(ConfigModel &m, const QByteArray &block, int offset)
{
    // Exactly 1 means on; 0, 2 or 255 all count as off. at() needs an offset inside the block, so
    // the length has to be ensured before this call.
    const bool on = block.at(offset) == 1;
    // Both branches below act, so reading a block with the service off also undoes an on state
    // from before.
    ShowEraService(m, on);
    if (on)
        m.ApplyEraServiceOn();
    else
        m.ApplyEraServiceOff();
}

} // namespace era

namespace {

using namespace era;

// The number is the bit's position, not a mask. The form starts with only the sleep box ticked,
// which gives 2; all three ticked give 7.
constexpr Bit GnssModes[] = {
    {0, "GNSSActiveModeCheckBox"}, {1, "GNSSSleepModeCheckBox"}, {2, "GNSSEconomicModeCheckBox"}};
// The same bit order as GnssModes, kept in a byte of its own.
constexpr Bit GsmModes[] = {
    {0, "GSMActiveModeCheckBox"}, {1, "GSMSleepModeCheckBox"}, {2, "GSMEconomicModeCheckBox"}};
// The row's two functions mention the control only in their bodies; this list names it as data
// beside them.
constexpr const char *ButtonControls[] = {"ERAButton"};

// Each row gives offset, size and field, and starts where the one before it ends: 736 plus 2 bytes
// is 738, plus 16 is 754. A changed size therefore shifts every later offset. ScaledField with 10
// stores tenths, so 11,5 V becomes 115.
constexpr auto Rows = Joined(
    std::array{
        FieldRow{733, 1, NumberField{"StoppedRegistrationEdit"}},
        FieldRow{734, 1, NumberField{"HoldRegistrationEdit"}},
        FieldRow{735, 1, NumberField{"TimeAvtoOffTestEdit"}},
        FieldRow{736, 2, NumberField{"DistanceOffTestEdit"}},
        FieldRow{738, 16, TextField{"TelephoneNumberForTestERAEdit"}},
        FieldRow{754, 1, NumberField{"IntervalMeterAlarmTestModeEdit"}},
        FieldRow{755, 2, NumberField{"DistanceOffAvtoServiceEdit"}},
        FieldRow{757, 1, NumberField{"IntervalInternalTestingEdit"}},
        FieldRow{758, 2, NumberField{"TimeTerminalRegistredEdit"}},
        FieldRow{760, 1, NumberField{"TimeGoSleepModeEdit"}},
        FieldRow{761, 1, NumberField{"MinimalSpeedOffServiceModeEdit"}},
        FieldRow{762, 1, NumberField{"TimeOffServiceModeEdit"}},
        FieldRow{763, 2, NumberField{"TimeEnableGNSSEdit"}},
        FieldRow{765, 1, NumberField{"MaxTimeEnableGNSSEdit"}},
        FieldRow{766, 2, NumberField{"TimeEnableGSMEdit"}},
        FieldRow{768, 1, NumberField{"MaxTimeEnableGSMEdit"}},
        FieldRow{769, 1, BitSetField{GnssModes}},
        FieldRow{770, 1, BitSetField{GsmModes}},
        FieldRow{771, 1, ScaledField{"BoardVoltageEconomModeEdit", 10}},
        FieldRow{772, 1, NumberField{"TimeUPBoardVoltageEconomModeEdit"}},
        FieldRow{773, 1, ScaledField{"AKBVoltageEconomModeEdit", 10}},
        FieldRow{774, 1, NumberField{"TimeUPAKBVoltageEconomModeEdit"}},
        FieldRow{775, 1, ValueField{"TimeOffIGNSpinEdit"}},
        FieldRow{776, 1, CustomField{ButtonControls, encodeEraButton, decodeEraButton}},
        FieldRow{777, 1, FlagField{"UseInAccelerometerRadioButton"}},
        FieldRow{778, 1, FlagField{"ExternalSensorRadioButton"}},
        FieldRow{779, 2, NumberField{"TimePressEmergencyCallEdit"}},
        FieldRow{781, 2, ScaledField{"PorogDAOnIGN_XEdit", 10}},
        FieldRow{783, 2, ScaledField{"PorogDAOnIGN_YEdit", 10}},
        FieldRow{785, 2, ScaledField{"PorogDAOnIGN_ZEdit", 10}},
        FieldRow{787, 2, NumberField{"TimeMeasuredAccelerationIGNOnEdit"}},
        FieldRow{789, 2, ScaledField{"PorogDAOffIGN_XEdit", 10}},
        FieldRow{791, 2, ScaledField{"PorogDAOffIGN_YEdit", 10}},
        FieldRow{793, 2, ScaledField{"PorogDAOffIGN_ZEdit", 10}},
        FieldRow{795, 2, NumberField{"TimeMeasuredAccelerationIGNOffEdit"}},
        FieldRow{797, 1, NumberField{"TimeSignalEndCallEdit"}},
        FieldRow{798, 1, NumberField{"TimeSignalINVITATIONEdit"}},
        FieldRow{799, 1, NumberField{"TimeSENDMSGEdit"}},
        FieldRow{800, 1, NumberField{"TimeALACKEdit"}},
        FieldRow{801, 1, NumberField{"MaxTimeMSDEdit"}},
        FieldRow{802, 1, NumberField{"TimeRegistrationAfteEndCallEdit"}},
        FieldRow{803, 2, NumberField{"TimeAfterEndCallAvtoAnswerEdit"}},
        FieldRow{805, 1, NumberField{"TimeEndRegistrationGSMEdit"}},
        FieldRow{806, 1, NumberField{"AllTimeEmeregencyCallEdit"}},
        FieldRow{807, 1, NumberField{"NumberAttemptsAutoInitCallEdit"}},
        FieldRow{808, 1, NumberField{"NumberAttemptsManualInitCallEdit"}},
        FieldRow{809, 1, FlagField{"AvtoCallMustEndCheckBox"}},
        FieldRow{810, 1, FlagField{"ManualCallMustEndCheckBox"}},
        FieldRow{811, 16, TextField{"TelephoneNumberEmeregencyCalEdit"}},
        FieldRow{827, 16, TextField{"TelephoneNumberSendMNDEdit"}},
    },
    NetworkRows<"MCCBLEdit", "MNCBLEdit">(843));
// A gap or an overlap stops the build: giving the row at 735 two bytes would run into 736.
static_assert(TilesExactly(Rows, 733, 982));
// Rows refer to controls by name, so a name used twice would be ambiguous.
static_assert(ControlsNamedOnce(Controls));
// Catches a name spelt differently in the two tables; odd spellings such as "Emeregency" must
// match in both. Controls without a row, such as the panels, are allowed.
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

// The bounds repeat those given to TilesExactly, so change both together. A const object at
// namespace scope is visible to other source files only if an extern declaration comes before it.
const Stretch EraStretch{
    .name = "operating modes and emergency call",
    .begin = 733,
    .end = 982,
    .rows = Rows,
    .controls = Controls,
};

} // namespace tk
