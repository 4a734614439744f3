#pragma once

// The form's controls named in the code, checked by the compiler:
// Control("ERAButton") compiles only for a control of the tables.
#include "config/cancontrols.h"
#include "config/eracontrols.h"
#include "config/generalcontrols.h"
#include "config/geozonecontrols.h"
#include "config/gnsscontrols.h"
#include "config/gsmcontrols.h"
#include "config/iocontrols.h"
#include "config/serialcontrols.h"

#include <QString>

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace tk {

// The product's control tables in the order of the block's stretches, the
// order in which the model numbers its controls.
inline constexpr std::span<const ControlDeclaration> ProductControlTables[] = {
    general::Controls, gsm::Controls, gnss::Controls, era::Controls,
    geozone::Controls, can::Controls, io::Controls,   serial::Controls};

// A control of the product's tables: its place in them, which is its id in a
// model of the product's schema, and its name.
struct ControlId
{
    int index;

    // Shared, not built anew: rules and the codec name controls often.
    operator QString() const;
    constexpr bool operator==(const ControlId &) const = default;
};

namespace detail {

// Not a constant expression: reached only for a name the tables lack.
inline void NoControlNamed(std::string_view) {}

} // namespace detail

// The place of a control in the product's tables, or -1.
constexpr int ControlIndex(std::string_view name)
{
    int index = 0;
    for (std::span<const ControlDeclaration> table : ProductControlTables) {
        for (const ControlDeclaration &declaration : table) {
            if (name == declaration.name)
                return index;
            ++index;
        }
    }
    return -1;
}

// Every name a record view's pattern gives ("MaskSH%1" for record 1..count)
// is a control of the tables.
constexpr bool PatternNamesControls(std::string_view pattern, int count)
{
    const std::size_t at = pattern.find("%1");
    if (at == std::string_view::npos)
        return false;
    for (int k = 1; k <= count; ++k) {
        char name[64] = {};
        std::size_t n = 0;
        for (char c : pattern.substr(0, at))
            name[n++] = c;
        if (k >= 10)
            name[n++] = char('0' + k / 10);
        name[n++] = char('0' + k % 10);
        for (char c : pattern.substr(at + 2))
            name[n++] = c;
        if (ControlIndex(std::string_view(name, n)) < 0)
            return false;
    }
    return true;
}

consteval ControlId Control(std::string_view name)
{
    const int index = ControlIndex(name);
    if (index < 0)
        detail::NoControlNamed(name); // the compiler stops here, naming the call
    return {index};
}

// The name that numbered controls share before their number ("UseDigInComboBox"
// of "UseDigInComboBox4"), or a whole name; checked like Control.
consteval const char *ControlStem(std::string_view stem)
{
    for (std::span<const ControlDeclaration> table : ProductControlTables) {
        for (const ControlDeclaration &declaration : table) {
            const std::string_view name = declaration.name;
            if (name.starts_with(stem) &&
                name.find_first_not_of("0123456789", stem.size()) == std::string_view::npos)
                return stem.data();
        }
    }
    detail::NoControlNamed(stem);
    return nullptr;
}

namespace detail {

template<FixedText Prefix, FixedText Suffix, int First, int... K>
consteval std::array<ControlId, sizeof...(K)> NumberedIds(std::integer_sequence<int, K...>)
{
    return {Control(Numbered<Prefix, First + K, Suffix>)...};
}

} // namespace detail

// Control "Prefix k Suffix" of the numbered controls k = First..Last, every
// one of them checked by the compiler; k outside them gives the nearest.
template<FixedText Prefix, int First, int Last, FixedText Suffix = "">
ControlId NumberedControl(int k)
{
    static constexpr std::array<ControlId, Last - First + 1> ids =
        detail::NumberedIds<Prefix, Suffix, First>(
            std::make_integer_sequence<int, Last - First + 1>{});
    return ids[std::size_t(qBound(First, k, Last) - First)];
}

} // namespace tk
