/*
 * Builds, at compile time, the declarations of the controls for five geozones and for the
 * control-point page. One template produces the same set of controls for each zone, with the zone
 * number worked into the names, and the results are joined with the point controls into a single
 * array. Whether a zone is a rectangle or a circle is held in the caption of its type label. The
 * enable rules read that caption, and a click on the label changes it. The field rows, the views
 * and the zone functions find these controls by name, so a renamed control must be renamed there
 * too.
 */
#pragma once

// The geozone and control-point controls, as the form shows them.
#include "config/configmodel.h"
#include "config/controldeclaration.h"
#include "config/geozones.h"
#include "config/sharedrules.h"
#include "config/tablebuilders.h"

namespace tk::geozone {

// QT_TRANSLATE_NOOP marks a text for translation but leaves the source text in the constant. That
// matters for Rectangle below, because isRectangle compares a label's caption with the
// untranslated text.
inline constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Геозоны и КТ");
inline constexpr const char *Zones = QT_TRANSLATE_NOOP("Form", "Геозоны");
inline constexpr const char *Points = QT_TRANSLATE_NOOP("Form", "Контрольные точки");
inline constexpr const char *PointGroup = QT_TRANSLATE_NOOP("Form", "Контрольная точка");
inline constexpr const char *Rectangle = QT_TRANSLATE_NOOP("Form", "прямоугольник");
inline constexpr const char *Circle = QT_TRANSLATE_NOOP("Form", "окружность");
// The two captions the type label can have. Its declaration starts with Rectangle, which is why
// the radius editor starts hidden.
inline constexpr const char *ZoneTypes[] = {Rectangle, Circle};
// The order is fixed: ApplyGeozoneType takes index 0 for a rectangle and index 1 for a circle.
inline constexpr const char *ThirdCaptions[] = {QT_TRANSLATE_NOOP("Form", "широта 2т."),
                                                QT_TRANSLATE_NOOP("Form", "радиус")};

// One character fewer than the 16 bytes of the name's row.
inline constexpr EditRule NameRule{.maxLength = 15};
inline constexpr EditRule RadiusRule = DigitsRule(0, 65000);
// Serves both the zones' tolerances and the one shared by the control points. Each is stored in
// two bytes, and 65000 stays below their maximum of 65535.
inline constexpr EditRule ToleranceRule = DigitsRule(5, 65000);
inline constexpr EditRule PointNumberRule = DigitsRule(2, 32);
inline constexpr EditRule CommentRule{.maxLength = 7};

// Reads the zone's type from its label. A zone number outside 1 to 5 gives false, the same answer
// as for a circle.
bool isRectangle(const ConfigModel &m, int zone);

// An enable rule calls its condition with nothing but the model, so the zone number has to be part
// of the function itself. Each zone gets its own instance.
template<int Zone>
bool zoneIsRectangle(const ConfigModel &m)
{
    return isRectangle(m, Zone);
}

// Used for the label and the editor of the second longitude, which a circle does not have. The
// text gives the reason while the condition is false. Being a variable with static storage, the
// array can be referred to by a span in the declarations.
template<int Zone>
inline constexpr EnableRule WhileRectangle[] = {{zoneIsRectangle<Zone>, "the zone is a circle"}};

inline constexpr EnableRule WhileAPointIsSelected[] = {
    {ControlPointSelected, "no control point is selected in the list"}};

// Declared here because geozone() stores its address in the type label's declaration.
void clickZoneType(ConfigModel &m, const QString &control);

// `hidden`: covered while the zone is a rectangle, as it is at first.
constexpr ControlDeclaration zoneEdit(const char *name, const char *group, const char *caption,
                                      const char *unit, const EditRule &rule, const char *form,
                                      const char *panel, bool hidden = false)
{
    // The declaration keeps the address of the rule, not a copy, so the rule passed in must
    // outlive it. The constants above do; a temporary would leave a dangling pointer.
    return {.name = name,
            .place = {Tab, Zones, group, caption, unit},
            .rule = &rule,
            .form = form,
            .reset = "",
            .parent = panel,
            .hidden = hidden};
}

// The editors start with their hemisphere letter; the reset empties a
// zone's editors, letter included.
inline constexpr const char *NorthText = "  °  .    N";
// The blanks match the mask's digits, three for the degrees here against two for a latitude. Left
// untouched, the text parses as 0, since blanks count as zeros.
inline constexpr const char *EastText = "   °  .    E";

// Declares one coordinate editor of a zone. The axis alone selects the rule, the mask and the
// starting text, so the three cannot disagree about the width or the letter.
constexpr ControlDeclaration coordinate(const char *name, Placement place, Axis axis,
                                        const char *panel = nullptr,
                                        std::span<const EnableRule> rules = {})
{
    const bool latitude = axis == Axis::Latitude;
    return {.name = name,
            .kind = ControlKind::MaskEdit,
            .place = place,
            .rule = latitude ? &LatitudeRule : &LongitudeRule,
            .mask = latitude ? LatitudeMask : LongitudeMask,
            .form = latitude ? NorthText : EastText,
            .reset = "",
            .parent = panel,
            .enabledWhen = rules};
}

// Heads a line of the zone's second point. The third label passes two items because its caption
// changes with the zone type; the fourth passes none and is governed by an enable rule instead.
// With ResetMode::None the caption is left to ApplyGeozoneType, which runs for each zone after a
// reset.
constexpr ControlDeclaration lineLabel(const char *name, const char *group, const char *form,
                                       std::span<const char *const> items, const char *panel,
                                       std::span<const EnableRule> rules = {})
{
    return {.name = name,
            .kind = ControlKind::Label,
            .place = {Tab, Zones, group},
            .items = items,
            .form = form,
            .resetMode = ResetMode::None,
            .parent = panel,
            .enabledWhen = rules,
            .role = LabelRole::HeadsLine};
}

// Works on its own copy and fills in the tab and the page, so the declarations below give just the
// rest of their placement. A tab or page set by the caller would be overwritten.
constexpr ControlDeclaration pointsControl(ControlDeclaration declaration)
{
    declaration.place.tab = Tab;
    declaration.place.page = Points;
    return declaration;
}

// Zone K's controls; `third` and `fourth` name the labels heading the lines
// of its second point.
template<int K>
constexpr std::array<ControlDeclaration, 12> geozone(const char *caption, const char *third,
                                                     const char *fourth)
{
    // For zone 2 this is "GeoZonePanel2". The same name serves as the panel's own name and as the
    // parent of the controls declared after it.
    const char *panel = Numbered<"GeoZonePanel", K>;
    // The first point's editors carry the suffix "_t" and the second point's do not: zone 2 has
    // "MaskSH2_t" and "MaskSH2". The second latitude and the radius editor share the line headed
    // by `third`, where just one of them is visible at a time. The group box and the panel have no
    // parent; the other ten controls belong to the panel.
    return {ControlDeclaration{.name = Numbered<"NumberGeoZoneCheckBox", K>,
                               .kind = ControlKind::GroupBox,
                               .place = {Tab, Zones, nullptr, caption},
                               .form = "0"},
            ControlDeclaration{.name = panel,
                               .kind = ControlKind::Panel,
                               .place = {Tab, Zones, caption},
                               .resetMode = ResetMode::None},
            zoneEdit(Numbered<"NameGeoEdit", K>, caption, QT_TRANSLATE_NOOP("Form", "Название "),
                     nullptr, NameRule, "", panel),
            ControlDeclaration{.name = Numbered<"TypeGeoZoneLabel", K>,
                               .kind = ControlKind::Label,
                               .place = {Tab, Zones, caption, QT_TRANSLATE_NOOP("Form", "Тип")},
                               .items = ZoneTypes,
                               .form = Rectangle,
                               .parent = panel,
                               .onClick = clickZoneType},
            coordinate(Numbered<"MaskSH", K, "_t">,
                       {Tab, Zones, caption, QT_TRANSLATE_NOOP("Form", "широта 1т.")},
                       Axis::Latitude, panel),
            coordinate(Numbered<"MaskDL", K, "_t">,
                       {Tab, Zones, caption, QT_TRANSLATE_NOOP("Form", "долгота 1т.")},
                       Axis::Longitude, panel),
            lineLabel(third, caption, ThirdCaptions[0], ThirdCaptions, panel),
            coordinate(Numbered<"MaskSH", K>, {Tab, Zones, caption}, Axis::Latitude, panel),
            zoneEdit(Numbered<"RadEdit", K>, caption, nullptr, QT_TRANSLATE_NOOP("Form", "м"),
                     RadiusRule, "0", panel, true),
            lineLabel(fourth, caption, QT_TRANSLATE_NOOP("Form", "долгота 2т."), {}, panel,
                      WhileRectangle<K>),
            coordinate(Numbered<"MaskDL", K>, {Tab, Zones, caption}, Axis::Longitude, panel,
                       WhileRectangle<K>),
            zoneEdit(Numbered<"DopuskGeoEdit", K>, caption, QT_TRANSLATE_NOOP("Form", "допуск"),
                     QT_TRANSLATE_NOOP("Form", "м"), ToleranceRule, "0", panel)};
}

// Five zones of 12 controls and 10 point controls make 70 entries. The label names are passed in
// because their numbers follow no single step: 195, 203, 211 and 219, then 316. The first label of
// each pair is repeated in ApplyGeozoneType and must match it. "RadEdit" without a number is the
// control points' tolerance, while "RadEdit1" to "RadEdit5" are the radii of the zones. The
// point's coordinate editors are written out in full because they also need a change handler,
// which coordinate() does not take.
inline constexpr auto Controls = Joined(
    geozone<1>(QT_TRANSLATE_NOOP("Form", "№1"), "RzLabel195", "RzLabel196"),
    geozone<2>(QT_TRANSLATE_NOOP("Form", "№2"), "RzLabel203", "RzLabel204"),
    geozone<3>(QT_TRANSLATE_NOOP("Form", "№3"), "RzLabel211", "RzLabel212"),
    geozone<4>(QT_TRANSLATE_NOOP("Form", "№4"), "RzLabel219", "RzLabel220"),
    geozone<5>(QT_TRANSLATE_NOOP("Form", "№5"), "RzLabel316", "RzLabel317"),
    std::array{
        pointsControl({.name = "CPListBox",
                       .kind = ControlKind::ListBox,
                       .place = {.caption = QT_TRANSLATE_NOOP("Form", "Список контрольных точек")},
                       .resetMode = ResetMode::Keep,
                       .onUserChange = SelectControlPoint}),
        pointsControl({.name = "LabelKolPoint",
                       .kind = ControlKind::Label,
                       .place = {.caption = QT_TRANSLATE_NOOP(
                                     "Form", "Количество заданных контрольных точек")},
                       .form = "0",
                       .resetMode = ResetMode::Keep}),
        pointsControl({.name = "InputNumberCPEdit",
                       .place = {.caption = QT_TRANSLATE_NOOP("Form", "Контрольная точка №")},
                       .rule = &PointNumberRule,
                       .form = "",
                       .onUserChange = ControlPointNumberTyped}),
        pointsControl({.name = "AddCP",
                       .kind = ControlKind::Button,
                       .place = {.caption = QT_TRANSLATE_NOOP("Form", "Контрольная точка №")},
                       .form = QT_TRANSLATE_NOOP("Form", "Добавить"),
                       .resetMode = ResetMode::None,
                       .onClick = AddControlPoint}),
        pointsControl({.name = "DeleteCPButton",
                       .kind = ControlKind::Button,
                       .form = QT_TRANSLATE_NOOP("Form", "Удалить"),
                       .resetMode = ResetMode::None,
                       .enabledWhen = WhileAPointIsSelected,
                       .onClick = DeleteControlPoint}),
        pointsControl({.name = "CPGroupBox",
                       .kind = ControlKind::Label,
                       .place = {.group = PointGroup},
                       .form = QT_TRANSLATE_NOOP("Form", " Контрольная точка № "),
                       .resetMode = ResetMode::None,
                       .role = LabelRole::TitlesGroup}),
        pointsControl(
            {.name = "MaskEdit_sh",
             .kind = ControlKind::MaskEdit,
             .place = {.group = PointGroup, .caption = QT_TRANSLATE_NOOP("Form", "Широта")},
             .rule = &LatitudeRule,
             .mask = LatitudeMask,
             .form = NorthText,
             .onUserChange = ControlPointEditorChanged}),
        pointsControl(
            {.name = "MaskEdit_dl",
             .kind = ControlKind::MaskEdit,
             .place = {.group = PointGroup, .caption = QT_TRANSLATE_NOOP("Form", "Долгота")},
             .rule = &LongitudeRule,
             .mask = LongitudeMask,
             .form = EastText,
             .onUserChange = ControlPointEditorChanged}),
        pointsControl(
            {.name = "CPCommentEdit",
             .place = {.group = PointGroup, .caption = QT_TRANSLATE_NOOP("Form", "Комментарий")},
             .rule = &CommentRule,
             .form = "",
             .onUserChange = ControlPointEditorChanged}),
        pointsControl({.name = "RadEdit",
                       .place = {.caption = QT_TRANSLATE_NOOP("Form", "Допуск"),
                                 .unit = QT_TRANSLATE_NOOP("Form", "метры")},
                       .rule = &ToleranceRule,
                       .form = "0"}),
    });

} // namespace tk::geozone
