/*
 * Keeps a bounded ring of lines in which m_first marks the oldest and stays 0 until the ring is
 * full.
 */
#include "services/loglinestore.h"

#include <algorithm>

namespace tk {

LogLineStore::LogLineStore(int capacity)
    : m_capacity(std::max(capacity, 0))
{}

void LogLineStore::append(const QString &line)
{
    if (m_lines.size() < m_capacity) {
        m_lines.append(line);
        return;
    }
    ++m_dropped;
    // Without room a line is only counted, which also avoids the division by zero below.
    if (m_capacity == 0)
        return;
    m_lines[m_first] = line;
    m_first = (m_first + 1) % m_capacity;
}

void LogLineStore::clear()
{
    m_lines.clear();
    m_first = 0;
    m_dropped = 0;
}

const QString &LogLineStore::at(int i) const
{
    // The store must not be empty here.
    return m_lines.at((m_first + i) % m_lines.size());
}

QStringList LogLineStore::lines() const
{
    QStringList ordered;
    ordered.reserve(m_lines.size());
    // With capacity 3, lines a, b, c, d lie as d, b, c with m_first 1, which gives b, c and then
    // d.
    ordered.append(m_lines.mid(m_first));
    ordered.append(m_lines.first(m_first));
    return ordered;
}

} // namespace tk
