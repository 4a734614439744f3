#include "config/configbackups.h"

#include "config/configfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tk {

QString ConfigBackups::defaultRoot()
{
    // Shared by the configurator and the command-line tool, so that either
    // can restore what the other backed up.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("TK-4816/backups"));
}

// An IMEI is digits; anything else (a terminal without one) must not become
// a path of its own.
QString ConfigBackups::folder(const QString &imei) const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,16}$"));
    const QString name = digits.match(imei).hasMatch() ? imei : QStringLiteral("no-imei");
    return QDir(m_root).filePath(name);
}

QString ConfigBackups::save(const QString &imei, const QByteArray &block, const QDateTime &when,
                            QString *error)
{
    const QString dir = folder(imei);
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(dir);
        return {};
    }
    QString base = QFileInfo(dir).fileName() + QLatin1Char('-') +
                   when.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(dir).filePath(base + QStringLiteral(".cfg"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(dir).filePath(base + QStringLiteral("-%1.cfg").arg(n));
    if (!SaveConfigFile(path, block, error))
        return {};
    QStringList all = list(imei);
    while (all.size() > KeptPerTerminal)
        QFile::remove(all.takeFirst());
    return path;
}

QStringList ConfigBackups::list(const QString &imei) const
{
    const QDir dir(folder(imei));
    QStringList paths;
    // The names sort by time: the stamp is fixed-width.
    for (const QString &name : dir.entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QString ConfigBackups::latest(const QString &imei) const
{
    const QStringList all = list(imei);
    return all.isEmpty() ? QString() : all.last();
}

} // namespace tk
