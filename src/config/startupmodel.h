#pragma once

#include <QString>

namespace tk {

class ConfigModel;
class Prompter;

// Gives a fresh model what the configurator gives its form at start-up: the
// switched-off emergency-call controls, and the form of the terminal type
// (`deviceType` "4816", or the standard form), with the form's messages and
// questions going to `prompter`.
void PrepareStartupModel(ConfigModel &model, const QString &deviceType = {},
                         Prompter *prompter = nullptr);

} // namespace tk
