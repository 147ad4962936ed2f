// The analyser's paths against bare KissFFT: one kiss_fftr and one kiss_fftri of the same size,
// with no window and no polar form. Arguments: the block size, and 0 for blocks back to back or
// 1 for one block per 16 ms (as in the demo: TBB's workers fall asleep between blocks).
// bench/analysis/ratio.py runs them interleaved in one process and prints each path / bare ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <kiss_fftr.h>

#include "Kiss.h"
#include "KissTestAccess.h"

namespace {

constexpr float kLowPass = 0.2f;

std::vector<float> noiseBlock(int size)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> block(static_cast<std::size_t>(size));
    for (float& s : block) {
        s = sample(random);
    }
    return block;
}

// Runs step once per iteration; in the paced mode the 16 ms between blocks is not timed.
template <typename Step>
void run(benchmark::State& state, Step step)
{
    const bool paced = state.range(1) != 0;
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            state.ResumeTiming();
        }
        step();
        benchmark::ClobberMemory();
    }
}

void BareKissFft(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<float> block = noiseBlock(n);
    std::vector<kiss_fft_cpx> spectrum(static_cast<std::size_t>(n / 2 + 1));
    std::vector<float> out(static_cast<std::size_t>(n));
    const std::unique_ptr<void, decltype(&std::free)> forward(kiss_fftr_alloc(n, 0, nullptr, nullptr), &std::free);
    const std::unique_ptr<void, decltype(&std::free)> inverse(kiss_fftr_alloc(n, 1, nullptr, nullptr), &std::free);
    run(state, [&] {
        kiss_fftr(static_cast<kiss_fftr_cfg>(forward.get()), block.data(), spectrum.data());
        kiss_fftri(static_cast<kiss_fftr_cfg>(inverse.get()), spectrum.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    });
}

std::shared_ptr<Kiss> analyser(int n)
{
    auto kiss = Kiss::create(n);
    kiss->setFilter(kLowPass, Kiss::FILTER_LOW_PASS);
    return kiss;
}

// setData + getData: the block comes back as it was set, without a transform.
void KissData(benchmark::State& state)
{
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// + getAmplitude: window, forward transform, band, scaling and polar form.
void KissAmplitude(benchmark::State& state)
{
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getData());
        benchmark::DoNotOptimize(kiss->getAmplitude());
    });
}

// + resynthesis: the band-filtered spectrum back to samples, one forward and one inverse transform.
void KissResynthesis(benchmark::State& state)
{
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        KissTestAccess::markDataStale(*kiss);
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// Everything a block can ask for: amplitudes and the resynthesis.
void KissAmplitudeAndResynthesis(benchmark::State& state)
{
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getAmplitude());
        KissTestAccess::markDataStale(*kiss);
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// Back to back, Google Benchmark picks the iteration count; paced, 60 blocks (about a second).
void backToBack(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"N", "paced"})->Args({2500, 0})->Args({4096, 0})->Args({65536, 0})->Unit(benchmark::kMicrosecond);
}

void paced(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"N", "paced"})->Args({2500, 1})->Args({4096, 1})->Args({65536, 1})->Unit(benchmark::kMicrosecond);
    b->Iterations(60);
}

} // namespace

#define SUNMAZE_ANALYSIS_BENCHMARK(name)        \
    BENCHMARK(name)->Apply(backToBack);         \
    BENCHMARK(name)->Apply(paced)

SUNMAZE_ANALYSIS_BENCHMARK(BareKissFft);
SUNMAZE_ANALYSIS_BENCHMARK(KissData);
SUNMAZE_ANALYSIS_BENCHMARK(KissAmplitude);
SUNMAZE_ANALYSIS_BENCHMARK(KissResynthesis);
SUNMAZE_ANALYSIS_BENCHMARK(KissAmplitudeAndResynthesis);

BENCHMARK_MAIN();
