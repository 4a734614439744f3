// log: the terminal's live diagnostic log, one line per log line.
#include "commands.h"
#include "config/controltext.h"
#include "consoleio.h"
#include "services/logstream.h"
#include "services/textlines.h"
#include "terminalsession.h"

#include <QElapsedTimer>
#include <QFile>

namespace tk::cli {

namespace {
using Outcome = TerminalSession::Outcome;
} // namespace

int RunLog(const CommandArgs &args, CliContext &cli)
{
    // Lines go straight to the end of the file, so whatever way the command
    // ends, every line that came is kept. A file that cannot be written fails
    // before the terminal is asked for anything.
    QFile file(args.output);
    const bool existed = file.exists();
    if (!args.output.isEmpty() && !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        cli.error(QStringLiteral("cannot write %1: %2").arg(args.output, file.errorString()));
        return ExitFailed;
    }
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done) {
        // No terminal, no log: a file made for it goes again.
        if (file.isOpen() && !existed)
            file.remove();
        return ExitCodeOf(connected);
    }

    // A reader that went away (| head) ends the stream as any other end does,
    // rather than leaving the terminal streaming to nobody.
    IgnoreBrokenPipes();
    LogStream &stream = session.device().logStream();
    QString writeError;
    QObject::connect(&stream, &LogStream::lineAdded, &session, [&](const QString &line) {
        if (!writeError.isEmpty())
            return;
        if (file.isOpen()) {
            const QByteArray bytes = EncodeTextLines({line});
            if (file.write(bytes) != bytes.size() || !file.flush())
                writeError =
                    QStringLiteral("cannot write %1: %2").arg(args.output, file.errorString());
            return;
        }
        cli.out << (args.json ? QStringLiteral("{\"line\":%1}").arg(JsonString(line))
                              : EscapedText(line));
        // A reader of a pipe sees each line as it comes.
        cli.out << Qt::endl;
        if (cli.out.status() != QTextStream::Ok)
            writeError = QStringLiteral("cannot write the standard output");
    });

    stream.start();
    QElapsedTimer clock;
    clock.start();
    const qint64 durationMs = qint64(args.duration) * 1000;
    const Outcome outcome = session.waitFor(
        [&] {
            if (!writeError.isEmpty() || !session.terminal().connected())
                return Outcome::Failed;
            if (durationMs > 0 && clock.hasExpired(durationMs))
                return Outcome::Done;
            return Outcome::Running;
        },
        QStringLiteral("log"), TerminalSession::Progress::None, 0);
    // The terminal would go on streaming into a port nobody reads.
    if (session.terminal().connected())
        stream.stop();
    session.disconnect();
    if (!writeError.isEmpty())
        cli.error(writeError);
    else if (outcome == Outcome::Failed)
        cli.error(QStringLiteral("the terminal stopped answering (log)"));
    return ExitCodeOf(outcome);
}

} // namespace tk::cli
