#pragma once

#include <QString>

#include <span>

namespace tk {

// A text kept as it was written (in a record, a report) and made from one
// of `sources`, the patterns of its context with %1 for a value, shown in
// the windows' language: the pattern's translation with the stored value.
// A text of no known pattern is shown as it is.
QString ShownStoredText(const char *context, std::span<const char *const> sources,
                        const QString &stored);

} // namespace tk
