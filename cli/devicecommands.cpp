// info, read and write: a terminal's identity and its configuration.
#include "commands.h"
#include "config/configbackups.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/controltext.h"
#include "configwrite.h"
#include "outputtarget.h"
#include "terminalsession.h"

namespace tk::cli {

namespace {

// The identity panel's labels, in the order of DeviceIdentity::labelTexts().
constexpr auto &IdentityLabels = DeviceIdentity::LabelNames;

using Outcome = TerminalSession::Outcome;

} // namespace

// Copies the identity out while the link is up and disconnects before printing, so a slow reader
// of stdout never holds the port. A failed connect returns its own exit code before anything is
// printed.
int RunInfo(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    const DeviceIdentity identity = session.terminal().identity();
    session.disconnect();

    if (args.json) {
        cli.out << identity.json() << Qt::endl;
        return ExitOk;
    }
    const QStringList texts = identity.labelTexts();
    // Stops at the shorter of the two lists, so a text without a label is left out instead of
    // reading past the label array.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(std::size(IdentityLabels)); ++i)
        cli.out << QLatin1String(IdentityLabels[i]) << " = " << EscapedText(texts[i]) << Qt::endl;
    return ExitOk;
}

int RunRead(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    // The read ends when its last chunk passed every check and was decoded,
    // or when a check gave the link back (its message is already out).
    QByteArray block;
    const Outcome outcome = ReadConfig(session, args.retries, block);
    // The block is in memory by now, so the link is given back before the output file is touched,
    // whether the read succeeded or not.
    session.disconnect();
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);
    return WriteOutput(args.output, block, cli) ? ExitOk : ExitFailed;
}

int RunReadId(const CommandArgs &args, CliContext &cli)
{
    bool isNumber = false;
    const int target = args.positional.at(0).toInt(&isNumber);
    // toInt() clears the flag for text such as "x"; 0 and 8 are numbers but fall outside 1..7. All
    // three end here, before a connection is tried.
    if (!isNumber || target < 1 || target > 7) {
        cli.error(QStringLiteral("N is 1..4 for a key or 5..7 for a temperature sensor"));
        return ExitUsage;
    }
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    QString identifier;
    // Connected before the request goes out, so that the answer cannot arrive unheard.
    QObject::connect(&session.terminal(), &Terminal::oneWireIdentifier, &session,
                     [&](const QString &, const QString &text) { identifier = text; });
    session.terminal().requestOneWireId(target);
    const Outcome outcome = session.waitFor(
        [&] {
            // The text is looked at before the link: an identifier that came just before the link
            // dropped still counts as read. Without a text the wait goes on only while the
            // terminal is connected.
            if (!identifier.isEmpty())
                return Outcome::Done;
            return session.terminal().connected() ? Outcome::Running : Outcome::Failed;
        },
        QStringLiteral("identifier read"), TerminalSession::Progress::None);
    session.disconnect();
    if (outcome != Outcome::Done)
        return ExitCodeOf(outcome);
    cli.out << identifier << Qt::endl;
    return ExitOk;
}

int RunWrite(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    QByteArray block(ConfigBlock::Size, '\0');
    // The file is checked before connecting, so an unsuitable one is refused without involving the
    // terminal.
    const ConfigFileOpenResult opened = OpenConfigFile(args.positional.at(0), block);
    if (!opened.ok()) {
        cli.system(opened.message);
        return ExitFailed;
    }
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    return WriteVerified(session, args, block, args.positional.at(0), cli);
}

int RunRestore(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    // The backup is looked up by the IMEI of the connected terminal, so here the connection has to
    // come before the file, the reverse of RunWrite.
    const QString imei = session.terminal().identity().imei;
    const QString file =
        args.latest ? ConfigBackups(ConfigBackups::defaultRoot()).latest(imei) : args.backupFile;
    // An empty name stands for "nothing found". From here on each early return has to disconnect
    // first, because the session is already open.
    if (file.isEmpty()) {
        session.disconnect();
        cli.error(QStringLiteral("no backup of the terminal %1").arg(imei));
        return ExitFailed;
    }
    QByteArray block(ConfigBlock::Size, '\0');
    const ConfigFileOpenResult opened = OpenConfigFile(file, block);
    if (!opened.ok()) {
        session.disconnect();
        cli.system(opened.message);
        return ExitFailed;
    }
    // Names the file before the write begins; with latest() the user has not seen which one was
    // picked.
    cli.error(QStringLiteral("restoring ") + file);
    return WriteVerified(session, args, block, file, cli);
}

} // namespace tk::cli
