/*
 * Keeps records in a main store, and in a second, local one, the spool, while the main store
 * cannot be reached. Appending and reading history first ask reach() for a connection, then empty
 * the spool through deliver(), so that older records go in ahead of newer ones. When an insert or
 * a reconnection fails, lost() closes the main store, starts the retry wait and sets the last
 * error. Since deliver() can lose the connection that way, its callers look at m_store.isOpen()
 * again before they go on.
 */
#include "registry/registry.h"

#include "registry/registrysettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace tk {

namespace {

// Empty off Unix, or when the account has no passwd entry; station() then turns to the
// environment.
QString accountName()
{
#ifdef Q_OS_UNIX
    // The account the process runs as, even where no login set USER.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    return {};
}

QString station()
{
    QString user = accountName();
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user + u'@' + QSysInfo::machineHostName();
}

// append() calls this before it tries either store, so a record keeps one id and one time whether
// it goes straight to the registry or waits in the spool first. Delivery relies on that id to tell
// a record that is there already.
RegistryRecord completed(RegistryRecord record)
{
    if (record.id.isEmpty())
        record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    record.time = record.time.toUTC();
    if (record.station.isEmpty())
        record.station = station();
    if (record.toolVersion.isEmpty())
        record.toolVersion = QCoreApplication::applicationVersion();
    // Cleared ahead of both stores, so a secret's values reach neither the registry nor the spool
    // file.
    for (FieldChange &change : record.changes) {
        if (change.secret) {
            change.before.clear();
            change.after.clear();
        }
    }
    return record;
}

RegistryLocation spoolLocation(const QString &file)
{
    // The kind stays at its default, SQLite: the spool is a local file even when the registry is a
    // server.
    RegistryLocation location;
    location.file = file;
    return location;
}

} // namespace

Registry::Registry(RegistryLocation location, QString password, QString spoolFile)
    : m_location(std::move(location))
    , m_password(std::move(password))
    , m_spoolFile(std::move(spoolFile))
{}

Registry::~Registry() = default;

QString Registry::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("TK-4816"));
}

QString Registry::defaultFile()
{
    return QDir(defaultFolder()).filePath(QStringLiteral("registry.sqlite"));
}

QString Registry::spoolFileName(const RegistryLocation &location)
{
    // The spool's name depends on this text alone. A file's path is made absolute, so the same
    // file named from two working folders gets one spool. A server goes by its displayed URI, so
    // the same server with another sslmode has another spool.
    const QString where = location.kind == RegistryLocation::Kind::SQLite
                              ? QFileInfo(location.file).absoluteFilePath()
                              : location.display();
    const QByteArray key =
        QCryptographicHash::hash(where.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("registry-spool-%1.sqlite").arg(QLatin1String(key));
}

std::unique_ptr<Registry> Registry::open(const QString &location, QString *error)
{
    const std::optional<RegistryLocation> parsed =
        ParseRegistryLocation(location, defaultFile(), nullptr);
    // A malformed location is refused below, with its reason.
    const QString spool =
        parsed ? QDir(defaultFolder()).filePath(spoolFileName(*parsed)) : QString();
    return open(location, spool, error);
}

std::unique_ptr<Registry> Registry::open(const QString &location, const QString &spoolFile,
                                         QString *error)
{
    QString why;
    const std::optional<RegistryLocation> parsed =
        ParseRegistryLocation(location, defaultFile(), &why);
    if (!parsed) {
        if (error)
            *error = why;
        return nullptr;
    }
    const bool server = parsed->kind == RegistryLocation::Kind::PostgreSQL;
    std::unique_ptr<Registry> registry(
        new Registry(*parsed, server ? RegistrySettings().password() : QString(), spoolFile));
    const RegistryStore::Status status =
        registry->m_store.open(registry->m_location, registry->m_password, &why);
    // A file that cannot be opened is reported at once. Only a server may be unreachable and still
    // give a registry, which then starts inside the retry wait and spools its records.
    if (status == RegistryStore::Status::Refused ||
        (status == RegistryStore::Status::Unreachable && !server)) {
        if (error)
            *error = why;
        return nullptr;
    }
    if (status == RegistryStore::Status::Unreachable)
        registry->lost(why);
    return registry;
}

QString Registry::displayLocation() const
{
    return m_location.display();
}

void Registry::tick(std::chrono::milliseconds elapsed)
{
    m_ticked += elapsed;
}

bool Registry::reach(bool now)
{
    if (m_store.isOpen())
        return true;
    // Real and ticked time add up: 12 s elapsed and 17 s ticked make 29 s, still within the 30 s
    // wait, while one more second lets the next call try again. A registry that is not marked down
    // is tried without any wait.
    if (m_down && !now &&
        std::chrono::milliseconds(m_sinceFailure.elapsed()) + m_ticked < RetryInterval)
        return false;
    QString why;
    if (m_store.open(m_location, m_password, &why) != RegistryStore::Status::Ok) {
        lost(why);
        return false;
    }
    m_down = false;
    return true;
}

// Each failure starts the wait over, a forced try from deliverPending() included, and drops the
// time ticked so far. Closing the store is what tells append() and history() that a delivery broke
// off.
void Registry::lost(const QString &why)
{
    m_store.close();
    m_down = true;
    m_sinceFailure.start();
    m_ticked = std::chrono::milliseconds(0);
    m_lastError =
        QStringLiteral("the registry %1 cannot be reached: %2").arg(m_location.display(), why);
}

bool Registry::openSpool(QString *error)
{
    if (m_spool.isOpen())
        return true;
    QString why;
    if (m_spool.open(spoolLocation(m_spoolFile), QString(), &why) == RegistryStore::Status::Ok)
        return true;
    m_spool.close();
    if (error)
        *error = QStringLiteral("the spool %1: %2").arg(m_spoolFile, why);
    return false;
}

// The last resort of append(). On failure the spool is closed, so the next use opens it afresh
// instead of going on with a broken connection.
bool Registry::spool(const RegistryRecord &record)
{
    QString why;
    bool added = false;
    if (openSpool(&why) && m_spool.insert(record, &added, &why) == RegistryStore::Status::Ok)
        return true;
    m_spool.close();
    m_lastError = QStringLiteral("the record %1 was not kept: %2").arg(record.id, why);
    return false;
}

int Registry::deliver()
{
    // With neither an open spool nor a spool file nothing can be waiting, and no spool is opened
    // just to find that out.
    if (!m_spool.isOpen() && !QFileInfo::exists(m_spoolFile))
        return 0;
    QString why;
    QList<RegistryRecord> waiting;
    if (!openSpool(&why) ||
        m_spool.select(HistoryFilter(), true, waiting, &why) != RegistryStore::Status::Ok) {
        m_spool.close();
        return 0;
    }
    int delivered = 0;
    for (const RegistryRecord &record : std::as_const(waiting)) {
        // A record that reached the registry before its removal from the
        // spool failed is there already and is not added twice.
        bool added = false;
        // Insert first, remove second: a failure between the two leaves the record in both places
        // rather than in neither.
        if (m_store.insert(record, &added, &why) != RegistryStore::Status::Ok) {
            // Stopping here keeps the order, since a later record must not overtake this one. If
            // the third of five fails, two are delivered and three stay in the spool.
            lost(why);
            break;
        }
        if (m_spool.remove(record.id, &why) != RegistryStore::Status::Ok) {
            m_spool.close();
            break;
        }
        ++delivered;
    }
    return delivered;
}

int Registry::deliverPending()
{
    return reach(true) ? deliver() : 0;
}

bool Registry::append(RegistryRecord record)
{
    record = completed(std::move(record));
    if (reach(false)) {
        // What waits in the spool is older, and goes first.
        deliver();
        QString why;
        bool added = false;
        // The delivery may have just lost the registry. The new record then joins the ones still
        // waiting in the spool.
        if (m_store.isOpen()) {
            if (m_store.insert(record, &added, &why) == RegistryStore::Status::Ok)
                return true;
            lost(why);
        }
    }
    return spool(record);
}

QList<RegistryRecord> Registry::history(const HistoryFilter &filter, QString *error)
{
    QList<RegistryRecord> records;
    QString why;
    if (!reach(false)) {
        if (error)
            *error = m_lastError;
        return records;
    }
    // What waits in the spool belongs in the answer: a registry that answers
    // again gets it first, as the next append would give it.
    deliver();
    if (!m_store.isOpen()) {
        if (error)
            *error = m_lastError;
        return records;
    }
    const RegistryStore::Status status = m_store.select(filter, false, records, &why);
    // Only a lost connection starts the retry wait; another failure is passed to the caller with
    // the store's own reason.
    if (status == RegistryStore::Status::Unreachable) {
        lost(why);
        why = m_lastError;
    }
    if (status != RegistryStore::Status::Ok && error)
        *error = why;
    return records;
}

std::optional<RegistryRecord> Registry::last(const QString &imei, QString *error)
{
    HistoryFilter filter;
    filter.imei = imei;
    filter.limit = 1;
    QString why;
    // A failure here sets the error but does not end the search: the spool may still hold a record
    // of this terminal.
    QList<RegistryRecord> newest = history(filter, &why);
    if (!why.isEmpty() && error)
        *error = why;
    // After a full delivery the spool has nothing to add. It matters when the registry is down or
    // the delivery stopped halfway.
    QList<RegistryRecord> waiting;
    if (QFileInfo::exists(m_spoolFile) && openSpool(&why))
        m_spool.select(filter, false, waiting, &why);
    newest.append(waiting);
    if (newest.isEmpty())
        return std::nullopt;
    // Each store was asked for its newest record, so the later of the two wins: 10:05 from the
    // spool beats 10:00 from the registry. On equal times the registry's record is returned, as it
    // comes first in the list.
    return *std::max_element(
        newest.cbegin(), newest.cend(),
        [](const RegistryRecord &a, const RegistryRecord &b) { return a.time < b.time; });
}

// Reads the spool alone and never tries the registry, so looking at what waits does not deliver
// it.
QList<RegistryRecord> Registry::pending(QString *error)
{
    QList<RegistryRecord> waiting;
    if (!m_spool.isOpen() && !QFileInfo::exists(m_spoolFile))
        return waiting;
    QString why;
    if (!openSpool(&why) ||
        m_spool.select(HistoryFilter(), true, waiting, &why) != RegistryStore::Status::Ok) {
        m_spool.close();
        if (error)
            *error = why;
    }
    return waiting;
}

} // namespace tk
