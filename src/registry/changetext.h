#pragma once

#include "config/fieldchanges.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tk {

// A record's changed fields as the registry keeps them, in one text column:
// a line per field, "name<TAB>before<TAB>after", or the name alone for a
// secret, whose values are never kept. A backslash, tab, line feed or
// carriage return inside a name or value is written \\, \t, \n or \r.
// One column instead of a row per field halves what a listing reads, and
// the text stays readable and searchable in the database's own tools.
QString ChangesToText(const QList<FieldChange> &changes);
// nullopt when the text is not in that form.
std::optional<QList<FieldChange>> ChangesFromText(QStringView text);

} // namespace tk
