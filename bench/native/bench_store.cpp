// Single-byte insert and remove at offset 0 of a 256 MiB store, against a
// bare memmove of the same size measured in the same run.
//   build/native/bench_store [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "document/ByteStore.h"

namespace {

constexpr uint32_t kSize = 256u << 20;

void BM_Memmove(benchmark::State& state) {
    auto* block = static_cast<uint8_t*>(std::malloc(kSize + 1));
    std::memset(block, 0x5A, kSize + 1);
    for (auto _ : state) {
        std::memmove(block + 1, block, kSize);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
    std::free(block);
}

void BM_InsertRemove(benchmark::State& state) {
    CByteStore store;
    store.create(kSize + 1);
    store.overwriteFilled(0, kSize + 1, [](uint8_t* at) {
        std::memset(at, 0x5A, kSize + 1);
        return true;
    });
    bool insert = true;
    for (auto _ : state) {
        // Alternate so the store keeps its size; each iteration is one edit.
        if (insert) store.insertByte(0, 0x41);
        else store.remove(0, 1);
        insert = !insert;
        benchmark::ClobberMemory();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_Memmove)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_InsertRemove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = reporter.times["BM_Memmove"];
    double edit = reporter.times["BM_InsertRemove"];
    if (base > 0) std::printf("one-byte insert/remove vs memmove of 256 MiB: %.2f x\n", edit / base);
    return 0;
}
