/*
 * Keeps the latest body of each listed response code in a slot found by searching SlotTable.
 * StoreResponse() fills the slot; body(), lastLength() and clearBytes() reach it through the same
 * indexOf(). Codes outside the table are dropped on storing and read back as empty or 0.
 */
#include "dialogue/devicedataarea.h"

#include "dialogue/responsecodes.h"

#include <algorithm>
#include <cstring>

namespace tk {

namespace {

struct SlotInfo
{
    std::uint8_t code;
    int size;
    int chunkOverhead; // subtracted from the declared length for chunkDataLength(); -1: none
};

// A row's position is also its index in m_slots, so a new row needs another Slot there.
constexpr SlotInfo SlotTable[] = {
    {RespResult, 2, -1},        {RespDeviceInfo, 88, -1}, {RespFileData, 1001, 2},
    {RespModuleInfo, 109, -1},  {RespTelemetry, 113, -1}, {RespOneWireId, 8, -1},
    {RespBalance, 9, -1},       {RespStoredOnly, 4, -1},  {RespImageChunk, 1007, 8},
    {RespProfileData, 1002, 3}, {RespLogLine, 1001, 1},
};

} // namespace

int DeviceDataArea::indexOf(std::uint8_t code)
{
    for (int i = 0; i < int(std::size(SlotTable)); ++i) {
        if (SlotTable[i].code == code)
            return i;
    }
    return -1;
}

void DeviceDataArea::StoreResponse(const std::uint8_t *payload, int length)
{
    if (length < 1)
        return;
    const int i = indexOf(payload[0]);
    if (i < 0)
        return;
    const int bodyLength = std::min(length - 1, MaxBody);
    std::memcpy(m_slots[i].bytes.data(), payload + 1, std::size_t(bodyLength));
    m_slots[i].length = bodyLength;
    // Counts from the whole payload, code byte included: 1002 bytes of file data give 1002 - 2 =
    // 1000.
    if (SlotTable[i].chunkOverhead >= 0)
        m_chunkDataLength = length - SlotTable[i].chunkOverhead;
}

QByteArrayView DeviceDataArea::body(std::uint8_t code) const
{
    const int i = indexOf(code);
    if (i < 0)
        return {};
    // The view points into the slot, so the next response with this code changes what its holder
    // reads.
    return QByteArrayView(m_slots[i].bytes.data(), MaxBody);
}

int DeviceDataArea::lastLength(std::uint8_t code) const
{
    const int i = indexOf(code);
    return i < 0 ? 0 : m_slots[i].length;
}

void DeviceDataArea::clearBytes(std::uint8_t code, int offset, int count)
{
    const int i = indexOf(code);
    if (i < 0 || offset < 0 || count <= 0 || offset >= MaxBody)
        return;
    std::memset(m_slots[i].bytes.data() + offset, 0,
                std::size_t(std::min(count, MaxBody - offset)));
}

} // namespace tk
