// errlog and profile: files the terminal keeps.
#include "commands.h"
#include "dialogue/responsecodes.h"
#include "outputtarget.h"
#include "terminalsession.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <optional>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;

// Opens the source before the target is touched, so an unreadable source leaves the target alone.
// The content passes through memory as a whole.
bool copyWhole(const QString &from, const QString &to, CliContext &cli)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        cli.error(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
        return false;
    }
    return WriteOutput(to, source.readAll(), cli);
}

// Returns a set so that RunProfile can subtract an earlier listing from a later one. A path that
// does not exist gives an empty set.
QSet<QString> folders(const QString &path)
{
    const QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

int RunErrorLog(const CommandArgs &args, CliContext &cli)
{
    const QString target = args.output.isEmpty()
                               ? QDir::current().filePath(QStringLiteral("LogError.txt"))
                               : args.output;
    // The log is appended chunk by chunk; it is collected aside so that a
    // download that breaks off leaves the target as it was.
    QTemporaryDir aside;
    // The folder is declared before the session, so it is removed after the session is gone. It is
    // deleted when the function returns, which is why the log has to be copied out before that.
    if (!aside.isValid()) {
        cli.error(QStringLiteral("cannot make a temporary folder: %1").arg(aside.errorString()));
        return ExitFailed;
    }
    TerminalSession session(cli);
    // Set before the request, so that the log's chunks are collected in the temporary folder and
    // not in the engine's usual one.
    session.engine().setWorkingFolder(aside.path());
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);

    TransferEngine &engine = session.engine();
    // The answer timer reports a log that never began.
    const Outcome outcome = session.runToResult(
        engine, &TransferEngine::errorLogFinished, [&engine] { engine.requestErrorLog(); },
        QStringLiteral("error log download"), TerminalSession::Progress::ErrorLogChunks);
    session.disconnect();
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);
    // Reached only after a complete download, so this is the one place where the target is
    // written.
    return copyWhole(session.engine().errorLogPath(), target, cli) ? ExitOk : ExitFailed;
}

int RunProfile(const CommandArgs &args, CliContext &cli)
{
    const QString kind = args.positional.at(0);
    const bool acceleration = kind == QLatin1String("accel");
    TerminalSession session(cli);
    const QString folder = session.engine().workingFolder();
    // Taken before the download so that new folders can be told from old ones: with A and B here
    // and A, B and C afterwards, only C is printed.
    const QSet<QString> before = folders(folder);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);

    // The engine's one rule ends the download, as in the window.
    std::optional<ProfileResult> result;
    qint64 quietMs = 0;
    // Both signals are connected before the request, so an early end is not missed. The result
    // stays empty until the engine has decided, and the wait below polls it.
    QObject::connect(&session.engine(), &TransferEngine::profileEnded, &session,
                     [&](ProfileResult r) { result = r; });
    QObject::connect(&session.engine(), &TransferEngine::profileQuiet, &session,
                     [&](qint64 ms) { quietMs = ms; });
    if (acceleration)
        session.engine().requestAccelProfile();
    else
        session.engine().requestTrajectoryProfile();

    const Outcome outcome = session.waitFor(
        [&] {
            if (!result)
                return Outcome::Running;
            switch (*result) {
            case ProfileResult::Complete:
                return Outcome::Done;
            case ProfileResult::PossiblyIncomplete:
                // The same result counts as success or failure depending on the user's choice; the
                // message after the wait is printed in both cases.
                return args.allowPartial ? Outcome::Done : Outcome::Failed;
            // Leaves the switch for the Failed below it, so a download without data is a failure
            // even when partial profiles are allowed.
            case ProfileResult::NoData:
                break;
            }
            return Outcome::Failed;
        },
        QStringLiteral("profile download"), TerminalSession::Progress::None);
    session.disconnect();
    // An empty optional never equals a value, so an interrupted wait or a lost link without a
    // result prints nothing here. The hint about the option is added only when it was not given.
    if (result == ProfileResult::PossiblyIncomplete)
        cli.error(QStringLiteral("the last profile may be incomplete: no chunk for %1 ms after "
                                 "one that did not end it%2")
                      .arg(quietMs)
                      .arg(args.allowPartial ? QString()
                                             : QStringLiteral(" (--allow-partial keeps it)")));
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);

    // A set has no fixed order, so the names are sorted to make the output repeatable.
    QStringList made = (folders(folder) - before).values();
    made.sort();
    for (const QString &name : std::as_const(made))
        cli.out << QDir(folder).filePath(name) << Qt::endl;
    return ExitOk;
}

} // namespace tk::cli
