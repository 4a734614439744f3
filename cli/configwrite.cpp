/*
 * Reads the terminal's configuration block and writes one to it, turning what happened into an
 * Outcome or an exit code. A write first prepares the session's device and model, then connects
 * the messages, and only then lets the session run the checked write to its end. The progress
 * handlers capture locals by reference, so both are disconnected on either way out. A finished run
 * is not yet a success: the write's verdict decides that.
 */
#include "configwrite.h"

#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/controltext.h"
#include "console.h"
#include "registryopen.h"

#include <QScopeGuard>

namespace tk::cli {

using Outcome = TerminalSession::Outcome;

namespace {

// The block itself stays in the engine; ReadConfig fetches it with readBlock() once the outcome is
// Done.
Outcome readOnce(TerminalSession &session)
{
    TransferEngine &engine = session.engine();
    return session.runToResult(
        engine, &TransferEngine::configReadFinished, [&engine] { engine.startConfigRead(); },
        QStringLiteral("configuration read"), TerminalSession::Progress::ConfigChunks);
}

// Idle gives an empty text, which the caller's show() drops, so the line on screen stays as it
// was.
QString stageText(VerifiedWrite::Stage stage)
{
    switch (stage) {
    case VerifiedWrite::Stage::BackingUp:
        return QStringLiteral("write: reading the backup");
    case VerifiedWrite::Stage::Writing:
        return QStringLiteral("write: sending");
    case VerifiedWrite::Stage::Returning:
        return QStringLiteral("write: waiting for the terminal");
    case VerifiedWrite::Stage::ReadingBack:
        return QStringLiteral("write: reading back");
    case VerifiedWrite::Stage::Idle:
        break;
    }
    return {};
}

QString failureText(const VerifiedWrite &write)
{
    switch (write.failure()) {
    case WriteFailure::Backup:
        return QStringLiteral("nothing was written (--no-backup writes without a backup)");
    case WriteFailure::NoReturn:
        return QStringLiteral("the terminal did not answer again within %1 s")
            .arg(VerifiedWrite::ReturnLimit.count() / 1000);
    case WriteFailure::NoReadBack:
        return QStringLiteral("the configuration was written but could not be read back");
    case WriteFailure::Unknown:
        return QStringLiteral("the write was not acknowledged and the configuration could not "
                              "be read back");
    case WriteFailure::Differs:
        return QStringLiteral("the terminal holds another configuration than was written: ") +
               write.differences().join(QStringLiteral(", "));
    case WriteFailure::NotTaken:
        return QStringLiteral("the terminal did not take the configuration (%1 attempts)")
            .arg(write.attempts());
    // Both share the closing text, so every failure gets a message.
    case WriteFailure::NotVerified:
    case WriteFailure::None:
        break;
    }
    return QStringLiteral("written, not verified");
}

} // namespace

// `retries` counts the repeats, not the reads: 2 allows three reads, 0 just one. `block` is left
// untouched unless the outcome is Done.
Outcome ReadConfig(TerminalSession &session, int retries, QByteArray &block)
{
    Outcome outcome = readOnce(session);
    // Only Failed is repeated, and only while the connection holds; any other outcome goes to the
    // caller at once.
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
                  const QString &file, CliContext &cli)
{
    const OpenedRegistry registry = OpenRegistry(args.registry);
    if (!registry.registry)
        cli.error(QStringLiteral("the write is not recorded: ") + registry.error);
    // The device gets a bare pointer, null if the registry did not open; `registry` keeps the
    // ownership.
    session.device().setRegistry(registry.registry.get());
    // Declared after `registry`, so it runs before the registry is destroyed and the device is not
    // left with a dangling pointer on any return.
    const auto unset = qScopeGuard([&session] { session.device().setRegistry(nullptr); });
    session.device().setWriteSource(WriteSource::readFrom(file));
    // Decoded into the form of the terminal that answered, as the window does.
    DecodeConfigBlock(session.model(), block);
    for (const QString &line : DescribeNormalisation(session.model(), block))
        cli.error(QStringLiteral("note: ") + line);
    VerifiedWrite &write = session.checkedWrite();
    write.setOptions({.backup = !args.noBackup, .verify = !args.noVerify, .retries = args.retries});
    const QMetaObject::Connection backedUp =
        QObject::connect(&write, &VerifiedWrite::backedUp, &session, [&cli](const QString &path) {
            cli.error(QStringLiteral("backup: ") + path);
        });
    // A progress line on a terminal: the stage, and the chunks as they go.
    const bool onTerminal = StderrIsTerminal();
    // Padding to 40 columns lets a short text cover a longer one: "write: sending" (14) after
    // "write: reading the backup" (25).
    const auto show = [&](const QString &text) {
        if (onTerminal && !text.isEmpty())
            cli.progress(text.leftJustified(40));
    };
    const QMetaObject::Connection staged =
        QObject::connect(&write, &VerifiedWrite::stageChanged, &session,
                         [&](VerifiedWrite::Stage stage) { show(stageText(stage)); });
    const QMetaObject::Connection chunks = QObject::connect(
        &session.engine().writer(), &ConfigWriter::progress, &session, [&](int done, int total) {
            show(QStringLiteral("write: %1 of %2 chunks").arg(done).arg(total));
        });
    // The checked write bounds each of its stages itself.
    bool started = false;
    // `started` keeps what start() returned, so a write that did not begin can be told from one
    // that ended badly.
    const Outcome outcome = session.runToEnd(
        write, &VerifiedWrite::finished, [&] { return started = write.start(); },
        QStringLiteral("configuration write"));
    if (!started) {
        QObject::disconnect(staged);
        QObject::disconnect(chunks);
        session.disconnect();
        return ExitFailed;
    }
    // The handlers go before cancel() and disconnect(), so a stage changing there cannot draw on
    // the progress line again after endProgress().
    QObject::disconnect(backedUp);
    QObject::disconnect(staged);
    QObject::disconnect(chunks);
    cli.endProgress();
    // The run ended before the write finished, so the write is cancelled while the session has not
    // yet been disconnected.
    if (outcome != Outcome::Done)
        write.cancel();
    session.disconnect();
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);
    // WrittenUnchecked counts as success like Verified, while WrittenNotVerified exits as a
    // failure with its reason printed.
    switch (write.verdict()) {
    case WriteVerdict::Verified:
    case WriteVerdict::WrittenUnchecked:
        return ExitOk;
    case WriteVerdict::Cancelled:
        return ExitInterrupted;
    case WriteVerdict::WrittenNotVerified:
    case WriteVerdict::Failed:
        break;
    }
    cli.error(failureText(write));
    return ExitFailed;
}

} // namespace tk::cli
