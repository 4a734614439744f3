/*
 * Converts lists of lines to and from Windows-1251 bytes and saves or loads those bytes as files.
 */
#include "services/textlines.h"

#include "common/cp1251.h"

#include <QFile>
#include <QSaveFile>

namespace tk {

// Every line gets its own ending, so an empty list gives no bytes while one empty line gives two.
QByteArray EncodeTextLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += ToCp1251(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList DecodeTextLines(QByteArrayView bytes)
{
    QStringList lines = FromCp1251(bytes).split(QLatin1Char('\n'));
    // The last line end closes the last line; it does not open another.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // Splitting at LF leaves the CR behind; it is cut only where present, so files with bare LF
    // also load.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool SaveTextLines(const QString &path, const QStringList &lines, QString *error)
{
    const QByteArray bytes = EncodeTextLines(lines);
    QSaveFile file(path);
    // Until commit succeeds the target file keeps its old content; a short write counts as
    // failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool LoadTextLines(const QString &path, QStringList *lines, QString *error)
{
    // On failure the caller's list is left unchanged.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *lines = DecodeTextLines(file.readAll());
    return true;
}

} // namespace tk
