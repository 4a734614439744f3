#pragma once

#include "config/controlstate.h"
#include "config/fieldtable.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

namespace tk {

enum class IoVariant
{
    Standard,
    Type4816
};

// The state of every configuration control, keyed by the control's name, with
// the editing rules of the field tables applied as a user or the decoder
// changes it. Windows are views of it; the command-line tool uses it alone.
class ConfigModel : public QObject
{
    Q_OBJECT
public:
    explicit ConfigModel(QObject *parent = nullptr);
    // A model over other tables (the product's are the default).
    ConfigModel(std::span<const Stretch> stretches, std::span<const GroupSpec> groups,
                QObject *parent = nullptr);

    std::span<const Stretch> stretches() const { return m_stretches; }

    bool has(const QString &name) const { return m_states.contains(name); }
    const ControlState &state(const QString &name) const;
    // Control names in block order.
    const QStringList &controlNames() const { return m_order; }
    const FieldRow *rowOf(const QString &name) const { return m_rows.value(name); }
    const EditRule *ruleOf(const QString &name) const;
    QString maskOf(const QString &name) const;

    // As a user types: the character that goes in at the caret, or none.
    std::optional<QChar> filterKey(const QString &name, const QString &text, int caret,
                                   QChar key) const;
    // A user's edit: cut to the edit's length, then the change rules.
    void edit(const QString &name, const QString &text);
    // A text set by the program (decoder, reset): the change rules only.
    void setText(const QString &name, const QString &text);
    // The control loses the focus: its exit rules.
    void leave(const QString &name);
    void spin(const QString &name, bool up);
    void setChecked(const QString &name, bool checked);
    void setIndex(const QString &name, int index);
    void setValue(const QString &name, int value);
    void setCaption(const QString &name, const QString &caption);
    void setEnabled(const QString &name, bool enabled);

    bool DistanceInHundreds() const { return m_distanceInHundreds; }
    void setDistanceInHundreds(bool on) { m_distanceInHundreds = on; }
    bool EraControlsDisabled() const { return m_eraControlsDisabled; }
    void setEraControlsDisabled(bool on) { m_eraControlsDisabled = on; }
    IoVariant DeviceIoVariant() const { return m_ioVariant; }
    void setDeviceIoVariant(IoVariant v) { m_ioVariant = v; }

    // The four digits the reset writes as the SIM PIN (a setting of the tool).
    QString factorySimPin() const { return m_factorySimPin; }
    void setFactorySimPin(const QString &pin) { m_factorySimPin = pin; }

    // The distance read from a block waits until the protocol is known.
    void holdBackDistance(int raw) { m_heldBackDistance = raw; }
    std::optional<int> takeHeldBackDistance();

signals:
    void controlChanged(const QString &name);

private:
    void addControl(const QString &name, ControlKind kind, const FieldRow *row);
    ControlState &mutableState(const QString &name);
    void changed(const QString &name);

    std::span<const Stretch> m_stretches;
    QHash<QString, ControlState> m_states;
    QHash<QString, const FieldRow *> m_rows;
    QHash<QString, QStringList> m_groupMembers;
    QStringList m_order;
    bool m_distanceInHundreds = false;
    bool m_eraControlsDisabled = true;
    IoVariant m_ioVariant = IoVariant::Standard;
    QString m_factorySimPin = QStringLiteral("0000");
    std::optional<int> m_heldBackDistance;
};

} // namespace tk
