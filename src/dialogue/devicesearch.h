#pragma once

#include "common/pace.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tk {

class Terminal;

struct FoundTerminal
{
    QString caption;
    QString port;
};

// The connection window's search: each tick probes one candidate port with a
// device-information request, from the end of the list; the pass repeats until
// some terminal answers.
class DeviceSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxFound = 20;
    static constexpr std::chrono::milliseconds Period{200};

    explicit DeviceSearch(Terminal &terminal, QObject *parent = nullptr);
    ~DeviceSearch() override;

    // Where candidate ports come from; the platform's list by default.
    void setPortLister(std::function<QStringList()> lister) { m_lister = std::move(lister); }

    // Probing runs on the pace, one port a step, until the list is ready.
    void start();
    void tick();
    void stop();
    Pace &pace() { return m_pace; }
    void recordAnswer(const QString &caption, const QString &port);

    bool isActive() const { return m_active; }
    bool answered() const { return m_answered; }
    int portsLeft() const { return m_portsLeft; }
    const QStringList &candidates() const { return m_candidates; }
    const QList<FoundTerminal> &found() const { return m_found; }

signals:
    void listReady();
    // A whole pass over the candidates brought no answer; another begins.
    void passEnded();

private:
    void enumerate();

    Terminal &m_terminal;
    std::function<QStringList()> m_lister;
    QStringList m_candidates;
    QList<FoundTerminal> m_found;
    int m_portsLeft = 0;
    bool m_answered = false;
    bool m_active = false;
    Pace m_pace{Period, [this] { tick(); }};
};

} // namespace tk
