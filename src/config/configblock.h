#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tk {

// The terminal's whole configuration: 2016 bytes, little-endian, with the
// signature, the version bytes and a CRC-16 of bytes 0..2013 at 2014.
namespace ConfigBlock {

inline constexpr int Size = 2016;
inline constexpr int ChecksumOffset = 2014;
inline constexpr int VersionMinorOffset = 4;
inline constexpr int VersionMajorOffset = 5;
inline constexpr char Signature[5] = "GFC$";

bool hasSignature(QByteArrayView block);
quint16 storedChecksum(QByteArrayView block);
quint16 computedChecksum(QByteArrayView block);
bool checksumMatches(QByteArrayView block);
// Writes the signature, the program's version bytes and the check value.
void seal(QByteArray &block);

// Empty when the block's version bytes are the program's; otherwise the
// message that names the loaded and the required version.
QString versionMismatch(QByteArrayView block);

} // namespace ConfigBlock

} // namespace tk
