#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tk {

class ConfigModel;

// A secret is what must not leave the tool unasked: the SIM PIN, the SMS
// password, the access point's and the correction casters' passwords (every
// control with the password rule or the four-digit PIN mask).
bool IsSecretControl(const ConfigModel &model, const QString &name);
QStringList SecretControls(const ConfigModel &model);

// One control whose value differs between two forms, as `diff` prints it.
struct FieldChange
{
    QString name;
    QString before;
    QString after;
    bool secret = false;
};

// The controls and record fields whose values differ, in block order.
QList<FieldChange> ModelChanges(const ConfigModel &before, const ConfigModel &after);
// The same for two blocks read into the form of `deviceType`.
QList<FieldChange> BlockChanges(const QByteArray &before, const QByteArray &after,
                                const QString &deviceType);

} // namespace tk

Q_DECLARE_TYPEINFO(tk::FieldChange, Q_RELOCATABLE_TYPE);
