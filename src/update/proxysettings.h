#pragma once

#include "update/updatesettings.h"

#include <QNetworkProxy>

namespace tk {

// The stored proxy address as a host to connect to: "192.168.001.010" gives
// "192.168.1.10" (a group with a leading zero would otherwise be read as an
// octal number by the address parser). Empty when malformed.
QString ProxyHostFromAddress(const QString &address);

// The port text's value; 0 (no connection possible) when it is not a port.
quint16 ProxyPortFromText(const QString &port);

// The HTTP proxy the update check goes through, or no proxy at all. Without
// authorisation the user name and password stay empty.
QNetworkProxy ApplyProxySettings(const UpdateSettings &settings);

} // namespace tk
