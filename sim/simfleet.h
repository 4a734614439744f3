#pragma once

#include "simoptions.h"

#include <QString>

// Several terminals in one simulator (--count N): each plays from options of
// its own, derived from the command line's by its index (0..N-1).
inline constexpr int MaxTerminals = 64;

// The IMEI plus `index`, as a 15-digit number (no check digit is made).
QString DerivedImei(const QString &imei, int index);

// The options of terminal `index`. With one terminal they are the command
// line's as given. With more, terminal k (from 1) keeps its state in the
// subfolder k of --state and its link at --link PATH-k, and says it is
// --imei / --identifier (or the defaults) plus its index, set at every start;
// every other option, the faults among them, is the same for all.
SimOptions TerminalOptions(const SimOptions &options, int index);
