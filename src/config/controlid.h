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

#include <span>
#include <string_view>

namespace tk {

// The product's control tables in the order of the block's stretches, the
// order in which the model numbers its controls.
inline constexpr std::span<const ControlDecl> ProductControlTables[] = {
    general::Controls, gsm::Controls, gnss::Controls, era::Controls,
    geozone::Controls, can::Controls, io::Controls,   serial::Controls};

// A control of the product's tables: its place in them, which is its id in a
// model of the product's schema, and its name.
struct ControlId
{
    int index;

    const char *name() const;
    operator QString() const { return QString::fromUtf8(name()); }
    constexpr bool operator==(const ControlId &) const = default;
};

namespace detail {

// Not a constant expression: reached only for a name the tables lack.
inline void NoControlNamed(std::string_view) {}

} // namespace detail

consteval ControlId Control(std::string_view name)
{
    int index = 0;
    for (std::span<const ControlDecl> table : ProductControlTables) {
        for (const ControlDecl &decl : table) {
            if (name == decl.name)
                return {index};
            ++index;
        }
    }
    detail::NoControlNamed(name); // the compiler stops here, naming the call
    return {-1};
}

} // namespace tk
