#pragma once

#include <QString>

namespace tk {

class ConfigModel;
struct ControlState;

// A list's value kept as read, as the tool prints it: the number when it is
// past the items, else "code N" (a code its list has no item for).
QString RawValueText(const ControlState &state);

// A value given for a control as a whole, as the command-line tool takes it
// and prints it: an edit's text is typed key by key through the control's
// key filter and change rules and the control is then left (a mask takes its
// groups, see EditMask::fitValue); a tick takes 1/0/true/false; a list an
// index or an item's text; a spin edit or track bar a number. The value the
// control shows already is taken as it is. Empty on success, else why the
// control refused it.
QString SetControlValue(ConfigModel &model, const QString &name, const QString &value);

} // namespace tk
