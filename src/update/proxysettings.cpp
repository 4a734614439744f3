/*
 * Turns the stored proxy texts into a QNetworkProxy. ApplyProxySettings picks direct or proxied
 * access and relies on the two parsers, which answer malformed text with an empty host or port 0.
 */
#include "update/proxysettings.h"

namespace tk {

QString ProxyHostFromAddress(const QString &address)
{
    const QString normalized = NormalizeProxyAddress(address);
    if (normalized.isEmpty())
        return {};
    QStringList groups = normalized.split(u'.');
    for (QString &group : groups)
        group = QString::number(group.toInt());
    return groups.join(u'.');
}

quint16 ProxyPortFromText(const QString &port)
{
    const int value = NormalizeProxyPort(port).toInt();
    // The range is checked before narrowing, as 70000 would otherwise wrap to port 4464.
    return value > 0 && value <= 65535 ? quint16(value) : 0;
}

QNetworkProxy ApplyProxySettings(const UpdateSettings &settings)
{
    // NoProxy forces a direct connection, while a default-constructed QNetworkProxy would follow
    // the application's proxy.
    if (!settings.UseProxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, ProxyHostFromAddress(settings.IPserverProxy),
                        ProxyPortFromText(settings.PortServerProxy));
    if (settings.AuthorizationProxy) {
        proxy.setUser(settings.LoginProxy);
        proxy.setPassword(settings.ParolProxy);
    }
    return proxy;
}

} // namespace tk
