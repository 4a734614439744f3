// tk4816-cli against a terminal: finding it, its identity, its 1-Wire reader,
// and transfers that fail.
#include "clifixture.h"
#include "faketerminal.h"
#include "support/simprocess.h"

#include "common/cp1251.h"
#include "config/configmodel.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace tk;

namespace {

// How the scripted terminal answers the requests of a transfer.
enum Script
{
    RefuseChunks, // every configuration chunk gets the row's result code
    NeverAnswer,
    FirstConfigChunkOnly,
    FirstErrorLogChunkOnly,
};

FakeTerminal::Answer answerBy(int script, int resultCode)
{
    return [script, resultCode](FakeTerminal &t, const QByteArray &request) {
        if (script == RefuseChunks && request.startsWith(char(0x03)))
            t.result(0x03, resultCode);
        else if (script == FirstConfigChunkOnly && request == QByteArray::fromHex("0201"))
            t.reply(QByteArray::fromHex("8201") + encoded(ConfigModel()).left(1000));
        else if (script == FirstErrorLogChunkOnly && request == QByteArray::fromHex("0205"))
            t.reply(QByteArray::fromHex("8205") + ToCp1251(u"01.03.2024 10:00:00  начало\r\n"));
    };
}

} // namespace

class TstTerminalCli : public CliFixture
{
    Q_OBJECT

private slots:
    void init() { newFolder(); }

    void scan_data();
    void scan();
    void info_data();
    void info();
    void portByName();
    void identifierRead();
    void failedDownloadsLeaveNoFile_data();
    void failedDownloadsLeaveNoFile();
    void transferFailures_data();
    void transferFailures();
};

void TstTerminalCli::scan_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("a terminal answers") << false;
    QTest::newRow("the terminal is silent") << true;
}

void TstTerminalCli::scan()
{
    QFETCH(bool, silent);
    SimProcess sim;
    QStringList options{"--imei", "861234050099999"};
    if (silent)
        options << "--silent";
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const QStringList env{QStringLiteral("TK4816_PORTS=") + sim.port()};

    const CliRun ports = run({"ports"}, env);
    QCOMPARE_EXIT(ports, 0);
    QVERIFY(ports.out.split(QLatin1Char('\n')).contains(sim.port()));

    const CliRun found = run({"scan"}, env);
    if (silent) {
        QCOMPARE_EXIT(found, 1);
        QCOMPARE(found.out, QString());
        QVERIFY2(found.err.contains(QLatin1String("no terminal answered")), qPrintable(found.err));
    } else {
        QCOMPARE_EXIT(found, 0);
        QVERIFY2(found.out.contains(sim.port() + QStringLiteral("\t861234050099999\n")),
                 qPrintable(found.out));
    }
}

void TstTerminalCli::info_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("lines") << false;
    QTest::newRow("json") << true;
}

// Every identity text ends with its field: the type "4816" fills its four
// bytes and the identifier after it starts with a byte that is not zero.
void TstTerminalCli::info()
{
    QFETCH(bool, json);
    SimProcess sim;
    QVERIFY2(sim.start({"--identifier", "305419896", "--imei", ""}), qPrintable(sim.error()));
    QStringList arguments{"info", "-p", sim.port()};
    if (json)
        arguments << "--json";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 0);
    QMap<QString, QString> labels;
    if (json) {
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        for (auto it = o.begin(); it != o.end(); ++it)
            labels.insert(it.key(), it.value().toString());
    } else {
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            labels.insert(line.section(QStringLiteral(" = "), 0, 0),
                          line.section(QStringLiteral(" = "), 1));
    }
    QCOMPARE(labels.size(), 8);
    QCOMPARE(labels.value("labelTip"), QStringLiteral("4816"));
    QCOMPARE(labels.value("labelIdent"), QStringLiteral("305419896"));
    QCOMPARE(labels.value("labelTerm"), QStringLiteral("01.30"));
    QCOMPARE(labels.value("labelIMEI"), QString());
}

// A bare name is looked up among the ports, never opened relative to /dev or
// the working folder.
void TstTerminalCli::portByName()
{
    SimProcess sim;
    const QString link = m_dir->filePath(QStringLiteral("ttyTK4816"));
    QVERIFY2(sim.start({"--link", link}), qPrintable(sim.error()));
    const QStringList env{QStringLiteral("TK4816_PORTS=") + link};
    QCOMPARE_EXIT(run({"info", "-p", "ttyTK4816"}, env), 0);
    for (const char *name : {"tty1", "ttyTK4816"}) {
        const CliRun r = run({"info", "-p", name});
        QCOMPARE_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("no serial port of that name")), qPrintable(r.err));
    }
}

// The identifier at the simulated reader, ready for a step of 'set'.
void TstTerminalCli::identifierRead()
{
    QCOMPARE(run({"read-id", "-p", "/nonexistent", "8"}).exitCode, 2);
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    const CliRun read = run({"read-id", "-p", sim.port(), "5"});
    QCOMPARE_EXIT(read, 0);
    const QString id = read.out.trimmed();
    QVERIFY2(QRegularExpression("^[0-9A-F]{16}$").match(id).hasMatch(), qPrintable(read.out));
    QCOMPARE(run({"new", "-o", "id.cfg", "WireGroupBox=1", "UseWireSensorGroupBox1=1",
                  "IDSensorEdit1=" + id})
                 .exitCode,
             0);
    QByteArray stored = QByteArray::fromHex(id.toLatin1()); // least significant byte first
    std::reverse(stored.begin(), stored.end());
    QCOMPARE(readBytes(path("id.cfg")).mid(1926, 8), stored);
}

void TstTerminalCli::failedDownloadsLeaveNoFile_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("arguments"); // %1: the port
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    QTest::newRow("read with a damaged check value")
        << QStringList{"--bad-config-crc"} << QStringList{"read", "-p", "%1", "-o", "out.cfg"}
        << "out.cfg"
        << "устройство подключено\nошибка CRC\n"
           "tk4816-cli: the read failed; reading again (1 of 2)\nошибка CRC\n"
           "tk4816-cli: the read failed; reading again (2 of 2)\nошибка CRC\n"
           "устройство отключено\n";
    QTest::newRow("read from a silent terminal")
        << QStringList{"--silent"} << QStringList{"read", "-p", "%1", "-o", "out.cfg"} << "out.cfg"
        << "устройство подключено\nустройство отключено\n"
           "tk4816-cli: no terminal answered on %1\n";
    QTest::newRow("error log from a silent terminal")
        << QStringList{"--silent"} << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "устройство подключено\nустройство отключено\n"
           "tk4816-cli: no terminal answered on %1\n";
    QTest::newRow("a port that is not there")
        << QStringList{} << QStringList{"read", "-p", "/dev/tk4816-none", "-o", "out.cfg"}
        << "out.cfg"
        << "Не удается подключиться к устройству!\n"
           "tk4816-cli: cannot open /dev/tk4816-none: ";
}

// A command that fails ends with exit 1 and leaves an earlier file as it was.
void TstTerminalCli::failedDownloadsLeaveNoFile()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, message);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    QVERIFY(writeBytes(path(target), "earlier"));
    for (QString &a : arguments)
        a.replace(QLatin1String("%1"), sim.port());
    message.replace(QLatin1String("%1"), sim.port());

    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 1);
    // The system's reason for a port that cannot be opened follows the message.
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(readBytes(path(target)), QByteArray("earlier"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{target});
}

void TstTerminalCli::transferFailures_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("resultCode");
    QTest::addColumn<QStringList>("arguments"); // %1: the port, %2: a good file
    QTest::addColumn<QString>("target");        // a file that must stay as it was
    QTest::addColumn<QString>("message");       // first, after connecting
    QTest::addColumn<int>("chunksSent");

    // The backup's read is the fake terminal's to fail: these rows are the
    // write's. A refused chunk goes again in its time, and a write that did
    // not end acknowledged is judged by reading back, which fails here too.
    const QStringList write{"write", "-p", "%1", "%2", "--no-backup", "--retries", "0"};
    QTest::newRow("write refused as malformed")
        << int(RefuseChunks) << 1 << write << QString() << "некорректные входящие данные\n"
        << 4;
    QTest::newRow("write without room")
        << int(RefuseChunks) << 2 << write << QString() << "недостаточно места для записи файла\n"
        << 4;
    QTest::newRow("write of another version") << int(RefuseChunks) << 5 << write << QString()
                                              << "Неправильная версия файла конфигурации!\n"
                                              << 1;
    // The first chunk and its three resends, 3 s apart.
    QTest::newRow("write never acknowledged")
        << int(NeverAnswer) << 0 << write << QString() << "ошибка перед. файла конфиг.\n"
        << 4;
    QTest::newRow("read that breaks off")
        << int(FirstConfigChunkOnly) << 0
        << QStringList{"read", "-p", "%1", "-o", "out.cfg", "--retries", "0"} << "out.cfg"
        << "tk4816-cli: the terminal stopped answering (configuration read)\n"
        << 0;
    QTest::newRow("error log that never comes")
        << int(NeverAnswer) << 0 << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "Ошибка при получении файла \"журнал ошибок\"!\n"
        << 0;
    QTest::newRow("error log that breaks off")
        << int(FirstErrorLogChunkOnly) << 0 << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "Ошибка при получении файла \"журнал ошибок\"!\n"
        << 0;
    QTest::newRow("no profile") << int(NeverAnswer) << 0
                                << QStringList{"profile", "-p", "%1", "accel"} << QString()
                                << "Ошибка при получении файла данных!\n"
                                << 0;
}

// A terminal that answers its identity but fails the transfer: the command
// ends with exit 1 and the reason, drops the link and writes nothing.
void TstTerminalCli::transferFailures()
{
    QFETCH(int, script);
    QFETCH(int, resultCode);
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(int, chunksSent);
    FakeTerminal terminal(answerBy(script, resultCode));
    QVERIFY(terminal.isValid());
    if (!target.isEmpty())
        QVERIFY(writeBytes(path(target), "earlier"));
    const QString good = startupFile();
    for (QString &a : arguments)
        a.replace(QLatin1String("%1"), terminal.path()).replace(QLatin1String("%2"), good);

    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 1);
    const QString connected = QStringLiteral("устройство подключено\n");
    const QString disconnected = QStringLiteral("устройство отключено\n");
    if (arguments.first() == QLatin1String("write")) {
        // Nothing proves what the terminal holds: never "written".
        QVERIFY2(r.err.startsWith(connected + message), qPrintable(r.err));
        QVERIFY2(r.err.endsWith(disconnected + "tk4816-cli: the write was not acknowledged and "
                                               "the configuration could not be read back\n"),
                 qPrintable(r.err));
    } else {
        QCOMPARE(r.err, connected + message + disconnected);
    }
    QCOMPARE(r.out, QString());
    if (!target.isEmpty())
        QCOMPARE(readBytes(path(target)), QByteArray("earlier"));
    // A write that sent anything is recorded, failed; nothing else is left.
    const bool write = arguments.first() == QLatin1String("write");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             write ? QStringList{"data"} : QStringList());
    if (write)
        QCOMPARE(QDir(path("data/TK-4816")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"registry.sqlite"});
    const auto chunks = std::count_if(terminal.requests().cbegin(), terminal.requests().cend(),
                                      [](const QByteArray &r) { return r.startsWith(char(0x03)); });
    QCOMPARE(int(chunks), chunksSent);
}

QTEST_GUILESS_MAIN(TstTerminalCli)
#include "tst_terminalcli.moc"
