#include "config/toolsettings.h"

#include "config/configmodel.h"

#include <QSettings>

#include <algorithm>

namespace tk {

namespace {

// Four digits from the settings, or none.
std::optional<QString> fourDigits(const QSettings &settings, const char *key)
{
    const QString value = settings.value(QLatin1String(key), QStringLiteral("0000")).toString();
    if (value.size() == 4 &&
        std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit(); }))
        return value;
    return std::nullopt;
}

} // namespace

void LoadToolSettings(ConfigModel &model)
{
    const QSettings settings(QStringLiteral("TK-4816"), QStringLiteral("tk4816-configurator"));
    if (const std::optional<QString> pin = fourDigits(settings, "Config/FactorySimPin"))
        model.setFactorySimPin(*pin);
    if (const std::optional<QString> password = fourDigits(settings, "Config/FactorySmsPassword"))
        model.setFactorySmsPassword(*password);
}

} // namespace tk
