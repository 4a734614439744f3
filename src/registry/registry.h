#pragma once

#include "registry/registrylocation.h"
#include "registry/registryrecord.h"
#include "registry/registrystore.h"

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace tk {

// The registry of checked writes: one record per write of a terminal's
// configuration, kept in a SQLite file or on a PostgreSQL server that several
// stations share. A record that cannot reach the registry waits in a local
// spool and is delivered, once, when it answers again.
class Registry : public QObject
{
    Q_OBJECT
public:
    // After a failure the registry is not tried again for this long, so a
    // fleet run does not wait for a dead server on every terminal.
    static constexpr std::chrono::seconds RetryInterval{30};

    ~Registry() override;

    // `location`: empty -> the default SQLite file; a file path -> that
    // SQLite file; "postgresql://user@host:port/db" (also ?host=/socket/dir)
    // -> that server, with the password from the tool's settings, or libpq's
    // PGPASSWORD or ~/.pgpass. nullptr and `error` when the location is
    // malformed, a SQLite file cannot be opened, or the registry was made by
    // a newer version; an unreachable server is not an error: records spool.
    static std::unique_ptr<Registry> open(const QString &location, QString *error);
    // The same with the spool in `spoolFile` (tests, a portable setup).
    static std::unique_ptr<Registry> open(const QString &location, const QString &spoolFile,
                                          QString *error);

    // The folder both programs share (beside the configuration backups).
    static QString defaultFolder();
    static QString defaultFile();
    // Each registry has a spool of its own in that folder, so a record waits
    // for the registry it was meant for: writing to or reading another one
    // never moves it there.
    static QString spoolFileName(const RegistryLocation &location);

    // Fills id, time (now, UTC), station (user@host) and toolVersion when
    // empty, and drops a secret change's values. Delivers the spool first
    // when the registry answers; spools the record when it does not. False
    // only when even the spool failed (lastError() says why).
    bool append(RegistryRecord record);
    // Newest first. When the registry answers, the spool is delivered first,
    // so what waited there is in the list too.
    QList<RegistryRecord> history(const HistoryFilter &filter, QString *error = nullptr);
    // The newest record of one terminal, spooled ones included. With the
    // registry unreachable `error` is set and only the spool was asked.
    std::optional<RegistryRecord> last(const QString &imei, QString *error = nullptr);
    // Records waiting in the spool, oldest first.
    QList<RegistryRecord> pending(QString *error = nullptr);
    // Delivers the spool oldest first, each record once, trying the registry
    // now even within the retry wait; how many left the spool.
    int deliverPending();

    QString displayLocation() const;
    QString spoolFile() const { return m_spoolFile; }
    QString lastError() const { return m_lastError; }
    // Moves the wait after a failure on by `elapsed`, besides the real time
    // that passes (tests).
    void tick(std::chrono::milliseconds elapsed);

private:
    Registry(RegistryLocation location, QString password, QString spoolFile);

    // Connected, or connected now; within the wait after a failure only
    // when `now`.
    bool reach(bool now);
    void lost(const QString &why);
    bool openSpool(QString *error);
    int deliver();
    bool spool(const RegistryRecord &record);

    RegistryLocation m_location;
    QString m_password;
    QString m_spoolFile;
    RegistryStore m_store;
    RegistryStore m_spool;
    bool m_down = false;
    QElapsedTimer m_sinceFailure;
    std::chrono::milliseconds m_ticked{0};
    QString m_lastError;
};

} // namespace tk
