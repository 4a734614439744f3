#pragma once

#include "registry/registrylocation.h"
#include "registry/registryrecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace tk {

struct HistoryFilter
{
    QString imei;
    QDateTime since; // UTC; invalid: all
    int limit = 0;   // 0: all
};

// One database connection holding the registry's tables, the same SQL with
// bound values on SQLite and PostgreSQL. Used on the thread that made it.
class RegistryStore
{
public:
    static constexpr int SchemaVersion = 2;

    enum class Status
    {
        Ok,
        Unreachable, // no connection, or it broke: worth trying again later
        Refused,     // the database is not one this version can use
    };

    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    // Connects and makes or checks the tables. A SQLite file and its folder
    // are made readable by their owner only.
    Status open(const RegistryLocation &location, const QString &password, QString *error);
    void close();
    bool isOpen() const;

    // A call that answers Unreachable leaves the connection to be closed and
    // made again.

    // Adds a record and its changes at once; a record whose id is already
    // there is left as it is (`added` false). Secret values are not written.
    Status insert(const RegistryRecord &record, bool *added, QString *error);
    // Newest first, or oldest first with `oldestFirst`.
    Status select(const HistoryFilter &filter, bool oldestFirst, QList<RegistryRecord> &records,
                  QString *error);
    Status remove(const QString &id, QString *error);

private:
    Status prepareSchema(QString *error);
    // False with `why` set when it could not be done (and nothing changed).
    bool upgradeFrom1(QString *why);
    Status fail(const QString &what, const QString &why, QString *error);
    // The statement prepared once per connection; nullptr with `why` set
    // when it cannot be prepared.
    QSqlQuery *statement(const QString &sql, QString *why);

    QString m_connection;
    QHash<QString, QSqlQuery> m_statements;
    bool m_server = false;
};

} // namespace tk
