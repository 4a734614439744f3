#pragma once

#include <QString>

namespace tk {

class ConfigModel;

// The emergency-call service switch and the exchange protocol, which switch
// the service's controls and the reporting distance's unit together.

inline constexpr const char *EraServiceOffCaption =
    QT_TRANSLATE_NOOP("Form", "Разрешить услугу ЭРА");
inline constexpr const char *EraServiceOnCaption =
    QT_TRANSLATE_NOOP("Form", "Запретить услугу ЭРА");

// The switch's caption and colour for the service on or off; nothing else.
void ShowEraService(ConfigModel &model, bool on);
// The protocol's distance unit: item 0 reports in hundreds of metres, any
// other in tens. The distance edit keeps its metres and takes the new
// unit's exit rule, so a block encoded in one unit never reads back in the
// other at ten times the distance.
void ApplyProtocolUnit(ConfigModel &model, int index);
// A user's choice of protocol: item 0 switches the service on, item 1 off
// (each only where the state differs); the unit follows the choice always.
void ProtokolComboBoxChange(ConfigModel &model, const QString &combo);
// The caption tells what a click does; the next click follows it.
void ERAButtonClick(ConfigModel &model, const QString &button);

} // namespace tk
