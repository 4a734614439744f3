#include "common/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tk {

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    std::optional<QFileDevice::Permissions> newFile)
{
    const QFileInfo info(path);
    const bool replaceable = !info.exists() || (info.isFile() && !info.isSymLink());
    if (replaceable) {
        // Unbuffered: a write the disk cuts short shows in its count here, and
        // the old file is never replaced by part of the new one.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
            (!newFile || info.exists() || file.setPermissions(*newFile)) &&
            file.write(bytes) == bytes.size() && file.commit())
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    QFile file(path);
    if (!info.isDir() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.flush())
        return true;
    if (error)
        *error = info.isDir() ? QStringLiteral("is a folder") : file.errorString();
    return false;
}

} // namespace tk
