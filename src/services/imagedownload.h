#pragma once

#include "common/pace.h"
#include "services/downloadrange.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace tk {

class Prompter;
class Terminal;

// The download of the terminal's stored images: the request, each image's
// chunks into NUMBER.jpeg.part, renamed to NUMBER.jpeg when the image is
// whole, the progress and the ten-second silence limit.
class ImageDownload : public QObject
{
    Q_OBJECT
public:
    using Stage = DownloadStage;
    static constexpr std::chrono::milliseconds Period{1000};
    static constexpr std::chrono::seconds Timeout{10};
    static constexpr int TimeoutTicks = Timeout / Period;

    explicit ImageDownload(Terminal &terminal, QObject *parent = nullptr);
    ~ImageDownload() override;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Runs tick() while a download is under way, on its session's ticker.
    Pace &pace() { return m_timer; }

    // `folder` names the folder of this request's images; it is made on the
    // first chunk. False, after saying why, when nothing was sent.
    bool start(const std::optional<DownloadRange> &range, std::function<QString()> folder);
    // The window closed: the download ends, keeping the images already whole.
    void abandon();
    void tick();

    Stage stage() const { return m_stage; }
    bool running() const { return m_stage == Stage::Waiting || m_stage == Stage::Receiving; }
    QString folder() const { return m_folder; }
    int imageCount() const { return m_imageCount; }
    int imagesSaved() const { return m_saved; }
    std::uint32_t receivedBytes() const { return m_bytes; }

signals:
    void stageChanged(Stage stage);
    // Per image and over all images, in percent; "%d/%d" of image and count.
    void progressChanged(int imagePercent, int allPercent, const QString &info,
                         std::uint32_t bytes);
    void logLine(const QString &text);

private:
    struct Chunk
    {
        int imageCount;
        int image;
        int chunks;
        QByteArrayView data;
    };
    std::optional<Chunk> parse() const;
    void chunk();
    bool beginImage(const Chunk &c);
    bool finishImage();
    void fail(const QString &why);
    void end(Stage stage);
    void closeImage(bool keep);
    void setStage(Stage stage);

    Terminal &m_terminal;
    Prompter *m_prompter = nullptr;
    Pace m_timer{Period, [this] { tick(); }};
    Stage m_stage = Stage::Idle;
    std::function<QString()> m_folderOf;
    QString m_folder;
    std::unique_ptr<QFile> m_image; // the image being received, as .part
    int m_ticks = 0;
    int m_imageCount = 0;
    int m_current = -1;
    int m_chunksOfImage = 0;
    int m_counter = 0;
    int m_saved = 0;
    std::uint32_t m_bytes = 0;
};

} // namespace tk
