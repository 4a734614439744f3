/*
 * Runs update checks from UpdateService through a real squid that demands a user name and
 * password, against a local HTTP server playing the update site. One squid, started in
 * initTestCase, serves all data rows; each row makes its own origin server and settings folder. A
 * row saves the proxy settings with one service, lets a second one load them and run the check,
 * then compares three views of it: the requests the origin received, the result shown to the user,
 * and squid's access log. Without squid or its password helper the tests are skipped.
 */
#include "httptestserver.h"

#include "update/updateservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <crypt.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

using namespace tk;

namespace {

// These paths are used both to serve the files and to list the requests expected at the origin, so
// the two cannot drift apart.
const QByteArray ProgramFile = "/downloads/TK-4816/confver.txt";
const QByteArray TerminalFile = "/downloads/TK-4816/4816ver.txt";
const QByteArray GnssFile = "/downloads/TK-4816/gm17csmver.txt";
const QString ProxyUser = QStringLiteral("ivanov");
// Basic authentication splits at the first colon: the second one belongs to
// the password.
const QString ProxyPassword = QStringLiteral("s3cret:x");

// The sbin folders are often not on an ordinary user's PATH, hence the second search. An empty
// result makes initTestCase skip the tests.
QString findSquid()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("squid"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(
        QStringLiteral("squid"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
}

// The helper is not meant to be called by hand and so is not looked for on the PATH; the first
// executable one in these library folders is taken, or an empty string returned.
QString findPasswordHelper()
{
    for (const char *folder : {"/usr/lib/squid", "/usr/lib64/squid", "/usr/libexec/squid"}) {
        const QString helper = QDir(QString::fromLatin1(folder)).filePath("basic_ncsa_auth");
        if (QFileInfo(helper).isExecutable())
            return helper;
    }
    return {};
}

// A password file line with a SHA-512 crypt hash, which the helper checks
// with crypt(3) as well.
QByteArray passwordLine(const QString &user, const QString &password)
{
    // 64 characters, matching bounded(64) below, which gives 0 to 63 and so never picks the
    // terminating null.
    static constexpr char Alphabet[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray salt = "$6$";
    for (int i = 0; i < 16; ++i)
        salt += Alphabet[QRandomGenerator::global()->bounded(64)];
    // crypt_data is large, so it goes on the heap; make_unique also zeroes it, which crypt_r needs
    // before its first use. The returned hash may point into this buffer, so it is copied into the
    // line while the buffer still exists.
    const auto work = std::make_unique<crypt_data>();
    const char *hash = crypt_r(password.toUtf8().constData(), salt.constData(), work.get());
    // Depending on the library, crypt_r reports failure by a null pointer or by a text starting
    // with '*'. Both give an empty line, which start turns into an error.
    if (!hash || hash[0] != '$')
        return {};
    return user.toUtf8() + ':' + hash + '\n';
}

// Listening without a port number lets the system choose a free one. The probe closes on return,
// which frees the port for squid but also for anybody else; start tries again for that case.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The server as a check finds it: an update of each kind for a terminal with
// hardware 11.x, firmware 01.30, module CSM5 01.02.
void serveUpdates(HttpTestServer &server)
{
    server.serve("/", 200, "<html>updates</html>");
    server.serve(ProgramFile, 200, "2.3.0");
    server.serve(TerminalFile, 200, "10:01.20\r\n11:01.31\r\n12:01.40\r\n");
    server.serve(GnssFile, 200, "CSM5:01.03\r\nCSM7:02.00\r\n");
}

} // namespace

// A squid on 127.0.0.1 that lets through only the users of its password file,
// run in the foreground, caching nothing, writing everything into a folder of
// its own.
class SquidProxy
{
public:
    SquidProxy()
    {
        // Squid's messages arrive on its error output. Merged, they are collected in m_output by
        // the handler below, which both the wait for listening and the error texts read.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead,
                         [this] { m_output += m_process.readAll(); });
    }
    // stop runs before the members are destroyed, so late output still finds m_output, and squid
    // is stopped before its folder is removed.
    ~SquidProxy() { stop(); }

    // Empty when squid listens; otherwise what went wrong.
    QString start(const QString &squid, const QString &helper)
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString passwords = m_dir.filePath(QStringLiteral("passwd"));
        QFile file(passwords);
        const QByteArray line = passwordLine(ProxyUser, ProxyPassword);
        if (line.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(line) != line.size())
            return QStringLiteral("cannot write the password file");
        // Closing flushes the line, so that the password file is complete before squid and its
        // helper start.
        file.close();
        const std::optional<QString> runAs = handOverToUnprivilegedUser({m_dir.path(), passwords});
        if (!runAs)
            return QStringLiteral("no unprivileged user for squid to run as");
        // A port picked here may be taken before squid binds it: then try another.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = freePort();
            // Messages of an earlier attempt would otherwise be taken for those of this one.
            m_output.clear();
            if (!writeConfiguration(helper, passwords, *runAs))
                return QStringLiteral("cannot write the configuration");
            // With -N squid stays in the foreground, so the process started here is the one that
            // stop ends; -d 1 sends its messages to the error output as well.
            m_process.start(squid, {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("1"),
                                    QStringLiteral("-f"), configurationPath()});
            if (!m_process.waitForStarted(5000))
                return QStringLiteral("squid did not start: ") + m_process.errorString();
            if (waitUntilListening())
                return {};
            stop();
            // Only a port that could not be opened is worth another attempt. Other failures would
            // repeat, so the loop ends and the collected output is returned.
            if (!m_output.contains("Unable to open HTTP Socket"))
                break;
        }
        return QStringLiteral("squid did not come up:\n") + QString::fromLocal8Bit(m_output);
    }

    // Squid takes a few seconds to shut down, however short its grace time.
    void stop()
    {
        // Lets stop be called again after a failed start, when the destructor comes round to it.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }

    // What squid logged for requests to this origin, one "METHOD URL USER
    // STATUS" each.
    QList<QByteArray> requestsTo(const QString &authority) const
    {
        // The log covers all rows of the test, so lines are picked by the origin's authority. The
        // slash after it keeps port 4000 from matching port 40001. A missing log counts as no
        // requests.
        QFile log(m_dir.filePath(QStringLiteral("access.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QByteArray prefix = "http://" + authority.toLatin1() + '/';
        QList<QByteArray> lines;
        for (const QByteArray &line : log.readAll().split('\n')) {
            // value(1) gives an empty text for the empty piece after the last newline, where an
            // index would be out of range.
            if (line.split(' ').value(1).startsWith(prefix))
                lines.append(line);
        }
        return lines;
    }

private:
    QString configurationPath() const { return m_dir.filePath(QStringLiteral("squid.conf")); }

    bool writeConfiguration(const QString &helper, const QString &passwords, const QString &runAs)
    {
        const QString dir = m_dir.path();
        // Squid takes the first http_access rule that matches, so the allow for users must stand
        // before the deny for all. Caching is off because a cached answer would not reach the
        // origin, whose requests are compared. The fields of logformat give the lines that
        // requestsTo splits and the test compares whole, so their order must stay.
        QStringList lines{
            QStringLiteral("http_port 127.0.0.1:%1").arg(m_port),
            QStringLiteral("visible_hostname localhost"),
            // Nothing of this squid may reach beyond this machine.
            QStringLiteral("dns_nameservers 127.0.0.1"),
            QStringLiteral("pinger_enable off"),
            QStringLiteral("pid_filename none"),
            QStringLiteral("netdb_filename none"),
            QStringLiteral("cache deny all"),
            QStringLiteral("cache_mem 8 MB"),
            QStringLiteral("coredump_dir %1").arg(dir),
            QStringLiteral("cache_log stdio:%1/cache.log").arg(dir),
            QStringLiteral("cache_store_log none"),
            QStringLiteral("logformat requests %rm %ru %un %>Hs"),
            QStringLiteral("access_log stdio:%1/access.log requests").arg(dir),
            QStringLiteral("shutdown_lifetime 0 seconds"),
            QStringLiteral("auth_param basic program %1 %2").arg(helper, passwords),
            QStringLiteral("auth_param basic children 1 startup=1 idle=1"),
            QStringLiteral("auth_param basic realm updates"),
            QStringLiteral("acl users proxy_auth REQUIRED"),
            QStringLiteral("http_access allow users"),
            QStringLiteral("http_access deny all"),
        };
        if (!runAs.isEmpty())
            lines.append(QStringLiteral("cache_effective_user ") + runAs);
        // The file is flushed and closed when this method returns, before start launches squid
        // with it.
        QFile file(configurationPath());
        const QByteArray text = lines.join(u'\n').toUtf8() + '\n';
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // Squid started by root drops to an unprivileged user, which then reads
    // the password file and writes the logs: hand it these paths. Its name,
    // empty when not root, nothing when there is no such user.
    static std::optional<QString> handOverToUnprivilegedUser(const QStringList &paths)
    {
        // An empty name is a success here, unlike nullopt: squid keeps the current user and no
        // ownership changes.
        if (geteuid() != 0)
            return QString();
        for (const char *name : {"proxy", "nobody"}) {
            const passwd *user = getpwnam(name);
            if (!user)
                continue;
            // The temporary folder is open to its owner alone, so without this change the other
            // user could not even enter it. A failed chown gives up at once instead of trying the
            // next name.
            for (const QString &path : paths) {
                if (chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
                    return std::nullopt;
            }
            return QString::fromLatin1(name);
        }
        return std::nullopt;
    }

    // Squid says on its error output when it accepts connections.
    bool waitUntilListening()
    {
        // One limit of 10 seconds for all reads together: each wait gets what remains. The text is
        // searched in the whole output so far, so a message split over two reads is still found. A
        // squid that exits early ends the wait with false.
        const QDeadlineTimer deadline(10000);
        while (!m_output.contains("Accepting HTTP Socket connections")) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    // Chosen anew for each attempt in start; the test writes it into the proxy settings.
    quint16 m_port = 0;
};

class TstUpdateSquid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void checkThroughSquid_data();
    void checkThroughSquid();

private:
    // Stays null when initTestCase skips.
    std::unique_ptr<SquidProxy> m_squid;
};

void TstUpdateSquid::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, so the type has to be known to the meta type
    // system.
    qRegisterMetaType<UpdateResult>();
    const QString squid = findSquid();
    const QString helper = findPasswordHelper();
    if (squid.isEmpty() || helper.isEmpty())
        QSKIP("squid or its basic_ncsa_auth helper is not installed (scripts/test installs it)");
    m_squid = std::make_unique<SquidProxy>();
    const QString error = m_squid->start(squid, helper);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TstUpdateSquid::cleanupTestCase()
{
    // Destroying the proxy stops squid and then removes its folder with the logs.
    m_squid.reset();
}

void TstUpdateSquid::checkThroughSquid_data()
{
    QTest::addColumn<bool>("afterConnecting"); // else the settings window's check button
    QTest::addColumn<bool>("authorization");
    QTest::addColumn<QString>("password");
    // Method and path of each request in order of arrival. An empty list means that squid let
    // nothing through, and selects the checks for a refusal.
    QTest::addColumn<QList<QByteArray>>("originSaw");
    QTest::addColumn<QString>("found"); // the new versions
    QTest::addColumn<QString>("headline");

    const QList<QByteArray> none;
    // The button asks for the program version alone, although the terminal and module are known;
    // the check after connecting asks for all three.
    QTest::newRow("right password, check button")
        << false << true << ProxyPassword << QList<QByteArray>{"HEAD /", "GET " + ProgramFile}
        << "2.3.0"
        << "Доступно обновление!";
    QTest::newRow("right password, after connecting")
        << true << true << ProxyPassword
        << QList<QByteArray>{"HEAD /", "GET " + ProgramFile, "GET " + TerminalFile,
                             "GET " + GnssFile}
        << "2.3.0 01.31 01.03"
        << "Доступно обновление!";
    // Differs from the right password in the case of its last letter, which lies behind the colon.
    QTest::newRow("wrong password") << false << true << "s3cret:X" << none << ""
                                    << "Ошибка обновления!";
    // The right password cut at its colon: it would get through if the part behind the colon were
    // dropped on the way.
    QTest::newRow("wrong password, after connecting") << true << true << "s3cret" << none << ""
                                                      << "Ошибка обновления!";
    // The password is the right one, but with authorisation off it must not be sent; squid then
    // logs "-" as the user.
    QTest::newRow("authorisation off") << false << false << ProxyPassword << none << ""
                                       << "Ошибка обновления!";
}

void TstUpdateSquid::checkThroughSquid()
{
    QFETCH(bool, afterConnecting);
    QFETCH(bool, authorization);
    QFETCH(QString, password);
    QFETCH(QList<QByteArray>, originSaw);
    QFETCH(QString, found);
    QFETCH(QString, headline);
    // One squid serves all rows, so one that ended during an earlier row is noticed here instead
    // of as a puzzling network error.
    QVERIFY(m_squid && m_squid->isRunning());

    HttpTestServer origin;
    serveUpdates(origin);
    QTemporaryDir settingsFolder;
    {
        // The settings window: the proxy and its password are saved.
        UpdateService window(settingsFolder.path());
        UpdateSettings settings;
        settings.UpdateServer = origin.url().toString();
        settings.UseProxy = true;
        settings.IPserverProxy = QStringLiteral("127.000.000.001");
        // Padded to five digits as in the settings window's form: 3128 becomes "03128". The
        // address above is padded too, so the check has to cope with leading zeros in both.
        settings.PortServerProxy = QString::number(m_squid->port()).rightJustified(5, u'0');
        settings.AuthorizationProxy = authorization;
        settings.LoginProxy = ProxyUser;
        settings.ParolProxy = password;
        window.setSettings(settings);
        QVERIFY(window.SaveUpdateSettings());
    }
    // The check itself runs on what the file holds.
    UpdateService service(settingsFolder.path());
    QVERIFY(service.LoadUpdateSettings());
    service.setIdentityTexts(QStringLiteral("11.2"), QStringLiteral("01.30"),
                             QStringLiteral("CSM5 01.02"));
    // The spies must exist before the check starts, or they would miss its signals.
    QSignalSpy shown(&service, &UpdateService::showResult);
    QSignalSpy finished(&service, &UpdateService::checkFinished);
    if (afterConnecting) {
        service.connectionWindowButton();
        service.connectionSucceeded();
        // The delay is counted in ticks, so the loop calls tick itself instead of waiting for a
        // clock. It stops as soon as a check runs, and after DelayedCheckTicks + 2 calls at the
        // latest; then the test below fails.
        for (int i = 0; i <= UpdateService::DelayedCheckTicks + 1 && !service.isChecking(); ++i)
            service.tick();
    } else {
        service.CheckUpdateButtonClick();
    }
    QVERIFY(service.isChecking());
    // Well inside the requests' own time-out: a refusal must end the check,
    // not the clock.
    QVERIFY(finished.wait(10000));
    QVERIFY(!service.isChecking());

    // Order and number count: an extra request fails the row as much as a missing one.
    QCOMPARE(origin.targets(), originSaw);
    QCOMPARE(shown.count(), 1);
    const UpdateResult result = shown.last().at(0).value<UpdateResult>();
    QCOMPARE(UpdateHeadline(result), headline);
    const QStringList versions{result.NewProgramVersion, result.NewTerminalVersion,
                               result.NewGnssVersion};
    // A version that was not found is empty. With the program alone the join gives "2.3.0" and two
    // spaces, which trimming removes; with none it gives an empty text.
    QCOMPARE(versions.join(u' ').trimmed(), found);

    // Squid logs a request once it has answered it, maybe after the client
    // has read the answer.
    const QString authority = origin.authority();
    if (originSaw.isEmpty()) {
        // Squid turned the probe down, after seeing the credentials when
        // there were any; it let nothing through.
        const QByteArray probe = "HEAD http://" + authority.toLatin1() + "/ ";
        const QByteArray refusal =
            probe + (authorization ? ProxyUser.toLatin1() : QByteArray("-")) + " 407";
        QTRY_VERIFY_WITH_TIMEOUT(m_squid->requestsTo(authority).contains(refusal), 5000);
        // No line for this origin may be anything but a refused probe: a failed probe must not be
        // followed by requests for the version files.
        for (const QByteArray &line : m_squid->requestsTo(authority))
            QVERIFY2(line.startsWith(probe) && line.endsWith(" 407"), line.constData());
    } else {
        QList<QByteArray> expected;
        for (const QByteArray &target : originSaw) {
            const QList<QByteArray> parts = target.split(' ');
            expected.append(parts[0] + " http://" + authority.toLatin1() + parts[1] + ' ' +
                            ProxyUser.toLatin1() + " 200");
        }
        // A client may first ask without credentials and be answered 407 before it repeats the
        // request with them, so such lines are left out. The macro below calls this again at each
        // try and thus rereads the log.
        const auto letThrough = [&] {
            QList<QByteArray> lines = m_squid->requestsTo(authority);
            lines.removeIf([](const QByteArray &line) { return line.endsWith(" 407"); });
            return lines;
        };
        QTRY_COMPARE_WITH_TIMEOUT(letThrough(), expected, 5000);
    }
}

QTEST_GUILESS_MAIN(TstUpdateSquid)
#include "tst_updatesquid.moc"
