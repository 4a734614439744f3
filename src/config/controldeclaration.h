#pragma once

#include "config/controlstate.h"
#include "config/editrules.h"

#include <span>

namespace tk {

class ConfigModel;

// What the tool's settings give the defaults reset.
struct ResetParameters
{
    QString simPin = QStringLiteral("0000");
    QString smsPassword = QStringLiteral("0000");
};

// Where a control sits on the form. `group` is the caption of the group box
// around it, if any.
struct Placement
{
    const char *tab = nullptr;
    const char *page = nullptr; // inner page of the tab, or nullptr
    const char *group = nullptr;
    const char *caption = nullptr;
    const char *unit = nullptr;
    const char *tooltip = nullptr;
};

// A condition for a control to be enabled, and how a refusal names it.
struct EnableRule
{
    bool (*holds)(const ConfigModel &);
    const char *why; // e.g. "the emergency-call service is off"
};

// What a user's click, selection, tick or edit does beyond setting the value.
using ControlAction = void (*)(ConfigModel &, const QString &control);

enum class ResetMode
{
    ToDefault, // `reset`, or `form` where the control has no reset value
    Keep,      // the reset leaves the control as it is
    None,      // the control holds no value of its own (a panel, a plain label)
};

// What a label is on the form beyond its own caption.
enum class LabelRole
{
    Own,
    HeadsLine,   // it captions the line of the caption-less controls after it
    TitlesGroup, // its caption is the title of the group box its placement names
};

// One control of the form, stated once: the generated pages, the model and
// the command-line tool all read it from here.
struct ControlDeclaration
{
    const char *name = nullptr;
    ControlKind kind = ControlKind::Edit;
    Placement place{};
    const EditRule *rule = nullptr;
    // The rule where it depends on the model's state (a unit, a mode).
    const EditRule *(*ruleFor)(const ConfigModel &) = nullptr;
    const char *mask = nullptr;           // see EditMask
    std::span<const char *const> items{}; // a list's items; the captions a click cycles through
    const char *form = nullptr;           // text, caption, "1"/"0" for a tick, index or value
    const char *reset = nullptr;          // the reset's value where it differs from `form`
    // A reset value that depends on the model or the reset's parameters.
    QString (*resetFor)(const ConfigModel &, const ResetParameters &) = nullptr;
    ResetMode resetMode = ResetMode::ToDefault;
    // The group box or panel whose state it follows, where that is not the
    // checkable group box its placement names.
    const char *parent = nullptr;
    std::span<const EnableRule> enabledWhen{};
    const char *exclusive = nullptr; // radio buttons with the same name clear each other
    bool hidden = false;
    bool disabled = false; // never enabled on the form
    LabelRole role = LabelRole::Own;
    ControlAction onClick = nullptr;
    ControlAction onUserChange = nullptr; // after a user's tick, selection or edit
};

// A table's items as the form shows them.
QStringList ItemTexts(std::span<const char *const> items);

// A click that moves a label's or button's caption to the next of its items.
void ToggleCaption(ConfigModel &model, const QString &control);

} // namespace tk
