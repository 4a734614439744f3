/*
 * Builds, at compile time, the constant table of the peripherals tab's controls, with the rules
 * that limit what their edits accept. Small builders turn a name, a place and a few options into a
 * ControlDeclaration; templates numbered by K use them for one input or output, and Controls joins
 * the results. The delay edits of inputs 4 to 7 look up their rule at run time from the selected
 * assignment, and assignmentChosen reacts when the user changes that assignment. The table holds
 * pointers and spans, so what they refer to must have static storage.
 */
#pragma once

// The analog and digital input and digital output controls, as the form shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/inputassignments.h"
#include "config/sharedrules.h"
#include "config/tablebuilders.h"

namespace tk::io {

// QT_TRANSLATE_NOOP only marks a string for the translation files and yields it unchanged, so this
// stays a compile-time constant and the lookup happens later under the context "Form". The source
// text is the key: changing one blank or letter loses its translation.
inline constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Периферия");
inline constexpr const char *Analog = QT_TRANSLATE_NOOP("Form", "Аналоговые входы");
inline constexpr const char *Digital = QT_TRANSLATE_NOOP("Form", "Дискретные входы");
inline constexpr const char *Outputs = QT_TRANSLATE_NOOP("Form", "Дискретные выходы");

// The comma may follow one or two digits, so 12,3 V and 25,5 s can be typed.
inline constexpr EditRule AnalogRule{.filter = KeyFilter::Tenths,
                                     .maxLength = 4,
                                     .maxOnChange = 32,
                                     .spin = SpinRule{0.1, 0, 32, "0", "32", "0", "32"}};

// The top of 20 keeps the stored tenths within the field's single byte: 20 s is 200. An edit left
// empty falls back to 0,5, which is also the lower bound of the spin range.
inline constexpr EditRule AveragingRule{.filter = KeyFilter::Tenths,
                                        .maxLength = 4,
                                        .maxOnChange = 20,
                                        .exit = {.emptyText = "0,5"},
                                        .spin = SpinRule{0.5, 0.5, 20, "0", "20", "0", "20"},
                                        .change = AtLeastHalfChange};

// Steps of 0.1 between 0 and 5, shared by the delay rules that apply outside the counting mode.
inline constexpr SpinRule DelaySpin{0.1, 0, 5, "0", "5", "0", "5"};
// For inputs 1 to 3 and the ignition input, whose delays never change rule. The top of 5 s is
// stored as 50 tenths.
inline constexpr EditRule PlainDelayRule{
    .filter = KeyFilter::Decimal, .maxLength = 4, .maxOnChange = 5, .spin = DelaySpin};
// Inputs 4 and 5 store tenths in every mode, so they take one decimal.
inline constexpr EditRule TenthsDelayRule{
    .filter = KeyFilter::Tenths, .maxLength = 4, .maxOnChange = 5, .spin = DelaySpin};
// Takes the place of TenthsDelayRule while input 4 or 5 counts. The top shrinks from 5 to 1 but
// the resolution stays at tenths, so 1 s is stored as 10.
inline constexpr EditRule TenthsCountingDelayRule{.filter = KeyFilter::Tenths,
                                                  .maxLength = 4,
                                                  .maxOnChange = 1,
                                                  .spin = SpinRule{0.1, 0, 1, "0", "1", "0", "1"}};
// For inputs 6 and 7 outside the counting mode. If a second decimal is typed, the encoder rounds
// it away: 1,23 becomes 12 tenths.
inline constexpr EditRule LongDelayRule{
    .filter = KeyFilter::CommaOnce, .maxLength = 4, .maxOnChange = 5, .spin = DelaySpin};
// For inputs 6 and 7 while they count. The encoder then multiplies by 100 instead of 10, so steps
// of 0.01 survive storage and the top of 1 becomes 100.
inline constexpr EditRule HundredthsDelayRule{.filter = KeyFilter::CommaOnce,
                                              .maxLength = 4,
                                              .maxOnChange = 1,
                                              .spin = SpinRule{0.01, 0, 1, "0", "1", "0", "1"}};
// "25,5" is four characters.
inline constexpr EditRule OutputTimeRule{.filter = KeyFilter::Tenths,
                                         .maxLength = 4,
                                         .maxOnChange = 25.5,
                                         .spin = SpinRule{0.5, 0, 25.5, "0", "25,5", "0", "0"}};

// Has to be declared ahead of delayRule: the call there does not depend on a template type, so the
// name must be known where the template is defined.
bool countingListShown(const ConfigModel &m, int input);

// Inputs 4 and 5 count only with the counting list (type "4816"), whatever
// code a block holds.
template<int Input>
const EditRule *delayRule(const ConfigModel &m)
{
    // The list is asked before the code because with the basic list a block's code 7 or 8 is
    // merely kept as read and does not make the input count. Such an input keeps the limit of 5.
    if (Input <= 5)
        return countingListShown(m, Input) && InCountingMode(m, Input) ? &TenthsCountingDelayRule
                                                                       : &TenthsDelayRule;
    // The long list of inputs 6 and 7 holds both counting items, so here the mode alone decides:
    // code 7 limits the delay to 1, code 3 to 5.
    return InCountingMode(m, Input) ? &HundredthsDelayRule : &LongDelayRule;
}

// Positions matter: the start value "0" is the first item, and the combo box is stored through a
// ListIndexField. An item inserted in the middle shifts those after it.
inline constexpr const char *AnalogItems[] = {QT_TRANSLATE_NOOP("Form", "- не определено -"),
                                              QT_TRANSLATE_NOOP("Form", "датчик напряжения"),
                                              QT_TRANSLATE_NOOP("Form", "датчик уровня топлива")};
// For these captions and the next pair, the shown text is the label's state: a click runs
// ToggleCaption, and start values are written as one of the texts, such as "OFF" for output 1.
inline constexpr const char *LevelCaptions[] = {"0", "1"};
inline constexpr const char *StateCaptions[] = {"ON", "OFF"};
// The dashes take up a position too: an output's start value "4" is the additional channel, and
// the video recorder's power supply is 6, not 5.
inline constexpr const char *OutputItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "Экстренный вызов"),
    QT_TRANSLATE_NOOP("Form", "Автосервис"),
    QT_TRANSLATE_NOOP("Form", "Блокировка"),
    QT_TRANSLATE_NOOP("Form", "Дополнительный канал"),
    "----------------------------------------",
    QT_TRANSLATE_NOOP("Form", "Питание видеорегистратора"),
    QT_TRANSLATE_NOOP("Form", "Запись видеорегистратора"),
    QT_TRANSLATE_NOOP("Form", "Индикатор \"Таможня\" (зеленый)"),
    QT_TRANSLATE_NOOP("Form", "Индикатор \"Таможня\" (красный)")};
// Must follow the dashes if OutputItems is rearranged; otherwise skipSeparator would undo a real
// choice and let the dashes stay selected.
inline constexpr int OutputSeparator = 5;

void skipSeparator(ConfigModel &m, const QString &combo);

// Reads the number from the last character of a control's name, so it holds for single-digit names
// only: "UseDigInComboBox4" gives 4.
int inputOf(const QString &control);

// Inputs 4 and 5, and 6 and 7, cannot count on the same counter.
void pairRule(ConfigModel &m, int input);

QString delayEdit(int input);

// A counting input's delay is at most 1; the pair's other input moves to
// the other counter.
void assignmentRule(ConfigModel &m, int input);

// Judges by the items the combo box shows at the moment, not by the device type, so the answer
// follows a change of lists at once.
bool countingListShown(const ConfigModel &m, int input);

// Change handler of inputs 4 to 7. Inputs 4 and 5 are passed over while they show the basic list,
// which has no counters to share.
void assignmentChosen(ConfigModel &m, const QString &combo);

// `form` is the state at start, "1" for ticked. `rules` is a view, so the array behind it has to
// outlive the table.
constexpr ControlDeclaration box(const char *name, Placement place, const char *form,
                                 std::span<const EnableRule> rules = {}, bool disabled = false)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = place,
            .form = form,
            .enabledWhen = rules,
            .disabled = disabled};
}

// The rule comes by reference and is kept as a pointer: pass a named constant, since a temporary
// would be gone once the call returns. The kind is left at ControlDeclaration's default.
constexpr ControlDeclaration edit(const char *name, Placement place, const EditRule &rule,
                                  const char *form, std::span<const EnableRule> rules = {},
                                  bool disabled = false)
{
    return {.name = name,
            .place = place,
            .rule = &rule,
            .form = form,
            .enabledWhen = rules,
            .disabled = disabled};
}

constexpr ControlDeclaration combo(const char *name, Placement place,
                                   std::span<const char *const> items, const char *form,
                                   std::span<const EnableRule> rules = {},
                                   ControlAction onChange = nullptr)
{
    return {.name = name,
            .kind = ControlKind::ComboBox,
            .place = place,
            .items = items,
            .form = form,
            .enabledWhen = rules,
            .onUserChange = onChange};
}

// A label used as a two-way switch: the captions travel in `items`, and `form` is the caption at
// start.
constexpr ControlDeclaration toggle(const char *name, Placement place,
                                    std::span<const char *const> captions, const char *form,
                                    std::span<const EnableRule> rules = {}, bool disabled = false)
{
    return {.name = name,
            .kind = ControlKind::Label,
            .place = place,
            .items = captions,
            .form = form,
            .enabledWhen = rules,
            .disabled = disabled,
            .onClick = ToggleCaption};
}

// The numbered analog input's controls.
struct AnalogInput
{
    const char *caption;
    const char *ticked; // at start
    // Applied to all six controls, the tick box included, so inputs 3 to 5 follow the layout as a
    // whole.
    std::span<const EnableRule> rules;
};

// K goes into the group and into each control's name, so analogInput<3> yields
// "AnalogInCheckBox3". The averaging edit is written out in full because it needs a reset text,
// which edit() has no parameter for.
template<int K>
constexpr std::array<ControlDeclaration, 6> analogInput(AnalogInput in)
{
    const char *group = Numbered<"AIN", K>;
    return {
        box(Numbered<"AnalogInCheckBox", K>, {Tab, Analog, group, in.caption}, in.ticked, in.rules),
        edit(Numbered<"LowerLimitSignalEdit", K>,
             {Tab, Analog, group, QT_TRANSLATE_NOOP("Form", "Нижняя граница, В")}, AnalogRule, "0",
             in.rules),
        edit(Numbered<"UpperLimitSignalEdit", K>,
             {Tab, Analog, group, QT_TRANSLATE_NOOP("Form", "Верхняя граница, В")}, AnalogRule, "0",
             in.rules),
        edit(Numbered<"LimitValueSignalChangesEdit", K>,
             {Tab, Analog, group, QT_TRANSLATE_NOOP("Form", "Шаг изменения, В")}, AnalogRule, "0",
             in.rules),
        ControlDeclaration{
            .name = Numbered<"AveragingIntervalEdit", K>,
            .place = {Tab, Analog, group, QT_TRANSLATE_NOOP("Form", "Интервал усреднения, с")},
            .rule = &AveragingRule,
            .form = "0,5",
            .reset = "5",
            .enabledWhen = in.rules},
        combo(Numbered<"UseAnalogInputComboBox", K>,
              {Tab, Analog, group, QT_TRANSLATE_NOOP("Form", "Назначение входа")}, AnalogItems, "0",
              in.rules)};
}

// The numbered digital input's controls. Inputs 6 and 7 keep their levels,
// restore boxes and delays disabled in both layouts; inputs 4 and 5 have
// them while the layout is the standard one.
struct DigitalInput
{
    const char *caption;
    const char *level = "1";                // the active level at start
    std::span<const EnableRule> rules = {}; // of the level, the restore box and the delay
    bool fixed = false; // the level, the restore box and the delay never enabled
    // Inputs 4 and 5 start with the basic list as well; the counting list replaces it at run time
    // for the type "4816".
    std::span<const char *const> items = BasicAssignmentItems;
    // In the long list position 7 and code 7 coincide, so "7" starts input 6 on the first counter.
    // In the basic list position 7 is code 11.
    const char *assignment = "0"; // at start
};

// Shares delayRule's signature so that digitalInput can pick either for `ruleFor`. The model is
// ignored because inputs 1 to 3 have no counting items.
template<int Input>
const EditRule *plainDelay(const ConfigModel &)
{
    return &PlainDelayRule;
}

template<int K>
constexpr std::array<ControlDeclaration, 5> digitalInput(DigitalInput in)
{
    const char *group = Numbered<"DIN", K>;
    // Ties the tick box and the assignment of inputs 6 and 7 to the layout. Inputs 4 and 5 leave
    // these two unconditional and give their condition in `rules`, for the other three controls.
    const std::span<const EnableRule> standardOnly =
        K >= 6 ? std::span<const EnableRule>(WhileStandardLayout) : std::span<const EnableRule>();
    return {
        box(Numbered<"DigitalInCheckBox", K>, {Tab, Digital, group, in.caption}, K == 1 ? "1" : "0",
            standardOnly),
        toggle(Numbered<"ActiveStateDigInLabel", K>,
               {Tab, Digital, group, QT_TRANSLATE_NOOP("Form", "Активный уровень")}, LevelCaptions,
               in.level, in.rules, in.fixed),
        box(Numbered<"ControlRestoreStateDigInCheckBox", K>,
            {Tab, Digital, group, QT_TRANSLATE_NOOP("Form", "Контроль восстановления")},
            K == 1 ? "1" : "0", in.rules, in.fixed),
        ControlDeclaration{.name = Numbered<"TimeActiveSignalDigInEdit", K>,
                           .place = {Tab, Digital, group,
                                     QT_TRANSLATE_NOOP("Form", "Время задержки срабатывания, с")},
                           .ruleFor = K <= 3 ? plainDelay<K> : delayRule<K>,
                           .form = "0",
                           .enabledWhen = in.rules,
                           .disabled = in.fixed},
        combo(Numbered<"UseDigInComboBox", K>,
              {Tab, Digital, group, QT_TRANSLATE_NOOP("Form", "Назначение входа")}, in.items,
              in.assignment, standardOnly, K >= 4 ? assignmentChosen : nullptr)};
}

// The numbered digital output's controls.
struct Output
{
    const char *caption;
    const char *state;      // the active state at start
    const char *assignment; // at start
};

// Outputs 1 and 2 start ticked, 3 and 4 clear. The combo box carries skipSeparator because its
// list contains the dashes.
template<int K>
constexpr std::array<ControlDeclaration, 4> output(Output out)
{
    const char *group = Numbered<"OUT", K>;
    return {box(Numbered<"UseDigOutCheckBox", K>, {Tab, Outputs, group, out.caption},
                K <= 2 ? "1" : "0"),
            toggle(Numbered<"ActiveStateDigOutLabel", K>,
                   {Tab, Outputs, group, QT_TRANSLATE_NOOP("Form", "Активное состояние")},
                   StateCaptions, out.state),
            edit(Numbered<"TimeActiveStateDigOutEdit", K>,
                 {Tab, Outputs, group, QT_TRANSLATE_NOOP("Form", "Активация на время, с")},
                 OutputTimeRule, "0"),
            combo(Numbered<"UseDigOutComboBox", K>,
                  {Tab, Outputs, group, QT_TRANSLATE_NOOP("Form", "Назначение")}, OutputItems,
                  out.assignment, {}, skipSeparator)};
}

inline constexpr std::span<const EnableRule> Always{};
inline constexpr std::span<const EnableRule> Standard{WhileStandardLayout};

// Joined flattens the arrays into 85 entries: 5 × 6 analog, 4 for the ignition input, 7 × 5
// digital and 4 × 4 for the outputs. The ignition input is spelled out as it has neither a number
// nor an assignment. A new control needs a unique name, which the static assertions beside the
// field rows check.
inline constexpr auto Controls = Joined(
    analogInput<1>({QT_TRANSLATE_NOOP("Form", "Вход АIN1"), "1", Always}),
    analogInput<2>({QT_TRANSLATE_NOOP("Form", "Вход АIN2"), "1", Always}),
    analogInput<3>({QT_TRANSLATE_NOOP("Form", "Вход АIN3"), "0", Standard}),
    analogInput<4>({QT_TRANSLATE_NOOP("Form", "Вход АIN4"), "0", Standard}),
    analogInput<5>({QT_TRANSLATE_NOOP("Form", "Вход АIN5"), "0", Standard}),
    std::array{box("DigitalInIGNCheckBox",
                   {Tab, Digital, QT_TRANSLATE_NOOP("Form", "DIN_IGN (зажигание)"),
                    QT_TRANSLATE_NOOP("Form", "Вход DIN_IGN")},
                   "1"),
               toggle("ActiveStateDigInIGNLabel",
                      {Tab, Digital, QT_TRANSLATE_NOOP("Form", "DIN_IGN (зажигание)"),
                       QT_TRANSLATE_NOOP("Form", "Активный уровень")},
                      LevelCaptions, "1"),
               box("ControlRestoreStateDigInIGNCheckBox",
                   {Tab, Digital, QT_TRANSLATE_NOOP("Form", "DIN_IGN (зажигание)"),
                    QT_TRANSLATE_NOOP("Form", "Контроль восстановления")},
                   "1"),
               edit("TimeActiveSignalDigInIGNEdit",
                    {Tab, Digital, QT_TRANSLATE_NOOP("Form", "DIN_IGN (зажигание)"),
                     QT_TRANSLATE_NOOP("Form", "Время задержки срабатывания, с")},
                    PlainDelayRule, "0")},
    digitalInput<1>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN1")}),
    digitalInput<2>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN2")}),
    digitalInput<3>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN3")}),
    digitalInput<4>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN4"), .rules = Standard}),
    digitalInput<5>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN5"), .rules = Standard}),
    digitalInput<6>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN6"),
                     .level = "0",
                     .fixed = true,
                     .items = LongAssignmentItems,
                     .assignment = "7"}),
    digitalInput<7>({.caption = QT_TRANSLATE_NOOP("Form", "Вход  DIN7"),
                     .level = "0",
                     .fixed = true,
                     .items = LongAssignmentItems,
                     .assignment = "8"}),
    output<1>({.caption = QT_TRANSLATE_NOOP("Form", "Выход 1"), .state = "OFF", .assignment = "1"}),
    output<2>({.caption = QT_TRANSLATE_NOOP("Form", "Выход 2"), .state = "OFF", .assignment = "2"}),
    output<3>({.caption = QT_TRANSLATE_NOOP("Form", "Выход 3"), .state = "ON", .assignment = "3"}),
    output<4>({.caption = QT_TRANSLATE_NOOP("Form", "Выход 4"), .state = "ON", .assignment = "4"}));

} // namespace tk::io
