#include "commandline.h"

#include <QCommandLineParser>

namespace tk::cli {

QString ParseCommandArgs(const QStringList &arguments, int allowed, CommandArgs &parsed)
{
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QString(),
                                  QStringLiteral("PORT"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption reset(QStringLiteral("reset"));
    const QCommandLineOption deviceType(QStringLiteral("device-type"), QString(),
                                        QStringLiteral("TYPE"));
    const QCommandLineOption yes(QStringLiteral("yes"));
    const QCommandLineOption no(QStringLiteral("no"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("TIME"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("TIME"));
    const QCommandLineOption all(QStringLiteral("all"));

    QCommandLineParser parser;
    if (allowed & OptPort)
        parser.addOption(port);
    if (allowed & OptOutput)
        parser.addOption(output);
    if (allowed & OptJson)
        parser.addOption(json);
    if (allowed & OptReset)
        parser.addOption(reset);
    if (allowed & OptForm)
        parser.addOptions({deviceType, yes, no});
    if (allowed & OptYes)
        parser.addOption(yes);
    if (allowed & OptCount)
        parser.addOption(count);
    if (allowed & OptRange)
        parser.addOptions({from, to});
    if (allowed & OptAll)
        parser.addOption(all);
    // The parser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("tk4816-cli")} + arguments))
        return parser.errorText();
    const struct
    {
        int flag;
        const QCommandLineOption &option;
    } single[] = {
        {OptPort, port}, {OptOutput, output}, {OptCount, count}, {OptRange, from}, {OptRange, to}};
    for (const auto &s : single) {
        if ((allowed & s.flag) && parser.values(s.option).size() > 1)
            return QStringLiteral("option '%1' given more than once").arg(s.option.names().last());
    }
    parsed.port = (allowed & OptPort) ? parser.value(port) : QString();
    parsed.output = (allowed & OptOutput) ? parser.value(output) : QString();
    parsed.json = (allowed & OptJson) && parser.isSet(json);
    parsed.reset = (allowed & OptReset) && parser.isSet(reset);
    parsed.positional = parser.positionalArguments();
    parsed.yes = (allowed & (OptForm | OptYes)) && parser.isSet(yes);
    parsed.from = (allowed & OptRange) ? parser.value(from) : QString();
    parsed.to = (allowed & OptRange) ? parser.value(to) : QString();
    parsed.all = (allowed & OptAll) && parser.isSet(all);
    if ((allowed & OptCount) && parser.isSet(count)) {
        bool isNumber = false;
        parsed.count = parser.value(count).toInt(&isNumber);
        if (!isNumber || parsed.count < 1)
            return QStringLiteral("--count wants a whole number from 1");
    }
    if (allowed & OptForm) {
        parsed.deviceType = parser.value(deviceType);
        if (parsed.yes && parser.isSet(no))
            return QStringLiteral("--yes and --no exclude each other");
        if (parser.isSet(deviceType) && parsed.deviceType != QLatin1String("4816") &&
            parsed.deviceType != QLatin1String("standard"))
            return QStringLiteral("--device-type is 4816 or standard");
    }
    if (((allowed & OptPort) && parser.isSet(port) && parsed.port.isEmpty()) ||
        ((allowed & OptOutput) && parser.isSet(output) && parsed.output.isEmpty()) ||
        ((allowed & OptRange) && ((parser.isSet(from) && parsed.from.isEmpty()) ||
                                  (parser.isSet(to) && parsed.to.isEmpty()))))
        return QStringLiteral("an option's value is empty");
    return {};
}

bool WantsHelp(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return true;
    }
    return false;
}

} // namespace tk::cli
