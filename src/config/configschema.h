#pragma once

#include "config/controldeclaration.h"
#include "config/fieldrow.h"

namespace tk {

enum class IoVariant
{
    Standard,
    Type4816,
};

// The form's layout for the device type a terminal reports.
inline IoVariant IoVariantForDeviceType(const QString &type)
{
    return type.trimmed() == QLatin1String("4816") ? IoVariant::Type4816 : IoVariant::Standard;
}

// Records kept beside the controls while they are edited (control points,
// CAN filters): `count` records of named text columns.
struct RecordTableDeclaration
{
    const char *name;
    std::span<const char *const> columns;
    std::span<const char *const> defaults; // one per column
    int count;
};

// Numbered controls shown together as records (zone k's editors): each
// column names its control with "%1" for the record's number, 1 up.
struct ViewColumn
{
    const char *key;
    const char *control;
};
struct RecordViewDeclaration
{
    const char *name;
    int count;
    std::span<const ViewColumn> columns;
};

// A stretch of the block: its rows in offset order, the controls it
// puts on the form (with or without a field), and the steps it adds
// to the block operations.
struct Stretch
{
    const char *name;
    int begin; // first offset
    int end;   // last offset
    std::span<const FieldRow> rows;
    std::span<const ControlDeclaration> controls{};
    std::span<const RecordTableDeclaration> tables{};
    std::span<const RecordViewDeclaration> views{};
    void (*afterDecode)(ConfigModel &) = nullptr; // once every stretch is decoded
    void (*afterReset)(ConfigModel &) = nullptr;
    void (*adapt)(ConfigModel &, IoVariant) = nullptr; // the form for a terminal type
};

// Everything the model is built from: the stretches in block order.
struct ConfigSchema
{
    std::span<const Stretch> stretches;
};

// The product's configuration.
const ConfigSchema &ProductSchema();

// Two names, compared up to their first difference: the checks below run at
// compile time over long tables, within the compilers' step limits.
constexpr bool SameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Every control a row names is declared in `controls`.
constexpr bool RowsNameDeclaredControls(std::span<const FieldRow> rows,
                                        std::span<const ControlDeclaration> controls)
{
    bool all = true;
    for (const FieldRow &row : rows) {
        ForEachRowControl(row, [&](const char *name) {
            bool found = false;
            for (std::size_t i = 0; i < controls.size() && !found; ++i)
                found = SameName(controls[i].name, name);
            all = all && found;
        });
    }
    return all;
}

// Controls are named once. (Parents may live in another stretch; the model
// checks them when it is built.) A control left without a name stops the
// evaluation at its null name: the names are not compared with null, which
// a sanitizing compiler cannot do at compile time for names built in place.
constexpr bool ControlsNamedOnce(std::span<const ControlDeclaration> controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (SameName(controls[i].name, controls[j].name))
                return false;
        }
    }
    return true;
}

} // namespace tk
