#include "dialogue/transferengine.h"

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
            warn(QStringLiteral("Неправильная версия файла конфигурации!"));
    });
    connect(&terminal, &Terminal::configReadStep, this, &TransferEngine::configReadStep);
    connect(&terminal, &Terminal::errorLogStep, this, &TransferEngine::errorLogStep);
    connect(&terminal, &Terminal::accelProfileStep, this, [this] {
        profileStep(QStringLiteral(" prof_acceler"), QStringLiteral(".acc"), false);
    });
    connect(&terminal, &Terminal::trajectoryProfileStep, this,
            [this] { profileStep(QStringLiteral(" prof_track"), QStringLiteral(".ppr"), true); });
    connect(&terminal, &Terminal::transferDuties, this, &TransferEngine::transferDuties);
    connect(this, &TransferEngine::logLine, &terminal, &Terminal::logLine);
    // Going offline ends a profile's wait; the "Данные" menu must not stay off.
    connect(&terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        if (interactive || !m_profileWaiting)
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
        m_prompter->warn(QStringLiteral("Внимание!"), text);
}

QByteArray TransferEngine::chunkData(std::uint8_t code, int header) const
{
    const QByteArrayView body = m_terminal.dataArea().body(code);
    // A frame too short for its own header declares a negative length.
    const qsizetype length =
        std::clamp<qsizetype>(m_terminal.link().ChunkDataLength, 0, body.size() - header);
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
    LinkState &link = m_terminal.link();
    link.ConfigReadChunk = 0;
    link.ConfigReadActive = true;
    link.LinkIdle = false;
    const char request[] = {char(ReqFile), char(ConfigFileId)};
    m_terminal.SendFrame(QByteArrayView(request, 2));
}

void TransferEngine::abandonConfigRead()
{
    LinkState &link = m_terminal.link();
    link.ConfigReadActive = false;
    link.ConfigReadChunk = 0;
    link.LinkIdle = true;
}

void TransferEngine::configReadStep()
{
    LinkState &link = m_terminal.link();
    const int n = link.ConfigReadChunk;
    const std::uint8_t id = std::uint8_t(m_terminal.dataArea().body(RespFileData)[0]);
    const QByteArray data = chunkData(RespFileData, 1);

    if (n == 1) {
        m_readTotal = 0;
        if (!ConfigBlock::hasSignature(data)) {
            emit logLine(QStringLiteral("неправильный файл конфигурации!"));
            link.LinkIdle = true;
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
        emit logLine(QStringLiteral("ошибка размера файла"));
        link.LinkIdle = true;
        link.ConfigReadChunk = 0;
        return;
    }
    if (const QString mismatch = ConfigBlock::versionMismatch(m_readBlock); !mismatch.isEmpty()) {
        link.LinkIdle = true;
        warn(mismatch);
        return;
    }
    if (!ConfigBlock::checksumMatches(m_readBlock)) {
        emit logLine(QStringLiteral("ошибка CRC"));
        link.LinkIdle = true;
        return;
    }
    if (m_readInto == ReadInto::Form)
        m_codec.decode(m_readBlock);
    ++m_readsCompleted;
    link.ConfigReadActive = false;
    link.LinkIdle = true;
    emit logLine(QStringLiteral("файл конфигурации считан"));
}

void TransferEngine::requestErrorLog()
{
    LinkState &link = m_terminal.link();
    const char request[] = {char(ReqFile), char(ErrorLogFileId)};
    m_terminal.SendFrame(QByteArrayView(request, 2));
    link.ErrorLogRestart = true;
    link.ErrorLogReceiving = false;
    emit closeErrorLogWindow();
    m_timerAnsw.start();
    link.ErrorLogAwaited = true;
    // Busy as for every transfer: a keep-alive answer amid the chunks would
    // only slow it, and the wait below watches the link meanwhile.
    link.LinkIdle = false;
}

void TransferEngine::errorLogStep()
{
    LinkState &link = m_terminal.link();
    const std::uint8_t id = std::uint8_t(m_terminal.dataArea().body(RespFileData)[0]);
    const QString path = errorLogPath();
    if (link.ErrorLogRestart) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
        link.ErrorLogRestart = false;
    }
    // The terminal's bytes go to the file unchanged, line ends included.
    if (!appendToFile(path, chunkData(RespFileData, 1))) {
        endErrorLog();
        warn(QStringLiteral("Невозможно сохранить файл!"));
        return;
    }
    if (id == (ErrorLogFileId | LastChunk)) {
        endErrorLog();
        emit logLine(QStringLiteral("считан \"лог ошибок\""));
        emit errorLogReceived(path);
    } else {
        m_timerAnsw.start(); // each chunk has its own wait
    }
}

void TransferEngine::endErrorLog()
{
    LinkState &link = m_terminal.link();
    link.ErrorLogAwaited = link.ErrorLogReceiving = false;
    link.LinkIdle = true;
    m_timerAnsw.stop();
}

void TransferEngine::TimerAnswTimer()
{
    LinkState &link = m_terminal.link();
    if (link.ErrorLogAwaited || link.ErrorLogReceiving) {
        endErrorLog();
        warn(QStringLiteral("Ошибка при получении файла \"журнал ошибок\"!"));
    }
    // An abandoned configuration transfer hands the link back to the keep-alive.
    if (m_writer.active()) {
        m_writer.abandon();
        link.LinkIdle = true;
        warn(QStringLiteral("Ошибка при записи файла конфигурации!"));
    }
    if (link.ConfigReadActive) {
        link.ConfigReadActive = false;
        link.LinkIdle = true;
        warn(QStringLiteral("Ошибка при получении файла конфигурации!"));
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
    LinkState &link = m_terminal.link();
    link.LinkIdle = false;
    emit dataMenuEnabled(false);
    m_profileWaiting = true;
    m_profileFolder.clear();
    m_profileEnd =
        ProfileEnd(m_terminal.modemCallUp() ? CallBaudRate : m_terminal.SerialComm1().BaudRate());
    m_profileTicks = 0;
}

QString TransferEngine::folderStamp() const
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QString stamp = m_locale.toString(now.time(), QLocale::ShortFormat) + QLatin1Char('-') +
                    m_locale.toString(now.date(), QLocale::ShortFormat);
    // ":" is not allowed in a Windows file name, and a short date such as
    // "3/7/24" would open sub-folders.
    for (const QChar c : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\')})
        stamp.replace(c, QLatin1Char('.'));
    return stamp;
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
        emit logLine(QStringLiteral("считан профиль траектории №") + number);
    } else if (number != m_lastProfileLogged) {
        emit logLine(QStringLiteral("считан проф.ускор. №") + number);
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
    LinkState &link = m_terminal.link();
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
    link.LinkIdle = true;
    if (result == ProfileResult::NoData)
        warn(QStringLiteral("Ошибка при получении файла данных!"));
    emit dataMenuEnabled(true);
    emit profileEnded(result);
}

} // namespace tk
