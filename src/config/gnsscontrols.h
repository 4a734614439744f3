/*
 * Describes the controls of the GNSS tab at compile time: where they stand, their captions, edit
 * rules, initial values and enabling. Small constexpr builders fill in what repeated controls
 * share, so the two caster groups differ only in control names and group text, and one table
 * collects the results. gnssfields.cpp ties that table to byte offsets by control name, so the
 * names here are lookup keys and must match its rows letter for letter.
 */
#pragma once

// The GNSS controls, as the form shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/sharedrules.h"

namespace tk::gnss {

inline constexpr const char *Gnss = "GNSS";
// Both the caption of the group box and the group of the five edits inside it. The two uses must
// stay the same string, trailing blank included.
inline constexpr const char *Assisted = "Assisted ";
inline constexpr const char *Diff = "Diff ";
// One caption for two edits: the address and the port of a caster both carry it.
inline constexpr const char *Caster = QT_TRANSLATE_NOOP("Form", "IP адрес:порт кастера");

// A digit filter: the encoder reads the text as a number.
inline constexpr EditRule SwitchOffRule{
    .filter = KeyFilter::Digits,
    .maxLength = 10,
    .maxOnChange = 3600,
    .exit = {.emptyText = "5", .below = 5, .belowText = "5", .zeroStays = true}};
// The initial value 5 in the table is also the lower bound here. The result goes into the single
// byte at offset 569.
inline constexpr EditRule ElevationRule{.spin = SpinRule{1, 5, 15}};

// The table picks an item by position: its "0" is no text in this list but selects "1". Inserting
// or reordering rates therefore changes what a position means.
inline constexpr const char *RateItems[] = {"1", "2", "5", "10"};
// The position fills bit 0 of offset 570, so two items are all it can tell apart.
inline constexpr const char *SystemItems[] = {QT_TRANSLATE_NOOP("Form", " ГЛОНАСС"),
                                              QT_TRANSLATE_NOOP("Form", " ГЛОНАСС + GPS")};

// The caption given here must be the group text that the caster's edits are built with.
constexpr ControlDeclaration casterGroup(const char *name, const char *caption)
{
    return {.name = name,
            .kind = ControlKind::GroupBox,
            .place = {Gnss, nullptr, nullptr, caption},
            .form = "0"};
}

// Only the address of the rule is kept, so pass a rule with static storage, not a temporary.
constexpr ControlDeclaration casterMask(const char *name, const char *group, const char *mask,
                                        const EditRule &rule)
{
    return {.name = name,
            .kind = ControlKind::MaskEdit,
            .place = {Gnss, nullptr, group, Caster},
            .rule = &rule,
            .mask = mask,
            .form = ""};
}

// No kind is given, so the declaration's default applies, as for TimeOffGNSSEdit.
constexpr ControlDeclaration casterText(const char *name, const char *group, const char *caption,
                                        const EditRule &rule)
{
    return {.name = name, .place = {Gnss, nullptr, group, caption}, .rule = &rule, .form = ""};
}

// The span does not own its rules, so they must live as long as the table. Left out, it is empty
// and the box has no enabling condition.
constexpr ControlDeclaration box(const char *name, const char *caption, bool disabled = false,
                                 std::span<const EnableRule> rules = {})
{
    return {.name = name,
            .kind = ControlKind::CheckBox,
            .place = {Gnss, nullptr, nullptr, caption},
            .form = "0",
            .enabledWhen = rules,
            .disabled = disabled};
}

// Hidden controls must stay in the table: TempoOutputComboBox and CutoffAngleSpinEdit still have
// rows at offsets 568 and 569, and the static_asserts in gnssfields.cpp check rows against these
// names.
inline constexpr ControlDeclaration Controls[] = {
    {.name = "TimeOffGNSSEdit",
     .place = {Gnss, nullptr, nullptr,
               QT_TRANSLATE_NOOP("Form", "Отключать модуль GNSS после выключения зажигания через"),
               QT_TRANSLATE_NOOP("Form", "секунд")},
     .rule = &SwitchOffRule,
     .form = "0"},
    {.name = "TempoOutputComboBox",
     .kind = ControlKind::ComboBox,
     .place = {Gnss, nullptr, nullptr,
               QT_TRANSLATE_NOOP("Form", "Темп выдачи навигационных данных"),
               QT_TRANSLATE_NOOP("Form", "Гц")},
     .items = RateItems,
     .form = "0",
     .resetMode = ResetMode::Keep,
     .hidden = true,
     .disabled = true},
    {.name = "CutoffAngleSpinEdit",
     .kind = ControlKind::SpinEdit,
     .place = {Gnss, nullptr, nullptr, QT_TRANSLATE_NOOP("Form", "Минимальный угол возвышения НКА"),
               QT_TRANSLATE_NOOP("Form", "град")},
     .rule = &ElevationRule,
     .form = "5",
     .hidden = true},
    {.name = "UseSatteliteComboBox",
     .kind = ControlKind::ComboBox,
     .place = {Gnss, nullptr, nullptr, QT_TRANSLATE_NOOP("Form", "Используемые СНС")},
     .items = SystemItems,
     .form = "1"},
    box("SBASCheckBox", QT_TRANSLATE_NOOP("Form", "использользовать спутники SBAS")),
    box("DeadReckoningCheckBox", "Dead Reckoning", true),
    casterGroup("AssistedGroupBox", Assisted),
    casterMask("AssistedIPMaskEdit", Assisted, IpMask, IpRule),
    casterMask("AssistedPortMaskEdit", Assisted, PortMask, PortRule),
    casterText("AssistedMountpointEdit", Assisted, "Mountpoint", MountpointRule),
    casterText("AssistedLoginEdit", Assisted, QT_TRANSLATE_NOOP("Form", "Логин"), LoginRule),
    casterText("AssistedParolEdit", Assisted, QT_TRANSLATE_NOOP("Form", "Пароль"), PasswordRule),
    casterGroup("DiffGroupBox", Diff),
    casterMask("DiffIPMaskEdit", Diff, IpMask, IpRule),
    casterMask("DiffPortMaskEdit", Diff, PortMask, PortRule),
    casterText("DiffMountpointEdit", Diff, "Mountpoint", MountpointRule),
    casterText("DiffLoginEdit", Diff, QT_TRANSLATE_NOOP("Form", "Логин"), LoginRule),
    casterText("DiffParolEdit", Diff, QT_TRANSLATE_NOOP("Form", "Пароль"), PasswordRule),
    box("EnableDetectionNoiseCheckBox", QT_TRANSLATE_NOOP("Form", "Включить детектирование помех "),
        false, WhileStandardLayout),
    box("EnableNoiseReductionCheckBox", QT_TRANSLATE_NOOP("Form", "Включить подавление помех "),
        false, WhileStandardLayout),
};

} // namespace tk::gnss
