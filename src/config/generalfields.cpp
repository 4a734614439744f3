// The header, reporting, vehicle, limits and accelerometer fields (offsets 0..96).
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/fieldcodec.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

#include <QCoreApplication>

#include <utility>

namespace tk {

namespace {

constexpr const char *ReportTip =
    QT_TRANSLATE_NOOP("Form", "Вводимое значение может иметь значение от 3 до 86000 секунд");
constexpr const char *General = QT_TRANSLATE_NOOP("Form", "Общие");
constexpr const char *Limits = QT_TRANSLATE_NOOP("Form", "Ограничения");
constexpr const char *Era = QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС");
constexpr const char *Reports = QT_TRANSLATE_NOOP("Form", "Выдача данных");
constexpr const char *Vehicle = QT_TRANSLATE_NOOP("Form", "Параметры ТС");
constexpr const char *Profile = QT_TRANSLATE_NOOP("Form", " Профиль ускор.");
constexpr const char *ProfileGroup = QT_TRANSLATE_NOOP("Form", " Профиль ускорения ");
constexpr const char *Link = QT_TRANSLATE_NOOP("Form", "Параметры связи");
constexpr const char *Speeds = QT_TRANSLATE_NOOP("Form", " Пороговые значения скоростей, км/ч ");
constexpr const char *Accel = QT_TRANSLATE_NOOP("Form", " Акселерометр ");

constexpr EditRule PinRule = DigitsRule(4, std::nullopt);
constexpr EditRule IgnOnRule =
    DigitsRule(5, 64800, {.emptyText = "60", .below = 5, .belowText = "5"});
constexpr EditRule IgnOffRule =
    DigitsRule(5, 64800, {.emptyText = "300", .below = 5, .belowText = "5"});
constexpr EditRule DistanceTensRule{
    .filter = KeyFilter::Digits,
    .maxLength = 4,
    .maxOnChange = 2000,
    .exit = {.emptyText = "100", .below = 10, .belowText = "10", .roundTo = 10},
    .spin = SpinRule{10, 10, 2000, "10", "2000", "10", "2000"}};
constexpr EditRule DistanceHundredsRule{
    .filter = KeyFilter::Digits,
    .maxLength = 4,
    .maxOnChange = 2000,
    .exit = {.emptyText = "1000", .below = 100, .belowText = "100", .roundTo = 100},
    .spin = SpinRule{100, 100, 2000, "100", "2000", "100", "2000"}};
constexpr EditRule CourseRule{.filter = KeyFilter::Digits,
                              .maxLength = 3,
                              .maxOnChange = 180,
                              .exit = {.emptyText = "10", .below = 5, .belowText = "5"},
                              .spin = SpinRule{1, 5, 180, "5", "180", "5", "180"}};
constexpr EditRule ReportRule = DigitsRule(3, 240, {.emptyText = "24"});
constexpr EditRule VinRule{.filter = KeyFilter::Vin, .maxLength = 17, .upperCase = true};
constexpr EditRule OdometerRule = DigitsRule(5, 65000, {.emptyText = "3600"});
constexpr EditRule RadioMuteRule = DigitsRule(4, 5000, {.emptyText = "500", .roundTo = 100});
constexpr EditRule RecordTimeRule = DigitsRule(3, 250, {.emptyText = "250"});
constexpr EditRule SampleLengthRule{.filter = KeyFilter::Digits,
                                    .maxLength = 1,
                                    .maxOnChange = 5,
                                    .zeroOnChange = "1",
                                    .exit = {.emptyText = "5"}};
// The largest values the fields hold: every form, reset and exit value stays as it is.
constexpr EditRule HistoryTimeRule = DigitsRule(5, 65535, {.emptyText = "20000"});
constexpr EditRule HistorySampleRule =
    DigitsRule(3, 255, {.emptyText = "100", .below = 5, .belowText = "5"});
constexpr EditRule NavFreqRule =
    DigitsRule(2, 12, {.emptyText = "6", .below = 2, .belowText = "2"});
constexpr EditRule IpFreqRule =
    DigitsRule(2, 60, {.emptyText = "30", .below = 2, .belowText = "2"});
constexpr EditRule NetFreqRule =
    DigitsRule(2, 12, {.emptyText = "3", .below = 2, .belowText = "2"});
constexpr EditRule SpeedUp1Rule =
    DigitsRule(3, 130, {.emptyText = "60", .below = 20, .belowText = "20", .zeroStays = true});
constexpr EditRule SpeedUpRule =
    DigitsRule(3, 130, {.emptyText = "0", .below = 20, .belowText = "20", .zeroStays = true});
constexpr EditRule SpeedDownRule =
    DigitsRule(2, 40, {.emptyText = "0", .below = 5, .belowText = "5", .zeroStays = true});
constexpr EditRule AccelRule{.filter = KeyFilter::Decimal,
                             .maxLength = 4,
                             .maxOnChange = 100,
                             .exit = {.emptyText = "10", .below = 1, .belowText = "1"},
                             .spin = SpinRule{0.1, 1, 100, "1", "100", "1", "100"}};
constexpr EditRule MoveTimeRule{.filter = KeyFilter::Decimal,
                                .maxLength = 4,
                                .maxOnChange = 2.55,
                                .exit = {.emptyText = "0,3", .below = 0.1, .belowText = "0,1"},
                                .spin = SpinRule{0.01, 0.01, 2.55, "0,01", "2,55", "1", "2,55"}};
constexpr EditRule StopTimeRule{.filter = KeyFilter::Digits,
                                .maxLength = 4,
                                .maxOnChange = 255,
                                .exit = {.emptyText = "15", .below = 1, .belowText = "1"},
                                .spin = SpinRule{1, 1, 255, "1", "255", "1", "255"}};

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

constexpr const char *TypeTcItems[] = {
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

constexpr Placement reports(const char *group, const char *caption, const char *unit = nullptr,
                            const char *tooltip = nullptr)
{
    return {General, Reports, group, caption, unit, tooltip};
}

constexpr ControlDecl reportGroup(const char *name, const char *caption)
{
    return {.name = name,
            .kind = ControlKind::GroupBox,
            .place = {General, Reports, nullptr, caption},
            .form = "1",
            .resetMode = ResetMode::Keep};
}

constexpr ControlDecl energy(const char *name, const char *caption)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = {Era, Vehicle, QT_TRANSLATE_NOOP("Form", "Тип энергоносителя"), caption},
            .form = "0",
            .parent = "ERAPanel3"};
}

constexpr ControlDecl speed(const char *name, const char *row, const EditRule &rule,
                            const char *form, bool eraOnly)
{
    return {.name = name,
            .place = {Limits, nullptr, Speeds, row},
            .rule = &rule,
            .form = form,
            .enabledWhen = eraOnly ? std::span<const EnableRule>(WhileEraServiceOn)
                                   : std::span<const EnableRule>()};
}

constexpr ControlDecl eraEdit(const char *name, const char *page, const char *group,
                              const char *caption, const char *unit, const EditRule &rule,
                              const char *form, const char *panel)
{
    return {.name = name,
            .place = {Era, page, group, caption, unit},
            .rule = &rule,
            .form = form,
            .parent = panel};
}

constexpr ControlDecl Controls[] = {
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

bool encodeDistance(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    const QString text = m.state(QStringLiteral("SendMessageDistanceTravelEdit")).text;
    if (text.isEmpty())
        return true;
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
    m.heldBack().distance = ReadField(block, offset, 2);
}

constexpr const char *DistanceControls[] = {"SendMessageDistanceTravelEdit"};
constexpr Bit EnergyBits[] = {{0, "BenzinCheckBox"},  {1, "DieselCheckBox"},
                              {2, "GazCheckBox"},     {3, "PropaneCheckBox"},
                              {4, "ElectroCheckBox"}, {5, "HydrogenCheckBox"}};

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
static_assert(TilesExactly(Rows, 0, 96));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

// Both ignition periods must be set for their group to count as ticked.
void showIgnitionPeriods(ConfigModel &m)
{
    const QString on = QStringLiteral("SendMessageIGNOnEdit");
    const QString off = QStringLiteral("SendMessageIGNOffEdit");
    const bool ticked =
        m.state(on).text != QLatin1String("0") && m.state(off).text != QLatin1String("0");
    m.setChecked(QStringLiteral("SendMessageTimeGroupBox"), ticked);
    if (!ticked) {
        m.setText(on, QStringLiteral("5"));
        m.setText(off, QStringLiteral("5"));
    }
}

void showHeldBackDistance(ConfigModel &m)
{
    const std::optional<quint64> raw = std::exchange(m.heldBack().distance, std::nullopt);
    if (!raw)
        return;
    const QString edit = QStringLiteral("SendMessageDistanceTravelEdit");
    m.setText(edit, QString::number(*raw * (m.DistanceInHundreds() ? 100 : 10)));
    const bool zero = m.state(edit).text == QLatin1String("0");
    m.setChecked(QStringLiteral("SendMessageDistanceGroupBox"), !zero);
    if (zero)
        m.setText(edit, QStringLiteral("10"));
}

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
