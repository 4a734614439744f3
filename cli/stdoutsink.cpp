#include "stdoutsink.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define TK_FILENO _fileno
#else
#include <unistd.h>
#define TK_FILENO fileno
#endif

namespace tk::cli {

bool StdoutSink::open(QString *error)
{
    if (m_out.isOpen())
        return true;
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A reader that went away is a write error to report, not the end of the tool.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The descriptor, not the stream: each chunk leaves at once, with no
    // buffer between it and the reader.
    if (!m_out.open(TK_FILENO(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = m_out.errorString();
        return false;
    }
    return true;
}

bool StdoutSink::append(QByteArrayView data, QString *error)
{
    if (m_out.write(data.data(), data.size()) != data.size()) {
        *error = m_out.errorString();
        return false;
    }
    return true;
}

bool StdoutSink::finish(QString *error)
{
    if (!m_out.flush()) {
        *error = m_out.errorString();
        return false;
    }
    return true;
}

} // namespace tk::cli
