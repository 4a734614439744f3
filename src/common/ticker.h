#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

namespace tk {

class Pace;

// The one clock of a device session: it hands time to every attached Pace,
// from a real timer in the programs or by hand in tests. The real timer runs
// only while some pace is active, so an idle tool does not wake up, and it
// hands out the time that really passed, so a late timeout does not stretch
// the engines' limits.
class Ticker : public QObject
{
    Q_OBJECT
public:
    // Divides every engine's period (200, 250 and 1000 ms).
    static constexpr std::chrono::milliseconds Step{50};
    // The most one wake-up hands out. After a longer stall (a blocking call)
    // the rest is lost, as a QTimer's missed timeouts are, rather than run as
    // a burst of ticks with no answer from the terminal between them.
    static constexpr std::chrono::milliseconds MaxCatchUp{250};

    explicit Ticker(QObject *parent = nullptr);
    ~Ticker() override;

    // Paces are attached once and leave when destroyed.
    void attach(Pace &pace);
    void detach(Pace &pace);

    // On by default; tests turn it off and move time by hand.
    void setAutoTick(bool on);
    bool autoTick() const { return m_auto; }
    // The real timer is running.
    bool awake() const { return m_timer.isActive(); }

    // One step: every active pace moves on by `step`, in the order attached.
    void tick(std::chrono::milliseconds step = Step);
    // Moves time on in steps of at most Step, so that the engines take turns
    // as they would on real time.
    void advance(std::chrono::milliseconds by);

private:
    friend class Pace;

    void started(Pace &pace);
    void wake();
    void timeout();
    bool anyActive() const;

    std::vector<Pace *> m_paces;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
    bool m_auto = true;
    // Paces started by a duty during a step wait for the next one.
    bool m_stepping = false;
    std::vector<Pace *> m_startedInStep;
};

} // namespace tk
