// firmware-info and firmware: a firmware file's tag, and the update itself.
#include "commands.h"
#include "config/controltext.h"
#include "console.h"
#include "interruptwatch.h"
#include "services/firmwarefile.h"
#include "services/firmwareupdate.h"
#include "terminalsession.h"
#include "transferprogress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;
using Stage = FirmwareUpdate::Stage;

// How a file would go to the terminal: the image is the file with its size
// and byte sum before it.
int blocksFor(qint64 fileSize)
{
    // Adds the 8 bytes that precede the file and rounds up. With a block size of B, a file of B -
    // 8 bytes fills exactly one block, and one byte more needs a second.
    return int((fileSize + 8 + FirmwareImage::BlockSize - 1) / FirmwareImage::BlockSize);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The values handed to JsonObject() are JSON text already, so a boolean is the bare word without
// quotes.
QString jsonBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An absent text becomes a bare null, which a reader can tell from a quoted string, even an empty
// one.
QString jsonText(const QString &text, bool present)
{
    return present ? JsonString(text) : QStringLiteral("null");
}

// Progress on a terminal as a bar; in a log a line per tenth of the blocks.
class BlockProgress
{
public:
    BlockProgress(CliContext &cli, bool terminal)
        : m_cli(cli)
        , m_terminal(terminal)
    {}

    // In a log, a line appears only when the tens digit of the percentage changes: 0 to 9 print
    // nothing because the last tenth starts at 0, 10 prints, 11 to 19 are silent, 20 prints again.
    // A jump from 8 to 31 gives one line, not three.
    void show(int sent, int count, int percent)
    {
        if (m_terminal) {
            m_bar.show(percent, std::uint64_t(sent) * FirmwareImage::BlockSize,
                       QStringLiteral("block %1/%2").arg(sent).arg(count));
            return;
        }
        if (percent / 10 == m_lastTenth)
            return;
        m_lastTenth = percent / 10;
        m_cli.err << "block " << sent << '/' << count << " (" << percent << " %)" << Qt::endl;
    }

private:
    CliContext &m_cli;
    bool m_terminal;
    // Initialised from m_cli, which therefore has to stay declared above it. It is built in log
    // mode as well, but show() never reaches it there.
    TransferProgress m_bar{m_cli, true};
    int m_lastTenth = 0;
};

} // namespace

int RunFirmwareInfo(const CommandArgs &args, CliContext &cli)
{
    const QString path = args.positional.at(0);
    QFile file(path);
    // Only the tag is read: a file of any size is judged by its length.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        cli.error(QStringLiteral("cannot read %1: %2")
                      .arg(path, QFileInfo(path).isDir() ? QStringLiteral("a folder")
                                                         : file.errorString()));
        return ExitFailed;
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(FirmwareTag::End);
    // A file shorter than the tag's end is legitimate: one of 10 bytes has to yield 10 bytes. Only
    // getting less than the file holds, up to that end, is a read error.
    if (head.size() != std::min<qint64>(size, FirmwareTag::End)) {
        cli.error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return ExitFailed;
    }
    const FirmwareTag tag = ReadFirmwareTag(head);
    // Judged by the length of the file alone, without the 8 bytes put before it.
    const bool fits = size <= FirmwareImage::MaxFileSize;
    const bool typed = tag.forTerminal;
    const bool versioned = !tag.version.isEmpty();

    if (args.json) {
        cli.out << JsonObject(
                       {{QStringLiteral("file"), JsonString(path)},
                        {QStringLiteral("size"), QString::number(size)},
                        {QStringLiteral("fits"), jsonBool(fits)},
                        {QStringLiteral("max_size"), QString::number(FirmwareImage::MaxFileSize)},
                        {QStringLiteral("blocks"), QString::number(blocksFor(size))},
                        {QStringLiteral("tag"), jsonBool(tag.present)},
                        {QStringLiteral("terminal"), jsonBool(typed)},
                        {QStringLiteral("type"), jsonText(tag.type, typed)},
                        {QStringLiteral("version"), jsonText(tag.version, versioned)}})
                << Qt::endl;
        // The command reports and does not judge: a file that is too big or has no tag still ends
        // with ExitOk, and the caller reads "fits" and "tag".
        return ExitOk;
    }
    const QString none = QStringLiteral("-");
    // The same facts as in the JSON, in the same order, except that an unknown type or version is
    // a dash here and null there.
    const std::pair<const char *, QString> lines[] = {
        {"file", EscapedText(path)},
        {"size", QString::number(size)},
        {"fits", fits ? yesNo(true)
                      : QStringLiteral("no (more than %1 bytes)").arg(FirmwareImage::MaxFileSize)},
        {"blocks", QString::number(blocksFor(size))},
        {"tag", yesNo(tag.present)},
        {"terminal", yesNo(typed)},
        {"type", typed ? EscapedText(tag.type) : none},
        {"version", versioned ? EscapedText(tag.version) : none},
    };
    for (const auto &[name, value] : lines)
        cli.out << name << " = " << value << Qt::endl;
    return ExitOk;
}

int RunFirmware(const CommandArgs &args, CliContext &cli)
{
    const FirmwareKind kind = args.positional.at(0) == QLatin1String("gnss")
                                  ? FirmwareKind::Gnss
                                  : FirmwareKind::Terminal;
    const QString path = args.positional.at(1);
    // Checked before connecting: without a terminal on stdin nobody could answer the question that
    // update() asks.
    if (!args.yes && !StdinIsTerminal()) {
        cli.error(QStringLiteral("firmware asks for confirmation and stdin is not a terminal; "
                                 "give --yes to update without a question"));
        return ExitUsage;
    }

    // Both outlive the session, which may still ask while it disconnects.
    ConsolePrompter prompter(cli, args.yes ? ConsolePrompter::Answer::Yes
                                           : ConsolePrompter::Answer::Ask);
    // Put in place only after Ctrl-C, when the question about closing has already been answered.
    ConsolePrompter yes(cli, ConsolePrompter::Answer::Yes);
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    // The firmware's questions are the user's to answer (or --yes).
    session.device().setPrompter(&prompter);
    FirmwareUpdate &update = session.device().firmware();
    const bool terminal = StderrIsTerminal();
    BlockProgress progress(cli, terminal);
    // The signal carries only the percentage, so the block numbers are fetched from the update at
    // that moment.
    QObject::connect(&update, &FirmwareUpdate::progressChanged, &session, [&](int percent) {
        progress.show(update.blocksSent(), update.blockCount(), percent);
    });
    QElapsedTimer sending;
    qint64 sendingNs = 0;
    QElapsedTimer installing;
    QTimer installShown;
    const auto showInstalling = [&] {
        // Whole seconds, cut and not rounded: 1999 ms is shown as 1 s.
        cli.progress(QStringLiteral("installing: %1 s").arg(installing.elapsed() / 1000));
    };
    QObject::connect(&installShown, &QTimer::timeout, &session, showInstalling);
    // The same 8 bytes as in blocksFor(), so the summary's rate is taken over the image without
    // the filling of its last block.
    const qint64 imageBytes = QFileInfo(path).size() + 8;
    // Times the two long stages. Sending starts the first clock; Installing reads it, reports the
    // rate and starts the second. Every other stage, Sending included, just makes sure the seconds
    // display is stopped.
    QObject::connect(&update, &FirmwareUpdate::stageChanged, &session, [&](Stage stage) {
        if (stage == Stage::Sending)
            sending.start();
        if (stage != Stage::Installing) {
            installShown.stop();
            return;
        }
        // Read before anything is printed, so the output does not count as sending time. It relies
        // on the Sending stage having started the clock.
        sendingNs = sending.nsecsElapsed();
        cli.error(QStringLiteral("%1 blocks sent: %2")
                      .arg(update.blockCount())
                      .arg(TransferSummary(std::uint64_t(imageBytes), sendingNs)));
        installing.start();
        // The running seconds are for a terminal only; in a log they would add a line every
        // second. The first display is called by hand because the timer fires only after 1000 ms.
        if (terminal) {
            showInstalling();
            installShown.start(1000);
        }
    });

    // All signals are connected above, so no stage or progress reported from within update() is
    // missed.
    if (!update.update(kind, path)) {
        // Unsuitable or not confirmed: the reason is out already.
        const bool interrupted = InterruptWatch::raised();
        // Tells Ctrl-C at the question from a refusal or an unsuitable file, which share the false
        // return but not the exit code.
        if (interrupted)
            cli.error(QStringLiteral("interrupted (question)"));
        session.disconnect();
        return interrupted ? ExitInterrupted : ExitUsage;
    }
    // The update's own timers bound every stage: 100 s without an
    // acknowledgement, 40 s (GNSS: 120 s) for the terminal to come back.
    const Outcome outcome = session.waitFor(
        [&] {
            switch (update.stage()) {
            case Stage::Error:
                return Outcome::Failed;
            case Stage::Result:
                // Reaching Result means only that the update ended; succeeded() tells how.
                return update.succeeded() ? Outcome::Done : Outcome::Failed;
            default:
                return Outcome::Running;
            }
        },
        QStringLiteral("firmware update"), TerminalSession::Progress::None, 0);
    // Stopped before the progress line is closed, so that a late tick cannot draw it again among
    // the messages that follow.
    installShown.stop();
    cli.endProgress();

    if (outcome == Outcome::Interrupted) {
        // Read before mayClose(), so that the message describes the moment of the interruption
        // whatever closing does to the update.
        const bool sent = update.installed();
        // Ctrl-C was the answer to "close while sending?".
        session.device().setPrompter(&yes);
        update.mayClose();
        cli.error(sent ? QStringLiteral("the update was abandoned while the terminal installs; "
                                        "whether it came back was not seen")
                       : QStringLiteral("the update was abandoned after %1 of %2 blocks; the "
                                        "terminal keeps its firmware")
                             .arg(update.blocksSent())
                             .arg(update.blockCount()));
        session.disconnect();
        return ExitInterrupted;
    }
    session.disconnect();
    // Result has a text of its own for stdout, good or bad, and the exit code tells the two apart.
    // An update that ended in Error goes on to the message below, which gives the block it
    // reached.
    if (update.stage() == Stage::Result) {
        cli.out << update.resultText() << Qt::endl;
        return update.succeeded() ? ExitOk : ExitFailed;
    }
    cli.error(QStringLiteral("the update stopped at block %1 of %2; the terminal keeps its "
                             "firmware")
                  .arg(update.blocksSent())
                  .arg(update.blockCount()));
    return ExitFailed;
}

} // namespace tk::cli
