/*
 * Runs one configuration write as a chain of stages: the form is encoded into a block, the block
 * held before may be read and saved, the new one is written, and the terminal is then read again
 * for comparison. Signals from the engine and from the search for the terminal mostly leave a
 * result or a flag, which the next tick() acts on; only the writer's end moves the chain on
 * directly. A failed step repeats a read, a return or the whole write within the retry limits.
 * Every run that gets past encoding ends in finish(), which makes the object idle before it
 * reports.
 */
#include "dialogue/verifiedwrite.h"
#include "common/writereasons.h"

#include "common/prompter.h"
#include "config/configbackups.h"
#include "config/configblock.h"
#include "config/controlvalues.h"
#include "dialogue/terminal.h"
#include "dialogue/transferengine.h"
#include "link/modemdialogue.h"
#include "link/portenumeration.h"

#include <QDateTime>

namespace tk {

namespace {

// Looser than the local of the same name in writeEnded(): here a write that needed a resend counts
// too.
bool acknowledged(WriteEnd end)
{
    return end == WriteEnd::Acknowledged || end == WriteEnd::AcknowledgedAfterResend;
}

} // namespace

VerifiedWrite::VerifiedWrite(Terminal &terminal, TransferEngine &engine, ConfigCodec &codec,
                             QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_engine(engine)
    , m_codec(codec)
    , m_backupRoot(ConfigBackups::defaultRoot())
{
    connect(&m_return, &TerminalReturn::found, this, [this] { m_returned = true; });
    connect(&m_engine, &TransferEngine::configReadProgress, this, [this] { m_sinceChunk = 0; });
    connect(&m_engine, &TransferEngine::configReadFinished, this,
            [this](const RunResult &result) { m_readResult = result; });
    connect(&m_engine.writer(), &ConfigWriter::finished, this, [this](WriteEnd end) {
        // The engine's writer can also run outside a checked write, as when start() hands a bad
        // form to the engine, so ends in other stages are ignored.
        if (m_stage == Stage::Writing)
            writeEnded(end);
    });
}

bool VerifiedWrite::start()
{
    if (running() || !m_terminal.connected())
        return false;
    QByteArray block(ConfigBlock::Size, '\0');
    QString error;
    // Nothing of the last run is cleared until encoding succeeds, so a refused form leaves its
    // results readable.
    if (!m_codec.encode(block, &error))
        return m_engine.startConfigWrite(); // tells the user what is wrong
    m_written = block;
    m_identity = m_terminal.identity();
    m_heldBefore.clear();
    // Noted now because the link may be gone by the time startReturning() needs them.
    m_port = m_terminal.portName();
    m_viaModem = m_terminal.modemCallUp();
    m_backup.clear();
    m_reason.clear();
    m_failure = WriteFailure::None;
    m_differences.clear();
    m_attempt = 0;
    m_cleanSoFar = true;
    m_timer.start();
    if (!m_options.backup) {
        startWrite();
        return true;
    }
    setStage(Stage::BackingUp);
    emit logLine(tr("резервная копия: считывание конфигурации терминала"));
    m_readTries = 0;
    startRead();
    return true;
}

void VerifiedWrite::cancel()
{
    if (!running())
        return;
    emit logLine(tr("проверка записи прервана"));
    if (m_engine.writer().active())
        m_engine.writer().abandon();
    finish(WriteVerdict::Cancelled);
}

void VerifiedWrite::setStage(Stage stage)
{
    // The tick count restarts with the stage, so each stage's limit runs from its own beginning.
    m_stage = stage;
    m_ticks = 0;
    emit stageChanged(stage);
}

void VerifiedWrite::tick()
{
    ++m_ticks;
    switch (m_stage) {
    case Stage::Idle:
    case Stage::Writing: // the writer keeps its own time
        break;
    case Stage::BackingUp:
        backingUpTick();
        break;
    case Stage::Returning:
        returningTick();
        break;
    case Stage::ReadingBack:
        readingBackTick();
        break;
    }
}

void VerifiedWrite::startRead()
{
    // Cleared before the read starts, or readEnded() would take the previous read's result for
    // this one.
    m_readResult.reset();
    m_sinceChunk = 0;
    m_engine.startConfigRead(TransferEngine::ReadInto::Aside);
}

// True once the read has ended, well or not. A read has no resend: a check
// that fails gives the link back, and a lost chunk leaves it waiting.
bool VerifiedWrite::readEnded(bool *ok)
{
    *ok = m_readResult && m_readResult->ok();
    // A lost link ends the read too, with ok false unless a good result had already come.
    if (m_readResult || !m_terminal.connected())
        return true;
    // Progress sets the count back to 0, so this is silence and not total time: 5000 ms at 200 ms
    // a tick is 25 ticks without a chunk.
    if (++m_sinceChunk < ticksOf(ReadStall))
        return false;
    m_engine.abandonConfigRead();
    return true;
}

void VerifiedWrite::backingUpTick()
{
    bool ok = false;
    if (!readEnded(&ok))
        return;
    if (ok) {
        // When saving fails, saveBackup() has already ended the run, and nothing is written.
        if (saveBackup())
            startWrite();
        return;
    }
    // With 2 retries the count passes at 0 and 1 and stops at 2, so three reads in all. A lost
    // link is not retried here, as nothing has been written yet.
    if (m_terminal.connected() && m_readTries++ < m_options.retries) {
        emit logLine(tr("повторное считывание конфигурации (%1 из %2)")
                         .arg(m_readTries)
                         .arg(m_options.retries));
        startRead();
        return;
    }
    fail(WriteFailure::Backup, WriteReason::BackupNotRead);
}

bool VerifiedWrite::saveBackup()
{
    QString error;
    m_heldBefore = m_engine.readBlock();
    m_backup = ConfigBackups(m_backupRoot)
                   .save(m_identity.imei, m_heldBefore, QDateTime::currentDateTimeUtc(), &error);
    if (m_backup.isEmpty()) {
        fail(WriteFailure::Backup, WriteReason::BackupNotSaved, error);
        return false;
    }
    emit logLine(tr("резервная копия сохранена: %1").arg(m_backup));
    emit backedUp(m_backup);
    return true;
}

void VerifiedWrite::startWrite()
{
    ++m_attempt;
    setStage(Stage::Writing);
    // Every pass sends the block encoded in start(), so later edits of the form cannot change what
    // is compared.
    m_engine.writeBlock(m_written);
}

void VerifiedWrite::writeEnded(WriteEnd end)
{
    m_lastEnd = end;
    const bool acknowledged = end == WriteEnd::Acknowledged;
    if (!acknowledged)
        m_cleanSoFar = false;
    if (!m_options.verify) {
        if (acknowledged) {
            finish(WriteVerdict::WrittenUnchecked);
        } else if (end == WriteEnd::AcknowledgedAfterResend) {
            // Taken, by its acknowledgements; but a resend leaves that unproven.
            m_failure = WriteFailure::NotVerified;
            emit logLine(tr(WriteReason::Resent));
            finish(WriteVerdict::WrittenNotVerified, QString::fromUtf8(WriteReason::Resent));
        } else {
            fail(WriteFailure::NotVerified, WriteReason::NotAcknowledged);
        }
        return;
    }
    // Only what the terminal now holds tells whether the block went in. The
    // read-back's tries are counted across returns, so a terminal that keeps
    // answering but never gives its block cannot hold the write forever.
    m_readTries = 0;
    // After a clean acknowledgement the terminal may restart, so it is reached anew; after a
    // doubtful end with the link still up, it is read at once.
    if (m_terminal.connected() && !acknowledged) {
        readBack();
        return;
    }
    startReturning();
}

void VerifiedWrite::startReturning()
{
    if (m_terminal.connected())
        m_terminal.disconnectBySilence();
    setStage(Stage::Returning);
    // Through a modem the terminal is called again; on USB its ports are tried.
    if (m_viaModem && m_modem)
        m_return.setDialler([this] { return m_modem->dialAgain(); },
                            [this] { return !m_modem->idle(); });
    else
        m_return.clearDialler();
    // Cleared before the search starts, so an answer from an earlier return is not taken for this
    // one.
    m_returned = false;
    m_return.start(m_port, m_identity);
    emit logLine(tr("ожидание терминала для проверки записи"));
}

void VerifiedWrite::returningTick()
{
    if (m_returned) {
        readBack();
        return;
    }
    // 40000 ms is 200 ticks. The limit waits while a port is connected or a call is being dialled,
    // so an attempt under way is not cut off.
    if (!m_terminal.connected() && !m_return.dialling() && m_ticks >= ticksOf(ReturnLimit)) {
        fail(WriteFailure::NoReturn, WriteReason::NoReturn,
             QString::number(ReturnLimit.count() / 1000));
        return;
    }
    // The search is given the time since this stage began, as ticks times 200 ms.
    m_return.step(m_ticks * Tick);
}

void VerifiedWrite::readBack()
{
    setStage(Stage::ReadingBack);
    startRead();
}

void VerifiedWrite::readingBackTick()
{
    bool ok = false;
    if (!readEnded(&ok))
        return;
    if (ok) {
        compare();
        return;
    }
    // The count is not reset by a new return: with 2 retries the third failed read ends the run,
    // even if the link was lost in between.
    if (m_readTries++ < m_options.retries) {
        emit logLine(tr("повторное считывание конфигурации (%1 из %2)")
                         .arg(m_readTries)
                         .arg(m_options.retries));
        if (m_terminal.connected()) {
            startRead();
        } else {
            startReturning();
        }
        return;
    }
    // The last write's end decides what can be said: an acknowledged block is merely unread,
    // otherwise its fate is unknown.
    if (acknowledged(m_lastEnd))
        fail(WriteFailure::NoReadBack, WriteReason::NoReadBack);
    else
        fail(WriteFailure::Unknown, WriteReason::Unknown);
}

void VerifiedWrite::compare()
{
    const QByteArray held = m_engine.readBlock();
    if (held == m_written) {
        if (!m_cleanSoFar)
            emit logLine(tr("подтверждения терминала терялись, но конфигурация записана"));
        emit logLine(tr("конфигурация проверена"));
        finish(WriteVerdict::Verified);
        return;
    }
    m_differences = BlockDifferences(m_written, held, m_identity.formType());
    // Passes count from 1, so 2 retries allow a rewrite after passes 1 and 2, and the third is
    // final. A refused version is not retried, since the same block would be sent again.
    const bool writeAgain = m_lastEnd != WriteEnd::VersionRefused && m_attempt <= m_options.retries;
    if (writeAgain && m_terminal.connected()) {
        emit logLine(tr("терминал не принял конфигурацию: повторная запись (%1 из %2)")
                         .arg(m_attempt)
                         .arg(m_options.retries));
        startWrite();
        return;
    }
    if (acknowledged(m_lastEnd)) {
        fail(WriteFailure::Differs, WriteReason::Differs, m_differences.join(QStringLiteral(", ")));
    } else {
        fail(WriteFailure::NotTaken, WriteReason::NotTaken);
    }
}

// The reason is kept as its source text, and shown translated.
void VerifiedWrite::fail(WriteFailure failure, const char *reason, const QString &value)
{
    const QString kept = QString::fromUtf8(reason);
    const QString shown = tr(reason);
    // A null value means the reason has no place to fill; an empty one that is not null would
    // still be put in.
    fail(failure, value.isNull() ? kept : kept.arg(value),
         value.isNull() ? shown : shown.arg(value));
}

void VerifiedWrite::fail(WriteFailure failure, const QString &reason, const QString &shown)
{
    // Set before finish(), so listeners to its signals can already read failure(). The message
    // comes last, when the run is idle and its timer stopped.
    m_failure = failure;
    emit logLine(shown);
    finish(WriteVerdict::Failed, reason);
    if (m_prompter)
        m_prompter->warn(tr("Внимание!"), shown);
}

void VerifiedWrite::finish(WriteVerdict verdict, const QString &reason)
{
    // Verdict and reason are stored before setStage() signals the change. The final signal is
    // false for an unchecked write too, so listeners that must tell it from a failure need
    // verdict().
    m_verdict = verdict;
    m_reason = reason;
    setStage(Stage::Idle);
    m_return.stop();
    m_timer.stop();
    emit finished(verdict == WriteVerdict::Verified);
}

} // namespace tk
