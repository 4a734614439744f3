#pragma once

#include "config/configschema.h"

namespace tk {

// The stretches of the block, each in a file of its own.
extern const Stretch GeneralStretch;   // 0..96
extern const Stretch GsmStretch;       // 97..563
extern const Stretch GnssStretch;      // 564..732
extern const Stretch EraStretch;       // 733..982
extern const Stretch GeozoneStretch;   // 983..1677
extern const Stretch CanFilterStretch; // 1678..1759
extern const Stretch IoStretch;        // 1760..1833
extern const Stretch SerialStretch;    // 1834..2013

} // namespace tk
