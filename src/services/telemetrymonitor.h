#pragma once

#include "services/telemetryhistory.h"
#include "services/telemetryview.h"

#include <QObject>

#include <functional>

namespace tk {

class Terminal;

// Turns the stored responses 131 and 132 into the telemetry window's view and
// the session's history while the view is open.
class TelemetryMonitor : public QObject
{
    Q_OBJECT
public:
    explicit TelemetryMonitor(Terminal &terminal, QObject *parent = nullptr);

    // The operating-mode texts follow the protocol of the form in use.
    void setDistanceInHundreds(std::function<bool()> source) { m_hundreds = std::move(source); }
    bool distanceInHundreds() const { return m_hundreds(); }
    void setClock(std::function<qint64()> msSinceEpoch) { m_clock = std::move(msSinceEpoch); }

    // The window opens: polling starts over, the 1-Wire looks are reset and
    // both records are asked for at once.
    void open();
    void close();
    bool isOpen() const;

    const TelemetryView &view() const { return m_view; }
    const TelemetryHistory &history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

signals:
    void viewChanged();
    void moduleInfoReceived(const ModuleInfoRecord &info);
    void telemetryReceived(const TelemetryRecord &record);
    // A body shorter than its record: not shown. Reported once per opening.
    void shortRecord(const QString &message);

private:
    void received(std::uint8_t code);

    Terminal &m_terminal;
    TelemetryView m_view = InitialTelemetryView();
    TelemetryHistory m_history;
    std::function<bool()> m_hundreds = [] { return false; };
    std::function<qint64()> m_clock;
    bool m_shortReported = false;
};

} // namespace tk
