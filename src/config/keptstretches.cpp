// Stretches whose fields are not modelled yet: what a terminal or a file
// held there is written back unchanged.
#include "config/stretchtables.h"

namespace tk {

namespace {

constexpr FieldRow CanFilterRows[] = {{1678, 82, KeptField{}}};
constexpr FieldRow SerialRows[] = {{1834, 180, KeptField{}}};
static_assert(TilesExactly(CanFilterRows, 1678, 1759));
static_assert(TilesExactly(SerialRows, 1834, 2013));

} // namespace

const Stretch CanFilterStretch{"CAN", 1678, 1759, CanFilterRows};
const Stretch SerialStretch{"serial sensors, 1-Wire, security", 1834, 2013, SerialRows};

} // namespace tk
