#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>

struct SimOptions;

// Who the terminal says it is. Firmware installs change it; it is kept in
// the state folder.
struct TerminalIdentity
{
    QString type = QStringLiteral("4816");
    // Its low byte is not zero, so a reader that runs the full
    // four-character type text on into the identifier shows the fault.
    std::uint32_t identifier = 1232897;
    QString hardware = QStringLiteral("11.2");
    QString firmware = QStringLiteral("01.30");
    QString gnss = QStringLiteral("CSM5 01.03");
    QString gsm = QStringLiteral("SIM800 R14.18");
    QString imei = QStringLiteral("861234050012346");
    std::uint32_t mileageKm = 48213; // when the state was made

    QJsonObject toJson() const;
    static TerminalIdentity fromJson(const QJsonObject &o);
    // Returns true when an option changed a field.
    bool applyOptions(const SimOptions &options);
};

inline constexpr int DeviceIdentitySize = 88;

// Body of response 129.
QByteArray DeviceIdentityBody(const TerminalIdentity &identity, std::uint32_t mileageKm);

// The GNSS version after a module update: the last number goes up by one.
QString NextGnssVersion(const QString &current);
