#pragma once

#include "clicontext.h"
#include "commandline.h"
#include "services/downloadrange.h"

#include <optional>

namespace tk::cli {

// A UTC time as "YYYY-MM-DD hh:mm:ss", or with "T" between date and time;
// nothing when the text is no such time or names no day of the calendar.
std::optional<TimeParts> ParseUtcTime(const QString &text);

// Reads --from, --to and --all as `command` takes them; `range` stays empty
// for all data. False after a usage message on stderr (preceded by the
// window's own message when the terminal would refuse the range).
bool ReadRangeArgs(const char *command, const CommandArgs &args, RangeRule rule,
                   std::optional<DownloadRange> &range, CliContext &cli);

} // namespace tk::cli
