// Backups of what terminals held before a write: one folder per terminal,
// the newest kept.
#include "config/configbackups.h"
#include "config/configblock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

class TstConfigBackups : public QObject
{
    Q_OBJECT
private slots:
    void namedByTerminalAndTime();
    void newestKept();
    void foldersOfOtherTerminalsApart();
};

void TstConfigBackups::namedByTerminalAndTime()
{
    QTemporaryDir root;
    ConfigBackups backups(root.path());
    const QByteArray block(ConfigBlock::Size, 'a');
    QString error;
    const QString path =
        backups.save(QStringLiteral("861234050012346"), block,
                     QDateTime(QDate(2026, 12, 16), QTime(6, 5, 7, 89), Qt::UTC), &error);
    QCOMPARE(path, root.filePath("861234050012346/861234050012346-20261216-060507-089.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), block);
    QCOMPARE(backups.latest(QStringLiteral("861234050012346")), path);
}

void TstConfigBackups::newestKept()
{
    QTemporaryDir root;
    ConfigBackups backups(root.path());
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    QStringList saved;
    for (int i = 0; i < ConfigBackups::KeptPerTerminal + 2; ++i) {
        const QByteArray block(ConfigBlock::Size, char('a' + i));
        saved << backups.save(QStringLiteral("1"), block, start.addSecs(i * 3600), nullptr);
    }
    QCOMPARE(backups.list(QStringLiteral("1")), saved.mid(2));
    QVERIFY(!QFile::exists(saved.at(0)) && !QFile::exists(saved.at(1)));
    QCOMPARE(backups.latest(QStringLiteral("1")), saved.last());
}

// A terminal without an IMEI, or with text that is no IMEI, never names a
// path of its own.
void TstConfigBackups::foldersOfOtherTerminalsApart()
{
    QTemporaryDir root;
    ConfigBackups backups(root.path());
    const QByteArray block(ConfigBlock::Size, 'x');
    const QDateTime when(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    backups.save(QStringLiteral("111"), block, when, nullptr);
    const QString odd = backups.save(QStringLiteral("../../etc"), block, when, nullptr);
    QVERIFY(odd.startsWith(root.filePath("no-imei/")));
    QCOMPARE(backups.list(QStringLiteral("111")).size(), 1);
    QCOMPARE(backups.latest(QStringLiteral("222")), QString());
}

QTEST_GUILESS_MAIN(TstConfigBackups)
#include "tst_configbackups.moc"
