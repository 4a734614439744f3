/*
 * Reads two stored texts and lets each replace its default in the reset parameters when it is
 * exactly four digits. A malformed entry leaves that default standing and does not affect the
 * other one.
 */
#include "config/toolsettings.h"

#include <QSettings>

#include <algorithm>

namespace tk {

namespace {

// Four digits from the settings, or none.
std::optional<QString> fourDigits(const QSettings &settings, const char *key)
{
    // A missing key yields "0000", which passes the check below like a stored value.
    const QString value = settings.value(QLatin1String(key), QStringLiteral("0000")).toString();
    if (value.size() == 4 &&
        std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit(); }))
        return value;
    return std::nullopt;
}

} // namespace

ResetParameters ResetParametersFromSettings()
{
    const QSettings settings(QStringLiteral("TK-4816"), QStringLiteral("tk4816-configurator"));
    ResetParameters parameters;
    if (const std::optional<QString> pin = fourDigits(settings, "Config/FactorySimPin"))
        parameters.simPin = *pin;
    if (const std::optional<QString> password = fourDigits(settings, "Config/FactorySmsPassword"))
        parameters.smsPassword = *password;
    return parameters;
}

} // namespace tk
