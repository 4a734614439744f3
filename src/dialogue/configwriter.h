#pragma once

#include <QByteArray>
#include <QObject>

#include <chrono>

namespace tk {

class Terminal;

// How one pass of the configuration write ended. Only the two acknowledged
// ends say that the terminal took the block; every other end is decided by
// reading the block back.
enum class WriteEnd
{
    Acknowledged,            // every chunk acknowledged at its first sending
    AcknowledgedAfterResend, // the last chunk acknowledged, some chunk sent again
    VersionRefused,          // the terminal refuses this configuration version
    Unacknowledged,          // the resend limit ran out (a chunk lost, refused or unanswered)
    Abandoned,               // the answer timer, or the link went offline
};

// The configuration write: the block in three chunks, each acknowledged by a
// result that carries no chunk number. It owns its state; the dialogue hands
// it the class 3 results and the main timer's ticks.
class ConfigWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChunkSize = 1000;
    static constexpr std::chrono::milliseconds Tick{200};
    // A chunk unanswered this long after its own sending goes again...
    static constexpr std::chrono::milliseconds ResendAfter{3000};
    // ...at most this often; the last resend ends the pass.
    static constexpr int ResendLimit = 3;
    // After a resend the chunk is done only when every copy was answered or
    // none was for this long, so that a late acknowledgement of one copy is
    // never taken for the next chunk's.
    static constexpr std::chrono::milliseconds QuietAfterResend{4000};

    explicit ConfigWriter(Terminal &terminal, QObject *parent = nullptr);

    // Sends the first chunk of `block` (ConfigBlock::Size bytes).
    void start(const QByteArray &block);
    bool active() const { return m_active; }
    // The block of the last pass, as it was sent.
    const QByteArray &block() const { return m_block; }

    // A class 3 result while the write is on.
    void onResult(int result);
    void tick();
    // The answer timer ran out or the link went offline.
    void abandon();

signals:
    void logLine(const QString &text);
    void progress(int done, int total);
    void finished(tk::WriteEnd end);

private:
    static constexpr int ticksOf(std::chrono::milliseconds d) { return int(d / Tick); }

    int chunkCount() const;
    bool lastChunk() const { return m_chunk == chunkCount(); }
    void sendChunk();
    void nextChunk();
    void chunkDone();
    void end(WriteEnd how);

    Terminal &m_terminal;
    QByteArray m_block;
    bool m_active = false;
    int m_chunk = 0;         // 1-based
    int m_copies = 0;        // of the current chunk
    int m_answers = 0;       // results for the current chunk's copies
    bool m_accepted = false; // one copy of the current chunk was taken
    int m_resends = 0;       // of the current chunk
    int m_totalResends = 0;
    int m_sinceSent = 0;   // ticks since the current chunk's latest copy went
    int m_sinceAnswer = 0; // ticks since its latest answer, once accepted
};

} // namespace tk

Q_DECLARE_METATYPE(tk::WriteEnd)
