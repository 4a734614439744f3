// Analog inputs, digital inputs and outputs (offsets 1760..1833), and the
// form's layout for the terminal type.
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/fieldcodec.h"
#include "config/inputassignments.h"
#include "config/iocontrols.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"
#include "config/tablebuilders.h"

#include <QCoreApplication>

#include <cmath>

namespace tk {

namespace io {

// To the combo box the dashes are an ordinary item, so picking them is undone afterwards by going
// to item 0, the undefined one.
void skipSeparator(ConfigModel &m, const QString &combo)
{
    if (m.state(combo).index == OutputSeparator)
        m.setIndex(combo, 0);
}

int inputOf(const QString &control)
{
    // toInt gives 0 when the last character is not a digit, and a name ending in 12 would be read
    // as 2.
    return control.right(1).toInt();
}

// Inputs 4 and 5, and 6 and 7, cannot count on the same counter.
void pairRule(ConfigModel &m, int input)
{
    // Even inputs pair upwards and odd ones downwards: 4 with 5, 7 with 6. This fits only inputs 4
    // to 7.
    const int other = input % 2 == 0 ? input + 1 : input - 1;
    const quint64 mine = SelectedAssignmentCode(m, input);
    // The input being handled keeps its counter and the other gives way: with 4 and 5 both on code
    // 7, handling 4 moves 5 to code 8. The other was counting already, so its delay limit stays
    // the same.
    if ((mine == CountingInput1 || mine == CountingInput2) &&
        SelectedAssignmentCode(m, other) == mine)
        ShowAssignmentCode(m, other, mine == CountingInput1 ? CountingInput2 : CountingInput1);
}

QString delayEdit(int input)
{
    return NumberedControl<"TimeActiveSignalDigInEdit", 1, 7>(input);
}

// A counting input's delay is at most 1; the pair's other input moves to
// the other counter.
void assignmentRule(ConfigModel &m, int input)
{
    const QString delay = delayEdit(input);
    // Writing the text back to itself puts it through the edit's rule again, which delayRule now
    // picks by the new assignment. A delay of 3, fine under the limit of 5, thus meets the limit
    // of 1 once the input counts.
    m.setText(delay, m.state(delay).text);
    pairRule(m, input);
}

bool countingListShown(const ConfigModel &m, int input)
{
    // Built once, on the first call, and compared by content below. The basic list differs from it
    // from position 7 on.
    static const QStringList counting = AssignmentItems(AssignmentList::Counting);
    return m.state(AssignmentCombo(input)).items == counting;
}

void assignmentChosen(ConfigModel &m, const QString &combo)
{
    const int input = inputOf(combo);
    // Inputs 6 and 7 can count whatever the type, so their list is not asked about.
    if (input >= 6 || countingListShown(m, input))
        assignmentRule(m, input);
}

// Delay and assignment of inputs 4..7 as one field, so the decoder knows
// the input's mode before it shows the delay.
template<int Input>
bool encodeDelayAndAssignment(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    const QString &text = m.state(delayEdit(Input)).text;
    // An empty edit leaves the delay byte as the block already has it; the assignment is still
    // written.
    if (!text.isEmpty()) {
        // Must agree with the decoder's divisor: 0,25 on a counting input 6 is stored as 25, while
        // 2,5 on input 4 is also stored as 25.
        const int scale = Input >= 6 && InCountingMode(m, Input) ? 100 : 10;
        const std::optional<double> v = ParseFormNumber(text);
        // Rounding matters because binary fractions fall short: 0.29 * 100 is slightly below 29
        // and would be cut to 28. Text that is not a number becomes -1 and so fails the same range
        // check.
        const long long raw = v ? std::llround(*v * scale) : -1;
        // The delay has a single byte. At scale 10 an entry of 30 gives 300 and is refused;
        // returning before any write leaves both bytes of the block untouched.
        if (raw < 0 || raw > 255) {
            const QString caption =
                QCoreApplication::translate("Form", "Время задержки срабатывания, с");
            *error = v ? OutOfRangeMessage(caption) : NotANumberMessage(caption);
            return false;
        }
        block[offset] = char(raw);
    }
    block[offset + 1] = char(SelectedAssignmentCode(m, Input));
    return true;
}

template<int Input>
void decodeDelayAndAssignment(ConfigModel &m, const QByteArray &block, int offset)
{
    // The cast to quint8 is needed because char may be signed: a byte of 200 would otherwise turn
    // negative.
    const quint8 code = quint8(block.at(offset + 1));
    // Has to precede setText, since the delay edit's rule depends on the assignment shown. Under
    // the previous assignment's rule a delay could meet the wrong limit or number of decimals.
    ShowAssignmentCode(m, Input, code);
    const bool hundredths = Input >= 6 && (code == CountingInput1 || code == CountingInput2);
    // A stored 25 is shown with two decimals as a quarter second when inputs 6 and 7 count, and
    // with one decimal as two and a half seconds otherwise.
    m.setText(delayEdit(Input),
              FormatFormNumber(quint8(block.at(offset)) / (hundredths ? 100.0 : 10.0),
                               hundredths ? 2 : 1));
}

// For inputs 1 to 3, whose delay has a row of its own with a fixed scale. It cannot fail, so the
// error argument stays unnamed.
template<int Input>
bool encodeAssignment(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    block[offset] = char(SelectedAssignmentCode(m, Input));
    return true;
}

template<int Input>
void decodeAssignment(ConfigModel &m, const QByteArray &block, int offset)
{
    ShowAssignmentCode(m, Input, quint8(block.at(offset)));
}

} // namespace io

namespace {

using namespace io;

constexpr Bit AnalogBits[] = {{0, "AnalogInCheckBox1"},
                              {1, "AnalogInCheckBox2"},
                              {2, "AnalogInCheckBox3"},
                              {3, "AnalogInCheckBox4"},
                              {4, "AnalogInCheckBox5"}};
// Bit 0 belongs to the ignition input, so bit K is input K; the level and restore tables follow
// the same order. The analog and output tables have no such entry and put number K at bit K - 1.
constexpr Bit InputBits[] = {{0, "DigitalInIGNCheckBox"}, {1, "DigitalInCheckBox1"},
                             {2, "DigitalInCheckBox2"},   {3, "DigitalInCheckBox3"},
                             {4, "DigitalInCheckBox4"},   {5, "DigitalInCheckBox5"},
                             {6, "DigitalInCheckBox6"},   {7, "DigitalInCheckBox7"}};
constexpr Bit LevelBits[] = {{0, "ActiveStateDigInIGNLabel"}, {1, "ActiveStateDigInLabel1"},
                             {2, "ActiveStateDigInLabel2"},   {3, "ActiveStateDigInLabel3"},
                             {4, "ActiveStateDigInLabel4"},   {5, "ActiveStateDigInLabel5"},
                             {6, "ActiveStateDigInLabel6"},   {7, "ActiveStateDigInLabel7"}};
constexpr Bit RestoreBits[] = {
    {0, "ControlRestoreStateDigInIGNCheckBox"}, {1, "ControlRestoreStateDigInCheckBox1"},
    {2, "ControlRestoreStateDigInCheckBox2"},   {3, "ControlRestoreStateDigInCheckBox3"},
    {4, "ControlRestoreStateDigInCheckBox4"},   {5, "ControlRestoreStateDigInCheckBox5"},
    {6, "ControlRestoreStateDigInCheckBox6"},   {7, "ControlRestoreStateDigInCheckBox7"}};
constexpr Bit OutputBits[] = {{0, "UseDigOutCheckBox1"},
                              {1, "UseDigOutCheckBox2"},
                              {2, "UseDigOutCheckBox3"},
                              {3, "UseDigOutCheckBox4"}};
constexpr Bit StateBits[] = {{0, "ActiveStateDigOutLabel1"},
                             {1, "ActiveStateDigOutLabel2"},
                             {2, "ActiveStateDigOutLabel3"},
                             {3, "ActiveStateDigOutLabel4"}};

// The assignment of input K, and for inputs 4..7 its delay with it.
template<int K>
constexpr const char *AssignmentOf[] = {Numbered<"UseDigInComboBox", K>};
// Both controls are listed because one row writes them; the order matches the bytes, delay first.
template<int K>
constexpr const char *DelayAndAssignmentOf[] = {Numbered<"TimeActiveSignalDigInEdit", K>,
                                                Numbered<"UseDigInComboBox", K>};

// An input takes 8 bytes (2 + 2 + 2 + 1 + 1), so input 5 starts at 1793 and ends at 1800, just
// before the constant byte at 1801. Voltages are stored in tenths: 12,3 V is 123.
template<int K>
constexpr std::array<FieldRow, 5> analogRows()
{
    constexpr int at = 1761 + 8 * (K - 1);
    return {{{at, 2, ScaledField{Numbered<"LowerLimitSignalEdit", K>, 10}},
             {at + 2, 2, ScaledField{Numbered<"UpperLimitSignalEdit", K>, 10}},
             {at + 4, 2, ScaledField{Numbered<"LimitValueSignalChangesEdit", K>, 10}},
             {at + 6, 1, ScaledField{Numbered<"AveragingIntervalEdit", K>, 10}},
             {at + 7, 1, ListIndexField{Numbered<"UseAnalogInputComboBox", K>}}}};
}

// The same two bytes as in countingInputRow, but in separate rows, because here the delay's scale
// does not depend on the assignment.
template<int K>
constexpr std::array<FieldRow, 2> plainInputRows(int offset)
{
    return {
        {{offset, 1, ScaledField{Numbered<"TimeActiveSignalDigInEdit", K>, 10}},
         {offset + 1, 1, CustomField{AssignmentOf<K>, encodeAssignment<K>, decodeAssignment<K>}}}};
}

template<int K>
constexpr std::array<FieldRow, 1> countingInputRow(int offset)
{
    return {{{offset, 2,
              CustomField{DelayAndAssignmentOf<K>, encodeDelayAndAssignment<K>,
                          decodeDelayAndAssignment<K>}}}};
}

// Three bytes an output: the time in tenths, then the position in OutputItems, where the dashes
// count as 5.
template<int K>
constexpr std::array<FieldRow, 2> outputRows(int offset)
{
    return {{{offset, 2, ScaledField{Numbered<"TimeActiveStateDigOutEdit", K>, 10}},
             {offset + 2, 1, ListIndexField{Numbered<"UseDigOutComboBox", K>}}}};
}

// Offsets are absolute. Changing the width of one row means moving those after it, which the first
// assertion below enforces.
constexpr auto Rows = Joined(
    std::array{FieldRow{1760, 1, BitSetField{AnalogBits}}}, analogRows<1>(), analogRows<2>(),
    analogRows<3>(), analogRows<4>(), analogRows<5>(),
    std::array{FieldRow{1801, 1, ConstantField{1}}, FieldRow{1802, 1, BitSetField{InputBits}},
               FieldRow{1803, 1, BitSetField{LevelBits}},
               FieldRow{1804, 1, BitSetField{RestoreBits}},
               FieldRow{1805, 1, ScaledField{"TimeActiveSignalDigInIGNEdit", 10}}},
    plainInputRows<1>(1806), plainInputRows<2>(1808), plainInputRows<3>(1810),
    countingInputRow<4>(1812), countingInputRow<5>(1814), countingInputRow<6>(1816),
    countingInputRow<7>(1818),
    std::array{FieldRow{1820, 1, BitSetField{OutputBits}},
               FieldRow{1821, 1, BitSetField{StateBits}}},
    outputRows<1>(1822), outputRows<2>(1825), outputRows<3>(1828), outputRows<4>(1831));
// A gap or an overlap stops the build. The end is inclusive: output 4 starts at 1831 and its
// assignment is byte 1833.
static_assert(TilesExactly(Rows, 1760, 1833));
static_assert(ControlsNamedOnce(Controls));
// Controls are tied to rows by name only, so this is what catches a misspelt name before run time.
static_assert(RowsNameDeclaredControls(Rows, Controls));

// A list for inputs 4 and 5: the code stays where the new list holds it.
void showList(ConfigModel &m, int input, AssignmentList list)
{
    // Both values are read before setItems, because the selection only has a meaning in terms of
    // the old items.
    const quint64 code = SelectedAssignmentCode(m, input);
    // Tells a code that was already kept as read from one the change of lists drops. Going from
    // counting to basic, a selected 7 falls back to item 0, whereas a code neither list holds
    // stays as it was read.
    const bool kept = m.state(AssignmentCombo(input)).raw.has_value();
    m.setItems(AssignmentCombo(input), AssignmentItems(list));
    ShowAssignmentCode(m, input, code);
    if (!kept && m.state(AssignmentCombo(input)).raw) // the new list lacks it
        m.setIndex(AssignmentCombo(input), 0);
}

// The selected item as the tables spell it, or the value kept as read.
QString selectedText(const ConfigModel &m, const QString &name)
{
    // An index outside the items, such as -1, means nothing is selected; the kept value is then
    // given as a number, or 0 if there is none.
    const ControlState &s = m.state(name);
    return s.index >= 0 && s.index < s.items.size() ? s.items[s.index]
                                                    : QString::number(s.raw.value_or(0));
}

QString shownText(const QString &selected)
{
    // The untranslated item is the lookup key, so it is trimmed only after translating: "- не
    // определено - " with its closing blank is the spelling in the tables.
    return QCoreApplication::translate("Form", selected.toUtf8().constData()).trimmed();
}

// The item of an input's list that holds a code, as the list spells it.
QString itemOfCode(const ConfigModel &m, int input, quint64 code)
{
    // An item without a code gives -1, which as quint64 is the largest value and matches no byte.
    // An empty string is returned when the list lacks the code.
    for (const QString &item : m.state(AssignmentCombo(input)).items) {
        if (quint64(AssignmentCode(item)) == code)
            return item;
    }
    return {};
}

// A selection the type "4816" requires, and the caption the log names it by.
struct TypeRequirement
{
    QString control;
    QString caption;
    QString required;
};

// Read once the type's lists are shown.
QList<TypeRequirement> requirementsOf4816(const ConfigModel &m)
{
    const auto input = [](int k) {
        return QCoreApplication::translate("IoFields", "Назначение входа DIN%1").arg(k);
    };
    const QString protocol = Control("ProtokolComboBox");
    // The order is fixed, and adaptTo4816 relies on it to match two calls by position. value()
    // yields an empty string if a list is too short.
    return {{protocol,
             QCoreApplication::translate("Form", "Протокол обмена с телематическим сервером"),
             m.state(protocol).items.value(1)},
            {AssignmentCombo(4), input(4), itemOfCode(m, 4, CountingInput1)},
            {AssignmentCombo(5), input(5), itemOfCode(m, 5, CountingInput2)},
            {AssignmentCombo(6), input(6), m.state(AssignmentCombo(6)).items.value(0)},
            {AssignmentCombo(7), input(7), m.state(AssignmentCombo(7)).items.value(0)}};
}

void note4816(ConfigModel &m, const char *pattern, const TypeRequirement &r, const QString &shown,
              const QString &other)
{
    // The three-argument form of arg fills all places in one pass, so a percent sign with a digit
    // inside an inserted text is not taken for a place.
    m.note(QCoreApplication::translate("IoFields", pattern)
               .arg(r.caption, shownText(shown), shownText(other)));
}

// The type "4816" requires its protocol and its counting inputs; what that
// changes in the form is told.
void adaptTo4816(ConfigModel &m)
{
    const QString protocol = Control("ProtokolComboBox");
    QStringList before;
    // Only the control names are used in this first pass: inputs 4 and 5 may still show the basic
    // list, in which codes 7 and 8 have no item.
    for (const TypeRequirement &r : requirementsOf4816(m))
        before << selectedText(m, r.control);
    // Skipped when the protocol is already selected, so its unit is not applied a second time. A
    // value kept as read counts as not selected.
    if (m.state(protocol).index != 1 || m.state(protocol).raw) {
        ApplyProtocolUnit(m, 1); // the distance keeps its metres in the new unit
        m.setIndex(protocol, 1);
    }
    m.setIndex(AssignmentCombo(6), 0);
    m.setIndex(AssignmentCombo(7), 0);
    // The lists go in before the codes. With the basic list still shown, 7 and 8 would be kept as
    // read instead of selected.
    m.setItems(AssignmentCombo(4), AssignmentItems(AssignmentList::Counting));
    m.setItems(AssignmentCombo(5), AssignmentItems(AssignmentList::Counting));
    ShowAssignmentCode(m, 4, CountingInput1);
    ShowAssignmentCode(m, 5, CountingInput2);
    const QList<TypeRequirement> requirements = requirementsOf4816(m);
    for (int i = 0; i < requirements.size(); ++i) {
        const QString now = selectedText(m, requirements[i].control);
        // Texts are compared, not positions, since position 7 means different things in the basic
        // and the counting list. Trimming keeps a mere difference in outer blanks out of the log.
        if (now.trimmed() != before[i].trimmed())
            note4816(m, QT_TRANSLATE_NOOP("IoFields", "Тип устройства 4816: %1 — «%2» вместо «%3»"),
                     requirements[i], now, before[i]);
    }
}

// A block read or opened for this type is shown as it is; the log tells
// where it leaves what the type requires, so that its last word on each
// selection is what the form shows.
void tellWhereTheBlockDeparts(ConfigModel &m)
{
    // Needs the counting lists in place, as the required items of inputs 4 and 5 are looked up in
    // them. It only reports and changes no selection.
    for (const TypeRequirement &r : requirementsOf4816(m)) {
        const QString shown = selectedText(m, r.control);
        if (shown.trimmed() != r.required.trimmed())
            note4816(m,
                     QT_TRANSLATE_NOOP("IoFields",
                                       "Тип устройства 4816: %1 — в конфигурации «%2» вместо «%3»"),
                     r, shown, r.required);
    }
}

void adapt(ConfigModel &m, IoVariant variant)
{
    if (variant == IoVariant::Type4816) {
        adaptTo4816(m);
        return;
    }
    // Going offline keeps the configuration: the protocol and the codes stay.
    showList(m, 4, AssignmentList::Basic);
    // Inputs 6 and 7 have the long list for every type, so their items and selections are left
    // alone here.
    showList(m, 5, AssignmentList::Basic);
}

void afterReset(ConfigModel &m)
{
    const bool t4816 = m.DeviceIoVariant() == IoVariant::Type4816;
    // The code has to suit the list on show, which a reset does not change here: the basic list
    // holds 0 but not 7 or 8.
    ShowAssignmentCode(m, 4, t4816 ? CountingInput1 : 0);
    ShowAssignmentCode(m, 5, t4816 ? CountingInput2 : 0);
    ShowAssignmentCode(m, 6, CountingInput1);
    ShowAssignmentCode(m, 7, CountingInput2);
}

void afterDecode(ConfigModel &m)
{
    // Pairing waits until the whole block is decoded, as input 4's row comes before input 5's.
    // Input 4 goes first, so if both hold code 7 it keeps the counter and input 5 moves to 8.
    for (int input : {4, 5}) {
        if (countingListShown(m, input))
            assignmentRule(m, input);
    }
    if (m.DeviceIoVariant() == IoVariant::Standard) {
        assignmentRule(m, 6);
        assignmentRule(m, 7);
    } else {
        tellWhereTheBlockDeparts(m);
    }
}

} // namespace

// The hooks depend on the item lists that adapt puts up, so after a change of type adapt has to
// run before a reset or a decode. The bounds are those checked by TilesExactly above.
const Stretch IoStretch{
    .name = "analog and digital inputs, digital outputs",
    .begin = 1760,
    .end = 1833,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = afterDecode,
    .afterReset = afterReset,
    .adapt = adapt,
};

} // namespace tk
