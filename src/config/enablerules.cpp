/*
 * Answers yes-or-no questions about a ConfigModel; enablerules.h pairs each function with the text
 * that tells why a control is disabled.
 */
#include "config/enablerules.h"

#include "config/configmodel.h"

namespace tk {

bool EraServiceIsOn(const ConfigModel &model)
{
    return !model.EraControlsDisabled();
}

bool EraServiceIsOff(const ConfigModel &model)
{
    return model.EraControlsDisabled();
}

bool StandardLayout(const ConfigModel &model)
{
    return model.DeviceIoVariant() == IoVariant::Standard;
}

bool TerminalInteractive(const ConfigModel &model)
{
    return model.inputs().terminalInteractive;
}

} // namespace tk
