// doctor: what keeps a port from working, and the command that fixes it.
#include "commands.h"
#include "link/portdoctor.h"

#include <QCommandLineParser>
#include <QJsonDocument>

namespace tk::cli {

namespace {

// Prints the problem and returns the exit code in one step, so that each check in RunDoctor can
// end with a single return.
int usage(CliContext &cli, const QString &problem)
{
    cli.error(QStringLiteral("doctor: %1 (see 'tk4816-cli doctor --help')").arg(problem));
    return ExitUsage;
}

// The rule for the port's ids on stdout.
int printUdevRule(const PortDoctor &doctor, const QString &port, CliContext &cli)
{
    const DoctorReport report = doctor.examine(port);
    // first() needs a non-empty list, so this relies on examine() giving an entry for the port it
    // was asked about.
    const DoctorPort &found = report.ports.first();
    // Only a port with neither id stops here. If one of the two is missing, the decision is left
    // to UdevRuleFor().
    if (found.vendorId.isEmpty() && found.productId.isEmpty()) {
        cli.error(QStringLiteral("%1 has no USB vendor and product ids: /sys knows no USB "
                                 "serial port of that name")
                      .arg(found.path));
        return ExitFailed;
    }
    QString error;
    const QString rule = UdevRuleFor(found.vendorId, found.productId, &error);
    // An empty rule is the sign of failure; the reason is then in error.
    if (rule.isEmpty()) {
        cli.error(QStringLiteral("%1: %2").arg(found.path, error));
        return ExitFailed;
    }
    // Qt::flush adds no line end, so stdout carries exactly the rule's text and can be redirected
    // into a file.
    cli.out << rule << Qt::flush;
    return ExitOk;
}

} // namespace

int RunDoctor(const QStringList &arguments, CliContext &cli)
{
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QString(),
                                  QStringLiteral("PORT"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption udevRule(QStringLiteral("udev-rule"));
    // For tests: sys, proc, dev and run/udev/data are read under DIR.
    const QCommandLineOption systemRoot(QStringLiteral("system-root"), QString(),
                                        QStringLiteral("DIR"));
    QCommandLineParser parser;
    parser.addOptions({port, json, udevRule, systemRoot});
    // parse() takes the first entry for the program's name and skips it, so a name is put in
    // front; otherwise the first real argument would be lost. Unlike process(), it returns on an
    // error and leaves the exit code to this function.
    if (!parser.parse(QStringList{QStringLiteral("tk4816-cli")} + arguments))
        return usage(cli, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usage(cli, QStringLiteral("unexpected argument: ") +
                              parser.positionalArguments().first());
    // value() gives the last of repeated values, so without this check a second -p would quietly
    // replace the first.
    if (parser.values(port).size() > 1)
        return usage(cli, QStringLiteral("option 'port' given more than once"));
    // Further down an unset port is passed on as an empty string, so an empty value given by the
    // user would look the same as no -p.
    if (parser.isSet(port) && parser.value(port).isEmpty())
        return usage(cli, QStringLiteral("an option's value is empty"));
    if (parser.isSet(udevRule) && !parser.isSet(port))
        return usage(cli, QStringLiteral("--udev-rule needs -p PORT"));
    if (parser.isSet(udevRule) && parser.isSet(json))
        return usage(cli, QStringLiteral("--udev-rule and --json exclude each other"));

    PortDoctor doctor;
    // The roots have to be in place before the first examine(), which both branches below call.
    if (parser.isSet(systemRoot))
        doctor.setRoots(DoctorRoots::under(parser.value(systemRoot)));
    if (parser.isSet(udevRule))
        return printUdevRule(doctor, parser.value(port), cli);

    const DoctorReport report = doctor.examine(parser.value(port));
    if (parser.isSet(json))
        cli.out << QString::fromUtf8(
            QJsonDocument(report.toJson()).toJson(QJsonDocument::Indented));
    else
        cli.out << report.text();
    cli.out.flush();
    // The exit code follows the report in both formats, so a script can test it without parsing
    // the output.
    return report.healthy() ? ExitOk : ExitFailed;
}

} // namespace tk::cli
