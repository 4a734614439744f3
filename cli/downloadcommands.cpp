// errlog and profile: files the terminal keeps.
#include "commands.h"
#include "dialogue/profileend.h"
#include "dialogue/responsecodes.h"
#include "outputtarget.h"
#include "terminalsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;

// A data call carries 9600 baud whatever the modem's port runs at.
constexpr qint32 CallBaudRate = 9600;

bool copyWhole(const QString &from, const QString &to, CliContext &cli)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        cli.error(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
        return false;
    }
    return WriteOutput(to, source.readAll(), cli);
}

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
    if (!aside.isValid()) {
        cli.error(QStringLiteral("cannot make a temporary folder: %1").arg(aside.errorString()));
        return ExitFailed;
    }
    TerminalSession session(cli);
    session.engine().setWorkingFolder(aside.path());
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);

    bool received = false;
    QObject::connect(&session.engine(), &TransferEngine::errorLogReceived, &session,
                     [&received] { received = true; });
    const LinkState &link = session.terminal().link();
    session.engine().requestErrorLog();
    // The answer timer reports a log that never began.
    const Outcome outcome = session.waitFor(
        [&] {
            if (received)
                return Outcome::Done;
            if (!link.ErrorLogAwaited && !link.ErrorLogReceiving)
                return Outcome::Failed;
            return Outcome::Running;
        },
        QStringLiteral("error log download"), TerminalSession::Progress::ErrorLogChunks);
    session.disconnect();
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);
    return copyWhole(session.engine().errorLogPath(), target, cli) ? ExitOk : ExitFailed;
}

int RunProfile(const CommandArgs &args, CliContext &cli)
{
    const QString kind = args.positional.at(0);
    const bool acceleration = kind == QLatin1String("accel");
    TerminalSession session(cli);
    const QString folder = session.engine().workingFolder();
    const QSet<QString> before = folders(folder);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);

    QElapsedTimer clock;
    clock.start();
    ProfileEnd end(args.modem.port.isEmpty() ? session.terminal().SerialComm1().BaudRate()
                                             : CallBaudRate);
    const auto chunkCame = [&] {
        const QByteArrayView body = session.terminal().dataArea().body(RespProfileData);
        end.chunk(body.isEmpty() ? 0 : std::uint8_t(body[0]), clock.elapsed());
    };
    QObject::connect(&session.terminal(), &Terminal::accelProfileStep, &session, chunkCame);
    QObject::connect(&session.terminal(), &Terminal::trajectoryProfileStep, &session, chunkCame);
    const int warningsBefore = session.prompter().warnings();
    if (acceleration)
        session.engine().requestAccelProfile();
    else
        session.engine().requestTrajectoryProfile();

    // The dialogue's own wait tells a terminal that sent nothing.
    bool partial = false;
    const Outcome outcome = session.waitFor(
        [&] {
            if (session.prompter().warnings() > warningsBefore)
                return Outcome::Failed;
            switch (end.at(clock.elapsed())) {
            case ProfileEnd::State::Receiving:
                return Outcome::Running;
            case ProfileEnd::State::Complete:
                return Outcome::Done;
            case ProfileEnd::State::PossiblyIncomplete:
                partial = true;
                return args.allowPartial ? Outcome::Done : Outcome::Failed;
            }
            return Outcome::Running;
        },
        QStringLiteral("profile download"), TerminalSession::Progress::None);
    session.disconnect();
    if (partial)
        cli.error(QStringLiteral("the last profile may be incomplete: no chunk for %1 ms after "
                                 "one that did not end it%2")
                      .arg(end.quietMs())
                      .arg(args.allowPartial ? QString()
                                             : QStringLiteral(" (--allow-partial keeps it)")));
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);

    QStringList made = (folders(folder) - before).values();
    made.sort();
    for (const QString &name : std::as_const(made))
        cli.out << QDir(folder).filePath(name) << Qt::endl;
    return ExitOk;
}

} // namespace tk::cli
