// Encoding and decoding a whole configuration block through the model.
#include "config/configcodec.h"
#include "config/configmodel.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EncodeConfigBlock(benchmark::State &state)
{
    tk::ConfigModel model;
    QByteArray block;
    for (auto _ : state) {
        tk::EncodeConfigBlock(model, block);
        benchmark::DoNotOptimize(block.data());
    }
}

void BM_DecodeConfigBlock(benchmark::State &state)
{
    tk::ConfigModel source;
    QByteArray block;
    tk::EncodeConfigBlock(source, block);
    tk::ConfigModel model;
    for (auto _ : state) {
        tk::DecodeConfigBlock(model, block);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_EncodeConfigBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeConfigBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
