/*
 * Builds a constant table that gives each control its place on the form, its edit rule and its
 * starting value. The edit rules come first because the table entries keep their addresses; small
 * helpers then fill in what similar entries share, and Controls puts it all together. The distance
 * edit and the PIN need answers that a constant cannot give, so their entries hold pointers to
 * functions that are called with the model and the reset parameters.
 */
#pragma once

// The controls of the header, reporting, vehicle, limits and accelerometer fields, as the form
// shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/sharedrules.h"

namespace tk::general {

inline constexpr const char *ReportTip =
    QT_TRANSLATE_NOOP("Form", "Вводимое значение может иметь значение от 3 до 86000 секунд");
// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the Russian source as
// it is; FormText looks up the translation when the text is shown. A change to the text, even to
// its spaces, separates it from its existing translation.
inline constexpr const char *General = QT_TRANSLATE_NOOP("Form", "Общие");
inline constexpr const char *Limits = QT_TRANSLATE_NOOP("Form", "Ограничения");
inline constexpr const char *Era = QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС");
inline constexpr const char *Reports = QT_TRANSLATE_NOOP("Form", "Выдача данных");
inline constexpr const char *Vehicle = QT_TRANSLATE_NOOP("Form", "Параметры ТС");
inline constexpr const char *Profile = QT_TRANSLATE_NOOP("Form", " Профиль ускор.");
inline constexpr const char *ProfileGroup = QT_TRANSLATE_NOOP("Form", " Профиль ускорения ");
inline constexpr const char *Link = QT_TRANSLATE_NOOP("Form", "Параметры связи");
inline constexpr const char *Speeds =
    QT_TRANSLATE_NOOP("Form", " Пороговые значения скоростей, км/ч ");
inline constexpr const char *Accel = QT_TRANSLATE_NOOP("Form", " Акселерометр ");

// No numeric limit is needed: four digits cannot go past 9999, and a PIN is a code in which
// leading zeros count.
inline constexpr EditRule PinRule = DigitsRule(4, std::nullopt);
// On leaving the edit, an empty text becomes 60 and anything under 5 becomes 5. The limit of 64800
// seconds is 18 hours and still fits two unsigned bytes.
inline constexpr EditRule IgnOnRule =
    DigitsRule(5, 64800, {.emptyText = "60", .below = 5, .belowText = "5"});
inline constexpr EditRule IgnOffRule =
    DigitsRule(5, 64800, {.emptyText = "300", .below = 5, .belowText = "5"});
// The rule while the unit is tens of metres. The text itself stays in metres, so 5 leaves the edit
// as 10, and the top of 2000 is the same in both units.
inline constexpr EditRule DistanceTensRule{
    .filter = KeyFilter::Digits,
    .maxLength = 4,
    .maxOnChange = 2000,
    .exit = {.emptyText = "100", .below = 10, .belowText = "10", .roundTo = 10},
    .spin = SpinRule{10, 10, 2000, "10", "2000", "10", "2000"}};
// The floor, the rounding and the text for an empty edit are ten times those of the tens rule, so
// a distance that was valid before can change with the unit: 50 becomes 100. Keep the two rules in
// step when changing either.
inline constexpr EditRule DistanceHundredsRule{
    .filter = KeyFilter::Digits,
    .maxLength = 4,
    .maxOnChange = 2000,
    .exit = {.emptyText = "1000", .below = 100, .belowText = "100", .roundTo = 100},
    .spin = SpinRule{100, 100, 2000, "100", "2000", "100", "2000"}};
// In degrees: an empty edit gives 10, a 3 gives 5, and 180 is a full reversal, the largest change
// of course there can be.
inline constexpr EditRule CourseRule{.filter = KeyFilter::Digits,
                                     .maxLength = 3,
                                     .maxOnChange = 180,
                                     .exit = {.emptyText = "10", .below = 5, .belowText = "5"},
                                     .spin = SpinRule{1, 5, 180, "5", "180", "5", "180"}};
// In hours: the limit of 240 is ten days, and an empty edit goes back to one day.
inline constexpr EditRule ReportRule = DigitsRule(3, 240, {.emptyText = "24"});
// A VIN has 17 characters, and letters are kept in upper case. The rule names no text for an empty
// edit, whose form value is empty too.
inline constexpr EditRule VinRule{.filter = KeyFilter::Vin, .maxLength = 17, .upperCase = true};
inline constexpr EditRule OdometerRule = DigitsRule(5, 65000, {.emptyText = "3600"});
// The value is rounded to hundreds on exit, so the fallback of 500 and the limit of 5000 are
// multiples of 100 themselves.
inline constexpr EditRule RadioMuteRule = DigitsRule(4, 5000, {.emptyText = "500", .roundTo = 100});
inline constexpr EditRule RecordTimeRule = DigitsRule(3, 250, {.emptyText = "250"});
// One digit from 1 to 5. A 0 is replaced by 1 as soon as the text changes, since the exit rule
// here deals only with an empty edit.
inline constexpr EditRule SampleLengthRule{.filter = KeyFilter::Digits,
                                           .maxLength = 1,
                                           .maxOnChange = 5,
                                           .zeroOnChange = "1",
                                           .exit = {.emptyText = "5"}};
// The largest values the fields hold: every form, reset and exit value stays as it is.
inline constexpr EditRule HistoryTimeRule = DigitsRule(5, 65535, {.emptyText = "20000"});
inline constexpr EditRule HistorySampleRule =
    DigitsRule(3, 255, {.emptyText = "100", .below = 5, .belowText = "5"});
// Times an hour, from 2 to 12: a 1 is raised to 2, and an empty edit gives 6. The two rules below
// share this floor and differ in the fallback, the first of them also in its limit.
inline constexpr EditRule NavFreqRule =
    DigitsRule(2, 12, {.emptyText = "6", .below = 2, .belowText = "2"});
inline constexpr EditRule IpFreqRule =
    DigitsRule(2, 60, {.emptyText = "30", .below = 2, .belowText = "2"});
inline constexpr EditRule NetFreqRule =
    DigitsRule(2, 12, {.emptyText = "3", .below = 2, .belowText = "2"});
// `zeroStays` exempts 0 from the floor of 20: 0 is kept, but 15 becomes 20. An empty edit gives
// 60, although the form starts with 110.
inline constexpr EditRule SpeedUp1Rule =
    DigitsRule(3, 130, {.emptyText = "60", .below = 20, .belowText = "20", .zeroStays = true});
// For the second to fifth upper speeds an empty edit gives 0, which `zeroStays` then allows, so
// clearing the text does not bring in a threshold of 20.
inline constexpr EditRule SpeedUpRule =
    DigitsRule(3, 130, {.emptyText = "0", .below = 20, .belowText = "20", .zeroStays = true});
inline constexpr EditRule SpeedDownRule =
    DigitsRule(2, 40, {.emptyText = "0", .below = 5, .belowText = "5", .zeroStays = true});
// Takes decimals such as 9,8; four characters leave room for 99,9. A text of 0,5 is under the
// floor and leaves the edit as 1.
inline constexpr EditRule AccelRule{.filter = KeyFilter::Decimal,
                                    .maxLength = 4,
                                    .maxOnChange = 100,
                                    .exit = {.emptyText = "10", .below = 1, .belowText = "1"},
                                    .spin = SpinRule{0.1, 1, 100, "1", "100", "1", "100"}};
// The limits are C++ numbers and use a point, while the texts go into the edit and use a comma.
// Keep each pair equal when changing one: 0.1 goes with "0,1", so a typed 0,05 leaves as 0,1.
inline constexpr EditRule MoveTimeRule{
    .filter = KeyFilter::Decimal,
    .maxLength = 4,
    .maxOnChange = 2.55,
    .exit = {.emptyText = "0,3", .below = 0.1, .belowText = "0,1"},
    .spin = SpinRule{0.01, 0.01, 2.55, "0,01", "2,55", "1", "2,55"}};
// Whole seconds, unlike the time for detecting movement. A 0 becomes 1, and an empty edit gives
// 15, although the form starts with 10.
inline constexpr EditRule StopTimeRule{.filter = KeyFilter::Digits,
                                       .maxLength = 4,
                                       .maxOnChange = 255,
                                       .exit = {.emptyText = "15", .below = 1, .belowText = "1"},
                                       .spin = SpinRule{1, 1, 255, "1", "255", "1", "255"}};

// The answer depends on the model's current unit, so ask again after setDistanceInHundreds, as
// ApplyProtocolUnit does; a pointer taken earlier may still be the other unit's rule.
const EditRule *distanceRule(const ConfigModel &m);

QString resetDistance(const ConfigModel &m, const ResetParameters &);

QString resetPin(const ConfigModel &, const ResetParameters &parameters);

// The position is the value: the form's "0" selects the first item, N2 is 5, and the classes L1e
// to L7e are 7 to 13. An item put in the middle would renumber those after it, so a stored index
// would then select another type.
inline constexpr const char *TypeTcItems[] = {
    QT_TRANSLATE_NOOP("Form", " - не определен "),
    QT_TRANSLATE_NOOP("Form", " - пассажирский (Class M1) "),
    QT_TRANSLATE_NOOP("Form", " - автобус (Class M2) "),
    QT_TRANSLATE_NOOP("Form", " - автобус (Class M3) "),
    QT_TRANSLATE_NOOP("Form", " - легк.груз. машина (Class N1) "),
    QT_TRANSLATE_NOOP("Form", " - тяж. груз. машина (Class N2) "),
    QT_TRANSLATE_NOOP("Form", " - тяж. груз. машина (Class N3) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L1e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L2e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L3e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L4e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L5e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L6e) "),
    QT_TRANSLATE_NOOP("Form", " - мотоцикл (Class L7e)"),
};

// The values follow the member order of Placement: tab, page, group, caption, unit, tooltip. A
// caption without a unit or tooltip leaves those at nullptr.
constexpr Placement reports(const char *group, const char *caption, const char *unit = nullptr,
                            const char *tooltip = nullptr)
{
    return {General, Reports, group, caption, unit, tooltip};
}

// The box's own text goes in as the caption, with no group above it. The edits inside repeat that
// text as their group, so the two must match to the letter, spaces included. The box starts
// ticked, and ResetMode::Keep has a reset leave the tick alone.
constexpr ControlDeclaration reportGroup(const char *name, const char *caption)
{
    return {.name = name,
            .kind = ControlKind::GroupBox,
            .place = {General, Reports, nullptr, caption},
            .form = "1",
            .resetMode = ResetMode::Keep};
}

// Each energy source has a check box of its own, so several can be ticked for one vehicle; all
// start unticked.
constexpr ControlDeclaration energy(const char *name, const char *caption)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = {Era, Vehicle, QT_TRANSLATE_NOOP("Form", "Тип энергоносителя"), caption},
            .form = "0",
            .parent = "ERAPanel3"};
}

// The entry keeps the address of `rule`, so pass a rule declared at namespace scope; a temporary
// would be gone by the time the table is read.
constexpr ControlDeclaration speed(const char *name, const char *row, const EditRule &rule,
                                   const char *form, bool eraOnly)
{
    // Both branches name the span type because the conditional operator needs a common one. The
    // empty span puts no condition on the edit.
    return {.name = name,
            .place = {Limits, nullptr, Speeds, row},
            .rule = &rule,
            .form = form,
            .enabledWhen = eraOnly ? std::span<const EnableRule>(WhileEraServiceOn)
                                   : std::span<const EnableRule>()};
}

// Takes no reset value, so an edit whose reset differs from its form value is written out in full,
// as TimeRecordInfoBeforeDTPEdit is with 20000 and 2000. Page and panel go together: Vehicle with
// ERAPanel3, Profile with ERAPanel5, Link with ERAPanel2.
constexpr ControlDeclaration eraEdit(const char *name, const char *page, const char *group,
                                     const char *caption, const char *unit, const EditRule &rule,
                                     const char *form, const char *panel)
{
    return {.name = name,
            .place = {Era, page, group, caption, unit},
            .rule = &rule,
            .form = form,
            .parent = panel};
}

// Names are keys: other code finds a control by its text, as ApplyProtocolUnit does with
// SendMessageDistanceTravelEdit, so a renamed entry must be renamed there too. Designated
// initialisers have to follow the member order of ControlDeclaration, or the table does not
// compile. The distance edit sets `ruleFor` where the others point to a fixed rule. The service
// switch works both ways: ReportMessageEdit is enabled only while the service is off, the second
// to fifth speed pairs only while it is on, and the first pair has no such condition.
inline constexpr ControlDeclaration Controls[] = {
    {.name = "PINCodeMaskEdit",
     .kind = ControlKind::MaskEdit,
     .place = {General, QT_TRANSLATE_NOOP("Form", "Разное"), " SIM ", "PIN"},
     .rule = &PinRule,
     .mask = "!9999;1;0",
     .form = "",
     .resetFor = resetPin},
    reportGroup("SendMessageTimeGroupBox", QT_TRANSLATE_NOOP("Form", " По времени ")),
    {.name = "SendMessageIGNOnEdit",
     .place = reports(QT_TRANSLATE_NOOP("Form", " По времени "),
                      QT_TRANSLATE_NOOP("Form", "Включено зажигание"),
                      QT_TRANSLATE_NOOP("Form", "секунд"), ReportTip),
     .rule = &IgnOnRule,
     .form = "60"},
    {.name = "SendMessageIGNOffEdit",
     .place = reports(QT_TRANSLATE_NOOP("Form", " По времени "),
                      QT_TRANSLATE_NOOP("Form", "Выключено зажигание"),
                      QT_TRANSLATE_NOOP("Form", "секунд"), ReportTip),
     .rule = &IgnOffRule,
     .form = "300"},
    reportGroup("SendMessageDistanceGroupBox", QT_TRANSLATE_NOOP("Form", " По расcтоянию ")),
    {.name = "SendMessageDistanceTravelEdit",
     .place = reports(QT_TRANSLATE_NOOP("Form", " По расcтоянию "),
                      QT_TRANSLATE_NOOP("Form", "Пройдено"), QT_TRANSLATE_NOOP("Form", "метров")),
     .ruleFor = distanceRule,
     .form = "100",
     .resetFor = resetDistance},
    reportGroup("SendMessageCourseGroupBox", QT_TRANSLATE_NOOP("Form", " По курсу ")),
    {.name = "CourseEdit",
     .place = reports(QT_TRANSLATE_NOOP("Form", " По курсу "),
                      QT_TRANSLATE_NOOP("Form", "Изменение курса на "), "°"),
     .rule = &CourseRule,
     .form = "10"},
    reportGroup("ReportMessageGroupBox", QT_TRANSLATE_NOOP("Form", " Отчетное сообщение ")),
    {.name = "ReportMessageEdit",
     .place = reports(QT_TRANSLATE_NOOP("Form", " Отчетное сообщение "),
                      QT_TRANSLATE_NOOP("Form", "Период выдачи, часы")),
     .rule = &ReportRule,
     .form = "24",
     .enabledWhen = WhileEraServiceOff},
    eraEdit("numberTC", Vehicle, nullptr, "VIN ", nullptr, VinRule, "", "ERAPanel3"),
    {.name = "TypeTCComboBox",
     .kind = ControlKind::ComboBox,
     .place = {Era, Vehicle, nullptr, QT_TRANSLATE_NOOP("Form", "Тип ТС "), nullptr,
               QT_TRANSLATE_NOOP("Form", "Тип транспортного средства")},
     .items = TypeTcItems,
     .form = "0",
     .parent = "ERAPanel3"},
    energy("BenzinCheckBox", QT_TRANSLATE_NOOP("Form", "бензин")),
    energy("DieselCheckBox", QT_TRANSLATE_NOOP("Form", "дизель")),
    energy("GazCheckBox", QT_TRANSLATE_NOOP("Form", "природный газ")),
    energy("PropaneCheckBox", QT_TRANSLATE_NOOP("Form", "жидкий пропан")),
    energy("ElectroCheckBox", QT_TRANSLATE_NOOP("Form", "электричество")),
    energy("HydrogenCheckBox", QT_TRANSLATE_NOOP("Form", "водород")),
    {.name = "OdometrEdit",
     .place = {General, QT_TRANSLATE_NOOP("Form", "Разное"), QT_TRANSLATE_NOOP("Form", " Одометр "),
               QT_TRANSLATE_NOOP("Form", "Сохранять данные каждые"),
               QT_TRANSLATE_NOOP("Form", "секунд")},
     .rule = &OdometerRule,
     .form = "3600"},
    eraEdit(
        "InstalRadioMuteEdit", Vehicle, QT_TRANSLATE_NOOP("Form", " Радио mute "),
        QT_TRANSLATE_NOOP(
            "Form", "Задержка между установкой сигнала радио mute и началом проигрывания звука"),
        QT_TRANSLATE_NOOP("Form", "миллисекунд"), RadioMuteRule, "500", "ERAPanel3"),
    eraEdit(
        "RemovRadioMuteEdit", Vehicle, QT_TRANSLATE_NOOP("Form", " Радио mute "),
        QT_TRANSLATE_NOOP(
            "Form", "Задержка между снятием сигнала радио mute и окончанием проигрывания звука"),
        QT_TRANSLATE_NOOP("Form", "миллисекунд"), RadioMuteRule, "500", "ERAPanel3"),
    eraEdit("TimeRecordInfoDTPEdit", Profile, ProfileGroup,
            QT_TRANSLATE_NOOP("Form", "Время записи информации о профиле ускорения при ДТП"),
            QT_TRANSLATE_NOOP("Form", "миллисекунд"), RecordTimeRule, "250", "ERAPanel5"),
    eraEdit("LenCountRecordDTPEdit", Profile, ProfileGroup,
            QT_TRANSLATE_NOOP(
                "Form", "Продолжительность одного отсчета при записи профиля ускорения при ДТП"),
            QT_TRANSLATE_NOOP("Form", "миллисекунд"), SampleLengthRule, "5", "ERAPanel5"),
    {.name = "TimeRecordInfoBeforeDTPEdit",
     .place = {Era, Profile, ProfileGroup,
               QT_TRANSLATE_NOOP("Form",
                                 "Время записи информации о профиле ускорения для предыстории ДТП"),
               QT_TRANSLATE_NOOP("Form", "миллисекунд")},
     .rule = &HistoryTimeRule,
     .form = "20000",
     .reset = "2000",
     .parent = "ERAPanel5"},
    eraEdit(
        "TimeRecordInfoAfterDTPEdit", Profile, ProfileGroup,
        QT_TRANSLATE_NOOP(
            "Form",
            "Продолжительность одного отсчета при записи профиля ускорения для предыстории ДТП"),
        QT_TRANSLATE_NOOP("Form", "миллисекунд"), HistorySampleRule, "100", "ERAPanel5"),
    eraEdit("ValueFreqOnIGNEdit", Link, nullptr,
            QT_TRANSLATE_NOOP(
                "Form", "Частота прерывания режима навигации, при которой формируется признак "
                        "\"нестабильная навигация\""),
            QT_TRANSLATE_NOOP("Form", "за час"), NavFreqRule, "6", "ERAPanel2"),
    eraEdit("ValueFreqIPEdit", Link, nullptr,
            QT_TRANSLATE_NOOP(
                "Form",
                "Частота прерывания/востановления IP соединения, при которой формируется признак "
                "\"нестабильная связь\""),
            QT_TRANSLATE_NOOP("Form", "за час"), IpFreqRule, "30", "ERAPanel2"),
    eraEdit("ValueFreqNetWorkEdit", Link, nullptr,
            QT_TRANSLATE_NOOP(
                "Form",
                "Частота регистрации в сети, при которой формируется признак \"нестабильная "
                "регистрация в сети сотовой связи\""),
            QT_TRANSLATE_NOOP("Form", "за час"), NetFreqRule, "3", "ERAPanel2"),
    speed("ValueSpeedUpEdit1", QT_TRANSLATE_NOOP("Form", "верхние значения"), SpeedUp1Rule, "110",
          false),
    speed("ValueSpeedUpEdit2", QT_TRANSLATE_NOOP("Form", "верхние значения"), SpeedUpRule, "0",
          true),
    speed("ValueSpeedUpEdit3", QT_TRANSLATE_NOOP("Form", "верхние значения"), SpeedUpRule, "0",
          true),
    speed("ValueSpeedUpEdit4", QT_TRANSLATE_NOOP("Form", "верхние значения"), SpeedUpRule, "0",
          true),
    speed("ValueSpeedUpEdit5", QT_TRANSLATE_NOOP("Form", "верхние значения"), SpeedUpRule, "0",
          true),
    speed("ValueSpeedDownEdit1", QT_TRANSLATE_NOOP("Form", "нижние значения"), SpeedDownRule, "0",
          false),
    speed("ValueSpeedDownEdit2", QT_TRANSLATE_NOOP("Form", "нижние значения"), SpeedDownRule, "0",
          true),
    speed("ValueSpeedDownEdit3", QT_TRANSLATE_NOOP("Form", "нижние значения"), SpeedDownRule, "0",
          true),
    speed("ValueSpeedDownEdit4", QT_TRANSLATE_NOOP("Form", "нижние значения"), SpeedDownRule, "0",
          true),
    speed("ValueSpeedDownEdit5", QT_TRANSLATE_NOOP("Form", "нижние значения"), SpeedDownRule, "0",
          true),
    {.name = "ValueSharpAccelerationEdit",
     .place = {Limits, nullptr, Accel, QT_TRANSLATE_NOOP("Form", "резкий разгон"),
               QT_TRANSLATE_NOOP("Form", "м/с²")},
     .rule = &AccelRule,
     .form = "1"},
    {.name = "ValueHeavyBrakingEdit",
     .place = {Limits, nullptr, Accel, QT_TRANSLATE_NOOP("Form", "резкое торможение"),
               QT_TRANSLATE_NOOP("Form", "м/с²")},
     .rule = &AccelRule,
     .form = "1"},
    {.name = "FuncControlAcceleromCheckBox",
     .kind = ControlKind::CheckBox,
     .place = {Limits, nullptr, Accel, QT_TRANSLATE_NOOP("Form", "Контроль данных акселерометра")},
     .form = "1"},
    {.name = "TimeFactMoveEdit",
     .place = {Limits, nullptr, Accel,
               QT_TRANSLATE_NOOP("Form", "Время определения факта движения"),
               QT_TRANSLATE_NOOP("Form", "секунд")},
     .rule = &MoveTimeRule,
     .form = "0,3"},
    {.name = "TimeFactStoppedEdit",
     .place = {Limits, nullptr, Accel,
               QT_TRANSLATE_NOOP("Form", "Время определения факта остановки"),
               QT_TRANSLATE_NOOP("Form", "секунд")},
     .rule = &StopTimeRule,
     .form = "10"},
};

} // namespace tk::general
