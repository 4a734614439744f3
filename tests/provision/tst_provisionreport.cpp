// The fleet run's report: one line per terminal that a spreadsheet reads
// back, and never a secret's value.
#include "provision/provisionreport.h"

#include <QJsonObject>
#include <QTest>

using namespace tk;

class TstProvisionReport : public QObject
{
    Q_OBJECT
private slots:
    void csvQuotesWhatNeedsIt();
    void secretsAreNamedOnly();
};

namespace {

// Chosen to strain both outputs: the reason contains commas, the backup path contains quotes, and
// the second change is marked secret by its last field.
JobReport sample()
{
    JobReport r;
    r.port = "/dev/ttyACM0";
    r.imei = "861234050012346";
    r.result = JobReport::Result::Failed;
    r.reason = "Терминал хранит не ту конфигурацию, что записана. Отличаются: A, B";
    r.changes = {{"OdometrEdit", "3600", "1200", false}, {"PINCodeMaskEdit", "0000", "7391", true}};
    r.backupPath = "/data/861234050012346/\"odd\".cfg";
    r.elapsedMs = 1250;
    return r;
}

} // namespace

void TstProvisionReport::csvQuotesWhatNeedsIt()
{
    // Every line ends in CR LF, the last one too, so splitting gives the header, one row and an
    // empty string.
    const QStringList lines = QString::fromUtf8(ReportCsv({sample()})).split("\r\n");
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "port,imei,result,reason,changed,backup,seconds");
    // The reason is quoted for its commas, and the path's own quotes are doubled inside quotes.
    // The changed names are joined by spaces, so they need no quoting, and 1250 ms is shown as 1.3
    // seconds.
    QCOMPARE(lines[1], "/dev/ttyACM0,861234050012346,failed,"
                       "\"Терминал хранит не ту конфигурацию, что записана. Отличаются: A, B\","
                       "OdometrEdit PINCodeMaskEdit,\"/data/861234050012346/\"\"odd\"\".cfg\",1.3");
    QCOMPARE(lines[2], QString());
}

void TstProvisionReport::secretsAreNamedOnly()
{
    const JobReport r = sample();
    QVERIFY(!ReportCsv({r}).contains("7391"));
    const QJsonObject object = ReportJson({r}).at(0).toObject();
    const QJsonArray changes = object.value("changes").toArray();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0].toObject().value("after").toString(), "1200");
    QCOMPARE(changes[1].toObject().value("secret").toBool(), true);
    // For a secret, JSON leaves both value keys out, so a reader can tell it from a setting whose
    // value is empty.
    QVERIFY(!changes[1].toObject().contains("before"));
    QVERIFY(!changes[1].toObject().contains("after"));
    QCOMPARE(ChangeLine(r.changes[0]), "OdometrEdit\t3600\t1200");
    // The line for one change keeps its three tab-separated columns and masks the old value as
    // well as the new.
    QCOMPARE(ChangeLine(r.changes[1]), "PINCodeMaskEdit\t***\t***");
}

QTEST_GUILESS_MAIN(TstProvisionReport)
#include "tst_provisionreport.moc"
