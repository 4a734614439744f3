/*
 * Drives update checks end to end against an HttpTestServer in the same thread, at three levels:
 * UpdateService, UpdateVer for outcomes and timeouts, and RunUpdateCheckCommand. A test sets up
 * routes, starts a check and waits, so that client and server can both run. Then it compares the
 * requests the server logged, the result passed to showResult and the date written to the settings
 * file. ServiceFixture joins a service with a fixed clock to the spies on its signals. The delayed
 * start and the timeouts are reached by calling tick() by hand, so they cost no real time.
 */
#include "httptestserver.h"

#include "update/updatecheckcommand.h"
#include "update/updateperiod.h"
#include "update/updateservice.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

const QByteArray ProgramFile = "/downloads/TK-4816/confver.txt";
const QByteArray TerminalFile = "/downloads/TK-4816/4816ver.txt";
const QByteArray GnssFile = "/downloads/TK-4816/gm17csmver.txt";
// The service clock is fixed to this moment, so the stored last-check date can be compared exactly
// and does not depend on the day the tests run.
const QDateTime Now(QDate(2024, 3, 15), QTime(12, 0));

// The server as the tests find it unless a row says otherwise: an update of
// each kind for a terminal with hardware 11.x, firmware 01.30, module CSM5 01.02.
void serveUpdates(HttpTestServer &server)
{
    server.serve("/", 200, "<html>updates</html>");
    server.serve(ProgramFile, 200, "2.3.0");
    // The neighbouring entries carry other versions, so taking the wrong one shows: hardware 11.2
    // must give 01.31, not 01.20 or 01.40.
    server.serve(TerminalFile, 200, "10:01.20\r\n11:01.31\r\n12:01.40\r\n");
    server.serve(GnssFile, 200, "CSM5:01.03\r\nCSM7:02.00\r\n");
}

// The fixture's terminal finds its own versions here: 01.30 for hardware 11 and 01.02 for CSM5.
// The higher 02.00 belongs to CSM7 and must not count as an update.
void serveNothingNew(HttpTestServer &server)
{
    server.serve("/", 200);
    server.serve(ProgramFile, 200, "2.2.5");
    server.serve(TerminalFile, 200, "10:01.20\r\n11:01.30\r\n");
    server.serve(GnssFile, 200, "CSM5:01.02\r\nCSM7:02.00\r\n");
}

// Reads the file instead of asking the service, which shows that the value was really written. The
// equals sign is part of the match, so a longer key with the same beginning is passed over.
// Neither failure text can be mistaken for a date.
QByteArray settingsFileValue(const QString &path, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    }
    return "<missing>";
}

} // namespace

// A service on a temporary settings folder pointing at a local server, with
// a terminal known to the identity panel.
struct ServiceFixture
{
    // The member order matters: the service needs the folder's path and the spies need the
    // service. Destruction runs the other way, so the folder is removed last.
    QTemporaryDir dir;
    UpdateService service{dir.path()};
    QSignalSpy shown{&service, &UpdateService::showResult};
    QSignalSpy finished{&service, &UpdateService::checkFinished};

    explicit ServiceFixture(const QString &server)
    {
        UpdateSettings settings;
        settings.UpdateServer = server;
        service.setSettings(settings);
        service.SaveUpdateSettings();
        service.setClock([] { return Now; });
        service.setIdentityTexts(QStringLiteral("11.2"), QStringLiteral("01.30"),
                                 QStringLiteral("CSM5 01.02"));
    }

    // A connection: the delayed check starts on the 26th main-timer tick.
    bool connectAndWait()
    {
        service.connectionWindowButton();
        service.connectionSucceeded();
        // 25 ticks must leave the service idle and the next one must start the check. A false
        // result therefore means started too early as well as not started.
        for (int i = 0; i < 25; ++i)
            service.tick();
        if (service.isChecking())
            return false;
        service.tick();
        return service.isChecking();
    }

    // Needs at least one entry in shown, as last() may not be called on an empty list.
    UpdateResult lastShown() const { return shown.last().at(0).value<UpdateResult>(); }
    QByteArray lastCheckDate() const
    {
        return settingsFileValue(service.settingsPath(), "DateTimeLastUpdate");
    }
};

class TstUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<UpdateResult>(); }
    void updateOfEachKindAfterConnecting();
    void resultWindowRules_data();
    void resultWindowRules();
    void redirectsAreFollowed();
    void oversizeFileIsRefused_data();
    void oversizeFileIsRefused();
    void requestTimesOut_data();
    void requestTimesOut();
    void secondCheckIsRefused();
    void withoutServer();
    void cancelledConnectionChecksProgramAtOnce();
    void throughProxy_data();
    void throughProxy();
    void commandLine_data();
    void commandLine();
};

void TstUpdateCheck::updateOfEachKindAfterConnecting()
{
    HttpTestServer server;
    serveUpdates(server);
    ServiceFixture f(server.url().toString());
    QVERIFY(f.connectAndWait());
    QVERIFY(f.finished.wait());

    // The order is fixed: a probe of the root, then one file per kind. The probe is a HEAD
    // request, so the page behind it is not transferred.
    QCOMPARE(server.targets(), (QList<QByteArray>{"HEAD /", "GET " + ProgramFile,
                                                  "GET " + TerminalFile, "GET " + GnssFile}));
    QCOMPARE(f.shown.count(), 1);
    const UpdateResult r = f.lastShown();
    QVERIFY(r.ServerReachable && r.ProgramUpdate && r.TerminalUpdate && r.GnssUpdate);
    QCOMPARE(r.NewProgramVersion, QStringLiteral("2.3.0"));
    QCOMPARE(r.NewTerminalVersion, QStringLiteral("01.31"));
    QCOMPARE(r.NewGnssVersion, QStringLiteral("01.03"));
    const QString base = server.url().toString();
    QCOMPARE(r.ProgramLink.toString(), base + "/downloads/TK-4816/TelarConf.zip");
    // The file names are built from what was found: hardware 11.2 gives rev11, while type digit 5
    // and version 01.03 without its point give p5 and 0103 in the module link.
    QCOMPARE(r.TerminalLink.toString(), base + "/downloads/TK-4816/4816rev11.bin");
    QCOMPARE(r.GnssLink.toString(), base + "/downloads/TK-4816/gm17_p5_CSM_0103.bin");
    QCOMPARE(UpdateHeadline(r), QStringLiteral("Доступно обновление!"));
    QCOMPARE(f.lastCheckDate(), FormatLastCheckTime(Now).toLatin1());
}

// How a check ends: when the result window shows, with what, and whether the
// check counts as done (the last-check date is stored).
void TstUpdateCheck::resultWindowRules_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QByteArray>("missingFile"); // answered 404
    // False means that nothing listens at the address. It stays true for a server that answers 404
    // on its root, though the headline is then the same.
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("nothingNew");
    QTest::addColumn<QString>("headline"); // empty: no window
    QTest::addColumn<bool>("dated");

    QTest::newRow("manual, everything current")
        << true << QByteArray() << true << true << "Обновления отсутствуют!" << true;
    QTest::newRow("automatic, everything current")
        << false << QByteArray() << true << true << "" << true;
    QTest::newRow("automatic, updates")
        << false << QByteArray() << true << false << "Доступно обновление!" << true;
    // The program file is read before this one and holds a newer version, yet no window shows and
    // no date is stored.
    QTest::newRow("404 on one file ends the check")
        << false << TerminalFile << true << false << "" << false;
    QTest::newRow("manual, 404 on the program file")
        << true << ProgramFile << true << false << "" << false;
    QTest::newRow("automatic, server unreachable")
        << false << QByteArray() << false << false << "Ошибка обновления!" << false;
    QTest::newRow("manual, root answers 404")
        << true << QByteArray("/") << true << false << "Ошибка обновления!" << false;
}

void TstUpdateCheck::resultWindowRules()
{
    QFETCH(bool, manual);
    QFETCH(QByteArray, missingFile);
    QFETCH(bool, reachable);
    QFETCH(bool, nothingNew);
    QFETCH(QString, headline);
    QFETCH(bool, dated);

    HttpTestServer server;
    nothingNew ? serveNothingNew(server) : serveUpdates(server);
    // Replaces a route set just above, so it has to come after the serve functions.
    if (!missingFile.isEmpty())
        server.serve(missingFile, 404, "<html>not found</html>");
    // A port where nothing listens: the connection is refused.
    QString address = server.url().toString();
    if (!reachable) {
        // Listening for a moment yields a port that was free. The server closes at the end of this
        // block, before the check connects.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    ServiceFixture f(address);
    if (manual) {
        f.service.CheckUpdateButtonClick();
        QVERIFY(f.service.isChecking());
    } else {
        QVERIFY(f.connectAndWait());
    }
    QVERIFY(f.finished.wait());

    QCOMPARE(f.shown.isEmpty(), headline.isEmpty());
    if (!headline.isEmpty())
        QCOMPARE(UpdateHeadline(f.lastShown()), headline);
    // A failure says which server did not answer.
    if (!f.shown.isEmpty() && !f.lastShown().ServerReachable)
        QVERIFY2(f.lastShown().FailureReason.contains(QUrl(address).toDisplayString()),
                 qPrintable(f.lastShown().FailureReason));
    // Compared as a truth value, so an undated row passes whatever else the lookup returned,
    // including the text for a missing key.
    QCOMPARE(f.lastCheckDate() == FormatLastCheckTime(Now).toLatin1(), dated);
}

void TstUpdateCheck::redirectsAreFollowed()
{
    HttpTestServer server;
    serveUpdates(server);
    server.redirect("/", 302, "/home");
    server.serve("/home", 200);
    server.redirect(ProgramFile, 301, "/mirror/confver.txt");
    server.serve("/mirror/confver.txt", 200, "2.4.1");
    ServiceFixture f(server.url().toString());
    f.service.CheckUpdateButtonClick();
    QVERIFY(f.finished.wait());

    // A redirected request keeps its method, so HEAD is followed by HEAD. Without a connected
    // terminal the button asks for the program file alone, and nothing comes after the fourth
    // request.
    QCOMPARE(server.targets(), (QList<QByteArray>{"HEAD /", "HEAD /home", "GET " + ProgramFile,
                                                  "GET /mirror/confver.txt"}));
    QCOMPARE(f.lastShown().NewProgramVersion, QStringLiteral("2.4.1"));
    // The link is on the configured server whatever the redirect said.
    QCOMPARE(f.lastShown().ProgramLink.path(), QStringLiteral("/downloads/TK-4816/TelarConf.zip"));
}

void TstUpdateCheck::oversizeFileIsRefused_data()
{
    // With a declared length a client can refuse on the header; without one it has to count the
    // bytes as they arrive.
    QTest::addColumn<bool>("sendLength");
    QTest::newRow("declared length") << true;
    QTest::newRow("ended by closing") << false;
}

void TstUpdateCheck::oversizeFileIsRefused()
{
    QFETCH(bool, sendLength);
    HttpTestServer server;
    serveUpdates(server);
    HttpTestServer::Route big;
    // 5 + 65536 = 65541 bytes, which has to stay above MaxVersionFileSize for the two rows to mean
    // anything.
    big.body = "2.3.0" + QByteArray(64 * 1024, ' ');
    big.sendLength = sendLength;
    server.serve(ProgramFile, big);

    UpdateCheckInput input;
    input.server = server.url();
    input.programVersion = QStringLiteral("2.2.5");
    UpdateVer check(input);
    QSignalSpy finished(&check, &UpdateVer::finished);
    check.start();
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().at(0).value<UpdateVer::Outcome>(),
             UpdateVer::Outcome::VersionFileFailed);

    // Just under the limit is still a version file.
    server.serve(ProgramFile, 200, "2.3.0" + QByteArray(UpdateVer::MaxVersionFileSize - 5, '0'));
    UpdateVer again(input);
    QSignalSpy done(&again, &UpdateVer::finished);
    again.start();
    QVERIFY(done.wait());
    QCOMPARE(done.first().at(0).value<UpdateVer::Outcome>(), UpdateVer::Outcome::Completed);
}

void TstUpdateCheck::requestTimesOut_data()
{
    QTest::addColumn<QByteArray>("silentPath");
    QTest::addColumn<UpdateVer::Outcome>("outcome");
    // A silent root means the server counts as unreachable; once the probe has been answered, a
    // silent file fails only as a file.
    QTest::newRow("probe") << QByteArray("/") << UpdateVer::Outcome::ServerUnreachable;
    QTest::newRow("version file") << ProgramFile << UpdateVer::Outcome::VersionFileFailed;
}

void TstUpdateCheck::requestTimesOut()
{
    QFETCH(QByteArray, silentPath);
    QFETCH(UpdateVer::Outcome, outcome);
    HttpTestServer server;
    serveUpdates(server);
    HttpTestServer::Route silent;
    silent.hang = true;
    server.serve(silentPath, silent);

    UpdateCheckInput input;
    input.server = server.url();
    input.programVersion = QStringLiteral("2.2.5");
    UpdateVer check(input);
    // The test supplies the ticks itself below, and the exact count would be off if a running
    // timer added to them.
    check.setTickInterval(0);
    QSignalSpy finished(&check, &UpdateVer::finished);
    check.start();
    // Wait until the silent request has reached the server.
    QTRY_COMPARE(server.requests().size(), silentPath == "/" ? 1 : 2);
    // Counting from 1 sends one tick fewer than the limit: with a limit of 10 that is 9, and the
    // check must still be running. The tick after the loop reaches the limit and must emit
    // finished() before it returns, as no event loop runs in between.
    for (int i = 1; i < check.timeoutTicks(); ++i)
        check.tick();
    QVERIFY(finished.isEmpty());
    check.tick();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).value<UpdateVer::Outcome>(), outcome);
    QVERIFY(!check.isRunning());
}

void TstUpdateCheck::secondCheckIsRefused()
{
    HttpTestServer server;
    serveUpdates(server);
    HttpTestServer::Route silent;
    silent.hang = true;
    server.serve("/", silent);
    ServiceFixture f(server.url().toString());

    f.service.CheckUpdateButtonClick();
    QVERIFY(f.service.isChecking());
    UpdateVer *first = f.service.runningCheck();
    // A direct start returns false while a check runs. The button must leave the same object in
    // place, and comparing the pointers would reveal a replacement.
    QVERIFY(!f.service.StartUpdateCheck());
    f.service.CheckUpdateButtonClick();
    QCOMPARE(f.service.runningCheck(), first);
    QTRY_COMPARE(server.requests().size(), 1);

    // The loop condition reads first once more after the last tick, so the service must not delete
    // the check inside tick().
    for (int i = 0; i < first->timeoutTicks(); ++i)
        first->tick();
    QCOMPARE(f.finished.count(), 1);
    QCOMPARE(f.shown.count(), 1);
    QVERIFY(!f.service.isChecking());
    server.serve("/", 200);
    QVERIFY(f.service.StartUpdateCheck());
    QVERIFY(f.finished.wait());
    QCOMPARE(UpdateHeadline(f.lastShown()), QStringLiteral("Доступно обновление!"));
}

void TstUpdateCheck::withoutServer()
{
    ServiceFixture f(QString{});
    QVERIFY(!f.connectAndWait()); // nothing starts
    QVERIFY(f.shown.isEmpty());

    // The missing setting is reported at once: the window has shown before any event loop could
    // run, and no check was started.
    f.service.CheckUpdateButtonClick();
    QVERIFY(!f.service.isChecking());
    QCOMPARE(f.shown.count(), 1);
    QCOMPARE(UpdateHeadline(f.lastShown()), QStringLiteral("Ошибка обновления!"));
    // It says why, and what to set where.
    const QString reason = f.lastShown().FailureReason;
    QVERIFY2(reason.startsWith(QStringLiteral("Сервер обновлений не задан")), qPrintable(reason));
    QVERIFY2(reason.contains(QLatin1String("UpdateServer")) &&
                 reason.contains(QDir::toNativeSeparators(f.service.settingsPath())),
             qPrintable(reason));
}

void TstUpdateCheck::cancelledConnectionChecksProgramAtOnce()
{
    HttpTestServer server;
    serveUpdates(server);
    ServiceFixture f(server.url().toString());
    f.service.connectionWindowButton();
    f.service.connectionCancelled();
    QVERIFY(f.service.isChecking());
    QVERIFY(f.finished.wait());
    QCOMPARE(server.targets(), (QList<QByteArray>{"HEAD /", "GET " + ProgramFile}));
    QVERIFY(f.lastShown().ProgramUpdate && !f.lastShown().TerminalUpdate);
    // 40 ticks go well past the 26 that start a delayed check, so a cancelled connection must not
    // leave one pending.
    for (int i = 0; i < 40; ++i)
        f.service.tick();
    QVERIFY(!f.service.isChecking());

    // Weekly, checked today, automatic: nothing is due on the next cancel.
    UpdateSettings weekly = f.service.settings();
    // The check above stored Now as its date and the clock has not moved, so none of the seven
    // days have passed.
    weekly.TimeUpdate = Weekly;
    f.service.setSettings(weekly);
    f.service.SaveUpdateSettings();
    f.service.connectionWindowButton();
    f.service.connectionCancelled();
    QVERIFY(!f.service.isChecking());
    QVERIFY(!f.service.UpdateCheckProgram());

    // With automatic checks off a cancel checks nothing.
    weekly.AutoUpdate = false;
    f.service.setSettings(weekly);
    f.service.SaveUpdateSettings();
    f.service.connectionWindowButton();
    f.service.connectionCancelled();
    QVERIFY(!f.service.isChecking());
}

void TstUpdateCheck::throughProxy_data()
{
    QTest::addColumn<bool>("authorization");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("reached");
    // The password contains a colon, which is allowed: in basic authorisation the user name ends
    // at the first one.
    QTest::newRow("right password") << true << "s3cret:x" << true;
    QTest::newRow("wrong password") << true << "guess" << false;
    QTest::newRow("no authorisation given") << false << "" << false;
}

void TstUpdateCheck::throughProxy()
{
    QFETCH(bool, authorization);
    QFETCH(QString, password);
    QFETCH(bool, reached);

    // origin is declared first and so destroyed last, as proxy holds a plain pointer to it.
    HttpTestServer origin;
    serveUpdates(origin);
    HttpTestServer proxy;
    proxy.actAsProxyFor(&origin, "ivanov", "s3cret:x");

    ServiceFixture f(origin.url().toString());
    UpdateSettings settings = f.service.settings();
    settings.UseProxy = true;
    // Address and port are padded with zeros, so port 8080 is entered as 08080. Both must be read
    // back as decimal numbers.
    settings.IPserverProxy = QStringLiteral("127.000.000.001");
    settings.PortServerProxy = QString::number(proxy.port()).rightJustified(5, u'0');
    settings.AuthorizationProxy = authorization;
    settings.LoginProxy = QStringLiteral("ivanov");
    settings.ParolProxy = password;
    f.service.setSettings(settings);

    f.service.CheckUpdateButtonClick();
    QVERIFY(f.finished.wait());
    QVERIFY(origin.requests().isEmpty()); // everything went through the proxy
    QVERIFY(!proxy.requests().isEmpty());
    const QByteArray absolute = "http://" + origin.authority().toLatin1();
    // A request to a proxy names the whole URL, not just the path. The first and last targets are
    // compared rather than the full list, since a 407 can make the client repeat a request.
    QCOMPARE(proxy.requests().first().target, absolute + "/");
    QCOMPARE(f.shown.count(), 1);
    QCOMPARE(f.lastShown().ServerReachable, reached);
    QCOMPARE(f.lastShown().ProgramUpdate, reached);
    if (reached)
        QCOMPARE(proxy.requests().last().target, absolute + ProgramFile);
}

void TstUpdateCheck::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("nothingNew");
    // 0 means the check ran, with or without updates, 1 that the server was not reached, and 2
    // that the arguments cannot be used.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // %1: the server
    QTest::addColumn<QString>("errors");

    const QStringList all{"--program-version", "2.2.5", "--terminal-version", "01.30",
                          "--hardware",        "11.2",  "--gnss-version",     "CSM5 01.02"};
    // Each update is one line with kind, version and link separated by tabs. A kind without an
    // update gets no line, so a current installation prints nothing.
    QTest::newRow("an update of each kind")
        << all << false << 0
        << "program\t2.3.0\t%1/downloads/TK-4816/TelarConf.zip\n"
           "terminal\t01.31\t%1/downloads/TK-4816/4816rev11.bin\n"
           "gnss\t01.03\t%1/downloads/TK-4816/gm17_p5_CSM_0103.bin\n"
        << "";
    QTest::newRow("everything current") << all << true << 0 << ""
                                        << "";
    QTest::newRow("only the module") << QStringList{"--gnss-version", "CSM5 01.02"} << false << 0
                                     << "gnss\t01.03\t%1/downloads/TK-4816/gm17_p5_CSM_0103.bin\n"
                                     << "";
    // Nothing is expected to listen on port 1, so the proxy connection fails. The expected text
    // lacks a final line end, which makes commandLine() treat it as a beginning.
    QTest::newRow("server not reached")
        << (all + QStringList{"--proxy", "127.0.0.1:1"}) << false << 1 << ""
        << "Ошибка обновления!\nСервер обновлений %1 не ответил: ";
    QTest::newRow("terminal without hardware")
        << QStringList{"--terminal-version", "01.30"} << false << 2 << ""
        << "update-check: --terminal-version and --hardware go together\n";
    QTest::newRow("nothing asked") << QStringList{} << false << 2 << ""
                                   << "update-check: nothing to compare\n";
}

void TstUpdateCheck::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, nothingNew);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    HttpTestServer server;
    nothingNew ? serveNothingNew(server) : serveUpdates(server);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const QStringList withServer = QStringList{"--server", server.url().toString()} + arguments;
    // The server lives in this thread, so the command has to process events before it returns its
    // exit code.
    QCOMPARE(RunUpdateCheckCommand(withServer, outStream, errStream), exitCode);
    // One arg() call fills each %1 in the text, so a single URL serves three lines. Empty output
    // is left alone because arg() warns when it finds no marker.
    QCOMPARE(out, output.isEmpty() ? output : output.arg(server.url().toString()));
    // A failure's reason ends in the network's own words.
    const QString wanted =
        errors.contains(u'%') ? errors.arg(server.url().toDisplayString()) : errors;
    if (wanted.isEmpty() || wanted.endsWith(u'\n'))
        QCOMPARE(err, wanted);
    else
        QVERIFY2(err.startsWith(wanted) && err.endsWith(u'\n'), qPrintable(err));
}

// Sockets need an application object and its event loop but no display, and results arrive here as
// signals.
QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
