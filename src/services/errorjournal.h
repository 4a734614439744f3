#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace tk {

class TransferEngine;

// The terminal's error journal as the error-log window shows it: loaded from
// the file the transfer engine wrote once the whole journal came.
class ErrorJournal : public QObject
{
    Q_OBJECT
public:
    explicit ErrorJournal(TransferEngine &engine, QObject *parent = nullptr);

    // While `busy` says so, downloads are someone else's (the service
    // bundle's): the journal shown stays, and no window opens or closes.
    void setElsewhere(std::function<bool()> busy) { m_elsewhere = std::move(busy); }

    // Replaces the lines with the file's; false, after saying why, when it
    // cannot be read (the lines are kept).
    bool load(const QString &path);
    // Written whole or not at all; false with the system's reason.
    bool save(const QString &path, QString *error) const;
    void clear();

    const QStringList &lines() const { return m_lines; }

signals:
    // New lines to show, and the window to show them.
    void loaded();
    void cleared();
    // A new download starts: the window with the old journal closes.
    void closeWanted();
    void logLine(const QString &text);

private:
    bool elsewhere() const { return m_elsewhere && m_elsewhere(); }

    QStringList m_lines;
    std::function<bool()> m_elsewhere;
};

} // namespace tk
