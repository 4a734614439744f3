#include "config/fieldtable.h"

namespace tk {

std::span<const FieldRow> GeneralFields();

// Stretches whose rows are not laid out yet stay zero in the block.
std::span<const Stretch> ConfigStretches()
{
    static const Stretch stretches[] = {
        {"header, reporting, vehicle, limits, accelerometer", 0, 96, GeneralFields()},
        {"GPRS, server, operator lists, voice, SMS", 97, 563, {}},
        {"GNSS", 564, 732, {}},
        {"operating modes and emergency call", 733, 982, {}},
        {"geozones and control points", 983, 1677, {}},
        {"inputs, outputs, CAN, sensors, 1-Wire, security", 1678, 2013, {}},
    };
    return stretches;
}

} // namespace tk
