#include "config/configbackups.h"

#include "common/wholefile.h"
#include "config/configblock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tk {

namespace {

// A backup holds the terminal's SIM PIN and passwords: only the user may
// read it, whatever the umask.
constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerFolder = OwnerFile | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;

// Makes `path` and every missing folder above it for the owner alone. The
// mode is set again after making, as the umask may have taken from it.
bool makeOwnerPath(const QString &path)
{
    QStringList missing;
    for (QString at = QDir(path).absolutePath(); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString &dir : std::as_const(missing)) {
        if (!QDir().mkdir(dir, OwnerFolder) && !QFileInfo(dir).isDir())
            return false;
        if (!QFile::setPermissions(dir, OwnerFolder))
            return false;
    }
    return QFileInfo(path).isDir();
}

// Folders of ours from before, made under a looser umask.
void tighten(const QString &dir)
{
    if (QFileInfo(dir).permissions() & OthersBits)
        QFile::setPermissions(dir, OwnerFolder);
}

} // namespace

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
    Q_ASSERT(block.size() == ConfigBlock::Size);
    const QString dir = folder(imei);
    if (!makeOwnerPath(dir)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(dir);
        return {};
    }
    tighten(m_root);
    tighten(dir);
    QString base = QFileInfo(dir).fileName() + QLatin1Char('-') +
                   when.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(dir).filePath(base + QStringLiteral(".cfg"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(dir).filePath(base + QStringLiteral("-%1.cfg").arg(n));
    QString reason;
    if (!WriteWholeFile(path, block, &reason, OwnerFile)) {
        if (error)
            *error =
                QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return {};
    }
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
