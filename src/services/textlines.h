#pragma once

#include <QString>
#include <QStringList>

namespace tk {

// Text files of the log windows: Windows-1251 with CR LF line ends, as the
// terminal writes its own journal, so a journal saved elsewhere keeps its bytes.
QByteArray EncodeTextLines(const QStringList &lines);
QStringList DecodeTextLines(QByteArrayView bytes);

// Written whole or not at all; false with the system's reason.
bool SaveTextLines(const QString &path, const QStringList &lines, QString *error);
// False with the system's reason when the file cannot be read.
bool LoadTextLines(const QString &path, QStringList *lines, QString *error);

} // namespace tk
