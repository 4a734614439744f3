#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tk {

// Writes `bytes` as the whole content of `path`. A regular file (or a new
// one) is replaced at once or left as it was; anything else that exists (a
// FIFO, a device, a symbolic link such as /dev/stdout) is written through,
// since replacing it would put a plain file in its place. False with the
// system's reason in `error` when it could not be written. A file made anew
// gets `newFile`, when given, before any byte is in it.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    std::optional<QFileDevice::Permissions> newFile = std::nullopt);

} // namespace tk
