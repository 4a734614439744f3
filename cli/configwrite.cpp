#include "configwrite.h"

#include "config/configbackups.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/controltext.h"
#include "link/portenumeration.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tk::cli {

using Outcome = TerminalSession::Outcome;

namespace {

// A terminal restarts to take a configuration; it is looked for this long.
constexpr int ReturnLimitMs = 40000;
constexpr int RetryPauseMs = 1000;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Outcome readOnce(TerminalSession &session)
{
    const int before = session.codec().decodes();
    const LinkState &link = session.terminal().link();
    session.engine().startConfigRead();
    return session.waitFor(
        [&] {
            if (session.codec().decodes() > before)
                return Outcome::Done;
            if (link.LinkIdle || !session.terminal().connected())
                return Outcome::Failed;
            return Outcome::Running;
        },
        QStringLiteral("configuration read"), TerminalSession::Progress::ConfigChunks);
}

// The same terminal answers again: on its port, on another candidate port
// (its USB port may come back under a new name), or by a new call.
Outcome reachAgain(TerminalSession &session, const CommandArgs &args, const QString &imei,
                   CliContext &cli)
{
    Terminal &terminal = session.terminal();
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(ReturnLimitMs)) {
        if (InterruptWatch::raised())
            return Outcome::Interrupted;
        QStringList ports{args.modem.port.isEmpty() ? ResolvePortName(args.port) : QString()};
        if (args.modem.port.isEmpty())
            ports += ListTerminalPorts();
        for (const QString &port : std::as_const(ports)) {
            const Outcome outcome =
                port.isEmpty() ? session.dialThrough(args.modem) : session.connectQuietly(port);
            if (outcome == Outcome::Interrupted)
                return outcome;
            if (outcome == Outcome::Done && terminal.identity().imei == imei)
                return Outcome::Done;
            session.disconnect();
        }
        pause(RetryPauseMs);
    }
    cli.error(
        QStringLiteral("the terminal did not answer again within %1 s").arg(ReturnLimitMs / 1000));
    return Outcome::Failed;
}

QString backUp(TerminalSession &session, const CommandArgs &args, CliContext &cli)
{
    QByteArray held;
    if (ReadConfig(session, args.retries, held) != Outcome::Done)
        return {};
    QString error;
    ConfigBackups backups(ConfigBackups::defaultRoot());
    const QString path = backups.save(session.terminal().identity().imei, held,
                                      QDateTime::currentDateTimeUtc(), &error);
    if (path.isEmpty())
        cli.error(QStringLiteral("cannot save the backup: ") + error);
    else
        cli.error(QStringLiteral("backup: ") + path);
    return path;
}

} // namespace

Outcome ReadConfig(TerminalSession &session, int retries, QByteArray &block)
{
    Outcome outcome = readOnce(session);
    for (int attempt = 1;
         attempt <= retries && outcome == Outcome::Failed && session.terminal().connected();
         ++attempt) {
        session.cli().error(
            QStringLiteral("the read failed; reading again (%1 of %2)").arg(attempt).arg(retries));
        outcome = readOnce(session);
    }
    if (outcome == Outcome::Done)
        block = session.engine().readBlock();
    return outcome;
}

int WriteVerified(TerminalSession &session, const CommandArgs &args, const QByteArray &block,
                  CliContext &cli)
{
    const DeviceIdentity before = session.terminal().identity();
    if (!args.noBackup && backUp(session, args, cli).isEmpty()) {
        session.disconnect();
        cli.error(QStringLiteral("nothing was written (--no-backup writes without a backup)"));
        return ExitFailed;
    }
    // Decoded into the form of the terminal that answered, as the window does.
    DecodeConfigBlock(session.model(), block);
    for (const QString &line : DescribeNormalisation(session.model(), block))
        cli.error(QStringLiteral("note: ") + line);
    if (!session.engine().startConfigWrite()) {
        session.disconnect();
        return ExitFailed;
    }
    // The terminal takes the block with its last acknowledgement, and the
    // dialogue then ends the link. A refused chunk gives the link back while
    // the write is still on; the resend limit and a refused version end it
    // with the link still up. Each of those has told the user already.
    const Terminal &terminal = session.terminal();
    const LinkState &link = terminal.link();
    Outcome outcome = session.waitFor(
        [&] {
            if (link.ConfigWriteActive)
                return link.LinkIdle ? Outcome::Failed : Outcome::Running;
            return terminal.connected() ? Outcome::Failed : Outcome::Done;
        },
        QStringLiteral("configuration write"), TerminalSession::Progress::None);
    const QByteArray written = session.engine().writtenBlock();
    session.disconnect();
    if (outcome != Outcome::Done || args.noVerify)
        return ExitCodeOf(outcome);

    // A write's acknowledgements carry no chunk number: only the block read
    // back proves what the terminal holds.
    outcome = reachAgain(session, args, before.imei, cli);
    QByteArray held;
    if (outcome == Outcome::Done)
        outcome = ReadConfig(session, args.retries, held);
    session.disconnect();
    if (outcome != Outcome::Done) {
        cli.error(QStringLiteral("the configuration was written but could not be read back"));
        return ExitCodeOf(outcome);
    }
    const QStringList differences = BlockDifferences(
        written, held, before.type == QLatin1String("4816") ? before.type : QString());
    if (!differences.isEmpty()) {
        cli.error(QStringLiteral("the terminal holds another configuration than was written: ") +
                  differences.join(QStringLiteral(", ")));
        return ExitFailed;
    }
    cli.system(QStringLiteral("конфигурация проверена"));
    return ExitOk;
}

} // namespace tk::cli
