#pragma once

#include "config/controldeclaration.h"

namespace tk {

// The factory SIM PIN and SMS password the defaults reset writes, from the
// tool's own settings (four digits each, "0000" otherwise), shared by the
// configurator and the command-line tool.
ResetParameters ResetParametersFromSettings();

} // namespace tk
