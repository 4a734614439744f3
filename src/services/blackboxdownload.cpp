/*
 * Fetches the black box from the terminal into a sink, one request and one run at a time. start()
 * checks the range, opens the sink, claims the link and sends the request; after that the
 * terminal's fileChunk signals drive chunk(), which stores the data and reports progress. The last
 * chunk leads to complete(), while silence or a sink error leads to fail(). Both finish in end(),
 * which stops the timer and gives the link back. A lost link is handled apart, in linkLost().
 */
#include "services/blackboxdownload.h"

#include "common/prompter.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

namespace tk {

BlackBoxDownload::BlackBoxDownload(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    // The signal carries an id; 0x02 is a chunk with more to follow and 0x82 is the last one.
    // Other ids are not for this download.
    connect(&m_terminal, &Terminal::fileChunk, this, [this](quint8 id) {
        if (id == 0x02 || id == 0x82)
            chunk();
    });
    connect(&m_terminal, &Terminal::modeChanged, this, &BlackBoxDownload::linkLost);
}

BlackBoxDownload::~BlackBoxDownload() = default;

QString BlackBoxDownload::statusText() const
{
    switch (m_stage) {
    case Stage::Waiting:
        return tr("Ожидание....");
    case Stage::Receiving:
        return tr("Прием данных...");
    case Stage::Done:
        return tr("Данные успешно считаны");
    case Stage::Failed:
        return tr("Ошибка приема данных");
    case Stage::Idle:
        break;
    }
    return {};
}

bool BlackBoxDownload::start(const std::optional<DownloadRange> &range,
                             std::unique_ptr<DownloadSink> sink)
{
    if (running())
        return false;
    if (range) {
        const QString problem = RangeProblem(*range, RangeRule::EndAfterStart);
        if (!problem.isEmpty()) {
            if (m_prompter)
                m_prompter->warn(tr("Внимание!"), problem);
            return false;
        }
    }
    QString error;
    if (!sink || !sink->open(&error)) {
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!"));
        emit logLine(tr("Невозможно сохранить файл! %1").arg(error));
        return false;
    }
    // Nothing of the previous run is touched until the range and the sink have passed their
    // checks.
    m_sink = std::move(sink);
    m_ticks = 0;
    m_blocks = 0;
    m_progress = 0;
    m_receivedBytes = 0;
    m_expectedBlocks = ExpectedBlackBoxBlocks(range);
    m_timer.start();
    m_terminal.claimLink();
    // The stage is set before the request goes out, because chunk() drops data that comes while
    // running() is false.
    setStage(Stage::Waiting);
    m_terminal.SendFrame(BlackBoxRequestPayload(range));
    return true;
}

void BlackBoxDownload::tick()
{
    if (!running())
        return;
    // Timeout / Period gives 20. Twenty silent ticks bring the counter to 20 and the next one
    // fails the run; each chunk sets it back to 0.
    if (m_ticks == TimeoutTicks) {
        m_ticks = 0;
        fail(Stage::Failed);
        return;
    }
    ++m_ticks;
}

void BlackBoxDownload::chunk()
{
    if (!running() || !m_sink)
        return;
    m_terminal.noteAnswer();
    m_ticks = 0;
    const int length = m_terminal.dataArea().chunkDataLength();
    const QByteArrayView body = m_terminal.dataArea().body(RespFileData);
    const bool last = std::uint8_t(body[0]) == 0x82;
    // The body starts with the id byte, so the data can be at most one byte shorter than the
    // answer.
    if (length < 0 || length > m_terminal.dataArea().lastLength(RespFileData) - 1) {
        emit logLine(tr("черный ящик: блок неверной длины пропущен"));
        return;
    }
    if (m_stage == Stage::Waiting)
        setStage(Stage::Receiving);
    // A chunk of exactly 1000 bytes does not end a block: lengths 1000, 1000, 300 count as one
    // block.
    if (length != FullChunk) {
        ++m_blocks;
        // With 5 blocks expected, the second gives 2 * 100 / 5 = 40. The expected count is an
        // estimate, hence the cap at 100.
        m_progress = int(std::min<std::uint64_t>(100, m_blocks * 100ull / m_expectedBlocks));
    }
    if (length > 0 && !store(body.sliced(1, length)))
        return;
    emit progressChanged(m_progress, m_receivedBytes);
    if (last)
        complete();
}

bool BlackBoxDownload::store(QByteArrayView data)
{
    QString error;
    if (!m_sink->append(data, &error)) {
        emit logLine(tr("Невозможно сохранить файл! %1").arg(error));
        // The run is ended before the message is shown, so the timer and the link are not held
        // while it is open.
        fail(Stage::Failed);
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!"));
        return false;
    }
    m_receivedBytes += std::uint32_t(data.size());
    return true;
}

void BlackBoxDownload::complete()
{
    QString error;
    if (!m_sink->finish(&error)) {
        emit logLine(tr("Невозможно сохранить файл! %1").arg(error));
        fail(Stage::Failed);
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!"));
        return;
    }
    m_sink.reset();
    // Set outright, since the estimate may not have reached 100 by the last chunk.
    m_progress = 100;
    emit progressChanged(m_progress, m_receivedBytes);
    emit logLine(tr("считан \"черный ящик\""));
    end(Stage::Done);
}

// What was received so far is dropped; the target stays as it was.
void BlackBoxDownload::fail(Stage stage)
{
    if (m_sink)
        m_sink->discard();
    m_sink.reset();
    m_progress = 0;
    end(stage);
}

void BlackBoxDownload::end(Stage stage)
{
    m_timer.stop();
    m_terminal.releaseLink();
    // Last, so that listeners to stageChanged find the timer stopped and the link released.
    setStage(stage);
}

void BlackBoxDownload::linkLost(bool interactive)
{
    // Does the cleanup of fail() without end(): releaseLink() is not called here.
    if (!interactive && running()) {
        if (m_sink)
            m_sink->discard();
        m_sink.reset();
        m_timer.stop();
        setStage(Stage::Failed);
    }
}

void BlackBoxDownload::setStage(Stage stage)
{
    m_stage = stage;
    emit stageChanged(stage);
}

} // namespace tk
