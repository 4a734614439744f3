// Stretches whose fields are not modelled yet: what a terminal or a file
// held there is written back unchanged.
#include "config/stretchtables.h"

namespace tk {

namespace {

constexpr FieldRow SerialRows[] = {{1834, 180, KeptField{}}};
static_assert(TilesExactly(SerialRows, 1834, 2013));

} // namespace

const Stretch SerialStretch{"serial sensors, 1-Wire, security", 1834, 2013, SerialRows};

} // namespace tk
