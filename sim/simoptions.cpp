/*
 * Turns the command line into a SimOptions, or into a message and an exit code. It works in
 * stages: the options are declared, then syntax errors, help, version and stray words end the run
 * early, then the values are read through Reader, and last the combinations are checked. Reader
 * notes a bad value and carries on, so one message is printed at the end. A number that is not
 * given leaves the caller's field as it was, which is how the defaults of SimOptions stay in
 * force.
 */
#include "simoptions.h"

#include "simfleet.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

struct Reader
{
    QCommandLineParser &parser;
    QString error;

    // Works in long long, which is wider than the 32-bit unsigned options, so that -1 is seen as
    // out of range and not wrapped to 4294967295. The limits passed in must fit T, since they are
    // what makes the narrowing cast lossless.
    template<typename T>
    void integer(const QString &name, T &out, long long low, long long high)
    {
        if (!parser.isSet(name))
            return;
        bool ok = false;
        const long long value = parser.value(name).toLongLong(&ok);
        if (!ok || value < low || value > high)
            fail(name, QStringLiteral("a whole number from %1 to %2").arg(low).arg(high));
        else
            out = static_cast<T>(value);
    }

    void probability(const QString &name, double &out)
    {
        if (!parser.isSet(name))
            return;
        bool ok = false;
        const double value = parser.value(name).toDouble(&ok);
        if (!ok || value < 0 || value > 1)
            fail(name, QStringLiteral("a probability from 0 to 1"));
        else
            out = value;
    }

    void fail(const QString &name, const QString &expected)
    {
        // The first complaint is kept: with --count 0 and --seed x both wrong, the message is
        // about count, which is read first.
        if (error.isEmpty())
            error = QStringLiteral("--%1 wants %2").arg(name, expected);
    }
};

bool isDigits(const QString &text, int length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// Expects a freshly made out: numbers and optional fields that are not given stay untouched, while
// text and flag fields are overwritten in any case. After a false return out may be half filled
// and must not be used; on success *exitCode is not written.
bool ParseSimOptions(const QStringList &arguments, SimOptions &out, int *exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated TK-4816 terminal on a pseudo-terminal. Prints \"PORT <path>\" and\n"
        "\"STATE <folder>\" on standard output, then serves until it is terminated or\n"
        "its standard input closes. With --count N it plays N terminals, each on a pty\n"
        "of its own, and prints the two lines of each in turn."));
    parser.addHelpOption();
    // Declared by hand because Qt's addVersionOption() would also claim -v, which stands for
    // --verbose here.
    parser.addOption({QStringLiteral("version"), QStringLiteral("Displays version information.")});
    // Naming a value is what makes an option take one. Those made by flag below take none, so
    // --silent 5 leaves 5 behind as a stray word.
    const auto value = [](const char *name, const char *help, const char *valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                  QString::fromLatin1(valueName));
    };
    const auto flag = [](const char *name, const char *help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help));
    };

    // Defaults and limits in these texts are for reading only. Numeric defaults such as
    // installSeconds = 20 come from the initialisers in SimOptions, and the limits from the calls
    // further down, so a change there needs the same change here.
    parser.addOptions({
        value("state",
              "Folder that keeps the configuration, stored data and identity across runs"
              " (default: a temporary folder removed at exit).",
              "dir"),
        value("link", "Also make a symbolic link PATH to the pty (removed at exit).", "path"),
        value("count",
              "Play N terminals (1..64, default 1), each on a pty of its own with its own"
              " state in the subfolder 1..N of --state and its link at PATH-1..PATH-N;"
              " terminal k says it is --imei and --identifier (or the defaults) plus k-1."
              " Every other option, the faults among them, applies to each alike.",
              "N"),
        QCommandLineOption(
            {QStringLiteral("v"), QStringLiteral("verbose")},
            QStringLiteral(
                "One line on stderr per frame received and sent, after the ms since start.")),
        flag("ignore-stdin", "Keep serving when standard input closes (background jobs)."),
        value("type", "Device type text (default 4816).", "text"),
        value("identifier", "Device identifier, 32-bit (default 1232897).", "n"),
        value("hardware", "Hardware platform version (default 11.2).", "text"),
        value("firmware", "Terminal firmware version (default 01.30).", "text"),
        value("gnss", "GNSS module firmware version (default \"CSM5 01.03\").", "text"),
        value("gsm", "GSM module firmware version (default \"SIM800 R14.18\").", "text"),
        value("imei", "IMEI, 15 digits, or \"\" for none (default 861234050012346).", "digits"),
        value("mileage", "Vehicle mileage in km when the state was made (default 48213).", "km"),
        value("drop", "Drop each outgoing byte with probability P (default 0).", "P"),
        value("corrupt", "Change each outgoing byte with probability P (default 0).", "P"),
        value("drop-in", "Drop each byte received from the tool with probability P (default 0).",
              "P"),
        value("corrupt-in",
              "Change each byte received from the tool with probability P (default 0).", "P"),
        value("seed",
              "Seed of the fault injection; the same seed damages the same bytes, each way"
              " on its own (default 1).",
              "n"),
        value("latency-ms", "Delay everything sent by N ms (default 0).", "N"),
        value("throttle-baud",
              "Pace both ways like a serial line of N baud, 8N1; 7372800 is the"
              " terminal's USB line (default 0: unpaced).",
              "N"),
        flag("silent", "Receive requests but never answer."),
        flag("refuse-firmware", "Refuse every firmware block (result 4)."),
        value("silent-after-blocks",
              "Acknowledge the first N firmware blocks, then answer nothing at all, as a"
              " terminal that hung mid-upload.",
              "N"),
        flag("new-port-after-install",
             "Come back from a firmware install on a new pty, as a USB port listed anew:"
             " prints \"PORT <path>\" again, moves the --link and drops the old pty."),
        flag("bad-config-crc", "Send a damaged configuration block on read."),
        value("alter-written-byte",
              "Store byte N (0..2013) of a written configuration otherwise (its check value "
              "made right), as a faulty flash would.",
              "N"),
        value("delay-write-ack",
              "Hold every acknowledgement of a configuration write back MS milliseconds.", "MS"),
        value("drop-write-ack",
              "Never send the Nth acknowledgement of each configuration write (the chunk is "
              "kept).",
              "N"),
        value("lose-write-chunk",
              "Lose the Nth configuration write chunk of the run, once: neither stored nor"
              " acknowledged, as if it never arrived.",
              "N"),
        value("lose-write-ack",
              "Never send the Nth acknowledgement of a configuration write chunk of the run,"
              " once (the chunk is kept).",
              "N"),
        value("restart-after-write",
              "After taking a configuration, restart: hear nothing for S seconds.", "S"),
        flag("refuse-format", "Refuse a flash format at once (result 4); the data stays."),
        flag("silent-format", "Never answer a flash format; the data stays."),
        value("stop-after-chunks",
              "Send only the first N chunks of every download (configuration, journal,"
              " profiles, black box, pictures); the rest and the result never come.",
              "N"),
        value("bad-chunk",
              "Send the Nth chunk of every download with a wrong frame check value, so"
              " the tool drops it.",
              "N"),
        value("zero-count-chunk",
              "Send the Nth chunk of every picture download with an image count of 0.", "N"),
        value("install-seconds", "Silence while new firmware installs (default 20).", "N"),
        value("format-seconds", "Time a flash format takes before it is answered (default 5).",
              "N"),
        value("log-interval-ms", "Time between two LOG stream lines (default 500).", "N"),
        flag("modem", "Behave as a GSM modem: AT dialogue, then a data call to the terminal."),
        value("busy", "Answer the first N dial attempts with BUSY (default 0).", "N"),
        value("no-answer", "Then answer N dial attempts with NO ANSWER (default 0).", "N"),
        value("no-carrier", "Then answer N dial attempts with NO CARRIER (default 0).", "N"),
        value("drop-call-after",
              "Lose the carrier S seconds into each call (NO CARRIER; default never).", "S"),
        value("escape-guard-ms", "The quiet time before and after the escape +++ (default 1000).",
              "N"),
        flag(
            "ignore-end-connect",
            "The terminal keeps the call after end_connect; only the escape (+++) and ATH end it."),
        value("dial-ms", "Time from a dial command to its answer (default 2000).", "N"),
        flag("modem-silent", "In modem mode, never answer anything."),
    });

    // parse() reports a failure instead of ending the program as process() would, so the exit code
    // stays with the caller. An unknown option or a missing value ends here, even when --help is
    // given too.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        *exitCode = 2;
        return false;
    }
    // parse() does not act on this option by itself. It is tested before any value is checked, so
    // --help prints its text even beside --count 0.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        *exitCode = 0;
        return false;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("tk4816-sim %s\n", qPrintable(QString::fromLatin1(TK_SIM_VERSION)));
        *exitCode = 0;
        return false;
    }
    // Qt accepts bare words as positional arguments, and none has a meaning here. This catches a
    // value given to a flag, or an option typed without its dashes.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "unexpected argument: %s\n",
                     qPrintable(parser.positionalArguments().first()));
        *exitCode = 2;
        return false;
    }

    Reader r{parser, {}};
    // value() gives an empty string for an option that is not given, and the last value when it is
    // repeated, so the text fields need no isSet() test.
    out.stateDir = parser.value(QStringLiteral("state"));
    out.linkPath = parser.value(QStringLiteral("link"));
    // The upper limit is MaxTerminals, while the help text spells out 64; the two have to change
    // together.
    r.integer(QStringLiteral("count"), out.count, 1, MaxTerminals);
    out.verbose = parser.isSet(QStringLiteral("verbose"));
    out.ignoreStdin = parser.isSet(QStringLiteral("ignore-stdin"));
    out.type = parser.value(QStringLiteral("type"));
    out.hardware = parser.value(QStringLiteral("hardware"));
    out.firmware = parser.value(QStringLiteral("firmware"));
    out.gnss = parser.value(QStringLiteral("gnss"));
    out.gsm = parser.value(QStringLiteral("gsm"));
    // Set only when --imei is given, so that an empty value can mean no IMEI while leaving the
    // option out keeps the stored or default one.
    if (parser.isSet(QStringLiteral("imei")))
        out.imei = parser.value(QStringLiteral("imei"));
    if (out.imei && !out.imei->isEmpty() && !isDigits(*out.imei, 15))
        r.fail(QStringLiteral("imei"), QStringLiteral("15 digits"));
    // The optional is filled only when the option is given, so the stored identifier otherwise
    // stays. A refused value still assigns 0, which goes no further because the noted error makes
    // the function return false.
    if (parser.isSet(QStringLiteral("identifier"))) {
        std::uint32_t id = 0;
        r.integer(QStringLiteral("identifier"), id, 0, 0xFFFFFFFFLL);
        out.identifier = id;
    }
    if (parser.isSet(QStringLiteral("mileage"))) {
        std::uint32_t km = 0;
        r.integer(QStringLiteral("mileage"), km, 0, 0xFFFFFFFFLL);
        out.mileage = km;
    }
    r.probability(QStringLiteral("drop"), out.dropProbability);
    r.probability(QStringLiteral("corrupt"), out.corruptProbability);
    r.probability(QStringLiteral("drop-in"), out.dropInProbability);
    r.probability(QStringLiteral("corrupt-in"), out.corruptInProbability);
    r.integer(QStringLiteral("seed"), out.seed, 0, 0xFFFFFFFFLL);
    r.integer(QStringLiteral("latency-ms"), out.latencyMs, 0, 600000);
    r.integer(QStringLiteral("throttle-baud"), out.throttleBaud, 0, 100000000);
    out.silent = parser.isSet(QStringLiteral("silent"));
    out.refuseFirmware = parser.isSet(QStringLiteral("refuse-firmware"));
    // Starts at 1 because 0 is the field's value for off; --silent-after-blocks 0 is refused, not
    // taken as no fault. The same holds for the other options below that count from 1.
    r.integer(QStringLiteral("silent-after-blocks"), out.silentAfterBlocks, 1, 1000000);
    out.newPortAfterInstall = parser.isSet(QStringLiteral("new-port-after-install"));
    out.badConfigCrc = parser.isSet(QStringLiteral("bad-config-crc"));
    // Byte 0 is a real choice here, so off is -1 in SimOptions and not 0.
    r.integer(QStringLiteral("alter-written-byte"), out.alterWrittenByte, 0, 2013);
    r.integer(QStringLiteral("delay-write-ack"), out.writeAckDelayMs, 0, 600000);
    r.integer(QStringLiteral("drop-write-ack"), out.dropWriteAck, 1, 3);
    r.integer(QStringLiteral("lose-write-chunk"), out.loseWriteChunk, 1, 1000000);
    r.integer(QStringLiteral("lose-write-ack"), out.loseWriteAck, 1, 1000000);
    r.integer(QStringLiteral("restart-after-write"), out.restartAfterWriteS, 1, 600);
    out.refuseFormat = parser.isSet(QStringLiteral("refuse-format"));
    out.silentFormat = parser.isSet(QStringLiteral("silent-format"));
    r.integer(QStringLiteral("stop-after-chunks"), out.stopAfterChunks, 1, 1000000);
    r.integer(QStringLiteral("bad-chunk"), out.badChunk, 1, 1000000);
    r.integer(QStringLiteral("zero-count-chunk"), out.zeroCountChunk, 1, 1000000);
    r.integer(QStringLiteral("install-seconds"), out.installSeconds, 0, 3600);
    r.integer(QStringLiteral("format-seconds"), out.formatSeconds, 0, 3600);
    // The lower limit of 10 refuses 0, which the other millisecond options accept.
    r.integer(QStringLiteral("log-interval-ms"), out.logIntervalMs, 10, 600000);
    out.modem = parser.isSet(QStringLiteral("modem"));
    out.modemSilent = parser.isSet(QStringLiteral("modem-silent"));
    // These three add up: --busy 2 --no-answer 1 asks for two BUSY answers, then one NO ANSWER,
    // before a call connects.
    r.integer(QStringLiteral("busy"), out.busyAttempts, 0, 1000000);
    r.integer(QStringLiteral("no-answer"), out.noAnswerAttempts, 0, 1000000);
    r.integer(QStringLiteral("no-carrier"), out.noCarrierAttempts, 0, 1000000);
    r.integer(QStringLiteral("drop-call-after"), out.dropCallAfterS, 0, 86400);
    r.integer(QStringLiteral("escape-guard-ms"), out.escapeGuardMs, 0, 10000);
    out.ignoreEndConnect = parser.isSet(QStringLiteral("ignore-end-connect"));
    r.integer(QStringLiteral("dial-ms"), out.dialMs, 0, 600000);
    // A count of 0 reads as not set, so --busy 0 passes without --modem. dialMs and escapeGuardMs
    // are not among these: given without --modem they raise no error.
    const bool modemFaults = out.modemSilent || out.busyAttempts || out.noAnswerAttempts ||
                             out.noCarrierAttempts || out.dropCallAfterS || out.ignoreEndConnect;
    // The combination tests from here on assign the error directly, so they replace a complaint
    // noted by Reader, and a later one replaces an earlier one. Without --modem, --busy 1 --seed x
    // reports only the modem rule.
    if (modemFaults && !out.modem)
        r.error = QStringLiteral("the modem's fault options need --modem");
    // A terminal that refuses every block has no first N blocks to acknowledge, so both cannot
    // hold.
    if (out.refuseFirmware && out.silentAfterBlocks > 0)
        r.error = QStringLiteral("--refuse-firmware and --silent-after-blocks exclude each other");
    // DerivedImei() reads an empty IMEI as 0, so two terminals would get 000000000000000 and
    // 000000000000001 instead of none.
    if (out.count > 1 && out.imei && out.imei->isEmpty())
        r.error = QStringLiteral("--count above 1 gives each terminal its own IMEI: --imei "
                                 "cannot be empty");
    if (out.refuseFormat && out.silentFormat)
        r.error = QStringLiteral("--refuse-format and --silent-format exclude each other");

    if (!r.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        *exitCode = 2;
        return false;
    }
    return true;
}
