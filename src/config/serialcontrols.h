/*
 * Builds at compile time one ordered table of control declarations for the serial devices, the
 * 1-Wire keys and temperature sensors, and the security mode. Small constexpr functions fill a
 * declaration for one kind of control, templates numbered by K produce the set belonging to one
 * sensor or key, and Joined chains the sets into Controls. Names tie the parts together: parents,
 * companion groups and block rows refer to a control by its name, and the address and identifier
 * actions read a number from the name's last character. Those numbers must therefore stay single
 * digits.
 */
#pragma once

// The RS-232, RS-485, 1-Wire and alarm controls, as the form shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/sharedrules.h"
#include "config/tablebuilders.h"

namespace tk::serial {

// QT_TRANSLATE_NOOP marks a literal for translation but leaves it as it is, so these constants
// hold the source text and can be used in constexpr tables.
inline constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Периферия");
inline constexpr const char *Serial = "RS232/RS485";
inline constexpr const char *WireKeys = "1-Wire|iButton";
inline constexpr const char *WireSensors = QT_TRANSLATE_NOOP("Form", "1-Wire|Датчики температуры");
// The spaces at the ends of these captions belong to the source text that a translation is looked
// up by, so trimming one here would lose its translation.
inline constexpr const char *Rs232 = QT_TRANSLATE_NOOP("Form", " Настройки RS-232 ");
inline constexpr const char *CanParams =
    QT_TRANSLATE_NOOP("Form", " Передавать на сервер параметры CAN ");
inline constexpr const char *Garmin = " GARMIN FMI ";
inline constexpr const char *Video = QT_TRANSLATE_NOOP("Form", " Параметры видеосъемки ");
inline constexpr const char *Rs485 = QT_TRANSLATE_NOOP("Form", " Настройки RS-485 ");
// This caption titles the key group box and is also the group in which the box's controls are
// placed; one constant keeps the two texts identical.
inline constexpr const char *Keys = QT_TRANSLATE_NOOP("Form", " ключи iButton ");
inline constexpr const char *Sensors = QT_TRANSLATE_NOOP("Form", "Датчики ");
inline constexpr const char *Security = QT_TRANSLATE_NOOP("Form", " Режим охраны ");

// An item's position is the number written to the block and also the index into Devices, so both
// lists must keep the same length, 14, and the same order.
inline constexpr const char *DeviceItems[] = {QT_TRANSLATE_NOOP("Form", "Отключен"),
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
// The RS-232 and RS-485 selectors share this list. The presets in Devices are positions in it: 1
// is the 9600 item, 3 the 19200 item and 7 the 115200 item.
inline constexpr const char *BaudItems[] = {
    QT_TRANSLATE_NOOP("Form", "4800 кбит/с"),  QT_TRANSLATE_NOOP("Form", "9600 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "14400 кбит/с"), QT_TRANSLATE_NOOP("Form", "19200 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "28800 кбит/с"), QT_TRANSLATE_NOOP("Form", "38400 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "57600 кбит/с"), QT_TRANSLATE_NOOP("Form", "115200 кбит/с"),
    QT_TRANSLATE_NOOP("Form", "230400 кбит/с")};
// Both selectors that use this list are hidden and start at item 2, 8N1: eight data bits, no
// parity, one stop bit.
inline constexpr const char *DataItems[] = {"7O1", "7E1", "8N1", "8O1", "8E1"};
// These positions are numbered apart from DeviceItems: the fuel level sensor is 0 here and 2
// there, the PAYD sensor 1 here and 10 there.
inline constexpr const char *SensorTypes[] = {QT_TRANSLATE_NOOP("Form", "Датчик уровня топлива"),
                                              QT_TRANSLATE_NOOP("Form", "Датчик PAYD"),
                                              QT_TRANSLATE_NOOP("Form", "Датчик аварии")};
// The position equals the output's number, with 0 for no output; showKeyControl compares it
// directly with outputs 1 to 4.
inline constexpr const char *KeyOutputItems[] = {
    QT_TRANSLATE_NOOP("Form", "откл."), QT_TRANSLATE_NOOP("Form", "Выход 1"),
    QT_TRANSLATE_NOOP("Form", "Выход 2"), QT_TRANSLATE_NOOP("Form", "Выход 3"),
    QT_TRANSLATE_NOOP("Form", "Выход 4")};

// What a device does to the baud selector and the companion groups.
enum class Baud
{
    // Unlike Same, this still disables the selector; Same leaves even the enabled state that the
    // previous device set.
    Kept,     // disabled, the selection kept
    Same,     // unchanged
    Enabled,  // enabled, preset
    Disabled, // disabled, preset
};
// One row for each item of the RS-232 device list, looked up by applyRs232Device with the selected
// index.
struct DeviceRow
{
    // Decides which of the selector's two properties, enabled state and index, applyRs232Device
    // touches.
    Baud baud;
    // Read for Enabled and Disabled alone; the 0 in Kept and Same rows has no effect.
    int preset;        // item of the baud selector
    // Compared as text with the names of the three companion groups. Null matches none of them, so
    // all three are hidden.
    const char *group; // the companion group shown, or none
    // When set, the visibility step is skipped and a group shown for the previously chosen device
    // stays on the form.
    bool groupsKept = false;
};
// Choosing item 6, the CAN adapter, disables the baud selector, sets it to item 1 (9600), shows
// CANGroupBox and hides the other two groups. Choosing item 9, the video camera, leaves the
// selector open to the user at item 7 (115200) and shows VideoGroupBox instead.
inline constexpr DeviceRow Devices[] = {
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
// Position of the dashed line in DeviceItems. It is not a device, so applyRs232Device moves a
// selection of it to the item before, 7. Inserting a device above the line means changing this
// number too.
inline constexpr int DeviceSeparator = 8;

// Brings the baud selector and the companion groups in line with the device now selected in
// `combo`. It serves as the selector's user action and is also called after the device byte is
// decoded and after a reset, so it works from the model's state and not from a user event.
void applyRs232Device(ConfigModel &m, const QString &combo);

// --- RS-485 addresses ---

QString hexEdit(int sensor);

// Both functions take a sensor number from 1 to 4 and give the name of that sensor's edit. The two
// edits show one address in two notations; the block row belongs to the hexadecimal one, and the
// decimal one is derived from it.
QString decEdit(int sensor);

// A user's address for sensor k: "0" is free for all, another sensor's
// address is refused with a warning, else the companion edit follows.
void addressEdited(ConfigModel &m, const QString &edit);

// --- 1-Wire ---

void clearId(ConfigModel &m, const QString &button);

// --- Key control of an output ---

inline constexpr const char *KeyControlledItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "Экстренный вызов"),
    QT_TRANSLATE_NOOP("Form", "Автосервис"),
    QT_TRANSLATE_NOOP("Form", "Блокировка"),
    QT_TRANSLATE_NOOP("Form", "Дополнительный канал"),
    QT_TRANSLATE_NOOP("Form", "ID ключа"),
    QT_TRANSLATE_NOOP("Form", "Управление видеорегистратором")};
// Position of "ID ключа" in KeyControlledItems; it has to move with that entry if the list is
// reordered.
inline constexpr int KeyItem = 5;

// The output chosen for key control shows "ID ключа" and is read-only; an
// output released gets its own list back, at item 0 after a user's choice
// and at the item read after decoding.
void showKeyControl(ConfigModel &m, bool userChoice);

// The selector's user action. The control name passed in is not needed, because showKeyControl
// reads the chosen output from the model.
void keyControlChosen(ConfigModel &m, const QString &);

// --- Tables ---

inline constexpr EditRule VideoPeriodRule = DigitsRule(2, 65000, {.emptyText = "60"});
// The limit of 65000 fits the two-byte field this edit is stored in, which can hold up to 65535.
// Unlike the shooting period, no text is given here for an edit left empty.
inline constexpr EditRule SendPeriodRule = DigitsRule(2, 65000);
// Two hexadecimal digits reach FF, 255, which is what the one-byte address field can hold. Upper
// case matches the text addressEdited writes when it converts a decimal address. An edit left
// empty becomes "0", the address that several sensors may share.
inline constexpr EditRule HexAddressRule{
    .filter = KeyFilter::Hex, .maxLength = 2, .exit = {.emptyText = "0"}, .upperCase = true};
// Three characters are enough for 255, the decimal form of the largest two-digit hexadecimal
// address.
inline constexpr EditRule DecAddressRule{
    .filter = KeyFilter::ByteDigits, .maxLength = 3, .exit = {.emptyText = "0"}};
// Sixteen hexadecimal digits are the eight bytes of a 1-Wire identifier, the size of the fields
// that store it.
inline constexpr EditRule IdRule{.filter = KeyFilter::Hex, .maxLength = 16, .upperCase = true};
// One character fewer than the eight bytes that a comment's field has in the block.
inline constexpr EditRule CommentRule{.maxLength = 7};
// Six characters leave room for a sign, three digits, the separator and one decimal, as in -299,9.
// maxOnChange bounds the top, so the bottom of the range needs the separate change rule. No text
// is given for an empty edit, unlike the upper limit.
inline constexpr EditRule LowerLimitRule{.filter = KeyFilter::SignedTenths,
                                         .maxLength = 6,
                                         .maxOnChange = 500,
                                         .spin =
                                             SpinRule{0.1, -300, 500, "-300", "500", "-300", "500"},
                                         .change = AtLeastMinus300Change};
// The range is that of the lower limit. An edit left empty gets 40, the same value the form starts
// with, so the two should be changed together.
inline constexpr EditRule UpperLimitRule{.filter = KeyFilter::SignedTenths,
                                         .maxLength = 6,
                                         .maxOnChange = 500,
                                         .exit = {.emptyText = "40"},
                                         .spin =
                                             SpinRule{0.1, -300, 500, "-300", "500", "-300", "500"},
                                         .change = AtLeastMinus300Change};
// A step has no sign, so the filter takes none and five characters suffice, as in 299,9.
inline constexpr EditRule StepRule{.filter = KeyFilter::Tenths,
                                   .maxLength = 5,
                                   .maxOnChange = 300,
                                   .spin = SpinRule{0.1, 0, 300, "0", "300", "0", "300"}};
// Delays run from 0,5 to 20 in tenths. Stored ten times larger, the longest one is 200 and still
// fits the single byte of its field, so a maximum above 25,5 would need a wider row. The texts use
// a decimal comma, the numbers beside them are the same bounds for the spin step.
inline constexpr EditRule SensorDelayRule{.filter = KeyFilter::Tenths,
                                          .maxLength = 4,
                                          .maxOnChange = 20,
                                          .exit = {.emptyText = "2"},
                                          .spin = SpinRule{0.1, 0.5, 20, "0,5", "20", "0,5", "20"},
                                          .change = AtLeastHalfChange};

// `form` is the state the form starts with, "0" or "1", while `reset` can give a different one for
// a reset: the SMS warning box starts unticked and has "1" as its reset value. `parent` names the
// control whose state this box follows; null leaves it independent.
constexpr ControlDeclaration box(const char *name, Placement place, const char *form = "0",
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

// The declaration keeps a view of `items`, not a copy, so the array must outlive the table; the
// lists above are namespace constants for that reason. `form` is an item position written as text.
// A hidden selector is still declared and still has its byte in the block.
constexpr ControlDeclaration combo(const char *name, Placement place,
                                   std::span<const char *const> items, const char *form,
                                   bool hidden = false, ControlAction onChange = nullptr)
{
    return {.name = name,
            .kind = ControlKind::ComboBox,
            .place = place,
            .items = items,
            .form = form,
            .hidden = hidden,
            .onUserChange = onChange};
}

// The rule is kept by address. It must be one of the constants above or another object of static
// lifetime, since a temporary passed here would leave a dangling pointer. The kind is not set, so
// the declaration's default applies.
constexpr ControlDeclaration edit(const char *name, Placement place, const EditRule &rule,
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

// Declares one of the two address edits of an RS-485 sensor. Both share the caption and the
// action; addressEdited tells them apart by name, so the "AdressSensorHex" prefix and the final
// digit are part of the contract. The unit text stands beside the hexadecimal edit and points to
// the decimal one.
constexpr ControlDeclaration address(const char *name, const char *unit, const EditRule &rule)
{
    return {
        .name = name,
        .place = {Tab, Serial, Rs485, QT_TRANSLATE_NOOP("Form", "Сетевой адрес устройства"), unit},
        .rule = &rule,
        .form = "0",
        .onUserChange = addressEdited};
}

// A caption over the boxes that follow it.
constexpr ControlDeclaration caption(const char *name, Placement place, const char *text)
{
    // A label keeps its text in `form`; it holds no setting, so it takes no part in a reset.
    return {.name = name,
            .kind = ControlKind::Label,
            .place = place,
            .form = text,
            .resetMode = ResetMode::None};
}

// A group shown only with its RS-232 device: its title is the group box.
constexpr ControlDeclaration companion(const char *name, const char *group)
{
    // Starts hidden and is shown by applyRs232Device, which finds it by name. A new companion
    // therefore needs its name both in a Devices row and in the list of groups that function walks
    // through. Leaving reset out keeps the visibility in the hands of that function.
    return {.name = name,
            .kind = ControlKind::Label,
            .place = {Tab, Serial, group},
            .form = group,
            .resetMode = ResetMode::None,
            .hidden = true,
            .role = LabelRole::TitlesGroup};
}

// Declared ahead of the builder below, which stores its address. It passes the model the target
// number at the end of the button's name: 1 to 4 for keys, 5 to 7 for temperature sensors.
void readId(ConfigModel &m, const QString &button);

// A read button: the terminal answers with the identifier at its reader.
constexpr ControlDeclaration read(const char *name, Placement place, const char *parent)
{
    // Besides following its parent, the button has a condition of its own, because a read needs a
    // terminal that can answer. The clear button changes the model alone and has no such
    // condition.
    return {.name = name,
            .kind = ControlKind::Button,
            .place = place,
            .form = QT_TRANSLATE_NOOP("Form", "Запрос ID датчика"),
            .resetMode = ResetMode::None,
            .parent = parent,
            .enabledWhen = WhileTerminalInteractive,
            .onClick = readId};
}

// Declares the button that sets an identifier back to "0". clearId finds the edit from the
// button's number, so the button must carry the same target number as the read button beside it.
constexpr ControlDeclaration clear(const char *name, Placement place, const char *parent)
{
    return {.name = name,
            .kind = ControlKind::Button,
            .place = place,
            .form = QT_TRANSLATE_NOOP("Form", "удалить ID"),
            .resetMode = ResetMode::None,
            .parent = parent,
            .onClick = clearId};
}

// Yields an array of one so that Joined can take it next to the larger sets. Parameter K is bit K
// - 1 of the CAN field, so the order of the captions in Controls follows the bits. The parent is
// the companion label, so the box belongs to the CAN adapter's group.
template<int K>
constexpr std::array<ControlDeclaration, 1> canParameter(const char *caption)
{
    return {
        box(Numbered<"CANMessCheckBox", K>, {Tab, Serial, CanParams, caption}, "0", "CANGroupBox")};
}

// The set for RS-485 sensor K, from 1 to 4: its tick box, its type and the two address edits.
// Numbered builds the names at compile time with static lifetime, so the declarations can keep
// plain pointers to them.
template<int K>
constexpr std::array<ControlDeclaration, 4> rs485Sensor(const char *caption)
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
constexpr std::array<ControlDeclaration, 6> key(const char *caption)
{
    constexpr const char *keys = "iButtonGroupBox";
    // The comment starts as "-" but is reset to an empty text, which is why the last call passes a
    // separate reset value. The other controls of the key pass none. The size in the return type
    // has to match this list: with too few entries it would still compile and leave a blank
    // declaration at the end.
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
constexpr std::array<ControlDeclaration, 10> wireSensor(const char *caption, const char *comment)
{
    // This name is used twice, for the panel declared below and as the parent of the eight
    // controls after it, so they follow the panel and not the group box directly. The pointer
    // stays valid after the return because the text has static lifetime.
    const char *panel = Numbered<"SensorPanel", K>;
    // The group box takes the sensor's caption as its own title, and the panel and the controls
    // then name that caption as their group. Its parent is WirePanel, so the sensor depends on the
    // whole temperature group. For sensor 2 the buttons are ClearIDSensor6 and IDSensorButton6,
    // while its edits end in 2; the offset of 4 keeps them apart from the buttons of the keys.
    return {
        ControlDeclaration{.name = Numbered<"UseWireSensorGroupBox", K>,
                           .kind = ControlKind::GroupBox,
                           .place = {Tab, WireSensors, nullptr, caption},
                           .form = "0",
                           .parent = "WirePanel"},
        ControlDeclaration{.name = panel,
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

// Inputs DIN1 to DIN7 start unticked and can be changed. DIN_IGN is declared directly with box
// instead, because it starts ticked and disabled.
constexpr ControlDeclaration alarmInput(const char *name, const char *caption)
{
    return box(name,
               {QT_TRANSLATE_NOOP("Form", "Общие"), QT_TRANSLATE_NOOP("Form", "Режимы"), Security,
                caption},
               "0", nullptr, nullptr);
}

// The whole table in form order; a caption or companion label has to come before the boxes it
// heads. Static assertions beside the rows check that a name occurs once and that the controls
// named by the rows are declared here, so a renamed control must be renamed there as well. The two
// 1-Wire group boxes carry the same `exclusive` key, as the bus serves either keys or temperature
// sensors. Sensor 3 starts with the comment "0", the other two with an empty one.
inline constexpr auto Controls = Joined(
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
        ControlDeclaration{.name = "iButtonGroupBox",
                           .kind = ControlKind::GroupBox,
                           .place = {Tab, WireKeys, nullptr, Keys},
                           .form = "0",
                           .exclusive = "1-Wire"},
        combo("SelectDIgOutControlComboBox",
              {Tab, WireKeys, Keys, QT_TRANSLATE_NOOP("Form", "Цифровой выход для управления ")},
              KeyOutputItems, "0", false, keyControlChosen),
        ControlDeclaration{
            .name = "SendKeyiButtonOnServerCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Tab, WireKeys, Keys,
                      QT_TRANSLATE_NOOP("Form", "Передавать значение ключа на сервер")},
            .form = "1"},
    },
    key<1>(QT_TRANSLATE_NOOP("Form", "Ключ 1")), key<2>(QT_TRANSLATE_NOOP("Form", "Ключ 2")),
    key<3>(QT_TRANSLATE_NOOP("Form", "Ключ 3")), key<4>(QT_TRANSLATE_NOOP("Form", "Ключ 4")),
    std::array{
        ControlDeclaration{.name = "WireGroupBox",
                           .kind = ControlKind::GroupBox,
                           .place = {Tab, WireSensors, nullptr, Sensors},
                           .form = "0",
                           .exclusive = "1-Wire"},
        ControlDeclaration{.name = "WirePanel",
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

} // namespace tk::serial
