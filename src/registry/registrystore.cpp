/*
 * Keeps registry records behind one named Qt SQL connection, to SQLite or PostgreSQL. open() has
 * to succeed first: it connects and has the tables made, checked or upgraded before any record is
 * touched. insert(), select() and remove() then share a cache of prepared statements and finish
 * each one after use. close() empties that cache before it closes the connection, and open()
 * begins with close(), so no statement outlives the connection it was prepared on.
 */
#include "registry/registrystore.h"

#include "registry/changetext.h"
#include "registry/registryschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tk {

namespace {

constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerFolder = OwnerFile | QFileDevice::ExeOwner;

// The file and the folders made for it are the user's alone: the registry
// names terminals, stations and backup paths. SQLite gives its -wal and -shm
// files the database file's mode.
bool makeOwnerFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    // Filled from the innermost folder up to the first one that exists, each put in front, so that
    // parents are made before children. With /home/u present and /home/u/a/b/r.db wanted, the list
    // is /home/u/a, /home/u/a/b.
    QStringList missing;
    for (QDir up = dir; !up.exists(); up.setPath(QFileInfo(up.absolutePath()).absolutePath()))
        missing.prepend(up.absolutePath());
    for (const QString &folder : missing) {
        // mkdir() also fails when another process has just made the folder; isDir() accepts that
        // case.
        if (!QDir().mkdir(folder, OwnerFolder) && !QFileInfo(folder).isDir()) {
            *error = QStringLiteral("cannot make the folder %1").arg(folder);
            return false;
        }
    }
    if (info.exists())
        return true;
    QFile file(path);
    // NewOnly refuses an existing file, so one made by another process since the check above is
    // left whole, and exists() counts it as success. The new file is empty, which SQLite takes as
    // a new database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerFile) && !file.exists()) {
        *error = QStringLiteral("cannot make %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QSqlDatabase database(const QString &connection)
{
    // False hands out the connection without opening it. Qt would otherwise reopen a closed one
    // here, and isOpen() could no longer tell the two states apart.
    return QSqlDatabase::database(connection, false);
}

// Rolls back at the end of its scope unless commit() was called, so an early return undoes the
// work. `open` is false when the transaction could not be started; check it before writing.
struct Transaction
{
    explicit Transaction(const QString &connection)
        : db(database(connection))
        , open(db.transaction())
    {}
    ~Transaction()
    {
        if (open)
            db.rollback();
    }
    bool commit()
    {
        open = false;
        return db.commit();
    }
    // `db` must stay declared before `open`: members are initialised in this order, and `open`
    // comes from db.transaction().
    QSqlDatabase db;
    bool open;
};

// The text holds marks instead of values, so filters of the same shape share one prepared
// statement. An IMEI with a valid `since` gives ` WHERE imei = ? AND time_ms >= ?`; with neither,
// the text is empty.
QString where(const HistoryFilter &filter)
{
    QStringList terms;
    if (!filter.imei.isEmpty())
        terms << QStringLiteral("imei = ?");
    if (filter.since.isValid())
        terms << QStringLiteral("time_ms >= ?");
    return terms.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

// Values must follow the order of the marks: those of where() first, then the LIMIT that select()
// appends. Each condition repeats the one that wrote its mark; if they differed, values would land
// on the wrong marks.
void bindFilter(QSqlQuery &query, const HistoryFilter &filter)
{
    if (!filter.imei.isEmpty())
        query.addBindValue(filter.imei);
    if (filter.since.isValid())
        query.addBindValue(filter.since.toMSecsSinceEpoch());
    if (filter.limit > 0)
        query.addBindValue(filter.limit);
}

} // namespace

// The name is random because Qt keeps connections in one list for the whole process, and two
// stores under one name would get in each other's way.
RegistryStore::RegistryStore()
    : m_connection(QStringLiteral("tkregistry-") + QUuid::createUuid().toString(QUuid::Id128))
{}

RegistryStore::~RegistryStore()
{
    close();
    QSqlDatabase::removeDatabase(m_connection);
}

void RegistryStore::close()
{
    m_statements.clear();
    if (QSqlDatabase::contains(m_connection))
        database(m_connection).close();
}

bool RegistryStore::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && database(m_connection).isOpen();
}

RegistryStore::Status RegistryStore::open(const RegistryLocation &location, const QString &password,
                                          QString *error)
{
    close();
    m_server = location.kind == RegistryLocation::Kind::PostgreSQL;
    const QString driver = m_server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::contains(m_connection))
        QSqlDatabase::addDatabase(driver, m_connection);
    QSqlDatabase db = database(m_connection);
    if (!db.isValid()) {
        *error = QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver);
        return Status::Refused;
    }
    if (m_server) {
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        // Empty: libpq's PGPASSWORD or ~/.pgpass.
        db.setPassword(password);
        // An unreachable server must not hold up a write for long.
        QString options = QStringLiteral("connect_timeout=2");
        if (!location.sslMode.isEmpty())
            options += QStringLiteral(";sslmode=") + location.sslMode;
        db.setConnectOptions(options);
    } else {
        // Must come before db.open(), which would make a missing file itself with the process's
        // default mode.
        if (!makeOwnerFile(location.file, error))
            return Status::Unreachable;
        db.setDatabaseName(location.file);
        // Other stations' processes may hold the file for a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        *error = db.lastError().text();
        return Status::Unreachable;
    }
    // The encoding is fixed once the database has content, so it is set before prepareSchema()
    // makes the tables. The cache size holds for this connection only; its minus sign makes it a
    // count of KiB, and 16384 KiB is 16 MB.
    if (!m_server) {
        // Qt's driver reads text as UTF-16: a file made in it is read without
        // a conversion and an allocation per value, a third of a long
        // history's time (a file made before keeps UTF-8 and still works).
        // A page cache of 16 MB holds some 20,000 records, so a listing
        // reads each page from the file once, not again on every refresh:
        // the default 2 MB held a quarter of 10,000.
        for (const char *pragma : {"PRAGMA encoding = 'UTF-16le'", "PRAGMA cache_size = -16384",
                                   "PRAGMA journal_mode=WAL"}) {
            QSqlQuery query(db);
            if (!query.exec(QString::fromLatin1(pragma)))
                return fail(QStringLiteral("cannot set up %1").arg(location.file),
                            query.lastError().text(), error);
        }
    }
    const Status schema = prepareSchema(error);
    if (schema != Status::Ok)
        close();
    return schema;
}

// For failures that may pass: the answer is always Unreachable. Where a retry cannot help, the
// caller returns Refused itself.
RegistryStore::Status RegistryStore::fail(const QString &what, const QString &why, QString *error)
{
    *error = what + QStringLiteral(": ") + why;
    return Status::Unreachable;
}

// The SQL text is the key. The pointer leads into the hash, where a later insertion may move the
// entries, so use it before asking for another statement and do not keep it past close(). A failed
// prepare is not stored, and the next call tries again.
QSqlQuery *RegistryStore::statement(const QString &sql, QString *why)
{
    auto at = m_statements.find(sql);
    if (at == m_statements.end()) {
        QSqlQuery query(database(m_connection));
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            *why = query.lastError().text();
            return nullptr;
        }
        at = m_statements.insert(sql, query);
    }
    return &*at;
}

// Ok is returned only after reading the version back. An empty database normally takes two rounds:
// the SELECT fails and the tables and version row are committed, then the second round reads 2. A
// version 1 database is upgraded in one round and read again in the next.
RegistryStore::Status RegistryStore::prepareSchema(QString *error)
{
    QSqlDatabase db = database(m_connection);
    QString why;
    // Another station may be making the tables at the same moment: its
    // commit makes ours fail, and the next round finds them.
    for (int round = 0; round < 3; ++round) {
        {
            // This SELECT runs outside the transaction because it fails on a new database, and
            // PostgreSQL refuses further statements in a transaction after one has failed. The
            // block ends the query before the transaction begins.
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next()) {
                const int version = query.value(0).toInt();
                if (version == SchemaVersion)
                    return Status::Ok;
                if (version == 1) {
                    // The SELECT still has its row open, and an unfinished read could block the
                    // upgrade's changes to the tables.
                    query.finish();
                    // Another station's upgrade at the same moment makes ours
                    // fail; the next round finds it done.
                    upgradeFrom1(&why);
                    continue;
                }
                *error = version > SchemaVersion
                             ? QStringLiteral("the registry was made by a newer version of the "
                                              "tool (schema %1; this one knows %2): update the "
                                              "tool")
                                   .arg(version)
                                   .arg(SchemaVersion)
                             : QStringLiteral("the registry has an unknown schema version %1")
                                   .arg(version);
                return Status::Refused;
            }
        }
        Transaction transaction(m_connection);
        bool made = transaction.open;
        for (const char *statement : RegistryTables) {
            QSqlQuery query(db);
            if (made && !query.exec(QString::fromLatin1(statement))) {
                why = query.lastError().text();
                made = false;
            }
        }
        if (made) {
            QSqlQuery query(db);
            // A row that another station wrote first stays as it is, and the next round judges the
            // version it holds.
            query.prepare(QStringLiteral("INSERT INTO schema_version (id, version) VALUES (1, ?)"
                                         " ON CONFLICT (id) DO NOTHING"));
            query.addBindValue(SchemaVersion);
            made = query.exec();
            if (!made)
                why = query.lastError().text();
        }
        if (made && !transaction.commit())
            why = db.lastError().text();
    }
    return fail(QStringLiteral("cannot make or upgrade the registry's tables"), why, error);
}

// Folds the rows of `changes` into their records. Every early return leaves `transaction`
// uncommitted, which rolls back all steps so far.
bool RegistryStore::upgradeFrom1(QString *why)
{
    QSqlDatabase db = database(m_connection);
    Transaction transaction(m_connection);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // True means the step failed. The reason comes from the query or, for a failed begin or
    // commit, from the connection, since no query holds that error.
    const auto failed = [&](bool done) {
        if (!done)
            *why = query.lastError().isValid() ? query.lastError().text() : db.lastError().text();
        return !done;
    };
    if (failed(transaction.open))
        return false;
    for (const char *sql : UpgradeFrom1Start) {
        if (failed(query.exec(QString::fromLatin1(sql))))
            return false;
    }
    // All rows are read before the first UPDATE, as one query object serves both. They arrive in
    // ordinal order within a record, so each list keeps its field order, while the order of the
    // hash does not matter. A record without changes gets no entry and keeps the column's default
    // ''.
    QHash<QString, QList<FieldChange>> changes;
    if (failed(query.exec(QString::fromLatin1(UpgradeFrom1Changes))))
        return false;
    while (query.next()) {
        const bool secret = query.value(4).toInt() != 0;
        changes[query.value(0).toString()].append({query.value(1).toString(),
                                                   query.value(2).toString(),
                                                   query.value(3).toString(), secret});
    }
    // next() also ends the loop on an error. Without this check, changes not yet read would be
    // lost when the table is dropped.
    if (failed(!query.lastError().isValid()) ||
        failed(query.prepare(QString::fromLatin1(UpgradeFrom1SetChanges))))
        return false;
    for (auto at = changes.cbegin(); at != changes.cend(); ++at) {
        query.bindValue(0, ChangesToText(*at));
        query.bindValue(1, at.key());
        if (failed(query.exec()))
            return false;
    }
    if (failed(query.exec(QString::fromLatin1(UpgradeFrom1Drop))) ||
        failed(query.exec(QString::fromLatin1(UpgradeFrom1Version))))
        return false;
    // The UPDATE matches version 1 alone, so 0 rows mean that the version is no longer 1, and
    // returning here undoes the upgrade.
    if (query.numRowsAffected() != 1) {
        *why = QStringLiteral("the registry's version changed during the upgrade");
        return false;
    }
    return !failed(transaction.commit());
}

// Delivering a record twice is no error: the second insert meets ON CONFLICT DO NOTHING, affects 0
// rows and answers Ok with `added` false.
RegistryStore::Status RegistryStore::insert(const RegistryRecord &record, bool *added,
                                            QString *error)
{
    *added = false;
    if (!isOpen())
        return fail(QStringLiteral("cannot add a record"), QStringLiteral("not connected"), error);
    QString why;
    QSqlQuery *query = statement(QString::fromLatin1(InsertRecord), &why);
    if (!query)
        return fail(QStringLiteral("cannot add a record"), why, error);
    // The order is that of InsertRecord's columns after `seq`, which the statement works out
    // itself: 16 values for 16 marks. The checksums go in as int, which holds their whole range of
    // 0 to 65535.
    const QVariantList values{record.id, record.time.toMSecsSinceEpoch(), record.station,
                              record.toolVersion, record.port, record.imei, record.firmware,
                              ResultName(record.result), record.reason, record.templateName,
                              record.templateHash, record.targetHash, int(record.crcBefore),
                              int(record.crcAfter), record.backupPath,
                              // A secret's values are not in the text.
                              ChangesToText(record.changes)};
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec())
        return fail(QStringLiteral("cannot add a record"), query->lastError().text(), error);
    *added = query->numRowsAffected() == 1;
    query->finish();
    return Status::Ok;
}

namespace {

// A kept statement gives up its result (and SQLite's read lock) however the
// reading ends.
struct Finished
{
    QSqlQuery *query;
    ~Finished() { query->finish(); }
};

} // namespace

// The list is either complete or empty: a broken read, or one record that cannot be understood,
// clears the rows collected so far.
RegistryStore::Status RegistryStore::select(const HistoryFilter &filter, bool oldestFirst,
                                            QList<RegistryRecord> &records, QString *error)
{
    records.clear();
    if (!isOpen())
        return fail(QStringLiteral("cannot read the registry"), QStringLiteral("not connected"),
                    error);
    const QString chosen = where(filter) +
                           (oldestFirst ? QStringLiteral(" ORDER BY time_ms, seq")
                                        : QStringLiteral(" ORDER BY time_ms DESC, seq DESC")) +
                           (filter.limit > 0 ? QStringLiteral(" LIMIT ?") : QString());
    QString why;
    QSqlQuery *query = statement(
        QStringLiteral("SELECT %1 FROM records").arg(QLatin1String(RecordColumns)) + chosen, &why);
    if (!query)
        return fail(QStringLiteral("cannot read the registry"), why, error);
    // Declared before exec(), so that each return below finishes the query. The returned error
    // text is built first, while lastError() still holds it.
    const Finished recordsRead{query};
    bindFilter(*query, filter);
    if (!query->exec())
        return fail(QStringLiteral("cannot read the registry"), query->lastError().text(), error);
    while (query->next()) {
        RegistryRecord r;
        // These numbers are positions in RecordColumns, which leaves out `seq`. A column added or
        // moved there needs the same change here.
        r.id = query->value(0).toString();
        r.time = QDateTime::fromMSecsSinceEpoch(query->value(1).toLongLong(), Qt::UTC);
        r.station = query->value(2).toString();
        r.toolVersion = query->value(3).toString();
        r.port = query->value(4).toString();
        r.imei = query->value(5).toString();
        r.firmware = query->value(6).toString();
        const QString result = query->value(7).toString();
        const std::optional<RegistryRecord::Result> known = ResultFromName(result);
        if (!known) {
            *error = QStringLiteral("record %1 has a result this version does not know: %2")
                         .arg(r.id, result);
            records.clear();
            return Status::Refused;
        }
        r.result = *known;
        r.reason = query->value(8).toString();
        r.templateName = query->value(9).toString();
        r.templateHash = query->value(10).toString();
        r.targetHash = query->value(11).toString();
        r.crcBefore = quint16(query->value(12).toUInt());
        r.crcAfter = quint16(query->value(13).toUInt());
        r.backupPath = query->value(14).toString();
        std::optional<QList<FieldChange>> changes = ChangesFromText(query->value(15).toString());
        if (!changes) {
            *error =
                QStringLiteral("record %1 has changed fields this version cannot read").arg(r.id);
            records.clear();
            return Status::Refused;
        }
        r.changes = std::move(*changes);
        records.append(std::move(r));
    }
    // A connection lost half way ends the rows early.
    if (query->lastError().isValid()) {
        records.clear();
        return fail(QStringLiteral("cannot read the registry"), query->lastError().text(), error);
    }
    return Status::Ok;
}

// An id that is not there is no error: the DELETE affects no rows and the answer is still Ok.
RegistryStore::Status RegistryStore::remove(const QString &id, QString *error)
{
    if (!isOpen())
        return fail(QStringLiteral("cannot remove a record"), QStringLiteral("not connected"),
                    error);
    QString why;
    QSqlQuery *query = statement(QStringLiteral("DELETE FROM records WHERE id = ?"), &why);
    if (!query)
        return fail(QStringLiteral("cannot remove a record"), why, error);
    query->bindValue(0, id);
    const bool done = query->exec();
    query->finish();
    if (!done)
        return fail(QStringLiteral("cannot remove a record"), query->lastError().text(), error);
    return Status::Ok;
}

} // namespace tk
