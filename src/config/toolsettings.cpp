#include "config/toolsettings.h"

#include "config/configmodel.h"

#include <QSettings>

#include <algorithm>

namespace tk {

void LoadToolSettings(ConfigModel &model)
{
    const QSettings settings(QStringLiteral("TK-4816"), QStringLiteral("tk4816-configurator"));
    const QString pin =
        settings.value(QStringLiteral("Config/FactorySimPin"), QStringLiteral("0000")).toString();
    if (pin.size() == 4 &&
        std::all_of(pin.cbegin(), pin.cend(), [](QChar c) { return c.isDigit(); }))
        model.setFactorySimPin(pin);
}

} // namespace tk
