#pragma once

#include "linesink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// The terminal's end of a pseudo-terminal pair. The engineer's tool opens the
// other end by path. While nobody holds that end open, output is lost, as on
// a line with nothing plugged in.
class PtyLine : public QObject, public LineSink
{
    Q_OBJECT
public:
    explicit PtyLine(QObject *parent = nullptr);
    ~PtyLine() override;

    // Creates the pair in raw mode and, if linkPath is not empty, a symlink
    // to it (an existing symlink there is replaced, any other file is not).
    bool open(const QString &linkPath, QString *error);
    QString path() const { return m_path; }
    bool peerPresent() const { return m_peer; }
    // The link is left in place at exit: a new line has taken it over.
    void keepLink() { m_link.clear(); }

    // Writes what the pty takes now; returns the count taken (all of it
    // while no peer is there), 0 when full. writable() follows a 0.
    qint64 writeSome(const char *data, qint64 count) override;

signals:
    void received(const QByteArray &bytes);
    void peerChanged(bool present);
    void writable();

private:
    void readAvailable();
    void checkPeer();
    void setPeer(bool present);
    void watchOpens();

    int m_master = -1;
    QString m_path;
    QString m_link;
    bool m_peer = false;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QTimer m_peerWatch;
    int m_opens = -1; // inotify: the far end is opened
    QSocketNotifier *m_openNotifier = nullptr;
};
