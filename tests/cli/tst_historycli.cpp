/*
 * Checks the tool's `history` command, which lists configuration records from a registry, against
 * records whose contents are fixed in the code. `fill` writes two records straight into an SQLite
 * registry through the `Registry` class and can leave others in the spool of a PostgreSQL server
 * that can't be reached. The tool then runs as its own process, and its text or JSON output is
 * compared with the expected lines or objects. The spool's file name is derived from the server's
 * location, so test and tool must use the same location to meet at the same file.
 */
#include "clifixture.h"

#include "registry/registry.h"

#include <QJsonArray>
#include <QSettings>

using namespace tk;

namespace {

// The quarter second is deliberate test data: the text listing shows whole seconds, while JSON
// must keep the `.250`.
const QDateTime T0 =
    QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00.250Z"), Qt::ISODateWithMs);

// Sets the optional members too, and its three changes cover a plain value, a secret one, and a
// value with a tab that is replaced by an empty one.
RegistryRecord first()
{
    RegistryRecord r;
    r.id = QStringLiteral("0b6f3c1e-0000-4000-8000-000000000001");
    r.time = T0;
    r.station = QStringLiteral("ivanov@bench");
    r.toolVersion = QStringLiteral("2.2.5");
    r.port = QStringLiteral("/dev/ttyACM0");
    r.imei = QStringLiteral("111");
    r.firmware = QStringLiteral("4.12");
    r.result = RegistryRecord::Result::WrittenNotVerified;
    r.reason = QStringLiteral("нет ответа");
    r.templateName = QStringLiteral("fleet.cfg");
    r.templateHash = QString(64, u'a');
    r.targetHash = QString(64, u'b');
    r.crcBefore = 0x1234;
    r.crcAfter = 0xbeef;
    r.backupPath = QStringLiteral("/b/111.cfg");
    r.changes = {
        {QStringLiteral("APNEdit"), QStringLiteral("internet"), QStringLiteral("m2m"), false},
        {QStringLiteral("SIMPinEdit"), QStringLiteral("1234"), QStringLiteral("5678"), true},
        {QStringLiteral("ServerEdit"), QStringLiteral("a\tb"), QString(), false}};
    return r;
}

// One hour later than `first`, so it leads in a newest-first listing. The members left unset, such
// as the template and the backup path, are what the listing prints as "-", and having no changes
// gives the count 0.
RegistryRecord second()
{
    RegistryRecord r;
    r.id = QStringLiteral("0b6f3c1e-0000-4000-8000-000000000002");
    r.time = T0.addSecs(3600);
    r.station = QStringLiteral("petrov@pc");
    r.port = QStringLiteral("/dev/ttyUSB1");
    r.imei = QStringLiteral("222");
    r.result = RegistryRecord::Result::Verified;
    return r;
}

// Begins with the tab after the time, because each test puts the time in front for its own zone.
// The tab inside the ServerEdit value must come out as a backslash and a "t", or it would look
// like a column break. The secret PIN shows just that it changed.
const QString FirstLines =
    QStringLiteral("\t111\t/dev/ttyACM0\twritten-not-verified\tfleet.cfg\tivanov@bench\t3\t"
                   "/b/111.cfg\n"
                   "    APNEdit: internet -> m2m\n"
                   "    SIMPinEdit: changed\n"
                   "    ServerEdit: a\\tb -> \n");
const QString SecondLines = QStringLiteral("\t222\t/dev/ttyUSB1\tverified\t-\tpetrov@pc\t0\t-\n");

} // namespace

// A private slot ending in `_data` supplies the rows for the test it is named after; the helpers
// above the slots are ordinary members that QTest doesn't run.
class TstHistoryCli : public CliFixture
{
    Q_OBJECT

    QString registryFile() const { return path(QStringLiteral("registry.sqlite")); }
    // The server that is never there, and its spool in the tool's data folder.
    QString downLocation() const
    {
        // A host that starts with a slash is taken by PostgreSQL's client library as a folder
        // holding a Unix socket. Nothing creates `nosocket` in the test folder, so connecting
        // fails without touching the network.
        return QStringLiteral("postgresql://nobody@/none?host=") + path(QStringLiteral("nosocket"));
    }
    QString spoolFile() const
    {
        // Dereferenced below without a check, so `downLocation` must stay a location that the
        // parser accepts.
        const std::optional<RegistryLocation> down =
            ParseRegistryLocation(downLocation(), QString(), nullptr);
        return path(QStringLiteral("data/TK-4816/")) + Registry::spoolFileName(*down);
    }

    // The two records in the registry file, and `waiting` in the spool the
    // tool finds in its data folder.
    void fill(const QList<RegistryRecord> &waiting = {})
    {
        // Both registries are closed when this function returns, before the tool opens the same
        // files. A failed QVERIFY in here leaves only `fill`: the failure is recorded, but the
        // calling test carries on.
        QString error;
        std::unique_ptr<Registry> registry = Registry::open(registryFile(), spoolFile(), &error);
        QVERIFY2(registry, qPrintable(error));
        // Appended oldest first, the reverse of the order in which the listing must show them.
        QVERIFY(registry->append(first()));
        QVERIFY(registry->append(second()));
        if (waiting.isEmpty())
            return;
        // An unreachable server sends them to the spool.
        std::unique_ptr<Registry> down = Registry::open(downLocation(), spoolFile(), &error);
        QVERIFY2(down, qPrintable(error));
        // The append has to report success even though the server is down, since the record is
        // kept in the spool.
        for (const RegistryRecord &r : waiting)
            QVERIFY(down->append(r));
    }

private slots:
    // Runs before each test and each data row, so `fill` starts without records from an earlier
    // one.
    void init() { newFolder(); }

    void lines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("out");
        const QString both = QStringLiteral("2026-12-16 11:00:00") + SecondLines +
                             QStringLiteral("2026-12-16 10:00:00") + FirstLines;
        QTest::newRow("all, newest first") << QStringList() << "UTC" << both;
        // Yekaterinburg is five hours ahead of UTC, so 11:00 and 10:00 are shown as 16:00 and
        // 15:00.
        QTest::newRow("local time") << QStringList() << "Asia/Yekaterinburg"
                                    << QStringLiteral("2026-12-16 16:00:00") + SecondLines +
                                           QStringLiteral("2026-12-16 15:00:00") + FirstLines;
        QTest::newRow("imei") << QStringList{"--imei", "111"} << "UTC"
                              << QStringLiteral("2026-12-16 10:00:00") + FirstLines;
        // Finding nothing is no error: `lines` expects exit code 0 and empty output here.
        QTest::newRow("unknown imei") << QStringList{"--imei", "333"} << "UTC" << QString();
        QTest::newRow("since a day") << QStringList{"--since", "2026-12-16"} << "UTC" << both;
        QTest::newRow("since the next day")
            << QStringList{"--since", "2026-12-17"} << "UTC" << QString();
        // 10:30 UTC lies between the two records. Were the "Z" ignored, 10:30 local time would be
        // 05:30 UTC and both records would be listed.
        QTest::newRow("since a UTC time")
            << QStringList{"--since", "2026-12-16T10:30:00Z"} << "Asia/Yekaterinburg"
            << QStringLiteral("2026-12-16 16:00:00") + SecondLines;
        // 15:00:01 local time is 10:00:01 UTC, three quarters of a second after the first record,
        // which therefore drops out. Read as UTC it would exclude the second record as well.
        QTest::newRow("since a local time")
            << QStringList{"--since", "2026-12-16 15:00:01"} << "Asia/Yekaterinburg"
            << QStringLiteral("2026-12-16 16:00:00") + SecondLines;
    }
    void lines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, zone);
        QFETCH(QString, out);
        fill();
        // TZ is set for the tool's process, so the zone of the machine running the tests doesn't
        // affect the result.
        const CliRun result = run(QStringList{"history", "--registry", registryFile()} + arguments,
                                  {QStringLiteral("TZ=") + zone});
        QCOMPARE_EXIT(result, 0);
        QCOMPARE(result.out, out);
    }

    void json()
    {
        fill();
        const CliRun result = run({"history", "--registry", registryFile(), "--json"});
        QCOMPARE_EXIT(result, 0);
        const QJsonArray records = QJsonDocument::fromJson(result.rawOut).array();
        QCOMPARE(records.size(), 2);
        // The newest record comes first, as in the text listing. It is identified by id alone; the
        // record with all its members set is compared in full below.
        QCOMPARE(records[0].toObject().value("id").toString(), second().id);
        const QJsonObject r = records[1].toObject();
        // The CRCs are expected as JSON numbers, 0x1234 being 4660, and the time in UTC with
        // milliseconds. For the secret change the name and the flag remain, but both values must
        // be empty although the record was given "1234" and "5678".
        const QJsonObject want{
            {"id", first().id},
            {"time", "2026-12-16T10:00:00.250Z"},
            {"station", "ivanov@bench"},
            {"tool_version", "2.2.5"},
            {"port", "/dev/ttyACM0"},
            {"imei", "111"},
            {"firmware", "4.12"},
            {"result", "written-not-verified"},
            {"reason", "нет ответа"},
            {"template_name", "fleet.cfg"},
            {"template_hash", QString(64, u'a')},
            {"target_hash", QString(64, u'b')},
            {"crc_before", 0x1234},
            {"crc_after", 0xbeef},
            {"backup_path", "/b/111.cfg"},
            {"changes",
             QJsonArray{
                 QJsonObject{{"name", "APNEdit"},
                             {"before", "internet"},
                             {"after", "m2m"},
                             {"secret", false}},
                 QJsonObject{
                     {"name", "SIMPinEdit"}, {"before", ""}, {"after", ""}, {"secret", true}},
                 QJsonObject{
                     {"name", "ServerEdit"}, {"before", "a\tb"}, {"after", ""}, {"secret", false}},
             }},
        };
        QCOMPARE(r, want);
    }

    // The server's spool is listed on its own, oldest first; the records wait
    // for that server, and another registry neither lists nor takes them.
    void pending()
    {
        // The copies get ids of their own, so the spooled records can be told from the two in the
        // registry file.
        RegistryRecord late = second();
        late.id = QStringLiteral("late");
        late.time = T0.addSecs(7200);
        RegistryRecord early = first();
        early.id = QStringLiteral("early");
        fill({early, late});
        const CliRun waiting =
            run({"history", "--registry", downLocation(), "--pending", "--json"});
        QCOMPARE_EXIT(waiting, 0);
        const QJsonArray records = QJsonDocument::fromJson(waiting.rawOut).array();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].toObject().value("id").toString(), QStringLiteral("early"));
        QCOMPARE(records[1].toObject().value("id").toString(), QStringLiteral("late"));
        const CliRun one =
            run({"history", "--registry", downLocation(), "--pending", "--imei", "222"});
        QCOMPARE_EXIT(one, 0);
        // `late` comes from `second` and has no changes, so it takes a single line. `early` has
        // IMEI 111 and would add four lines, one for the record and three for its changes.
        QCOMPARE(one.out.count(u'\n'), 1);
        // This run works with the SQLite registry while the server's records are waiting; it must
        // show just its own two, newest first.
        const CliRun other = run({"history", "--registry", registryFile(), "--json"});
        QCOMPARE_EXIT(other, 0);
        const QJsonArray held = QJsonDocument::fromJson(other.rawOut).array();
        QCOMPARE(held.size(), 2);
        QCOMPARE(held[0].toObject().value("id").toString(), second().id);
        QCOMPARE(held[1].toObject().value("id").toString(), first().id);
        QCOMPARE(run({"history", "--registry", registryFile(), "--pending"}).out, QString());
        // Asked once more after the runs above, to show that neither listing the spool nor using
        // another registry has removed anything from it.
        const CliRun still = run({"history", "--registry", downLocation(), "--pending", "--json"});
        QCOMPARE(QJsonDocument::fromJson(still.rawOut).array().size(), 2);
    }

    // Without --registry the tool's setting names it.
    void locationFromSettings()
    {
        fill();
        QSettings settings(path(QStringLiteral("config/TK-4816/tk4816-configurator.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Registry/Location"), registryFile());
        // Writes the file to disk now. The settings object is still alive when the tool starts,
        // and the tool can see only what has been written.
        settings.sync();
        const CliRun result = run({"history", "--imei", "222"}, {"TZ=UTC"});
        QCOMPARE_EXIT(result, 0);
        QCOMPARE(result.out, QStringLiteral("2026-12-16 11:00:00") + SecondLines);
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a date") << QStringList{"--since", "16.12.2026"} << 2 << "--since";
        // Correctly formed but not in the calendar, so checking the pattern alone wouldn't be
        // enough to refuse it.
        QTest::newRow("no such day") << QStringList{"--since", "2026-02-30"} << 2 << "--since";
        QTest::newRow("malformed location")
            << QStringList{"--registry", "mysql://db/fleet"} << 2 << "postgresql://";
        // Differs from the next row in carrying a password. Exit code 2 instead of 1 shows that
        // the location itself is refused, not the connection.
        QTest::newRow("password in the location")
            << QStringList{"--registry", "postgresql://ann:pw@/fleet?host=/nonexistent"} << 2
            << "password";
        // The arguments are valid and the failure comes from connecting, hence 1 where the other
        // rows expect 2.
        QTest::newRow("unreachable server")
            << QStringList{"--registry", "postgresql://ann@/fleet?host=/nonexistent"} << 1
            << "cannot be reached";
        QTest::newRow("unknown option") << QStringList{"--port", "x"} << 2 << "port";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliRun result = run(QStringList{"history"} + arguments);
        QCOMPARE_EXIT(result, exitCode);
        // Just a telling part of the message is compared, so its wording may change around it.
        // Stdout must stay empty on every refusal.
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstHistoryCli)
#include "tst_historycli.moc"
