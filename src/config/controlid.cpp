/*
 * Turns a control's index into its name through one list, built on first use in the same order in
 * which ControlIndex counts.
 */
#include "config/controlid.h"

#include <QStringList>

namespace tk {

ControlId::operator QString() const
{
    // Local to the function, so file-scope strings initialised from Control() in other files find
    // it built whatever the start-up order.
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
