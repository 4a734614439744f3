#include "registryfixture.h"

#include "registry/changetext.h"
#include "registry/registry.h"
#include "registry/registryschema.h"
#include "registry/registrysettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tk;

namespace {

const QDateTime T0 =
    QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00.123Z"), Qt::ISODateWithMs);

RegistryRecord sample(const QString &id, const QString &imei, const QDateTime &time)
{
    RegistryRecord r;
    r.id = id;
    r.time = time;
    r.station = QStringLiteral("ivanov@bench-2");
    r.toolVersion = QStringLiteral("2.2.5");
    r.port = QStringLiteral("/dev/ttyACM0");
    r.imei = imei;
    r.firmware = QStringLiteral("4.12.0");
    r.result = RegistryRecord::Result::WrittenNotVerified;
    r.reason = QStringLiteral("нет ответа; 'quoted'");
    r.templateName = QStringLiteral("fleet-") + id + QStringLiteral(".cfg");
    r.templateHash = QString(64, u'a');
    r.targetHash = QString(64, u'b');
    r.crcBefore = 0x1234;
    r.crcAfter = 0xbeef;
    r.backupPath = QStringLiteral("/home/ivanov/backups/") + imei + QStringLiteral(".cfg");
    r.changes = {
        {QStringLiteral("APNEdit"), QStringLiteral("internet"), QStringLiteral("m2m.тест"), false},
        {QStringLiteral("SIMPinEdit"), QStringLiteral("1234"), QStringLiteral("5678"), true},
        {QStringLiteral("ServerEdit"), QStringLiteral("a\tb'); DROP TABLE records;--"), QString(),
         false}};
    return r;
}

// What the registry gives back for `r`: a secret's values dropped.
RegistryRecord stored(RegistryRecord r)
{
    for (FieldChange &c : r.changes) {
        if (c.secret)
            c.before = c.after = QString();
    }
    return r;
}

void compareRecords(const RegistryRecord &got, const RegistryRecord &want)
{
    QCOMPARE(got.id, want.id);
    QCOMPARE(got.time, want.time);
    QCOMPARE(got.time.timeSpec(), Qt::UTC);
    QCOMPARE(got.station, want.station);
    QCOMPARE(got.toolVersion, want.toolVersion);
    QCOMPARE(got.port, want.port);
    QCOMPARE(got.imei, want.imei);
    QCOMPARE(got.firmware, want.firmware);
    QCOMPARE(got.result, want.result);
    QCOMPARE(got.reason, want.reason);
    QCOMPARE(got.templateName, want.templateName);
    QCOMPARE(got.templateHash, want.templateHash);
    QCOMPARE(got.targetHash, want.targetHash);
    QCOMPARE(got.crcBefore, want.crcBefore);
    QCOMPARE(got.crcAfter, want.crcAfter);
    QCOMPARE(got.backupPath, want.backupPath);
    QCOMPARE(got.changes.size(), want.changes.size());
    for (qsizetype i = 0; i < got.changes.size(); ++i) {
        QCOMPARE(got.changes[i].name, want.changes[i].name);
        QCOMPARE(got.changes[i].before, want.changes[i].before);
        QCOMPARE(got.changes[i].after, want.changes[i].after);
        QCOMPARE(got.changes[i].secret, want.changes[i].secret);
    }
}

QStringList ids(const QList<RegistryRecord> &records)
{
    QStringList list;
    for (const RegistryRecord &r : records)
        list << r.id;
    return list;
}

QStringList firstColumn(const QList<QStringList> &rows)
{
    QStringList column;
    for (const QStringList &row : rows)
        column << row.value(0);
    return column;
}

// The tables as the first version made them, with a row per changed field.
constexpr const char *Version1Tables[] = {
    "CREATE TABLE schema_version (id INTEGER PRIMARY KEY, version INTEGER NOT NULL)",
    "CREATE TABLE records (id TEXT PRIMARY KEY, seq BIGINT NOT NULL, time_ms BIGINT NOT NULL,"
    " station TEXT, tool_version TEXT, port TEXT, imei TEXT, firmware TEXT, result TEXT NOT NULL,"
    " reason TEXT, template_name TEXT, template_hash TEXT, target_hash TEXT,"
    " crc_before INTEGER NOT NULL, crc_after INTEGER NOT NULL, backup_path TEXT)",
    "CREATE INDEX records_time ON records (time_ms, seq)",
    "CREATE INDEX records_imei_time ON records (imei, time_ms, seq)",
    "CREATE TABLE changes (record_id TEXT NOT NULL, ordinal INTEGER NOT NULL, name TEXT NOT NULL,"
    " before_value TEXT, after_value TEXT, secret INTEGER NOT NULL,"
    " PRIMARY KEY (record_id, ordinal))",
    "INSERT INTO schema_version VALUES (1, 1)",
};

// Writes `records` as the first version did; false on any failure.
bool makeVersion1(const RawDatabase &db, const QList<RegistryRecord> &records)
{
    for (const char *statement : Version1Tables) {
        if (!db.exec(QString::fromLatin1(statement)))
            return false;
    }
    const auto text = [](const QString &value) {
        return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    for (qsizetype n = 0; n < records.size(); ++n) {
        const RegistryRecord &r = records.at(n);
        const QStringList values{text(r.id),
                                 QString::number(n + 1),
                                 QString::number(r.time.toMSecsSinceEpoch()),
                                 text(r.station),
                                 text(r.toolVersion),
                                 text(r.port),
                                 text(r.imei),
                                 text(r.firmware),
                                 text(ResultName(r.result)),
                                 text(r.reason),
                                 text(r.templateName),
                                 text(r.templateHash),
                                 text(r.targetHash),
                                 QString::number(r.crcBefore),
                                 QString::number(r.crcAfter),
                                 text(r.backupPath)};
        if (!db.exec(QStringLiteral("INSERT INTO records VALUES (%1)").arg(values.join(u','))))
            return false;
        for (qsizetype i = 0; i < r.changes.size(); ++i) {
            const FieldChange &c = r.changes.at(i);
            if (!db.exec(QStringLiteral("INSERT INTO changes VALUES (%1, %2, %3, %4, %5, %6)")
                             .arg(text(r.id), QString::number(i), text(c.name),
                                  text(c.secret ? QString() : c.before),
                                  text(c.secret ? QString() : c.after), c.secret ? "1" : "0")))
                return false;
        }
    }
    return true;
}

} // namespace

// Every case with a backend column runs on a SQLite file and on a database
// of its own in the cluster that scripts/test starts.
class TstRegistry : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    TestServer m_server;
    QString m_database;
    bool m_stopped = false;

    QString sqliteFile() const { return m_dir->filePath(QStringLiteral("registry.sqlite")); }
    QString spoolFile() const { return m_dir->filePath(QStringLiteral("spool.sqlite")); }

    // The current row's registry location; empty after a failure.
    QString location(const QString &backend)
    {
        if (backend == QLatin1String("sqlite"))
            return sqliteFile();
        QString error;
        m_database = m_server.freshDatabase(&error);
        if (m_database.isEmpty())
            qWarning("no database: %s", qPrintable(error));
        return m_database.isEmpty() ? QString() : m_server.location(m_database);
    }
    RawDatabase raw(const QString &backend) const
    {
        return RawDatabase(backend == QLatin1String("sqlite") ? sqliteFile() : QString(), m_server,
                           m_database);
    }
    std::unique_ptr<Registry> openRegistry(const QString &location)
    {
        QString error;
        std::unique_ptr<Registry> registry = Registry::open(location, spoolFile(), &error);
        if (!registry)
            qWarning("open failed: %s", qPrintable(error));
        return registry;
    }
    bool serverStop()
    {
        m_stopped = true;
        return m_server.run(QStringLiteral("stop"));
    }
    bool serverStart()
    {
        m_stopped = !m_server.run(QStringLiteral("start"));
        return !m_stopped;
    }

    static void addBackends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

#define TK_BACKEND_LOCATION(name)                                                                  \
    QFETCH(QString, backend);                                                                      \
    if (backend == QLatin1String("postgresql") && !m_server.available())                           \
        QSKIP("TK_TEST_PGSOCKET is not set: scripts/test starts a PostgreSQL cluster for this");   \
    const QString name = location(backend);                                                        \
    QVERIFY(!name.isEmpty())

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    }
    void init()
    {
        m_dir.emplace();
        m_database.clear();
    }
    void cleanup()
    {
        // A failed outage test must not leave the server down for the rest.
        if (m_stopped)
            serverStart();
    }

    void roundTrip_data()
    {
        addBackends();
    }
    void roundTrip()
    {
        TK_BACKEND_LOCATION(where);
        std::unique_ptr<Registry> registry = openRegistry(where);
        QVERIFY(registry);
        const RegistryRecord r1 =
            sample(QStringLiteral("r1"), QStringLiteral("356938035643809"), T0);
        const RegistryRecord r2 =
            sample(QStringLiteral("r2"), QStringLiteral("356938035643817"), T0.addSecs(3600));
        RegistryRecord r3 =
            sample(QStringLiteral("r3"), QStringLiteral("356938035643809"), T0.addSecs(7200));
        r3.result = RegistryRecord::Result::Verified;
        r3.changes.clear();
        RegistryRecord filled; // everything the registry fills in left empty
        filled.imei = QStringLiteral("356938035643825");
        filled.result = RegistryRecord::Result::Cancelled;
        const QDateTime before = QDateTime::currentDateTimeUtc();
        for (const RegistryRecord &r : {r1, r2, r3, filled})
            QVERIFY2(registry->append(r), qPrintable(registry->lastError()));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(registry->pending().isEmpty());

        QString error;
        const QList<RegistryRecord> all = registry->history({}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(all.size(), 4);
        QVERIFY(!QUuid::fromString(all[0].id).isNull());
        QVERIFY(all[0].time >= before.addMSecs(-1) && all[0].time <= after);
        QVERIFY(all[0].station.contains(u'@'));
        QCOMPARE(all[0].toolVersion, QStringLiteral("9.8.7"));
        QCOMPARE(all[0].result, RegistryRecord::Result::Cancelled);
        QCOMPARE(ids(all.mid(1)), (QStringList{"r3", "r2", "r1"}));
        compareRecords(all[1], stored(r3));
        compareRecords(all[2], stored(r2));
        compareRecords(all[3], stored(r1));

        const struct
        {
            QString imei;
            QDateTime since;
            int limit;
            QStringList want;
        } filters[] = {
            {QStringLiteral("356938035643809"), {}, 0, {"r3", "r1"}},
            {{}, T0.addSecs(3600), 0, {all[0].id, "r3", "r2"}},
            {QStringLiteral("356938035643809"), T0.addMSecs(1), 0, {"r3"}},
            {{}, {}, 2, {all[0].id, "r3"}},
            {QStringLiteral("000"), {}, 0, {}},
        };
        for (const auto &f : filters) {
            const QList<RegistryRecord> found = registry->history({f.imei, f.since, f.limit});
            QCOMPARE(ids(found), f.want);
            if (f.want.contains(QStringLiteral("r2")))
                compareRecords(found[f.want.indexOf(QStringLiteral("r2"))], stored(r2));
        }

        const std::optional<RegistryRecord> last =
            registry->last(QStringLiteral("356938035643809"), &error);
        QVERIFY(last);
        QCOMPARE(last->id, QStringLiteral("r3"));
        QVERIFY(!registry->last(QStringLiteral("000"), &error));
        QVERIFY(error.isEmpty());

        // Another object (another station) reads the same records.
        registry.reset();
        QCOMPARE(ids(openRegistry(where)->history({})), ids(all));
    }

    void secretsNeverStored_data()
    {
        addBackends();
    }
    void secretsNeverStored()
    {
        TK_BACKEND_LOCATION(where);
        std::unique_ptr<Registry> registry = openRegistry(where);
        QVERIFY(registry);
        QVERIFY(registry->append(sample(QStringLiteral("s"), QStringLiteral("1"), T0)));
        const QList<QStringList> rows =
            raw(backend).rows(QStringLiteral("SELECT changed_fields FROM records"));
        QCOMPARE(rows, (QList<QStringList>{
                           {QStringLiteral("APNEdit\tinternet\tm2m.тест\n"
                                           "SIMPinEdit\n"
                                           "ServerEdit\ta\\tb'); DROP TABLE records;--\t")}}));
        const QList<RegistryRecord> back = registry->history({});
        QCOMPARE(back.size(), 1);
        QVERIFY(back[0].changes[1].secret);
        QVERIFY(back[0].changes[1].before.isEmpty() && back[0].changes[1].after.isEmpty());
    }

    // A file is made with its text in UTF-16, as Qt reads it; one made
    // before in UTF-8 keeps its encoding and is read and written as before.
    void fileEncodings()
    {
        const QString older = m_dir->filePath(QStringLiteral("older.sqlite"));
        {
            const RawDatabase made(older, m_server, QString());
            QVERIFY(made.exec(QStringLiteral("PRAGMA encoding = 'UTF-8'")));
            for (const char *statement : RegistryTables)
                QVERIFY(made.exec(QString::fromLatin1(statement)));
            QVERIFY(made.exec(QStringLiteral("INSERT INTO schema_version VALUES (1, %1)")
                                  .arg(RegistryStore::SchemaVersion)));
        }
        for (const QString &file : {older, sqliteFile()}) {
            std::unique_ptr<Registry> registry = openRegistry(file);
            QVERIFY(registry);
            const RegistryRecord r = sample(QStringLiteral("e"), QStringLiteral("1"), T0);
            QVERIFY(registry->append(r));
            const QList<RegistryRecord> back = registry->history({});
            QCOMPARE(back.size(), 1);
            compareRecords(back[0], stored(r));
        }
        QCOMPARE(RawDatabase(older, m_server, QString()).rows(QStringLiteral("PRAGMA encoding")),
                 QList<QStringList>{{"UTF-8"}});
        QCOMPARE(
            RawDatabase(sqliteFile(), m_server, QString()).rows(QStringLiteral("PRAGMA encoding")),
            QList<QStringList>{{"UTF-16le"}});
    }

    void schemaVersion_data()
    {
        addBackends();
    }
    void schemaVersion()
    {
        TK_BACKEND_LOCATION(where);
        QVERIFY(openRegistry(where));
        const RawDatabase tables = raw(backend);
        QCOMPARE(tables.rows(QStringLiteral("SELECT version FROM schema_version")),
                 (QList<QStringList>{{"2"}}));
        // Opening again keeps the one row.
        QVERIFY(openRegistry(where));
        QCOMPARE(tables.rows(QStringLiteral("SELECT COUNT(*) FROM schema_version")),
                 (QList<QStringList>{{"1"}}));

        QVERIFY(tables.exec(QStringLiteral("UPDATE schema_version SET version = 3")));
        QString error;
        QVERIFY(!Registry::open(where, spoolFile(), &error));
        QVERIFY2(error.contains(QLatin1String("newer version")), qPrintable(error));
    }

    // A registry of the first version is upgraded when opened: every record
    // keeps its changes, a secret still without values, and new records
    // follow the old ones.
    void upgradeFromVersion1_data()
    {
        addBackends();
    }
    void upgradeFromVersion1()
    {
        TK_BACKEND_LOCATION(where);
        RegistryRecord bare = sample(QStringLiteral("bare"), QStringLiteral("2"), T0.addSecs(60));
        bare.changes.clear();
        const QList<RegistryRecord> old{sample(QStringLiteral("old"), QStringLiteral("1"), T0),
                                        bare};
        {
            const RawDatabase tables = raw(backend);
            QVERIFY(makeVersion1(tables, old));
        }
        std::unique_ptr<Registry> registry = openRegistry(where);
        QVERIFY(registry);
        RegistryRecord fresh = sample(QStringLiteral("new"), QStringLiteral("1"), T0.addSecs(120));
        QVERIFY2(registry->append(fresh), qPrintable(registry->lastError()));
        const QList<RegistryRecord> all = registry->history({});
        QCOMPARE(ids(all), (QStringList{"new", "bare", "old"}));
        compareRecords(all[0], stored(fresh));
        compareRecords(all[1], stored(bare));
        compareRecords(all[2], stored(old[0]));

        const RawDatabase tables = raw(backend);
        QCOMPARE(tables.rows(QStringLiteral("SELECT version FROM schema_version")),
                 (QList<QStringList>{{"2"}}));
        QVERIFY(tables.rows(QStringLiteral("SELECT COUNT(*) FROM changes"))
                    .value(0)
                    .value(0)
                    .startsWith(QLatin1String("error")));
        QCOMPARE(tables.rows(QStringLiteral("SELECT seq FROM records WHERE id = 'new'")),
                 (QList<QStringList>{{"3"}}));
        // Opening it again finds it done.
        registry.reset();
        QCOMPARE(ids(openRegistry(where)->history({})), ids(all));
    }

    void changeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<FieldChange>>("changes"); // empty with `valid` false
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QString &text,
                            const QList<FieldChange> &changes,
                            bool valid = true) { QTest::newRow(name) << text << changes << valid; };
        row("none", QString(), {});
        row("plain and secret", QStringLiteral("APNEdit\tinternet\tm2m.тест\nSIMPinEdit"),
            {{"APNEdit", "internet", "m2m.тест", false}, {"SIMPinEdit", "", "", true}});
        row("empty values", QStringLiteral("A\t\t"), {{"A", "", "", false}});
        row("escapes", QStringLiteral("N\\\\x\ta\\tb\\nc\\rd\t\\\\t"),
            {{"N\\x", "a\tb\nc\rd", "\\t", false}});
        row("two fields", QStringLiteral("A\tb"), {}, false);
        row("four fields", QStringLiteral("A\tb\tc\td"), {}, false);
        row("no name", QStringLiteral("\tb\tc"), {}, false);
        row("blank line", QStringLiteral("A\n\nB"), {}, false);
        row("unknown escape", QStringLiteral("A\t\\x\tc"), {}, false);
        row("backslash at the end", QStringLiteral("A\tb\tc\\"), {}, false);
        row("backslash before a tab", QStringLiteral("A\tb\\\tc"), {}, false);
    }
    void changeText()
    {
        QFETCH(QString, text);
        QFETCH(QList<FieldChange>, changes);
        QFETCH(bool, valid);
        const std::optional<QList<FieldChange>> read = ChangesFromText(text);
        QCOMPARE(read.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(read->size(), changes.size());
        for (qsizetype i = 0; i < changes.size(); ++i) {
            QCOMPARE(read->at(i).name, changes[i].name);
            QCOMPARE(read->at(i).before, changes[i].before);
            QCOMPARE(read->at(i).after, changes[i].after);
            QCOMPARE(read->at(i).secret, changes[i].secret);
        }
        QCOMPARE(ChangesToText(changes), text);
    }

    void twoWritersOneRegistry_data()
    {
        addBackends();
    }
    void twoWritersOneRegistry()
    {
        TK_BACKEND_LOCATION(where);
        std::unique_ptr<Registry> first = openRegistry(where);
        std::unique_ptr<Registry> second = openRegistry(where);
        QVERIFY(first && second);
        for (int i = 0; i < 40; ++i) {
            for (Registry *registry : {first.get(), second.get()}) {
                RegistryRecord r = sample({}, QString::number(i), {});
                QVERIFY(registry->append(r));
            }
        }
        const QList<RegistryRecord> all = first->history({});
        QCOMPARE(all.size(), 80);
        const QStringList found = ids(all);
        QCOMPARE(QSet<QString>(found.cbegin(), found.cend()).size(), 80);
        QVERIFY(first->pending().isEmpty());
    }

    // The server taken away in the middle: records wait in the spool and are
    // delivered once, oldest first, when it answers again.
    void spoolAcrossOutage()
    {
        if (!m_server.available())
            QSKIP("TK_TEST_PGSOCKET is not set: scripts/test starts a PostgreSQL cluster for this");
        const QString where = location(QStringLiteral("postgresql"));
        QVERIFY(!where.isEmpty());
        std::unique_ptr<Registry> registry = openRegistry(where);
        QVERIFY(registry);
        // A connection of its own each time: a stop ends the ones open.
        const auto onServer = [&] {
            return firstColumn(raw(QStringLiteral("postgresql"))
                                   .rows(QStringLiteral("SELECT id FROM records ORDER BY seq")));
        };
        const QString imei = QStringLiteral("356938035643809");
        QVERIFY(registry->append(sample(QStringLiteral("r0"), imei, T0)));

        QVERIFY(serverStop());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(registry->append(sample(QStringLiteral("r1"), imei, T0.addSecs(1))));
        QVERIFY(registry->append(sample(QStringLiteral("r2"), imei, T0.addSecs(2))));
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(ids(registry->pending()), (QStringList{"r1", "r2"}));
        compareRecords(registry->pending().at(1),
                       stored(sample(QStringLiteral("r2"), imei, T0.addSecs(2))));
        QString error;
        QVERIFY(registry->history({}, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        error.clear();
        const std::optional<RegistryRecord> last = registry->last(imei, &error);
        QVERIFY(last && last->id == QLatin1String("r2"));
        QVERIFY(!error.isEmpty());

        QVERIFY(serverStart());
        // Within the wait after the failure the server is not tried.
        QVERIFY(registry->append(sample(QStringLiteral("r3"), imei, T0.addSecs(3))));
        QCOMPARE(ids(registry->pending()), (QStringList{"r1", "r2", "r3"}));
        QCOMPARE(onServer(), QStringList{"r0"});

        // r2 reached the server before, as when a delivery broke off before
        // the spool let go of it.
        {
            QString why;
            std::unique_ptr<Registry> other =
                Registry::open(where, m_dir->filePath(QStringLiteral("other.sqlite")), &why);
            QVERIFY2(other, qPrintable(why));
            QVERIFY(other->append(sample(QStringLiteral("r2"), imei, T0.addSecs(2))));
        }
        QCOMPARE(registry->deliverPending(), 3);
        QCOMPARE(registry->deliverPending(), 0);
        QVERIFY(registry->pending().isEmpty());
        QCOMPARE(onServer(), (QStringList{"r0", "r2", "r1", "r3"}));

        // A later outage: the first record after the wait delivers the spool
        // before itself.
        QVERIFY(serverStop());
        QVERIFY(registry->append(sample(QStringLiteral("r4"), imei, T0.addSecs(4))));
        QVERIFY(serverStart());
        registry->tick(Registry::RetryInterval);
        QVERIFY(registry->append(sample(QStringLiteral("r5"), imei, T0.addSecs(5))));
        QVERIFY(registry->pending().isEmpty());
        QCOMPARE(onServer(), (QStringList{"r0", "r2", "r1", "r3", "r4", "r5"}));
        QCOMPARE(ids(registry->history({})), (QStringList{"r5", "r4", "r3", "r2", "r1", "r0"}));

        // A read after the wait delivers too, so its list is whole.
        QVERIFY(serverStop());
        QVERIFY(registry->append(sample(QStringLiteral("r6"), imei, T0.addSecs(6))));
        QVERIFY(serverStart());
        registry->tick(Registry::RetryInterval);
        QCOMPARE(ids(registry->history({})).value(0), QStringLiteral("r6"));
        QVERIFY(registry->pending().isEmpty());
        QCOMPARE(onServer().size(), 7);
    }

    void locations_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("problem"); // empty: a location, shown as `location`
        QTest::newRow("password in the URI") << "postgresql://ann:secret@db.example/fleet"
                                             << "must not hold the password";
        QTest::newRow("other scheme") << "mysql://db.example/fleet"
                                      << "postgresql://";
        QTest::newRow("option smuggled in")
            << "postgresql://ann@db.example/fleet?options=-c%20log_statement=all"
            << "does not use: options";
        QTest::newRow("sslmode not libpq's")
            << "postgresql://ann@db.example/fleet?sslmode=require%20host=evil"
            << "sslmode is one of";
        QTest::newRow("two hosts") << "postgresql://ann@db.example/fleet?host=/run/pg"
                                   << "two hosts";
        QTest::newRow("bad port") << "postgresql://ann@/fleet?host=/run/pg&port=99999"
                                  << "port";
        QTest::newRow("path beyond a database") << "postgresql://ann@db.example/a/b"
                                                << "more than";
        QTest::newRow("server") << "postgresql://ann@db.example:5433/fleet?sslmode=require"
                                << "";
        QTest::newRow("socket") << "postgresql://ann@/fleet?host=/run/pg&port=5433"
                                << "";
    }
    void locations()
    {
        QFETCH(QString, location);
        QFETCH(QString, problem);
        QString error;
        const std::optional<RegistryLocation> parsed =
            ParseRegistryLocation(location, QString(), &error);
        if (problem.isEmpty()) {
            QVERIFY2(parsed, qPrintable(error));
            QCOMPARE(parsed->display(), location);
        } else {
            QVERIFY(!parsed);
            QVERIFY2(error.contains(problem), qPrintable(error));
            QVERIFY(!error.contains(QLatin1String("secret")));
            QVERIFY(!Registry::open(location, spoolFile(), &error));
        }
    }

    void ownerOnlyFiles()
    {
        const QString file = m_dir->filePath(QStringLiteral("a/b/registry.sqlite"));
        std::unique_ptr<Registry> registry = openRegistry(file);
        QVERIFY(registry);
        QVERIFY(registry->append(sample(QStringLiteral("x"), QStringLiteral("1"), T0)));
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto ownerOnly = [](const QString &path) {
            return QFile::permissions(path) &
                   (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        };
        QVERIFY((QFile::permissions(file) & owner) == owner);
        for (const QString &path :
             {file, m_dir->filePath(QStringLiteral("a")), m_dir->filePath(QStringLiteral("a/b")),
              file + QStringLiteral("-wal")})
            QVERIFY2(!ownerOnly(path), qPrintable(path));
    }

    void passwordKeptProtected()
    {
        const QString settingsFile = m_dir->filePath(QStringLiteral("tool.conf"));
        RegistrySettings settings(settingsFile, m_dir->filePath(QStringLiteral("registry.key")));
        QVERIFY(settings.setPassword(QStringLiteral("s3cret;=x")));
        QVERIFY(settings.setLocation(QStringLiteral("postgresql://ann@/fleet?host=/run/pg")));
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("s3cret"));
        QVERIFY(text.contains("Password="));
        QCOMPARE(settings.password(), QStringLiteral("s3cret;=x"));
        QCOMPARE(settings.location(), QStringLiteral("postgresql://ann@/fleet?host=/run/pg"));

        // Typed into the file by hand, it is taken as it is.
        QSettings(settingsFile, QSettings::IniFormat)
            .setValue(QStringLiteral("Registry/Password"), QStringLiteral("plain"));
        QCOMPARE(settings.password(), QStringLiteral("plain"));
    }
};

QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
