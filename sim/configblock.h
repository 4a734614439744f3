#pragma once

#include <QByteArray>

#include <cstdint>

inline constexpr int ConfigBlockSize = 2016;
inline constexpr int ConfigCheckOffset = 2014;

// The block a simulated terminal starts with: signature, version 2.2, every
// field as a configured terminal holds it, and a correct check value.
QByteArray DefaultConfigBlock();

// Sets the check value at 2014 from bytes 0..2013.
void SealConfigBlock(QByteArray &block);

// The terminal's verdict on a written block, as a result code of response
// 128: 0 taken, 5 another configuration version, 1 anything else wrong.
std::uint8_t ConfigBlockVerdict(const QByteArray &block);
