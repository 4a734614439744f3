#pragma once

#include "config/geocoordinate.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <string_view>
#include <variant>

namespace tk {

class ConfigModel;

enum class Sign
{
    Unsigned,
    Signed,
};

// Bytes that hold nothing: the encoder leaves them 0, the decoder skips them.
struct ReservedField
{};
// Bytes this version does not model yet: written back as the block that was
// read or opened held them (0 in a new configuration).
struct KeptField
{};
// A fixed value; the decoder ignores it.
struct ConstantField
{
    quint64 value;
};
// A whole number typed in an edit; empty keeps zero. `zeroUnticks`: a
// decoded 0 unticks the row's group box and the edit shows this text.
struct NumberField
{
    const char *control;
    Sign sign = Sign::Unsigned;
    const char *zeroUnticks = nullptr;
};
// A decimal with a comma, stored times `scale`, rounded; empty keeps zero.
struct ScaledField
{
    const char *control;
    int scale;
    Sign sign = Sign::Unsigned;
};
// A spin edit's value or a track bar's position.
struct ValueField
{
    const char *control;
};
// Windows-1251 text cut to the width, zero-filled; read up to the first zero.
struct TextField
{
    const char *control;
};
// A mask edit's digit positions, a blank stored as "0".
struct MaskedDigitsField
{
    const char *control;
};
// An IP and a port mask joined as "IP:port", blanks as "0", in a text field.
struct AddressField
{
    const char *ip;
    const char *port;
};
// MCC and MNC, each right-aligned in three characters, then a zero byte.
struct OperatorField
{
    const char *mcc;
    const char *mnc;
};
enum class FlagSense
{
    AnyNonZero, // any non-zero value ticks the box
    ExactlyOne, // only 1 ticks it
    Inverted,   // 1 when not ticked; only 1 unticks it
};
// A coordinate editor's text as a `GeoCoordinate` (4 bytes). A value read
// that the editor cannot hold shows as formatted and is written back as read.
struct CoordinateField
{
    const char *control;
    Axis axis;
};
// A hexadecimal text as an unsigned number of the row's width; empty keeps
// zero. Shown as `digits` upper-case digits, or as few as it takes when 0.
struct HexField
{
    const char *control;
    int digits = 0;
};
// A tick, or a caption: the second of its captions counts as ticked.
struct FlagField
{
    const char *control;
    FlagSense sense = FlagSense::AnyNonZero;
};
// One bit of a bit set: set while the control is ticked, has an item other
// than 0 selected, or shows the second of its captions.
struct Bit
{
    int bit;
    const char *control;
};
struct BitSetField
{
    std::span<const Bit> bits;
};
// The selected item's index. An index past the items is kept as read.
struct ListIndexField
{
    const char *control;
};
// A stretch with rules of its own (a unit, a record table).
using CustomEncode = bool (*)(const ConfigModel &, QByteArray &block, int offset, QString *error);
using CustomDecode = void (*)(ConfigModel &, const QByteArray &block, int offset);
struct CustomField
{
    std::span<const char *const> controls;
    CustomEncode encode;
    CustomDecode decode;
};

using FieldEncoding =
    std::variant<ReservedField, KeptField, ConstantField, NumberField, ScaledField, ValueField,
                 TextField, MaskedDigitsField, AddressField, OperatorField, CoordinateField,
                 HexField, FlagField, BitSetField, ListIndexField, CustomField>;

// One field of the block.
struct FieldRow
{
    int offset;
    int size;
    FieldEncoding encoding;
    const char *group = nullptr; // written only while this group box is ticked
};

// The control names a row reads and writes.
template<typename F>
constexpr void ForEachRowControl(const FieldRow &row, F &&f)
{
    std::visit(
        [&](const auto &e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (requires { e.control; })
                f(e.control);
            else if constexpr (std::is_same_v<E, AddressField>) {
                f(e.ip);
                f(e.port);
            } else if constexpr (std::is_same_v<E, OperatorField>) {
                f(e.mcc);
                f(e.mnc);
            } else if constexpr (std::is_same_v<E, BitSetField>) {
                for (const Bit &b : e.bits)
                    f(b.control);
            } else if constexpr (std::is_same_v<E, CustomField>) {
                for (const char *c : e.controls)
                    f(c);
            }
        },
        row.encoding);
    if (row.group)
        f(row.group);
}

// Rows in offset order that cover begin..end exactly, each at least a byte.
constexpr bool TilesExactly(std::span<const FieldRow> rows, int begin, int end)
{
    int next = begin;
    for (const FieldRow &row : rows) {
        if (row.offset != next || row.size < 1)
            return false;
        next += row.size;
    }
    return next == end + 1;
}

} // namespace tk
