/*
 * Converts the terminal's identity to JSON and back, overlays it with command options, and packs
 * it into the fixed-size identity body. A loaded identity starts from the member defaults, and
 * applyOptions detects a change by comparing two toJson results. A new field therefore has to be
 * in both JSON methods, or it is neither restored nor noticed as changed.
 */
#include "identity.h"

#include "bytes.h"
#include "simoptions.h"

#include <QRegularExpression>

QJsonObject TerminalIdentity::toJson() const
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("identifier"), static_cast<qint64>(identifier)},
            {QStringLiteral("hardware"), hardware},
            {QStringLiteral("firmware"), firmware},
            {QStringLiteral("gnss"), gnss},
            {QStringLiteral("gsm"), gsm},
            {QStringLiteral("imei"), imei},
            {QStringLiteral("mileageKm"), static_cast<qint64>(mileageKm)}};
}

TerminalIdentity TerminalIdentity::fromJson(const QJsonObject &o)
{
    TerminalIdentity id;
    const auto text = [&o](const char *key, QString &field) {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key or a value of another type leaves the default, while an empty string is
        // taken.
        if (v.isString())
            field = v.toString();
    };
    const auto number = [&o](const char *key, std::uint32_t &field) {
        const QJsonValue v = o.value(QLatin1String(key));
        // The range is checked before the cast, which is undefined for a double that does not fit:
        // -1 keeps the default, 12.9 becomes 12.
        if (v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 0xFFFFFFFFu)
            field = static_cast<std::uint32_t>(v.toDouble());
    };
    text("type", id.type);
    number("identifier", id.identifier);
    text("hardware", id.hardware);
    text("firmware", id.firmware);
    text("gnss", id.gnss);
    text("gsm", id.gsm);
    text("imei", id.imei);
    number("mileageKm", id.mileageKm);
    return id;
}

bool TerminalIdentity::applyOptions(const SimOptions &options)
{
    const TerminalIdentity before = *this;
    const auto take = [](const QString &given, QString &field) {
        if (!given.isEmpty())
            field = given;
    };
    take(options.type, type);
    take(options.hardware, hardware);
    take(options.firmware, firmware);
    take(options.gnss, gnss);
    take(options.gsm, gsm);
    // From here on presence decides, not content, so an identifier or mileage of 0 can be set.
    if (options.imei)
        imei = *options.imei;
    if (options.identifier)
        identifier = *options.identifier;
    if (options.mileage)
        mileageKm = *options.mileage;
    return toJson() != before.toJson();
}

QByteArray DeviceIdentityBody(const TerminalIdentity &identity, std::uint32_t mileageKm)
{
    // The fields lie end to end: the mileage starts at 84 and fills the last four of the 88 bytes.
    QByteArray body(DeviceIdentitySize, '\0');
    PutText(body, 0, 4, identity.type);
    PutU32(body, 4, identity.identifier);
    PutText(body, 8, 8, identity.hardware);
    PutText(body, 16, 20, identity.firmware);
    PutText(body, 36, 16, identity.gnss);
    PutText(body, 52, 16, identity.gsm);
    PutText(body, 68, 16, identity.imei);
    PutU32(body, 84, mileageKm);
    return body;
}

QString NextGnssVersion(const QString &current)
{
    static const QRegularExpression lastNumber(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch m = lastNumber.match(current);
    if (!m.hasMatch())
        return current + QStringLiteral(".1");
    const QString digits = m.captured(1);
    const QString next = QString::number(digits.toULongLong() + 1);
    // Padding keeps the old width: "CSM5 01.03" becomes "CSM5 01.04", while a final 99 grows to
    // 100.
    return current.left(m.capturedStart(1)) + next.rightJustified(digits.size(), QLatin1Char('0'));
}
