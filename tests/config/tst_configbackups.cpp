// Backups of what terminals held before a write: one folder per terminal,
// the newest kept.
#include "config/configbackups.h"
#include "config/configblock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace tk;

class TstConfigBackups : public QObject
{
    Q_OBJECT
private slots:
    void namedByTerminalAndTime();
    void newestKept();
    void foldersOfOtherTerminalsApart();
    void forTheUserAlone_data();
    void forTheUserAlone();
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

#ifdef Q_OS_UNIX
namespace {

// In octal, as ls and chmod show it.
QString modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 07777, 8);
}

// A umask that takes nothing away, so that only what the code sets counts.
class OpenUmask
{
public:
    OpenUmask()
        : m_old(::umask(0))
    {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace
#endif

// The backup holds the SIM PIN and passwords. `before` are folders that
// exist already, with their modes: the backups root and the terminal's folder
// are ours and get tightened; what lies above the root is left as it is,
// unless the backups made it.
void TstConfigBackups::forTheUserAlone_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QList<int>>("modesBefore");
    QTest::addColumn<int>("aboveRoot");
    QTest::newRow("all made anew") << QStringList{"home"} << QList<int>{0755} << 0700;
    QTest::newRow("ours from before, looser")
        << QStringList{"home", "home/data", "home/data/backups", "home/data/backups/111"}
        << QList<int>{0755, 0755, 0777, 0775} << 0755;
    QTest::newRow("ours from before, already tight")
        << QStringList{"home", "home/data", "home/data/backups", "home/data/backups/111"}
        << QList<int>{0755, 0711, 0700, 0700} << 0711;
}

void TstConfigBackups::forTheUserAlone()
{
#ifndef Q_OS_UNIX
    QSKIP("modes are Unix ones");
#else
    QFETCH(QStringList, before);
    QFETCH(QList<int>, modesBefore);
    QFETCH(int, aboveRoot);
    QTemporaryDir top;
    const OpenUmask noUmask;
    for (int i = 0; i < before.size(); ++i) {
        const QByteArray path = QFile::encodeName(top.filePath(before.at(i)));
        QVERIFY(::mkdir(path.constData(), 0700) == 0);
        QVERIFY(::chmod(path.constData(), mode_t(modesBefore.at(i))) == 0);
    }
    ConfigBackups backups(top.filePath("home/data/backups"));
    const QByteArray block(ConfigBlock::Size, 's');
    const QDateTime when(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    QString error;
    const QString first = backups.save(QStringLiteral("111"), block, when, &error);
    QVERIFY2(!first.isEmpty(), qPrintable(error));
    // A second one goes into the folders that are there now.
    const QString second = backups.save(QStringLiteral("111"), block, when, &error);
    QVERIFY2(!second.isEmpty(), qPrintable(error));
    QVERIFY(first != second);

    QCOMPARE(modeOf(first), QStringLiteral("600"));
    QCOMPARE(modeOf(second), QStringLiteral("600"));
    QCOMPARE(modeOf(top.filePath("home/data/backups")), QStringLiteral("700"));
    QCOMPARE(modeOf(top.filePath("home/data/backups/111")), QStringLiteral("700"));
    QCOMPARE(modeOf(top.filePath("home/data")), QString::number(aboveRoot, 8));
    QCOMPARE(modeOf(top.filePath("home")), QStringLiteral("755"));
    QFile file(second);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), block);
#endif
}

QTEST_GUILESS_MAIN(TstConfigBackups)
#include "tst_configbackups.moc"
