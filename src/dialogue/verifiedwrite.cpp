#include "dialogue/verifiedwrite.h"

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

const QString Attention = QStringLiteral("Внимание!");

} // namespace

VerifiedWrite::VerifiedWrite(Terminal &terminal, TransferEngine &engine, ConfigCodec &codec,
                             QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_engine(engine)
    , m_codec(codec)
    , m_candidates([] { return ListTerminalPorts(); })
    , m_backupRoot(ConfigBackups::defaultRoot())
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &VerifiedWrite::tick);
    connect(&m_terminal, &Terminal::identityChanged, this, [this] {
        if (m_stage == Stage::Returning)
            m_identified = true;
    });
}

bool VerifiedWrite::start()
{
    if (running() || !m_terminal.connected())
        return false;
    QByteArray block(ConfigBlock::Size, '\0');
    QString error;
    if (!m_codec.encode(block, &error))
        return m_engine.startConfigWrite(); // tells the user what is wrong
    const DeviceIdentity identity = m_terminal.identity();
    m_imei = identity.imei;
    m_type = identity.type;
    m_port = m_terminal.SerialComm1().Port();
    m_viaModem = m_terminal.modemCallUp();
    m_backup.clear();
    m_stage = Stage::BackingUp;
    m_ticks = 0;
    emit logLine(QStringLiteral("резервная копия: считывание конфигурации терминала"));
    m_readsBefore = m_engine.readsCompleted();
    m_engine.startConfigRead(TransferEngine::ReadInto::Aside);
    if (m_autoTick)
        m_timer.start();
    return true;
}

void VerifiedWrite::cancel()
{
    if (!running())
        return;
    emit logLine(QStringLiteral("проверка записи прервана"));
    finish(false);
}

void VerifiedWrite::tick()
{
    ++m_ticks;
    switch (m_stage) {
    case Stage::Idle:
        break;
    case Stage::BackingUp:
        backingUpTick();
        break;
    case Stage::Writing:
        writingTick();
        break;
    case Stage::Returning:
        returningTick();
        break;
    case Stage::ReadingBack:
        readingBackTick();
        break;
    }
}

// Reads have no resend and tell their failure with the link given back.
bool VerifiedWrite::readFailed() const
{
    return !m_terminal.connected() || m_terminal.link().LinkIdle;
}

void VerifiedWrite::backingUpTick()
{
    if (m_engine.readsCompleted() > m_readsBefore) {
        if (!saveBackup())
            return;
        m_stage = Stage::Writing;
        if (!m_engine.startConfigWrite())
            finish(false);
        return;
    }
    if (readFailed())
        fail(QStringLiteral("Не удалось считать конфигурацию терминала для резервной копии. "
                            "Конфигурация не записана."),
             true);
}

bool VerifiedWrite::saveBackup()
{
    QString error;
    m_backup = ConfigBackups(m_backupRoot)
                   .save(m_imei, m_engine.readBlock(), QDateTime::currentDateTimeUtc(), &error);
    if (m_backup.isEmpty()) {
        fail(QStringLiteral("Не удалось сохранить резервную копию конфигурации: %1. "
                            "Конфигурация не записана.")
                 .arg(error),
             true);
        return false;
    }
    emit logLine(QStringLiteral("резервная копия сохранена: ") + m_backup);
    return true;
}

// The terminal takes the block with its last acknowledgement and the link
// ends; a refusal or the resend limit leaves the link up and was told.
void VerifiedWrite::writingTick()
{
    const LinkState &link = m_terminal.link();
    if (link.ConfigWriteActive) {
        if (link.LinkIdle)
            finish(false);
        return;
    }
    if (m_terminal.connected()) {
        finish(false);
        return;
    }
    m_written = m_engine.writtenBlock();
    startReturning();
}

void VerifiedWrite::startReturning()
{
    m_stage = Stage::Returning;
    m_ticks = 0;
    m_lastTry = 0; // a terminal about to restart is not read back
    m_openedAt = -1;
    m_identified = false;
    emit logLine(QStringLiteral("ожидание терминала для проверки записи"));
}

void VerifiedWrite::returningTick()
{
    if (m_terminal.connected()) {
        if (m_identified && m_terminal.identity().imei == m_imei) {
            readBack();
            return;
        }
        // Another terminal on that port, or one still restarting: tried again later.
        if (m_identified || m_ticks - m_openedAt >= AnswerTicks) {
            m_terminal.disconnectBySilence();
            m_lastTry = m_ticks;
        }
        return;
    }
    const bool dialling = m_viaModem && m_modem && !m_modem->idle();
    if (m_ticks >= ReturnLimitTicks && !dialling) {
        fail(QStringLiteral("Терминал не ответил после записи за %1 с: конфигурация не проверена.")
                 .arg(ReturnLimitTicks * TickMs / 1000),
             true);
        return;
    }
    if (!dialling && m_ticks - m_lastTry >= RetryTicks) {
        m_lastTry = m_ticks;
        m_identified = false;
        if (tryPorts())
            m_openedAt = m_ticks;
    }
}

// The terminal's own port first; its USB port may come back under a new name.
bool VerifiedWrite::tryPorts()
{
    if (m_viaModem)
        return m_modem && m_modem->dialAgain();
    QStringList ports{m_port};
    for (const QString &port : m_candidates())
        if (!ports.contains(port))
            ports << port;
    for (const QString &port : std::as_const(ports)) {
        if (m_terminal.connectToPort(port))
            return true;
    }
    return false;
}

void VerifiedWrite::readBack()
{
    m_stage = Stage::ReadingBack;
    m_readsBefore = m_engine.readsCompleted();
    m_engine.startConfigRead(TransferEngine::ReadInto::Aside);
}

void VerifiedWrite::readingBackTick()
{
    if (m_engine.readsCompleted() > m_readsBefore)
        compare();
    else if (readFailed())
        fail(QStringLiteral("Конфигурация записана, но не считана для проверки."), true);
}

void VerifiedWrite::compare()
{
    const QByteArray held = m_engine.readBlock();
    if (held == m_written) {
        emit logLine(QStringLiteral("конфигурация проверена"));
        finish(true);
        return;
    }
    const QStringList differences =
        BlockDifferences(m_written, held, m_type == QLatin1String("4816") ? m_type : QString());
    fail(QStringLiteral("Терминал хранит не ту конфигурацию, что записана. Отличаются: ") +
             differences.join(QStringLiteral(", ")),
         true);
}

void VerifiedWrite::fail(const QString &text, bool warn)
{
    emit logLine(text);
    finish(false);
    if (warn && m_prompter)
        m_prompter->warn(Attention, text);
}

void VerifiedWrite::finish(bool verified)
{
    m_stage = Stage::Idle;
    m_timer.stop();
    emit finished(verified);
}

} // namespace tk
