#pragma once

#include <QByteArray>

#include <cstdint>

// A JPEG frame of the dashboard camera taken at `time`: the road ahead as it
// looked then (daylight by the Moscow clock, the car's speed and course),
// with the date, time and speed stamped on it.
QByteArray CameraPicture(std::uint32_t time);
