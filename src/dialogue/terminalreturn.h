#pragma once

#include "dialogue/deviceidentity.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tk {

class Terminal;

// Finds a terminal that went away to restart (after a write or a firmware
// update) again: its own port first, then every port listed anew, since its
// USB port may come back under another name. Each port gets a while to answer
// with the identity the terminal had; another terminal's answer moves on at
// once. Over a modem call there is no port to try: the call is dialled again.
class TerminalReturn : public QObject
{
    Q_OBJECT
public:
    enum class Open
    {
        Connect,  // the connect steps, which ask for the identity themselves
        PortOnly, // the port alone, the identity asked for at every step
    };
    using Ready = std::function<bool(const DeviceIdentity &)>;
    using Duration = std::chrono::milliseconds;

    TerminalReturn(Terminal &terminal, Open how, Duration perPort, Duration pause,
                   QObject *parent = nullptr);

    void setPortCandidates(std::function<QStringList()> candidates)
    {
        m_candidates = std::move(candidates);
    }
    // Instead of ports: a new call to the terminal (false when none could be
    // started), and whether one is still being dialled.
    void setDialler(std::function<bool()> dial, std::function<bool()> dialling)
    {
        m_dial = std::move(dial);
        m_dialling = std::move(dialling);
    }
    void clearDialler() { m_dial = m_dialling = {}; }
    bool dialling() const { return m_active && m_dialling && m_dialling(); }

    // `before` is the terminal as it was on `port`; found once the same
    // terminal answers and `ready` (if given) accepts what it says.
    void start(const QString &port, const DeviceIdentity &before, Ready ready = {});
    void stop() { m_active = false; }
    bool active() const { return m_active; }
    // One step at `now`, a time that only grows.
    void step(Duration now);

signals:
    void found();

private:
    void identityArrived();
    bool attemptOpen();
    void giveUpAttempt(Duration now);
    bool attemptUp() const;

    Terminal &m_terminal;
    const Open m_how;
    const Duration m_perPort;
    const Duration m_pause;
    std::function<QStringList()> m_candidates;
    std::function<bool()> m_dial;
    std::function<bool()> m_dialling;
    DeviceIdentity m_before;
    Ready m_ready;
    QString m_port;
    QStringList m_ports;
    int m_index = 0;
    bool m_active = false;
    bool m_attempting = false;         // a port opened or a call dialled
    std::optional<Duration> m_upSince; // when the attempt reached the terminal's side
    std::optional<Duration> m_lastTry;
    bool m_otherAnswered = false;
};

} // namespace tk
