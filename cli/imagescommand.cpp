// images: the camera's stored pictures into a folder.
#include "commands.h"
#include "console.h"
#include "dialogue/responsecodes.h"
#include "rangeargs.h"
#include "requestresult.h"
#include "services/imagedownload.h"
#include "terminalsession.h"
#include "transferprogress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;
using Stage = ImageDownload::Stage;

// Prints the path of each image as the download saves it. An image is saved
// right after the progress of its last chunk, so the next report of any
// kind shows it.
class SavedImages
{
public:
    SavedImages(const ImageDownload &download, const QString &folder, CliContext &cli)
        : m_download(download)
        , m_folder(folder)
        , m_cli(cli)
    {}

    void chunkOf(const QString &info)
    {
        flush();
        m_image = info.section(QLatin1Char('/'), 0, 0).toInt();
    }

    void flush()
    {
        if (m_download.imagesSaved() <= m_printed)
            return;
        m_printed = m_download.imagesSaved();
        m_cli.endProgress();
        m_cli.out << QDir(m_folder).filePath(QStringLiteral("%1.jpeg").arg(m_image)) << Qt::endl;
    }

private:
    const ImageDownload &m_download;
    QString m_folder;
    CliContext &m_cli;
    int m_image = 0;
    int m_printed = 0;
};

} // namespace

int RunImages(const CommandArgs &args, CliContext &cli)
{
    std::optional<DownloadRange> range;
    if (!ReadRangeArgs("images", args, RangeRule::EndNotBeforeStart, range, cli))
        return ExitUsage;
    const QString folder = args.output;
    // A folder that cannot take the images is found before anything is sent.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        cli.system(QStringLiteral("Невозможно сохранить файл!"));
        cli.error(QStringLiteral("cannot write into the folder %1").arg(folder));
        return ExitFailed;
    }

    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    ImageDownload &download = session.device().images();
    // A warning from here on is the download's: its file could not be written.
    const int warningsBefore = session.prompter().warnings();
    SavedImages saved(download, folder, cli);
    TransferProgress progress(cli, StderrIsTerminal());
    QObject::connect(&download, &ImageDownload::progressChanged, &session,
                     [&](int, int allPercent, const QString &info, std::uint32_t bytes) {
                         saved.chunkOf(info);
                         progress.show(allPercent, bytes, info);
                     });
    QObject::connect(&download, &ImageDownload::stageChanged, &session, [&] { saved.flush(); });
    const RequestResult result(session.terminal(), ReqStoredFiles);
    QElapsedTimer clock;
    clock.start();
    if (!download.start(range, [folder] { return folder; })) {
        session.disconnect();
        return ExitFailed;
    }
    // The download's own silence watch bounds the wait; a result before any
    // chunk means the terminal holds no pictures in the range.
    bool none = false;
    const Outcome outcome = session.waitFor(
        [&] {
            if (download.stage() == Stage::Done)
                return Outcome::Done;
            if (download.stage() == Stage::Waiting && result.code() == 0) {
                none = true;
                return Outcome::Done;
            }
            if (download.stage() == Stage::Failed || !session.terminal().connected() ||
                result.code())
                return Outcome::Failed;
            return Outcome::Running;
        },
        QStringLiteral("image download"), TerminalSession::Progress::None, 0);
    const qint64 ns = clock.nsecsElapsed();
    const bool linkLost = !session.terminal().connected();
    // Whole images stay; the one still coming is dropped.
    download.abandon();
    saved.flush();
    session.disconnect();
    if (outcome == Outcome::Interrupted)
        return ExitInterrupted;
    const int count = download.imageCount();
    const int whole = download.imagesSaved();
    if (outcome == Outcome::Done && (none || whole == count)) {
        cli.error(none ? QStringLiteral("the terminal holds no images in the range")
                       : QStringLiteral("%1 images, ").arg(whole) +
                             TransferSummary(download.receivedBytes(), ns));
        return ExitOk;
    }
    if (session.prompter().warnings() > warningsBefore)
        cli.error(QStringLiteral("cannot write into the folder %1").arg(folder));
    else if (result.code() && *result.code() != 0)
        cli.error(QStringLiteral("the terminal refused the request (code %1)").arg(*result.code()));
    else if (linkLost)
        cli.error(QStringLiteral("the link was lost (image download)"));
    else if (outcome == Outcome::Failed && !result.code())
        cli.error(QStringLiteral("the terminal stopped answering (image download)"));
    if (count > 0)
        cli.error(QStringLiteral("%1 of %2 images came whole").arg(whole).arg(count));
    return ExitFailed;
}

} // namespace tk::cli
