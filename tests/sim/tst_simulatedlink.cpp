#include "dialogue/terminal.h"
#include "inprocesslink.h"
#include "link/crc16.h"
#include "link/framereceiver.h"
#include "link/sendframe.h"
#include "simfleet.h"
#include "simulatedlink.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray result(int requestClass, int code)
{
    return QByteArray{"\x80", 1} + char(requestClass) + char(code);
}

// The tool's side, framing and parsing with the core's link code. Like the
// tool's write engine it sends the next configuration chunk from inside the
// handler of the last one's acknowledgement.
class Tool : public QObject, public tk::ResponseSink
{
public:
    explicit Tool(SimulatedLink &link)
        : m_link(link)
    {
        m_receiver.setSink(this);
        connect(&link, &SimulatedLink::received, this, [this](const QByteArray &bytes) {
            for (char c : bytes)
                m_receiver.FeedByte(static_cast<std::uint8_t>(c));
        });
    }

    void send(const QByteArray &payload) { tk::SendFrame(&m_link, payload); }

    // The block as three chunks, each sent on the acknowledgement of the last.
    void write(const QByteArray &block)
    {
        m_chunks.clear();
        for (int at = 0; at < block.size(); at += 1000) {
            const bool last = block.size() - at <= 1000;
            m_chunks.append(hex("03") + char(last ? 0x81 : 0x01) + block.mid(at, 1000));
        }
        m_next = 0;
        sendNextChunk();
    }
    // What the tool does when an acknowledgement does not come.
    void resendChunk()
    {
        --m_next;
        sendNextChunk();
    }
    // Goes on as if the missing acknowledgement had come.
    void skipAcknowledgement()
    {
        if (m_next < m_chunks.size())
            sendNextChunk();
    }

    // The configuration from a read's three chunks; empty for another answer.
    QByteArray readConfig()
    {
        frames.clear();
        send(hex("0201"));
        if (frames.size() != 4 || frames[3] != result(2, 0))
            return {};
        return frames[0].mid(2) + frames[1].mid(2) + frames[2].mid(2);
    }

    void StoreResponse(const std::uint8_t *payload, int length) override
    {
        const QByteArray frame(reinterpret_cast<const char *>(payload), length);
        frames.append(frame);
        if (frame == result(3, 0) && m_next < m_chunks.size())
            sendNextChunk();
    }

    QList<QByteArray> frames;

private:
    void sendNextChunk() { send(m_chunks[m_next++]); }

    SimulatedLink &m_link;
    tk::FrameReceiver m_receiver;
    QList<QByteArray> m_chunks;
    qsizetype m_next = 0;
};

// The configuration read from a new terminal with a few fields changed, its
// check value made right.
QByteArray changedBlock(QByteArray block, char speedLimit)
{
    block[19] = speedLimit;
    block.replace(31, 5, "XTA21");
    const std::uint16_t crc = tk::Crc16(block.constData(), 2014);
    block[2014] = static_cast<char>(crc & 0xFF);
    block[2015] = static_cast<char>(crc >> 8);
    return block;
}

QByteArray storedConfig(const SimulatedLink &link)
{
    QFile stored(QDir(link.statePath()).filePath(QStringLiteral("config.bin")));
    return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(SimOptions)

class TstSimulatedLink : public QObject
{
    Q_OBJECT
private slots:
    void fleetOptions_data();
    void fleetOptions();
    void configurationWriteThenRead_data();
    void configurationWriteThenRead();
    void lostAcknowledgement_data();
    void lostAcknowledgement();
    void heldBackAcknowledgementsOnManualTime();
    void restartAfterWriteOnManualTime();
    void answersOnManualTime_data();
    void answersOnManualTime();
    void toolConnectsInProcess();
};

// What each terminal of a --count run is told; one terminal is told what
// the command line said.
void TstSimulatedLink::fleetOptions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("imei"); // given, or empty for the default
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("wantImei"); // empty: none set
    QTest::addColumn<QString>("wantState");
    QTest::addColumn<QString>("wantLink");
    QTest::addColumn<qint64>("wantIdentifier"); // -1: none set

    QTest::newRow("one terminal") << 1 << "" << 0 << ""
                                  << "/s"
                                  << "/l" << qint64(-1);
    QTest::newRow("first of two") << 2 << "" << 0 << "861234050012346"
                                  << "/s/1"
                                  << "/l-1" << qint64(1232897);
    QTest::newRow("the default plus 63") << 64 << "" << 63 << "861234050012409"
                                         << "/s/64"
                                         << "/l-64" << qint64(1232960);
    QTest::newRow("past the last digit") << 3 << "999999999999999" << 2 << "000000000000001"
                                         << "/s/3"
                                         << "/l-3" << qint64(1232899);
}

void TstSimulatedLink::fleetOptions()
{
    QFETCH(int, count);
    QFETCH(QString, imei);
    QFETCH(int, index);
    QFETCH(QString, wantImei);
    QFETCH(QString, wantState);
    QFETCH(QString, wantLink);
    QFETCH(qint64, wantIdentifier);

    SimOptions options;
    options.count = count;
    options.stateDir = QStringLiteral("/s");
    options.linkPath = QStringLiteral("/l");
    if (!imei.isEmpty())
        options.imei = imei;
    const SimOptions own = TerminalOptions(options, index);
    QCOMPARE(own.imei.value_or(QString()), wantImei);
    QCOMPARE(own.stateDir, wantState);
    QCOMPARE(own.linkPath, wantLink);
    QCOMPARE(own.identifier ? qint64(*own.identifier) : qint64(-1), wantIdentifier);
}

void TstSimulatedLink::configurationWriteThenRead_data()
{
    QTest::addColumn<int>("lostChunk");
    QTest::newRow("every chunk arrives") << 0;
    QTest::newRow("second chunk lost") << 2;
}

// No event loop runs: every answer is there when the request's write returns.
void TstSimulatedLink::configurationWriteThenRead()
{
    QFETCH(int, lostChunk);
    SimOptions options;
    options.loseWriteChunk = lostChunk;
    SimulatedLink link(options);
    QVERIFY2(link.error().isEmpty(), qPrintable(link.error()));
    Tool tool(link);

    const QByteArray read = tool.readConfig();
    QCOMPARE(read.size(), 2016);
    QVERIFY(read.startsWith("GFC$"));
    const QByteArray block = changedBlock(read, char(120));

    tool.frames.clear();
    tool.write(block);
    if (lostChunk) {
        QCOMPARE(tool.frames, QList<QByteArray>(lostChunk - 1, result(3, 0)));
        tool.resendChunk();
    }
    QCOMPARE(tool.frames, QList<QByteArray>(3, result(3, 0)));

    QCOMPARE(storedConfig(link), block);
    QCOMPARE(tool.readConfig(), block);
}

void TstSimulatedLink::lostAcknowledgement_data()
{
    QTest::addColumn<int>("lostAck");
    QTest::newRow("second of the first write") << 2;
    QTest::newRow("last of the first write") << 3;
    QTest::newRow("first of the second write") << 4;
}

// Counted over the run and lost once: the chunk behind it is kept, and the
// other write is acknowledged whole.
void TstSimulatedLink::lostAcknowledgement()
{
    QFETCH(int, lostAck);
    SimOptions options;
    options.loseWriteAck = lostAck;
    SimulatedLink link(options);
    Tool tool(link);
    const QByteArray read = tool.readConfig();
    QCOMPARE(read.size(), 2016);

    for (int write = 0; write < 2; ++write) {
        const QByteArray block = changedBlock(read, char(100 + write));
        const int first = write * 3 + 1;
        const bool loses = lostAck >= first && lostAck < first + 3;
        tool.frames.clear();
        tool.write(block);
        if (loses) {
            QCOMPARE(tool.frames, QList<QByteArray>(lostAck - first, result(3, 0)));
            tool.skipAcknowledgement();
        }
        QCOMPARE(tool.frames, QList<QByteArray>(loses ? 2 : 3, result(3, 0)));
        QCOMPARE(storedConfig(link), block);
    }
}

// Each acknowledgement comes 3.5 s after its chunk, and the tool's next chunk,
// sent from the handler of one, is timed from that moment within the same
// advance.
void TstSimulatedLink::heldBackAcknowledgementsOnManualTime()
{
    SimOptions options;
    options.writeAckDelayMs = 3500;
    SimulatedLink link(options);
    link.setManualTime(true);
    Tool tool(link);
    const QByteArray block = changedBlock(tool.readConfig(), char(90));
    QCOMPARE(block.size(), 2016);

    tool.frames.clear();
    tool.write(block);
    QVERIFY(tool.frames.isEmpty());
    link.advance(3499ms);
    QVERIFY(tool.frames.isEmpty());
    link.advance(1ms);
    QCOMPARE(tool.frames, QList<QByteArray>{result(3, 0)});
    link.advance(6999ms);
    QCOMPARE(tool.frames, QList<QByteArray>(2, result(3, 0)));
    link.advance(1ms);
    QCOMPARE(tool.frames, QList<QByteArray>(3, result(3, 0)));
    QCOMPARE(storedConfig(link), block);
}

void TstSimulatedLink::restartAfterWriteOnManualTime()
{
    SimOptions options;
    options.restartAfterWriteS = 3;
    SimulatedLink link(options);
    link.setManualTime(true);
    Tool tool(link);
    tool.write(changedBlock(tool.readConfig(), char(90)));
    QCOMPARE(tool.frames.size(), 7); // the read's four frames, then three acknowledgements
    QCOMPARE(tool.frames.last(), result(3, 0));

    const QByteArray identity = hex("0181010000");
    tool.frames.clear();
    tool.send(identity);
    QVERIFY(tool.frames.isEmpty());
    link.advance(2999ms);
    tool.send(identity);
    QVERIFY(tool.frames.isEmpty());
    link.advance(1ms);
    tool.send(identity);
    QCOMPARE(tool.frames.size(), 2);
    QCOMPARE(tool.frames[1], result(1, 0));
}

void TstSimulatedLink::answersOnManualTime_data()
{
    QTest::addColumn<SimOptions>("options");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("framesAtOnce");

    SimOptions latency;
    latency.latencyMs = 250;
    QTest::newRow("latency") << latency << hex("0181010000") << 250 << 0;
    SimOptions format;
    format.formatSeconds = 5;
    QTest::newRow("flash format") << format << hex("040001") << 5000 << 0;
    SimOptions log;
    log.logIntervalMs = 500;
    QTest::newRow("LOG stream") << log << hex("0191021000") << 500 << 2;
}

// What the terminal says late comes when the time is moved past its wait,
// not a millisecond before.
void TstSimulatedLink::answersOnManualTime()
{
    QFETCH(SimOptions, options);
    QFETCH(QByteArray, request);
    QFETCH(int, waitMs);
    QFETCH(int, framesAtOnce);
    SimulatedLink link(options);
    link.setManualTime(true);
    Tool tool(link);

    tool.send(request);
    QCOMPARE(tool.frames.size(), framesAtOnce);
    link.advance(std::chrono::milliseconds(waitMs - 1));
    QCOMPARE(tool.frames.size(), framesAtOnce);
    link.advance(1ms);
    QCOMPARE_GT(tool.frames.size(), framesAtOnce);
}

// The tool's dialogue over the in-process link, on manual time so that an
// answer can still be on its way when the port closes.
void TstSimulatedLink::toolConnectsInProcess()
{
    SimOptions options;
    options.latencyMs = 100;
    InProcessLink link(options);
    link.terminal().setManualTime(true);
    tk::Terminal terminal;
    terminal.setLink(&link);

    link.setPlugged(false);
    QVERIFY(!terminal.connectToPort(QStringLiteral("sim")));
    QVERIFY(!link.errorText().isEmpty());
    link.setPlugged(true);
    QVERIFY(terminal.connectToPort(QStringLiteral("sim")));
    QCOMPARE(link.port(), QStringLiteral("sim"));
    QVERIFY(link.errorText().isEmpty());
    link.terminal().advance(100ms);
    QVERIFY(!terminal.identity().imei.isEmpty());

    QSignalSpy arrived(&link, &tk::TerminalLink::received);
    QSignalSpy said(&link.terminal(), &SimulatedLink::received);
    const QByteArray identity = hex("0181010000");
    tk::SendFrame(&link, identity);
    terminal.disconnectByUser();
    QVERIFY(!link.isOpen());
    tk::SendFrame(&link, identity);
    link.terminal().advance(1s);
    QVERIFY(said.isEmpty()); // lost with the port, and nothing taken while closed

    tk::SendFrame(&link.terminal(), identity);
    link.terminal().advance(100ms);
    QVERIFY(!said.isEmpty());
    QVERIFY(arrived.isEmpty());
}

QTEST_GUILESS_MAIN(TstSimulatedLink)
#include "tst_simulatedlink.moc"
