#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tk {

enum class ControlKind
{
    Edit,
    MaskEdit,
    CheckBox,
    GroupBox, // a group box with a check box of its own; it enables what it holds
    ComboBox,
    RadioButton,
    SpinEdit,
    TrackBar,
    Button, // its caption carries a value
    Label,  // a caption; some toggle when clicked
    Panel,  // encloses controls that follow its enabled state
    ListBox,
};

// Everything a configuration control shows, kept without a widget.
struct ControlState
{
    ControlKind kind = ControlKind::Edit;
    QString text;
    bool checked = false;
    int index = -1;
    int value = 0; // spin edit value, track bar position
    QString caption;
    QString colour; // a caption's colour name, empty for the default
    QStringList items;
    bool enabled = true; // as shown: its own switch, its rules and its container all allow it
    bool visible = true; // as shown: its own switch and its container's
    bool ownEnabled = true;
    bool ownVisible = true;
    // A value read from a block that the control cannot show (a list index
    // past its items); written back as read until the user changes it.
    std::optional<quint64> raw;
    int caret = -1; // where a change rule put the caret; -1 leaves it to the view

    bool operator==(const ControlState &) const = default;
};

} // namespace tk
