/*
 * Turns the text that names a registry into a RegistryLocation, and a location back into text to
 * show. ParseRegistryLocation() sorts by the start of the text: the two PostgreSQL schemes go to
 * parseServer(), another scheme is refused, and the rest is a file path. Refusals pass through
 * refuse(), which fills the caller's error, if there is one, and returns nothing.
 */
#include "registry/registrylocation.h"

#include <QUrl>
#include <QUrlQuery>

namespace tk {

namespace {

const QStringList SslModes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

std::optional<RegistryLocation> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// Zero and negative numbers are refused, so -1 stays free to mean that no port was given.
std::optional<int> parsePort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<RegistryLocation> parseServer(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(
            error,
            QStringLiteral("the registry location is not a valid URI: %1").arg(url.errorString()));
    // The location is kept in the settings in clear.
    if (!url.password().isEmpty())
        return refuse(error,
                      QStringLiteral("the registry location must not hold the password; keep it "
                                     "in the tool's settings, PGPASSWORD or ~/.pgpass"));
    RegistryLocation location;
    location.kind = RegistryLocation::Kind::PostgreSQL;
    location.user = url.userName();
    location.host = url.host();
    location.port = url.port(-1);
    // Drops the path's leading slash: "/fleet" gives "fleet", while "/fleet/x" gives "fleet/x" and
    // is refused below. Without a path the name is empty.
    location.database = url.path().mid(1);
    if (location.database.contains(u'/'))
        return refuse(
            error,
            QStringLiteral("the registry location names more than a database: %1").arg(url.path()));
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            if (!location.host.isEmpty())
                return refuse(error, QStringLiteral("the registry location names two hosts"));
            location.host = value;
        } else if (key == QLatin1String("port")) {
            const std::optional<int> port = parsePort(value);
            // A port that is already set makes this one a second port, refused even when both are
            // equal.
            if (!port || location.port != -1)
                return refuse(error, QStringLiteral("the registry location's port is wrong"));
            location.port = *port;
        } else if (key == QLatin1String("sslmode")) {
            // Passed on among the connection's options: only libpq's own words.
            if (!SslModes.contains(value))
                return refuse(error, QStringLiteral("sslmode is one of ") +
                                         SslModes.join(QLatin1Char(' ')));
            location.sslMode = value;
        } else {
            return refuse(
                error,
                QStringLiteral("the registry location has a parameter the tool does not use: %1")
                    .arg(key));
        }
    }
    return location;
}

} // namespace

QString RegistryLocation::display() const
{
    if (kind == Kind::SQLite)
        return file;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    QUrlQuery query;
    // A socket folder is a path and cannot stand in a URI's host part, so it goes into the query,
    // where parseServer() looks for it too.
    if (host.startsWith(u'/'))
        query.addQueryItem(QStringLiteral("host"), host);
    else
        url.setHost(host);
    if (port != -1) {
        // This asks the URL's host, not the location's: for a socket folder it is still empty, and
        // a port needs a host in front of it. Folder /run/pg with port 5433 puts both into the
        // query.
        if (url.host().isEmpty())
            query.addQueryItem(QStringLiteral("port"), QString::number(port));
        else
            url.setPort(port);
    }
    if (!sslMode.isEmpty())
        query.addQueryItem(QStringLiteral("sslmode"), sslMode);
    url.setPath(u'/' + database);
    url.setQuery(query);
    return url.toString();
}

std::optional<RegistryLocation> ParseRegistryLocation(const QString &text,
                                                      const QString &defaultFile, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("postgresql://")) ||
        trimmed.startsWith(QLatin1String("postgres://")))
        return parseServer(trimmed, error);
    if (trimmed.contains(QLatin1String("://")))
        return refuse(error, QStringLiteral("the registry location is a file path or a "
                                            "postgresql:// URI, not %1")
                                 .arg(trimmed.section(QLatin1String("://"), 0, 0) + "://"));
    RegistryLocation location;
    // The text was trimmed first, so one of spaces alone also means the default file.
    location.file = trimmed.isEmpty() ? defaultFile : trimmed;
    return location;
}

} // namespace tk
