// The header, reporting, vehicle, limits and accelerometer fields (offsets 0..96).
#include "config/configmodel.h"
#include "config/fieldcodec.h"
#include "config/fieldtable.h"

namespace tk {

namespace {

constexpr const char *ReportTip = "Вводимое значение может иметь значение от 3 до 86000 секунд";
constexpr const char *General = "Общие";
constexpr const char *Limits = "Ограничения";
constexpr const char *Era = "ЭРА ГЛОНАСС";

EditRule digits(int length, std::optional<double> max, const char *empty = nullptr,
                std::optional<double> below = std::nullopt, const char *belowText = nullptr,
                bool zeroStays = false, int roundTo = 0)
{
    EditRule r;
    r.filter = KeyFilter::Digits;
    r.maxLength = length;
    r.maxOnChange = max;
    r.exit.emptyText = empty;
    r.exit.below = below;
    r.exit.belowText = belowText;
    r.exit.zeroStays = zeroStays;
    r.exit.roundTo = roundTo;
    return r;
}

const EditRule IgnOnRule = digits(5, 64800, "60", 5, "5");
const EditRule IgnOffRule = digits(5, 64800, "300", 5, "5");
const EditRule DistanceTensRule = [] {
    EditRule r = digits(4, 2000, "100", 10, "10", false, 10);
    r.spin = SpinRule{10, 10, 2000, "10", "2000", "10", "2000"};
    return r;
}();
const EditRule DistanceHundredsRule = [] {
    EditRule r = digits(4, 2000, "1000", 100, "100", false, 100);
    r.spin = SpinRule{100, 100, 2000, "100", "2000", "100", "2000"};
    return r;
}();
const EditRule CourseRule = [] {
    EditRule r = digits(3, 180, "10", 5, "5");
    r.spin = SpinRule{1, 5, 180, "5", "180", "5", "180"};
    return r;
}();
const EditRule ReportRule = digits(3, 240, "24");
const EditRule VinRule = [] {
    EditRule r;
    r.filter = KeyFilter::Vin;
    r.maxLength = 17;
    r.upperCase = true;
    return r;
}();
const EditRule OdometerRule = digits(5, 65000, "3600");
const EditRule RadioMuteRule = digits(4, 5000, "500", std::nullopt, nullptr, false, 100);
const EditRule RecordTimeRule = digits(3, 250, "250");
const EditRule SampleLengthRule = [] {
    EditRule r = digits(1, 5, "5");
    r.zeroOnChange = "1";
    return r;
}();
// The largest values the fields hold: every form, reset and exit value stays as it is.
const EditRule HistoryTimeRule = digits(5, 65535, "20000");
const EditRule HistorySampleRule = digits(3, 255, "100", 5, "5");
const EditRule NavFreqRule = digits(2, 12, "6", 2, "2");
const EditRule IpFreqRule = digits(2, 60, "30", 2, "2");
const EditRule NetFreqRule = digits(2, 12, "3", 2, "2");
const EditRule SpeedUp1Rule = digits(3, 130, "60", 20, "20", true);
const EditRule SpeedUpRule = digits(3, 130, "0", 20, "20", true);
const EditRule SpeedDownRule = digits(2, 40, "0", 5, "5", true);
const EditRule AccelRule = [] {
    EditRule r = digits(4, 100, "10", 1, "1");
    r.filter = KeyFilter::Decimal;
    r.spin = SpinRule{0.1, 1, 100, "1", "100", "1", "100"};
    return r;
}();
const EditRule MoveTimeRule = [] {
    EditRule r = digits(4, 2.55, "0,3", 0.1, "0,1");
    r.filter = KeyFilter::Decimal;
    r.spin = SpinRule{0.01, 0.01, 2.55, "0,01", "2,55", "1", "2,55"};
    return r;
}();
const EditRule StopTimeRule = [] {
    EditRule r = digits(4, 255, "15", 1, "1");
    r.spin = SpinRule{1, 1, 255, "1", "255", "1", "255"};
    return r;
}();

constexpr const char *TypeTcItems[] = {
    " - не определен ",
    " - пассажирский (Class M1) ",
    " - автобус (Class M2) ",
    " - автобус (Class M3) ",
    " - легк.груз. машина (Class N1) ",
    " - тяж. груз. машина (Class N2) ",
    " - тяж. груз. машина (Class N3) ",
    " - мотоцикл (Class L1e) ",
    " - мотоцикл (Class L2e) ",
    " - мотоцикл (Class L3e) ",
    " - мотоцикл (Class L4e) ",
    " - мотоцикл (Class L5e) ",
    " - мотоцикл (Class L6e) ",
    " - мотоцикл (Class L7e)",
};
constexpr const char *EnergyBits[] = {"BenzinCheckBox",  "DieselCheckBox",  "GazCheckBox",
                                      "PropaneCheckBox", "ElectroCheckBox", "HydrogenCheckBox"};
constexpr const char *EnergyCaptions[] = {"бензин",        "дизель",        "природный газ",
                                          "жидкий пропан", "электричество", "водород"};

// Both periods must be set for the group to count as ticked.
void decodeIgnitionPeriods(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint32 on = ReadField(block, offset, 2);
    const quint32 off = ReadField(block, offset + 2, 2);
    const bool ticked = on != 0 && off != 0;
    m.setChecked(QStringLiteral("SendMessageTimeGroupBox"), ticked);
    m.setText(QStringLiteral("SendMessageIGNOnEdit"), ticked ? QString::number(on) : "5");
    m.setText(QStringLiteral("SendMessageIGNOffEdit"), ticked ? QString::number(off) : "5");
}

void decodedWithPair(ConfigModel &, const QByteArray &, int) {}

bool encodeDistance(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    const QString text = m.state(QStringLiteral("SendMessageDistanceTravelEdit")).text;
    if (text.isEmpty())
        return true;
    std::optional<quint32> metres = ParseInteger(text);
    if (!metres) {
        *error = NotANumberMessage(QStringLiteral("Пройдено"));
        return false;
    }
    WriteField(block, offset, 2, *metres / (m.DistanceInHundreds() ? 100 : 10));
    return true;
}

void decodeDistance(ConfigModel &m, const QByteArray &block, int offset)
{
    m.holdBackDistance(int(ReadField(block, offset, 2)));
}

QString resetDistance(const ConfigModel &m)
{
    return m.DistanceInHundreds() ? QStringLiteral("10") : QStringLiteral("100");
}

QString resetPin(const ConfigModel &m)
{
    return m.factorySimPin();
}

Placement at(const char *tab, const char *page, const char *group, const char *caption,
             const char *unit = nullptr, const char *tooltip = nullptr)
{
    return Placement{tab, page, group, caption, unit, tooltip};
}

FieldRow number(int offset, int size, const char *control, const char *form, const EditRule &rule,
                Placement place, const char *group = nullptr)
{
    FieldRow r;
    r.offset = offset;
    r.size = size;
    r.encoding = Encoding::Number;
    r.control = control;
    r.formDefault = form;
    r.rule = &rule;
    r.place = place;
    r.group = group;
    return r;
}

FieldRow reserved(int offset, int size)
{
    FieldRow r;
    r.offset = offset;
    r.size = size;
    return r;
}

const std::vector<FieldRow> &rows()
{
    static const std::vector<FieldRow> table = [] {
        std::vector<FieldRow> t;
        FieldRow frame = reserved(0, 14); // signature, version, reserved: written by the frame
        t.push_back(frame);

        FieldRow pin;
        pin.offset = 14;
        pin.size = 4;
        pin.encoding = Encoding::MaskedDigits;
        pin.control = "PINCodeMaskEdit";
        pin.kind = ControlKind::MaskEdit;
        pin.formDefault = "";
        pin.reset = resetPin;
        pin.mask = "9999";
        static const EditRule pinRule = digits(4, std::nullopt);
        pin.rule = &pinRule;
        pin.place = at(General, "Разное", " SIM ", "PIN");
        t.push_back(pin);

        FieldRow one = reserved(18, 1);
        one.encoding = Encoding::Constant;
        one.formDefault = "1";
        t.push_back(one);

        const char *timeGroup = "SendMessageTimeGroupBox";
        FieldRow ignOn = number(
            19, 2, "SendMessageIGNOnEdit", "60", IgnOnRule,
            at(General, "Выдача данных", " По времени ", "Включено зажигание", "секунд", ReportTip),
            timeGroup);
        ignOn.decode = decodeIgnitionPeriods;
        t.push_back(ignOn);
        FieldRow ignOff = number(21, 2, "SendMessageIGNOffEdit", "300", IgnOffRule,
                                 at(General, "Выдача данных", " По времени ", "Выключено зажигание",
                                    "секунд", ReportTip),
                                 timeGroup);
        ignOff.decode = decodedWithPair;
        t.push_back(ignOff);

        FieldRow distance =
            number(23, 2, "SendMessageDistanceTravelEdit", "100", DistanceTensRule,
                   at(General, "Выдача данных", " По расcтоянию ", "Пройдено", "метров"),
                   "SendMessageDistanceGroupBox");
        distance.encoding = Encoding::Special;
        distance.hundredsRule = &DistanceHundredsRule;
        distance.encode = encodeDistance;
        distance.decode = decodeDistance;
        distance.reset = resetDistance;
        t.push_back(distance);

        FieldRow course =
            number(25, 1, "CourseEdit", "10", CourseRule,
                   at(General, "Выдача данных", " По курсу ", "Изменение курса на ", "°"),
                   "SendMessageCourseGroupBox");
        course.zeroUntickText = "20";
        t.push_back(course);
        FieldRow report =
            number(26, 1, "ReportMessageEdit", "24", ReportRule,
                   at(General, "Выдача данных", " Отчетное сообщение ", "Период выдачи, часы"),
                   "ReportMessageGroupBox");
        report.zeroUntickText = "24";
        t.push_back(report);
        t.push_back(reserved(27, 4));

        FieldRow vin;
        vin.offset = 31;
        vin.size = 24;
        vin.encoding = Encoding::Text;
        vin.control = "numberTC";
        vin.formDefault = "";
        vin.rule = &VinRule;
        vin.place = at(Era, "Параметры ТС", nullptr, "VIN ");
        t.push_back(vin);

        FieldRow typeTc;
        typeTc.offset = 55;
        typeTc.size = 1;
        typeTc.encoding = Encoding::ListIndex;
        typeTc.control = "TypeTCComboBox";
        typeTc.kind = ControlKind::ComboBox;
        typeTc.formDefault = "0";
        typeTc.items = TypeTcItems;
        typeTc.place =
            at(Era, "Параметры ТС", nullptr, "Тип ТС ", nullptr, "Тип транспортного средства");
        t.push_back(typeTc);

        FieldRow energy;
        energy.offset = 56;
        energy.size = 1;
        energy.encoding = Encoding::BitSet;
        energy.bits = EnergyBits;
        energy.bitCaptions = EnergyCaptions;
        energy.kind = ControlKind::CheckBox;
        energy.formDefault = "0";
        energy.place = at(Era, "Параметры ТС", "Тип энергоносителя", nullptr);
        t.push_back(energy);

        t.push_back(
            number(57, 2, "OdometrEdit", "3600", OdometerRule,
                   at(General, "Разное", " Одометр ", "Сохранять данные каждые", "секунд")));
        t.push_back(number(59, 2, "InstalRadioMuteEdit", "500", RadioMuteRule,
                           at(Era, "Параметры ТС", " Радио mute ",
                              "Задержка между установкой сигнала радио mute и началом "
                              "проигрывания звука",
                              "миллисекунд")));
        t.push_back(number(61, 2, "RemovRadioMuteEdit", "500", RadioMuteRule,
                           at(Era, "Параметры ТС", " Радио mute ",
                              "Задержка между снятием сигнала радио mute и окончанием "
                              "проигрывания звука",
                              "миллисекунд")));

        const char *profile = " Профиль ускор.";
        const char *profileGroup = " Профиль ускорения ";
        t.push_back(
            number(63, 1, "TimeRecordInfoDTPEdit", "250", RecordTimeRule,
                   at(Era, profile, profileGroup,
                      "Время записи информации о профиле ускорения при ДТП", "миллисекунд")));
        t.push_back(number(64, 1, "LenCountRecordDTPEdit", "5", SampleLengthRule,
                           at(Era, profile, profileGroup,
                              "Продолжительность одного отсчета при записи профиля ускорения "
                              "при ДТП",
                              "миллисекунд")));
        FieldRow history = number(65, 2, "TimeRecordInfoBeforeDTPEdit", "20000", HistoryTimeRule,
                                  at(Era, profile, profileGroup,
                                     "Время записи информации о профиле ускорения для "
                                     "предыстории ДТП",
                                     "миллисекунд"));
        history.resetDefault = "2000";
        t.push_back(history);
        t.push_back(number(67, 1, "TimeRecordInfoAfterDTPEdit", "100", HistorySampleRule,
                           at(Era, profile, profileGroup,
                              "Продолжительность одного отсчета при записи профиля ускорения "
                              "для предыстории ДТП",
                              "миллисекунд")));

        const char *link = "Параметры связи";
        t.push_back(number(68, 1, "ValueFreqOnIGNEdit", "6", NavFreqRule,
                           at(Era, link, nullptr,
                              "Частота прерывания режима навигации, при которой формируется "
                              "признак \"нестабильная навигация\"",
                              "за час")));
        t.push_back(number(69, 1, "ValueFreqIPEdit", "30", IpFreqRule,
                           at(Era, link, nullptr,
                              "Частота прерывания/востановления IP соединения, при которой "
                              "формируется признак \"нестабильная связь\"",
                              "за час")));
        t.push_back(number(70, 1, "ValueFreqNetWorkEdit", "3", NetFreqRule,
                           at(Era, link, nullptr,
                              "Частота регистрации в сети, при которой формируется признак "
                              "\"нестабильная регистрация в сети сотовой связи\"",
                              "за час")));

        const char *speeds = " Пороговые значения скоростей, км/ч ";
        static const char *const up[] = {"ValueSpeedUpEdit1", "ValueSpeedUpEdit2",
                                         "ValueSpeedUpEdit3", "ValueSpeedUpEdit4",
                                         "ValueSpeedUpEdit5"};
        static const char *const down[] = {"ValueSpeedDownEdit1", "ValueSpeedDownEdit2",
                                           "ValueSpeedDownEdit3", "ValueSpeedDownEdit4",
                                           "ValueSpeedDownEdit5"};
        for (int i = 0; i < 5; ++i)
            t.push_back(number(71 + i, 1, up[i], i == 0 ? "110" : "0",
                               i == 0 ? SpeedUp1Rule : SpeedUpRule,
                               at(Limits, nullptr, speeds, "верхние значения")));
        for (int i = 0; i < 5; ++i)
            t.push_back(number(76 + i, 1, down[i], "0", SpeedDownRule,
                               at(Limits, nullptr, speeds, "нижние значения")));

        const char *accel = " Акселерометр ";
        FieldRow sharp = number(81, 2, "ValueSharpAccelerationEdit", "1", AccelRule,
                                at(Limits, nullptr, accel, "резкий разгон", "м/с²"));
        sharp.encoding = Encoding::Scaled;
        sharp.scale = 10;
        t.push_back(sharp);
        FieldRow braking = sharp;
        braking.offset = 83;
        braking.control = "ValueHeavyBrakingEdit";
        braking.place = at(Limits, nullptr, accel, "резкое торможение", "м/с²");
        t.push_back(braking);

        FieldRow control;
        control.offset = 85;
        control.size = 1;
        control.encoding = Encoding::FlagByteExact;
        control.control = "FuncControlAcceleromCheckBox";
        control.kind = ControlKind::CheckBox;
        control.formDefault = "1";
        control.place = at(Limits, nullptr, accel, "Контроль данных акселерометра");
        t.push_back(control);

        FieldRow move =
            number(86, 1, "TimeFactMoveEdit", "0,3", MoveTimeRule,
                   at(Limits, nullptr, accel, "Время определения факта движения", "секунд"));
        move.encoding = Encoding::Scaled;
        move.scale = 100;
        t.push_back(move);
        t.push_back(
            number(87, 1, "TimeFactStoppedEdit", "10", StopTimeRule,
                   at(Limits, nullptr, accel, "Время определения факта остановки", "секунд")));
        t.push_back(reserved(88, 9));
        return t;
    }();
    return table;
}

constexpr const char *TimeMembers[] = {"SendMessageIGNOnEdit", "SendMessageIGNOffEdit"};
constexpr const char *DistanceMembers[] = {"SendMessageDistanceTravelEdit"};
constexpr const char *CourseMembers[] = {"CourseEdit"};
constexpr const char *ReportMembers[] = {"ReportMessageEdit"};

} // namespace

std::span<const FieldRow> GeneralFields()
{
    return rows();
}

const GroupSpec GeneralGroups[] = {
    {"SendMessageTimeGroupBox", " По времени ", TimeMembers, true},
    {"SendMessageDistanceGroupBox", " По расcтоянию ", DistanceMembers, true},
    {"SendMessageCourseGroupBox", " По курсу ", CourseMembers, true},
    {"ReportMessageGroupBox", " Отчетное сообщение ", ReportMembers, true},
};

std::span<const GroupSpec> ConfigGroups()
{
    return GeneralGroups;
}

} // namespace tk
