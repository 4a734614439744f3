#pragma once

#include "registry/registryrecord.h"

#include <QByteArray>
#include <QString>

namespace tk {

class VerifiedWrite;

// The file a checked write's block came from, as the registry names it.
struct WriteSource
{
    QString fileName; // without its folder
    QString fileHash; // SHA-256 of the file's bytes, hex

    static WriteSource ofFile(const QString &path, const QByteArray &bytes);
    // The file read again for its hash (its name alone when it cannot be).
    static WriteSource readFrom(const QString &path);
};

QString BlockHash(const QByteArray &block);

// The registry's record of the write that has just ended.
RegistryRecord RecordOfWrite(const VerifiedWrite &write, const WriteSource &source);

} // namespace tk
