#include "startupmodel.h"

#include "config/toolsettings.h"

namespace tk::cli {

void PrepareStartupModel(ConfigModel &model)
{
    // The configurator's settings, so both tools reset to the same PIN.
    LoadToolSettings(model);
}

} // namespace tk::cli
