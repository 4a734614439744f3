/*
 * Reduces controls to plain, comparable values and lists them by name. ValueOf() picks the part of
 * a control's state that its kind makes meaningful; ModelValues() applies it to the controls that
 * ShownControls() lets through and then adds the record tables. BlockDifferences() names what
 * differs between two raw blocks, by control where it can and by byte otherwise.
 */
#include "config/controlvalues.h"

#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldchanges.h"
#include "config/startupmodel.h"

namespace tk {

ControlValue ValueOf(const ControlState &state)
{
    // Starts as an empty text, which is what a panel returns.
    ControlValue v;
    switch (state.kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
        v.text = state.text;
        break;
    case ControlKind::Button:
    case ControlKind::Label:
        v.text = state.caption;
        break;
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::RadioButton:
        v.type = ControlValue::Flag;
        v.flag = state.checked;
        break;
    case ControlKind::ComboBox:
        // A value read that the list has no item for prints as it was read.
        if (state.raw && *state.raw < quint64(state.items.size())) {
            v.text = RawValueText(state);
            break;
        }
        v.type = ControlValue::Number;
        v.number = state.raw ? int(*state.raw) : state.index;
        break;
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        v.type = ControlValue::Number;
        v.number = state.value;
        break;
    case ControlKind::ListBox:
        // PlainText() escapes the line ends that join the items, so a list still prints on one
        // line.
        v.text = state.items.join(QLatin1Char('\n'));
        break;
    case ControlKind::Panel:
        break;
    }
    return v;
}

QList<std::pair<QString, ControlValue>> ModelValues(const ConfigModel &model)
{
    QList<std::pair<QString, ControlValue>> values;
    for (const QString &name : ShownControls(model))
        values.append({name, ValueOf(model.state(name))});
    for (const QString &name : model.tableNames()) {
        const RecordTable &table = model.table(name);
        // Records count from 0: a table T with columns A and B and one record gives T.current,
        // T[0].A, T[0].B.
        values.append({name + QLatin1String(".current"),
                       ControlValue{ControlValue::Number, {}, false, table.current}});
        for (qsizetype r = 0; r < table.records.size(); ++r) {
            for (qsizetype c = 0; c < table.columns.size(); ++c)
                values.append({QStringLiteral("%1[%2].%3").arg(name).arg(r).arg(table.columns[c]),
                               ControlValue{ControlValue::Text, table.records[r][c]}});
        }
    }
    return values;
}

QStringList ShownControls(const ConfigModel &model)
{
    QStringList names;
    for (const QString &name : model.controlNames()) {
        // Every name from controlNames() must have a declaration, as the result is used without a
        // test.
        if (model.declarationOf(name)->resetMode != ResetMode::None)
            names << name;
    }
    return names;
}

QStringList BlockDifferences(const QByteArray &a, const QByteArray &b, const QString &deviceType)
{
    QStringList names;
    for (const FieldChange &change : BlockChanges(a, b, deviceType))
        names << change.name;
    // Bytes are the fallback for differences that no control shows. Only the length both blocks
    // share is compared, so blocks equal that far give an empty list.
    if (names.isEmpty()) {
        for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i])
                names << QStringLiteral("byte %1").arg(i);
        }
    }
    return names;
}

} // namespace tk
