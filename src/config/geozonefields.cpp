// Geozones and control points (offsets 983..1677): five named rectangles or
// circles, 32 numbered control points and their shared tolerance.
#include "config/configmodel.h"
#include "config/fieldcodec.h"
#include "config/geozones.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"
#include "config/tablebuilders.h"

#include <QCoreApplication>

namespace tk {

namespace {

constexpr const char *Tab = QT_TRANSLATE_NOOP("Form", "Геозоны и КТ");
constexpr const char *Zones = QT_TRANSLATE_NOOP("Form", "Геозоны");
constexpr const char *Points = QT_TRANSLATE_NOOP("Form", "Контрольные точки");
constexpr const char *PointGroup = QT_TRANSLATE_NOOP("Form", "Контрольная точка");
constexpr const char *Rectangle = QT_TRANSLATE_NOOP("Form", "прямоугольник");
constexpr const char *Circle = QT_TRANSLATE_NOOP("Form", "окружность");
constexpr const char *ZoneTypes[] = {Rectangle, Circle};
constexpr const char *ThirdCaptions[] = {QT_TRANSLATE_NOOP("Form", "широта 2т."),
                                         QT_TRANSLATE_NOOP("Form", "радиус")};

constexpr EditRule NameRule{.maxLength = 15};
constexpr EditRule RadiusRule = DigitsRule(0, 65000);
constexpr EditRule ToleranceRule = DigitsRule(5, 65000);
constexpr EditRule PointNumberRule = DigitsRule(2, 32);
constexpr EditRule CommentRule{.maxLength = 7};

QString zoneControl(const char *base, int zone, const char *suffix = "")
{
    return QString::fromUtf8(base) + QString::number(zone) + QString::fromUtf8(suffix);
}

bool isRectangle(const ConfigModel &m, int zone)
{
    static const QString rectangle = QString::fromUtf8(Rectangle);
    static const QString labels[] = {QString(),
                                     QStringLiteral("TypeGeoZoneLabel1"),
                                     QStringLiteral("TypeGeoZoneLabel2"),
                                     QStringLiteral("TypeGeoZoneLabel3"),
                                     QStringLiteral("TypeGeoZoneLabel4"),
                                     QStringLiteral("TypeGeoZoneLabel5")};
    return zone >= 1 && zone <= 5 && m.state(labels[zone]).caption == rectangle;
}

template<int Zone>
bool zoneIsRectangle(const ConfigModel &m)
{
    return isRectangle(m, Zone);
}

template<int Zone>
constexpr EnableRule WhileRectangle[] = {{zoneIsRectangle<Zone>, "the zone is a circle"}};

constexpr EnableRule WhileAPointIsSelected[] = {
    {ControlPointSelected, "no control point is selected in the list"}};

void clickZoneType(ConfigModel &m, const QString &control)
{
    ToggleCaption(m, control);
    ApplyGeozoneType(m, control.right(1).toInt());
}

// Bytes 25..32 of a zone: a rectangle's second point, or a circle's radius
// and four untouched bytes.
template<int Zone>
bool encodeSecondPoint(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    if (isRectangle(m, Zone)) {
        const auto write = [&](int at, const char *base, Axis axis) {
            WriteField(block, at, 4,
                       quint32(ParseCoordinateText(m.state(zoneControl(base, Zone)).text, axis)));
        };
        write(offset, "MaskSH", Axis::Latitude);
        write(offset + 4, "MaskDL", Axis::Longitude);
        return true;
    }
    const QString &radius = m.state(zoneControl("RadEdit", Zone)).text;
    if (radius.isEmpty())
        return true;
    const std::optional<quint64> v = ParseInteger(radius, 4, Sign::Signed);
    if (!v) {
        *error = IntegerProblem(radius, QCoreApplication::translate("Form", "радиус"));
        return false;
    }
    WriteField(block, offset, 4, *v);
    return true;
}

template<int Zone>
void decodeSecondPoint(ConfigModel &m, const QByteArray &block, int offset)
{
    const auto value = [&](int at) { return SignExtend(ReadField(block, at, 4), 4); };
    if (!isRectangle(m, Zone)) {
        m.setText(zoneControl("RadEdit", Zone), DecimalText(value(offset)));
        return;
    }
    ShowCoordinateText(m, m.idOf(zoneControl("MaskSH", Zone)),
                       FormatCoordinateText(GeoCoordinate(value(offset)), Axis::Latitude),
                       Axis::Latitude);
    ShowCoordinateText(m, m.idOf(zoneControl("MaskDL", Zone)),
                       FormatCoordinateText(GeoCoordinate(value(offset + 4)), Axis::Longitude),
                       Axis::Longitude);
}

// `hidden`: covered while the zone is a rectangle, as it is at first.
constexpr ControlDecl zoneEdit(const char *name, const char *group, const char *caption,
                               const char *unit, const EditRule &rule, const char *form,
                               const char *panel, bool hidden = false)
{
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
constexpr const char *NorthText = "  °  .    N";
constexpr const char *EastText = "   °  .    E";

constexpr ControlDecl coordinate(const char *name, Placement place, Axis axis,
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

constexpr ControlDecl lineLabel(const char *name, const char *group, const char *form,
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

constexpr ControlDecl pointsControl(ControlDecl decl)
{
    decl.place.tab = Tab;
    decl.place.page = Points;
    return decl;
}

// Zone K's controls; `third` and `fourth` name the labels heading the lines
// of its second point.
template<int K>
constexpr std::array<ControlDecl, 12> geozone(const char *caption, const char *third,
                                              const char *fourth)
{
    const char *panel = Numbered<"GeoZonePanel", K>;
    return {ControlDecl{.name = Numbered<"NumberGeoZoneCheckBox", K>,
                        .kind = ControlKind::GroupBox,
                        .place = {Tab, Zones, nullptr, caption},
                        .form = "0"},
            ControlDecl{.name = panel,
                        .kind = ControlKind::Panel,
                        .place = {Tab, Zones, caption},
                        .resetMode = ResetMode::None},
            zoneEdit(Numbered<"NameGeoEdit", K>, caption, QT_TRANSLATE_NOOP("Form", "Название "),
                     nullptr, NameRule, "", panel),
            ControlDecl{.name = Numbered<"TypeGeoZoneLabel", K>,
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

constexpr auto Controls = Joined(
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

constexpr Bit ZoneBits[] = {{0, "NumberGeoZoneCheckBox1"},
                            {1, "NumberGeoZoneCheckBox2"},
                            {2, "NumberGeoZoneCheckBox3"},
                            {3, "NumberGeoZoneCheckBox4"},
                            {4, "NumberGeoZoneCheckBox5"}};

template<int K>
constexpr const char *SecondPoint[] = {Numbered<"MaskSH", K>, Numbered<"MaskDL", K>,
                                       Numbered<"RadEdit", K>};

template<int K>
constexpr std::array<FieldRow, 6> geozoneRows()
{
    constexpr int at = 985 + 35 * (K - 1);
    return {{{at, 16, TextField{Numbered<"NameGeoEdit", K>}},
             {at + 16, 1, FlagField{Numbered<"TypeGeoZoneLabel", K>}},
             {at + 17, 4, CoordinateField{Numbered<"MaskSH", K, "_t">, Axis::Latitude}},
             {at + 21, 4, CoordinateField{Numbered<"MaskDL", K, "_t">, Axis::Longitude}},
             {at + 25, 8, CustomField{SecondPoint<K>, encodeSecondPoint<K>, decodeSecondPoint<K>}},
             {at + 33, 2, NumberField{Numbered<"DopuskGeoEdit", K>}}}};
}

constexpr auto Rows = Joined(
    std::array{
        FieldRow{983, 2, BitSetField{ZoneBits}},
    },
    geozoneRows<1>(), geozoneRows<2>(), geozoneRows<3>(), geozoneRows<4>(), geozoneRows<5>(),
    std::array{
        FieldRow{1160, 516, CustomField{{}, EncodeControlPoints, DecodeControlPoints}},
        FieldRow{1676, 2, NumberField{"RadEdit"}},
    });
static_assert(TilesExactly(Rows, 983, 1677));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

constexpr const char *PointColumns[] = {"number", "latitude", "longitude", "comment"};
constexpr const char *PointDefaults[] = {"", "", "", ""};
constexpr RecordTableDecl Tables[] = {
    {ControlPointTableName, PointColumns, PointDefaults, ControlPointSlots}};

constexpr ViewColumn ZoneColumns[] = {
    {"used", "NumberGeoZoneCheckBox%1"}, {"name", "NameGeoEdit%1"},
    {"type", "TypeGeoZoneLabel%1"},      {"latitude1", "MaskSH%1_t"},
    {"longitude1", "MaskDL%1_t"},        {"latitude2", "MaskSH%1"},
    {"longitude2", "MaskDL%1"},          {"radius", "RadEdit%1"},
    {"tolerance", "DopuskGeoEdit%1"}};
constexpr RecordViewDecl Views[] = {{"Geozones", 5, ZoneColumns}};

void applyZoneTypes(ConfigModel &m)
{
    for (int zone = 1; zone <= 5; ++zone)
        ApplyGeozoneType(m, zone);
}

void afterReset(ConfigModel &m)
{
    applyZoneTypes(m);
    ShowNoControlPoints(m);
}

} // namespace

void ApplyGeozoneType(ConfigModel &m, int zone)
{
    static constexpr const char *Thirds[] = {"RzLabel195", "RzLabel203", "RzLabel211", "RzLabel219",
                                             "RzLabel316"};
    if (zone < 1 || zone > 5)
        return;
    const bool rectangle = isRectangle(m, zone);
    m.setCaption(QString::fromUtf8(Thirds[zone - 1]),
                 QString::fromUtf8(ThirdCaptions[rectangle ? 0 : 1]));
    m.setVisible(zoneControl("MaskSH", zone), rectangle);
    m.setVisible(zoneControl("RadEdit", zone), !rectangle);
    // The fourth field's label and editor follow the type by their rule.
}

void ShowCoordinateText(ConfigModel &m, int id, const QString &text, Axis axis)
{
    if (CoordinateFitsEditor(ParseCoordinateText(text, axis), axis))
        m.setTextAt(id, text);
    else
        m.setTextAsReadAt(id, text);
}

const Stretch GeozoneStretch{
    .name = "geozones and control points",
    .begin = 983,
    .end = 1677,
    .rows = Rows,
    .controls = Controls,
    .tables = Tables,
    .views = Views,
    .afterDecode = applyZoneTypes,
    .afterReset = afterReset,
};

} // namespace tk
