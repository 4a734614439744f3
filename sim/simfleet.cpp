/*
 * Gives each of several terminals its own copy of the options, shifted by its index, so that they
 * do not share a folder, link or identity.
 */
#include "simfleet.h"

#include "identity.h"

#include <QDir>

QString DerivedImei(const QString &imei, int index)
{
    constexpr qulonglong Modulus = 1'000'000'000'000'000ULL; // 15 digits
    // Wraps at 15 digits: 999999999999999 plus 1 gives 000000000000000. An empty or unreadable
    // IMEI counts as 0.
    const qulonglong number = (imei.toULongLong() + qulonglong(index)) % Modulus;
    return QStringLiteral("%1").arg(number, 15, 10, QLatin1Char('0'));
}

SimOptions TerminalOptions(const SimOptions &options, int index)
{
    if (options.count <= 1)
        return options;
    const QString number = QString::number(index + 1);
    const TerminalIdentity defaults;
    SimOptions own = options;
    if (!options.stateDir.isEmpty())
        own.stateDir = QDir(options.stateDir).filePath(number);
    if (!options.linkPath.isEmpty())
        own.linkPath = options.linkPath + QLatin1Char('-') + number;
    own.imei = DerivedImei(options.imei.value_or(defaults.imei), index);
    own.identifier = options.identifier.value_or(defaults.identifier) + std::uint32_t(index);
    return own;
}
