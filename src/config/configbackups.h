#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tk {

// What a terminal held before a write, one .cfg per write, in a folder per
// terminal (its IMEI) under `root`: IMEI-YYYYMMDD-hhmmss-mmm.cfg in UTC. Only the
// newest KeptPerTerminal files of a terminal are kept.
class ConfigBackups
{
public:
    static constexpr int KeptPerTerminal = 20;

    explicit ConfigBackups(QString root)
        : m_root(std::move(root))
    {}
    // In the user's data folder, the same for every program of the tool.
    static QString defaultRoot();

    // The backup's path, or empty with the reason in `error`.
    QString save(const QString &imei, const QByteArray &block, const QDateTime &when,
                 QString *error);
    // Oldest first.
    QStringList list(const QString &imei) const;
    QString latest(const QString &imei) const;

private:
    QString folder(const QString &imei) const;

    QString m_root;
};

} // namespace tk
