#include "config/controlid.h"

namespace tk {

const char *ControlId::name() const
{
    int first = 0;
    for (std::span<const ControlDecl> table : ProductControlTables) {
        if (index < first + int(table.size()))
            return table[std::size_t(index - first)].name;
        first += int(table.size());
    }
    return "";
}

} // namespace tk
