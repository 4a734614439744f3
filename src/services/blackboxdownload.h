#pragma once

#include "common/pace.h"
#include "services/downloadrange.h"
#include "services/downloadsink.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace tk {

class Prompter;
class Terminal;

// The black-box download: the request, the chunks into their sink, the
// progress and the five-second silence limit. The black-box window and the
// command line only start it and show what it reports.
class BlackBoxDownload : public QObject
{
    Q_OBJECT
public:
    using Stage = DownloadStage;
    static constexpr std::chrono::milliseconds Period{250};
    static constexpr std::chrono::seconds Timeout{5};
    static constexpr int TimeoutTicks = Timeout / Period;
    static constexpr int FullChunk = 1000;

    explicit BlackBoxDownload(Terminal &terminal, QObject *parent = nullptr);
    ~BlackBoxDownload() override;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The time-out: it only calls tick(), on its session's ticker.
    Pace &pace() { return m_timer; }

    // Checks the range and the sink, then asks the terminal (no range: all
    // data). False, after saying why, when nothing was sent.
    bool start(const std::optional<DownloadRange> &range, std::unique_ptr<DownloadSink> sink);
    // One 250 ms tick of the silence watch.
    void tick();

    Stage stage() const { return m_stage; }
    bool running() const { return m_stage == Stage::Waiting || m_stage == Stage::Receiving; }
    QString statusText() const;
    int progress() const { return m_progress; }
    std::uint32_t receivedBytes() const { return m_receivedBytes; }
    std::uint32_t expectedBlocks() const { return m_expectedBlocks; }

signals:
    void stageChanged(Stage stage);
    void progressChanged(int percent, std::uint32_t bytes);
    void logLine(const QString &text);

private:
    void chunk();
    bool store(QByteArrayView data);
    void complete();
    void fail(Stage stage);
    void end(Stage stage);
    void linkLost(bool interactive);
    void setStage(Stage stage);

    Terminal &m_terminal;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<DownloadSink> m_sink;
    Pace m_timer{Period, [this] { tick(); }}; // Timer1
    Stage m_stage = Stage::Idle;
    int m_ticks = 0;
    int m_progress = 0;
    std::uint32_t m_expectedBlocks = 0;
    std::uint32_t m_blocks = 0;
    std::uint32_t m_receivedBytes = 0;
};

} // namespace tk
