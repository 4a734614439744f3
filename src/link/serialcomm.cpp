/*
 * Drives one QSerialPort by name. Settings are kept in members, so they can be chosen while the
 * port is closed; Open applies them all, and the setters also pass a change on to an open port.
 * Incoming bytes leave in batches through OnDataAvailable, and a failure of the open port through
 * OnErrorOccurred.
 */
#include "link/serialcomm.h"

#include <QSerialPort>

namespace tk {

static QSerialPort::Parity toQtParity(TParity parity)
{
    switch (parity) {
    case odd_parity:
        return QSerialPort::OddParity;
    case even_parity:
        return QSerialPort::EvenParity;
    case no_parity:
        break;
    }
    return QSerialPort::NoParity;
}

TSerialComm::TSerialComm(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    // Zero means no limit, so Qt goes on buffering however late the bytes are read.
    m_port->setReadBufferSize(0);
    connect(m_port, &QSerialPort::readyRead, this, &TSerialComm::readBatches);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { reportError(e); });
}

TSerialComm::~TSerialComm()
{
    Close();
}

void TSerialComm::SetBaudRate(qint32 rate)
{
    m_baudRate = rate;
    if (isOpen())
        m_port->setBaudRate(rate);
}

void TSerialComm::SetParity(TParity parity)
{
    m_parity = parity;
    if (isOpen())
        m_port->setParity(toQtParity(parity));
}

void TSerialComm::SetRTS(bool on)
{
    m_rts = on;
    if (isOpen())
        applyModemLines();
}

bool TSerialComm::isOpen() const
{
    return m_port->isOpen();
}

bool TSerialComm::Open()
{
    // While this is set reportError stays silent: a failed open is told by the return value and
    // errorText, not by the signal.
    m_settingUp = true;
    m_port->setPortName(m_portName);
    m_port->setBaudRate(m_baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(toQtParity(m_parity));
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    const bool opened = m_port->open(QIODevice::ReadWrite);
    if (opened) {
        // The lines can be set only on an open port, hence after open.
        applyModemLines();
        m_port->clear(QSerialPort::AllDirections);
        m_port->clearError();
        m_errorText.clear();
    } else {
        m_errorText = m_port->errorString();
    }
    m_settingUp = false;
    return opened;
}

// A pseudo-terminal has no modem lines; its refusal is no reason to fail.
void TSerialComm::applyModemLines()
{
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(m_rts);
    m_port->clearError();
}

void TSerialComm::Close()
{
    if (m_port->isOpen())
        m_port->close();
}

qint64 TSerialComm::Write(const char *data, qint64 count)
{
    // Callers see 0 both for a closed port and for a failed write, never a negative count.
    if (!isOpen() || count <= 0)
        return 0;
    const qint64 written = m_port->write(data, count);
    m_port->flush();
    return written < 0 ? 0 : written;
}

void TSerialComm::readBatches()
{
    // A receiver may close the port during the signal, so it is checked again before each batch.
    // 50000 waiting bytes leave as 20480, 20480 and 9040.
    while (m_port->isOpen() && m_port->bytesAvailable() > 0) {
        const QByteArray batch = m_port->read(ReceiveBufferSize);
        if (batch.isEmpty())
            break;
        emit OnDataAvailable(batch);
    }
}

void TSerialComm::reportError(int error)
{
    if (m_settingUp || error == QSerialPort::NoError)
        return;
    // Only errors that break the traffic are passed on.
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError ||
        error == QSerialPort::WriteError) {
        m_errorText = m_port->errorString();
        emit OnErrorOccurred();
    }
}

} // namespace tk
