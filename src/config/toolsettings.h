#pragma once

namespace tk {

class ConfigModel;

// The tool's own settings that the configuration uses (the factory SIM PIN the
// reset writes), shared by the configurator and the command-line tool.
void LoadToolSettings(ConfigModel &model);

} // namespace tk
