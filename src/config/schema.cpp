/*
 * Gathers the eight stretches into one schema, built on the first call and shared by later
 * callers.
 */
#include "config/stretchtables.h"

namespace tk {

const ConfigSchema &ProductSchema()
{
    static const Stretch stretches[] = {
        GeneralStretch, GsmStretch,       GnssStretch, EraStretch,
        GeozoneStretch, CanFilterStretch, IoStretch,   SerialStretch,
    };
    static const ConfigSchema schema{stretches};
    return schema;
}

} // namespace tk
