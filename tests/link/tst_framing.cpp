/*
 * Checks the CRC, the sending of frames and their recovery from a damaged byte stream. Expected
 * frames are built here by a second CRC implementation, so a mistake in the tested one cannot hide
 * in both. Recording doubles stand in for the port and the response sink, and the tests compare
 * what those collected. The receiver is fed the same rows byte by byte and in batches, and a
 * randomised test then holds the two ways against each other.
 */
#include "link/crc16.h"
#include "link/framereceiver.h"
#include "link/sendframe.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tk;

namespace {

// A CRC written bit by bit, independent of the table the code uses.
quint16 bitwiseCrc(const QByteArray &data)
{
    // Starting from 0xFFFF makes the CRC of an empty payload 0xFFFF, which the zero-length row
    // below relies on.
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Low byte first: 0xA295 goes out as 95 a2.
QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

const QByteArray Magic = QByteArray::fromHex("b55ba55a");

// Layout is magic, length, payload, check; the check covers the payload alone, not the length. A
// negative declared means the payload's real size, and a nonzero crcXor spoils the check.
QByteArray frame(const QByteArray &payload, int declared = -1, int crcXor = 0)
{
    const int n = declared < 0 ? int(payload.size()) : declared;
    return Magic + le16(n) + payload + le16(bitwiseCrc(payload) ^ crcXor);
}

// fromHex skips characters that are not hex digits, so the spaces in the literals only group
// bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray filler(int n, char c = char(0x80))
{
    return QByteArray(n, c);
}

struct RecordingSink : ResponseSink
{
    QList<QByteArray> payloads;
    void StoreResponse(const std::uint8_t *p, int n) override
    {
        // This constructor copies the bytes, so the record stays valid whatever the receiver later
        // does with its buffer.
        payloads << QByteArray(reinterpret_cast<const char *>(p), n);
    }
};

struct RecordingPort : PortWriter
{
    QByteArray written;
    qint64 Write(const char *data, qint64 count) override
    {
        written.append(data, count);
        // Reports the whole count as written, so the sender sees a complete write.
        return count;
    }
};

} // namespace

class TstFraming : public QObject
{
    Q_OBJECT
private slots:
    void crcCheckValue();
    void sendFrameExamples_data();
    void sendFrameExamples();
    void sendFrameRefusesOversizedPayload();
    void receiver_data();
    void receiver();
    void batchesFindWhatBytesFind();
    void resetDropsPartialFrame();
};

void TstFraming::crcCheckValue()
{
    QCOMPARE(Crc16("123456789", 9), quint16(0x29B1));
    QCOMPARE(Crc16(hex("800300").constData(), 3), quint16(0xA295));
    // Feeding one byte at a time from CrcInitial must equal the one-call result, with no closing
    // step on the value.
    quint16 running = CrcInitial;
    for (char c : QByteArray("123456789"))
        running = CrcUpdate(running, quint8(c));
    QCOMPARE(running, quint16(0x29B1));
}

void TstFraming::sendFrameExamples_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("identity request") << hex("0181010000") << hex("b55ba55a050001810100 00e127");
    QTest::newRow("configuration read") << hex("0201") << hex("b55ba55a020002014c6b");
    // The limit itself must still be sent; the next test takes one byte more.
    QTest::newRow("largest payload")
        << filler(MaxSentPayload, 0x11) << frame(filler(MaxSentPayload, 0x11));
}

void TstFraming::sendFrameExamples()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, wire);
    RecordingPort port;
    SendFrame(&port, payload);
    QCOMPARE(port.written.toHex(' '), wire.toHex(' '));
}

void TstFraming::sendFrameRefusesOversizedPayload()
{
    RecordingPort port;
    SendFrame(&port, filler(MaxSentPayload + 1));
    // An oversized payload must leave nothing on the wire, not even a header or a truncated frame.
    QVERIFY(port.written.isEmpty());
    SendFrame(nullptr, hex("0201")); // no port: lost without harm
}

// Each row: chunks of bytes fed in order, and the payloads that must come out.
void TstFraming::receiver_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArray a = hex("800300");
    const QByteArray b = hex("8101020304");
    // 1 + 1023 bytes give exactly 1024, the largest length the receiver accepts; one more byte
    // makes the rejected row.
    const QByteArray big = hex("82") + filler(1023, 0x33);

    QTest::newRow("known frame") << QByteArrayList{hex("b55ba55a0300800300 95a2")}
                                 << QByteArrayList{a};
    QTest::newRow("magic split across reads")
        << QByteArrayList{hex("b55b"), hex("a5"), hex("5a030080"), hex("030095a2")}
        << QByteArrayList{a};
    QTest::newRow("garbage and partial magics before")
        << QByteArrayList{hex("00ffb5b55ba5b55ba5") + frame(a)} << QByteArrayList{a};
    QTest::newRow("back to back") << QByteArrayList{frame(a) + frame(b) + frame(a)}
                                  << QByteArrayList{a, b, a};
    QTest::newRow("declared 1024 accepted") << QByteArrayList{frame(big)} << QByteArrayList{big};
    QTest::newRow("declared 1025 rejected, next found")
        << QByteArrayList{frame(big + "x") + frame(b)} << QByteArrayList{b};
    // ffff is the correct check for an empty payload, so this frame can be refused only for its
    // length.
    QTest::newRow("declared 0 never delivered")
        << QByteArrayList{Magic + hex("0000ffff") + frame(b)} << QByteArrayList{b};
    QTest::newRow("wrong check dropped, next delivered")
        << QByteArrayList{frame(a, -1, 0x0100) + frame(b)} << QByteArrayList{b};
    QTest::newRow("code outside the catalogue still delivered")
        << QByteArrayList{frame(hex("00"))} << QByteArrayList{hex("00")};

    // A frame cut short, then a whole frame that ends inside its declared span.
    QTest::newRow("cut short, next inside its span")
        << QByteArrayList{Magic + le16(100) + hex("8001020304"), frame(b)} << QByteArrayList{b};
    // ...and one that runs past it: the first fails its check, the second is adopted.
    QTest::newRow("cut short, next beyond its span")
        << QByteArrayList{Magic + le16(12) + hex("80010203") + frame(big)} << QByteArrayList{big};
    QTest::newRow("cut short, recovery goes on with later frames")
        << QByteArrayList{Magic + le16(100) + hex("8001") + frame(b) + frame(a)}
        << QByteArrayList{b, a};

    // Magic inside a payload without a good frame after it is ordinary data.
    const QByteArray falseInnerLong = hex("80") + Magic + le16(900) + hex("0102");
    // The inner length 2 takes 01 02 as payload and 03 04 as check, which does not match, so the
    // outer frame must survive.
    const QByteArray falseInnerShort = hex("80") + Magic + le16(2) + hex("010203040506");
    QTest::newRow("false magic, inner length past the end")
        << QByteArrayList{frame(falseInnerLong) + frame(a)} << QByteArrayList{falseInnerLong, a};
    QTest::newRow("false magic, inner length inside")
        << QByteArrayList{frame(falseInnerShort)} << QByteArrayList{falseInnerShort};
    // A whole good frame inside a payload wins over the frame around it.
    const QByteArray outer = hex("80") + frame(b) + hex("0000");
    QTest::newRow("inner good frame delivered, outer lost")
        << QByteArrayList{frame(outer) + frame(a)} << QByteArrayList{b, a};

    // The damaged frame's check bytes finish the next frame's magic, so the
    // next frame is adopted while still in its length field.
    QTest::newRow("adopted in its length field")
        << QByteArrayList{Magic + le16(3) + hex("80") + frame(b)} << QByteArrayList{b};
    QTest::newRow("adopted in its length field, wrong check")
        << QByteArrayList{Magic + le16(3) + hex("80") + Magic + hex("0100000000") + frame(a)}
        << QByteArrayList{a};
    // The next frame's length ends on the damaged frame's check bytes, so its
    // payload starts at the second check byte.
    const QByteArray next = hex("8099");
    // The six payload bytes are 01, the magic and 02; the check then reads 00 80. For the next
    // frame 02 00 is the length 2, and 80 is already its first payload byte.
    const QByteArray cut = Magic + le16(6) + hex("01") + Magic + hex("02");
    QTest::newRow("next length ends on the check bytes")
        << QByteArrayList{cut + hex("00") + next + le16(bitwiseCrc(next))} << QByteArrayList{next};
}

void TstFraming::receiver()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, expected);
    RecordingSink sink;
    FrameReceiver receiver(&sink);
    int codes = 0;
    for (const QByteArray &chunk : chunks) {
        for (char c : chunk) {
            // The sink's count tells a delivery from none, because a payload starting with 00 also
            // returns code 0.
            const qsizetype before = sink.payloads.size();
            const quint8 code = receiver.FeedByte(quint8(c));
            QVERIFY(receiver.invariantsHold());
            if (sink.payloads.size() != before) {
                QCOMPARE(sink.payloads.size(), before + 1);
                QCOMPARE(code, quint8(sink.payloads.last().at(0)));
                ++codes;
            } else {
                QCOMPARE(code, quint8(0));
            }
        }
    }
    QCOMPARE(sink.payloads, expected);
    QCOMPARE(codes, expected.size());

    // Batches, as the terminal feeds them, find the same frames.
    RecordingSink batchSink;
    FrameReceiver batches(&batchSink);
    for (const QByteArray &chunk : chunks) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(chunk.constData());
        for (std::size_t at = 0; at < std::size_t(chunk.size());) {
            const qsizetype before = batchSink.payloads.size();
            std::uint8_t code = 0;
            // FeedBytes may stop early at a completed frame, so the loop moves on by what was
            // consumed and offers the rest again.
            at += batches.FeedBytes(bytes + at, std::size_t(chunk.size()) - at, &code);
            QVERIFY(batches.invariantsHold());
            // A batch ends with the frame it completes (a code 0 is none).
            if (code) {
                QCOMPARE(batchSink.payloads.size(), before + 1);
                QCOMPARE(code, quint8(batchSink.payloads.last().at(0)));
            }
        }
    }
    QCOMPARE(batchSink.payloads, expected);
}

// Streams of whole, damaged and cut frames with magics inside payloads, fed
// byte by byte and in batches of random sizes: the same frames come out.
void TstFraming::batchesFindWhatBytesFind()
{
    // The fixed seed repeats the same streams on each run, so a failure can be reproduced.
    QRandomGenerator random(4816);
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        for (int piece = random.bounded(1, 12); piece > 0; --piece) {
            QByteArray payload(random.bounded(1, 40), Qt::Uninitialized);
            for (char &c : payload)
                c = char(random.bounded(256));
            // About a third of the payloads get a whole valid frame at a random place, possibly at
            // either end.
            if (random.bounded(3) == 0)
                payload.insert(random.bounded(payload.size() + 1), frame(hex("8101")));
            QByteArray f = frame(payload, -1, random.bounded(4) == 0 ? 1 : 0);
            // The new size is below the old one, so at least one byte is lost, and possibly the
            // entire frame.
            if (random.bounded(4) == 0)
                f.truncate(random.bounded(f.size()));
            stream += f;
        }
        RecordingSink byteSink;
        FrameReceiver bytewise(&byteSink);
        for (char c : stream)
            bytewise.FeedByte(quint8(c));

        RecordingSink batchSink;
        FrameReceiver batches(&batchSink);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(stream.constData());
        for (qsizetype at = 0; at < stream.size();) {
            const qsizetype end = qMin(stream.size(), at + random.bounded(1, 64));
            std::uint8_t code = 0;
            at += qsizetype(batches.FeedBytes(bytes + at, std::size_t(end - at), &code));
            QVERIFY(batches.invariantsHold());
        }
        QCOMPARE(batchSink.payloads, byteSink.payloads);
    }
}

void TstFraming::resetDropsPartialFrame()
{
    RecordingSink sink;
    FrameReceiver receiver(&sink);
    const QByteArray f = frame(hex("800300"));
    // Eight of the 11 bytes are the header and two payload bytes. Without the reset, the remaining
    // three would finish this frame and the payload would arrive twice.
    for (char c : f.first(8))
        receiver.FeedByte(quint8(c));
    receiver.ResetReceiver();
    for (char c : f.mid(8) + f)
        receiver.FeedByte(quint8(c));
    QCOMPARE(sink.payloads, QByteArrayList{hex("800300")});
}

QTEST_GUILESS_MAIN(TstFraming)
#include "tst_framing.moc"
