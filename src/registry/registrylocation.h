#pragma once

#include <QString>

#include <optional>

namespace tk {

// Where the registry lives: a SQLite file, or a PostgreSQL server named by a
// libpq URI ("postgresql://user@host:port/db", "?host=/socket/dir" for a Unix
// socket). The URI never carries the password: the location is kept in the
// settings in clear.
struct RegistryLocation
{
    enum class Kind
    {
        SQLite,
        PostgreSQL,
    };

    Kind kind = Kind::SQLite;
    QString file; // SQLite
    // PostgreSQL: a host name, or the folder of the server's Unix socket.
    QString host;
    int port = -1; // -1: libpq's default
    QString database;
    QString user;
    QString sslMode; // one of libpq's modes, or empty

    // The location as a URI again (or the file's path), to show.
    QString display() const;
};

// Empty text is the default SQLite file. Nothing, with the reason in `error`,
// when the text is not a location this tool can use.
std::optional<RegistryLocation> ParseRegistryLocation(const QString &text,
                                                      const QString &defaultFile, QString *error);

} // namespace tk
