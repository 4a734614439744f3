#pragma once

#include "config/controldeclaration.h"

namespace tk {

// Conditions that the controls of several stretches share.
bool EraServiceIsOn(const ConfigModel &model);
bool EraServiceIsOff(const ConfigModel &model);
bool StandardLayout(const ConfigModel &model);
bool TerminalInteractive(const ConfigModel &model);

inline constexpr EnableRule WhileEraServiceOn[] = {
    {EraServiceIsOn, "the emergency-call service is off (click ERAButton to switch it on)"}};
inline constexpr EnableRule WhileEraServiceOff[] = {
    {EraServiceIsOff, "the emergency-call service is on (click ERAButton to switch it off)"}};

// Controls the terminal type "4816" does not have or does not let change.
inline constexpr EnableRule WhileStandardLayout[] = {
    {StandardLayout, "the terminal type 4816 does not have it or fixes it"}};

inline constexpr EnableRule WhileTerminalInteractive[] = {
    {TerminalInteractive, "no terminal is connected"}};

} // namespace tk
