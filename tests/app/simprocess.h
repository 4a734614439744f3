#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A simulated terminal for a journey of the tool: the tool opens its port.
class SimProcess
{
public:
    ~SimProcess() { stop(); }

    bool start(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(TK_SIM_PATH));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return false;
        }
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        m_port = QString::fromLocal8Bit(line.mid(5));
        return true;
    }

    // Closing its standard input ends the simulator, as a pulled cable would.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString port() const { return m_port; }

private:
    QProcess m_process;
    QString m_port;
};
