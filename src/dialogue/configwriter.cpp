#include "dialogue/configwriter.h"

#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

namespace tk {

namespace {
constexpr std::uint8_t ConfigFileId = 0x01;
constexpr std::uint8_t LastChunk = 0x80;
} // namespace

ConfigWriter::ConfigWriter(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    qRegisterMetaType<tk::WriteEnd>();
    connect(&terminal, &Terminal::fileWriteResult, this, [this](int result) {
        if (m_active)
            onResult(result);
    });
    connect(&terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        if (!interactive)
            abandon();
    });
}

// The last chunk is the one with fewer than ChunkSize bytes left, so a block
// of a whole number of chunks would end with an empty one.
int ConfigWriter::chunkCount() const
{
    return int(m_block.size()) / ChunkSize + 1;
}

void ConfigWriter::start(const QByteArray &block)
{
    m_block = block;
    m_active = true;
    m_totalResends = 0;
    m_chunk = 1;
    m_terminal.claimLink();
    emit progress(0, chunkCount());
    nextChunk();
}

void ConfigWriter::nextChunk()
{
    m_copies = m_answers = m_resends = 0;
    m_accepted = false;
    sendChunk();
}

void ConfigWriter::sendChunk()
{
    const int offset = (m_chunk - 1) * ChunkSize;
    const int size = lastChunk() ? int(m_block.size()) - offset : ChunkSize;
    const std::uint8_t id = lastChunk() ? (ConfigFileId | LastChunk) : ConfigFileId;
    QByteArray payload;
    payload.reserve(size + 2);
    payload.append(char(ReqFileWrite)).append(char(id)).append(m_block.mid(offset, size));
    ++m_copies;
    m_sinceSent = 0;
    m_terminal.SendFrame(payload);
}

void ConfigWriter::onResult(int result)
{
    if (!m_active)
        return;
    ++m_answers;
    if (result == 5) {
        end(WriteEnd::VersionRefused);
        return;
    }
    if (result == 0 && !m_accepted) {
        m_accepted = true;
        m_sinceAnswer = 0;
    } else if (!m_accepted) {
        return; // refused: the chunk goes again in its time
    }
    // A single copy's answer is its own; after a resend every copy must be
    // answered, or have had time to be.
    if (m_answers >= m_copies)
        chunkDone();
    else
        m_sinceAnswer = 0;
}

void ConfigWriter::chunkDone()
{
    emit progress(m_chunk, chunkCount());
    if (lastChunk()) {
        end(m_totalResends > 0 ? WriteEnd::AcknowledgedAfterResend : WriteEnd::Acknowledged);
        return;
    }
    ++m_chunk;
    nextChunk();
}

void ConfigWriter::tick()
{
    if (!m_active)
        return;
    if (m_accepted) {
        if (++m_sinceAnswer >= ticksOf(QuietAfterResend))
            chunkDone();
        return;
    }
    if (++m_sinceSent < ticksOf(ResendAfter))
        return;
    ++m_resends;
    ++m_totalResends;
    sendChunk();
    if (m_resends >= ResendLimit) {
        emit logLine(tr("ошибка перед. файла конфиг."));
        end(WriteEnd::Unacknowledged);
    }
}

void ConfigWriter::abandon()
{
    if (m_active)
        end(WriteEnd::Abandoned);
}

void ConfigWriter::end(WriteEnd how)
{
    m_active = false;
    const bool taken = how == WriteEnd::Acknowledged || how == WriteEnd::AcknowledgedAfterResend;
    if (taken) {
        // The terminal takes its new configuration by restarting.
        m_terminal.endLinkAfterWrite();
    } else if (how != WriteEnd::Abandoned) {
        // The keep-alive and the silence watch take over again.
        m_terminal.releaseLink();
    }
    emit finished(how);
}

} // namespace tk
