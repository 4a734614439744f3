// Stretches whose fields are not modelled yet: what a terminal or a file
// held there is written back unchanged.
#include "config/stretchtables.h"

namespace tk {

namespace {

constexpr FieldRow PeripheralRows[] = {{1678, 336, KeptField{}}};
static_assert(TilesExactly(PeripheralRows, 1678, 2013));

} // namespace

const Stretch PeripheralStretch{"inputs, outputs, CAN, sensors, 1-Wire, security", 1678, 2013,
                                PeripheralRows};

} // namespace tk
