/*
 * Turns a command's arguments into CommandArgs and returns an error text, which is empty on
 * success. The bits in allowed decide which options the parser knows, so an option of another
 * command is reported as unknown. After the parse come the check for repeated options and then the
 * values, with parseModem() and parseSince() taking the harder ones. On an error the result may be
 * half filled, so the caller must look at the returned text first. WantsHelp() works on the raw
 * arguments, apart from the parser.
 */
#include "commandline.h"

#include "link/modemdialogue.h"

#include <QCommandLineParser>

namespace tk::cli {

namespace {

// Kept as text and compared as typed, so "09600" is refused although it is the same number.
const QStringList ModemBaudRates{"4800",   "9600",   "19200",  "38400", "57600",
                                 "115200", "230400", "460800", "921600"};

// Holds the four options of a call together, so that ParseCommandArgs() registers the same objects
// that parseModem() reads.
struct ModemOptions
{
    QCommandLineOption port{QStringLiteral("modem"), QString(), QStringLiteral("PORT")};
    QCommandLineOption number{QStringLiteral("dial"), QString(), QStringLiteral("NUMBER")};
    QCommandLineOption baud{QStringLiteral("modem-baud"), QString(), QStringLiteral("B")};
    QCommandLineOption attempts{QStringLiteral("attempts"), QString(), QStringLiteral("N")};
};

// The modem window's rules: a number of digits with "+" in front (put there
// when missing), at most 15 characters; one of its speeds; 0..9 attempts.
QString parseModem(const QCommandLineParser &parser, const ModemOptions &o, bool portGiven,
                   ModemArgs &modem)
{
    const bool any = parser.isSet(o.port) || parser.isSet(o.number) || parser.isSet(o.baud) ||
                     parser.isSet(o.attempts);
    // No modem option at all is fine and leaves modem as it was. One alone, such as --attempts 3,
    // falls through to the next check and is refused, not ignored.
    if (!any)
        return {};
    if (!parser.isSet(o.port) || !parser.isSet(o.number))
        return QStringLiteral("a call needs both --modem PORT and --dial NUMBER");
    if (portGiven)
        return QStringLiteral("-p and --modem exclude each other");
    modem.port = parser.value(o.port);
    modem.number = ModemDialogue::WithLeadingPlus(parser.value(o.number));
    // The plus counts as a character: a size below 2 refuses a lone "+", and the limit of 15
    // leaves room for 14 digits.
    if (modem.port.isEmpty() || !ModemDialogue::IsNumberText(modem.number) ||
        modem.number.size() < 2 || modem.number.size() > 15)
        return QStringLiteral("--dial wants a telephone number of up to 15 characters: digits, "
                              "with + in front");
    if (parser.isSet(o.baud)) {
        if (!ModemBaudRates.contains(parser.value(o.baud)))
            return QStringLiteral("--modem-baud is one of ") +
                   ModemBaudRates.join(QLatin1Char(' '));
        // Needs no check, since the text is one of the listed speeds.
        modem.baudRate = parser.value(o.baud).toInt();
    }
    if (parser.isSet(o.attempts)) {
        bool isNumber = false;
        modem.attempts = parser.value(o.attempts).toInt(&isNumber);
        // A text that is no number also converts to 0, which is a valid value here, so isNumber
        // has to tell the two apart.
        if (!isNumber || modem.attempts < 0 || modem.attempts > 9)
            return QStringLiteral("--attempts wants 0..9 (0: until interrupted)");
    }
    return {};
}

// A day (from its local midnight) or an ISO date and time, local unless it
// carries its offset.
QDateTime parseSince(const QString &text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The length test keeps a text with a time behind its date from being taken as the day alone.
    // The midnight is local: at UTC+3 it becomes 21:00 UTC of the day before.
    if (day.isValid() && text.size() == 10)
        return day.startOfDay().toUTC();
    QString iso = text;
    // Index 10 is the place just after YYYY-MM-DD, where a space is accepted in place of the T.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODate);
    // An invalid time is the sign of failure, which the caller turns into the error text.
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

QString ParseCommandArgs(const QStringList &arguments, int allowed, CommandArgs &parsed)
{
    // An option given a value name, here PORT, takes a value; those without one are plain flags.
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
    const QCommandLineOption duration(QStringLiteral("duration"), QString(), QStringLiteral("S"));

    const ModemOptions modem;
    const QCommandLineOption allowPartial(QStringLiteral("allow-partial"));
    const QCommandLineOption noBackup(QStringLiteral("no-backup"));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"));
    const QCommandLineOption retries(QStringLiteral("retries"), QString(), QStringLiteral("N"));
    const QCommandLineOption backupFile(QStringLiteral("backup"), QString(),
                                        QStringLiteral("FILE"));
    const QCommandLineOption latest(QStringLiteral("latest"));
    const QCommandLineOption logSeconds(QStringLiteral("log-seconds"), QString(),
                                        QStringLiteral("N"));
    const QCommandLineOption includeSecrets(QStringLiteral("include-secrets"));

    const QCommandLineOption registry(QStringLiteral("registry"), QString(),
                                      QStringLiteral("LOCATION"));
    const QCommandLineOption imei(QStringLiteral("imei"), QString(), QStringLiteral("N"));
    const QCommandLineOption since(QStringLiteral("since"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption pending(QStringLiteral("pending"));

    QCommandLineParser parser;
    // Only what the command allows is added. The parser warns when asked about an option it was
    // not given, so each later look-up tests the same bits first.
    if (allowed & OptHistory)
        parser.addOptions({imei, since, pending});
    if (allowed & OptRegistry)
        parser.addOption(registry);
    if (allowed & OptModem)
        parser.addOptions({modem.port, modem.number, modem.baud, modem.attempts});
    if (allowed & OptAllowPartial)
        parser.addOption(allowPartial);
    if (allowed & OptVerified)
        parser.addOptions({noBackup, noVerify});
    // Two kinds of command take --retries. One condition for both adds it once even when both bits
    // are set.
    if (allowed & (OptVerified | OptRetries))
        parser.addOption(retries);
    if (allowed & OptRestore)
        parser.addOptions({backupFile, latest});
    if (allowed & OptPort)
        parser.addOption(port);
    if (allowed & OptOutput)
        parser.addOption(output);
    if (allowed & OptJson)
        parser.addOption(json);
    if (allowed & OptReset)
        parser.addOption(reset);
    // OptForm brings --yes along with --no, so OptYes is for commands without the form's options.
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
    if (allowed & OptDuration)
        parser.addOption(duration);
    if (allowed & OptLogSeconds)
        parser.addOption(logSeconds);
    if (allowed & OptIncludeSecrets)
        parser.addOption(includeSecrets);
    // The parser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("tk4816-cli")} + arguments))
        return parser.errorText();
    // The options that may be given once only. The parser's value() returns the last of several,
    // so an earlier one would be dropped without a word.
    const struct
    {
        int flag;
        const QCommandLineOption &option;
    } single[] = {{OptPort, port},
                  {OptOutput, output},
                  {OptCount, count},
                  {OptRange, from},
                  {OptRange, to},
                  {OptDuration, duration},
                  {OptModem, modem.port},
                  {OptModem, modem.number},
                  {OptModem, modem.baud},
                  {OptModem, modem.attempts},
                  {OptLogSeconds, logSeconds},
                  {OptRegistry, registry},
                  {OptHistory, imei},
                  {OptHistory, since}};
    for (const auto &s : single) {
        // The last name is the long one, so a repeated -p is reported as 'port'.
        if ((allowed & s.flag) && parser.values(s.option).size() > 1)
            return QStringLiteral("option '%1' given more than once").arg(s.option.names().last());
    }
    // Texts and flags that are not allowed are reset to empty or false. The numbers further down
    // are written only when their option is given, and otherwise keep what the caller's
    // CommandArgs held.
    parsed.port = (allowed & OptPort) ? parser.value(port) : QString();
    parsed.output = (allowed & OptOutput) ? parser.value(output) : QString();
    parsed.json = (allowed & OptJson) && parser.isSet(json);
    parsed.reset = (allowed & OptReset) && parser.isSet(reset);
    parsed.positional = parser.positionalArguments();
    parsed.allowPartial = (allowed & OptAllowPartial) && parser.isSet(allowPartial);
    parsed.includeSecrets = (allowed & OptIncludeSecrets) && parser.isSet(includeSecrets);
    parsed.noBackup = (allowed & OptVerified) && parser.isSet(noBackup);
    parsed.noVerify = (allowed & OptVerified) && parser.isSet(noVerify);
    if ((allowed & (OptVerified | OptRetries)) && parser.isSet(retries)) {
        bool isNumber = false;
        parsed.retries = parser.value(retries).toInt(&isNumber);
        // 0 is allowed, so "abc", which also converts to 0, is caught by isNumber alone.
        if (!isNumber || parsed.retries < 0 || parsed.retries > 20)
            return QStringLiteral("--retries wants 0..20");
    }
    if (allowed & OptRestore) {
        parsed.backupFile = parser.value(backupFile);
        parsed.latest = parser.isSet(latest);
        // The two are equal when both options are given or neither is, and both cases are refused
        // with one message.
        if (parsed.latest == parser.isSet(backupFile))
            return QStringLiteral("restore wants either --backup FILE or --latest");
    }
    if (allowed & OptModem) {
        // A command without OptPort has no -p to clash with --modem, and the parser must not be
        // asked about it.
        const bool portGiven = (allowed & OptPort) && parser.isSet(port);
        if (const QString wrong = parseModem(parser, modem, portGiven, parsed.modem);
            !wrong.isEmpty())
            return wrong;
    }
    parsed.yes = (allowed & (OptForm | OptYes)) && parser.isSet(yes);
    parsed.from = (allowed & OptRange) ? parser.value(from) : QString();
    parsed.to = (allowed & OptRange) ? parser.value(to) : QString();
    parsed.all = (allowed & OptAll) && parser.isSet(all);
    if ((allowed & OptCount) && parser.isSet(count)) {
        bool isNumber = false;
        parsed.count = parser.value(count).toInt(&isNumber);
        // Zero and negative numbers are refused. Without the option the value is left alone.
        if (!isNumber || parsed.count < 1)
            return QStringLiteral("--count wants a whole number from 1");
    }
    if ((allowed & OptDuration) && parser.isSet(duration)) {
        bool isNumber = false;
        parsed.duration = parser.value(duration).toInt(&isNumber);
        if (!isNumber || parsed.duration < 1)
            return QStringLiteral("--duration wants a whole number of seconds from 1");
    }
    if ((allowed & OptLogSeconds) && parser.isSet(logSeconds)) {
        bool isNumber = false;
        parsed.logSeconds = parser.value(logSeconds).toInt(&isNumber);
        // 0 is accepted here, unlike for --duration; the upper limit is one hour.
        if (!isNumber || parsed.logSeconds < 0 || parsed.logSeconds > 3600)
            return QStringLiteral("--log-seconds wants a whole number of seconds, 0..3600");
    }
    if (allowed & OptRegistry) {
        parsed.registry = parser.value(registry);
        // An empty registry in the result means that the option was not given, so an empty value
        // typed by the user must not pass for that.
        if (parser.isSet(registry) && parsed.registry.isEmpty())
            return QStringLiteral("an option's value is empty");
    }
    if (allowed & OptHistory) {
        parsed.imei = parser.value(imei);
        parsed.pending = parser.isSet(pending);
        // Without --since the time is not touched; with it, an unreadable text is an error and not
        // a search without a limit.
        if (parser.isSet(since)) {
            parsed.since = parseSince(parser.value(since));
            if (!parsed.since.isValid())
                return QStringLiteral("--since wants YYYY-MM-DD or an ISO date and time "
                                      "(YYYY-MM-DDThh:mm[:ss], local unless it ends in Z or an "
                                      "offset)");
        }
        if (parser.isSet(imei) && parsed.imei.isEmpty())
            return QStringLiteral("an option's value is empty");
    }
    if (allowed & OptForm) {
        parsed.deviceType = parser.value(deviceType);
        // --no is not stored: it leaves yes at false, the same as giving neither, and matters only
        // for this clash.
        if (parsed.yes && parser.isSet(no))
            return QStringLiteral("--yes and --no exclude each other");
        // An empty value is refused as well, being neither word. Without the option the text stays
        // empty.
        if (parser.isSet(deviceType) && parsed.deviceType != QLatin1String("4816") &&
            parsed.deviceType != QLatin1String("standard"))
            return QStringLiteral("--device-type is 4816 or standard");
    }
    // Looks at isSet() besides the text, because a missing option also reads as empty. Being last,
    // this check reports only when the ones above found nothing wrong.
    if (((allowed & OptPort) && parser.isSet(port) && parsed.port.isEmpty()) ||
        ((allowed & OptOutput) && parser.isSet(output) && parsed.output.isEmpty()) ||
        ((allowed & OptRange) && ((parser.isSet(from) && parsed.from.isEmpty()) ||
                                  (parser.isSet(to) && parsed.to.isEmpty()))))
        return QStringLiteral("an option's value is empty");
    return {};
}

// Compares whole arguments and does not know which ones are values, so "-o -h" asks for help too.
// Needing no parse, it also finds the request among arguments that the parser would refuse.
bool WantsHelp(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        // What follows "--" is positional, so a file named "-h" can still be given there.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return true;
    }
    return false;
}

} // namespace tk::cli
