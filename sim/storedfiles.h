#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

struct StoredData;

// When the camera took its pictures and when the accelerometer recorded an
// event, since the records began.
QList<std::uint32_t> PictureTimes(const StoredData &stored, std::uint32_t now);
QList<std::uint32_t> EventTimes(const StoredData &stored, std::uint32_t now);

enum class ProfileKind : std::uint8_t
{
    Acceleration = 1,
    Trajectory = 2,
    Raw = 3
};

// The file the terminal keeps for one event of that kind.
QByteArray ProfileFile(ProfileKind kind, std::uint32_t eventTime);

// The terminal's error journal: Windows-1251 lines, CR LF, oldest first.
QByteArray ErrorJournal(const StoredData &stored, std::uint32_t now);
