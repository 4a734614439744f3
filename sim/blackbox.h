#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

struct StoredData;

inline constexpr std::uint32_t BlackBoxRecordSeconds = 30;
inline constexpr int BlackBoxRecordSize = 32;

// One track record: time, position, speed, course, altitude, satellites,
// state flags, voltages, inputs, outputs, fuel, acceleration, and a CRC-16
// of the 30 bytes before it.
QByteArray BlackBoxRecord(std::uint32_t time);

// The data of every chunk that answers a black-box request for [start, end]
// (both zero: everything stored), in order. Each hour of records is cut into
// 1000-byte chunks and ends with a shorter one (empty if need be), and an
// empty chunk closes the answer: so a range of H hours gives about H + 2
// short chunks, the count the download window measures its progress by.
QList<QByteArray> BlackBoxChunks(const StoredData &stored, std::uint32_t now, std::uint32_t start,
                                 std::uint32_t end);

// Makes the records held now, so that the first download too runs at the
// speed of the line rather than of their making.
void PrepareBlackBox(const StoredData &stored, std::uint32_t now);
