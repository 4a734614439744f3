#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tk {

// The body of the device-information response.
struct DeviceIdentity
{
    static constexpr int BodySize = 88;
    // The identity panel's value labels, in the order of labelTexts().
    static constexpr const char *LabelNames[] = {"labelTip",  "labelIdent", "labelAppar",
                                                 "labelTerm", "labelGNSS",  "labelGSM",
                                                 "labelIMEI", "labelTC"};

    QString type;
    std::uint32_t identifier = 0;
    QString hardware;
    QString terminalFirmware;
    QString gnssFirmware;
    QString gsmFirmware;
    QString imei;
    std::uint32_t mileage = 0;

    // `body` is the identity buffer; each text is bounded by its field.
    static DeviceIdentity decode(QByteArrayView body);

    // The texts of labelTip, labelIdent, labelAppar, labelTerm, labelGNSS,
    // labelGSM, labelIMEI and labelTC.
    QStringList labelTexts() const;
    // The labels as one JSON object keyed by their names, as `info --json`
    // prints it.
    QString json() const;
    // The device type the form is set up for: "4816" has a form of its own,
    // every other type the default one (empty).
    QString formType() const { return type == QLatin1String("4816") ? type : QString(); }
    // How the connection window lists the terminal.
    QString searchCaption() const { return imei.isEmpty() ? type : imei; }
};

QString ReadZeroTerminated(QByteArrayView bytes, int offset, int maxLength);
std::uint32_t ReadU32(QByteArrayView bytes, int offset);

} // namespace tk
