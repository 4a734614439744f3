#pragma once

#include "link/framereceiver.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace tk {

// The last body received for each stored response code. Each code has a
// buffer of its own that holds any body a frame can carry, so no response can
// change another code's data. A shorter body leaves the older bytes after it,
// as the readers expect.
class DeviceDataArea : public ResponseSink
{
public:
    static constexpr int MaxBody = MaxReceivedPayload - 1;

    void StoreResponse(const std::uint8_t *payload, int length) override;

    // The whole buffer of a code (MaxBody bytes), empty for codes not stored.
    QByteArrayView body(std::uint8_t code) const;
    int lastLength(std::uint8_t code) const;
    // The data bytes of the last chunk of any chunked response (file data,
    // images, profiles, log lines), as its header declares them.
    int chunkDataLength() const { return m_chunkDataLength; }
    // Lets the firmware window forget a version it waits to see change.
    void clearBytes(std::uint8_t code, int offset, int count);

private:
    struct Slot
    {
        std::array<std::uint8_t, MaxBody> bytes{};
        int length = 0;
    };
    static int indexOf(std::uint8_t code);

    int m_chunkDataLength = 0;
    std::array<Slot, 11> m_slots{};
};

} // namespace tk
