#pragma once

#include <QByteArray>

#include <cstdint>

// 1-Wire devices around the terminal: two driver keys and three temperature
// sensors, with real family codes and check bytes.
enum class OneWireDevice
{
    Key1,
    Key2,
    Sensor1,
    Sensor2,
    Sensor3
};

// 8 bytes, least significant (the family code) first.
QByteArray OneWireId(OneWireDevice device);

// The device held to the reader at `time` (the answer to 01 86): each is
// touched for ten seconds in turn.
OneWireDevice DeviceAtReader(std::uint32_t time);
