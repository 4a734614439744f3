// telemetry: the terminal's live state, one line per record.
#include "commands.h"
#include "services/telemetryfields.h"
#include "services/telemetrymonitor.h"
#include "terminalsession.h"

#include <QElapsedTimer>

#include <utility>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;

// The module panel of the telemetry window in one line; the GNSS version as
// the window writes it.
QString moduleNote(const ModuleInfoRecord &info, const TelemetryView &view)
{
    // Type and version of the modem share one entry: trimming drops the space left when either is
    // empty, and when both are empty the whole entry is empty and is skipped below.
    const std::pair<const char *, QString> parts[] = {
        {"GNSS module", info.gnssType},
        {"version", view.label(QStringLiteral("Label_VerGNSS")).text},
        {"GSM modem", QStringList{info.gsmType, info.gsmVersion}.join(QLatin1Char(' ')).trimmed()},
        {"IMEI", info.imei},
        {"SIM", info.simNumber},
    };
    QStringList shown;
    for (const auto &[name, value] : parts) {
        if (!value.isEmpty())
            shown << QLatin1String(name) + QLatin1Char(' ') + value;
    }
    return shown.join(QLatin1String(", "));
}

} // namespace

// The connected handlers print from inside the event loop that waitFor runs, and the function
// given to waitFor decides when to stop. The handlers refer to locals declared after the session,
// so the monitor is closed and the link ended while those locals still exist, not left to the
// session's destructor.
int RunTelemetry(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);

    TelemetryMonitor &monitor = session.device().telemetry();
    const ConfigModel &model = session.model();
    int printed = 0;
    // A count of zero or less sets no limit: this then stays false, and only an interrupt or a
    // failure ends the run.
    const auto done = [&] { return args.count > 0 && printed >= args.count; };
    QElapsedTimer sinceRecord;
    QObject::connect(&monitor, &TelemetryMonitor::telemetryReceived, &session,
                     [&](const TelemetryRecord &record) {
                         // Restarted even for a record that is then dropped: waitFor checks only
                         // after an event has been handled, so records beyond the count can still
                         // arrive.
                         sinceRecord.start();
                         if (done())
                             return;
                         const bool hundreds = model.DistanceInHundreds();
                         if (args.json)
                             cli.out << QString::fromUtf8(TelemetryJson(record, hundreds));
                         else
                             cli.out << TelemetryTextLine(record, hundreds);
                         // A reader of a pipe sees each record as it comes.
                         cli.out << Qt::endl;
                         ++printed;
                     });
    bool moduleNoted = false;
    QObject::connect(&monitor, &TelemetryMonitor::moduleInfoReceived, &session,
                     [&](const ModuleInfoRecord &info) {
                         // exchange returns the old value, so the first module record prints the
                         // note and later ones find true.
                         if (!std::exchange(moduleNoted, true))
                             cli.error(QStringLiteral("note: ") + moduleNote(info, monitor.view()));
                     });
    QObject::connect(&monitor, &TelemetryMonitor::shortRecord, &session,
                     [&cli](const QString &message) { cli.system(message); });

    monitor.open();
    sinceRecord.start();
    // A record is asked for every second; a terminal that answers without
    // one (or only with short ones) counts as gone too.
    bool stale = false;
    // The count is tested first, so a link lost right after the last wanted record still ends as
    // Done. `stale` turns true only while the link is up, which lets the message below tell
    // silence from a lost link.
    const Outcome outcome = session.waitFor(
        [&] {
            if (done())
                return Outcome::Done;
            if (!session.terminal().connected())
                return Outcome::Failed;
            stale = sinceRecord.hasExpired(TerminalSession::IdleLimitMs);
            return stale ? Outcome::Failed : Outcome::Running;
        },
        QStringLiteral("telemetry"), TerminalSession::Progress::None, 0);
    monitor.close();
    session.disconnect();
    if (outcome == Outcome::Failed)
        cli.error(stale ? QStringLiteral("no telemetry record for %1 s")
                              .arg(TerminalSession::IdleLimitMs / 1000)
                        : QStringLiteral("the terminal stopped answering (telemetry)"));
    return ExitCodeOf(outcome);
}

} // namespace tk::cli
