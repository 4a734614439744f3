// provision: many terminals at once from a template and a table of values.
#include "commands.h"
#include "console.h"
#include "interruptwatch.h"
#include "link/portenumeration.h"
#include "link/serialcomm.h"
#include "outputtarget.h"
#include "provision/planinputs.h"
#include "provision/provisionreport.h"
#include "provision/provisionrun.h"
#include "registryopen.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace tk::cli {

namespace {

// One object per option, shared by the parser and the checks that look values up, so an option's
// name is spelled in one place.
struct ProvisionOptions
{
    // The value name in third place makes an option take a value; the options without one are
    // plain switches.
    QCommandLineOption templateFile{QStringLiteral("template"), QString(), QStringLiteral("FILE")};
    QCommandLineOption onCurrent{QStringLiteral("on-current")};
    QCommandLineOption values{QStringLiteral("values"), QString(), QStringLiteral("TABLE")};
    QCommandLineOption port{
        {QStringLiteral("p"), QStringLiteral("port")}, QString(), QStringLiteral("PORT")};
    QCommandLineOption allPorts{QStringLiteral("all-ports")};
    QCommandLineOption jobs{QStringLiteral("jobs"), QString(), QStringLiteral("N")};
    QCommandLineOption dryRun{QStringLiteral("dry-run")};
    QCommandLineOption skipDone{QStringLiteral("skip-done")};
    QCommandLineOption report{QStringLiteral("report"), QString(), QStringLiteral("FILE")};
    QCommandLineOption json{QStringLiteral("json")};
    QCommandLineOption registry{QStringLiteral("registry"), QString(), QStringLiteral("LOCATION")};
    QCommandLineOption retries{QStringLiteral("retries"), QString(), QStringLiteral("N")};
};

// Everything the run needs, checked before any terminal is touched.
struct Prepared
{
    // runAll moves the plan out, so it must not be read after that.
    ProvisionPlan plan;
    QStringList ports;
    QString reportPath;
    bool json = false;
    std::unique_ptr<Registry> registry;
};

// Returns ExitUsage so that a check can report and leave in one statement.
int usage(CliContext &cli, const QString &problem)
{
    cli.error(QStringLiteral("provision: %1 (see 'tk4816-cli provision --help')").arg(problem));
    return ExitUsage;
}

int loadInputs(const QCommandLineParser &parser, const ProvisionOptions &o, Prepared &p,
               CliContext &cli)
{
    if (parser.isSet(o.templateFile)) {
        if (const QString why = LoadTemplate(parser.value(o.templateFile), p.plan);
            !why.isEmpty()) {
            cli.system(why);
            cli.error(QStringLiteral("provision: the template %1 is refused")
                          .arg(parser.value(o.templateFile)));
            return ExitUsage;
        }
    }
    if (!parser.isSet(o.values))
        return ExitOk;
    const QString name = QFileInfo(parser.value(o.values)).fileName();
    const QStringList problems = LoadValues(parser.value(o.values), p.plan);
    // Each problem in the table is printed, so the user can correct them all in one go.
    for (const QString &problem : problems)
        cli.error(name + QStringLiteral(": ") + problem);
    return problems.isEmpty() ? ExitOk : ExitUsage;
}

int resolvePorts(const QCommandLineParser &parser, const ProvisionOptions &o, Prepared &p,
                 CliContext &cli)
{
    // Equal flags mean both or neither was given; exactly one of the two is wanted.
    if (parser.isSet(o.allPorts) == parser.isSet(o.port))
        return usage(cli, QStringLiteral("give -p PORT (once per terminal) or --all-ports"));
    if (parser.isSet(o.allPorts)) {
        TSerialComm probe;
        p.ports = ProbePorts(probe, ListTerminalPorts());
        if (p.ports.isEmpty()) {
            cli.error(QStringLiteral("no port to provision: 'ports' lists none"));
            return ExitFailed;
        }
        return ExitOk;
    }
    for (const QString &name : parser.values(o.port)) {
        const QString path = ResolvePortName(name);
        if (path.isEmpty())
            return usage(cli, QStringLiteral("no serial port named %1 (see 'ports'; a path needs "
                                             "a \"/\")")
                                  .arg(name));
        // The resolved paths are compared, not the names as typed, so two spellings that resolve
        // to one path count as a duplicate.
        if (p.ports.contains(path))
            return usage(cli, QStringLiteral("port %1 given twice").arg(path));
        p.ports << path;
    }
    return ExitOk;
}

// Without the option, value keeps what the plan already holds, which serves as the default. With
// it, text that is no number and a number outside min..max are both usage errors: for --jobs,
// whose range is 1..256, "abc" fails the conversion and "0" the lower bound.
int wholeNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int min,
                int max, int &value, CliContext &cli)
{
    if (!parser.isSet(option))
        return ExitOk;
    bool isNumber = false;
    value = parser.value(option).toInt(&isNumber);
    if (!isNumber || value < min || value > max)
        return usage(
            cli, QStringLiteral("--%1 wants %2..%3").arg(option.names().first()).arg(min).arg(max));
    return ExitOk;
}

// Checks run from cheap to costly: the option syntax and combinations first, then the input files,
// the registry and at last the ports. The first step that fails sets the exit code, and runAll is
// then not reached.
int prepare(const QStringList &arguments, Prepared &p, CliContext &cli)
{
    const ProvisionOptions o;
    QCommandLineParser parser;
    parser.addOptions({o.templateFile, o.onCurrent, o.values, o.port, o.allPorts, o.jobs, o.dryRun,
                       o.skipDone, o.report, o.json, o.registry, o.retries});
    // The parser takes the first entry as the program name and skips it, so one is put in front of
    // the arguments.
    if (!parser.parse(QStringList{QStringLiteral("tk4816-cli")} + arguments))
        return usage(cli, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usage(cli, QStringLiteral("unexpected argument: ") +
                              parser.positionalArguments().first());
    // These options take one value each. --port is left out because it may be repeated, once per
    // terminal.
    for (const QCommandLineOption *single :
         {&o.templateFile, &o.values, &o.jobs, &o.report, &o.registry, &o.retries}) {
        if (parser.values(*single).size() > 1)
            return usage(cli,
                         QStringLiteral("--%1 given more than once").arg(single->names().first()));
        // An empty value would later pass for an option not given: an empty report path, for one,
        // means that no report is written.
        if (parser.isSet(*single) && parser.value(*single).isEmpty())
            return usage(cli, QStringLiteral("--%1 wants a value").arg(single->names().first()));
    }
    if (parser.isSet(o.templateFile) == parser.isSet(o.onCurrent))
        return usage(cli, QStringLiteral("give --template FILE.cfg or --on-current"));
    if (parser.isSet(o.dryRun) && parser.isSet(o.skipDone))
        return usage(cli, QStringLiteral("--dry-run and --skip-done exclude each other"));
    p.plan.dryRun = parser.isSet(o.dryRun);
    p.plan.skipDone = parser.isSet(o.skipDone);
    p.json = parser.isSet(o.json);
    p.reportPath = parser.value(o.report);
    // Both calls run while the list is built, before the loop looks at a code. With "--jobs 0
    // --retries 99" the user therefore sees both messages, and the first code is returned.
    for (int code : {wholeNumber(parser, o.jobs, 1, 256, p.plan.jobs, cli),
                     wholeNumber(parser, o.retries, 0, 20, p.plan.write.retries, cli)}) {
        if (code != ExitOk)
            return code;
    }
    if (const int code = loadInputs(parser, o, p, cli); code != ExitOk)
        return code;
    OpenedRegistry opened = OpenRegistry(parser.value(o.registry));
    if (!opened.registry) {
        cli.error(opened.error);
        // A location the user typed wrongly is a usage error; a registry that fails to open for
        // another reason is a failed run.
        return opened.badLocation ? ExitUsage : ExitFailed;
    }
    p.registry = std::move(opened.registry);
    // Left to the end, so that wrong options, inputs or registry are refused before --all-ports
    // probes the serial ports.
    return resolvePorts(parser, o, p, cli);
}

QString stageText(const ProvisionJob &job)
{
    switch (job.stage()) {
    case ProvisionJob::Stage::Waiting:
        return QStringLiteral("waiting");
    case ProvisionJob::Stage::Connecting:
        return QStringLiteral("connecting");
    case ProvisionJob::Stage::Reading:
        return QStringLiteral("reading");
    case ProvisionJob::Stage::BackingUp:
        return QStringLiteral("backing up");
    case ProvisionJob::Stage::Writing:
        return QStringLiteral("writing");
    case ProvisionJob::Stage::Returning:
        return QStringLiteral("waiting for the terminal");
    case ProvisionJob::Stage::ReadingBack:
        return QStringLiteral("reading back");
    case ProvisionJob::Stage::Finished:
        // A finished job has no stage text; its result is shown instead.
        break;
    }
    return ResultText(job.report().result);
}

// One line per terminal, redrawn in place on a terminal screen.
class ProgressBoard
{
public:
    ProgressBoard(ProvisionRun &run, CliContext &cli)
        : m_run(run)
        , m_cli(cli)
    {}

    void draw()
    {
        // The whole board is built as one text and written with one flush. From the second draw on
        // it starts by moving the cursor up over the lines drawn before.
        QString text;
        if (m_drawn > 0)
            text += QStringLiteral("\x1b[%1A").arg(m_drawn);
        for (int i = 0; i < m_run.count(); ++i) {
            ProvisionJob &job = m_run.job(i);
            // The bar has 20 cells of 5 percent each: 47 percent gives 47 / 5 = 9 marks and 20 - 9
            // = 11 spaces.
            const int filled = job.percent() / 5;
            // Each line is cleared before it is written, so a shorter stage text leaves no rest of
            // a longer one.
            text += QStringLiteral("\r\x1b[K%1  %2 [%3%4] %5\n")
                        .arg(job.report().port, job.report().imei.leftJustified(15),
                             QString(filled, QLatin1Char('#')),
                             QString(20 - filled, QLatin1Char(' ')), stageText(job));
        }
        // The next draw moves up by this many lines, so it must match the line breaks just
        // written.
        m_drawn = m_run.count();
        m_cli.err << text << Qt::flush;
    }

private:
    ProvisionRun &m_run;
    CliContext &m_cli;
    int m_drawn = 0;
};

void printResults(const ProvisionRun &run, const Prepared &p, CliContext &cli)
{
    const QList<JobReport> reports = run.reports();
    // JSON is the whole output: the function returns before the tabbed lines, so the two forms
    // never mix.
    if (p.json) {
        cli.out << QString::fromUtf8(QJsonDocument(ReportJson(reports)).toJson());
        cli.out.flush();
        return;
    }
    for (const JobReport &r : reports) {
        cli.out << r.port << '\t' << r.imei << '\t' << ResultText(r.result);
        if (!r.reason.isEmpty())
            cli.out << '\t' << r.reason;
        cli.out << '\n';
        for (const FieldChange &change : r.changes)
            cli.out << "    " << ChangeLine(change) << '\n';
    }
    cli.out.flush();
}

int runAll(Prepared &p, CliContext &cli)
{
    const InterruptWatch interrupts;
    // The run gets a plain pointer to the registry, which p still owns, so p must outlive the run.
    ProvisionRun run(std::move(p.plan), p.registry.get());
    QEventLoop loop;
    QObject::connect(&run, &ProvisionRun::finished, &loop, &QEventLoop::quit);
    ProgressBoard board(run, cli);
    const bool onTerminal = StderrIsTerminal();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The flag stays raised, so interrupt() is called again on each tick until the run ends.
        if (InterruptWatch::raised())
            run.interrupt();
        if (onTerminal)
            board.draw();
    });
    poll.start(200);
    run.start(p.ports);
    // A run that is already over would have sent finished before the loop began, and the loop
    // would then wait for a quit that never comes.
    if (run.running())
        loop.exec();
    // The last tick may be up to 200 ms old, so the board is drawn once more to show the final
    // results.
    if (onTerminal)
        board.draw();
    // Printed before the report is written, so a report that fails does not cost the user the
    // results.
    printResults(run, p, cli);
    if (!p.reportPath.isEmpty()) {
        const QByteArray bytes =
            p.json ? QJsonDocument(ReportJson(run.reports())).toJson() : ReportCsv(run.reports());
        // A report that cannot be written decides the exit code, even when the run was interrupted
        // or every terminal succeeded.
        if (!WriteOutput(p.reportPath, bytes, cli))
            return ExitFailed;
    }
    if (run.interrupted())
        return ExitInterrupted;
    return run.allSucceeded() ? ExitOk : ExitFailed;
}

} // namespace

int RunProvision(const QStringList &arguments, CliContext &cli)
{
    Prepared p;
    if (const int code = prepare(arguments, p, cli); code != ExitOk)
        return code;
    return runAll(p, cli);
}

} // namespace tk::cli
