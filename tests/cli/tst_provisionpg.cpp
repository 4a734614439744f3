// A fleet run recording on the PostgreSQL registry that scripts/test starts,
// and across the server's outage in the middle of the run.
#include "clifixture.h"
#include "registry/registryfixture.h"
#include "support/blockvalue.h"
#include "support/simprocess.h"

#include "common/cp1251.h"

#include <QJsonArray>

namespace {

// --count 3 derives the others from the first.
const QStringList Imeis{"861234050020001", "861234050020002", "861234050020003"};
// No IMEI, date, clock time or backup name here holds these digit runs.
const QStringList Pins{"7979", "9797", "7997"};

// What the tables hold that a secret could have leaked into; the digests and
// ids, hex that may hold any four digits by chance, are left out.
QString serverText(const RawDatabase &raw)
{
    QStringList text;
    for (const char *sql :
         {"SELECT station, tool_version, port, imei, firmware, result, reason, template_name,"
          " backup_path FROM records",
          "SELECT name, before_value, after_value FROM changes"}) {
        for (const QStringList &row : raw.rows(QString::fromLatin1(sql)))
            text << row.join(u'\t');
    }
    return text.join(u'\n');
}

} // namespace

class TstProvisionPg : public CliFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threeRecordedOnServer();
    void acrossServerOutage();

private:
    void startSims(const QStringList &options);
    QStringList provisionArgs(const QStringList &options);
    QByteArray held(int index) const
    {
        return readBytes(QDir(m_sims->statePaths().value(index)).filePath("config.bin"));
    }
    CliRun history(const QStringList &options = {})
    {
        return run(QStringList{"history", "--registry", m_server.location(m_database)} + options);
    }
    // Each terminal holds its own row; the history lists the three verified,
    // the PIN only as changed.
    void checkRecorded();

    TestServer m_server;
    QString m_database;
    bool m_stopped = false;
    std::unique_ptr<SimProcess> m_sims;
};

void TstProvisionPg::init()
{
    if (!m_server.available())
        QSKIP("TK_TEST_PGSOCKET is not set: scripts/test starts a PostgreSQL cluster for this");
    newFolder();
    QString error;
    m_database = m_server.freshDatabase(&error);
    QVERIFY2(!m_database.isEmpty(), qPrintable(error));
    m_sims.reset();
}

void TstProvisionPg::cleanup()
{
    m_sims.reset();
    // A failed outage test must not leave the server down for the rest.
    if (m_stopped)
        m_stopped = !m_server.run(QStringLiteral("start"));
}

void TstProvisionPg::startSims(const QStringList &options)
{
    m_sims = std::make_unique<SimProcess>();
    QVERIFY2(m_sims->start(QStringList{"--count", "3", "--imei", Imeis[0]} + options),
             qPrintable(m_sims->error()));
    QCOMPARE(m_sims->ports().size(), 3);
}

QStringList TstProvisionPg::provisionArgs(const QStringList &options)
{
    QString text = "IMEI;NumberGeoZoneCheckBox1;NameGeoEdit1;PINCodeMaskEdit\r\n";
    for (int i = 0; i < 3; ++i)
        text += QString("%1;1;Автобус %2;%3\r\n").arg(Imeis[i]).arg(417 + i).arg(Pins[i]);
    writeBytes(path("fleet.csv"), tk::ToCp1251(text));
    QStringList args{"provision",      "--registry",  m_server.location(m_database),
                     "--template",     startupFile(), "--values",
                     path("fleet.csv")};
    args += options;
    for (const QString &port : m_sims->ports())
        args << "-p" << port;
    return args;
}

void TstProvisionPg::checkRecorded()
{
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(valueIn(held(i), "NameGeoEdit1"), QString("Автобус %1").arg(417 + i));
        QCOMPARE(valueIn(held(i), "PINCodeMaskEdit"), Pins[i]);
    }
    const CliRun json = history({"--json"});
    QCOMPARE_EXIT(json, 0);
    const QJsonArray records = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(records.size(), 3);
    QStringList imeis;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        QCOMPARE(record.value("result").toString(), "verified");
        imeis << record.value("imei").toString();
        bool pinSeen = false;
        for (const QJsonValue &change : record.value("changes").toArray()) {
            const QJsonObject c = change.toObject();
            if (c.value("name").toString() != "PINCodeMaskEdit")
                continue;
            pinSeen = true;
            QVERIFY(c.value("secret").toBool());
            QCOMPARE(c.value("before").toString(), QString());
            QCOMPARE(c.value("after").toString(), QString());
        }
        QVERIFY(pinSeen);
    }
    imeis.sort();
    QCOMPARE(imeis, Imeis);

    const CliRun text = history();
    QCOMPARE_EXIT(text, 0);
    const RawDatabase raw(QString(), m_server, m_database);
    const QString tables = serverText(raw);
    QVERIFY2(tables.contains(Imeis[0]), qPrintable(tables));
    for (const QString &pin : Pins) {
        QVERIFY2(!text.out.contains(pin), qPrintable(text.out));
        QVERIFY2(!tables.contains(pin), qPrintable(tables));
    }
}

// A Windows-1251 table with ';' over three terminals of one simulator.
void TstProvisionPg::threeRecordedOnServer()
{
    startSims({});
    const CliRun r = run(provisionArgs({}));
    QCOMPARE_EXIT(r, 0);
    for (const QString &pin : Pins)
        QVERIFY(!r.out.contains(pin));
    checkRecorded();
}

// The server stops once the first terminal is recorded: the run still ends
// well, the rest wait in the spool, and the next read after the server is
// back delivers them, each once and oldest first.
void TstProvisionPg::acrossServerOutage()
{
    // Slow lines and one terminal at a time: each write takes a second or more.
    startSims({"--throttle-baud", "38400"});
    QProcess process;
    prepare(process);
    process.setArguments(provisionArgs({"--jobs", "1"}));
    process.start();
    QVERIFY(process.waitForStarted(5000));
    {
        const RawDatabase raw(QString(), m_server, m_database);
        QTRY_VERIFY_WITH_TIMEOUT(
            raw.rows("SELECT COUNT(*) FROM records").value(0).value(0).toInt() >= 1, 30000);
    }
    m_stopped = true;
    QVERIFY(m_server.run(QStringLiteral("stop")));
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    const CliRun pending = history({"--pending", "--json"});
    QCOMPARE_EXIT(pending, 0);
    const QJsonArray spooled = QJsonDocument::fromJson(pending.out.toUtf8()).array();
    QVERIFY2(!spooled.isEmpty() && spooled.size() < 3, qPrintable(pending.out));
    QCOMPARE(spooled.last().toObject().value("imei").toString(), Imeis[2]);
    for (const QString &pin : Pins)
        QVERIFY(!pending.out.contains(pin));
    // With the server away, the plain history says so and fails.
    QCOMPARE_EXIT(history(), 1);

    QVERIFY(m_server.run(QStringLiteral("start")));
    m_stopped = false;
    checkRecorded();
    if (QTest::currentTestFailed())
        return;
    const CliRun after = history({"--pending", "--json"});
    QCOMPARE_EXIT(after, 0);
    QCOMPARE(QJsonDocument::fromJson(after.out.toUtf8()).array().size(), 0);

    // Once each, and delivered in the order written: the order the server
    // added them (seq) is the order of their times.
    const RawDatabase raw(QString(), m_server, m_database);
    QList<QStringList> bySeq = raw.rows("SELECT imei, id FROM records ORDER BY seq");
    const QList<QStringList> byTime = raw.rows("SELECT imei, id FROM records ORDER BY time_ms");
    QCOMPARE(bySeq, byTime);
    QCOMPARE(bySeq.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bySeq[i].value(0), Imeis[i]);
    QCOMPARE(raw.rows("SELECT COUNT(DISTINCT id) FROM records"), QList<QStringList>{{"3"}});
}

QTEST_GUILESS_MAIN(TstProvisionPg)
#include "tst_provisionpg.moc"
