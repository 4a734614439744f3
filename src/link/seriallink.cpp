/*
 * Lets a borrowed serial component serve as a terminal link, relaying its received batches; the
 * component must outlive it.
 */
#include "link/seriallink.h"

namespace tk {

SerialLink::SerialLink(TSerialComm &comm, QObject *parent)
    : TerminalLink(parent)
    , m_comm(comm)
{
    connect(&comm, &TSerialComm::OnDataAvailable, this, &TerminalLink::received);
}

bool SerialLink::open(const QString &port)
{
    m_comm.SetPort(port);
    return m_comm.Open();
}

void SerialLink::close()
{
    m_comm.Close();
}

} // namespace tk
