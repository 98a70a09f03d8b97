// Every text value that the row writers store passes through GBKToUTF8, so
// its cost per value matters for bulk inserts.
#include "CVNCommonTools/StringHelper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_GBKToUTF8(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) {
        text += (i % 2 == 0) ? "\xD6\xD0" : "ab";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CorvaneSpace::StringHelper::GBKToUTF8(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GBKToUTF8)->Arg(8)->Arg(256)->Arg(8192);

void BM_DoubleTostring(benchmark::State& state) {
    double value = 0.333333333333333;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CorvaneSpace::StringHelper::doubleTostring(value));
        value += 1.0;
    }
}
BENCHMARK(BM_DoubleTostring);

}  // namespace
