// Data requests (class 1): identity, telemetry, 1-Wire, balance, LOG stream.
#include "terminal.h"

#include "bytes.h"
#include "common/cp1251.h"
#include "identity.h"
#include "logstream.h"
#include "onewire.h"
#include "statefolder.h"
#include "vehiclemodel.h"

namespace {

constexpr std::int32_t BalanceHundredths = 15430;

} // namespace

// A case that breaks out has sent its data and is followed by the common result 0; a case that
// returns has dealt with its own result.
void Terminal::dataRequest(const QByteArray &r)
{
    if (r.size() < 2)
        return sendResult(0x01, 1);
    const std::uint8_t code = static_cast<std::uint8_t>(r[1]);
    const std::uint32_t t = now();
    switch (code) {
    case 0x81: {
        const StoredData &stored = m_state.stored();
        const double driven = OdometerAt(t) - OdometerAt(stored.createdAt);
        // The odometer counts metres and the cast drops the fraction: a mileage of 1000 km plus
        // 1500 m driven is reported as 1001.
        const auto km = static_cast<std::uint32_t>(m_state.identity().mileageKm + driven / 1000);
        send(QByteArray(1, char(0x81)) + DeviceIdentityBody(m_state.identity(), km));
        break;
    }
    case 0x83:
        send(ModuleInfoPayload(m_state.identity(), t - m_bootAt));
        break;
    case 0x84:
        send(TelemetryPayload(t, m_conditions));
        break;
    case 0x86:
        send(QByteArray(1, char(0x86)) + OneWireId(DeviceAtReader(t)));
        break;
    case 0x87: {
        QByteArray body(4, '\0');
        PutU32(body, 0, static_cast<std::uint32_t>(BalanceHundredths));
        send(QByteArray(1, char(0x87)) + body + tk::ToCp1251(QStringLiteral("руб.")) + '\0');
        break;
    }
    case 0x91:
        // 01 91 02 10 00 starts the stream, 01 91 00 00 00 stops it unanswered.
        if (r.size() > 2 && r[2] != 0) {
            // The result goes out before startLog sends its first line, so the stream never
            // precedes its own acknowledgement.
            sendResult(0x01, 0);
            startLog();
        } else {
            stopLog();
        }
        return;
    default:
        return sendResult(0x01, 1);
    }
    sendResult(0x01, 0);
}

void Terminal::startLog()
{
    // A repeated start while the stream runs neither resets the timer's rhythm nor adds an extra
    // line.
    if (!m_logTimer.isActive()) {
        m_logTimer.start();
        sendLogLine();
    }
}

void Terminal::stopLog()
{
    // The line counter m_logLines is left alone, so a stream started again goes on with the next
    // number.
    m_logTimer.stop();
}

void Terminal::sendLogLine()
{
    send(QByteArray(1, char(0x91)) + LogLine(now(), m_logLines++, m_conditions));
}
