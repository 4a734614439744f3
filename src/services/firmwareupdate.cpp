/*
 * Drives a firmware update through its stages. update() checks the file, asks and sends the first
 * block; after that each write result 0 from the terminal lets the next block go. When the last
 * one is accepted the main port is released, and tick() changes from timing the terminal's silence
 * to timing its return, which m_return reports to succeed(). m_active decides whether write
 * results count here, and both waits share m_seconds. reset() has to bring the stage back to
 * Choose before update() will start again.
 */
#include "services/firmwareupdate.h"

#include "common/prompter.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"
#include "link/portenumeration.h"

#include <QCoreApplication>

#include <cmath>

namespace tk {

namespace {

QString kindName(FirmwareKind kind)
{
    return kind == FirmwareKind::Terminal
               ? QCoreApplication::translate("FirmwareUpdate", "ПО терминала")
               : QCoreApplication::translate("FirmwareUpdate", "ПО модуля GNSS");
}

} // namespace

FirmwareUpdate::FirmwareUpdate(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    // Results other than 0 and 4 change nothing, so the silence count runs on toward SendLimit.
    connect(&m_terminal, &Terminal::fileWriteResult, this, [this](int result) {
        if (!m_active)
            return;
        if (result == 0)
            accepted();
        else if (result == 4)
            refused();
    });
    // Going offline ends the blocks' dialogue as it ends every transfer.
    connect(&m_terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        // Stage and timer are left alone: a transfer cut off while Sending reaches Error through
        // tick() when SendLimit runs out.
        if (!interactive)
            m_active = false;
    });
    connect(&m_return, &TerminalReturn::found, this, [this] { succeed(m_terminal.identity()); });
}

void FirmwareUpdate::reset()
{
    m_timer.stop();
    m_active = false;
    m_image = {};
    m_sent = m_progress = m_seconds = 0;
    m_finished = m_succeeded = false;
    m_return.stop();
    m_result.clear();
    ShowFirmwareStage(Stage::Choose);
}

bool FirmwareUpdate::update(FirmwareKind kind, const QString &path)
{
    if (m_stage != Stage::Choose)
        return false;
    // The terminal restarts to install, which ends a modem's call: the
    // result could never be confirmed.
    if (m_terminal.modemCallUp()) {
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Обновление ПО через модем (CSD) невозможно: "
                                                 "подключите терминал по USB."));
        return false;
    }
    // One snapshot of the identity serves the type check, the question and, as m_before, the
    // search for the terminal after its restart.
    const DeviceIdentity identity = m_terminal.identity();
    const FirmwareFile file = LoadFirmwareFile(path, kind, identity.type);
    if (!file.ok()) {
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), file.problem);
        return false;
    }
    // The running version is cut to five characters to match the five that the file's tag gives.
    const QString question =
        kind == FirmwareKind::Terminal
            ? TerminalUpdateQuestion(identity.terminalFirmware.left(5), file.tag.version)
            : tr("Обновить ПО модуля GNSS?");
    // Having no prompter counts as a refusal, so nothing is sent without a confirmed question.
    if (!m_prompter || !m_prompter->ask(tr("Внимание!!!"), question))
        return false;

    m_kind = kind;
    m_image = FirmwareImage::of(file.bytes);
    m_newVersion = file.tag.version;
    m_before = identity;
    m_port = m_terminal.portName();
    m_sent = m_progress = m_seconds = 0;
    m_active = true;
    emit logLine(tr("обновление %1: %2 байт, %3 блоков")
                     .arg(kindName(kind))
                     .arg(file.bytes.size())
                     .arg(m_image.blockCount()));
    sendNext();
    ShowFirmwareStage(Stage::Sending);
    m_terminal.stopMainTimer(); // nothing else may be written between blocks
    m_timer.start();
    return true;
}

// m_sent is first the zero-based index of the block to send and, once raised, the number of blocks
// sent. For the last block 100 is signalled as it goes out, before it is accepted, while
// m_progress changes only in accepted().
void FirmwareUpdate::sendNext()
{
    m_terminal.SendFrame(m_image.block(m_sent, m_kind));
    ++m_sent;
    if (m_sent == m_image.blockCount())
        emit progressChanged(100);
}

// The terminal took the last block sent; the next one goes only now.
void FirmwareUpdate::accepted()
{
    if (m_stage != Stage::Sending)
        return;
    // m_sent already counts the block just accepted: with 3 blocks the progress goes 33, 67, 100.
    m_progress = int(std::lround(m_sent * 100.0 / m_image.blockCount()));
    emit progressChanged(m_progress);
    // Each acceptance restarts the count, so SendLimit bounds the wait for one answer and not the
    // whole transfer. After the last block the same zero starts the installation wait.
    m_seconds = 0;
    if (m_sent < m_image.blockCount()) {
        sendNext();
        return;
    }
    // From here until succeed() runs, terminalLost() is true. m_timer is left running because its
    // ticks now time the installation.
    m_finished = true;
    ShowFirmwareStage(Stage::Installing);
    m_terminal.releaseMainPort(); // the terminal restarts to install
    emit logLine(tr("обновление %1: файл передан, идет установка").arg(kindName(m_kind)));
}

// A refused block is not sent again; the whole update ends in Error.
void FirmwareUpdate::refused()
{
    if (m_stage != Stage::Sending)
        return;
    emit logLine(
        tr("обновление %1: блок %2 отклонен терминалом").arg(kindName(m_kind)).arg(m_sent));
    stopSending();
}

void FirmwareUpdate::tick()
{
    ++m_seconds;
    if (m_stage == Stage::Sending && m_seconds >= ticksOf(SendLimit)) {
        emit logLine(tr("обновление %1: нет ответа терминала").arg(kindName(m_kind)));
        stopSending();
    } else if (m_stage == Stage::Installing) {
        installTick();
    }
}

// Sending ends; the link is watched again, as after any failure.
void FirmwareUpdate::stopSending()
{
    m_seconds = 0;
    m_timer.stop();
    m_active = false;
    ShowFirmwareStage(Stage::Error);
    restartMainTimer();
}

void FirmwareUpdate::installTick()
{
    // Counted from the last acceptance, ticks 1 to 14 only wait, tick 15 starts the search and
    // steps it, and later ticks step it again. Tick 40 fails a terminal update and tick 120 a GNSS
    // one, before any step on that tick.
    const int limit = ticksOf(m_kind == FirmwareKind::Terminal ? TerminalLimit : GnssLimit);
    if (m_seconds >= limit) {
        failInstall();
        return;
    }
    if (m_seconds < ticksOf(ReopenFrom))
        return;
    // After a GNSS update its receiver must report a version again.
    if (m_seconds == ticksOf(ReopenFrom))
        m_return.start(m_port, m_before, [this](const DeviceIdentity &now) {
            return m_kind == FirmwareKind::Terminal || !now.gnssFirmware.isEmpty();
        });
    // The search is given the time since the installation began, so its first step gets 15 seconds
    // and not zero.
    m_return.step(m_seconds * Period);
}

void FirmwareUpdate::succeed(const DeviceIdentity &now)
{
    const bool terminal = m_kind == FirmwareKind::Terminal;
    const QString before = terminal ? m_before.terminalFirmware : m_before.gnssFirmware;
    const QString after = terminal ? now.terminalFirmware : now.gnssFirmware;
    emit logLine(tr("%1 обновлено: версия %2 -> %3").arg(kindName(m_kind), before, after));
    if (m_terminal.portName() != m_port)
        emit logLine(tr("терминал снова найден на порту %1").arg(m_terminal.portName()));
    // Set before the stage signal goes out, so a listener that asks at once sees succeeded() true
    // and terminalLost() false.
    m_succeeded = true;
    ShowFirmwareResult(tr("Обновление ПО успешно завершено!"));
    m_terminal.releaseLink();
    m_terminal.noteAnswer();
    restartMainTimer();
}

// The terminal did not come back. The result stays shown; leaving it takes
// the tool offline, so that connecting finds the terminal when it returns.
void FirmwareUpdate::failInstall()
{
    // m_finished stays true and m_succeeded false, so terminalLost() goes on holding. Unlike
    // succeed(), this path does not restart the main timer.
    emit logLine(tr("обновление %1: терминал не ответил после установки").arg(kindName(m_kind)));
    ShowFirmwareResult(tr("Ошибка обновления ПО!"));
}

void FirmwareUpdate::ShowFirmwareResult(const QString &text)
{
    // Both outcomes of the installation end here. The search, the timer and m_active are cleared
    // before the stage signal, so a listener that closes the window in answer to it meets no
    // question in mayClose().
    m_return.stop();
    m_seconds = 0;
    m_active = false;
    m_timer.stop();
    m_result = text;
    ShowFirmwareStage(Stage::Result);
}

void FirmwareUpdate::ShowFirmwareStage(Stage stage)
{
    m_stage = stage;
    emit stageChanged(stage);
}

bool FirmwareUpdate::mayClose()
{
    m_return.stop();
    if (m_active) {
        if (m_prompter &&
            !m_prompter->ask(tr("Внимание!!!"), tr("Идет процес обновление ПО! Закрыть?")))
            return false;
        emit logLine(tr("обновление %1 прервано").arg(kindName(m_kind)));
        // Reached after a yes, or directly when there is no prompter to ask. Clearing m_active
        // makes later write results ignored, and the main timer that update() stopped is given
        // back.
        m_active = false;
        m_timer.stop();
        restartMainTimer();
    }
    m_timer.stop();
    return true;
}

void FirmwareUpdate::restartMainTimer()
{
    // With no usable link the main timer stays stopped.
    if (m_terminal.linkUsable())
        m_terminal.startMainTimer();
}

} // namespace tk
