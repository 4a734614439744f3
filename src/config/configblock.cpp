/*
 * Recognises, checks and seals a configuration block. The reading functions accept a block of any
 * length without reading past its end. seal() must come last, since a later change to bytes
 * 0..2013 spoils the check value.
 */
#include "config/configblock.h"

#include "common/programversion.h"
#include "link/crc16.h"

#include <QString>

namespace tk::ConfigBlock {

bool hasSignature(QByteArrayView block)
{
    return block.size() >= 4 && block.first(4) == QByteArrayView(Signature, 4);
}

quint16 storedChecksum(QByteArrayView block)
{
    // The 0 for a short block is no verdict; checksumMatches() tests the size itself.
    if (block.size() < Size)
        return 0;
    return quint16(quint8(block[ChecksumOffset]) | (quint8(block[ChecksumOffset + 1]) << 8));
}

quint16 computedChecksum(QByteArrayView block)
{
    // The check value's own bytes stay out of the sum.
    return Crc16(block.data(), std::size_t(qMin<qsizetype>(block.size(), ChecksumOffset)));
}

bool checksumMatches(QByteArrayView block)
{
    return block.size() >= Size && storedChecksum(block) == computedChecksum(block);
}

void seal(QByteArray &block)
{
    block.resize(Size);
    block.replace(0, 4, QByteArray(Signature, 4));
    block[VersionMinorOffset] = char(ProgramVersion::Minor);
    block[VersionMajorOffset] = char(ProgramVersion::Major);
    // Computed after the signature and version are in place, because the sum covers them. The low
    // byte goes first: 0x1234 is stored as 34 12.
    const quint16 crc = computedChecksum(block);
    block[ChecksumOffset] = char(crc & 0xFF);
    block[ChecksumOffset + 1] = char(crc >> 8);
}

QString versionMismatch(QByteArrayView block)
{
    const int minor = block.size() > VersionMinorOffset ? quint8(block[VersionMinorOffset]) : 0;
    const int major = block.size() > VersionMajorOffset ? quint8(block[VersionMajorOffset]) : 0;
    if (major == ProgramVersion::Major && minor == ProgramVersion::Minor)
        return {};
    const QString required =
        QStringLiteral("%1.%2").arg(ProgramVersion::Major).arg(ProgramVersion::Minor);
    const QString loaded = QStringLiteral("%1.%2").arg(major).arg(minor);
    return QStringLiteral("Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия файла:\t") +
           loaded + QStringLiteral("\r\nTребуемая версия файла:\t") + required;
}

} // namespace tk::ConfigBlock
