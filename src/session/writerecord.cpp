/*
 * Builds the registry's record of a checked write. RecordOfWrite takes the device, verdict and
 * blocks from the write and the file's name and hash from WriteSource. BlockHash produces both the
 * file's hash and that of the written block, so they share one text form.
 */
#include "session/writerecord.h"

#include "config/configblock.h"
#include "dialogue/verifiedwrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace tk {

namespace {

// There is no default label, so a compiler can warn when a verdict is added. Cancelled leaves
// through the break to the last return.
RegistryRecord::Result resultOf(WriteVerdict verdict)
{
    switch (verdict) {
    case WriteVerdict::Verified:
        return RegistryRecord::Result::Verified;
    case WriteVerdict::WrittenUnchecked:
        return RegistryRecord::Result::WrittenUnchecked;
    case WriteVerdict::WrittenNotVerified:
        return RegistryRecord::Result::WrittenNotVerified;
    case WriteVerdict::Failed:
        return RegistryRecord::Result::Failed;
    case WriteVerdict::Cancelled:
        break;
    }
    return RegistryRecord::Result::Cancelled;
}

} // namespace

QString BlockHash(const QByteArray &block)
{
    // The 32-byte digest becomes 64 hex digits. An empty block has a digest too, so the result is
    // not empty.
    return QString::fromLatin1(QCryptographicHash::hash(block, QCryptographicHash::Sha256).toHex());
}

WriteSource WriteSource::ofFile(const QString &path, const QByteArray &bytes)
{
    // Hashes the bytes the caller already holds, so the record describes what was loaded even if
    // the file changes later.
    return {QFileInfo(path).fileName(), BlockHash(bytes)};
}

WriteSource WriteSource::readFrom(const QString &path)
{
    QFile file(path);
    // An empty hash marks a file that could not be opened; an empty file still gets a real one.
    if (!file.open(QIODevice::ReadOnly))
        return {QFileInfo(path).fileName(), {}};
    return ofFile(path, file.readAll());
}

RegistryRecord RecordOfWrite(const VerifiedWrite &write, const WriteSource &source)
{
    RegistryRecord record;
    const DeviceIdentity &identity = write.identity();
    record.port = write.port();
    record.imei = identity.imei;
    record.firmware = identity.terminalFirmware;
    record.result = resultOf(write.verdict());
    record.reason = write.reason();
    record.templateName = source.fileName;
    record.templateHash = source.fileHash;
    record.targetHash = BlockHash(write.written());
    record.crcAfter = ConfigBlock::storedChecksum(write.written());
    const QByteArray before = write.heldBefore();
    // With no earlier block there is nothing to compare, and crcBefore and changes keep their
    // initial values.
    if (!before.isEmpty()) {
        record.crcBefore = ConfigBlock::storedChecksum(before);
        record.changes = BlockChanges(before, write.written(), identity.formType());
    }
    record.backupPath = write.lastBackup();
    return record;
}

} // namespace tk
