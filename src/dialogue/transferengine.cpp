#include "dialogue/transferengine.h"

#include "common/folderstamp.h"
#include "common/prompter.h"
#include "config/configblock.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace tk {

namespace {

constexpr std::uint8_t ConfigFileId = 0x01;
constexpr std::uint8_t ErrorLogFileId = 0x05;
constexpr std::uint8_t LastChunk = 0x80;

// Appends to a download file; a file that cannot be opened drops the chunk.
bool appendToFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.write(data);
    return true;
}

} // namespace

TransferEngine::TransferEngine(Terminal &terminal, ConfigCodec &codec, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_codec(codec)
    , m_workingFolder(QDir::currentPath())
    , m_readBlock(ConfigBlock::Size, '\0')
{
    m_timerAnsw.setSingleShot(true);

    connect(&m_writer, &ConfigWriter::logLine, this, &TransferEngine::logLine);
    connect(&m_writer, &ConfigWriter::finished, this, [this](WriteEnd end) {
        if (end == WriteEnd::VersionRefused)
            warn(tr("Неправильная версия файла конфигурации!"));
    });
    connect(&terminal, &Terminal::fileChunk, this, &TransferEngine::fileChunk);
    connect(&terminal, &Terminal::accelProfileStep, this, [this] {
        profileStep(QStringLiteral(" prof_acceler"), QStringLiteral(".acc"), false);
    });
    connect(&terminal, &Terminal::trajectoryProfileStep, this,
            [this] { profileStep(QStringLiteral(" prof_track"), QStringLiteral(".ppr"), true); });
    connect(&terminal, &Terminal::transferDuties, this, &TransferEngine::transferDuties);
    connect(this, &TransferEngine::logLine, &terminal, &Terminal::logLine);
    // Going offline ends a profile's wait; the "Данные" menu must not stay off.
    connect(&terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        if (interactive)
            return;
        if (m_readActive) {
            m_readActive = false;
            endRead(RunResult::interrupted(QStringLiteral("устройство отключено")));
        }
        if (errorLogRunning())
            endErrorLog(RunResult::interrupted(QStringLiteral("устройство отключено")));
        if (!m_profileWaiting)
            return;
        m_profileWaiting = false;
        emit dataMenuEnabled(true);
        emit profileEnded(m_profileEnd.anyChunk() ? ProfileResult::PossiblyIncomplete
                                                  : ProfileResult::NoData);
    });
}

TransferEngine::~TransferEngine() = default;

QString TransferEngine::errorLogPath() const
{
    return QDir(m_workingFolder).filePath(QStringLiteral("LogError.txt"));
}

void TransferEngine::warn(const QString &text)
{
    if (m_prompter)
        m_prompter->warn(tr("Внимание!"), text);
}

QByteArray TransferEngine::chunkData(std::uint8_t code, int header) const
{
    const QByteArrayView body = m_terminal.dataArea().body(code);
    // A frame too short for its own header declares a negative length.
    const qsizetype length =
        std::clamp<qsizetype>(m_terminal.dataArea().chunkDataLength(), 0, body.size() - header);
    return body.sliced(header, length).toByteArray();
}

bool TransferEngine::startConfigWrite()
{
    QByteArray block(ConfigBlock::Size, '\0');
    QString error;
    if (!m_codec.encode(block, &error)) {
        if (!error.isEmpty())
            warn(error);
        return false;
    }
    Q_ASSERT(block.size() == ConfigBlock::Size);
    m_writer.start(block);
    return true;
}

void TransferEngine::writeBlock(const QByteArray &block)
{
    Q_ASSERT(block.size() == ConfigBlock::Size);
    m_writer.start(block);
}

void TransferEngine::startConfigRead(ReadInto into)
{
    m_readInto = into;
    m_readChunk = 0;
    m_readActive = true;
    m_readReported = false;
    m_terminal.claimLink();
    const char request[] = {char(ReqFile), char(ConfigFileId)};
    m_terminal.SendFrame(QByteArrayView(request, 2));
}

void TransferEngine::abandonConfigRead()
{
    if (!m_readActive)
        return;
    m_readActive = false;
    m_readChunk = 0;
    m_terminal.releaseLink();
    endRead(RunResult::interrupted(QStringLiteral("считывание прервано")));
}

void TransferEngine::endRead(const RunResult &result)
{
    if (m_readReported)
        return;
    m_readReported = true;
    emit configReadFinished(result);
}

// Every chunk goes to the transfer it belongs to, if that one is running.
void TransferEngine::fileChunk(quint8 id)
{
    if (m_readActive && (id == ConfigFileId || id == (ConfigFileId | LastChunk)))
        configReadStep();
    if (errorLogRunning() && (id == ErrorLogFileId || id == (ErrorLogFileId | LastChunk)))
        errorLogStep(id);
}

// A run's reason goes into reports and bundles untranslated; the log shows
// it in the window's language.
void TransferEngine::failRead(const char *why)
{
    emit logLine(tr(why));
    m_terminal.releaseLink();
    endRead(RunResult::failed(QString::fromUtf8(why)));
}

void TransferEngine::configReadStep()
{
    const int n = ++m_readChunk;
    emit configReadProgress(n);
    const std::uint8_t id = std::uint8_t(m_terminal.dataArea().body(RespFileData)[0]);
    const QByteArray data = chunkData(RespFileData, 1);

    if (n == 1) {
        m_readTotal = 0;
        if (!ConfigBlock::hasSignature(data)) {
            failRead(QT_TR_NOOP("неправильный файл конфигурации!"));
            return;
        }
        m_readBlock.fill('\0', ConfigBlock::Size);
    }

    m_readTotal += int(data.size());
    // A chunk beyond the third or longer than its share would reach past the
    // block: only what fits is kept, and the size check below rejects the read.
    const qsizetype offset = qsizetype(n - 1) * ChunkSize;
    if (offset >= 0 && offset < ConfigBlock::Size) {
        const qsizetype count = qMin<qsizetype>(data.size(), ConfigBlock::Size - offset);
        std::memcpy(m_readBlock.data() + offset, data.constData(), std::size_t(count));
    }

    if (id != (ConfigFileId | LastChunk))
        return;
    if (m_readTotal != ConfigBlock::Size) {
        m_readChunk = 0;
        failRead(QT_TR_NOOP("ошибка размера файла"));
        return;
    }
    if (const QString mismatch = ConfigBlock::versionMismatch(m_readBlock); !mismatch.isEmpty()) {
        m_terminal.releaseLink();
        warn(mismatch);
        endRead(RunResult::failed(mismatch));
        return;
    }
    if (!ConfigBlock::checksumMatches(m_readBlock)) {
        failRead(QT_TR_NOOP("ошибка CRC"));
        return;
    }
    if (m_readInto == ReadInto::Form)
        m_codec.decode(m_readBlock);
    m_readActive = false;
    m_terminal.releaseLink();
    emit logLine(tr("файл конфигурации считан"));
    endRead(RunResult::done());
}

void TransferEngine::requestErrorLog()
{
    const char request[] = {char(ReqFile), char(ErrorLogFileId)};
    m_terminal.SendFrame(QByteArrayView(request, 2));
    m_errorLogRestart = true;
    m_errorLogReceiving = false;
    emit closeErrorLogWindow();
    m_timerAnsw.start();
    m_errorLogAwaited = true;
    // Busy as for every transfer: a keep-alive answer amid the chunks would
    // only slow it, and the wait below watches the link meanwhile.
    m_terminal.claimLink();
}

// A long error log comes in several chunks; every one up to the chunk
// marked last belongs to it.
void TransferEngine::errorLogStep(quint8 id)
{
    m_errorLogAwaited = false;
    m_errorLogReceiving = id == ErrorLogFileId;
    emit errorLogProgress();
    const QString path = errorLogPath();
    if (m_errorLogRestart) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
        m_errorLogRestart = false;
    }
    // The terminal's bytes go to the file unchanged, line ends included.
    if (!appendToFile(path, chunkData(RespFileData, 1))) {
        const char *why = QT_TR_NOOP("Невозможно сохранить файл!");
        endErrorLog(RunResult::failed(QString::fromUtf8(why)));
        warn(tr(why));
        return;
    }
    if (id == (ErrorLogFileId | LastChunk)) {
        emit logLine(tr("считан \"лог ошибок\""));
        emit errorLogReceived(path);
        endErrorLog(RunResult::done());
    } else {
        m_timerAnsw.start(); // each chunk has its own wait
    }
}

void TransferEngine::abandonErrorLog()
{
    if (errorLogRunning())
        endErrorLog(RunResult::interrupted(QStringLiteral("считывание прервано")));
}

void TransferEngine::endErrorLog(const RunResult &result)
{
    m_errorLogAwaited = m_errorLogReceiving = false;
    m_terminal.releaseLink();
    m_timerAnsw.stop();
    emit errorLogFinished(result);
}

void TransferEngine::TimerAnswTimer()
{
    if (errorLogRunning()) {
        const char *why = QT_TR_NOOP("Ошибка при получении файла \"журнал ошибок\"!");
        endErrorLog(RunResult::failed(QString::fromUtf8(why)));
        warn(tr(why));
    }
    // An abandoned configuration transfer hands the link back to the keep-alive.
    if (m_writer.active()) {
        m_writer.abandon();
        m_terminal.releaseLink();
        warn(tr("Ошибка при записи файла конфигурации!"));
    }
    if (m_readActive) {
        const char *why = QT_TR_NOOP("Ошибка при получении файла конфигурации!");
        m_readActive = false;
        m_terminal.releaseLink();
        warn(tr(why));
        endRead(RunResult::failed(QString::fromUtf8(why)));
    }
    m_timerAnsw.stop();
}

void TransferEngine::requestAccelProfile()
{
    requestProfile(0x03);
}

void TransferEngine::requestTrajectoryProfile()
{
    requestProfile(0x04);
}

void TransferEngine::requestProfile(char kind)
{
    const char request[] = {char(ReqFile), kind};
    m_terminal.SendFrame(QByteArrayView(request, 2));
    m_terminal.claimLink();
    emit dataMenuEnabled(false);
    m_profileWaiting = true;
    m_profileFolder.clear();
    m_profileEnd =
        ProfileEnd(m_terminal.modemCallUp() ? CallBaudRate : m_terminal.SerialComm1().BaudRate());
    m_profileTicks = 0;
}

QString TransferEngine::folderStamp() const
{
    return FolderStamp(m_clock ? m_clock() : QDateTime::currentDateTime(), m_locale);
}

void TransferEngine::profileStep(const QString &folderSuffix, const QString &extension,
                                 bool trajectory)
{
    const QByteArrayView body = m_terminal.dataArea().body(RespProfileData);
    const QString number = QString::number(std::uint8_t(body[1]));
    m_profileEnd.chunk(std::uint8_t(body[0]), (m_profileTicks * Terminal::MainTimerPeriod).count());
    if (m_profileFolder.isEmpty()) {
        // Two requests within the same minute get the same name; a folder of
        // their own keeps the second download from being appended to the first.
        const QDir working(m_workingFolder);
        const QString name = folderStamp() + folderSuffix;
        QString unique = name;
        for (int i = 2; QFileInfo::exists(working.filePath(unique)); ++i)
            unique = name + QStringLiteral(" (%1)").arg(i);
        working.mkdir(unique);
        m_profileFolder = working.filePath(unique);
    }
    if (!appendToFile(QDir(m_profileFolder).filePath(number + extension),
                      chunkData(RespProfileData, 2)))
        return;
    if (trajectory) {
        emit logLine(tr("считан профиль траектории №%1").arg(number));
    } else if (number != m_lastProfileLogged) {
        emit logLine(tr("считан проф.ускор. №%1").arg(number));
        m_lastProfileLogged = number;
    }
}

void TransferEngine::transferDuties()
{
    m_writer.tick();
    profileWait();
}

// A profile's chunks carry no count: the download ends when the line has
// been quiet for several chunk times after the last one, or fails when
// nothing came at all within the wait.
void TransferEngine::profileWait()
{
    if (!m_profileWaiting)
        return;
    ++m_profileTicks;
    ProfileResult result = ProfileResult::NoData;
    if (m_profileEnd.anyChunk()) {
        switch (m_profileEnd.at((m_profileTicks * Terminal::MainTimerPeriod).count())) {
        case ProfileEnd::State::Receiving:
            return;
        case ProfileEnd::State::Complete:
            result = ProfileResult::Complete;
            break;
        case ProfileEnd::State::PossiblyIncomplete:
            result = ProfileResult::PossiblyIncomplete;
            emit profileQuiet(m_profileEnd.quietMs());
            break;
        }
    } else if (m_profileTicks * Terminal::MainTimerPeriod <= ProfileWait) {
        return;
    }
    m_profileWaiting = false;
    // The keep-alive and the silence watch take over again.
    m_terminal.releaseLink();
    if (result == ProfileResult::NoData)
        warn(tr("Ошибка при получении файла данных!"));
    emit dataMenuEnabled(true);
    emit profileEnded(result);
}

} // namespace tk
