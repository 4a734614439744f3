// Operating modes, the emergency-call service and the operator black list
// (offsets 733..982), and the panels of tab "ЭРА ГЛОНАСС".
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

namespace tk {

namespace {

constexpr const char *General = "Общие";
constexpr const char *Modes = "Режимы";
constexpr const char *Era = "ЭРА ГЛОНАСС";
constexpr const char *Special = "Спецрежимы";
constexpr const char *Calls = "Настройки вызова";
constexpr const char *Sensor = "Параметры ДА";
constexpr const char *BlackList = "Черный список";
constexpr const char *Testing = " Тестирование ";
constexpr const char *Sleep = " Спящий режим (переход в режим) ";
constexpr const char *Service = " Сервисный режим (выход из режима) ";
constexpr const char *GnssPeriod = " Периодическое включение GNSS";
constexpr const char *GsmPeriod = " Периодическое включение GSM";
constexpr const char *Active = " Активный режим ";
constexpr const char *Saving = " Режим экономии энергии (переход в режим)";
constexpr const char *Saving2 = " Режим экономии энергии 2 (переход в режим)";
constexpr const char *IgnitionOn = "зажигание включено";
constexpr const char *IgnitionOff = "зажигание выключено";
constexpr const char *Attempts = " Число попыток дозвона при Экстренном Вызове";
constexpr const char *EndCall =
    "Прекратить Экстренный Вызов при нажатии кнопки Дополнительные Функции";
constexpr const char *NoService = " Сети, в которых услуга Экстренного Вызова не предоставляется";

constexpr EditRule StopRegistrationRule = DigitsRule(3, 10, {.emptyText = "5"});
constexpr EditRule HoldRegistrationRule = DigitsRule(3, 30, {.emptyText = "0"});
constexpr EditRule TestExitRule =
    DigitsRule(3, 10, {.emptyText = "5", .below = 2, .belowText = "2"});
constexpr EditRule TestDistanceRule =
    DigitsRule(5, 500, {.emptyText = "300", .below = 5, .belowText = "5"});
constexpr EditRule HiddenRule{.maxLength = 3};
constexpr EditRule WorkshopDistanceRule =
    DigitsRule(5, 1000, {.emptyText = "300", .below = 10, .belowText = "10"});
constexpr EditRule SelfTestRule = DigitsRule(3, 48, {.emptyText = "0"});
constexpr EditRule SelfTestStopRule = DigitsRule(5, 3600, {.emptyText = "0"});
constexpr EditRule SleepRule = DigitsRule(5, 120, {.emptyText = "10"});
constexpr EditRule ServiceSpeedRule =
    DigitsRule(3, 20, {.emptyText = "10", .below = 5, .belowText = "5"});
constexpr EditRule ServiceTimeRule =
    DigitsRule(5, 10, {.emptyText = "5", .below = 1, .belowText = "1"});
constexpr EditRule PeriodRule =
    DigitsRule(5, 1440, {.emptyText = "50", .below = 5, .belowText = "5"});
constexpr EditRule OnTimeRule =
    DigitsRule(5, 15, {.emptyText = "10", .below = 5, .belowText = "5"});
// At most 25,5: the byte holds tenths.
constexpr EditRule BoardVoltageRule{.filter = KeyFilter::Decimal,
                                    .maxLength = 4,
                                    .maxOnChange = 25.5,
                                    .exit = {.emptyText = "11"},
                                    .spin = SpinRule{0.1, 8, 24, "8", "24", "8", "24"}};
constexpr EditRule BoardDelayRule{.filter = KeyFilter::Digits,
                                  .maxLength = 5,
                                  .maxOnChange = 60,
                                  .exit = {.emptyText = "30"},
                                  .spin = SpinRule{1, 1, 60, "1", "60", "1", "60"}};
constexpr EditRule BatteryVoltageRule{.filter = KeyFilter::Decimal,
                                      .maxLength = 5,
                                      .maxOnChange = 10,
                                      .exit = {.emptyText = "8", .below = 5, .belowText = "5"},
                                      .spin = SpinRule{0.1, 5, 10, "5", "10", "5", "10"}};
constexpr EditRule BatteryDelayRule{.filter = KeyFilter::Digits,
                                    .maxLength = 5,
                                    .maxOnChange = 20,
                                    .exit = {.emptyText = "1"},
                                    .spin = SpinRule{1, 1, 20, "1", "20", "1", "20"}};
constexpr EditRule TransportRule{.spin = SpinRule{1, 1, 10}};
constexpr EditRule PressRule =
    DigitsRule(5, 5000, {.emptyText = "500", .below = 500, .belowText = "500", .roundTo = 100});
constexpr EditRule ThresholdXRule =
    DigitsRule(5, 240, {.emptyText = "80", .below = 20, .belowText = "20"});
constexpr EditRule ThresholdYRule =
    DigitsRule(5, 240, {.emptyText = "100", .below = 20, .belowText = "20"});
constexpr EditRule ThresholdZRule =
    DigitsRule(5, 240, {.emptyText = "50", .below = 20, .belowText = "20"});
constexpr EditRule MeasureRule =
    DigitsRule(5, 100, {.emptyText = "1", .below = 1, .belowText = "1"});
constexpr EditRule AfterCallRule =
    DigitsRule(3, 12, {.emptyText = "1", .below = 1, .belowText = "1"});
constexpr EditRule AutoAnswerRule =
    DigitsRule(3, 720, {.emptyText = "300", .below = 60, .belowText = "60"});
constexpr EditRule EndRegistrationRule =
    DigitsRule(3, 12, {.emptyText = "12", .below = 1, .belowText = "1"});
constexpr EditRule DialTimeRule = DigitsRule(3, 60);
constexpr EditRule AutoAttemptsRule = DigitsRule(3, 10, {.emptyText = "3"});
constexpr EditRule ManualAttemptsRule =
    DigitsRule(3, 10, {.emptyText = "3", .below = 1, .belowText = "1"});

bool encodeEraButton(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    block[offset] =
        m.state(QStringLiteral("ERAButton")).caption == QString::fromUtf8(EraServiceOnCaption);
    return true;
}

// As a click that brings the switch to the state read: the caption alone
// would offer to switch off a service whose controls stay greyed.
void decodeEraButton(ConfigModel &m, const QByteArray &block, int offset)
{
    const bool on = block.at(offset) == 1;
    ShowEraService(m, on);
    if (on)
        m.ApplyEraServiceOn();
    else
        m.ApplyEraServiceOff();
}

constexpr ControlDecl panel(const char *name, const char *page)
{
    return {.name = name,
            .kind = ControlKind::Panel,
            .place = {Era, page},
            .resetMode = ResetMode::None,
            .enabledWhen = WhileEraServiceOn};
}

constexpr ControlDecl edit(const char *name, Placement place, const EditRule &rule,
                           const char *form, const char *panel = nullptr)
{
    return {.name = name, .place = place, .rule = &rule, .form = form, .parent = panel};
}

constexpr ControlDecl modeEdit(const char *name, const char *group, const char *caption,
                               const char *unit, const EditRule &rule, const char *form)
{
    return {.name = name,
            .place = {General, Modes, group, caption, unit},
            .rule = &rule,
            .form = form,
            .enabledWhen = WhileEraServiceOff};
}

constexpr ControlDecl modeBox(const char *name, const char *group, const char *caption,
                              const char *form)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = {General, Modes, group, caption},
            .form = form};
}

constexpr ControlDecl hidden(const char *name, const char *caption, const char *unit,
                             const char *form)
{
    return {.name = name,
            .place = {Era, Calls, nullptr, caption, unit},
            .rule = &HiddenRule,
            .form = form,
            .parent = "ERAPanel1",
            .hidden = true};
}

#define TK_BLACK_LIST_ENTRY(k)                                                                     \
    edit("MCCBLEdit" #k, {Era, BlackList, NoService, "Сеть №" #k}, OperatorCodeRule, "",           \
         "ERAPanel8"),                                                                             \
        edit("MNCBLEdit" #k, {Era, BlackList, NoService, "Сеть №" #k}, OperatorCodeRule, "",       \
             "ERAPanel8")

constexpr ControlDecl Controls[] = {
    edit("StoppedRegistrationEdit",
         {Era, Special, Testing,
          "Прекращать регистрацию в сети при отсутствии команды тестирования через", "минут"},
         StopRegistrationRule, "5", "ERAPanel6"),
    edit("HoldRegistrationEdit",
         {Era, Special, Testing, "Проводить последующую регистрацию в сети не ранее чем через",
          "минут"},
         HoldRegistrationRule, "0", "ERAPanel6"),
    edit("TimeAvtoOffTestEdit",
         {Era, Special, Testing, "Выход из режима тестирования при отсутствии обмена данными через",
          "минут"},
         TestExitRule, "5", "ERAPanel6"),
    edit("DistanceOffTestEdit",
         {Era, Special, Testing, "Выход из режима тестирования при удалении на", "метров"},
         TestDistanceRule, "300", "ERAPanel6"),
    edit("TelephoneNumberForTestERAEdit",
         {Era, Special, Testing, "Телефонный номер для тестовых звонков ЭРА"}, PhoneUnlimitedRule,
         "", "ERAPanel6"),
    {.name = "IntervalMeterAlarmTestModeEdit",
     .place = {Era, Special, Testing, "Интервал тревожного счетчика в режиме тестирования",
               "минут"},
     .form = "10",
     .parent = "ERAPanel6",
     .hidden = true},
    edit("DistanceOffAvtoServiceEdit",
         {Era, Special, " Автосервис ", "Выход из режима \"автосервис\" при удалении на", "метров"},
         WorkshopDistanceRule, "300", "ERAPanel6"),
    edit("IntervalInternalTestingEdit",
         {Era, Special, " Самотестирование ", "Интервал проведения внутреннего тестирования",
          "часов"},
         SelfTestRule, "0", "ERAPanel6"),
    edit("TimeTerminalRegistredEdit",
         {Era, Special, " Самотестирование ",
          "Прекратить регистрацию в сети после передачи результатов самотестирования через",
          "секунд"},
         SelfTestStopRule, "0", "ERAPanel6"),
    modeBox("GNSSActiveModeCheckBox", Active, "Периодическое включение GNSS", "0"),
    modeBox("GSMActiveModeCheckBox", Active, "Периодическое включение GSM", "0"),
    modeEdit("TimeGoSleepModeEdit", Sleep, "Отсутствие движения в течение", "минут", SleepRule,
             "10"),
    modeBox("GNSSSleepModeCheckBox", Sleep, "Периодическое включение GNSS", "1"),
    modeBox("GSMSleepModeCheckBox", Sleep, "Периодическое включение GSM", "1"),
    modeEdit("MinimalSpeedOffServiceModeEdit", Service, "Скорость", "км/ч в течение",
             ServiceSpeedRule, "10"),
    modeEdit("TimeOffServiceModeEdit", Service, nullptr, "минут", ServiceTimeRule, "5"),
    modeEdit("TimeEnableGNSSEdit", GnssPeriod, "каждые", "минут на", PeriodRule, "50"),
    modeEdit("MaxTimeEnableGNSSEdit", GnssPeriod, nullptr, "минут", OnTimeRule, "10"),
    modeEdit("TimeEnableGSMEdit", GsmPeriod, "каждые", "минут на", PeriodRule, "50"),
    modeEdit("MaxTimeEnableGSMEdit", GsmPeriod, nullptr, "минут", OnTimeRule, "10"),
    modeBox("GNSSEconomicModeCheckBox", Saving, "Периодическое включение GNSS", "0"),
    modeBox("GSMEconomicModeCheckBox", Saving, "Периодическое включение GSM", "0"),
    {.name = "BoardVoltageEconomModeEdit",
     .place = {General, Modes, Saving, "при напряжении бортовой сети менее", "В"},
     .rule = &BoardVoltageRule,
     .form = "11"},
    {.name = "TimeUPBoardVoltageEconomModeEdit",
     .place = {General, Modes, Saving, "Переход в режим через ", "минут"},
     .rule = &BoardDelayRule,
     .form = "30"},
    {.name = "AKBVoltageEconomModeEdit",
     .place = {General, Modes, Saving2, "при напряжение АКБ менее", "В"},
     .rule = &BatteryVoltageRule,
     .form = "8"},
    {.name = "TimeUPAKBVoltageEconomModeEdit",
     .place = {General, Modes, Saving2, "Переход в режим через ", "минут"},
     .rule = &BatteryDelayRule,
     .form = "1",
     .hidden = true},
    {.name = "TimeOffIGNSpinEdit",
     .kind = ControlKind::SpinEdit,
     .place = {General, Modes, " Транспортный режим ", "Выключать GSM через ",
               "минут после выкл. зажигания"},
     .rule = &TransportRule,
     .form = "2"},
    {.name = "ERAButton",
     .kind = ControlKind::Button,
     .place = {Era, Calls},
     .form = EraServiceOffCaption,
     .onClick = ERAButtonClick},
    panel("ERAPanel1", Calls),
    panel("ERAPanel2", "Параметры связи"),
    panel("ERAPanel3", "Параметры ТС"),
    panel("ERAPanel4", Sensor),
    panel("ERAPanel5", " Профиль ускор."),
    panel("ERAPanel6", Special),
    panel("ERAPanel7", "Белый список"),
    panel("ERAPanel8", BlackList),
    {.name = "UseInAccelerometerRadioButton",
     .kind = ControlKind::RadioButton,
     .place = {Era, Sensor, nullptr,
               "для определения события аварии использ. встроенный измеритель ускорения"},
     .form = "0",
     .parent = "ERAPanel4",
     .exclusive = "accident sensor"},
    {.name = "ExternalSensorRadioButton",
     .kind = ControlKind::RadioButton,
     .place = {Era, Sensor, nullptr,
               "для определения события аварии использ. внешний датчик в автомобиле"},
     .form = "1",
     .parent = "ERAPanel4",
     .exclusive = "accident sensor"},
    edit("TimePressEmergencyCallEdit",
         {Era, Calls, nullptr, "Для инициации Экстренного Вызова удерживать кнопку в течение",
          "миллисекунд"},
         PressRule, "2000", "ERAPanel1"),
    edit("PorogDAOnIGN_XEdit",
         {Era, Sensor, IgnitionOn, "Пороговое значение ускорения по оси Х", "м/с²"}, ThresholdXRule,
         "80", "ERAPanel4"),
    edit("PorogDAOnIGN_YEdit",
         {Era, Sensor, IgnitionOn, "Пороговое значение ускорения по оси Y", "м/с²"}, ThresholdYRule,
         "100", "ERAPanel4"),
    edit("PorogDAOnIGN_ZEdit",
         {Era, Sensor, IgnitionOn, "Пороговое значение ускорения по оси Z", "м/с²"}, ThresholdZRule,
         "50", "ERAPanel4"),
    edit("TimeMeasuredAccelerationIGNOnEdit",
         {Era, Sensor, IgnitionOn, "Время измерения ускорения", "миллисекунд"}, MeasureRule, "1",
         "ERAPanel4"),
    edit("PorogDAOffIGN_XEdit",
         {Era, Sensor, IgnitionOff, "Пороговое значение ускорения по оси Х", "м/с²"},
         ThresholdXRule, "80", "ERAPanel4"),
    edit("PorogDAOffIGN_YEdit",
         {Era, Sensor, IgnitionOff, "Пороговое значение ускорения по оси Y", "м/с²"},
         ThresholdYRule, "100", "ERAPanel4"),
    edit("PorogDAOffIGN_ZEdit",
         {Era, Sensor, IgnitionOff, "Пороговое значение ускорения по оси Z", "м/с²"},
         ThresholdZRule, "50", "ERAPanel4"),
    edit("TimeMeasuredAccelerationIGNOffEdit",
         {Era, Sensor, IgnitionOff, "Время измерения ускорения", "миллисекунд"}, MeasureRule, "1",
         "ERAPanel4"),
    hidden("TimeSignalEndCallEdit", "Длительность сигнала завершения звонка", "минут", "60"),
    hidden("TimeSignalINVITATIONEdit", "Длительность сигнала INVITATION", "секунд", "2"),
    hidden("TimeSENDMSGEdit", "Период сообщения SEND MSG", "секунд", "2"),
    hidden("TimeALACKEdit", "Период AL-ACK", "секунд", "2"),
    hidden("MaxTimeMSDEdit", "Максимальная длительность передачи MSD", "секунд", "20"),
    {.name = "TimeRegistrationAfteEndCallEdit",
     .place = {Era, Calls, nullptr,
               "Длительность регистрации в сети после завершения звонка со стороны PSAP", "часов"},
     .rule = &AfterCallRule,
     .form = "1",
     .reset = "0",
     .parent = "ERAPanel1"},
    edit("TimeAfterEndCallAvtoAnswerEdit",
         {Era, Calls, nullptr,
          "Автоматически отвечать на звонки после Экстренного Вызова в течение", "минут"},
         AutoAnswerRule, "300", "ERAPanel1"),
    edit("TimeEndRegistrationGSMEdit",
         {Era, Calls, nullptr,
          "Длительность регистрации в сети после завершения Экстренного Вызова", "часов"},
         EndRegistrationRule, "12", "ERAPanel1"),
    edit("AllTimeEmeregencyCallEdit",
         {Era, Calls, nullptr, "Время дозвона при Экстренном Вызове", "минут"}, DialTimeRule, "0",
         "ERAPanel1"),
    edit("NumberAttemptsAutoInitCallEdit", {Era, Calls, Attempts, "- инициированном автоматически"},
         AutoAttemptsRule, "3", "ERAPanel1"),
    edit("NumberAttemptsManualInitCallEdit", {Era, Calls, Attempts, "- инициированном вручную"},
         ManualAttemptsRule, "3", "ERAPanel1"),
    {.name = "AvtoCallMustEndCheckBox",
     .kind = ControlKind::CheckBox,
     .place = {Era, Calls, EndCall, "- инициированный автоматически"},
     .form = "1",
     .parent = "ERAPanel1"},
    {.name = "ManualCallMustEndCheckBox",
     .kind = ControlKind::CheckBox,
     .place = {Era, Calls, EndCall, "- инициированный вручную"},
     .form = "1",
     .parent = "ERAPanel1"},
    edit("TelephoneNumberEmeregencyCalEdit",
         {Era, Calls, nullptr, "Телефонный номер центра обслуживания звонков"}, Phone15Rule, "",
         "ERAPanel1"),
    edit("TelephoneNumberSendMNDEdit",
         {Era, Calls, nullptr, "Телефонный номер для отправки SMS с МНД"}, Phone15Rule, "",
         "ERAPanel1"),
    TK_BLACK_LIST_ENTRY(1),
    TK_BLACK_LIST_ENTRY(2),
    TK_BLACK_LIST_ENTRY(3),
    TK_BLACK_LIST_ENTRY(4),
    TK_BLACK_LIST_ENTRY(5),
    TK_BLACK_LIST_ENTRY(6),
    TK_BLACK_LIST_ENTRY(7),
    TK_BLACK_LIST_ENTRY(8),
    TK_BLACK_LIST_ENTRY(9),
    TK_BLACK_LIST_ENTRY(10),
    TK_BLACK_LIST_ENTRY(11),
    TK_BLACK_LIST_ENTRY(12),
    TK_BLACK_LIST_ENTRY(13),
    TK_BLACK_LIST_ENTRY(14),
    TK_BLACK_LIST_ENTRY(15),
    TK_BLACK_LIST_ENTRY(16),
    TK_BLACK_LIST_ENTRY(17),
    TK_BLACK_LIST_ENTRY(18),
    TK_BLACK_LIST_ENTRY(19),
    TK_BLACK_LIST_ENTRY(20),
};
#undef TK_BLACK_LIST_ENTRY

constexpr Bit GnssModes[] = {
    {0, "GNSSActiveModeCheckBox"}, {1, "GNSSSleepModeCheckBox"}, {2, "GNSSEconomicModeCheckBox"}};
constexpr Bit GsmModes[] = {
    {0, "GSMActiveModeCheckBox"}, {1, "GSMSleepModeCheckBox"}, {2, "GSMEconomicModeCheckBox"}};
constexpr const char *ButtonControls[] = {"ERAButton"};

#define TK_BLACK_LIST_ROW(k)                                                                       \
    {                                                                                              \
        843 + 7 * (k - 1), 7, OperatorField                                                        \
        {                                                                                          \
            "MCCBLEdit" #k, "MNCBLEdit" #k                                                         \
        }                                                                                          \
    }

constexpr FieldRow Rows[] = {
    {733, 1, NumberField{"StoppedRegistrationEdit"}},
    {734, 1, NumberField{"HoldRegistrationEdit"}},
    {735, 1, NumberField{"TimeAvtoOffTestEdit"}},
    {736, 2, NumberField{"DistanceOffTestEdit"}},
    {738, 16, TextField{"TelephoneNumberForTestERAEdit"}},
    {754, 1, NumberField{"IntervalMeterAlarmTestModeEdit"}},
    {755, 2, NumberField{"DistanceOffAvtoServiceEdit"}},
    {757, 1, NumberField{"IntervalInternalTestingEdit"}},
    {758, 2, NumberField{"TimeTerminalRegistredEdit"}},
    {760, 1, NumberField{"TimeGoSleepModeEdit"}},
    {761, 1, NumberField{"MinimalSpeedOffServiceModeEdit"}},
    {762, 1, NumberField{"TimeOffServiceModeEdit"}},
    {763, 2, NumberField{"TimeEnableGNSSEdit"}},
    {765, 1, NumberField{"MaxTimeEnableGNSSEdit"}},
    {766, 2, NumberField{"TimeEnableGSMEdit"}},
    {768, 1, NumberField{"MaxTimeEnableGSMEdit"}},
    {769, 1, BitSetField{GnssModes}},
    {770, 1, BitSetField{GsmModes}},
    {771, 1, ScaledField{"BoardVoltageEconomModeEdit", 10}},
    {772, 1, NumberField{"TimeUPBoardVoltageEconomModeEdit"}},
    {773, 1, ScaledField{"AKBVoltageEconomModeEdit", 10}},
    {774, 1, NumberField{"TimeUPAKBVoltageEconomModeEdit"}},
    {775, 1, ValueField{"TimeOffIGNSpinEdit"}},
    {776, 1, CustomField{ButtonControls, encodeEraButton, decodeEraButton}},
    {777, 1, FlagField{"UseInAccelerometerRadioButton"}},
    {778, 1, FlagField{"ExternalSensorRadioButton"}},
    {779, 2, NumberField{"TimePressEmergencyCallEdit"}},
    {781, 2, ScaledField{"PorogDAOnIGN_XEdit", 10}},
    {783, 2, ScaledField{"PorogDAOnIGN_YEdit", 10}},
    {785, 2, ScaledField{"PorogDAOnIGN_ZEdit", 10}},
    {787, 2, NumberField{"TimeMeasuredAccelerationIGNOnEdit"}},
    {789, 2, ScaledField{"PorogDAOffIGN_XEdit", 10}},
    {791, 2, ScaledField{"PorogDAOffIGN_YEdit", 10}},
    {793, 2, ScaledField{"PorogDAOffIGN_ZEdit", 10}},
    {795, 2, NumberField{"TimeMeasuredAccelerationIGNOffEdit"}},
    {797, 1, NumberField{"TimeSignalEndCallEdit"}},
    {798, 1, NumberField{"TimeSignalINVITATIONEdit"}},
    {799, 1, NumberField{"TimeSENDMSGEdit"}},
    {800, 1, NumberField{"TimeALACKEdit"}},
    {801, 1, NumberField{"MaxTimeMSDEdit"}},
    {802, 1, NumberField{"TimeRegistrationAfteEndCallEdit"}},
    {803, 2, NumberField{"TimeAfterEndCallAvtoAnswerEdit"}},
    {805, 1, NumberField{"TimeEndRegistrationGSMEdit"}},
    {806, 1, NumberField{"AllTimeEmeregencyCallEdit"}},
    {807, 1, NumberField{"NumberAttemptsAutoInitCallEdit"}},
    {808, 1, NumberField{"NumberAttemptsManualInitCallEdit"}},
    {809, 1, FlagField{"AvtoCallMustEndCheckBox"}},
    {810, 1, FlagField{"ManualCallMustEndCheckBox"}},
    {811, 16, TextField{"TelephoneNumberEmeregencyCalEdit"}},
    {827, 16, TextField{"TelephoneNumberSendMNDEdit"}},
    TK_BLACK_LIST_ROW(1),
    TK_BLACK_LIST_ROW(2),
    TK_BLACK_LIST_ROW(3),
    TK_BLACK_LIST_ROW(4),
    TK_BLACK_LIST_ROW(5),
    TK_BLACK_LIST_ROW(6),
    TK_BLACK_LIST_ROW(7),
    TK_BLACK_LIST_ROW(8),
    TK_BLACK_LIST_ROW(9),
    TK_BLACK_LIST_ROW(10),
    TK_BLACK_LIST_ROW(11),
    TK_BLACK_LIST_ROW(12),
    TK_BLACK_LIST_ROW(13),
    TK_BLACK_LIST_ROW(14),
    TK_BLACK_LIST_ROW(15),
    TK_BLACK_LIST_ROW(16),
    TK_BLACK_LIST_ROW(17),
    TK_BLACK_LIST_ROW(18),
    TK_BLACK_LIST_ROW(19),
    TK_BLACK_LIST_ROW(20),
};
#undef TK_BLACK_LIST_ROW
static_assert(TilesExactly(Rows, 733, 982));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

const Stretch EraStretch{
    .name = "operating modes and emergency call",
    .begin = 733,
    .end = 982,
    .rows = Rows,
    .controls = Controls,
};

} // namespace tk
