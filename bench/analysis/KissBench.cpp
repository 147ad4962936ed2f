// The analyser's paths against bare KissFFT: one kiss_fftr and one kiss_fftri of the same size,
// with no window and no polar form, timed block by block in alternation with each path.
// Arguments: the block size, and 0 for blocks back to back or 1 for one block per 16 ms (as in the
// demo: TBB's workers fall asleep between blocks).
// bench/analysis/ratio.py runs them in one process and prints each path / bare ratio
// (BareKissFft against itself shows what alternation alone gives: 1 up to noise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <kiss_fftr.h>

#include "Kiss.h"
#include "kiss_test_access.h"

namespace {

constexpr float kLowPass = 0.2f;

std::vector<float> noiseBlock(int size) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> block(static_cast<std::size_t>(size));
    for (float& s : block) {
        s = sample(random);
    }
    return block;
}

// Bare KissFFT of one size: both plans made once, no window, no polar form.
class BareTransforms {
  public:
    explicit BareTransforms(int n)
        : mBlock(noiseBlock(n)), mSpectrum(std::size_t(n / 2 + 1)), mOut(std::size_t(n)),
          mForward(kiss_fftr_alloc(n, 0, nullptr, nullptr), &std::free),
          mInverse(kiss_fftr_alloc(n, 1, nullptr, nullptr), &std::free) {}
    void operator()() {
        kiss_fftr(static_cast<kiss_fftr_cfg>(mForward.get()), mBlock.data(), mSpectrum.data());
        kiss_fftri(static_cast<kiss_fftr_cfg>(mInverse.get()), mSpectrum.data(), mOut.data());
        benchmark::DoNotOptimize(mOut.data());
    }

  private:
    std::vector<float> mBlock;
    std::vector<kiss_fft_cpx> mSpectrum;
    std::vector<float> mOut;
    std::unique_ptr<void, decltype(&std::free)> mForward;
    std::unique_ptr<void, decltype(&std::free)> mInverse;
};

using Clock = std::chrono::steady_clock;

// Times one block of step; in the paced mode the block starts after 16 ms of idling, long enough
// for TBB's workers to stop spinning and block, and the sleep is not timed.
template <typename Step>
double timedBlock(bool paced, Step& step) {
    if (paced) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const Clock::time_point start = Clock::now();
    step();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double medianMicroseconds(std::vector<double>& seconds) {
    const auto middle = seconds.begin() + std::ptrdiff_t(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle * 1e6;
}

// Each iteration times one block of the path and one block of bare KissFFT of the same size, one
// right after the other, so that both see the same load of a shared machine; the reported time is
// the path's. The counters are the median blocks of both (a preempted block does not move them)
// and their ratio, which bench/analysis/ratio.py reads.
template <typename Step>
void run(benchmark::State& state, Step step) {
    const bool paced = state.range(1) != 0;
    BareTransforms bare(int(state.range(0)));
    std::vector<double> pathSeconds;
    std::vector<double> bareSeconds;
    pathSeconds.reserve(std::size_t(state.max_iterations));
    bareSeconds.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const double path = timedBlock(paced, step);
        bareSeconds.push_back(timedBlock(paced, bare));
        pathSeconds.push_back(path);
        state.SetIterationTime(path);
    }
    if (!pathSeconds.empty()) {
        const double pathMedian = medianMicroseconds(pathSeconds);
        const double bareMedian = medianMicroseconds(bareSeconds);
        state.counters["path_median_us"] = pathMedian;
        state.counters["bare_median_us"] = bareMedian;
        state.counters["ratio"] = pathMedian / bareMedian;
    }
}

void BareKissFft(benchmark::State& state) {
    BareTransforms bare(int(state.range(0)));
    run(state, [&] { bare(); });
}

std::shared_ptr<Kiss> analyser(int n) {
    auto kiss = Kiss::create(n);
    kiss->setFilter(kLowPass, Kiss::FILTER_LOW_PASS);
    return kiss;
}

// setData + getData: the block comes back as it was set, without a transform.
void KissData(benchmark::State& state) {
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// + getAmplitude: window, forward transform, band, scaling and polar form.
void KissAmplitude(benchmark::State& state) {
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getData());
        benchmark::DoNotOptimize(kiss->getAmplitude());
    });
}

// + resynthesis: the band-filtered spectrum back to samples, one forward and one inverse transform.
void KissResynthesis(benchmark::State& state) {
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        KissTestAccess::markDataStale(*kiss);
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// Everything a block can ask for: amplitudes and the resynthesis.
void KissAmplitudeAndResynthesis(benchmark::State& state) {
    const std::vector<float> block = noiseBlock(int(state.range(0)));
    const auto kiss = analyser(int(state.range(0)));
    run(state, [&] {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getAmplitude());
        KissTestAccess::markDataStale(*kiss);
        benchmark::DoNotOptimize(kiss->getData());
    });
}

// A fixed number of blocks: the iteration count cannot follow the path's time alone, since each
// iteration also runs the bare transforms. Back to back 1,000 blocks of each, paced 60 (about 2 s).
void backToBack(benchmark::internal::Benchmark* b) {
    b->ArgNames({"N", "paced"})->Args({2500, 0})->Args({4096, 0})->Args({65536, 0});
    b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);
}

void paced(benchmark::internal::Benchmark* b) {
    b->ArgNames({"N", "paced"})->Args({2500, 1})->Args({4096, 1})->Args({65536, 1});
    b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60);
}

} // namespace

#define SUNMAZE_ANALYSIS_BENCHMARK(name)                                                                               \
    BENCHMARK(name)->Apply(backToBack);                                                                                \
    BENCHMARK(name)->Apply(paced)

SUNMAZE_ANALYSIS_BENCHMARK(BareKissFft);
SUNMAZE_ANALYSIS_BENCHMARK(KissData);
SUNMAZE_ANALYSIS_BENCHMARK(KissAmplitude);
SUNMAZE_ANALYSIS_BENCHMARK(KissResynthesis);
SUNMAZE_ANALYSIS_BENCHMARK(KissAmplitudeAndResynthesis);

BENCHMARK_MAIN();
