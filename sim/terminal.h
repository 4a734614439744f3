#pragma once

#include "chunkfaults.h"
#include "firmwareupload.h"
#include "link/framereceiver.h"
#include "simclock.h"
#include "telemetry.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>

namespace tk {
class PortWriter;
}
class StateFolder;
struct SimOptions;

// The terminal's side of the link: takes request frames, answers them, and
// keeps its flash (the state folder) up to date.
class Terminal : public QObject, public tk::ResponseSink
{
    Q_OBJECT
public:
    Terminal(SimClock &clock, StateFolder &state, const SimOptions &options,
             QObject *parent = nullptr);

    void setPort(tk::PortWriter *port) { m_port = port; }
    void feed(const QByteArray &bytes);
    void StoreResponse(const std::uint8_t *payload, int length) override;

signals:
    // The new firmware runs; the terminal answers again.
    void installed();

private:
    enum class Power
    {
        On,
        Installing, // silent until the new firmware runs
        Off
    };

    void handle(const QByteArray &request);
    void send(const QByteArray &payload);
    void sendResult(std::uint8_t requestClass, std::uint8_t result);
    void sendChunks(std::uint8_t code, std::uint8_t id, const QList<QByteArray> &data);
    // The chunks of a multi-chunk answer go through these, so that the fault
    // options can stop or damage them; the result closes the answer.
    void beginAnswer();
    void sendChunk(QByteArray payload);
    void sendDamaged(QByteArrayView payload);
    void endAnswer(std::uint8_t requestClass);
    std::uint32_t now() const;

    // One per request class.
    void dataRequest(const QByteArray &r);
    void fileRequest(const QByteArray &r);
    void fileWrite(const QByteArray &r);
    void deviceCommand(const QByteArray &r);
    void blackBoxRequest(const QByteArray &r);
    void storedFilesRequest(const QByteArray &r);

    void sendConfig();
    void sendProfiles(std::uint8_t kind);
    void sendPictures(std::uint32_t start, std::uint32_t end);
    void configChunk(std::uint8_t id, QByteArrayView data);
    void acknowledgeConfigChunk(std::uint8_t result);
    void restartAfterWrite();
    void firmwareBlock(std::uint8_t id, QByteArrayView data);
    void finishInstall();
    void finishFormat();
    void startLog();
    void stopLog();
    void sendLogLine();

    SimClock &m_clock;
    StateFolder &m_state;
    const SimOptions &m_options;
    tk::PortWriter *m_port = nullptr;
    tk::FrameReceiver m_receiver;
    Power m_power = Power::On;
    std::uint32_t m_bootAt;
    TelemetryConditions m_conditions;

    QByteArray m_configWrite;
    bool m_configWriteOpen = false;
    int m_configWriteAcks = 0;   // acknowledgements of this write, for --drop-write-ack
    int m_configChunksInRun = 0; // for --lose-write-chunk
    int m_configAcksInRun = 0;   // for --lose-write-ack
    qint64 m_lastConfigChunkNs = 0;
    ChunkFaults m_chunkFaults;
    FirmwareUpload m_firmware;
    qint64 m_lastFirmwareBlockNs = 0;
    int m_firmwareBlocks = 0; // received in this run, for --silent-after-blocks
    bool m_hung = false;
    std::uint8_t m_installedKind = 0;
    QString m_installedVersion;

    SimTimer m_logTimer;
    int m_logLines = 0;
    SimTimer m_installTimer;
    SimTimer m_formatTimer;
};
