// GPRS, server, operator white list, voice and SMS fields (offsets 97..563).
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/fieldcodec.h"
#include "config/gsmcontrols.h"
#include "config/networklists.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

#include "common/cp1251.h"

namespace tk {

namespace gsm {

// The access point triple, stored as "point,login,password".
bool encodeAccessPoint(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    // Both commas are written even when parts are empty: the point "internet" alone gives
    // "internet,,". The point and the login must hold no comma, since decoding splits at the first
    // two; the password may.
    const QString joined = m.state(Control("TochkaDostupaAPNEdit")).text + QLatin1Char(',') +
                           m.state(Control("LoginAPNEdit")).text + QLatin1Char(',') +
                           m.state(Control("ParrolAPNEdit")).text;
    // Cut after conversion, because the field is measured in bytes. An overlong text loses its
    // end, the password first; uncut, it would run into the server address at offset 161.
    const QByteArray bytes = ToCp1251(joined).left(64);
    // Replaces as many bytes as it inserts, so the block keeps its size and later offsets stay
    // valid.
    block.replace(offset, bytes.size(), bytes);
    return true;
}

// Without two commas (a block another program wrote): no comma, all of it is
// the access point; one comma, the access point and the login.
void decodeAccessPoint(ConfigModel &m, const QByteArray &block, int offset)
{
    // The block must reach at least 64 bytes past the offset; sliced does not shorten the range.
    const QString text = FromCp1251Field(QByteArrayView(block).sliced(offset, 64));
    const qsizetype first = text.indexOf(QLatin1Char(','));
    // For "internet,user,a,b" the first comma is at 8 and the rest is "user,a,b"; its comma at 4
    // gives the login "user" and the password "a,b".
    const QString rest = first < 0 ? QString() : text.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    m.setText(Control("TochkaDostupaAPNEdit"), first < 0 ? text : text.left(first));
    m.setText(Control("LoginAPNEdit"), second < 0 ? rest : rest.left(second));
    m.setText(Control("ParrolAPNEdit"), second < 0 ? QString() : rest.mid(second + 1));
}

bool encodeProtocol(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const ControlState &s = m.state(Control("ProtokolComboBox"));
    // A kept raw value wins over the selection, so an unlisted byte is written back as read. No
    // selection, index -1, is written as 0.
    block[offset] = char(s.raw ? *s.raw : quint64(qMax(s.index, 0)));
    return true;
}

// The unit first, then the selection, without the user's change handler.
void decodeProtocol(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint8 index = quint8(block.at(offset));
    ApplyProtocolUnit(m, index);
    m.setIndexRaw(Control("ProtokolComboBox"), index);
}

// The list has one item; another value read is kept as it was.
bool encodeLanguage(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const ControlState &s = m.state(Control("LanguageVoiceCommunicationComboBox"));
    // The raw value comes first, then the code for item 0; without a selection 0 is written.
    WriteField(block, offset, 4, s.raw ? *s.raw : (s.index == 0 ? Russian : 0));
    return true;
}

void decodeLanguage(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString combo = Control("LanguageVoiceCommunicationComboBox");
    const quint64 value = ReadField(block, offset, 4);
    // The only item is shown whatever was read, and a differing value is kept beside it. A stored
    // 0 thus shows item 0 but is encoded as 0 again, not as 95.
    m.setIndex(combo, 0);
    if (value != Russian)
        m.keepRaw(combo, value);
}

// The displays beside the track bars show their positions.
void showLevels(ConfigModel &m)
{
    // Reads the positions from the model, so the bars must already hold their new values when this
    // runs.
    m.setCaption(Control("MicrLEDDisplay"),
                 QString::number(m.state(Control("RegMicrophTrackBar")).value));
    m.setCaption(Control("DinamikLEDDisplay"),
                 QString::number(m.state(Control("RegDinamikTrackBar")).value));
}

// The control's name is not needed: both displays are rewritten whichever bar moved.
void levelChanged(ConfigModel &m, const QString &)
{
    showLevels(m);
}

// The protocol goes back to item 1 and its unit with it; the distance then
// gets the reset value of that unit.
void afterReset(ConfigModel &m)
{
    // Must come before resetFor, which reads the unit from the model; otherwise the distance would
    // get the value for the old unit.
    m.setDistanceInHundreds(false);
    const QString distance = Control("SendMessageDistanceTravelEdit");
    // The distance edit is not in this stretch's table, so its declaration is looked up through
    // the model and the step is skipped if there is none.
    if (const ControlDeclaration *declaration = m.declarationOf(distance);
        declaration && declaration->resetFor)
        m.assign(distance, declaration->resetFor(m, {})); // by the unit alone
    showLevels(m);
}

} // namespace gsm

namespace {

using namespace gsm;

// The custom functions name their controls only in their bodies; these arrays make the same names
// known to the row.
constexpr const char *AccessPointControls[] = {"TochkaDostupaAPNEdit", "LoginAPNEdit",
                                               "ParrolAPNEdit"};
constexpr const char *ProtocolControls[] = {"ProtokolComboBox"};
constexpr const char *LanguageControls[] = {"LanguageVoiceCommunicationComboBox"};

// Each row starts where the one before ends, as 161 + 32 = 193. The network rows start at 272 and
// must fill 140 bytes, up to the flag at 412. The reserved row covers 201..265, which has no
// control but still has to be tiled.
constexpr auto Rows = Joined(
    std::array{
        FieldRow{97, 64, CustomField{AccessPointControls, encodeAccessPoint, decodeAccessPoint}},
        FieldRow{161, 32, AddressField{"IPTelematServerMaskEdit", "PortTelematServerMaskEdit"}},
        FieldRow{193, 1, FlagField{"PingServerCheckBox", FlagSense::ExactlyOne}},
        FieldRow{194, 2, ValueField{"IntervalPingSpinEdit"}},
        FieldRow{196, 1, FlagField{"SendCurrentStateCheckBox"}},
        FieldRow{197, 1, FlagField{"EnableGPRSRoumingCheckBox", FlagSense::Inverted}},
        FieldRow{198, 1, CustomField{ProtocolControls, encodeProtocol, decodeProtocol}},
        FieldRow{199, 1, ListIndexField{"MethodUseServicesComboBox"}},
        FieldRow{200, 1, ValueField{"MinimalRecordSpinEdit"}},
        FieldRow{201, 65, ReservedField{}},
        FieldRow{266, 2, NumberField{"TimeAttemptConnectEdit"}},
        FieldRow{268, 1, NumberField{"NumberAttemptsConnectionEdit"}},
        FieldRow{269, 1, NumberField{"TimeWaitFromServerEdit"}},
        FieldRow{270, 1, NumberField{"NumberAttemptsResendPacketsEdit"}},
        FieldRow{271, 1, FlagField{"WhiteListButton"}},
    },
    NetworkRows<"MCCEdit", "MNCEdit">(272),
    std::array{
        FieldRow{412, 1, FlagField{"ModeAuditionCheckBox", FlagSense::ExactlyOne}},
        FieldRow{413, 1, ValueField{"RegMicrophTrackBar"}},
        FieldRow{414, 1, ValueField{"RegDinamikTrackBar"}},
        FieldRow{415, 16, TextField{"EnablePhoneNumberEdit1"}},
        FieldRow{431, 16, TextField{"EnablePhoneNumberEdit2"}},
        FieldRow{447, 16, TextField{"EnablePhoneNumberEdit3"}},
        FieldRow{463, 16, TextField{"EnablePhoneNumberEdit4"}},
        FieldRow{479, 16, TextField{"EnablePhoneNumberEdit5"}},
        FieldRow{495, 1, NumberField{"NumberRingsEdit"}},
        FieldRow{496, 16, TextField{"TelephoneNumberOutCallEdit"}},
        FieldRow{512, 1, FlagField{"SMSGroupBox", FlagSense::ExactlyOne}},
        FieldRow{513, 16, TextField{"TelephoneNumberForSendSMSEdit"}},
        FieldRow{529, 16, TextField{"TelephoneNumberForSendSMSWarningEdit"}},
        FieldRow{545, 4, MaskedDigitsField{"ParolSMSMaskEdit"}},
        FieldRow{549, 1, NumberField{"TimeLiveSMSComandEdit"}},
        FieldRow{550, 4, CustomField{LanguageControls, encodeLanguage, decodeLanguage}},
        FieldRow{554, 10, TextField{"CodeCheckBalanceEdit"}},
    });
// The end is inclusive: the last row starts at 554 and its ten bytes end at 563.
static_assert(TilesExactly(Rows, 97, 563));
static_assert(ControlsNamedOnce(Controls));
// Checks from rows to controls, so labels without a row are accepted.
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

// Decoding and reset do not run the user's change handler, so the displays depend on these two
// hooks.
const Stretch GsmStretch{
    .name = "GPRS, server, operator lists, voice, SMS",
    .begin = 97,
    .end = 563,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = showLevels,
    .afterReset = afterReset,
};

} // namespace tk
