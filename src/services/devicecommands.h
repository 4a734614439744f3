#pragma once

#include "common/pace.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>

namespace tk {

class Prompter;
class Terminal;

// The terminal's device commands: restart the GNSS receiver, switch off,
// format the flash memory (with its progress and time-out) and the option
// bits. The telemetry window only shows what this reports, and the command
// line drives the same object.
class DeviceCommands : public QObject
{
    Q_OBJECT
public:
    enum class Command
    {
        None,
        RestartGnss,
        SwitchOff,
        Format,
        Parameters,
    };
    enum class FormatStage
    {
        Idle,
        Formatting,
        ResultShown,
    };
    static constexpr std::chrono::milliseconds Period{200};
    static constexpr std::chrono::seconds FormatTimeout{200};
    static constexpr int FormatTimeoutTicks = FormatTimeout / Period;
    static constexpr int TimedOut = -1; // the result of a format nobody answered

    explicit DeviceCommands(Terminal &terminal, QObject *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The format time-out: it only calls tick(), on its session's ticker.
    Pace &pace() { return m_timer; }

    // Each asks first and sends nothing on No; true when the command was sent.
    bool restartGnss();
    bool switchOff();
    bool formatFlash();
    // The hidden option panel: each bit one option, CB0 = bit 0.
    void sendParameters(std::uint8_t options);
    // The command's button: restart, switch off or format.
    bool run(Command command);

    // One 200 ms tick of the format time-out.
    void tick();
    // The progress panel's OK button.
    void acknowledgeFormatResult();
    // The window was closed: a format wait ends and the link is watched again.
    void windowClosed();

    FormatStage formatStage() const { return m_stage; }
    QString formatText() const { return m_formatText; }
    int formatTicks() const { return m_ticks; }
    bool timerActive() const { return m_timer.isActive(); }
    Command pending() const { return m_pending; }

    static QString progressText();

signals:
    void logLine(const QString &text);
    void formatStageChanged(FormatStage stage, const QString &text);
    // The terminal's result code for a command, or TimedOut for a format.
    void answered(Command command, int result);

private:
    bool confirmAndSend(Command command);
    void send(Command command, std::uint8_t options, std::uint8_t bits);
    void ShowFormatProgress();
    void ShowFormatResult(const QString &text);
    void commandResult(int result);
    void setStage(FormatStage stage);
    void stopTimer();
    void restartMainTimer();

    Terminal &m_terminal;
    Prompter *m_prompter = nullptr;
    Pace m_timer{Period, [this] { tick(); }}; // Timer2
    int m_ticks = 0;
    FormatStage m_stage = FormatStage::Idle;
    QString m_formatText;
    Command m_pending = Command::None;
};

} // namespace tk
