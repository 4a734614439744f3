// Feeds arbitrary bytes to the receiver and checks what it may never do:
// deliver a payload that is not a whole, correctly checked frame of the input,
// let a position leave its buffer, or find other frames in batches than byte
// by byte.
#include "link/crc16.h"
#include "link/framereceiver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct CheckingSink : tk::ResponseSink
{
    std::string_view input;
    std::vector<std::vector<std::uint8_t>> delivered;

    void StoreResponse(const std::uint8_t *payload, int length) override
    {
        delivered.emplace_back(payload, payload + length);
        if (length < 1 || length > tk::MaxReceivedPayload)
            std::abort();
        const std::uint16_t crc = tk::Crc16(payload, std::size_t(length));
        std::vector<char> frame = {char(0xB5), char(0x5B),          char(0xA5),
                                   char(0x5A), char(length & 0xFF), char(length >> 8)};
        frame.insert(frame.end(), payload, payload + length);
        frame.push_back(char(crc & 0xFF));
        frame.push_back(char(crc >> 8));
        if (input.find(std::string_view(frame.data(), frame.size())) == std::string_view::npos)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckingSink sink;
    sink.input = std::string_view(reinterpret_cast<const char *>(data), size);
    tk::FrameReceiver receiver(&sink);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t code = receiver.FeedByte(data[i]);
        (void)code;
        if (!receiver.invariantsHold())
            std::abort();
    }

    // In batches whose sizes the input's own bytes choose, the same frames.
    CheckingSink batchSink;
    batchSink.input = sink.input;
    tk::FrameReceiver batches(&batchSink);
    for (std::size_t at = 0; at < size;) {
        const std::size_t batch = std::min<std::size_t>(size - at, 1 + data[at] % 97);
        std::uint8_t code = 0;
        const std::size_t taken = batches.FeedBytes(data + at, batch, &code);
        if (taken == 0 || taken > batch || (code == 0 && taken != batch) ||
            !batches.invariantsHold())
            std::abort();
        at += taken;
    }
    if (batchSink.delivered != sink.delivered)
        std::abort();
    return 0;
}
