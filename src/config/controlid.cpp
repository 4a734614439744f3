#include "config/controlid.h"

#include <QStringList>

namespace tk {

const char *ControlId::name() const
{
    int first = 0;
    for (std::span<const ControlDeclaration> table : ProductControlTables) {
        if (index < first + int(table.size()))
            return table[std::size_t(index - first)].name;
        first += int(table.size());
    }
    return "";
}

ControlId::operator QString() const
{
    static const QStringList names = [] {
        QStringList all;
        for (std::span<const ControlDeclaration> table : ProductControlTables) {
            for (const ControlDeclaration &declaration : table)
                all << QString::fromUtf8(declaration.name);
        }
        return all;
    }();
    return names.value(index);
}

} // namespace tk
