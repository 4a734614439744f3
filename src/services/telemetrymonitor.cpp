/*
 * Listens to the terminal's telemetry signal, parses the stored response body and passes the
 * result to the view, the history and its own signals. Whether the view is open is kept by the
 * terminal alone.
 */
#include "services/telemetrymonitor.h"

#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

#include <QDateTime>

namespace tk {

TelemetryMonitor::TelemetryMonitor(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    connect(&m_terminal, &Terminal::telemetryReceived, this, &TelemetryMonitor::received);
}

void TelemetryMonitor::open()
{
    // Allows one new short-body message for this opening.
    m_shortReported = false;
    ResetOnShow(m_view);
    m_terminal.openTelemetryView();
    emit viewChanged();
}

void TelemetryMonitor::close()
{
    m_terminal.setTelemetryViewVisible(false);
}

bool TelemetryMonitor::isOpen() const
{
    return m_terminal.telemetryViewVisible();
}

void TelemetryMonitor::received(std::uint8_t code)
{
    // Only the first lastLength bytes belong to the latest response, and the parsers judge
    // completeness by that size.
    const QByteArrayView body =
        m_terminal.dataArea().body(code).first(m_terminal.dataArea().lastLength(code));
    if (code == RespModuleInfo) {
        if (const auto info = ParseModuleInfo(body)) {
            ApplyModuleInfo(m_view, *info);
            emit moduleInfoReceived(*info);
            emit viewChanged();
            return;
        }
    } else if (code == RespTelemetry) {
        if (const auto record = ParseTelemetryRecord(body)) {
            ApplyTelemetry(m_view, *record, m_hundreds());
            // The view and history are updated before the signals go out, so directly connected
            // slots already see the new record.
            m_history.append(m_clock(), *record);
            emit telemetryReceived(*record);
            emit viewChanged();
            return;
        }
    } else {
        return;
    }
    // Reached only when a known response failed to parse.
    if (!m_shortReported) {
        m_shortReported = true;
        emit shortRecord(tr("телеметрия: ответ %1 короче записи (%2 байт), не показан")
                             .arg(code)
                             .arg(body.size()));
    }
}

} // namespace tk
