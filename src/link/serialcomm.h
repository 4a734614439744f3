#pragma once

#include "link/sendframe.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace tk {

// The rate of the terminal's USB line, set on the port before it is opened.
constexpr qint32 TerminalBaudRate = 7372800;

enum TParity
{
    no_parity = 0,
    odd_parity = 1,
    even_parity = 2
};

// The serial component: one port by name, 8 data bits, the chosen parity, one
// stop bit, raw bytes, no flow control, DTR and RTS de-asserted. Received
// bytes reach OnDataAvailable on the owner's thread, one call per batch read.
class TSerialComm : public QObject, public PortWriter
{
    Q_OBJECT
public:
    static constexpr int ReceiveBufferSize = 20480;

    explicit TSerialComm(QObject *parent = nullptr);
    ~TSerialComm() override;

    QString Port() const { return m_portName; }
    void SetPort(const QString &name) { m_portName = name; }
    qint32 BaudRate() const { return m_baudRate; }
    void SetBaudRate(qint32 rate);
    TParity Parity() const { return m_parity; }
    void SetParity(TParity parity);
    bool RTS() const { return m_rts; }
    void SetRTS(bool on);

    // Exclusive open with the line settings above and both queues purged.
    // False, with the port closed, when the device cannot be had or set up.
    bool Open();
    void Close();
    bool isOpen() const;
    QString errorText() const { return m_errorText; }

    // Bytes accepted for sending; 0 on a closed port.
    qint64 Write(const char *data, qint64 count) override;

signals:
    void OnDataAvailable(const QByteArray &batch);
    void OnErrorOccurred();

private:
    void readBatches();
    void reportError(int error);
    void applyModemLines();

    QSerialPort *m_port = nullptr;
    QString m_portName = QStringLiteral("COM1");
    qint32 m_baudRate = 9600;
    TParity m_parity = no_parity;
    bool m_rts = false;
    bool m_settingUp = false;
    QString m_errorText;
};

} // namespace tk
