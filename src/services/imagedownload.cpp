/*
 * Downloads the terminal's images chunk by chunk into files. start() claims the link and sends the
 * request; each imageChunkStep then runs chunk(), which reads the answer through parse(), opens a
 * part file when the image number changes and renames it once enough chunks have been counted.
 * tick() measures the silence between chunks. end() stops the timer, releases the link and sets
 * the final stage, but does not touch the part file, so the failing paths call closeImage(false)
 * before it.
 */
#include "services/imagedownload.h"

#include "common/prompter.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace tk {

namespace {

constexpr int HeaderSize = 7; // kind, image count, image number, chunks of the image

} // namespace

ImageDownload::ImageDownload(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    connect(&m_terminal, &Terminal::imageChunkStep, this, &ImageDownload::chunk);
    // This path sets Failed without end(), so it does not call releaseLink().
    connect(&m_terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        if (!interactive && running()) {
            closeImage(false);
            m_timer.stop();
            setStage(Stage::Failed);
        }
    });
}

ImageDownload::~ImageDownload()
{
    // Destroying the object in mid-download removes the unfinished part file.
    closeImage(false);
}

bool ImageDownload::start(const std::optional<DownloadRange> &range,
                          std::function<QString()> folder)
{
    if (running())
        return false;
    if (range) {
        const QString problem = RangeProblem(*range, RangeRule::EndNotBeforeStart);
        if (!problem.isEmpty()) {
            if (m_prompter)
                m_prompter->warn(tr("Внимание!"), problem);
            return false;
        }
    }
    // Only stored here; it is called when the first valid chunk comes, so a request that gets no
    // images makes no folder.
    m_folderOf = std::move(folder);
    m_folder.clear();
    m_ticks = 0;
    m_imageCount = 0;
    m_current = -1;
    m_counter = 0;
    m_saved = 0;
    m_bytes = 0;
    m_terminal.claimLink();
    m_timer.start();
    setStage(Stage::Waiting);
    m_terminal.SendFrame(ImageRequestPayload(range));
    return true;
}

std::optional<ImageDownload::Chunk> ImageDownload::parse() const
{
    const DeviceDataArea &area = m_terminal.dataArea();
    const int length = area.lastLength(RespImageChunk);
    // After the kind byte come three little-endian 16-bit numbers at offsets 1, 3 and 5, and the
    // data start at 7. An answer of exactly 7 bytes is a valid chunk without data, and chunk()
    // still counts it. The returned data are a view, not a copy, so they must be used before the
    // area changes.
    if (length < HeaderSize)
        return std::nullopt;
    const QByteArrayView body = area.body(RespImageChunk).first(length);
    const auto u16 = [&](int at) { return int(qFromLittleEndian<quint16>(body.data() + at)); };
    Chunk c{u16(1), u16(3), u16(5), body.sliced(HeaderSize)};
    // Counts that would divide by zero or point past the images are no chunk.
    if (c.imageCount == 0 || c.chunks == 0 || c.image == 0 || c.image > c.imageCount)
        return std::nullopt;
    return c;
}

void ImageDownload::chunk()
{
    if (!running())
        return; // images come only for a request of this window
    // Reset before parsing, so even a chunk with wrong numbers counts as a sign of life.
    m_ticks = 0;
    const std::optional<Chunk> c = parse();
    if (!c) {
        emit logLine(tr("изображения: блок с неверными номерами пропущен"));
        return;
    }
    // The first valid chunk makes the folder and fixes the image count; the count in later chunks
    // is not taken over.
    if (m_stage == Stage::Waiting) {
        m_folder = m_folderOf();
        if (!QDir().mkpath(m_folder))
            return fail(tr("Невозможно сохранить файл!"));
        m_imageCount = c->imageCount;
        setStage(Stage::Receiving);
    }
    // finishImage() drops m_image but leaves m_current, so this pair means the image is already
    // whole. Without the test a surplus chunk would be written through a null pointer.
    if (c->image == m_current && !m_image) {
        emit logLine(tr("изображения: блок сверх числа блоков изображения пропущен"));
        return;
    }
    if (c->image != m_current && !beginImage(*c))
        return;
    if (!c->data.isEmpty()) {
        if (m_image->write(c->data.data(), c->data.size()) != c->data.size())
            return fail(tr("Невозможно сохранить файл!"));
        m_bytes += std::uint32_t(c->data.size());
    }
    // The header has no chunk number, so chunks are counted and written in the order they come.
    ++m_counter;
    // Whole division rounds down: with 3 images the share is 33, chunk 2 of 4 in image 2 gives 33
    // + 16 = 49, and the last chunk of all gives 99.
    const int share = 100 / m_imageCount;
    emit progressChanged(
        std::min(100, m_counter * 100 / m_chunksOfImage),
        std::min(100, share * (m_current - 1) + share * m_counter / m_chunksOfImage),
        QStringLiteral("%1/%2").arg(m_current).arg(m_imageCount), m_bytes);
    if (m_counter >= m_chunksOfImage && !finishImage())
        return;
    // The end is told by the last image number, not by m_saved, so the log may name fewer images
    // than the terminal announced.
    if (m_current == m_imageCount && m_counter >= m_chunksOfImage) {
        emit logLine(tr("считаны изображения: %1 в %2")
                         .arg(m_saved)
                         .arg(QDir::toNativeSeparators(m_folder)));
        end(Stage::Done);
    }
}

// A new image number: the one before, if it did not come whole, is dropped.
bool ImageDownload::beginImage(const Chunk &c)
{
    closeImage(false);
    m_current = c.image;
    m_chunksOfImage = c.chunks;
    m_counter = 0;
    m_image = std::make_unique<QFile>(
        QDir(m_folder).filePath(QStringLiteral("%1.jpeg.part").arg(c.image)));
    if (!m_image->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(tr("Невозможно сохранить файл!"));
        return false;
    }
    return true;
}

bool ImageDownload::finishImage()
{
    const QString final = QDir(m_folder).filePath(QStringLiteral("%1.jpeg").arg(m_current));
    m_image->close();
    // QFile::rename does not overwrite, so an older image of that number has to go first. It is
    // kept until the new one is whole.
    QFile::remove(final);
    if (!m_image->rename(final)) {
        fail(tr("Невозможно сохранить файл!"));
        return false;
    }
    m_image.reset();
    ++m_saved;
    return true;
}

void ImageDownload::tick()
{
    if (!running())
        return;
    // The test comes before the increment: after a chunk, ten ticks raise the count to 10 and the
    // eleventh ends the download.
    if (m_ticks == TimeoutTicks) {
        m_ticks = 0;
        closeImage(false);
        end(Stage::Failed);
        return;
    }
    ++m_ticks;
}

void ImageDownload::abandon()
{
    if (!running())
        return;
    closeImage(false);
    end(Stage::Failed);
}

void ImageDownload::fail(const QString &why)
{
    closeImage(false);
    emit logLine(why);
    end(Stage::Failed);
    // The warning comes last, so the link is already released and the stage set while the message
    // is shown.
    if (m_prompter)
        m_prompter->warn(tr("Внимание!"), why);
}

void ImageDownload::end(Stage stage)
{
    m_timer.stop();
    m_terminal.releaseLink();
    setStage(stage);
}

void ImageDownload::closeImage(bool keep)
{
    // With no image open this does nothing, so callers need not check first.
    if (!m_image)
        return;
    m_image->close();
    if (!keep)
        m_image->remove();
    m_image.reset();
}

void ImageDownload::setStage(Stage stage)
{
    m_stage = stage;
    emit stageChanged(stage);
}

} // namespace tk
