// Device commands (class 4): options, flash format, GNSS restart, switch-off.
#include "terminal.h"

#include "simoptions.h"
#include "statefolder.h"
#include "trace.h"

namespace {

constexpr std::uint8_t FormatFlash = 0x01;
constexpr std::uint8_t RestartGnss = 0x02;
constexpr std::uint8_t SwitchOff = 0x04;

} // namespace

// The byte after the class holds the options and the next one the command bits. Command 0 only
// stores the options; otherwise they are ignored.
void Terminal::deviceCommand(const QByteArray &r)
{
    if (r.size() < 3)
        return sendResult(0x04, 1);
    const std::uint8_t options = static_cast<std::uint8_t>(r[1]);
    const std::uint8_t command = static_cast<std::uint8_t>(r[2]);
    if (command == 0) {
        m_conditions.parameters = options;
        return sendResult(0x04, 0);
    }
    // One unknown bit refuses the whole request before any part of it runs: 0x09 carries 0x08, so
    // its format bit has no effect either.
    if (command & ~(FormatFlash | RestartGnss | SwitchOff))
        return sendResult(0x04, 1);

    if (command & RestartGnss)
        m_conditions.gnssRestartAt = now();
    if (command & FormatFlash) {
        if (m_options.refuseFormat) {
            TraceText(QStringLiteral("flash format refused"));
            sendResult(0x04, 4);
        } else if (m_options.silentFormat) {
            TraceText(QStringLiteral("flash format left unanswered"));
        } else if (!m_formatTimer.isActive()) {
            // Answered when the flash is empty again.
            m_formatTimer.start(m_options.formatSeconds * 1000);
        }
    } else {
        sendResult(0x04, 0);
    }
    // Comes after the answer, so a plain switch-off is still acknowledged. With 0x05 the format
    // timer started above is stopped again and no format result follows.
    if (command & SwitchOff) {
        TraceText(QStringLiteral("switched off"));
        stopLog();
        m_formatTimer.stop();
        m_power = Power::Off;
    }
}

void Terminal::finishFormat()
{
    // Keeps createdAt, from which the reported mileage is counted, so a format does not set the
    // distance back.
    const bool erased = m_state.setStored(StoredData{m_state.stored().createdAt, now()});
    TraceText(erased ? QStringLiteral("flash formatted") : QStringLiteral("flash format failed"));
    sendResult(0x04, erased ? 0 : 4);
}
