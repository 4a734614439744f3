#pragma once

#include "common/pace.h"
#include "dialogue/deviceidentity.h"
#include "dialogue/terminalreturn.h"
#include "services/firmwarefile.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tk {

class Prompter;
class Terminal;

// A firmware update of the terminal or its GNSS module: the checks and the
// question, the blocks (each sent when the one before was accepted), the
// installation wait and an honest result. The firmware window shows its
// stages; the command line drives the same object.
class FirmwareUpdate : public QObject
{
    Q_OBJECT
public:
    enum class Stage
    {
        Choose = 1,
        Sending,
        Error,
        Installing,
        Result,
    };
    static constexpr std::chrono::milliseconds Period{1000};
    static constexpr std::chrono::seconds SendLimit{100};
    static constexpr std::chrono::seconds ReopenFrom{15};
    static constexpr std::chrono::seconds TerminalLimit{40};
    static constexpr std::chrono::seconds GnssLimit{120};
    static constexpr std::chrono::seconds PerPort{
        3}; // a port that does not answer makes way for the next

    explicit FirmwareUpdate(Terminal &terminal, QObject *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // TimerFirm: it only calls tick(), on its session's ticker.
    Pace &pace() { return m_timer; }
    // Where the terminal may come back after its restart; the port it left
    // is tried first.
    void setPortCandidates(std::function<QStringList()> candidates)
    {
        m_return.setPortCandidates(std::move(candidates));
    }

    // Back to the first stage, as the window is shown.
    void reset();
    // Reads and checks the file, asks, and sends the first block. False,
    // after saying why, when nothing was sent.
    bool update(FirmwareKind kind, const QString &path);
    // One second of TimerFirm.
    void tick();
    // The window wants to close: asks while blocks are being sent; false
    // keeps it open.
    bool mayClose();

    Stage stage() const { return m_stage; }
    FirmwareKind kind() const { return m_kind; }
    int progress() const { return m_progress; }
    int blocksSent() const { return m_sent; }
    int blockCount() const { return m_image.blockCount(); }
    QString resultText() const { return m_result; }
    bool succeeded() const { return m_succeeded; }
    // Blocks are going to the terminal.
    bool sending() const { return m_active; }
    bool installed() const { return m_finished; }
    // The last block went and no terminal answered since: the link is gone.
    bool terminalLost() const { return m_finished && !m_succeeded; }

signals:
    void stageChanged(Stage stage);
    void progressChanged(int percent);
    void logLine(const QString &text);

private:
    void sendNext();
    void accepted();
    void refused();
    void installTick();
    void succeed(const DeviceIdentity &now);
    void failInstall();
    void ShowFirmwareResult(const QString &text);
    void ShowFirmwareStage(Stage stage);
    void stopSending();
    void restartMainTimer();
    static constexpr int ticksOf(std::chrono::seconds d) { return int(d / Period); }

    Terminal &m_terminal;
    Prompter *m_prompter = nullptr;
    // Each port the terminal may come back on gets a few seconds to answer.
    TerminalReturn m_return{m_terminal, TerminalReturn::Open::PortOnly, PerPort,
                            std::chrono::seconds(0)};
    Pace m_timer{Period, [this] { tick(); }}; // TimerFirm
    Stage m_stage = Stage::Choose;
    FirmwareKind m_kind = FirmwareKind::Terminal;
    FirmwareImage m_image;
    QString m_newVersion;
    DeviceIdentity m_before;
    QString m_port; // where the terminal was before its restart
    int m_sent = 0;
    int m_progress = 0;
    int m_seconds = 0; // ticks of TimerFirm
    bool m_finished = false;
    // Blocks are being sent: the terminal's write results are theirs.
    bool m_active = false;
    bool m_succeeded = false;
    QString m_result;
};

} // namespace tk
