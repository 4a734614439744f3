/*
 * Declares the CAN page as a constant table: each entry gives a control's place, texts and
 * starting value, and for some a handler that works on the ConfigModel. The group's controls show
 * one filter entry at a time, chosen in "CANList", while the check box and the speed stand outside
 * the group and have no handler. Handlers receive the model and a text, so controls that share a
 * handler are told apart by that text.
 */
#pragma once

// The CAN filter controls, as the form shows them.
#include "config/configmodel.h"
#include "config/controldeclaration.h"

namespace tk::can {

inline constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Периферия");
inline constexpr const char *Page = "CAN";
inline constexpr const char *Group = " CAN   ";
inline constexpr const char *IdMask = ">aa\\:aa\\:aa\\:aa;1;0";
inline constexpr const char *FilterTable = "CanFilters";
inline constexpr int Filters = 8;
inline constexpr int EntrySize = 10;

// The values run from 0 in this order, so inserting a column renumbers those after it.
enum Column
{
    Length,
    CanId,
    DataMask,
    MaskId,
};

// A named constant because the table keeps its address, which must stay valid as long as the table
// does.
inline constexpr EditRule HexIdRule{.filter = KeyFilter::Hex};
// Only the first item is marked for translation; the numbers read the same in both languages.
inline constexpr const char *SpeedItems[] = {
    QT_TRANSLATE_NOOP("Form", "Авто"), "50", "100", "125", "250", "500"};
// One item for each of the `Filters` entries, so the two have to change together.
inline constexpr const char *FilterItems[] = {"CAN0", "CAN1", "CAN2", "CAN3",
                                              "CAN4", "CAN5", "CAN6", "CAN7"};
// The shorter length is at index 0 and the longer at index 1; "canIDLabel" starts with the text of
// the second.
inline constexpr const char *LengthCaptions[] = {QT_TRANSLATE_NOOP("Form", "11 бит"),
                                                 QT_TRANSLATE_NOOP("Form", "29 бит")};
inline constexpr const char *BitCaptions[] = {"0", "1"};

int current(const ConfigModel &m);

QString bitLabel(int bit);

// The entry's texts in the group's controls.
void showEntry(ConfigModel &m, int entry);

void store(ConfigModel &m, Column column, const QString &text);

void selectFilter(ConfigModel &m, const QString &list);

void clickLength(ConfigModel &m, const QString &label);

// Shared by the eight labels "B7" to "B0", so `label` has to say which one was clicked.
void clickBit(ConfigModel &m, const QString &label);

// Serves both "ukazID" and "MaskID"; `edit` has to say which of them changed.
void idEdited(ConfigModel &m, const QString &edit);

// "b0:b1:b2:b3", blanks as "0", as b0·2^24 + … + b3; a text that does not
// read gives 0.
quint32 idValue(const QString &text);

// The text form of an ID number, the opposite direction to idValue, where "00:FF:FF:00" gives
// 255·2^16 + 255·2^8 = 16776960.
QString idText(quint32 v);

// Builds the declaration of one mask bit, so that the eight labels differ in name alone. It is
// constexpr because the table that calls it is.
constexpr ControlDeclaration bit(const char *name)
{
    return {.name = name,
            .kind = ControlKind::Label,
            .place = {Tab, Page, Group, QT_TRANSLATE_NOOP("Form", "Маска данных")},
            .items = BitCaptions,
            .form = "0",
            .resetMode = ResetMode::Keep,
            .onClick = clickBit};
}

inline constexpr ControlDeclaration Controls[] = {
    {.name = "CANCheckBox",
     .kind = ControlKind::CheckBox,
     .place = {Tab, Page, nullptr, QT_TRANSLATE_NOOP("Form", "подключение по CAN")},
     .form = "0"},
    {.name = "CANSpeedComboBox",
     .kind = ControlKind::ComboBox,
     .place = {Tab, Page, nullptr, QT_TRANSLATE_NOOP("Form", "Скорость шины CAN"),
               QT_TRANSLATE_NOOP("Form", "Кбод")},
     .items = SpeedItems,
     .form = "0"},
    {.name = "CANList",
     .kind = ControlKind::ListBox,
     .place = {Tab, Page, Group, QT_TRANSLATE_NOOP("Form", "Фильтры")},
     .items = FilterItems,
     .resetMode = ResetMode::Keep,
     .onUserChange = selectFilter},
    {.name = "RzLabel28",
     .kind = ControlKind::Label,
     .place = {Tab, Page, Group, QT_TRANSLATE_NOOP("Form", "Фильтр №")},
     .form = "0",
     .resetMode = ResetMode::None},
    {.name = "canIDLabel",
     .kind = ControlKind::Label,
     .place = {Tab, Page, Group, QT_TRANSLATE_NOOP("Form", "Длина ID")},
     .items = LengthCaptions,
     .form = QT_TRANSLATE_NOOP("Form", "29 бит"),
     .resetMode = ResetMode::Keep,
     .onClick = clickLength},
    {.name = "ukazID",
     .kind = ControlKind::MaskEdit,
     .place = {Tab, Page, Group, "CAN ID"},
     .rule = &HexIdRule,
     .mask = IdMask,
     .form = "",
     .resetMode = ResetMode::Keep,
     .onUserChange = idEdited},
    bit("B7"),
    bit("B6"),
    bit("B5"),
    bit("B4"),
    bit("B3"),
    bit("B2"),
    bit("B1"),
    bit("B0"),
    {.name = "MaskID",
     .kind = ControlKind::MaskEdit,
     .place = {Tab, Page, Group, "Mask ID "},
     .rule = &HexIdRule,
     .mask = IdMask,
     .form = "00:FF:FF:00",
     .resetMode = ResetMode::Keep,
     .onUserChange = idEdited},
};

} // namespace tk::can
