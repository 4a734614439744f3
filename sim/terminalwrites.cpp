// File writes (class 3): the configuration block and firmware images.
#include "terminal.h"

#include "configblock.h"
#include "identity.h"
#include "simoptions.h"
#include "statefolder.h"
#include "trace.h"

namespace {

// A write that rests longer than the tool ever waits was abandoned; its
// chunks must not become the start of the next one.
constexpr qint64 ConfigWriteAbandonedMs = 10000;
constexpr qint64 FirmwareAbandonedMs = 100000;
// Room for a few resent chunks; a block that fills it fails the size check.
constexpr int ConfigWriteLimit = ConfigBlockSize + 3000;

} // namespace

void Terminal::fileWrite(const QByteArray &r)
{
    if (r.size() < 2)
        return sendResult(0x03, 1);
    const std::uint8_t id = static_cast<std::uint8_t>(r[1]);
    const QByteArrayView data = QByteArrayView(r).sliced(2);
    switch (id & 0x7F) {
    case 0x01:
        return configChunk(id, data);
    case FirmwareUpload::TerminalKind:
    case FirmwareUpload::GnssKind:
        return firmwareBlock(id, data);
    default:
        return sendResult(0x03, 1);
    }
}

void Terminal::configChunk(std::uint8_t id, QByteArrayView data)
{
    if (++m_configChunksInRun == m_options.loseWriteChunk) {
        TraceText(QStringLiteral("configuration write: chunk %1 lost").arg(m_configChunksInRun));
        return; // nothing of it is kept, not even when it came
    }
    const qint64 nowNs = m_clock.nowNs();
    if (!m_configWriteOpen || nowNs - m_lastConfigChunkNs > ConfigWriteAbandonedMs * 1000000) {
        m_configWrite.clear();
        m_configWriteOpen = true;
        m_configWriteAcks = 0;
    }
    m_lastConfigChunkNs = nowNs;
    const qsizetype room = ConfigWriteLimit - m_configWrite.size();
    m_configWrite.append(data.first(qMin(data.size(), room)));
    if (!(id & 0x80))
        return acknowledgeConfigChunk(0);

    const QByteArray block = m_configWrite;
    m_configWrite.clear();
    m_configWriteOpen = false;
    std::uint8_t verdict = ConfigBlockVerdict(block);
    QByteArray stored = block;
    if (verdict == 0 && m_options.alterWrittenByte >= 0) {
        stored[m_options.alterWrittenByte] = char(stored[m_options.alterWrittenByte] + 1);
        SealConfigBlock(stored);
    }
    if (verdict == 0 && !m_state.setConfig(stored))
        verdict = 2; // no room in the flash
    TraceText(QStringLiteral("configuration write: result %1").arg(verdict));
    acknowledgeConfigChunk(verdict);
    if (verdict == 0 && m_options.restartAfterWriteS > 0)
        restartAfterWrite();
}

// Acknowledgements carry no chunk number, so a late or lost one is what
// makes the tool resend a chunk the terminal already holds.
void Terminal::acknowledgeConfigChunk(std::uint8_t result)
{
    const bool dropped = ++m_configWriteAcks == m_options.dropWriteAck;
    if (++m_configAcksInRun == m_options.loseWriteAck) {
        TraceText(QStringLiteral("configuration write: acknowledgement %1 of the run lost")
                      .arg(m_configAcksInRun));
        return;
    }
    if (dropped) {
        TraceText(QStringLiteral("configuration write: acknowledgement %1 dropped")
                      .arg(m_configWriteAcks));
        return;
    }
    if (m_options.writeAckDelayMs <= 0)
        return sendResult(0x03, result);
    m_clock.singleShot(m_options.writeAckDelayMs, this,
                       [this, result] { sendResult(0x03, result); });
}

// The terminal restarts to take its new configuration, once its last
// acknowledgement is out, and hears nothing meanwhile; its port stays, as a
// pty has no USB to drop.
void Terminal::restartAfterWrite()
{
    const auto restart = [this] {
        m_power = Power::Installing;
        m_clock.singleShot(m_options.restartAfterWriteS * 1000, this,
                           [this] { m_power = Power::On; });
    };
    if (m_options.writeAckDelayMs <= 0)
        return restart();
    m_clock.singleShot(m_options.writeAckDelayMs, this, restart);
}

void Terminal::firmwareBlock(std::uint8_t id, QByteArrayView data)
{
    if (m_options.refuseFirmware) {
        m_firmware.reset();
        return sendResult(0x03, 4);
    }
    if (m_options.silentAfterBlocks > 0 && ++m_firmwareBlocks > m_options.silentAfterBlocks) {
        TraceText(QStringLiteral("firmware block %1: hung").arg(m_firmwareBlocks));
        m_hung = true;
        return;
    }
    const qint64 nowNs = m_clock.nowNs();
    if (m_firmware.open() && nowNs - m_lastFirmwareBlockNs > FirmwareAbandonedMs * 1000000)
        m_firmware.reset();
    m_lastFirmwareBlockNs = nowNs;
    switch (m_firmware.add(id, data)) {
    case FirmwareUpload::Step::Accepted:
        return sendResult(0x03, 0);
    case FirmwareUpload::Step::Refused:
        TraceText(QStringLiteral("firmware refused"));
        return sendResult(0x03, 4);
    case FirmwareUpload::Step::Complete:
        break;
    }
    sendResult(0x03, 0);
    m_installedKind = m_firmware.kind();
    m_installedVersion = FirmwareTagVersion(m_firmware.file());
    m_firmware.reset();
    TraceText(
        QStringLiteral("firmware accepted; installing for %1 s").arg(m_options.installSeconds));
    stopLog();
    m_power = Power::Installing;
    m_installTimer.start(m_options.installSeconds * 1000);
}

void Terminal::finishInstall()
{
    TerminalIdentity identity = m_state.identity();
    if (m_installedKind == FirmwareUpload::GnssKind) {
        identity.gnss = NextGnssVersion(identity.gnss);
        m_conditions.gnssRestartAt = now();
    } else {
        if (!m_installedVersion.isEmpty())
            identity.firmware = m_installedVersion;
        m_bootAt = now();
        m_conditions = TelemetryConditions{};
    }
    m_state.setIdentity(identity);
    m_receiver.ResetReceiver();
    m_power = Power::On;
    TraceText(
        QStringLiteral("firmware installed: %1, GNSS %2").arg(identity.firmware, identity.gnss));
    emit installed();
}
