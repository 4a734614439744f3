#pragma once

// The telemetry window's label names, stated once for the decoding and the
// window's layout.
namespace tk::TelemetryLabels {

struct FlagLabel
{
    int bit;
    const char *name;
    const char *caption;
    const char *count = nullptr; // the satellite count shown beside it
};

inline constexpr FlagLabel PowerFlags[] = {
    {0, "Label84_03", "Подкл. АКБ"},
    {1, "Label84_04", "Заряд АКБ"},
};

inline constexpr FlagLabel GnssFlags[] = {
    {0, "Label_VccGNSS", "Питание GNSS"},       {1, "Label_AntGNSS", "Антенна"},
    {2, "Label_Diff", "Диф. поправки"},         {3, "Label_Assist", "Assisted"},
    {5, "Label_GPS", "GPS", "Label_kolGPS"},    {6, "Label_GLN", "ГЛОНАСС", "Label_kolGLN"},
    {7, "Label_SBAS", "SBAS", "Label_kolSBAS"},
};

// Bit 0 of the input bytes is the ignition, bits 1..7 the inputs 1..7.
inline constexpr const char *Inputs[] = {"Label_IGN", "Label_IN1", "Label_IN2", "Label_IN3",
                                         "Label_IN4", "Label_IN5", "Label_IN6", "Label_IN7"};
inline constexpr const char *InputCaptions[] = {"Зажигание", "Вход 1", "Вход 2", "Вход 3",
                                                "Вход 4",    "Вход 5", "Вход 6", "Вход 7"};
inline constexpr const char *Outputs[] = {"Label_OUT1", "Label_OUT2", "Label_OUT3", "Label_OUT4"};

struct CaptionedValue
{
    const char *caption;
    const char *value;
    const char *captionText;
};

inline constexpr CaptionedValue Counters[] = {
    {"Label_Schet1", "Label_schet_znach1", "Счетный вход 1"},
    {"Label_Schet2", "Label_schet_znach2", "Счетный вход 2"},
};

inline constexpr CaptionedValue Analog[] = {
    {"RzLabel24", "Label_analog1", "Вход 1"}, {"RzLabel26", "Label_analog2", "Вход 2"},
    {"RzLabel34", "Label_analog3", "Вход 3"}, {"RzLabel36", "Label_analog4", "Вход 4"},
    {"RzLabel45", "Label_analog5", "Вход 5"},
};

// A sensor's caption and its two labels: identifier (or address) and value.
struct SensorRow
{
    const char *caption;
    const char *id;
    const char *value;
    const char *captionText;
};

inline constexpr SensorRow OneWire[] = {
    {"RzLabel58", "Label_1Wire1_id", "Label_1Wire1", "датчик 1"},
    {"RzLabel9", "Label_1Wire2_id", "Label_1Wire2", "датчик 2"},
    {"RzLabel62", "Label_1Wire3_id", "Label_1Wire3", "датчик 3"},
};
inline constexpr const char *OneWireValueHeading = "RzLabel59";

inline constexpr SensorRow Rs485[] = {
    {"RzLabel102", "Label_rs485_adr1", "Label_rs485_z1", "Датчик 1"},
    {"RzLabel101", "Label_rs485_adr2", "Label_rs485_z2", "Датчик 2"},
    {"RzLabel100", "Label_rs485_adr3", "Label_rs485_z3", "Датчик 3"},
    {"RzLabel8", "RzLabel10", "RzLabel11", "Датчик 4"},
};

// Value labels, each with the caption the window puts before it.
inline constexpr CaptionedValue Power[] = {
    {nullptr, "Label84_01", "Бортовое напряжение"},
    {nullptr, "Label84_02", "Напряжение АКБ"},
    {nullptr, "Label_Current", "Ток потребления"},
    {nullptr, "Label_Temperature", "Температура АКБ"},
};
inline constexpr CaptionedValue Position[] = {
    {nullptr, "Label84_12", "Широта"}, {nullptr, "Label84_13", "Долгота"},
    {nullptr, "Label84_14", "Высота"}, {nullptr, "Label84_18", "Скорость"},
    {nullptr, "Label84_16", "Курс"},   {nullptr, "Label84_17", "Статус"},
};
// Each acceleration is followed by the superscript "2" of its unit.
inline constexpr CaptionedValue Acceleration[] = {
    {"RzLabel49", "Label_X", "Ускорение X"},
    {"RzLabel50", "Label_Y", "Ускорение Y"},
    {"RzLabel51", "Label_Z", "Ускорение Z"},
};
inline constexpr const char *VehicleState = "Label_fact";
inline constexpr CaptionedValue Modules[] = {
    {nullptr, "Label_TipGNSS", "Тип модуля GNSS"},
    {nullptr, "Label_VerGNSS", "Версия ПО модуля GNSS"},
    {nullptr, "Label8_GSM", "Тип модема GSM"},
    {nullptr, "Label_RevGSM", "Версия ПО модема GSM"},
    {nullptr, "Label_IMEI", "IMEI модема"},
    {nullptr, "Label_SIM", "номер SIM"},
};

inline constexpr FlagLabel Gsm[] = {
    {0, "Label84_SIM", "SIM-карта"}, {1, "Label_NetWork", "Сеть"}, {-1, "Label_Home", "Домашняя"},
    {2, "Label_Rouming", "Роуминг"}, {3, "Label_GPRS", "GPRS"},
};

inline constexpr const char *Rs232Data = "Label_rs232_data";
inline constexpr const char *Rs232Sensor = "Label_rs232_sensor";
inline constexpr const char *Rs232Value = "Label_i";
inline constexpr const char *ModeCaption = "Label1";
inline constexpr const char *Mode = "Label2";

} // namespace tk::TelemetryLabels
