#pragma once

#include <QString>
#include <QStringList>

namespace tk {

enum class ControlKind
{
    Edit,
    MaskEdit,
    CheckBox,
    GroupBox, // a group box with a check box of its own
    ComboBox,
    RadioButton,
    SpinEdit,
    TrackBar,
    Button, // its caption carries a value
    Label,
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
    bool enabled = true;
    bool visible = true;
    QStringList items;

    bool operator==(const ControlState &) const = default;
};

} // namespace tk
