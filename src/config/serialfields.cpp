// The RS-232 device and its companion groups, the RS-485 sensors, the 1-Wire
// bus with its keys and temperature sensors, and the security mode's alarm
// inputs and actions (offsets 1834..2013).
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/fieldcodec.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"
#include "config/tablebuilders.h"

#include <QCoreApplication>

namespace tk {

namespace {

constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Периферия");
constexpr const char *Serial = "RS232/RS485";
constexpr const char *WireKeys = "1-Wire|iButton";
constexpr const char *WireSensors = QT_TRANSLATE_NOOP("Form", "1-Wire|Датчики температуры");
constexpr const char *Rs232 = QT_TRANSLATE_NOOP("Form", " Настройки RS-232 ");
constexpr const char *CanParams = QT_TRANSLATE_NOOP("Form", " Передавать на сервер параметры CAN ");
constexpr const char *Garmin = " GARMIN FMI ";
constexpr const char *Video = QT_TRANSLATE_NOOP("Form", " Параметры видеосъемки ");
constexpr const char *Rs485 = QT_TRANSLATE_NOOP("Form", " Настройки RS-485 ");
constexpr const char *Keys = QT_TRANSLATE_NOOP("Form", " ключи iButton ");
constexpr const char *Sensors = QT_TRANSLATE_NOOP("Form", "Датчики ");
constexpr const char *Security = QT_TRANSLATE_NOOP("Form", " Режим охраны ");

constexpr const char *DeviceItems[] = {QT_TRANSLATE_NOOP("Form", "Отключен"),
                                       "Terminal log",
                                       QT_TRANSLATE_NOOP("Form", "Датчик уровня топлива"),
                                       QT_TRANSLATE_NOOP("Form", "РЧИД-ПАВ"),
                                       QT_TRANSLATE_NOOP("Form", "Спутниковый модем"),
                                       "GNSS NMEA log",
                                       QT_TRANSLATE_NOOP("Form", "адаптер CAN "),
                                       "GARMIN FMI",
                                       "---------------------------------",
                                       QT_TRANSLATE_NOOP("Form", "Видеокамера"),
                                       QT_TRANSLATE_NOOP("Form", "Датчик PAYD"),
                                       QT_TRANSLATE_NOOP("Form", "Датчик аварии"),
                                       QT_TRANSLATE_NOOP("Form", "УКВ радиостанция"),
                                       QT_TRANSLATE_NOOP("Form", "Дисплей водителя")};
constexpr const char *BaudItems[] = {
    QT_TRANSLATE_NOOP("Form", "4800 кбит/с"),  QT_TRANSLATE_NOOP("Form", "9600 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "14400 кбит/с"), QT_TRANSLATE_NOOP("Form", "19200 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "28800 кбит/с"), QT_TRANSLATE_NOOP("Form", "38400 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "57600 кбит/с"), QT_TRANSLATE_NOOP("Form", "115200 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "230400 кбит/с")};
constexpr const char *DataItems[] = {"7O1", "7E1", "8N1", "8O1", "8E1"};
constexpr const char *SensorTypes[] = {QT_TRANSLATE_NOOP("Form", "Датчик уровня топлива"),
                                       QT_TRANSLATE_NOOP("Form", "Датчик PAYD"),
                                       QT_TRANSLATE_NOOP("Form", "Датчик аварии")};
constexpr const char *KeyOutputItems[] = {
    QT_TRANSLATE_NOOP("Form", "откл."), QT_TRANSLATE_NOOP("Form", "Выход 1"),
    QT_TRANSLATE_NOOP("Form", "Выход 2"), QT_TRANSLATE_NOOP("Form", "Выход 3"),
    QT_TRANSLATE_NOOP("Form", "Выход 4")};

// What a device does to the baud selector and the companion groups.
enum class Baud
{
    Kept,     // disabled, the selection kept
    Same,     // unchanged
    Enabled,  // enabled, preset
    Disabled, // disabled, preset
};
struct DeviceRow
{
    Baud baud;
    int preset;        // item of the baud selector
    const char *group; // the companion group shown, or none
    bool groupsKept = false;
};
constexpr DeviceRow Devices[] = {
    {Baud::Kept, 0, nullptr},
    {Baud::Disabled, 7, nullptr},
    {Baud::Disabled, 3, nullptr},
    {Baud::Same, 0, nullptr},
    {Baud::Enabled, 7, nullptr},
    {Baud::Enabled, 7, nullptr},
    {Baud::Disabled, 1, "CANGroupBox"},
    {Baud::Disabled, 1, "GarminGroupBox"},
    {Baud::Disabled, 1, "GarminGroupBox"}, // the separator stands for item 7
    {Baud::Enabled, 7, "VideoGroupBox"},
    {Baud::Disabled, 3, nullptr},
    {Baud::Disabled, 3, nullptr},
    {Baud::Enabled, 7, nullptr},
    {Baud::Same, 0, nullptr, true},
};
constexpr int DeviceSeparator = 8;

void applyRs232Device(ConfigModel &m, const QString &combo)
{
    if (m.state(combo).index == DeviceSeparator)
        m.setIndex(combo, DeviceSeparator - 1);
    const int item = m.state(combo).index;
    if (item < 0 || item >= int(std::size(Devices)))
        return;
    const DeviceRow &row = Devices[item];
    const QString baud = QStringLiteral("BaudRateRS232ComboBox");
    if (row.baud == Baud::Kept || row.baud == Baud::Disabled || row.baud == Baud::Enabled)
        m.setEnabled(baud, row.baud == Baud::Enabled);
    if (row.baud == Baud::Disabled || row.baud == Baud::Enabled)
        m.setIndex(baud, row.preset);
    if (row.groupsKept)
        return;
    for (const char *group : {"CANGroupBox", "GarminGroupBox", "VideoGroupBox"})
        m.setVisible(QString::fromUtf8(group), row.group && std::string_view(row.group) == group);
}

// The device first, so the baud rate read after it is kept.
bool encodeDevice(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const ControlState &s = m.state(QStringLiteral("InterfaceRS232ComboBox"));
    block[offset] = char(s.raw ? *s.raw : quint64(qMax(s.index, 0)));
    return true;
}

void decodeDevice(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString combo = QStringLiteral("InterfaceRS232ComboBox");
    m.setIndexRaw(combo, quint8(block.at(offset)));
    applyRs232Device(m, combo);
}

// --- RS-485 addresses ---

QString hexEdit(int sensor)
{
    return QStringLiteral("AdressSensorHexEdit%1").arg(sensor);
}

QString decEdit(int sensor)
{
    return QStringLiteral("AdressSensorDecEdit%1").arg(sensor);
}

// A user's address for sensor k: "0" is free for all, another sensor's
// address is refused with a warning, else the companion edit follows.
void addressEdited(ConfigModel &m, const QString &edit)
{
    const int sensor = edit.right(1).toInt();
    const bool hex = edit.startsWith(QLatin1String("AdressSensorHex"));
    const QString text = m.state(edit).text;
    if (text.isEmpty())
        return;
    bool ok = false;
    const uint address = text.toUInt(&ok, hex ? 16 : 10);
    const QString other = hex ? decEdit(sensor) : hexEdit(sensor);
    if (!ok || address == 0) {
        m.setText(other, QStringLiteral("0"));
        return;
    }
    for (int j = 1; j <= 4; ++j) {
        if (j != sensor && m.state(hexEdit(j)).text.toUInt(nullptr, 16) == address) {
            m.warn(QCoreApplication::translate("SerialFields", "Датчик %1 имеет такой же адрес!")
                       .arg(j));
            m.setText(edit, QStringLiteral("0"));
            m.setText(other, QStringLiteral("0"));
            return;
        }
    }
    m.setText(other, hex ? QString::number(address) : QString::number(address, 16).toUpper());
}

// --- 1-Wire ---

void clearId(ConfigModel &m, const QString &button)
{
    const int n = button.right(1).toInt();
    m.setText(n <= 4 ? QStringLiteral("iButtonIDCodeEdit%1").arg(n)
                     : QStringLiteral("IDSensorEdit%1").arg(n - 4),
              QStringLiteral("0"));
}

bool encodeBus(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const bool keys = m.state(QStringLiteral("iButtonGroupBox")).checked;
    const bool sensors = m.state(QStringLiteral("WireGroupBox")).checked;
    quint8 bits = (keys || sensors) ? 1 : 0;
    if (sensors) {
        bits |= 2;
        for (int k = 1; k <= 3; ++k) {
            if (m.state(QStringLiteral("UseWireSensorGroupBox%1").arg(k)).checked)
                bits |= quint8(1 << (k + 1));
        }
    }
    block[offset] = char(bits);
    return true;
}

void decodeBus(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint8 bits = quint8(block.at(offset));
    const bool used = bits & 1;
    const bool sensors = used && (bits & 2);
    m.setChecked(QStringLiteral("iButtonGroupBox"), used && !sensors);
    m.setChecked(QStringLiteral("WireGroupBox"), sensors);
    if (!sensors)
        return;
    for (int k = 1; k <= 3; ++k)
        m.setChecked(QStringLiteral("UseWireSensorGroupBox%1").arg(k), (bits >> (k + 1)) & 1);
}

// --- Key control of an output ---

constexpr const char *KeyControlledItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "Экстренный вызов"),
    QT_TRANSLATE_NOOP("Form", "Автосервис"),
    QT_TRANSLATE_NOOP("Form", "Блокировка"),
    QT_TRANSLATE_NOOP("Form", "Дополнительный канал"),
    QT_TRANSLATE_NOOP("Form", "ID ключа"),
    QT_TRANSLATE_NOOP("Form", "Управление видеорегистратором")};
constexpr int KeyItem = 5;

// The output chosen for key control shows "ID ключа" and is read-only; an
// output released gets its own list back, at item 0 after a user's choice
// and at the item read after decoding.
void showKeyControl(ConfigModel &m, bool userChoice)
{
    const int chosen = m.state(QStringLiteral("SelectDIgOutControlComboBox")).index;
    for (int k = 1; k <= 4; ++k) {
        const QString combo = QStringLiteral("UseDigOutComboBox%1").arg(k);
        const ControlDecl *decl = m.declOf(combo);
        if (k == chosen) {
            m.setItems(combo, ItemTexts(KeyControlledItems));
            m.setIndex(combo, KeyItem);
            m.setEnabled(combo, false);
        } else if (!m.state(combo).ownEnabled) {
            // After decoding, the item read stands, even one the short list lacked.
            const ControlState &s = m.state(combo);
            const quint64 read = s.raw ? *s.raw : quint64(qMax(s.index, 0));
            m.setItems(combo, ItemTexts(decl->items));
            if (userChoice)
                m.setIndex(combo, 0);
            else
                m.setIndexRaw(combo, read);
            m.setEnabled(combo, true);
        }
    }
}

void keyControlChosen(ConfigModel &m, const QString &)
{
    showKeyControl(m, true);
}

// --- Tables ---

constexpr EditRule VideoPeriodRule = DigitsRule(2, 65000, {.emptyText = "60"});
constexpr EditRule SendPeriodRule = DigitsRule(2, 65000);
constexpr EditRule HexAddressRule{
    .filter = KeyFilter::Hex, .maxLength = 2, .exit = {.emptyText = "0"}, .upperCase = true};
constexpr EditRule DecAddressRule{
    .filter = KeyFilter::ByteDigits, .maxLength = 3, .exit = {.emptyText = "0"}};
constexpr EditRule IdRule{.filter = KeyFilter::Hex, .maxLength = 16, .upperCase = true};
constexpr EditRule CommentRule{.maxLength = 7};
constexpr EditRule LowerLimitRule{.filter = KeyFilter::SignedTenths,
                                  .maxLength = 6,
                                  .maxOnChange = 500,
                                  .spin = SpinRule{0.1, -300, 500, "-300", "500", "-300", "500"},
                                  .change = AtLeastMinus300Change};
constexpr EditRule UpperLimitRule{.filter = KeyFilter::SignedTenths,
                                  .maxLength = 6,
                                  .maxOnChange = 500,
                                  .exit = {.emptyText = "40"},
                                  .spin = SpinRule{0.1, -300, 500, "-300", "500", "-300", "500"},
                                  .change = AtLeastMinus300Change};
constexpr EditRule StepRule{.filter = KeyFilter::Tenths,
                            .maxLength = 5,
                            .maxOnChange = 300,
                            .spin = SpinRule{0.1, 0, 300, "0", "300", "0", "300"}};
constexpr EditRule SensorDelayRule{.filter = KeyFilter::Tenths,
                                   .maxLength = 4,
                                   .maxOnChange = 20,
                                   .exit = {.emptyText = "2"},
                                   .spin = SpinRule{0.1, 0.5, 20, "0,5", "20", "0,5", "20"},
                                   .change = AtLeastHalfChange};

constexpr ControlDecl box(const char *name, Placement place, const char *form = "0",
                          const char *parent = nullptr, const char *reset = nullptr,
                          bool disabled = false)
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = place,
            .form = form,
            .reset = reset,
            .parent = parent,
            .disabled = disabled};
}

constexpr ControlDecl combo(const char *name, Placement place, std::span<const char *const> items,
                            const char *form, bool hidden = false, ControlAction onChange = nullptr)
{
    return {.name = name,
            .kind = ControlKind::ComboBox,
            .place = place,
            .items = items,
            .form = form,
            .hidden = hidden,
            .onUserChange = onChange};
}

constexpr ControlDecl edit(const char *name, Placement place, const EditRule &rule,
                           const char *form, const char *parent = nullptr,
                           const char *reset = nullptr, ControlAction onChange = nullptr)
{
    return {.name = name,
            .place = place,
            .rule = &rule,
            .form = form,
            .reset = reset,
            .parent = parent,
            .onUserChange = onChange};
}

constexpr ControlDecl address(const char *name, const char *unit, const EditRule &rule)
{
    return {
        .name = name,
        .place = {Tab, Serial, Rs485, QT_TRANSLATE_NOOP("Form", "Сетевой адрес устройства"), unit},
        .rule = &rule,
        .form = "0",
        .onUserChange = addressEdited};
}

// A caption over the boxes that follow it.
constexpr ControlDecl caption(const char *name, Placement place, const char *text)
{
    return {.name = name,
            .kind = ControlKind::Label,
            .place = place,
            .form = text,
            .resetMode = ResetMode::None};
}

// A group shown only with its RS-232 device: its title is the group box.
constexpr ControlDecl companion(const char *name, const char *group)
{
    return {.name = name,
            .kind = ControlKind::Label,
            .place = {Tab, Serial, group},
            .form = group,
            .resetMode = ResetMode::None,
            .hidden = true,
            .role = LabelRole::TitlesGroup};
}

void readId(ConfigModel &m, const QString &button)
{
    m.wantIdentifier(button.right(1).toInt());
}

// A read button: the terminal answers with the identifier at its reader.
constexpr ControlDecl read(const char *name, Placement place, const char *parent)
{
    return {.name = name,
            .kind = ControlKind::Button,
            .place = place,
            .form = QT_TRANSLATE_NOOP("Form", "Запрос ID датчика"),
            .resetMode = ResetMode::None,
            .parent = parent,
            .enabledWhen = WhileTerminalInteractive,
            .onClick = readId};
}

constexpr ControlDecl clear(const char *name, Placement place, const char *parent)
{
    return {.name = name,
            .kind = ControlKind::Button,
            .place = place,
            .form = QT_TRANSLATE_NOOP("Form", "удалить ID"),
            .resetMode = ResetMode::None,
            .parent = parent,
            .onClick = clearId};
}

template<int K>
constexpr std::array<ControlDecl, 1> canParameter(const char *caption)
{
    return {
        box(Numbered<"CANMessCheckBox", K>, {Tab, Serial, CanParams, caption}, "0", "CANGroupBox")};
}

template<int K>
constexpr std::array<ControlDecl, 4> rs485Sensor(const char *caption)
{
    return {box(Numbered<"ConnectedSensorCheckBox", K>, {Tab, Serial, Rs485, caption}),
            combo(Numbered<"UseSensorRS485ComboBox", K>,
                  {Tab, Serial, Rs485, QT_TRANSLATE_NOOP("Form", "Тип устройства")}, SensorTypes,
                  "0"),
            address(Numbered<"AdressSensorHexEdit", K>, "h ->", HexAddressRule),
            address(Numbered<"AdressSensorDecEdit", K>, nullptr, DecAddressRule)};
}

// Key K, read and cleared as 1-Wire target K.
template<int K>
constexpr std::array<ControlDecl, 6> key(const char *caption)
{
    constexpr const char *keys = "iButtonGroupBox";
    return {
        edit(Numbered<"iButtonIDCodeEdit", K>, {Tab, WireKeys, caption, "ID"}, IdRule, "0", keys),
        clear(Numbered<"ClearIDSensor", K>, {Tab, WireKeys, caption, "ID"}, keys),
        read(Numbered<"IDSensorButton", K>, {Tab, WireKeys, caption, "ID"}, keys),
        box(Numbered<"UseiButtonSecurityCheckBox", K>,
            {Tab, WireKeys, caption, QT_TRANSLATE_NOOP("Form", "Использовать в режиме Охрана")},
            "0", keys),
        box(Numbered<"UseiButtonControlDigOutCheckBox", K>,
            {Tab, WireKeys, caption, QT_TRANSLATE_NOOP("Form", "Управлять цифровым выходом")}, "0",
            keys),
        edit(Numbered<"iButtonCommentEdit", K>,
             {Tab, WireKeys, caption, QT_TRANSLATE_NOOP("Form", "Комментарий")}, CommentRule, "-",
             keys, "")};
}

// Temperature sensor K, read and cleared as 1-Wire target K + 4.
template<int K>
constexpr std::array<ControlDecl, 10> wireSensor(const char *caption, const char *comment)
{
    const char *panel = Numbered<"SensorPanel", K>;
    return {
        ControlDecl{.name = Numbered<"UseWireSensorGroupBox", K>,
                    .kind = ControlKind::GroupBox,
                    .place = {Tab, WireSensors, nullptr, caption},
                    .form = "0",
                    .parent = "WirePanel"},
        ControlDecl{.name = panel,
                    .kind = ControlKind::Panel,
                    .place = {Tab, WireSensors, caption},
                    .resetMode = ResetMode::None},
        edit(Numbered<"IDSensorEdit", K>, {Tab, WireSensors, caption, "ID"}, IdRule, "0", panel),
        clear(Numbered<"ClearIDSensor", K + 4>, {Tab, WireSensors, caption, "ID"}, panel),
        read(Numbered<"IDSensorButton", K + 4>, {Tab, WireSensors, caption, "ID"}, panel),
        edit(Numbered<"DownLimitValueTemperatEdit", K>,
             {Tab, WireSensors, caption,
              QT_TRANSLATE_NOOP("Form", "Границы значений температуры, °С"),
              QT_TRANSLATE_NOOP("Form", "нижняя")},
             LowerLimitRule, "0", panel),
        edit(Numbered<"UPLimitValueTemperatEdit", K>,
             {Tab, WireSensors, caption,
              QT_TRANSLATE_NOOP("Form", "Границы значений температуры, °С"),
              QT_TRANSLATE_NOOP("Form", "верхняя")},
             UpperLimitRule, "40", panel),
        edit(Numbered<"LimitValueTempChangesSensorEdit", K>,
             {Tab, WireSensors, caption, QT_TRANSLATE_NOOP("Form", "Шаг изменения, °С")}, StepRule,
             "0", panel),
        edit(Numbered<"TimeDelaySensorEdit", K>,
             {Tab, WireSensors, caption, QT_TRANSLATE_NOOP("Form", "Временная задержка, с")},
             SensorDelayRule, "2", panel),
        edit(Numbered<"SensorComent", K>,
             {Tab, WireSensors, caption, QT_TRANSLATE_NOOP("Form", "Комментарий")}, CommentRule,
             comment, panel)};
}

constexpr ControlDecl alarmInput(const char *name, const char *caption)
{
    return box(name,
               {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
                caption},
               "0", nullptr, nullptr);
}

constexpr auto Controls = Joined(
    std::array{
        combo("InterfaceRS232ComboBox",
              {Tab, Serial, Rs232, QT_TRANSLATE_NOOP("Form", "Выбор устройства")}, DeviceItems, "0",
              false, applyRs232Device),
        combo("BaudRateRS232ComboBox",
              {Tab, Serial, Rs232, QT_TRANSLATE_NOOP("Form", "Скорость передачи данных")},
              BaudItems, "7"),
        combo("TypeDataRS232ComboBox",
              {Tab, Serial, Rs232, QT_TRANSLATE_NOOP("Form", "Тип данных")}, DataItems, "2", true),
        companion("CANGroupBox", CanParams),
    },
    canParameter<1>(QT_TRANSLATE_NOOP("Form", "расход топлива")),
    canParameter<2>(QT_TRANSLATE_NOOP("Form", "пробег")),
    canParameter<3>(QT_TRANSLATE_NOOP("Form", "моточасы")),
    canParameter<4>(QT_TRANSLATE_NOOP("Form", "уровень топлива в баке")),
    canParameter<5>(QT_TRANSLATE_NOOP("Form", "температуру двигателя")),
    canParameter<6>(QT_TRANSLATE_NOOP("Form", "скорость ТС")),
    canParameter<7>(QT_TRANSLATE_NOOP("Form", "обороты двигателя")),
    canParameter<8>(QT_TRANSLATE_NOOP("Form", "пробег до ТО")),
    canParameter<9>(QT_TRANSLATE_NOOP("Form", "нагрузка на ось")),
    std::array{
        companion("GarminGroupBox", Garmin),
        box("GarminFMICheckBox1", {Tab, Serial, Garmin, "FMI Ping"}, "0", "GarminGroupBox"),
        box("GarminFMICheckBox2", {Tab, Serial, Garmin, "FMI Unicode"}, "0", "GarminGroupBox"),
        companion("VideoGroupBox", Video),
        edit("VideoShootingPeriodEdit",
             {Tab, Serial, Video, QT_TRANSLATE_NOOP("Form", "Период сьемки "),
              QT_TRANSLATE_NOOP("Form", "секунд")},
             VideoPeriodRule, "60", "VideoGroupBox"),
        edit("PeriodSendFrameToServerEdit",
             {Tab, Serial, Video, QT_TRANSLATE_NOOP("Form", "Период отправки на сервер"),
              QT_TRANSLATE_NOOP("Form", "секунд")},
             SendPeriodRule, "60", "VideoGroupBox"),
        combo("BaudRateRS485ComboBox",
              {Tab, Serial, Rs485, QT_TRANSLATE_NOOP("Form", "Скорость передачи данных")},
              BaudItems, "7"),
        combo("TypeDataRS485ComboBox",
              {Tab, Serial, Rs485, QT_TRANSLATE_NOOP("Form", "Тип данных")}, DataItems, "2", true),
    },
    rs485Sensor<1>(QT_TRANSLATE_NOOP("Form", "Датчик 1")),
    rs485Sensor<2>(QT_TRANSLATE_NOOP("Form", "Датчик 2")),
    rs485Sensor<3>(QT_TRANSLATE_NOOP("Form", "Датчик 3")),
    rs485Sensor<4>(QT_TRANSLATE_NOOP("Form", "Датчик 4")),
    std::array{
        ControlDecl{.name = "iButtonGroupBox",
                    .kind = ControlKind::GroupBox,
                    .place = {Tab, WireKeys, nullptr, Keys},
                    .form = "0",
                    .exclusive = "1-Wire"},
        combo("SelectDIgOutControlComboBox",
              {Tab, WireKeys, Keys, QT_TRANSLATE_NOOP("Form", "Цифровой выход для управления ")},
              KeyOutputItems, "0", false, keyControlChosen),
        ControlDecl{.name = "SendKeyiButtonOnServerCheckBox",
                    .kind = ControlKind::CheckBox,
                    .place = {Tab, WireKeys, Keys,
                              QT_TRANSLATE_NOOP("Form", "Передавать значение ключа на сервер")},
                    .form = "1"},
    },
    key<1>(QT_TRANSLATE_NOOP("Form", "Ключ 1")), key<2>(QT_TRANSLATE_NOOP("Form", "Ключ 2")),
    key<3>(QT_TRANSLATE_NOOP("Form", "Ключ 3")), key<4>(QT_TRANSLATE_NOOP("Form", "Ключ 4")),
    std::array{
        ControlDecl{.name = "WireGroupBox",
                    .kind = ControlKind::GroupBox,
                    .place = {Tab, WireSensors, nullptr, Sensors},
                    .form = "0",
                    .exclusive = "1-Wire"},
        ControlDecl{.name = "WirePanel",
                    .kind = ControlKind::Panel,
                    .place = {Tab, WireSensors, Sensors},
                    .resetMode = ResetMode::None},
    },
    wireSensor<1>(QT_TRANSLATE_NOOP("Form", "Датчик №1 "), ""),
    wireSensor<2>(QT_TRANSLATE_NOOP("Form", "Датчик №2 "), ""),
    wireSensor<3>(QT_TRANSLATE_NOOP("Form", "Датчик №3 "), "0"),
    std::array{
        caption("AlarmInputsLabel",
                {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security},
                QT_TRANSLATE_NOOP("Form", "Тревожные входы")),
        box("ControlSecurityDigInIGNCheckBox",
            {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
             "DIN_IGN"},
            "1", nullptr, nullptr, true),
        alarmInput("ControlSecurityDigIn1CheckBox", "DIN1"),
        alarmInput("ControlSecurityDigIn2CheckBox", "DIN2"),
        alarmInput("ControlSecurityDigIn3CheckBox", "DIN3"),
        alarmInput("ControlSecurityDigIn4CheckBox", "DIN4"),
        alarmInput("ControlSecurityDigIn5CheckBox", "DIN5"),
        alarmInput("ControlSecurityDigIn6CheckBox", "DIN6"),
        alarmInput("ControlSecurityDigIn7CheckBox", "DIN7"),
        caption("AlarmActionsLabel",
                {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security},
                QT_TRANSLATE_NOOP("Form", "Действия по срабатыванию")),
        box("SendWarningSMSCheckBox",
            {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
             QT_TRANSLATE_NOOP("Form", "Отправить SMS сообщение")},
            "0", nullptr, "1"),
        box("ActivateBlockingCheckBox",
            {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
             QT_TRANSLATE_NOOP("Form", "Активировать блокировку")},
            "1"),
        box("ActivateAdditionalChannelCheckBox",
            {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
             QT_TRANSLATE_NOOP("Form", "Активировать дополнительный канал")},
            "1"),
    });

constexpr Bit CanParamBits[] = {
    {0, "CANMessCheckBox1"}, {1, "CANMessCheckBox2"}, {2, "CANMessCheckBox3"},
    {3, "CANMessCheckBox4"}, {4, "CANMessCheckBox5"}, {5, "CANMessCheckBox6"},
    {6, "CANMessCheckBox7"}, {7, "CANMessCheckBox8"}, {8, "CANMessCheckBox9"}};
constexpr Bit GarminBits[] = {{0, "GarminFMICheckBox1"}, {1, "GarminFMICheckBox2"}};
constexpr Bit SensorBits[] = {{0, "ConnectedSensorCheckBox1"},
                              {1, "ConnectedSensorCheckBox2"},
                              {2, "ConnectedSensorCheckBox3"},
                              {3, "ConnectedSensorCheckBox4"}};
constexpr Bit AlarmBits[] = {
    {0, "ControlSecurityDigInIGNCheckBox"}, {1, "ControlSecurityDigIn1CheckBox"},
    {2, "ControlSecurityDigIn2CheckBox"},   {3, "ControlSecurityDigIn3CheckBox"},
    {4, "ControlSecurityDigIn4CheckBox"},   {5, "ControlSecurityDigIn5CheckBox"},
    {6, "ControlSecurityDigIn6CheckBox"},   {7, "ControlSecurityDigIn7CheckBox"}};
constexpr Bit ActionBits[] = {{0, "SendWarningSMSCheckBox"},
                              {1, "ActivateBlockingCheckBox"},
                              {2, "ActivateAdditionalChannelCheckBox"}};
template<int K>
constexpr Bit KeyBits[] = {{0, Numbered<"UseiButtonSecurityCheckBox", K>},
                           {1, Numbered<"UseiButtonControlDigOutCheckBox", K>}};
constexpr const char *DeviceControls[] = {"InterfaceRS232ComboBox"};
constexpr const char *BusControls[] = {"iButtonGroupBox", "WireGroupBox", "UseWireSensorGroupBox1",
                                       "UseWireSensorGroupBox2", "UseWireSensorGroupBox3"};

template<int K>
constexpr std::array<FieldRow, 3> keyRows()
{
    constexpr int at = 1856 + 17 * (K - 1);
    return {{{at, 8, HexField{Numbered<"iButtonIDCodeEdit", K>, 16}},
             {at + 8, 1, BitSetField{KeyBits<K>}},
             {at + 9, 8, TextField{Numbered<"iButtonCommentEdit", K>}}}};
}

template<int K>
constexpr std::array<FieldRow, 6> sensorRows()
{
    constexpr int at = 1926 + 23 * (K - 1);
    return {{{at, 8, HexField{Numbered<"IDSensorEdit", K>, 16}},
             {at + 8, 2, ScaledField{Numbered<"DownLimitValueTemperatEdit", K>, 10, Sign::Signed}},
             {at + 10, 2, ScaledField{Numbered<"UPLimitValueTemperatEdit", K>, 10, Sign::Signed}},
             {at + 12, 2, ScaledField{Numbered<"LimitValueTempChangesSensorEdit", K>, 10}},
             {at + 14, 1, ScaledField{Numbered<"TimeDelaySensorEdit", K>, 10}},
             {at + 15, 8, TextField{Numbered<"SensorComent", K>}}}};
}

constexpr auto Rows = Joined(
    std::array{
        FieldRow{1834, 1, CustomField{DeviceControls, encodeDevice, decodeDevice}},
        FieldRow{1835, 1, ListIndexField{"BaudRateRS232ComboBox"}},
        FieldRow{1836, 1, ListIndexField{"TypeDataRS232ComboBox"}},
        FieldRow{1837, 2, BitSetField{CanParamBits}},
        FieldRow{1839, 1, BitSetField{GarminBits}},
        FieldRow{1840, 2, NumberField{"VideoShootingPeriodEdit"}},
        FieldRow{1842, 2, NumberField{"PeriodSendFrameToServerEdit"}},
        FieldRow{1844, 1, BitSetField{SensorBits}},
        FieldRow{1845, 1, ListIndexField{"UseSensorRS485ComboBox1"}},
        FieldRow{1846, 1, ListIndexField{"UseSensorRS485ComboBox2"}},
        FieldRow{1847, 1, ListIndexField{"UseSensorRS485ComboBox3"}},
        FieldRow{1848, 1, ListIndexField{"UseSensorRS485ComboBox4"}},
        FieldRow{1849, 1, HexField{"AdressSensorHexEdit1"}},
        FieldRow{1850, 1, HexField{"AdressSensorHexEdit2"}},
        FieldRow{1851, 1, HexField{"AdressSensorHexEdit3"}},
        FieldRow{1852, 1, HexField{"AdressSensorHexEdit4"}},
        FieldRow{1853, 1, ListIndexField{"BaudRateRS485ComboBox"}},
        FieldRow{1854, 1, ListIndexField{"TypeDataRS485ComboBox"}},
        FieldRow{1855, 1, CustomField{BusControls, encodeBus, decodeBus}},
    },
    keyRows<1>(), keyRows<2>(), keyRows<3>(), keyRows<4>(),
    std::array{
        FieldRow{1924, 1, ListIndexField{"SelectDIgOutControlComboBox"}},
        FieldRow{1925, 1, FlagField{"SendKeyiButtonOnServerCheckBox", FlagSense::ExactlyOne}},
    },
    sensorRows<1>(), sensorRows<2>(), sensorRows<3>(),
    std::array{
        FieldRow{1995, 1, BitSetField{AlarmBits}},
        FieldRow{1996, 1, BitSetField{ActionBits}},
        FieldRow{1997, 17, ReservedField{}},
    });
static_assert(TilesExactly(Rows, 1834, 2013));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

// The decimal edits follow the addresses read; the device and the key
// control are applied to what was read.
void afterDecode(ConfigModel &m)
{
    for (int k = 1; k <= 4; ++k)
        m.setText(decEdit(k), QString::number(m.state(hexEdit(k)).text.toUInt(nullptr, 16)));
    showKeyControl(m, false);
}

void afterReset(ConfigModel &m)
{
    applyRs232Device(m, QStringLiteral("InterfaceRS232ComboBox"));
    showKeyControl(m, false);
}

} // namespace

const Stretch SerialStretch{
    .name = "serial sensors, 1-Wire, security",
    .begin = 1834,
    .end = 2013,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = afterDecode,
    .afterReset = afterReset,
};

} // namespace tk
