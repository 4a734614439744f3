// bundle: everything about a terminal in one archive for a support engineer.
#include "commands.h"
#include "console.h"
#include "link/portenumeration.h"
#include "services/logstream.h"
#include "services/servicebundle.h"
#include "services/telemetrymonitor.h"
#include "terminalsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;

// Idle has no name and gives an empty string; the progress handler returns before asking for it.
QString stepName(ServiceBundle::Step step)
{
    switch (step) {
    case ServiceBundle::Step::Configuration:
        return QStringLiteral("configuration");
    case ServiceBundle::Step::ErrorJournal:
        return QStringLiteral("error journal");
    case ServiceBundle::Step::Telemetry:
        return QStringLiteral("telemetry");
    case ServiceBundle::Step::LiveLog:
        return QStringLiteral("live log");
    case ServiceBundle::Step::Idle:
        break;
    }
    return {};
}

// The manifest's lines, NAME<TAB>SIZE<TAB>STATE and the secrets' line, as
// the summary on stdout.
void printSummary(const ServiceBundle &bundle, const BundleArchive &archive, const QString &path,
                  bool json, CliContext &cli)
{
    // Relies on the manifest being the archive's last entry, and on the archive having at least
    // one.
    const QString manifest = QString::fromUtf8(archive.entries().constLast().bytes);
    const QStringList rows = manifest.split(u'\n', Qt::SkipEmptyParts);
    if (!json) {
        cli.out << manifest << Qt::flush;
        return;
    }
    QJsonArray parts;
    for (const QString &row : rows) {
        // A part's row has exactly three cells: "a.txt", "120" and "ok" become an object with the
        // number 120 as its size. A size that is not a number becomes 0.
        const QStringList cells = row.split(u'\t');
        if (cells.size() != 3)
            continue; // the secrets' line
        parts.append(QJsonObject{{QStringLiteral("name"), cells.value(0)},
                                 {QStringLiteral("size"), cells.value(1).toLongLong()},
                                 {QStringLiteral("state"), cells.value(2)}});
    }
    // The skipped secrets' line is not lost: its content is taken from the bundle itself.
    const QJsonObject summary{
        {QStringLiteral("archive"), path},
        {QStringLiteral("complete"), bundle.complete()},
        {QStringLiteral("parts"), parts},
        {QStringLiteral("secrets"),
         bundle.includeSecrets() ? QStringLiteral("included") : QStringLiteral("removed")},
        {QStringLiteral("secret_controls"), QJsonArray::fromStringList(bundle.secretControls())}};
    cli.out << QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Indented))
            << Qt::flush;
}

} // namespace

// A terminal that cannot be reached does not stop the command. The bundle is still made with what
// can be had without a link, and the exit code tells whether it is complete.
int RunBundle(const CommandArgs &args, CliContext &cli)
{
    // An archive that cannot be written is told before the terminal is asked.
    const QFileInfo target(args.output);
    // Only the folder has to exist. A file already under that name passes this check.
    if (target.isDir() || !target.absoluteDir().exists()) {
        cli.error(QStringLiteral("cannot write %1: %2")
                      .arg(args.output, target.isDir() ? QStringLiteral("is a folder")
                                                       : QStringLiteral("no such folder")));
        return ExitFailed;
    }
    // In a call the modem's port stands in for the ordinary one; the argument parser refuses both
    // together.
    const QString port = args.modem.port.isEmpty() ? args.port : args.modem.port;
    const QString resolved = ResolvePortName(port);

    TerminalSession session(cli);
    const Outcome connected = session.connectTo(args);
    // Only an interruption ends the run here. After any other failure the bundle goes on, with the
    // reason set below.
    if (connected == Outcome::Interrupted)
        return ExitInterrupted;

    ServiceBundle &bundle = session.device().bundle();
    bundle.setLogSeconds(args.logSeconds);
    bundle.setIncludeSecrets(args.includeSecrets);
    // Falls back to the name as typed when it cannot be resolved.
    bundle.setDoctorPort(resolved.isEmpty() ? port : resolved);
    bundle.setTool(QStringLiteral("tk4816-cli"), QCoreApplication::arguments());
    bundle.setNoLinkReason(QStringLiteral("no terminal could be reached on %1").arg(port));

    const bool onTerminal = StderrIsTerminal();
    // The step last written. The live log can signal many times as its seconds run down, and this
    // keeps a redirected stderr to one line per step.
    ServiceBundle::Step shown = ServiceBundle::Step::Idle;
    QObject::connect(&bundle, &ServiceBundle::stepChanged, &session, [&] {
        const ServiceBundle::Step step = bundle.step();
        if (step == ServiceBundle::Step::Idle) {
            cli.endProgress();
            return;
        }
        QString text = QStringLiteral("bundle: ") + stepName(step);
        if (step == ServiceBundle::Step::LiveLog)
            text += QStringLiteral(", %1 s left").arg(bundle.logSecondsLeft());
        // The padding wipes the rest of a longer text, since progress() only returns to the line's
        // start: "bundle: telemetry" over "bundle: error journal" would otherwise leave "rnal"
        // behind.
        if (onTerminal)
            cli.progress(text.leftJustified(40));
        else if (step != shown) // a log gets a line per part
            cli.err << text << Qt::endl;
        shown = step;
    });

    // The start is passed in, not called beforehand, because finished can be emitted inside
    // start(), before anything would be waiting for it.
    const Outcome outcome = session.runToEnd(
        bundle, &ServiceBundle::finished,
        [&] {
            bundle.start(); // ends at once, as finished, when nothing can be collected
            return true;
        },
        QStringLiteral("bundle"));
    if (outcome == Outcome::Interrupted) {
        // Nothing is left under the archive's name.
        bundle.cancel();
        cli.endProgress();
        session.disconnect();
        return ExitInterrupted;
    }
    // Any outcome but an interruption comes here, and what was collected is still written.
    session.disconnect();
    cli.endProgress();

    const BundleArchive archive = bundle.archive();
    QString error;
    if (!archive.write(args.output, &error)) {
        cli.error(QStringLiteral("cannot write %1: %2").arg(args.output, error));
        return ExitFailed;
    }
    const bool complete = bundle.complete();
    // The summary goes to stdout and the problems to stderr, so JSON output stays parseable.
    printSummary(bundle, archive, args.output, args.json, cli);
    for (const QString &problem : bundle.problems())
        cli.error(problem);
    if (!complete)
        cli.error(QStringLiteral("%1 holds what could be collected; manifest.txt names what is "
                                 "missing")
                      .arg(args.output));
    // An incomplete archive is kept, yet the command fails, so that a script can notice.
    return complete ? ExitOk : ExitFailed;
}

} // namespace tk::cli
