#pragma once

#include "link/serialcomm.h"
#include "link/terminallink.h"

namespace tk {

// The terminal's USB (or any serial) port as the dialogue's link.
class SerialLink : public TerminalLink
{
    Q_OBJECT
public:
    explicit SerialLink(TSerialComm &comm, QObject *parent = nullptr);

    bool open(const QString &port) override;
    void close() override;
    QString port() const override { return m_comm.Port(); }
    QString errorText() const override { return m_comm.errorText(); }
    qint64 Write(const char *data, qint64 count) override { return m_comm.Write(data, count); }

private:
    TSerialComm &m_comm;
};

} // namespace tk
