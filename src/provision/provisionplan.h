#pragma once

#include "dialogue/verifiedwrite.h"
#include "provision/valuetable.h"
#include "session/writerecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

// What a fleet run writes and how: the base block (a template, or what each
// terminal holds), each terminal's row of values, and the run's manner.
struct ProvisionPlan
{
    std::optional<QByteArray> templateBlock; // none: each terminal's own, as read
    WriteSource templateSource;
    std::optional<ValueTable> values; // none: the template alone, for every terminal
    bool dryRun = false;
    bool skipDone = false; // a terminal whose last record is this block verified
    int jobs = 0;          // terminals at once; 0: all
    VerifiedWrite::Options write;
    QString backupRoot; // empty: the tool's backup folder
};

} // namespace tk
