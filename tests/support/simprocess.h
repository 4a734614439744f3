#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A simulated terminal on its pty; the test hands the pty to the tool and
// does not open it itself. Unless the test names a --link, the tool is given
// a link to the pty that goes with the simulator: a tool still searching
// after the simulator stopped then finds nothing, not the pty the kernel has
// meanwhile given another test's simulator under the same name.
class SimProcess
{
public:
    ~SimProcess() { stop(); }

    // Starts the simulator; false with the reason in error() when it did not
    // report its port and state folder (those of each terminal with --count).
    bool start(const QStringList &arguments)
    {
        const qsizetype countAt = arguments.indexOf(QStringLiteral("--count"));
        const int terminals = countAt < 0 ? 1 : arguments.value(countAt + 1).toInt();
        QStringList withLink = arguments;
        const bool ownLink = !arguments.contains(QStringLiteral("--link"));
        const QString link = QDir(m_links.path()).filePath(QStringLiteral("ttyTK"));
        if (ownLink)
            withLink << QStringLiteral("--link") << link;
        if (!m_traceFile.isEmpty()) {
            withLink << QStringLiteral("--verbose");
            m_process.setStandardErrorFile(m_traceFile);
        } else {
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        m_process.setProgram(QStringLiteral(TK_SIM_PATH));
        m_process.setArguments(withLink);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return failed(QStringLiteral("did not start"));
        for (int i = 0; i < terminals; ++i) {
            const QByteArray port = readLine();
            const QByteArray state = readLine();
            if (!port.startsWith("PORT ") || !state.startsWith("STATE "))
                return failed(QStringLiteral("unexpected start: ") + QString::fromLocal8Bit(port));
            if (!ownLink)
                m_ports << QString::fromLocal8Bit(port.mid(5));
            else
                m_ports << (terminals == 1 ? link : link + '-' + QString::number(i + 1));
            m_states << QString::fromLocal8Bit(state.mid(6));
        }
        return true;
    }

    // Closing its input ends the simulator; its exit code, or -1 when it had
    // to be killed or crashed.
    int stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
                return -1;
            }
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess &process() { return m_process; }

    // Before start(): every frame the simulator hears and says goes to a
    // file, for a test to show when it fails.
    void traceTo(const QString &file) { m_traceFile = file; }
    QString trace() const
    {
        QFile file(m_traceFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString port() const { return m_ports.value(0); }
    QString statePath() const { return m_states.value(0); }
    // Each terminal's, in the order printed.
    QStringList ports() const { return m_ports; }
    QStringList statePaths() const { return m_states; }
    QString error() const { return m_error; }

private:
    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return {};
        }
        return m_process.readLine().trimmed();
    }
    bool failed(const QString &why)
    {
        m_error = why;
        return false;
    }

    QTemporaryDir m_links;
    QProcess m_process;
    QStringList m_ports;
    QStringList m_states;
    QString m_error;
    QString m_traceFile;
};
