#pragma once

namespace tk {
class ConfigModel;
}

namespace tk::cli {

// Gives a fresh model what the configurator gives its form at start-up: the
// factory SIM PIN of the configurator's own settings, which the reset writes.
void PrepareStartupModel(ConfigModel &model);

} // namespace tk::cli
