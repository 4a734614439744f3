/*
 * Sends the terminal's device commands and matches each result to the command that caused it.
 * Restart and switch-off go through confirmAndSend(), the format has its own path with a progress
 * stage and a time-out, and parameters are sent without a question. send() records the command in
 * m_pending, which commandResult() later reads and clears. While a format runs, the terminal's
 * main timer is stopped; it is started again when the result is acknowledged or the window closes.
 */
#include "services/devicecommands.h"

#include "common/prompter.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

#include <QCoreApplication>

namespace tk {

namespace {

using Command = DeviceCommands::Command;

struct CommandDeclaration
{
    Command command;
    std::uint8_t bits; // byte 2 of the device command
    // Both translated where shown, in the "DeviceCommands" context.
    const char *question;
    const char *what; // how the log names it
};

// Parameters has no question because sendParameters() does not ask; its payload is in the options
// byte, so its bits are zero.
constexpr CommandDeclaration CommandTable[] = {
    {Command::RestartGnss, 0x02,
     QT_TRANSLATE_NOOP("DeviceCommands", "Перезапустить приемник GNSS?"),
     QT_TRANSLATE_NOOP("DeviceCommands", "перезапуск приемника GNSS")},
    {Command::SwitchOff, 0x04, QT_TRANSLATE_NOOP("DeviceCommands", "Выключить устройство?"),
     QT_TRANSLATE_NOOP("DeviceCommands", "выключение устройства")},
    {Command::Format, 0x01, QT_TRANSLATE_NOOP("DeviceCommands", "Форматировать flash память?"),
     QT_TRANSLATE_NOOP("DeviceCommands", "форматирование flash")},
    {Command::Parameters, 0x00, nullptr,
     QT_TRANSLATE_NOOP("DeviceCommands", "изменение параметров")},
};

QString shown(const char *text)
{
    return QCoreApplication::translate("DeviceCommands", text);
}

const CommandDeclaration &declarationOf(Command command)
{
    for (const CommandDeclaration &d : CommandTable) {
        if (d.command == command)
            return d;
    }
    // Reached only for a command without a row; the callers here pass commands that have one.
    return CommandTable[0];
}

} // namespace

DeviceCommands::DeviceCommands(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    connect(&m_terminal, &Terminal::formatResult, this, &DeviceCommands::ShowFormatResult);
    connect(&m_terminal, &Terminal::deviceCommandResult, this, &DeviceCommands::commandResult);
}

QString DeviceCommands::progressText()
{
    return tr("Идет форматирование flash...");
}

bool DeviceCommands::restartGnss()
{
    return confirmAndSend(Command::RestartGnss);
}

bool DeviceCommands::switchOff()
{
    return confirmAndSend(Command::SwitchOff);
}

bool DeviceCommands::formatFlash()
{
    // Without a prompter nobody can agree, so nothing is sent.
    if (!m_prompter ||
        !m_prompter->ask(tr("Внимание!!!"), shown(declarationOf(Command::Format).question)))
        return false;
    // No polls or keep-alives may run while the terminal formats.
    m_terminal.stopMainTimer();
    // Resets the tick count and sets the text before setStage() below passes that text to
    // listeners.
    ShowFormatProgress();
    send(Command::Format, 0, declarationOf(Command::Format).bits);
    m_timer.start();
    setStage(FormatStage::Formatting);
    return true;
}

bool DeviceCommands::run(Command command)
{
    switch (command) {
    case Command::RestartGnss:
        return restartGnss();
    case Command::SwitchOff:
        return switchOff();
    case Command::Format:
        return formatFlash();
    // None and Parameters have no button, so they are refused here.
    default:
        return false;
    }
}

void DeviceCommands::sendParameters(std::uint8_t options)
{
    send(Command::Parameters, options, 0);
}

bool DeviceCommands::confirmAndSend(Command command)
{
    const CommandDeclaration &d = declarationOf(command);
    if (!m_prompter || !m_prompter->ask(tr("Внимание!!!"), shown(d.question)))
        return false;
    send(command, 0, d.bits);
    return true;
}

void DeviceCommands::send(Command command, std::uint8_t options, std::uint8_t bits)
{
    // A newer command takes the place of one still unanswered, and the next result is then counted
    // as its own.
    m_pending = command;
    emit logLine(tr("команда: %1").arg(shown(declarationOf(command).what)));
    // Three bytes: the request code, the options and the command bits. Switching off, for example,
    // sends options 0 and bits 0x04.
    const char payload[] = {char(ReqDeviceCommand), char(options), char(bits)};
    m_terminal.SendFrame(QByteArrayView(payload, 3));
}

void DeviceCommands::tick()
{
    if (!m_timer.isActive())
        return;
    // 200 s / 200 ms gives 1000 ticks, and the 1000th ends the wait.
    if (++m_ticks >= FormatTimeoutTicks) {
        ShowFormatResult(tr("Ошибка форматирования!"));
        // Another command may have been sent during the format; its pending answer must not be
        // reported as a format time-out.
        if (m_pending == Command::Format) {
            m_pending = Command::None;
            emit answered(Command::Format, TimedOut);
        }
    }
}

void DeviceCommands::ShowFormatProgress()
{
    m_ticks = 0;
    m_formatText = progressText();
}

void DeviceCommands::ShowFormatResult(const QString &text)
{
    // Stopped first, so a result that arrives in time cannot be followed by the time-out.
    stopTimer();
    m_formatText = text;
    emit logLine(text);
    setStage(FormatStage::ResultShown);
}

// The answer belongs to the last command sent: the protocol pairs them by
// nothing else. A format is answered with 0 or 4 only; other codes leave its
// wait running.
void DeviceCommands::commandResult(int result)
{
    const Command command = m_pending;
    if (command == Command::None)
        return;
    if (command == Command::Format) {
        // The format stays pending, so a later 0 or 4, or the time-out, can still settle it.
        if (result != 0 && result != 4)
            return;
    } else {
        const QString what = shown(declarationOf(command).what);
        emit logLine(result == 0 ? tr("%1: выполнено").arg(what)
                                 : tr("%1: отказ терминала (код %2)").arg(what).arg(result));
    }
    // Cleared before the signal, so a listener may send the next command without having it wiped
    // out on return.
    m_pending = Command::None;
    emit answered(command, result);
}

void DeviceCommands::acknowledgeFormatResult()
{
    setStage(FormatStage::Idle);
    restartMainTimer();
    stopTimer();
}

void DeviceCommands::windowClosed()
{
    stopTimer();
    // With no format in progress the main timer was not stopped here, so it is not started either.
    if (m_stage == FormatStage::Idle)
        return;
    if (m_stage == FormatStage::Formatting)
        emit logLine(tr("форматирование flash: окно закрыто до ответа терминала"));
    // Forgotten, so that a late answer is not reported for a window already closed. Another
    // pending command keeps its place.
    if (m_pending == Command::Format)
        m_pending = Command::None;
    setStage(FormatStage::Idle);
    restartMainTimer();
}

void DeviceCommands::setStage(FormatStage stage)
{
    m_stage = stage;
    // The terminal learns of the panel before listeners do, and sees it as visible for the running
    // format and for its result alike.
    m_terminal.setFormatProgressVisible(stage != FormatStage::Idle);
    emit formatStageChanged(stage, m_formatText);
}

void DeviceCommands::stopTimer()
{
    m_timer.stop();
}

// Only a terminal still on the link is watched again; a disconnect (which
// closes this window on its way) leaves the timer off.
void DeviceCommands::restartMainTimer()
{
    if (m_terminal.linkUsable())
        m_terminal.startMainTimer();
}

} // namespace tk
