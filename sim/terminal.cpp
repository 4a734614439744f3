/*
 * Takes in request frames and answers them. feed() passes bytes to the frame receiver, which hands
 * a request to StoreResponse, and handle() picks the method for it by its first byte. An answer in
 * several parts goes through beginAnswer, sendChunk and endAnswer in that order, as ChunkFaults
 * decides part by part what becomes of it. Timers on the shared clock drive the log, the install
 * and the format.
 */
#include "terminal.h"

#include "bytes.h"
#include "common/devicetime.h"
#include "link/sendframe.h"
#include "simoptions.h"
#include "statefolder.h"
#include "trace.h"

// Members are initialised in the order the class declares them, so now() can already use m_clock
// for m_bootAt. The state and the options are held as references.
Terminal::Terminal(SimClock &clock, StateFolder &state, const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_state(state)
    , m_options(options)
    , m_receiver(this)
    , m_bootAt(now())
    , m_chunkFaults(options.stopAfterChunks, options.badChunk, options.zeroCountChunk)
    , m_logTimer(clock, [this] { sendLogLine(); })
    , m_installTimer(clock, [this] { finishInstall(); })
    , m_formatTimer(clock, [this] { finishFormat(); })
{
    m_logTimer.setInterval(options.logIntervalMs);
    m_installTimer.setSingleShot(true);
    m_formatTimer.setSingleShot(true);
}

// Time moved on by hand moves the calendar too, so that what the terminal
// reports (the LOG stream, a GNSS restart's end) keeps step with its delays.
std::uint32_t Terminal::now() const
{
    return tk::DeviceTime(tk::CurrentUtcTimeParts()) +
           static_cast<std::uint32_t>(m_clock.handSeconds());
}

void Terminal::feed(const QByteArray &bytes)
{
    if (m_power != Power::On)
        return; // an installing or switched-off terminal hears nothing
    for (char c : bytes)
        m_receiver.FeedByte(static_cast<std::uint8_t>(c));
}

void Terminal::StoreResponse(const std::uint8_t *payload, int length)
{
    const QByteArray request(reinterpret_cast<const char *>(payload), length);
    // Traced before the test, so that a request left without an answer still shows.
    TraceFrame("rx", request);
    if (!m_options.silent && !m_hung)
        handle(request);
}

void Terminal::send(const QByteArray &payload)
{
    TraceFrame("tx", payload);
    tk::SendFrame(m_port, payload);
}

void Terminal::sendResult(std::uint8_t requestClass, std::uint8_t result)
{
    // An unknown class 0x05, for example, is answered with the three bytes 80 05 01.
    send(QByteArray{"\x80", 1} + char(requestClass) + char(result));
}

void Terminal::sendChunks(std::uint8_t code, std::uint8_t id, const QList<QByteArray> &data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The top bit of the id marks the last part: three parts of id 2 carry 02, 02 and 82. An
        // empty list sends nothing, not even an end mark.
        const bool last = i + 1 == data.size();
        sendChunk(QByteArray(1, char(code)) + char(last ? id | 0x80 : id) + data[i]);
    }
}

void Terminal::beginAnswer()
{
    m_chunkFaults.beginAnswer();
}

void Terminal::sendChunk(QByteArray payload)
{
    switch (m_chunkFaults.next()) {
    case ChunkFaults::Fate::Withhold:
        return;
    case ChunkFaults::Fate::BadCheck:
        return sendDamaged(payload);
    case ChunkFaults::Fate::ZeroCounts:
        // The size test makes sure that bytes 2 and 3 exist before they are zeroed.
        if (payload.size() >= 4 && payload[0] == char(0x89))
            PutU16(payload, 2, 0);
        break;
    case ChunkFaults::Fate::Send:
        break;
    }
    send(payload);
}

void Terminal::sendDamaged(QByteArrayView payload)
{
    TraceFrame("tx (bad check)", payload);
    tk::FrameBuffer frame;
    const int size = tk::EncodeFrame(payload, frame);
    if (size == 0 || !m_port)
        return;
    // Flipped after encoding, since damage done before it would get a matching check. XOR with
    // 0xFF changes the byte whatever it was.
    frame[size - 1] ^= 0xFF;
    m_port->Write(reinterpret_cast<const char *>(frame.data()), size);
}

void Terminal::endAnswer(std::uint8_t requestClass)
{
    // A stopped answer gets no closing result either; it just breaks off.
    if (!m_chunkFaults.stopped())
        sendResult(requestClass, 0);
}

void Terminal::handle(const QByteArray &r)
{
    // The first byte is read without a length test, so a request must not be empty.
    const std::uint8_t requestClass = static_cast<std::uint8_t>(r[0]);
    switch (requestClass) {
    case 0x01:
        return dataRequest(r);
    case 0x02:
        return fileRequest(r);
    case 0x03:
        return fileWrite(r);
    case 0x04:
        return deviceCommand(r);
    case 0x06:
        return blackBoxRequest(r);
    case 0x07:
        return storedFilesRequest(r);
    default:
        return sendResult(requestClass, 1);
    }
}
