/*
 * Builds, at compile time, the table of form controls for the emergency-call tab and for the
 * operating modes on the general tab. Captions and edit rules come first, small builder functions
 * turn them into ControlDeclaration values, and Controls joins those into one array. A declaration
 * holds the address of its rule and refers to its panel by name, so the rules must outlive the
 * table and the panel names must agree in spelling. The panels are enabled while the service is on
 * and the mode edits while it is off, so ERAButton swaps which of them can be changed.
 */
#pragma once

// The emergency-call controls, as the form shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/networklists.h"

namespace tk::era {

// Captions of tabs, pages and groups, listed in a Placement in that order before the control's own
// caption and unit. QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for lupdate
// in the context "Form", so the text still has to be translated under that context when it is
// shown.
inline constexpr const char *General = QT_TRANSLATE_NOOP("Form", "Общие");
inline constexpr const char *Modes = QT_TRANSLATE_NOOP("Form", "Режимы");
inline constexpr const char *Era = QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС");
inline constexpr const char *Special = QT_TRANSLATE_NOOP("Form", "Спецрежимы");
// Page of ERAPanel1 and also of ERAButton. The button names no parent panel and no condition: if
// it were disabled together with the panels, the service could not be switched on from the form.
inline constexpr const char *Calls = QT_TRANSLATE_NOOP("Form", "Настройки вызова");
inline constexpr const char *Sensor = QT_TRANSLATE_NOOP("Form", "Параметры ДА");
// Used for ERAPanel8 and again for the network edits inside it, so that both land on the same
// page.
inline constexpr const char *BlackList = QT_TRANSLATE_NOOP("Form", "Черный список");
// The spaces at both ends belong to the text and so to its translation key; a trimmed caption
// would no longer match a translation made for this one.
inline constexpr const char *Testing = QT_TRANSLATE_NOOP("Form", " Тестирование ");
inline constexpr const char *Sleep = QT_TRANSLATE_NOOP("Form", " Спящий режим (переход в режим) ");
inline constexpr const char *Service =
    QT_TRANSLATE_NOOP("Form", " Сервисный режим (выход из режима) ");
// A different text from the caption of the GNSS check boxes, which has no leading space, so each
// of the two needs its own translation.
inline constexpr const char *GnssPeriod =
    QT_TRANSLATE_NOOP("Form", " Периодическое включение GNSS");
inline constexpr const char *GsmPeriod = QT_TRANSLATE_NOOP("Form", " Периодическое включение GSM");
inline constexpr const char *Active = QT_TRANSLATE_NOOP("Form", " Активный режим ");
inline constexpr const char *Saving =
    QT_TRANSLATE_NOOP("Form", " Режим экономии энергии (переход в режим)");
// Differs from Saving only by the "2". This group holds the battery voltage and its delay, while
// Saving holds the board voltage, its delay and the two economy check boxes.
inline constexpr const char *Saving2 =
    QT_TRANSLATE_NOOP("Form", " Режим экономии энергии 2 (переход в режим)");
// Belongs with State "On" of accidentLimits. The pairing is made where Controls calls that
// template; swapped captions would still compile and would put the thresholds under the wrong
// ignition state.
inline constexpr const char *IgnitionOn = QT_TRANSLATE_NOOP("Form", "зажигание включено");
inline constexpr const char *IgnitionOff = QT_TRANSLATE_NOOP("Form", "зажигание выключено");
// This caption and EndCall are the heads of sentences that the control captions beginning with "-
// " finish, so head and endings have to be reworded together.
inline constexpr const char *Attempts =
    QT_TRANSLATE_NOOP("Form", " Число попыток дозвона при Экстренном Вызове");
inline constexpr const char *EndCall = QT_TRANSLATE_NOOP(
    "Form", "Прекратить Экстренный Вызов при нажатии кнопки Дополнительные Функции");
inline constexpr const char *NoService =
    QT_TRANSLATE_NOOP("Form", " Сети, в которых услуга Экстренного Вызова не предоставляется");

// In the digit rules the braces hold the ExitRule, which acts when the edit loses the focus. A
// cleared edit gets 5 here, the value the form starts with; a typed 0 is left alone by the exit
// rule because no `below` is set.
inline constexpr EditRule StopRegistrationRule = DigitsRule(3, 10, {.emptyText = "5"});
// An empty edit turns into 0, so clearing it and typing 0 end in the same stored number.
inline constexpr EditRule HoldRegistrationRule = DigitsRule(3, 30, {.emptyText = "0"});
// A lower bound has to wait for the exit rule, because a valid entry may begin below it: 10 is
// typed by way of 1, which is under 2. Left at 1, the edit becomes 2; left empty, it becomes 5 and
// not the minimum.
inline constexpr EditRule TestExitRule =
    DigitsRule(3, 10, {.emptyText = "5", .below = 2, .belowText = "2"});
// Leaving the edit at 3 gives 5. The field row takes two bytes, since the default of 300 already
// exceeds the 255 that one byte can hold.
inline constexpr EditRule TestDistanceRule =
    DigitsRule(5, 500, {.emptyText = "300", .below = 5, .belowText = "5"});
// Shared by the edits that hidden() makes. It has no filter, no upper bound and no exit rule; the
// length is its only limit, and that one applies to typing alone.
inline constexpr EditRule HiddenRule{.maxLength = 3};
// The same default as TestDistanceRule with a higher minimum: a distance of 7 stays in that edit
// and becomes 10 in this one.
inline constexpr EditRule WorkshopDistanceRule =
    DigitsRule(5, 1000, {.emptyText = "300", .below = 10, .belowText = "10"});
// Here and in SelfTestStopRule an empty edit becomes 0, which is also the value both edits start
// with.
inline constexpr EditRule SelfTestRule = DigitsRule(3, 48, {.emptyText = "0"});
inline constexpr EditRule SelfTestStopRule = DigitsRule(5, 3600, {.emptyText = "0"});
inline constexpr EditRule SleepRule = DigitsRule(5, 120, {.emptyText = "10"});
// The exit rule treats a missing value and a low value as different cases: empty gives 10, while 4
// gives 5. A typed 0 counts as low and also gives 5, because zeroStays keeps its default of false.
inline constexpr EditRule ServiceSpeedRule =
    DigitsRule(3, 20, {.emptyText = "10", .below = 5, .belowText = "5"});
// Among whole numbers from 0 up, a bound of 1 catches only 0, which becomes 1.
inline constexpr EditRule ServiceTimeRule =
    DigitsRule(5, 10, {.emptyText = "5", .below = 1, .belowText = "1"});
// Serves both the GNSS and the GSM period, so a new bound or default changes the two edits at
// once. A period of 4 becomes 5 on exit.
inline constexpr EditRule PeriodRule =
    DigitsRule(5, 1440, {.emptyText = "50", .below = 5, .belowText = "5"});
// Also shared by GNSS and GSM. Empty becomes 10, as the form starts, and 3 becomes 5.
inline constexpr EditRule OnTimeRule =
    DigitsRule(5, 15, {.emptyText = "10", .below = 5, .belowText = "5"});
// At most 25,5: the byte holds tenths.
inline constexpr EditRule BoardVoltageRule{.filter = KeyFilter::Decimal,
                                           .maxLength = 4,
                                           .maxOnChange = 25.5,
                                           .exit = {.emptyText = "11"},
                                           .spin = SpinRule{0.1, 8, 24, "8", "24", "8", "24"}};
// The buttons run in a ring: up from 60 gives 1 and down from 1 gives 60. In an empty edit, up
// starts at 1 and down at 60, while leaving it empty gives 30. A typed 0 lies outside the ring and
// survives the exit rule, which has no `below`; pressing down from it gives 60.
inline constexpr EditRule BoardDelayRule{.filter = KeyFilter::Digits,
                                         .maxLength = 5,
                                         .maxOnChange = 60,
                                         .exit = {.emptyText = "30"},
                                         .spin = SpinRule{1, 1, 60, "1", "60", "1", "60"}};
// Typing, exit and buttons keep to the same range of 5 to 10: the top is enforced while the text
// changes, the bottom when the edit is left, and the buttons wrap from one end to the other in
// steps of 0,1. The row stores tenths, so 10 is kept as 100 and fits its single byte.
inline constexpr EditRule BatteryVoltageRule{
    .filter = KeyFilter::Decimal,
    .maxLength = 5,
    .maxOnChange = 10,
    .exit = {.emptyText = "8", .below = 5, .belowText = "5"},
    .spin = SpinRule{0.1, 5, 10, "5", "10", "5", "10"}};
// The same ring as in BoardDelayRule with 20 at the top: up from 20 gives 1, down from 1 gives 20.
// The edit it serves is hidden but still has a byte of its own in the block.
inline constexpr EditRule BatteryDelayRule{.filter = KeyFilter::Digits,
                                           .maxLength = 5,
                                           .maxOnChange = 20,
                                           .exit = {.emptyText = "1"},
                                           .spin = SpinRule{1, 1, 20, "1", "20", "1", "20"}};
// Gives the step and the ends 1 and 10 only; the four texts for wrapping and for an empty edit
// stay null, unlike in the voltage and delay rules. Filter and length keep their defaults, so the
// range lives in the spin rule alone.
inline constexpr EditRule TransportRule{.spin = SpinRule{1, 1, 10}};
inline constexpr EditRule PressRule =
    DigitsRule(5, 5000, {.emptyText = "500", .below = 500, .belowText = "500", .roundTo = 100});
// The three axes share their bounds and differ in the text for an empty edit: 80, 100 and 50, the
// same values that accidentLimits puts in the form. Keep the two places in step. The rows store
// ten times the number, so 240 becomes 2400 and needs its two bytes.
inline constexpr EditRule ThresholdXRule =
    DigitsRule(5, 240, {.emptyText = "80", .below = 20, .belowText = "20"});
inline constexpr EditRule ThresholdYRule =
    DigitsRule(5, 240, {.emptyText = "100", .below = 20, .belowText = "20"});
inline constexpr EditRule ThresholdZRule =
    DigitsRule(5, 240, {.emptyText = "50", .below = 20, .belowText = "20"});
// Used for both ignition states. Empty and 0 both end as 1.
inline constexpr EditRule MeasureRule =
    DigitsRule(5, 100, {.emptyText = "1", .below = 1, .belowText = "1"});
// Empty and 0 both become 1 when the edit is left. The control's reset text is 0, which this rule
// would turn into 1 on exit.
inline constexpr EditRule AfterCallRule =
    DigitsRule(3, 12, {.emptyText = "1", .below = 1, .belowText = "1"});
// Low and empty entries part widely here: 45 becomes 60, while an empty edit becomes 300.
inline constexpr EditRule AutoAnswerRule =
    DigitsRule(3, 720, {.emptyText = "300", .below = 60, .belowText = "60"});
// Empty becomes 12 but 0 becomes 1, so clearing the edit and typing 0 have very different effects.
inline constexpr EditRule EndRegistrationRule =
    DigitsRule(3, 12, {.emptyText = "12", .below = 1, .belowText = "1"});
// Has no exit texts, so an edit left empty is not refilled, and its field row can meet an empty
// text.
inline constexpr EditRule DialTimeRule = DigitsRule(3, 60);
// The exit rule keeps a typed 0 here, whereas ManualAttemptsRule raises it to 1; that bound is the
// only difference between the two.
inline constexpr EditRule AutoAttemptsRule = DigitsRule(3, 10, {.emptyText = "3"});
inline constexpr EditRule ManualAttemptsRule =
    DigitsRule(3, 10, {.emptyText = "3", .below = 1, .belowText = "1"});

// Puts the condition that the service is on onto a whole panel; the edits made by edit() name the
// panel as their parent and set no condition themselves. A panel holds no value, hence no form
// text, no field row and ResetMode::None.
constexpr ControlDeclaration panel(const char *name, const char *page)
{
    return {.name = name,
            .kind = ControlKind::Panel,
            .place = {Era, page},
            .resetMode = ResetMode::None,
            .enabledWhen = WhileEraServiceOn};
}

// Keeps the address of `rule` and not a copy, so the argument has to be an object with static
// storage, like the constants above; a temporary would leave the table with a dangling pointer.
// The kind stays at its default, and `panel` can be left out for an edit that stands in no panel.
constexpr ControlDeclaration edit(const char *name, Placement place, const EditRule &rule,
                                  const char *form, const char *panel = nullptr)
{
    return {.name = name, .place = place, .rule = &rule, .form = form, .parent = panel};
}

// Sets the reverse of the panels' condition: these edits are enabled while the service is off.
// `caption` is null where an edit continues the line of the one before it: the speed edit ends in
// the unit "км/ч в течение" and the time edit after it adds only "минут", so the two read as one
// sentence.
constexpr ControlDeclaration modeEdit(const char *name, const char *group, const char *caption,
                                      const char *unit, const EditRule &rule, const char *form)
{
    // The voltage and delay edits of the two saving groups are on the same page but are declared
    // without this builder, and so do not carry its condition.
    return {.name = name,
            .place = {General, Modes, group, caption, unit},
            .rule = &rule,
            .form = form,
            .enabledWhen = WhileEraServiceOff};
}

// Sets no condition, so unlike the mode edits these boxes do not depend on the service being on or
// off. The form text is "1" for a ticked box and "0" for a clear one.
constexpr ControlDeclaration modeBox(const char *name, const char *group, const char *caption,
                                     const char *form)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = {General, Modes, group, caption},
            .form = form};
}

// The edits made here are marked hidden, yet each is named by a field row and has a byte in the
// block, so `form` supplies a stored value. Dropping one as unused would leave its row without a
// declared control.
constexpr ControlDeclaration hidden(const char *name, const char *caption, const char *unit,
                                    const char *form)
{
    return {.name = name,
            .place = {Era, Calls, nullptr, caption, unit},
            .rule = &HiddenRule,
            .form = form,
            .parent = "ERAPanel1",
            .hidden = true};
}

// The accident sensor's thresholds and measuring time with the ignition in
// one state: `State` is "On" or "Off", as the controls' names spell it.
template<FixedText State>
constexpr std::array<ControlDeclaration, 4> accidentLimits(const char *ignition)
{
    // Control names are spliced at compile time, which is why State is a template argument while
    // the caption is an ordinary one. "PorogDA", "On" and "IGN_XEdit" give PorogDAOnIGN_XEdit, the
    // name that the row at offset 781 uses, so the spelling of State is part of the names.
    constexpr const char *unit = QT_TRANSLATE_NOOP("Form", "м/с²");
    // State falls in the middle of the threshold names but just before "Edit" in the name of the
    // time, as in TimeMeasuredAccelerationIGNOnEdit. `unit` serves the three thresholds; the time
    // is in milliseconds and brings its own.
    return {edit(Spliced<"PorogDA", State, "IGN_XEdit">,
                 {Era, Sensor, ignition,
                  QT_TRANSLATE_NOOP("Form", "Пороговое значение ускорения по оси Х"), unit},
                 ThresholdXRule, "80", "ERAPanel4"),
            edit(Spliced<"PorogDA", State, "IGN_YEdit">,
                 {Era, Sensor, ignition,
                  QT_TRANSLATE_NOOP("Form", "Пороговое значение ускорения по оси Y"), unit},
                 ThresholdYRule, "100", "ERAPanel4"),
            edit(Spliced<"PorogDA", State, "IGN_ZEdit">,
                 {Era, Sensor, ignition,
                  QT_TRANSLATE_NOOP("Form", "Пороговое значение ускорения по оси Z"), unit},
                 ThresholdZRule, "50", "ERAPanel4"),
            edit(Spliced<"TimeMeasuredAccelerationIGN", State, "Edit">,
                 {Era, Sensor, ignition, QT_TRANSLATE_NOOP("Form", "Время измерения ускорения"),
                  QT_TRANSLATE_NOOP("Form", "миллисекунд")},
                 MeasureRule, "1", "ERAPanel4")};
}

// Joins the plain declarations, the two ignition states and the network edits into one array. A
// control may name a panel declared further down, as the first edits do with ERAPanel6, because a
// parent is only a name. The two radio buttons share the `exclusive` text "accident sensor" and
// start as 0 and 1, so the form opens with one of them chosen. NetworkEdits takes the same two
// names as NetworkRows in erafields.cpp, and they have to change together.
inline constexpr auto Controls = Joined(
    std::array{
        edit(
            "StoppedRegistrationEdit",
            {Era, Special, Testing,
             QT_TRANSLATE_NOOP(
                 "Form", "Прекращать регистрацию в сети при отсутствии команды тестирования через"),
             QT_TRANSLATE_NOOP("Form", "минут")},
            StopRegistrationRule, "5", "ERAPanel6"),
        edit("HoldRegistrationEdit",
             {Era, Special, Testing,
              QT_TRANSLATE_NOOP("Form",
                                "Проводить последующую регистрацию в сети не ранее чем через"),
              QT_TRANSLATE_NOOP("Form", "минут")},
             HoldRegistrationRule, "0", "ERAPanel6"),
        edit("TimeAvtoOffTestEdit",
             {Era, Special, Testing,
              QT_TRANSLATE_NOOP("Form",
                                "Выход из режима тестирования при отсутствии обмена данными через"),
              QT_TRANSLATE_NOOP("Form", "минут")},
             TestExitRule, "5", "ERAPanel6"),
        edit("DistanceOffTestEdit",
             {Era, Special, Testing,
              QT_TRANSLATE_NOOP("Form", "Выход из режима тестирования при удалении на"),
              QT_TRANSLATE_NOOP("Form", "метров")},
             TestDistanceRule, "300", "ERAPanel6"),
        edit("TelephoneNumberForTestERAEdit",
             {Era, Special, Testing,
              QT_TRANSLATE_NOOP("Form", "Телефонный номер для тестовых звонков ЭРА")},
             PhoneUnlimitedRule, "", "ERAPanel6"),
        ControlDeclaration{
            .name = "IntervalMeterAlarmTestModeEdit",
            .place = {Era, Special, Testing,
                      QT_TRANSLATE_NOOP("Form",
                                        "Интервал тревожного счетчика в режиме тестирования"),
                      QT_TRANSLATE_NOOP("Form", "минут")},
            .form = "10",
            .parent = "ERAPanel6",
            .hidden = true},
        edit("DistanceOffAvtoServiceEdit",
             {Era, Special, QT_TRANSLATE_NOOP("Form", " Автосервис "),
              QT_TRANSLATE_NOOP("Form", "Выход из режима \"автосервис\" при удалении на"),
              QT_TRANSLATE_NOOP("Form", "метров")},
             WorkshopDistanceRule, "300", "ERAPanel6"),
        edit("IntervalInternalTestingEdit",
             {Era, Special, QT_TRANSLATE_NOOP("Form", " Самотестирование "),
              QT_TRANSLATE_NOOP("Form", "Интервал проведения внутреннего тестирования"),
              QT_TRANSLATE_NOOP("Form", "часов")},
             SelfTestRule, "0", "ERAPanel6"),
        edit(
            "TimeTerminalRegistredEdit",
            {Era, Special, QT_TRANSLATE_NOOP("Form", " Самотестирование "),
             QT_TRANSLATE_NOOP(
                 "Form",
                 "Прекратить регистрацию в сети после передачи результатов самотестирования через"),
             QT_TRANSLATE_NOOP("Form", "секунд")},
            SelfTestStopRule, "0", "ERAPanel6"),
        modeBox("GNSSActiveModeCheckBox", Active,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GNSS"), "0"),
        modeBox("GSMActiveModeCheckBox", Active,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GSM"), "0"),
        modeEdit("TimeGoSleepModeEdit", Sleep,
                 QT_TRANSLATE_NOOP("Form", "Отсутствие движения в течение"),
                 QT_TRANSLATE_NOOP("Form", "минут"), SleepRule, "10"),
        modeBox("GNSSSleepModeCheckBox", Sleep,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GNSS"), "1"),
        modeBox("GSMSleepModeCheckBox", Sleep,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GSM"), "1"),
        modeEdit("MinimalSpeedOffServiceModeEdit", Service, QT_TRANSLATE_NOOP("Form", "Скорость"),
                 QT_TRANSLATE_NOOP("Form", "км/ч в течение"), ServiceSpeedRule, "10"),
        modeEdit("TimeOffServiceModeEdit", Service, nullptr, QT_TRANSLATE_NOOP("Form", "минут"),
                 ServiceTimeRule, "5"),
        modeEdit("TimeEnableGNSSEdit", GnssPeriod, QT_TRANSLATE_NOOP("Form", "каждые"),
                 QT_TRANSLATE_NOOP("Form", "минут на"), PeriodRule, "50"),
        modeEdit("MaxTimeEnableGNSSEdit", GnssPeriod, nullptr, QT_TRANSLATE_NOOP("Form", "минут"),
                 OnTimeRule, "10"),
        modeEdit("TimeEnableGSMEdit", GsmPeriod, QT_TRANSLATE_NOOP("Form", "каждые"),
                 QT_TRANSLATE_NOOP("Form", "минут на"), PeriodRule, "50"),
        modeEdit("MaxTimeEnableGSMEdit", GsmPeriod, nullptr, QT_TRANSLATE_NOOP("Form", "минут"),
                 OnTimeRule, "10"),
        modeBox("GNSSEconomicModeCheckBox", Saving,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GNSS"), "0"),
        modeBox("GSMEconomicModeCheckBox", Saving,
                QT_TRANSLATE_NOOP("Form", "Периодическое включение GSM"), "0"),
        ControlDeclaration{
            .name = "BoardVoltageEconomModeEdit",
            .place = {General, Modes, Saving,
                      QT_TRANSLATE_NOOP("Form", "при напряжении бортовой сети менее"),
                      QT_TRANSLATE_NOOP("Form", "В")},
            .rule = &BoardVoltageRule,
            .form = "11"},
        ControlDeclaration{.name = "TimeUPBoardVoltageEconomModeEdit",
                           .place = {General, Modes, Saving,
                                     QT_TRANSLATE_NOOP("Form", "Переход в режим через "),
                                     QT_TRANSLATE_NOOP("Form", "минут")},
                           .rule = &BoardDelayRule,
                           .form = "30"},
        ControlDeclaration{.name = "AKBVoltageEconomModeEdit",
                           .place = {General, Modes, Saving2,
                                     QT_TRANSLATE_NOOP("Form", "при напряжение АКБ менее"),
                                     QT_TRANSLATE_NOOP("Form", "В")},
                           .rule = &BatteryVoltageRule,
                           .form = "8"},
        ControlDeclaration{.name = "TimeUPAKBVoltageEconomModeEdit",
                           .place = {General, Modes, Saving2,
                                     QT_TRANSLATE_NOOP("Form", "Переход в режим через "),
                                     QT_TRANSLATE_NOOP("Form", "минут")},
                           .rule = &BatteryDelayRule,
                           .form = "1",
                           .hidden = true},
        ControlDeclaration{.name = "TimeOffIGNSpinEdit",
                           .kind = ControlKind::SpinEdit,
                           .place = {General, Modes,
                                     QT_TRANSLATE_NOOP("Form", " Транспортный режим "),
                                     QT_TRANSLATE_NOOP("Form", "Выключать GSM через "),
                                     QT_TRANSLATE_NOOP("Form", "минут после выкл. зажигания")},
                           .rule = &TransportRule,
                           .form = "2"},
        ControlDeclaration{.name = "ERAButton",
                           .kind = ControlKind::Button,
                           .place = {Era, Calls},
                           .form = EraServiceOffCaption,
                           .onClick = ERAButtonClick},
        panel("ERAPanel1", Calls),
        panel("ERAPanel2", QT_TRANSLATE_NOOP("Form", "Параметры связи")),
        panel("ERAPanel3", QT_TRANSLATE_NOOP("Form", "Параметры ТС")),
        panel("ERAPanel4", Sensor),
        panel("ERAPanel5", QT_TRANSLATE_NOOP("Form", " Профиль ускор.")),
        panel("ERAPanel6", Special),
        panel("ERAPanel7", QT_TRANSLATE_NOOP("Form", "Белый список")),
        panel("ERAPanel8", BlackList),
        ControlDeclaration{
            .name = "UseInAccelerometerRadioButton",
            .kind = ControlKind::RadioButton,
            .place =
                {Era, Sensor, nullptr,
                 QT_TRANSLATE_NOOP(
                     "Form",
                     "для определения события аварии использ. встроенный измеритель ускорения")},
            .form = "0",
            .parent = "ERAPanel4",
            .exclusive = "accident sensor"},
        ControlDeclaration{
            .name = "ExternalSensorRadioButton",
            .kind = ControlKind::RadioButton,
            .place = {Era, Sensor, nullptr,
                      QT_TRANSLATE_NOOP(
                          "Form",
                          "для определения события аварии использ. внешний датчик в автомобиле")},
            .form = "1",
            .parent = "ERAPanel4",
            .exclusive = "accident sensor"},
        edit("TimePressEmergencyCallEdit",
             {Era, Calls, nullptr,
              QT_TRANSLATE_NOOP("Form",
                                "Для инициации Экстренного Вызова удерживать кнопку в течение"),
              QT_TRANSLATE_NOOP("Form", "миллисекунд")},
             PressRule, "2000", "ERAPanel1"),
    },
    accidentLimits<"On">(IgnitionOn), accidentLimits<"Off">(IgnitionOff),
    std::array{
        hidden("TimeSignalEndCallEdit",
               QT_TRANSLATE_NOOP("Form", "Длительность сигнала завершения звонка"),
               QT_TRANSLATE_NOOP("Form", "минут"), "60"),
        hidden("TimeSignalINVITATIONEdit",
               QT_TRANSLATE_NOOP("Form", "Длительность сигнала INVITATION"),
               QT_TRANSLATE_NOOP("Form", "секунд"), "2"),
        hidden("TimeSENDMSGEdit", QT_TRANSLATE_NOOP("Form", "Период сообщения SEND MSG"),
               QT_TRANSLATE_NOOP("Form", "секунд"), "2"),
        hidden("TimeALACKEdit", QT_TRANSLATE_NOOP("Form", "Период AL-ACK"),
               QT_TRANSLATE_NOOP("Form", "секунд"), "2"),
        hidden("MaxTimeMSDEdit",
               QT_TRANSLATE_NOOP("Form", "Максимальная длительность передачи MSD"),
               QT_TRANSLATE_NOOP("Form", "секунд"), "20"),
        ControlDeclaration{
            .name = "TimeRegistrationAfteEndCallEdit",
            .place =
                {Era, Calls, nullptr,
                 QT_TRANSLATE_NOOP(
                     "Form",
                     "Длительность регистрации в сети после завершения звонка со стороны PSAP"),
                 QT_TRANSLATE_NOOP("Form", "часов")},
            .rule = &AfterCallRule,
            .form = "1",
            .reset = "0",
            .parent = "ERAPanel1"},
        edit("TimeAfterEndCallAvtoAnswerEdit",
             {Era, Calls, nullptr,
              QT_TRANSLATE_NOOP(
                  "Form", "Автоматически отвечать на звонки после Экстренного Вызова в течение"),
              QT_TRANSLATE_NOOP("Form", "минут")},
             AutoAnswerRule, "300", "ERAPanel1"),
        edit("TimeEndRegistrationGSMEdit",
             {Era, Calls, nullptr,
              QT_TRANSLATE_NOOP(
                  "Form", "Длительность регистрации в сети после завершения Экстренного Вызова"),
              QT_TRANSLATE_NOOP("Form", "часов")},
             EndRegistrationRule, "12", "ERAPanel1"),
        edit("AllTimeEmeregencyCallEdit",
             {Era, Calls, nullptr, QT_TRANSLATE_NOOP("Form", "Время дозвона при Экстренном Вызове"),
              QT_TRANSLATE_NOOP("Form", "минут")},
             DialTimeRule, "0", "ERAPanel1"),
        edit("NumberAttemptsAutoInitCallEdit",
             {Era, Calls, Attempts, QT_TRANSLATE_NOOP("Form", "- инициированном автоматически")},
             AutoAttemptsRule, "3", "ERAPanel1"),
        edit("NumberAttemptsManualInitCallEdit",
             {Era, Calls, Attempts, QT_TRANSLATE_NOOP("Form", "- инициированном вручную")},
             ManualAttemptsRule, "3", "ERAPanel1"),
        ControlDeclaration{.name = "AvtoCallMustEndCheckBox",
                           .kind = ControlKind::CheckBox,
                           .place = {Era, Calls, EndCall,
                                     QT_TRANSLATE_NOOP("Form", "- инициированный автоматически")},
                           .form = "1",
                           .parent = "ERAPanel1"},
        ControlDeclaration{
            .name = "ManualCallMustEndCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Era, Calls, EndCall, QT_TRANSLATE_NOOP("Form", "- инициированный вручную")},
            .form = "1",
            .parent = "ERAPanel1"},
        edit("TelephoneNumberEmeregencyCalEdit",
             {Era, Calls, nullptr,
              QT_TRANSLATE_NOOP("Form", "Телефонный номер центра обслуживания звонков")},
             Phone15Rule, "", "ERAPanel1"),
        edit("TelephoneNumberSendMNDEdit",
             {Era, Calls, nullptr,
              QT_TRANSLATE_NOOP("Form", "Телефонный номер для отправки SMS с МНД")},
             Phone15Rule, "", "ERAPanel1"),
    },
    NetworkEdits<"MCCBLEdit", "MNCBLEdit">({Era, BlackList, NoService, "ERAPanel8"}));

} // namespace tk::era
