#pragma once

#include "common/pace.h"
#include "common/runresult.h"
#include "dialogue/configwriter.h"
#include "dialogue/profileend.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace tk {

class Prompter;
class Terminal;

// Moves the configuration between the form and a block without the engine
// knowing the form.
class ConfigCodec
{
public:
    virtual ~ConfigCodec() = default;
    // Fills a zeroed block of ConfigBlock::Size bytes from the form. On failure
    // the message names the field, and nothing may be sent or saved.
    virtual bool encode(QByteArray &block, QString *error) = 0;
    // Sets the form from a block that passed every check.
    virtual void decode(const QByteArray &block) = 0;
};

// How a profile download ended.
enum class ProfileResult
{
    NoData,             // nothing came within the wait
    Complete,           // the last chunk closed its profile, and the line went quiet
    PossiblyIncomplete, // the line went quiet after a chunk that closed nothing
};

// The chunked transfers of the terminal dialogue: the configuration write and
// read, the error log and the acceleration and trajectory profiles. It runs in
// the terminal's dispatch and in its main-timer ticks; windows only start it
// and show what its signals report.
class TransferEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChunkSize = ConfigWriter::ChunkSize;
    // A profile request that brings no chunk this long has failed.
    static constexpr std::chrono::milliseconds ProfileWait{3000};
    // A data call carries 9600 baud whatever the modem's port runs at; the
    // profile's end is measured at the pace of the line it comes over.
    static constexpr qint32 CallBaudRate = 9600;
    static constexpr std::chrono::milliseconds AnswerTimeout{2000};

    TransferEngine(Terminal &terminal, ConfigCodec &codec, QObject *parent = nullptr);
    ~TransferEngine() override;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Downloads go here; the last folder chosen in a file dialog.
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    QString workingFolder() const { return m_workingFolder; }
    // Profile folders are named after this clock in this locale's short formats.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The menu items. startConfigWrite is false when the form cannot be encoded.
    bool startConfigWrite();
    // Writes a block that is not the form's (a file, a backup, a retry).
    void writeBlock(const QByteArray &block);
    ConfigWriter &writer() { return m_writer; }
    // A read into the form, or aside: the block passes the same checks and
    // stays in readBlock(), the form untouched (a backup, a check, a bundle).
    enum class ReadInto
    {
        Form,
        Aside,
    };
    void startConfigRead(ReadInto into = ReadInto::Form);
    // A read whose chunks stopped coming is given up; the link goes back to
    // the keep-alive.
    void abandonConfigRead();
    bool configReadActive() const { return m_readActive; }
    void requestErrorLog();
    bool errorLogRunning() const { return m_errorLogAwaited || m_errorLogReceiving; }
    // Chunks that still come are ignored; the keep-alive takes the link back.
    void abandonErrorLog();
    void requestAccelProfile();
    void requestTrajectoryProfile();

    // The answer timer, single-shot, on its session's ticker.
    Pace &pace() { return m_timerAnsw; }
    bool answerTimerActive() const { return m_timerAnsw.isActive(); }
    // The answer timer's expiry; tests call it instead of waiting 2 s.
    void TimerAnswTimer();

    // The block of the configuration read so far.
    const QByteArray &readBlock() const { return m_readBlock; }
    QString errorLogPath() const;

signals:
    void logLine(const QString &text);
    // Chunks of the configuration read so far.
    void configReadProgress(int chunks);
    void configReadFinished(const tk::RunResult &result);
    void errorLogProgress();
    void errorLogFinished(const tk::RunResult &result);
    // The "Данные" menu is off while a profile download is awaited.
    void dataMenuEnabled(bool enabled);
    void closeErrorLogWindow();
    void profileEnded(tk::ProfileResult result);
    // How long the line had to be quiet, for a result that may be incomplete.
    void profileQuiet(qint64 ms);
    // The whole error log is in this file; the error-log window shows it.
    void errorLogReceived(const QString &path);

private:
    void endErrorLog(const RunResult &result);
    void fileChunk(quint8 id);
    void configReadStep();
    void endRead(const RunResult &result);
    void failRead(const char *why);
    void errorLogStep(quint8 id);
    void profileStep(const QString &folderSuffix, const QString &extension, bool trajectory);
    void transferDuties();
    void profileWait();
    void requestProfile(char kind);
    void warn(const QString &text);
    QString folderStamp() const;
    // The data bytes of the last file-data or profile chunk, after `header` bytes.
    QByteArray chunkData(std::uint8_t code, int header) const;

    Terminal &m_terminal;
    ConfigCodec &m_codec;
    ConfigWriter m_writer{m_terminal};
    Prompter *m_prompter = nullptr;
    Pace m_timerAnsw{AnswerTimeout, [this] { TimerAnswTimer(); }};
    QString m_workingFolder;
    std::function<QDateTime()> m_clock;
    QLocale m_locale = QLocale::system();

    bool m_readActive = false;
    bool m_readReported = false;
    int m_readChunk = 0;
    QByteArray m_readBlock;
    int m_readTotal = 0;
    ReadInto m_readInto = ReadInto::Form;
    // Awaited: the request went and no chunk came yet; receiving: the first
    // chunk came and the one marked last is still to come.
    bool m_errorLogAwaited = false;
    bool m_errorLogReceiving = false;
    bool m_errorLogRestart = false; // the file is emptied at the first chunk
    QString m_profileFolder;
    // The profile request's wait: its ticks, and when its chunks ended.
    bool m_profileWaiting = false;
    ProfileEnd m_profileEnd{0};
    int m_profileTicks = 0;
    QString m_lastProfileLogged = QStringLiteral("0");
};

} // namespace tk

Q_DECLARE_METATYPE(tk::ProfileResult)
