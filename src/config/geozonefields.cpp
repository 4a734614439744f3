// Geozones and control points (offsets 983..1677): five named rectangles or
// circles, 32 numbered control points and their shared tolerance.
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/fieldcodec.h"
#include "config/geozonecontrols.h"
#include "config/geozones.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"
#include "config/tablebuilders.h"

#include <QCoreApplication>

#include <algorithm>

namespace tk {

namespace geozone {

// The label's caption is the single record of the type, so drawing, encoding and decoding ask here
// instead of keeping a flag. The names are built once, and the empty entry at index 0 lets the
// zone number serve directly as the index.
bool isRectangle(const ConfigModel &m, int zone)
{
    static const QString rectangle = QString::fromUtf8(Rectangle);
    static const QString labels[] = {QString(),
                                     Control("TypeGeoZoneLabel1"),
                                     Control("TypeGeoZoneLabel2"),
                                     Control("TypeGeoZoneLabel3"),
                                     Control("TypeGeoZoneLabel4"),
                                     Control("TypeGeoZoneLabel5")};
    // The range test comes first so that a bad number never reaches the array.
    return zone >= 1 && zone <= 5 && m.state(labels[zone]).caption == rectangle;
}

void clickZoneType(ConfigModel &m, const QString &control)
{
    // The caption must be toggled first, because ApplyGeozoneType reads the new type from it. The
    // last character is enough to find the zone, as the numbers have one digit:
    // "TypeGeoZoneLabel3" gives 3.
    ToggleCaption(m, control);
    ApplyGeozoneType(m, control.right(1).toInt());
}

// Bytes 25..32 of a zone: a rectangle's second point, or a circle's radius
// and four untouched bytes.
template<int Zone>
bool encodeSecondPoint(const ConfigModel &m, QByteArray &block, int offset, QString *error)
{
    if (isRectangle(m, Zone)) {
        const auto write = [&](int at, ControlId control, Axis axis) {
            // The cast keeps the 32-bit pattern of southern and western values, so -1 is written
            // as FFFFFFFF in hexadecimal.
            WriteField(block, at, 4, quint32(ParseCoordinateText(m.state(control).text, axis)));
        };
        write(offset, Control(Numbered<"MaskSH", Zone>), Axis::Latitude);
        write(offset + 4, Control(Numbered<"MaskDL", Zone>), Axis::Longitude);
        return true;
    }
    const QString &radius = m.state(Control(Numbered<"RadEdit", Zone>)).text;
    // With no radius typed, all eight bytes stay as they were in the block.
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
    // Restores the sign that the unsigned read loses: FFFFFFFF in hexadecimal becomes -1 again.
    const auto value = [&](int at) { return SignExtend(ReadField(block, at, 4), 4); };
    // The type decides how these bytes are read, so the type's row, at + 16, has to be decoded
    // before this one, at + 25. Otherwise the previous type would be applied to the new bytes.
    if (!isRectangle(m, Zone)) {
        m.setText(Control(Numbered<"RadEdit", Zone>), DecimalText(value(offset)));
        return;
    }
    ShowCoordinateText(m, Control(Numbered<"MaskSH", Zone>).index,
                       FormatCoordinateText(GeoCoordinate(value(offset)), Axis::Latitude),
                       Axis::Latitude);
    ShowCoordinateText(m, Control(Numbered<"MaskDL", Zone>).index,
                       FormatCoordinateText(GeoCoordinate(value(offset + 4)), Axis::Longitude),
                       Axis::Longitude);
}

} // namespace geozone

namespace {

using namespace geozone;

constexpr Bit ZoneBits[] = {{0, "NumberGeoZoneCheckBox1"},
                            {1, "NumberGeoZoneCheckBox2"},
                            {2, "NumberGeoZoneCheckBox3"},
                            {3, "NumberGeoZoneCheckBox4"},
                            {4, "NumberGeoZoneCheckBox5"}};

// Names the controls of both shapes, although a given zone uses either the two coordinates or the
// radius.
template<int K>
constexpr const char *SecondPoint[] = {Numbered<"MaskSH", K>, Numbered<"MaskDL", K>,
                                       Numbered<"RadEdit", K>};

template<int K>
constexpr std::array<FieldRow, 6> geozoneRows()
{
    // A zone takes 35 bytes (16 + 1 + 4 + 4 + 8 + 2). Zone 1 starts at 985 and zone 5 at 1125,
    // ending just before the control points at 1160.
    constexpr int at = 985 + 35 * (K - 1);
    return {{{at, 16, TextField{Numbered<"NameGeoEdit", K>}},
             {at + 16, 1, FlagField{Numbered<"TypeGeoZoneLabel", K>}},
             {at + 17, 4, CoordinateField{Numbered<"MaskSH", K, "_t">, Axis::Latitude}},
             {at + 21, 4, CoordinateField{Numbered<"MaskDL", K, "_t">, Axis::Longitude}},
             {at + 25, 8, CustomField{SecondPoint<K>, encodeSecondPoint<K>, decodeSecondPoint<K>}},
             {at + 33, 2, NumberField{Numbered<"DopuskGeoEdit", K>}}}};
}

// The control points' row lists no controls of its own. It covers 1160 to 1675, and the shared
// tolerance takes the last two bytes, 1676 and 1677.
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
constexpr RecordTableDeclaration Tables[] = {
    {ControlPointTableName, PointColumns, PointDefaults, ControlPointSlots}};

// "%1" stands for the zone number, so one row of the view gathers the controls of one zone. The
// assertion below tests each pattern against zones 1 to 5.
constexpr ViewColumn ZoneColumns[] = {
    {"used", "NumberGeoZoneCheckBox%1"}, {"name", "NameGeoEdit%1"},
    {"type", "TypeGeoZoneLabel%1"},      {"latitude1", "MaskSH%1_t"},
    {"longitude1", "MaskDL%1_t"},        {"latitude2", "MaskSH%1"},
    {"longitude2", "MaskDL%1"},          {"radius", "RadEdit%1"},
    {"tolerance", "DopuskGeoEdit%1"}};
constexpr RecordViewDeclaration Views[] = {{"Geozones", 5, ZoneColumns}};
static_assert(std::ranges::all_of(ZoneColumns, [](const ViewColumn &column) {
    return PatternNamesControls(column.control, 5);
}));

// Decoding and resetting can change the type captions without a click, so the controls that depend
// on them are brought into line here for all five zones.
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

// Makes the third line's label and editors agree with the zone's caption. It derives everything
// from that caption, so repeating the call gives the same result.
void ApplyGeozoneType(ConfigModel &m, int zone)
{
    // In zone order, with zone 1 at index 0. These are the names given as `third` in the control
    // declarations.
    static constexpr ControlId Thirds[] = {Control("RzLabel195"), Control("RzLabel203"),
                                           Control("RzLabel211"), Control("RzLabel219"),
                                           Control("RzLabel316")};
    if (zone < 1 || zone > 5)
        return;
    const bool rectangle = isRectangle(m, zone);
    m.setCaption(Thirds[zone - 1], QString::fromUtf8(ThirdCaptions[rectangle ? 0 : 1]));
    m.setVisible(NumberedControl<"MaskSH", 1, 5>(zone), rectangle);
    m.setVisible(NumberedControl<"RadEdit", 1, 5>(zone), !rectangle);
    // The fourth field's label and editor follow the type by their rule.
}

void ShowCoordinateText(ConfigModel &m, int id, const QString &text, Axis axis)
{
    // A value the editor cannot hold takes the as-read path, because the editing rules would alter
    // it: 95°00.0000N is 57000000 units, above the limit of 54000000, and would turn into 90°.
    if (CoordinateFitsEditor(ParseCoordinateText(text, axis), axis))
        m.setTextAt(id, text);
    else
        m.setTextAsReadAt(id, text);
}

// Decoding just needs the zone types applied, since DecodeControlPoints handles the points,
// whereas a reset must also show an empty point list. Both offsets are inclusive.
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
