#pragma once

#include "config/controldecl.h"

namespace tk {

// Conditions that several Parts' controls share.
bool EraServiceIsOn(const ConfigModel &model);
bool EraServiceIsOff(const ConfigModel &model);

inline constexpr EnableRule WhileEraServiceOn[] = {
    {EraServiceIsOn, "the emergency-call service is off (click ERAButton to switch it on)"}};
inline constexpr EnableRule WhileEraServiceOff[] = {
    {EraServiceIsOff, "the emergency-call service is on (click ERAButton to switch it off)"}};

} // namespace tk
