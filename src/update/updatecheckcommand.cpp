/*
 * Runs one update check from command line arguments and turns its outcome into printed lines and
 * an exit code. The arguments become an UpdateCheckInput, with a usage error ending the command
 * before a check is created. An UpdateVer then works inside a local event loop, which its finished
 * signal ends. The findings are read from the check object itself, so it has to live until the
 * last line is printed.
 */
#include "update/updatecheckcommand.h"

#include "update/updatever.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace tk {

namespace {

// One set of options serves both the parser's registration and the lookups in buildInput, so the
// names cannot drift apart.
struct Options
{
    QCommandLineOption server{QStringLiteral("server"), QStringLiteral("Update server."),
                              QStringLiteral("URL")};
    QCommandLineOption program{QStringLiteral("program-version"),
                               QStringLiteral("Program version to compare."),
                               QStringLiteral("A.B.C")};
    QCommandLineOption terminal{QStringLiteral("terminal-version"),
                                QStringLiteral("Terminal firmware version to compare."),
                                QStringLiteral("V")};
    QCommandLineOption hardware{QStringLiteral("hardware"),
                                QStringLiteral("Terminal hardware platform version."),
                                QStringLiteral("H")};
    QCommandLineOption gnss{QStringLiteral("gnss-version"),
                            QStringLiteral("GNSS module firmware as \"TYPE VERSION\"."),
                            QStringLiteral("TYPE VERSION")};
    QCommandLineOption proxy{QStringLiteral("proxy"), QStringLiteral("HTTP proxy."),
                             QStringLiteral("HOST:PORT")};
    QCommandLineOption proxyUser{QStringLiteral("proxy-user"), QStringLiteral("Proxy user name."),
                                 QStringLiteral("U")};
    QCommandLineOption proxyPassword{
        QStringLiteral("proxy-password"),
        QStringLiteral("Proxy password (or the environment variable TK4816_PROXY_PASSWORD)."),
        QStringLiteral("P")};
};

// Fills the check from the options; an error text when they do not make one.
QString buildInput(const QCommandLineParser &parser, const Options &o, UpdateCheckInput &input)
{
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
    input.server = UpdateServerUrl(parser.value(o.server));
    if (input.server.isEmpty())
        return QStringLiteral("--server needs an http or https address");
    // An option that was not given leaves its field as the input was constructed; the NoVersion
    // test further down builds on that.
    if (parser.isSet(o.program))
        input.programVersion = parser.value(o.program);
    // True when exactly one of the two is given; both or neither pass.
    if (parser.isSet(o.terminal) != parser.isSet(o.hardware))
        return QStringLiteral("--terminal-version and --hardware go together");
    if (parser.isSet(o.terminal)) {
        input.terminalVersion = PrepareTerminalVersionText(parser.value(o.terminal));
        input.hardwareText = parser.value(o.hardware);
    }
    if (parser.isSet(o.gnss))
        input.gnssVersion = PrepareGnssVersionText(parser.value(o.gnss));
    // Looks at the prepared values and not at the options, so a given text that is prepared to
    // NoVersion counts as nothing to compare.
    if (input.programVersion == NoVersion && input.terminalVersion == NoVersion &&
        input.gnssVersion == NoVersion)
        return QStringLiteral("nothing to compare");

    if (parser.isSet(o.proxy)) {
        const QString proxy = parser.value(o.proxy);
        // Splits at the last colon: "proxy:3128" has it at 5, giving host "proxy" and port 3128. A
        // missing colon (-1) or an empty host (0) skips the conversion, so portOk stays false and
        // the error below covers both; "proxy:" fails in toInt.
        const qsizetype colon = proxy.lastIndexOf(u':');
        bool portOk = false;
        const int port = colon > 0 ? proxy.mid(colon + 1).toInt(&portOk) : 0;
        // The range has to be checked before the cast to quint16, which would wrap 65616 to port
        // 80.
        if (!portOk || port < 1 || port > 65535)
            return QStringLiteral("--proxy needs HOST:PORT");
        input.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, proxy.left(colon), quint16(port));
        input.proxy.setUser(parser.value(o.proxyUser));
        // The environment keeps the password out of the process list.
        input.proxy.setPassword(parser.isSet(o.proxyPassword)
                                    ? parser.value(o.proxyPassword)
                                    : qEnvironmentVariable("TK4816_PROXY_PASSWORD"));
    } else if (parser.isSet(o.proxyUser) || parser.isSet(o.proxyPassword)) {
        // Credentials without a proxy are refused instead of being silently ignored. The
        // environment variable alone is no error, as it is read only when --proxy is given.
        return QStringLiteral("--proxy-user and --proxy-password need --proxy");
    }
    return {};
}

} // namespace

int RunUpdateCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const Options o;
    QCommandLineParser parser;
    parser.addOptions({o.server, o.program, o.terminal, o.hardware, o.gnss, o.proxy, o.proxyUser,
                       o.proxyPassword});
    UpdateCheckInput input;
    QString problem;
    // The parser takes the first entry for the program's name and skips it, so one is put in
    // front; without it the first real argument would be lost. parse() also reports errors back,
    // where process() would end the whole program.
    if (!parser.parse(QStringList{QStringLiteral("update-check")} + arguments))
        problem = parser.errorText();
    else
        problem = buildInput(parser, o, input);
    if (!problem.isEmpty()) {
        err << "update-check: " << problem << Qt::endl;
        return 2;
    }

    UpdateVer check(input);
    QEventLoop loop;
    // Starts as a failure, so a loop that ends without finished, as when the application quits, is
    // not taken for a completed check.
    UpdateVer::Outcome outcome = UpdateVer::Outcome::ServerUnreachable;
    QObject::connect(&check, &UpdateVer::finished, &loop, [&](UpdateVer::Outcome ended) {
        outcome = ended;
        loop.quit();
    });
    check.start();
    loop.exec();

    // Both other outcomes end here, an unreachable server and a failed version file; the reason is
    // printed only if there is one.
    if (outcome != UpdateVer::Outcome::Completed) {
        err << QStringLiteral("Ошибка обновления!") << Qt::endl;
        if (!check.result().FailureReason.isEmpty())
            err << check.result().FailureReason << Qt::endl;
        return 1;
    }
    const UpdateResult &found = check.result();
    // The version and link members are references into the check's result, not copies.
    const struct
    {
        const char *kind;
        bool available;
        const QString &version;
        const QUrl &link;
    } lines[] = {
        {"program", found.ProgramUpdate, found.NewProgramVersion, found.ProgramLink},
        {"terminal", found.TerminalUpdate, found.NewTerminalVersion, found.TerminalLink},
        {"gnss", found.GnssUpdate, found.NewGnssVersion, found.GnssLink},
    };
    // Kinds without an update print nothing, so a completed check that found none leaves the
    // output empty and still returns 0.
    for (const auto &line : lines) {
        if (line.available)
            out << line.kind << '\t' << line.version << '\t' << line.link.toString() << Qt::endl;
    }
    return 0;
}

} // namespace tk
