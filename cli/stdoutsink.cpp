#include "stdoutsink.h"

#include "consoleio.h"

namespace tk::cli {

bool StdoutSink::open(QString *error)
{
    if (m_out.isOpen())
        return true;
    // A reader that went away is a write error to report, not the end of the tool.
    IgnoreBrokenPipes();
    // The descriptor, not the stream: each chunk leaves at once, with no
    // buffer between it and the reader.
    if (!m_out.open(BinaryStdoutDescriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered)) {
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
