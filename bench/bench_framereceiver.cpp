// FeedByte and FeedBytes over a stream of valid 1000-byte frames, against a
// bare table CRC over the same bytes: the floor of any receiver that checks
// every byte.
#include "link/crc16.h"
#include "link/framereceiver.h"
#include "link/sendframe.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// Builds 256 encoded frames back to back on the first call and keeps them, so the three benchmarks
// run over the same bytes and their byte rates can be compared.
const QByteArray &frameStream()
{
    static const QByteArray stream = [] {
        QByteArray all;
        tk::FrameBuffer frame;
        for (int f = 0; f < 256; ++f) {
            QByteArray payload(1000, '\0');
            payload[0] = char(0x82);
            // Varies the payload by position and by frame, so no frame is a run of one value: byte
            // 1 of frame 1 is 131 + 17 = 148, or 0x94.
            for (int i = 1; i < payload.size(); ++i)
                payload[i] = char((i * 131 + f * 17) & 0xFF);
            const int n = tk::EncodeFrame(payload, frame);
            // The buffer is reused for each frame, so only the n bytes just written are taken.
            all.append(reinterpret_cast<const char *>(frame.data()), n);
        }
        return all;
    }();
    return stream;
}

// Counts the responses handed over and ignores their bytes, which keeps the sink's own cost out of
// the timing.
struct CountingSink : tk::ResponseSink
{
    std::int64_t frames = 0;
    void StoreResponse(const std::uint8_t *, int) override { ++frames; }
};

void BM_FeedByte(benchmark::State &state)
{
    const QByteArray &stream = frameStream();
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(stream.constData());
    CountingSink sink;
    // One receiver serves all iterations, so sink.frames adds up over the whole run.
    tk::FrameReceiver receiver(&sink);
    for (auto _ : state) {
        unsigned codes = 0;
        for (qsizetype i = 0; i < stream.size(); ++i)
            codes += receiver.FeedByte(bytes[i]);
        benchmark::DoNotOptimize(codes);
    }
    // A receiver that dropped frames would look fast, so the count is checked: 10 iterations must
    // give 2560 frames.
    if (sink.frames != std::int64_t(state.iterations()) * 256)
        state.SkipWithError("frames were lost");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * stream.size());
}

// As the terminal feeds it: whole batches, a frame's code at a time.
void BM_FeedBytes(benchmark::State &state)
{
    const QByteArray &stream = frameStream();
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(stream.constData());
    const auto size = std::size_t(stream.size());
    CountingSink sink;
    tk::FrameReceiver receiver(&sink);
    for (auto _ : state) {
        unsigned codes = 0;
        for (std::size_t at = 0; at < size;) {
            // Cleared for each call, so a call that reports no code adds nothing to the sum.
            std::uint8_t code = 0;
            // The call returns how many bytes it took, and the next one goes on from there. The
            // loop ends only if each call takes at least one byte.
            at += receiver.FeedBytes(bytes + at, size - at, &code);
            codes += code;
        }
        benchmark::DoNotOptimize(codes);
    }
    if (sink.frames != std::int64_t(state.iterations()) * 256)
        state.SkipWithError("frames were lost");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * stream.size());
}

// Runs one CRC over the whole stream, with no frame bounds and no comparison at the end.
void BM_BareCrcLoop(benchmark::State &state)
{
    const QByteArray &stream = frameStream();
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(stream.constData());
    for (auto _ : state) {
        std::uint16_t crc = 0xFFFF;
        for (qsizetype i = 0; i < stream.size(); ++i)
            crc = static_cast<std::uint16_t>((crc << 8) ^ tk::CrcTable[(crc >> 8) ^ bytes[i]]);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * stream.size());
}

} // namespace

BENCHMARK(BM_FeedByte);
BENCHMARK(BM_FeedBytes);
BENCHMARK(BM_BareCrcLoop);
BENCHMARK_MAIN();
