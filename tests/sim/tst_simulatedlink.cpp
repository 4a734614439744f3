#include "link/crc16.h"
#include "link/framereceiver.h"
#include "link/sendframe.h"
#include "simulatedlink.h"

#include <QDir>
#include <QFile>
#include <QTest>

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

class TstSimulatedLink : public QObject
{
    Q_OBJECT
private slots:
    void configurationWriteThenRead_data();
    void configurationWriteThenRead();
    void lostAcknowledgement_data();
    void lostAcknowledgement();
};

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

QTEST_GUILESS_MAIN(TstSimulatedLink)
#include "tst_simulatedlink.moc"
