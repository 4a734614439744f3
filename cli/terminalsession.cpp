/*
 * Connects to a terminal by serial port or modem call, waits for the steps of a command to end and
 * closes the link again. A step starts something asynchronous and then sits in waitFor, which runs
 * a local event loop and asks the step's function for an outcome after link events and on a poll.
 * Handlers set up in the constructor pass log lines on and raise m_identified, which both ways of
 * connecting clear before they wait for it. A failed connect cleans up nothing itself; disconnect,
 * also run by the destructor, closes the port and hangs up.
 */
#include "terminalsession.h"

#include "config/startupmodel.h"
#include "link/portenumeration.h"

#include <QEventLoop>
#include <QTimer>

namespace tk::cli {

TerminalSession::TerminalSession(CliContext &cli, QObject *parent)
    : QObject(parent)
    , m_cli(cli)
    , m_prompter(cli)
{
    PrepareStartupModel(m_device.model(), {}, &m_prompter);
    m_device.setPrompter(&m_prompter);
    connect(&m_device, &DeviceSession::logLine, this,
            [this](const QString &line) { m_cli.system(line); });
    connect(&m_terminal, &Terminal::identityChanged, this, [this] { m_identified = true; });
    connect(&m_modem, &ModemDialogue::memoLine, this, [this](const QString &line) {
        if (m_modemLines)
            m_modemLines(line);
        else
            m_cli.system(line);
    });
}

// Takes effect from the next line, also during a dial; an empty function sends the lines to stderr
// again.
void TerminalSession::setModemLines(std::function<void(const QString &)> lines)
{
    m_modemLines = std::move(lines);
}

TerminalSession::~TerminalSession()
{
    // Runs while the members still exist, since hanging up may need the event loop and their
    // signals. With the link closed and the modem idle it does nothing, so an earlier call does no
    // harm.
    disconnect();
}

// A bare name is a serial port's name, never a file in the working folder.
QString TerminalSession::resolvePort(const QString &port)
{
    const QString path = ResolvePortName(port);
    if (path.isEmpty())
        m_cli.error(QStringLiteral("cannot open %1: no serial port of that name (see 'ports' "
                                   "and 'modem-ports'; a path needs a \"/\")")
                        .arg(port));
    return path;
}

TerminalSession::Outcome TerminalSession::connectTo(const QString &name)
{
    const QString port = resolvePort(name);
    if (port.isEmpty())
        return Outcome::Failed;
    if (!m_terminal.connectToPort(port)) {
        m_cli.system(QStringLiteral("Не удается подключиться к устройству!"));
        m_cli.error(QStringLiteral("cannot open %1: %2").arg(port, m_terminal.linkError()));
        return Outcome::Failed;
    }
    m_identified = false;
    // The dialogue's silence watch ends a connection that nobody answers.
    const Outcome outcome = waitFor(
        [this] {
            if (m_identified)
                return Outcome::Done;
            return m_terminal.connected() ? Outcome::Running : Outcome::Failed;
        },
        QStringLiteral("connecting"), Progress::None);
    if (outcome == Outcome::Failed)
        m_cli.error(QStringLiteral("no terminal answered on %1").arg(port));
    return outcome;
}

TerminalSession::Outcome TerminalSession::connectTo(const CommandArgs &args)
{
    return args.modem.port.isEmpty() ? connectTo(args.port) : dialThrough(args.modem);
}

TerminalSession::Outcome TerminalSession::dialThrough(const ModemArgs &modem)
{
    m_identified = false;
    const QString port = resolvePort(modem.port);
    if (port.isEmpty())
        return Outcome::Failed;
    // Tells a call that came up and was lost from one that never did, for the test and the message
    // below.
    bool callCameUp = false;
    const QMetaObject::Connection up =
        connect(&m_modem, &ModemDialogue::callStarted, this, [&callCameUp] { callCameUp = true; });
    m_modem.ConnectButtonClick(port, modem.baudRate, modem.number, modem.attempts);
    // The dialogue's own time-outs bound every stage of the dial.
    const Outcome outcome = waitFor(
        [this, &callCameUp] {
            if (m_identified)
                return Outcome::Done;
            // Having no call yet is not a failure while the modem is busy dialling: not idle and
            // `callCameUp` still false keep this Running. Once a call has started, losing it fails
            // the step even if the modem is not idle yet. Both the modem and the terminal must say
            // that the call is gone.
            if (!m_modem.callUp() && !m_terminal.modemCallUp() && (m_modem.idle() || callCameUp))
                return Outcome::Failed;
            return Outcome::Running;
        },
        QStringLiteral("dialling"), Progress::None, 0);
    // Ended by hand: its context is the session, which outlives the local that the handler writes
    // to.
    QObject::disconnect(up);
    if (outcome == Outcome::Failed)
        m_cli.error(callCameUp ? QStringLiteral("no terminal answered through the call")
                               : QStringLiteral("the call to %1 through %2 did not come up")
                                     .arg(modem.number, modem.port));
    return outcome;
}

void TerminalSession::disconnect()
{
    if (m_terminal.connected())
        m_terminal.disconnectByUser();
    if (m_modem.idle())
        return;
    // A call left up costs money and keeps the terminal's line busy.
    m_modem.OffButtonClick();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_modem.idle())
            loop.quit();
    });
    poll.start(PollMs);
    // Hanging up may have finished at once, and then there is nothing to wait for. Otherwise the
    // loop ends at the first poll that finds the modem idle; it has no time limit of its own.
    if (!m_modem.idle())
        loop.exec();
}

TerminalSession::Outcome TerminalSession::waitFor(const std::function<Outcome()> &outcome,
                                                  const QString &step, Progress progress,
                                                  int limitMs)
{
    QEventLoop loop;
    // The first decision stands: each path that sets this tests first that it is still Running, so
    // a late time-out or a queued check can neither replace it nor print a second message.
    Outcome result = Outcome::Running;
    // Checked after each event has been handled in full, never halfway
    // through a dispatch.
    bool checkQueued = false;
    auto check = [&] {
        // Cleared before `outcome` is asked, so an event that arrives meanwhile can queue another
        // check.
        checkQueued = false;
        if (result != Outcome::Running)
            return;
        result = outcome();
        if (result != Outcome::Running)
            loop.quit();
    };
    auto queueCheck = [&] {
        // A burst of events shares one check. The zero timer fires once control is back in the
        // event loop, and with `loop` as its context it cannot fire after the wait is over.
        if (!checkQueued) {
            checkQueued = true;
            QTimer::singleShot(0, &loop, check);
        }
    };
    auto giveUp = [&](const QString &why) {
        if (result != Outcome::Running)
            return;
        result = Outcome::Failed;
        m_cli.error(why);
        loop.quit();
    };

    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(IdleLimitMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        giveUp(QStringLiteral("the terminal stopped answering (%1)").arg(step));
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        giveUp(QStringLiteral("%1 did not end within %2 s").arg(step).arg(limitMs / 1000));
    });
    // A signal handler may only raise a flag; this looks at it, and lets
    // steps that end on a timer of their own be noticed.
    auto pollOnce = [&] {
        if (result != Outcome::Running)
            return;
        if (InterruptWatch::raised()) {
            result = Outcome::Interrupted;
            m_cli.error(QStringLiteral("interrupted (%1)").arg(step));
            loop.quit();
            return;
        }
        queueCheck();
    };
    QTimer poll;
    poll.setInterval(PollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, pollOnce);

    // Every event that can end a step; the connections end with `loop`.
    QObject::connect(&m_terminal, &Terminal::logLine, &loop, queueCheck);
    QObject::connect(&m_terminal, &Terminal::mainPortBytesArrived, &loop, queueCheck);
    QObject::connect(&m_terminal, &Terminal::transferDuties, &loop, queueCheck);
    QObject::connect(&m_terminal, &Terminal::connectButtonChanged, &loop, queueCheck);
    QObject::connect(&engine(), &TransferEngine::errorLogReceived, &loop, queueCheck);
    QObject::connect(&engine(), &TransferEngine::dataMenuEnabled, &loop, queueCheck);
    switch (progress) {
    case Progress::None:
        break;
    case Progress::ConfigChunks:
        // Each chunk restarts the full 5 s; qOverload picks the start that takes no argument and
        // keeps the set interval. The start below makes silence before the first chunk count too.
        QObject::connect(&engine(), &TransferEngine::configReadProgress, &idle,
                         qOverload<>(&QTimer::start));
        idle.start();
        break;
    case Progress::ErrorLogChunks:
        QObject::connect(&engine(), &TransferEngine::errorLogProgress, &idle,
                         qOverload<>(&QTimer::start));
        idle.start();
        break;
    }
    // With 0 the timer never starts, and the step must end through its outcome, the idle time-out
    // or a signal.
    if (limitMs > 0)
        limit.start(limitMs);
    poll.start();
    // A signal that came before the wait ends it at once.
    QTimer::singleShot(0, &loop, pollOnce);
    loop.exec();
    return result;
}

TerminalSession::Outcome TerminalSession::outcomeOf(const std::optional<RunResult> &result)
{
    if (!result)
        return Outcome::Running;
    return result->ok() ? Outcome::Done : Outcome::Failed;
}

int ExitCodeOf(TerminalSession::Outcome outcome)
{
    switch (outcome) {
    case TerminalSession::Outcome::Done:
        return ExitOk;
    case TerminalSession::Outcome::Interrupted:
        return ExitInterrupted;
    case TerminalSession::Outcome::Running:
    case TerminalSession::Outcome::Failed:
        break;
    }
    return ExitFailed;
}

} // namespace tk::cli
