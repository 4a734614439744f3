#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tk {

// The last `capacity` lines, oldest first. When full, a new line takes the
// place of the oldest, so an append never moves the others.
class LogLineStore
{
public:
    explicit LogLineStore(int capacity);

    void append(const QString &line);
    void clear();

    int capacity() const { return m_capacity; }
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // 0 is the oldest line kept.
    const QString &at(int i) const;
    QStringList lines() const;
    // Lines that gave way to newer ones since the last clear.
    qint64 dropped() const { return m_dropped; }

private:
    QList<QString> m_lines;
    int m_first = 0;
    int m_capacity;
    qint64 m_dropped = 0;
};

} // namespace tk
