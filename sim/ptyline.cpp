#include "ptyline.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

PtyLine::PtyLine(QObject *parent)
    : QObject(parent)
{
    // A closed far end makes the master report a hang-up on every poll, so
    // while it lasts the read notifier rests. An open of the far end is
    // noticed at once (inotify); this timer is the fallback without it.
    m_peerWatch.setInterval(20);
    connect(&m_peerWatch, &QTimer::timeout, this, &PtyLine::checkPeer);
}

PtyLine::~PtyLine()
{
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    if (m_master >= 0)
        ::close(m_master);
    if (m_opens >= 0)
        ::close(m_opens);
}

// The first request comes with the open: answering it must not wait for the
// fallback's next look.
void PtyLine::watchOpens()
{
    m_opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_opens < 0)
        return;
    if (inotify_add_watch(m_opens, m_path.toLocal8Bit().constData(), IN_OPEN) < 0) {
        ::close(m_opens);
        m_opens = -1;
        return;
    }
    m_openNotifier = new QSocketNotifier(m_opens, QSocketNotifier::Read, this);
    connect(m_openNotifier, &QSocketNotifier::activated, this, [this] {
        char events[4096];
        while (::read(m_opens, events, sizeof events) > 0) {
        }
        if (!m_peer)
            checkPeer();
    });
}

bool PtyLine::open(const QString &linkPath, QString *error)
{
    int slave = -1;
    char name[256] = {};
    if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0) {
        *error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Raw mode stays with the pair, so a tool that opens it without setting
    // the line up (socat, cat) still sees every byte unchanged.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    ::close(slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_path = QString::fromLocal8Bit(name);

    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.isSymLink())
            QFile::remove(linkPath);
        if (!QFile::link(m_path, linkPath)) {
            *error = QStringLiteral("cannot make the link %1").arg(linkPath);
            return false;
        }
        m_link = linkPath;
    }

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyLine::readAvailable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        m_writeNotifier->setEnabled(false);
        emit writable();
    });
    m_readNotifier->setEnabled(false);
    watchOpens();
    m_peerWatch.start();
    return true;
}

void PtyLine::checkPeer()
{
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLHUP))
        return;
    setPeer(true);
}

void PtyLine::setPeer(bool present)
{
    if (present == m_peer)
        return;
    m_peer = present;
    m_readNotifier->setEnabled(present);
    if (present) {
        m_peerWatch.stop();
    } else {
        m_writeNotifier->setEnabled(false);
        m_peerWatch.start();
    }
    emit peerChanged(present);
}

void PtyLine::readAvailable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, n));
            if (!m_peer) // a handler may have seen the peer go
                return;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        setPeer(false); // EIO: the last holder of the far end closed it
        return;
    }
}

qint64 PtyLine::writeSome(const char *data, qint64 count)
{
    if (!m_peer)
        return count;
    const ssize_t n = ::write(m_master, data, static_cast<size_t>(count));
    if (n >= 0)
        return n;
    if (errno == EAGAIN || errno == EINTR) {
        m_writeNotifier->setEnabled(true);
        return 0;
    }
    setPeer(false);
    return count;
}
