#include "services/downloadsink.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tk {

PartFileSink::PartFileSink(const QString &target)
    : m_target(target)
{}

PartFileSink::~PartFileSink()
{
    discard();
}

bool PartFileSink::open(QString *error)
{
    // An existing target must take the appended data; it is not changed now.
    if (QFileInfo::exists(m_target)) {
        QFile probe(m_target);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            *error = probe.errorString();
            return false;
        }
    }
    discard();
    m_part = std::make_unique<QFile>(partPath());
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = m_part->errorString();
        m_part.reset();
        return false;
    }
    return true;
}

bool PartFileSink::append(QByteArrayView data, QString *error)
{
    if (!m_part || m_part->write(data.data(), data.size()) != data.size()) {
        *error = m_part ? m_part->errorString() : QStringLiteral("not open");
        return false;
    }
    return true;
}

namespace {

bool copyAll(QFile &from, QSaveFile &to)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (to.write(buffer.constData(), n) != n)
            return false;
    }
}

} // namespace

// On failure the data stay in the .part file, named in the error.
bool PartFileSink::finish(QString *error)
{
    if (!m_part || !m_part->flush()) {
        *error = m_part ? m_part->errorString() : QStringLiteral("not open");
        return false;
    }
    m_part->close();
    bool joined = false;
    if (!QFileInfo::exists(m_target)) {
        joined = m_part->rename(m_target);
        if (!joined)
            *error = m_part->errorString();
    } else {
        // The old contents and the new, replacing the target in one step.
        QFile old(m_target);
        QSaveFile result(m_target);
        joined = old.open(QIODevice::ReadOnly) && m_part->open(QIODevice::ReadOnly) &&
                 result.open(QIODevice::WriteOnly) && copyAll(old, result) &&
                 copyAll(*m_part, result) && result.commit();
        if (!joined)
            *error = result.errorString();
        m_part->close();
        if (joined)
            m_part->remove();
    }
    if (!joined)
        *error += QStringLiteral(" (the data are kept in %1)").arg(partPath());
    m_part.reset(); // kept on failure: discard() no longer removes it
    return joined;
}

void PartFileSink::discard()
{
    if (!m_part)
        return;
    m_part->close();
    m_part->remove();
    m_part.reset();
}

} // namespace tk
