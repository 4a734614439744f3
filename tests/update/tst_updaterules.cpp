/*
 * Checks the update rules as plain functions, without a server: what counts as a version file,
 * which list entry fits the hardware or module, when a version is newer, when a check is due, and
 * how server and proxy settings are read. Each _data function fills a table, and the function it
 * is named after runs once per row. A list goes through acceptance, then a scan, then the building
 * of a link. The tables record these stages separately, because a text can be accepted and still
 * bring no update.
 */
#include "update/proxysettings.h"
#include "update/updateperiod.h"
#include "update/versionrules.h"

#include <QTest>

using namespace tk;

namespace {

const QUrl Server(QStringLiteral("http://updates.test:8080"));
const QString ExampleList = QStringLiteral("10:01.20\r\n11:01.31\r\n12:01.40\r\n");

// n entries "NN:01.MM", numbered from 10, with versions 01.00 upwards.
QString longTerminalList(int entries)
{
    // Entry i has hardware 10 + i and version 01 with i in two digits, so index 30 holds 40:01.30.
    // The rows about the scan limit rely on this tie between position and content.
    QString list;
    for (int i = 0; i < entries; ++i)
        list += QStringLiteral("%1:01.%2\r\n").arg(10 + i).arg(i, 2, 10, QLatin1Char('0'));
    return list;
}

// Filler of type CSM1, which no row asks for. The modulo keeps the version at two digits: after
// 02.99 comes 02.00 again.
QString longGnssList(int entries)
{
    QString list;
    for (int i = 0; i < entries; ++i)
        list += QStringLiteral("CSM1:02.%1\r\n").arg(i % 100, 2, 10, QLatin1Char('0'));
    return list;
}

} // namespace

class TstUpdateRules : public QObject
{
    Q_OBJECT
private slots:
    void programVersionFile_data();
    void programVersionFile();
    void terminalList_data();
    void terminalList();
    void gnssList_data();
    void gnssList();
    void versionTexts_data();
    void versionTexts();
    void dueDate_data();
    void dueDate();
    void serverAddress_data();
    void serverAddress();
    void proxyFields_data();
    void proxyFields();
    void proxyConfiguration();
};

void TstUpdateRules::programVersionFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("newer"); // than 2.2.5
    QTest::newRow("newer minor") << "2.3.0" << true << true;
    QTest::newRow("same") << "2.2.5" << true << false;
    // Five characters are long enough, but two points are required and there is one.
    QTest::newRow("one point only") << "12.20" << false << false;
    QTest::newRow("under five characters") << "2.2" << false << false;
    // The parts are compared as numbers: 10 is above 5, while a text comparison would put 2.2.10
    // before 2.2.5.
    QTest::newRow("numbers, not text: 2.2.10") << "2.2.10" << true << true;
    // The first number that differs decides, so the zeros after the 3 do not matter.
    QTest::newRow("newer major, lower rest") << "3.0.0" << true << true;
    QTest::newRow("older") << "1.9.9" << true << false;
    QTest::newRow("older release") << "2.2.4" << true << false;
    QTest::newRow("line end after the version") << "2.3.0\r\n" << true << true;
    QTest::newRow("letter") << "2.3.a" << false << false;
    QTest::newRow("blank inside") << "2.3. 1" << false << false;
    QTest::newRow("three points") << "2.3.0.1" << false << false;
    // Acceptance goes by length, characters and the count of points, and this text meets all
    // three. Its middle number is empty, so there is no version to compare and no update is
    // offered.
    QTest::newRow("empty number is no version") << "2..30" << true << false;
    // This passes acceptance as well. A number too large to hold must not turn into some other
    // value and count as newer.
    QTest::newRow("number beyond 32 bits") << "99999999999.0.0" << true << false;
    QTest::newRow("html error page") << "<html>2.3.0</html>" << false << false;
}

void TstUpdateRules::programVersionFile()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(bool, newer);
    const QString text = ProgramVersionFileText(file);
    QCOMPARE(AcceptProgramVersionFile(text), accepted);
    // A refused text is not compared at all, so its newer column must be false. The other side is
    // the program's own version: once that is raised, rows such as 2.3.0 need new numbers.
    QCOMPARE(accepted && ProgramUpdateAvailable(text, ProgramVersionText()), newer);
}

void TstUpdateRules::terminalList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("accepted");
    // Tells whether the list has an entry for the hardware, whatever its version. newVersion then
    // holds that entry's version even when it brings no update.
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("linkPath"); // empty: no update

    // The part of 11.2 before the point selects the entry 11:01.31. Then 31 is above 30, so there
    // is an update, and the link is built from the 11.
    QTest::newRow("middle entry newer") << ExampleList << "11.2"
                                        << "01.30" << true << true << "01.31"
                                        << "/downloads/TK-4816/4816rev11.bin";
    QTest::newRow("middle entry current") << ExampleList << "11.2"
                                          << "01.31" << true << true << "01.31"
                                          << "";
    QTest::newRow("middle entry older than terminal") << ExampleList << "11.2"
                                                      << "01.40" << true << true << "01.31"
                                                      << "";
    // The first numbers decide, 1 against 0, so it does not matter that 31 is below 99.
    QTest::newRow("newer major") << ExampleList << "11.2"
                                 << "00.99" << true << true << "01.31"
                                 << "/downloads/TK-4816/4816rev11.bin";
    QTest::newRow("no entry for the hardware") << ExampleList << "13.0"
                                               << "01.30" << true << false << ""
                                               << "";
    QTest::newRow("first entry") << ExampleList << "10.1"
                                 << "01.10" << true << true << "01.20"
                                 << "/downloads/TK-4816/4816rev10.bin";
    QTest::newRow("last entry") << ExampleList << "12.0"
                                << "01.30" << true << true << "01.40"
                                << "/downloads/TK-4816/4816rev12.bin";
    // The end of the text closes an entry just as a line end does.
    QTest::newRow("last entry without line end") << "10:01.20\r\n11:01.31\r\n12:01.40"
                                                 << "12.0"
                                                 << "01.30" << true << true << "01.40"
                                                 << "/downloads/TK-4816/4816rev12.bin";
    // Without a point no hardware number is taken from the text, although the list has an entry
    // for 11.
    QTest::newRow("hardware text without point") << ExampleList << "11"
                                                 << "01.30" << true << false << ""
                                                 << "";
    QTest::newRow("hardware text not a number") << ExampleList << "A1.2"
                                                << "01.30" << true << false << ""
                                                << "";
    // The entry is found through the hardware alone. A version without a point gives nothing to
    // compare, so no update is offered.
    QTest::newRow("terminal version without point") << ExampleList << "11.2"
                                                    << "01301" << true << true << "01.31"
                                                    << "";
    // The list starts at hardware 10, so 40 is its 31st entry, with version 01.30. In the next row
    // 41 is the 32nd and lies beyond what a scan looks at, although the list has 40 entries.
    QTest::newRow("31st entry examined") << longTerminalList(40) << "40.0"
                                         << "01.00" << true << true << "01.30"
                                         << "/downloads/TK-4816/4816rev40.bin";
    QTest::newRow("32nd entry not examined") << longTerminalList(40) << "41.0"
                                             << "01.00" << true << false << ""
                                             << "";
    // One letter refuses the whole list, since acceptance does not know which entry will be
    // wanted.
    QTest::newRow("letters: not accepted") << "10:01.20\r\n11:01.3a\r\n"
                                           << "11.2"
                                           << "01.30" << false << false << ""
                                           << "";
    // Seven characters, one short of a whole entry such as 11:01.31.
    QTest::newRow("under eight characters") << "11:01.3"
                                            << "11.2"
                                            << "01.30" << false << false << ""
                                            << "";
    // The characters and the length are acceptable, but without a colon no entry can be
    // recognised.
    QTest::newRow("no colon at all") << "1101.31\r\n12"
                                     << "11.2"
                                     << "01.30" << true << false << ""
                                     << "";
}

void TstUpdateRules::terminalList()
{
    QFETCH(QString, list);
    QFETCH(QString, hardware);
    QFETCH(QString, current);
    QFETCH(bool, accepted);
    QFETCH(bool, found);
    QFETCH(QString, newVersion);
    QFETCH(QString, linkPath);

    QCOMPARE(AcceptTerminalListFile(list), accepted);
    if (!accepted)
        return;
    const TerminalScan scan = ScanTerminalList(list, hardware, current);
    QCOMPARE(scan.entryFound, found);
    QCOMPARE(scan.newVersion, newVersion);
    QCOMPARE(scan.updateAvailable, !linkPath.isEmpty());
    // Bounds the work done on a long list; the two rows on either side of the limit show where it
    // lies.
    QVERIFY(scan.entriesExamined <= MaxListEntries);
    if (scan.updateAvailable) {
        const QUrl link = TerminalDownloadLink(Server, scan.hardwareNumber);
        QCOMPARE(link.toString(), "http://updates.test:8080" + linkPath);
    }
}

void TstUpdateRules::gnssList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("labelGNSS");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("linkPath"); // empty: no update

    // The keys are module types here, not hardware numbers. The link takes the digit of the type
    // and the version without its point: CSM5 and 01.03 give p5 and 0103.
    const QString list = QStringLiteral("CSM5:01.03\r\nCSM7:02.00\r\n");
    QTest::newRow("first type newer") << list << "CSM5 01.02" << true << "01.03"
                                      << "/downloads/TK-4816/gm17_p5_CSM_0103.bin";
    QTest::newRow("second type newer") << list << "CSM7 01.99" << true << "02.00"
                                       << "/downloads/TK-4816/gm17_p7_CSM_0200.bin";
    QTest::newRow("second type current") << list << "CSM7 02.00" << true << "02.00"
                                         << "";
    // The second parts are read as numbers, 10 against 3, so the module is ahead of the list.
    QTest::newRow("module newer than list") << list << "CSM5 01.10" << true << "01.03"
                                            << "";
    QTest::newRow("type not listed") << list << "CSM6 01.00" << false << ""
                                     << "";
    // 30 filler entries put CSM8 in 31st place. The next row has 31 of them and pushes it to the
    // 32nd, where the scan no longer sees it.
    QTest::newRow("31st entry examined") << longGnssList(30) + "CSM8:09.00\r\n"
                                         << "CSM8 01.00" << true << "09.00"
                                         << "/downloads/TK-4816/gm17_p8_CSM_0900.bin";
    QTest::newRow("32nd entry not examined") << longGnssList(31) + "CSM8:09.00\r\n"
                                             << "CSM8 01.00" << false << ""
                                             << "";
    QTest::newRow("no type in the list") << "XYZ5:01.03\r\nXYZ7:02.00"
                                         << "CSM5 01.02" << false << ""
                                         << "";
    // The version becomes part of the download path: only digits and one point.
    QTest::newRow("version that is not one") << "CSM5:9.9/?\r\nCSM7:02.00"
                                             << "CSM5 01.02" << true << "9.9/?"
                                             << "";
    // A type without a version finds no entry, even though CSM5 is in the list.
    QTest::newRow("module text without version") << list << "CSM5" << false << ""
                                                 << "";
}

void TstUpdateRules::gnssList()
{
    QFETCH(QString, list);
    QFETCH(QString, labelGNSS);
    QFETCH(bool, found);
    QFETCH(QString, newVersion);
    QFETCH(QString, linkPath);

    // Holds for each row, even those with no usable entry: whether a list contains anything of use
    // is judged by the scan.
    QVERIFY(AcceptGnssListFile(list));
    // The module text is first brought into the form of the list, so CSM5 01.02 becomes
    // CSM5:01.02.
    const GnssScan scan = ScanGnssList(list, PrepareGnssVersionText(labelGNSS));
    QCOMPARE(scan.entryFound, found);
    QCOMPARE(scan.newVersion, newVersion);
    QCOMPARE(scan.updateAvailable, !linkPath.isEmpty());
    if (scan.updateAvailable) {
        const QUrl link = GnssDownloadLink(Server, scan.typeDigit, scan.newVersion);
        QCOMPARE(link.toString(), "http://updates.test:8080" + linkPath);
    }
}

void TstUpdateRules::versionTexts_data()
{
    // Each row carries two independent cases, one for the terminal text and one for the module
    // text. The result 0 stands for a text without a usable version.
    QTest::addColumn<QString>("labelTerm");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("labelGNSS");
    QTest::addColumn<QString>("gnss");
    // The letter is the fifth character, inside the part that counts, so the terminal text is
    // refused. The module text is refused because it does not name a CSM type.
    QTest::newRow("letter in the first five; other module") << "01.2a"
                                                            << "0"
                                                            << "GPS 1.0"
                                                            << "0";
    // The first five characters of a terminal text are kept, so the .4 does no harm. The module
    // text is not cut before the b, which turns the result into 0.
    QTest::newRow("longer terminal text cut; letter in module text") << "01.23.4"
                                                                     << "01.23"
                                                                     << "CSM5 01.03 b"
                                                                     << "0";
    // A terminal text shorter than five characters is kept as it is. In the module text the first
    // blank becomes the colon and the second one stays.
    QTest::newRow("module with two blanks") << "1.2"
                                            << "1.2"
                                            << "CSM5 01 03"
                                            << "CSM5:01 03";
    QTest::newRow("ordinary") << "01.23"
                              << "01.23"
                              << "CSM5 01.03"
                              << "CSM5:01.03";
    QTest::newRow("no terminal") << "---"
                                 << "0"
                                 << "---"
                                 << "0";
    QTest::newRow("empty") << ""
                           << "0"
                           << ""
                           << "0";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "0"
                          << "0";
    QTest::newRow("too long for its field") << "err"
                                            << "0"
                                            << "err"
                                            << "0";
    // A blank among the first five characters spoils a terminal version. CSM5 has no blank to turn
    // into a colon and is passed on unchanged.
    QTest::newRow("blank inside the five") << "01 23"
                                           << "0"
                                           << "CSM5"
                                           << "CSM5";
}

void TstUpdateRules::versionTexts()
{
    QFETCH(QString, labelTerm);
    QFETCH(QString, terminal);
    QFETCH(QString, labelGNSS);
    QFETCH(QString, gnss);
    QCOMPARE(PrepareTerminalVersionText(labelTerm), terminal);
    QCOMPARE(PrepareGnssVersionText(labelGNSS), gnss);
}

void TstUpdateRules::dueDate_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("autoUpdate");
    QTest::addColumn<QString>("lastCheck");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");

    const QDateTime noon(QDate(2024, 3, 15), QTime(12, 0));
    // A negative argument gives a date after noon's day, for the rows about the future.
    const auto daysAgo = [&](int days) { return FormatLastCheckTime(noon.addDays(-days)); };
    QTest::newRow("weekly, 6 days") << int(Weekly) << true << daysAgo(6) << noon << false;
    QTest::newRow("weekly, 7 days") << int(Weekly) << true << daysAgo(7) << noon << true;
    QTest::newRow("daily, same day") << int(Daily) << true << daysAgo(0) << noon << false;
    // These times are two minutes apart but on different dates, and the check is due: calendar
    // days are counted, not hours. The next row is the reverse, almost 24 hours within one date.
    QTest::newRow("daily, across midnight")
        << int(Daily) << true << FormatLastCheckTime(QDateTime(QDate(2024, 3, 14), QTime(23, 59)))
        << QDateTime(QDate(2024, 3, 15), QTime(0, 1)) << true;
    QTest::newRow("daily, early then late the same day")
        << int(Daily) << true << FormatLastCheckTime(QDateTime(QDate(2024, 3, 15), QTime(0, 1)))
        << QDateTime(QDate(2024, 3, 15), QTime(23, 59)) << false;
    // A month is 30 days here, whatever the length of the calendar month.
    QTest::newRow("monthly, 29 days") << int(Monthly) << true << daysAgo(29) << noon << false;
    QTest::newRow("monthly, 30 days") << int(Monthly) << true << daysAgo(30) << noon << true;
    QTest::newRow("every start") << int(EveryStart) << true << daysAgo(0) << noon << true;
    // Due although only one day has passed: with automatic checks off the period does not count.
    // Whether a check starts at all is up to the caller.
    QTest::newRow("automatic checks off") << int(Monthly) << false << daysAgo(1) << noon << true;
    // Without a readable date the check is due, so an empty or damaged setting, as in this row and
    // the next, cannot hold checks back.
    QTest::newRow("never checked") << int(Monthly) << true << "" << noon << true;
    QTest::newRow("unreadable date") << int(Monthly) << true << "31.02.abc" << noon << true;
    // A date 3 days ahead is tolerated, one 40 days ahead is not. Otherwise a date stored while
    // the clock was wrong could hold back checks until that day came.
    QTest::newRow("date in the near future") << int(Weekly) << true << daysAgo(-3) << noon << false;
    QTest::newRow("date in the far future") << int(Weekly) << true << daysAgo(-40) << noon << true;
}

void TstUpdateRules::dueDate()
{
    QFETCH(int, period);
    QFETCH(bool, autoUpdate);
    QFETCH(QString, lastCheck);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    QCOMPARE(ProgramCheckDue(autoUpdate, period, lastCheck, now), due);
}

void TstUpdateRules::serverAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url"); // empty: no usable server
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("programLink");
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("bare host") << "updates.test"
                               << "http://updates.test"
                               << "http://updates.test/"
                               << "http://updates.test/downloads/TK-4816/TelarConf.zip";
    // Blanks around the setting are dropped. The folder stays in the server URL, but the probe and
    // the link start from the root; the scheme and port are kept in both.
    QTest::newRow("https with port and folder")
        << " https://updates.test:8443/base/ "
        << "https://updates.test:8443/base/"
        << "https://updates.test:8443/"
        << "https://updates.test:8443/downloads/TK-4816/TelarConf.zip";
    // The probe is a request to the server and keeps the credentials. A link can be printed or
    // shown, so they must not appear in it.
    QTest::newRow("credentials stay out of links")
        << "http://user:pw@updates.test"
        << "http://user:pw@updates.test"
        << "http://user:pw@updates.test/"
        << "http://updates.test/downloads/TK-4816/TelarConf.zip";
    // A scheme other than http or https gives an empty URL, as does an address without a host
    // further down. Callers see the same value as for no setting.
    QTest::newRow("not a web address") << "ftp://updates.test"
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("scheme only") << "http://"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << ""
                                << ""
                                << "";
}

void TstUpdateRules::serverAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, url);
    QFETCH(QString, probe);
    QFETCH(QString, programLink);
    const QUrl server = UpdateServerUrl(setting);
    QCOMPARE(server.toString(), url);
    if (server.isEmpty())
        return;
    QCOMPARE(ServerRootUrl(server).toString(), probe);
    QCOMPARE(ProgramDownloadLink(server).toString(), programLink);
}

void TstUpdateRules::proxyFields_data()
{
    QTest::addColumn<QString>("address");
    // stored is the padded form with three digits per group, host the form used to connect,
    // without leading zeros. The address and the port in a row are separate cases.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("storedPort");
    QTest::addColumn<int>("portValue");
    QTest::newRow("typed without blanks") << "192.168.1.1"
                                          << "192.168.001.001"
                                          << "192.168.1.1"
                                          << "8080"
                                          << "08080" << 8080;
    // Blanks may stand after the digits of a group, or before them as in the next row. They are
    // removed before the zeros are added.
    QTest::newRow("as the masked edit gives it") << "192.168.1  .10 "
                                                 << "192.168.001.010"
                                                 << "192.168.1.10"
                                                 << "8080 "
                                                 << "08080" << 8080;
    QTest::newRow("right-aligned groups") << "192.168.  1. 10"
                                          << "192.168.001.010"
                                          << "192.168.1.10"
                                          << " 8080"
                                          << "08080" << 8080;
    QTest::newRow("first-start values") << "000.000.000.000"
                                        << "000.000.000.000"
                                        << "0.0.0.0"
                                        << "00000"
                                        << "00000" << 0;
    QTest::newRow("empty groups") << "..."
                                  << "000.000.000.000"
                                  << "0.0.0.0"
                                  << ""
                                  << "00000" << 0;
    // A group of zeros must shrink to 0 and not vanish. 99999 fits the five digits and is stored
    // as typed, but it exceeds 65535, so its value is 0, the same as for no port.
    QTest::newRow("zero groups inside") << "10.0.0.1"
                                        << "010.000.000.001"
                                        << "10.0.0.1"
                                        << "99999"
                                        << "99999" << 0;
    // Text that cannot be an address or a port gives empty strings and the value 0, not a
    // corrected guess.
    QTest::newRow("three groups") << "10.0.1"
                                  << ""
                                  << ""
                                  << "80a"
                                  << "" << 0;
    QTest::newRow("four digits in a group") << "1000.0.0.1"
                                            << ""
                                            << ""
                                            << "123456"
                                            << "" << 0;
}

void TstUpdateRules::proxyFields()
{
    QFETCH(QString, address);
    QFETCH(QString, stored);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, storedPort);
    QFETCH(int, portValue);
    // Each function gets the raw text, so the host and the port value must come out right from
    // unpadded input too; proxyConfiguration() covers the padded form.
    QCOMPARE(NormalizeProxyAddress(address), stored);
    QCOMPARE(ProxyHostFromAddress(address), host);
    QCOMPARE(NormalizeProxyPort(port), storedPort);
    QCOMPARE(int(ProxyPortFromText(port)), portValue);
}

void TstUpdateRules::proxyConfiguration()
{
    UpdateSettings settings;
    settings.IPserverProxy = QStringLiteral("192.168.001.010");
    settings.PortServerProxy = QStringLiteral("03128");
    settings.LoginProxy = QStringLiteral("ivanov");
    settings.ParolProxy = QStringLiteral("s3cret");
    // Address and port are filled in, but UseProxy is still off. NoProxy forces a direct
    // connection, whereas DefaultProxy would fall back on the application's proxy.
    QCOMPARE(ApplyProxySettings(settings).type(), QNetworkProxy::NoProxy);

    settings.UseProxy = true;
    QNetworkProxy proxy = ApplyProxySettings(settings);
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    // The leading zeros have to go, as address parsers often read 010 as octal, which would be 8
    // and not 10.
    QCOMPARE(proxy.hostName(), QStringLiteral("192.168.1.10"));
    QCOMPARE(proxy.port(), quint16(3128));
    // Login and password have been set since the start, but must stay out of the proxy until
    // AuthorizationProxy is on.
    QVERIFY(proxy.user().isEmpty() && proxy.password().isEmpty());

    settings.AuthorizationProxy = true;
    proxy = ApplyProxySettings(settings);
    QCOMPARE(proxy.user(), QStringLiteral("ivanov"));
    QCOMPARE(proxy.password(), QStringLiteral("s3cret"));
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TstUpdateRules)
#include "tst_updaterules.moc"
