/*
 * Constant tables that tie label names to bit numbers, source captions and companion labels. Code
 * can loop over a table instead of naming each label, and rows that share a struct can be handled
 * by the same loop. The names are plain strings, so the compiler won't notice a misspelled one.
 * Null pointers and a negative bit mark the rows that lack a part, and a loop has to test for
 * them.
 */
#pragma once

#include <QtGlobal>

// The telemetry window's label names, stated once for the decoding and the
// window's layout. The captions are translated where they are shown, in the
// "TelemetryLabels" context.
namespace tk::TelemetryLabels {

// One on/off indicator: the bit that drives it, its label and its caption.
struct FlagLabel
{
    // Counted from 0 at the low end; negative where the row has no bit of its own, as with
    // Label_Home in Gsm.
    int bit;
    const char *name;
    const char *caption;
    const char *count = nullptr; // the satellite count shown beside it
};

// Bit 0 stands for a connected battery and bit 1 for its charging, so a value of 3 means both.
inline constexpr FlagLabel PowerFlags[] = {
    {0, "Label84_03", QT_TRANSLATE_NOOP("TelemetryLabels", "Подкл. АКБ")},
    {1, "Label84_04", QT_TRANSLATE_NOOP("TelemetryLabels", "Заряд АКБ")},
};

// Bit 4 has no row, so the array index is not the bit number: the GPS row is at index 4 but has
// bit 5. Use the bit member. Captions without the translation macro are not collected for
// translation from here.
inline constexpr FlagLabel GnssFlags[] = {
    {0, "Label_VccGNSS", QT_TRANSLATE_NOOP("TelemetryLabels", "Питание GNSS")},
    {1, "Label_AntGNSS", QT_TRANSLATE_NOOP("TelemetryLabels", "Антенна")},
    {2, "Label_Diff", QT_TRANSLATE_NOOP("TelemetryLabels", "Диф. поправки")},
    {3, "Label_Assist", "Assisted"},
    {5, "Label_GPS", "GPS", "Label_kolGPS"},
    {6, "Label_GLN", QT_TRANSLATE_NOOP("TelemetryLabels", "ГЛОНАСС"), "Label_kolGLN"},
    {7, "Label_SBAS", "SBAS", "Label_kolSBAS"},
};

// Bit 0 of the input bytes is the ignition, bits 1..7 the inputs 1..7.
inline constexpr const char *Inputs[] = {"Label_IGN", "Label_IN1", "Label_IN2", "Label_IN3",
                                         "Label_IN4", "Label_IN5", "Label_IN6", "Label_IN7"};
// Runs parallel to Inputs: the same index gives a label and its caption, so both arrays must keep
// the same length and order.
inline constexpr const char *InputCaptions[] = {QT_TRANSLATE_NOOP("TelemetryLabels", "Зажигание"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 1"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 2"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 3"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 4"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 5"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 6"),
                                                QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 7")};
// Names only; unlike the inputs, the outputs have no caption table here.
inline constexpr const char *Outputs[] = {"Label_OUT1", "Label_OUT2", "Label_OUT3", "Label_OUT4"};

// A value label together with the caption that belongs to it.
struct CaptionedValue
{
    // Name of a separate caption label, or null in tables such as Power, Position and Modules,
    // where only captionText describes the value.
    const char *caption;
    const char *value;
    const char *captionText;
};

// Two rows, as many as the counters ParseTelemetryRecord fills.
inline constexpr CaptionedValue Counters[] = {
    {"Label_Schet1", "Label_schet_znach1", QT_TRANSLATE_NOOP("TelemetryLabels", "Счетный вход 1")},
    {"Label_Schet2", "Label_schet_znach2", QT_TRANSLATE_NOOP("TelemetryLabels", "Счетный вход 2")},
};

// Five rows, matching the five analog values of a record. The captions repeat the source texts of
// InputCaptions in the same context, so one translation serves both tables.
inline constexpr CaptionedValue Analog[] = {
    {"RzLabel24", "Label_analog1", QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 1")},
    {"RzLabel26", "Label_analog2", QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 2")},
    {"RzLabel34", "Label_analog3", QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 3")},
    {"RzLabel36", "Label_analog4", QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 4")},
    {"RzLabel45", "Label_analog5", QT_TRANSLATE_NOOP("TelemetryLabels", "Вход 5")},
};

// A sensor's caption and its two labels: identifier (or address) and value.
struct SensorRow
{
    // A label name, like id and value; the readable text is in captionText.
    const char *caption;
    const char *id;
    const char *value;
    const char *captionText;
};

// Three rows, one for each 1-Wire slot of a record. The lower-case captions are different source
// texts from those in Rs485, so they are translated separately.
inline constexpr SensorRow OneWire[] = {
    {"RzLabel58", "Label_1Wire1_id", "Label_1Wire1",
     QT_TRANSLATE_NOOP("TelemetryLabels", "датчик 1")},
    {"RzLabel9", "Label_1Wire2_id", "Label_1Wire2",
     QT_TRANSLATE_NOOP("TelemetryLabels", "датчик 2")},
    {"RzLabel62", "Label_1Wire3_id", "Label_1Wire3",
     QT_TRANSLATE_NOOP("TelemetryLabels", "датчик 3")},
};
// A single label name that belongs to the 1-Wire group as a whole, not to one of its rows.
inline constexpr const char *OneWireValueHeading = "RzLabel59";

// Four rows, one for each RS-485 entry of a record. The last row's names break the pattern of the
// first three, so names can't be built from the row number.
inline constexpr SensorRow Rs485[] = {
    {"RzLabel102", "Label_rs485_adr1", "Label_rs485_z1",
     QT_TRANSLATE_NOOP("TelemetryLabels", "Датчик 1")},
    {"RzLabel101", "Label_rs485_adr2", "Label_rs485_z2",
     QT_TRANSLATE_NOOP("TelemetryLabels", "Датчик 2")},
    {"RzLabel100", "Label_rs485_adr3", "Label_rs485_z3",
     QT_TRANSLATE_NOOP("TelemetryLabels", "Датчик 3")},
    {"RzLabel8", "RzLabel10", "RzLabel11", QT_TRANSLATE_NOOP("TelemetryLabels", "Датчик 4")},
};

// Value labels, each with the caption the window puts before it.
inline constexpr CaptionedValue Power[] = {
    {nullptr, "Label84_01", QT_TRANSLATE_NOOP("TelemetryLabels", "Бортовое напряжение")},
    {nullptr, "Label84_02", QT_TRANSLATE_NOOP("TelemetryLabels", "Напряжение АКБ")},
    {nullptr, "Label_Current", QT_TRANSLATE_NOOP("TelemetryLabels", "Ток потребления")},
    {nullptr, "Label_Temperature", QT_TRANSLATE_NOOP("TelemetryLabels", "Температура АКБ")},
};
// Rows follow the order of the captions, not the numbers in the names: speed is Label84_18, yet it
// comes before course, Label84_16.
inline constexpr CaptionedValue Position[] = {
    {nullptr, "Label84_12", QT_TRANSLATE_NOOP("TelemetryLabels", "Широта")},
    {nullptr, "Label84_13", QT_TRANSLATE_NOOP("TelemetryLabels", "Долгота")},
    {nullptr, "Label84_14", QT_TRANSLATE_NOOP("TelemetryLabels", "Высота")},
    {nullptr, "Label84_18", QT_TRANSLATE_NOOP("TelemetryLabels", "Скорость")},
    {nullptr, "Label84_16", QT_TRANSLATE_NOOP("TelemetryLabels", "Курс")},
    {nullptr, "Label84_17", QT_TRANSLATE_NOOP("TelemetryLabels", "Статус")},
};
// Each acceleration is followed by the superscript "2" of its unit.
inline constexpr CaptionedValue Acceleration[] = {
    {"RzLabel49", "Label_X", QT_TRANSLATE_NOOP("TelemetryLabels", "Ускорение X")},
    {"RzLabel50", "Label_Y", QT_TRANSLATE_NOOP("TelemetryLabels", "Ускорение Y")},
    {"RzLabel51", "Label_Z", QT_TRANSLATE_NOOP("TelemetryLabels", "Ускорение Z")},
};
inline constexpr const char *VehicleState = "Label_fact";
// Not one row per field of ModuleInfoRecord: gnssDate and gnssVersionPart have no label of their
// own.
inline constexpr CaptionedValue Modules[] = {
    {nullptr, "Label_TipGNSS", QT_TRANSLATE_NOOP("TelemetryLabels", "Тип модуля GNSS")},
    {nullptr, "Label_VerGNSS", QT_TRANSLATE_NOOP("TelemetryLabels", "Версия ПО модуля GNSS")},
    {nullptr, "Label8_GSM", QT_TRANSLATE_NOOP("TelemetryLabels", "Тип модема GSM")},
    {nullptr, "Label_RevGSM", QT_TRANSLATE_NOOP("TelemetryLabels", "Версия ПО модема GSM")},
    {nullptr, "Label_IMEI", QT_TRANSLATE_NOOP("TelemetryLabels", "IMEI модема")},
    {nullptr, "Label_SIM", QT_TRANSLATE_NOOP("TelemetryLabels", "номер SIM")},
};

// Label_Home carries -1 because no single bit stands for it. Shifting by that number is undefined,
// so the row must be handled before any bit test.
inline constexpr FlagLabel Gsm[] = {
    {0, "Label84_SIM", QT_TRANSLATE_NOOP("TelemetryLabels", "SIM-карта")},
    {1, "Label_NetWork", QT_TRANSLATE_NOOP("TelemetryLabels", "Сеть")},
    {-1, "Label_Home", QT_TRANSLATE_NOOP("TelemetryLabels", "Домашняя")},
    {2, "Label_Rouming", QT_TRANSLATE_NOOP("TelemetryLabels", "Роуминг")},
    {3, "Label_GPRS", "GPRS"},
};

// The remaining entries are single labels, kept as plain names because they need no bit or row.
inline constexpr const char *Rs232Data = "Label_rs232_data";
inline constexpr const char *Rs232Sensor = "Label_rs232_sensor";
inline constexpr const char *Rs232Value = "Label_i";
inline constexpr const char *ModeCaption = "Label1";
inline constexpr const char *Mode = "Label2";

} // namespace tk::TelemetryLabels
