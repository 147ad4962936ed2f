// Cost of one analysed block (setData + getAmplitude) next to the same arithmetic done by hand
// with serial loops around one bare KissFFT call, at N = 2500.
// Argument: the most threads TBB may use (0 = as many as the machine has).
// bench/analysis/ratio.py runs the two interleaved and prints KissBlock / BareKissFft per argument.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <kiss_fftr.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "Kiss.h"
#include "ppl.h"

namespace {

constexpr int kBlockSize = 2500;
constexpr int kBins = kBlockSize / 2 + 1;
constexpr float kLowPass = 0.2f;

std::vector<float> noiseBlock()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> block(static_cast<std::size_t>(kBlockSize));
    for (float& s : block) {
        s = sample(random);
    }
    return block;
}

std::optional<tbb::global_control> limitThreads(const benchmark::State& state)
{
    if (state.range(0) > 0) {
        return std::optional<tbb::global_control>(std::in_place, tbb::global_control::max_allowed_parallelism,
                                                  std::size_t(state.range(0)));
    }
    return std::nullopt;
}

void KissBlock(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    const std::vector<float> block = noiseBlock();
    auto kiss = Kiss::create(kBlockSize);
    kiss->setFilter(kLowPass, Kiss::FILTER_LOW_PASS);
    for (auto _ : state) {
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getAmplitude());
        benchmark::ClobberMemory();
    }
}

// The same steps as the analyser, written as plain serial loops.
class BareAnalyser {
public:
    BareAnalyser()
    {
        for (int i = 0; i < kBlockSize; ++i) {
            const float angle = float(double(i) * double(3.14159265f) / double(kBlockSize - 1));
            mWindow[i] = float(std::sin(double(angle)));
            mWindowSum += mWindow[i];
        }
    }
    ~BareAnalyser() { std::free(mForward); }
    BareAnalyser(const BareAnalyser&) = delete;
    BareAnalyser& operator=(const BareAnalyser&) = delete;

    const float* amplitudes(const float* block)
    {
        std::copy(block, block + kBlockSize, mTimeData.begin());
        for (int i = 0; i < kBlockSize; ++i) {
            mWindowed[i] = mTimeData[i] * mWindow[i];
        }
        kiss_fftr(mForward, mWindowed.data(), mSpectrum.data());
        for (int i = 0; i < kBins; ++i) {
            const bool inside = double(kBins) * 0.0 <= double(i) && double(i) <= double(kBins) * double(kLowPass);
            mReal[i] = inside ? mSpectrum[i].r : 0.0f;
            mImag[i] = inside ? mSpectrum[i].i : 0.0f;
        }
        const float normalizer = float(2.0 / double(mWindowSum));
        for (int i = 0; i < kBins; ++i) {
            mReal[i] = mReal[i] * normalizer;
            mImag[i] = mImag[i] * normalizer;
        }
        for (int i = 0; i < kBins; ++i) {
            const float re2 = float(std::pow(double(mReal[i]), 2.0));
            const float im2 = float(std::pow(double(mImag[i]), 2.0));
            mAmplitudes[i] = float(std::sqrt(double(re2 + im2)));
            mPhases[i] = float(std::atan2(double(mImag[i]), double(mReal[i])));
        }
        return mAmplitudes.data();
    }

private:
    std::vector<float> mWindow = std::vector<float>(kBlockSize), mTimeData = std::vector<float>(kBlockSize),
                       mWindowed = std::vector<float>(kBlockSize);
    std::vector<float> mReal = std::vector<float>(kBins), mImag = std::vector<float>(kBins),
                       mAmplitudes = std::vector<float>(kBins), mPhases = std::vector<float>(kBins);
    std::vector<kiss_fft_cpx> mSpectrum = std::vector<kiss_fft_cpx>(kBins);
    float mWindowSum = 0.0f;
    kiss_fftr_cfg mForward = kiss_fftr_alloc(kBlockSize, 0, nullptr, nullptr);
};

void BareKissFft(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    const std::vector<float> block = noiseBlock();
    BareAnalyser bare;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare.amplitudes(block.data()));
        benchmark::ClobberMemory();
    }
}

// One window-product loop of 2,500 indices, by each way of running it.
struct ProductArrays {
    std::vector<float> a = noiseBlock(), b = noiseBlock(), out = std::vector<float>(kBlockSize);
};

void ProductSerial(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    ProductArrays p;
    for (auto _ : state) {
        for (int i = 0; i < kBlockSize; ++i) {
            p.out[i] = p.a[i] * p.b[i];
        }
        benchmark::ClobberMemory();
    }
}

void ProductParallelFor(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    ProductArrays p;
    for (auto _ : state) {
        Concurrency::parallel_for(0, kBlockSize, 1, [&](int i) { p.out[i] = p.a[i] * p.b[i]; });
        benchmark::ClobberMemory();
    }
}

void ProductTbbStatic(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    ProductArrays p;
    for (auto _ : state) {
        tbb::parallel_for(0, kBlockSize, [&](int i) { p.out[i] = p.a[i] * p.b[i]; }, tbb::static_partitioner());
        benchmark::ClobberMemory();
    }
}

void ProductTbbGrain256(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    ProductArrays p;
    for (auto _ : state) {
        tbb::parallel_for(tbb::blocked_range<int>(0, kBlockSize, 256), [&](const tbb::blocked_range<int>& r) {
            for (int i = r.begin(); i != r.end(); ++i) {
                p.out[i] = p.a[i] * p.b[i];
            }
        });
        benchmark::ClobberMemory();
    }
}

// As in the demo: one block per 60 Hz frame, so TBB's workers have gone to sleep in between.
void KissBlockOncePerFrame(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    const std::vector<float> block = noiseBlock();
    auto kiss = Kiss::create(kBlockSize);
    kiss->setFilter(kLowPass, Kiss::FILTER_LOW_PASS);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
        kiss->setData(block.data());
        benchmark::DoNotOptimize(kiss->getAmplitude());
    }
}

void BareKissFftOncePerFrame(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    const std::vector<float> block = noiseBlock();
    BareAnalyser bare;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
        benchmark::DoNotOptimize(bare.amplitudes(block.data()));
        benchmark::ClobberMemory();
    }
}

void ProductTbbStaticOncePerFrame(benchmark::State& state)
{
    const auto limit = limitThreads(state);
    ProductArrays p;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
        tbb::parallel_for(0, kBlockSize, [&](int i) { p.out[i] = p.a[i] * p.b[i]; }, tbb::static_partitioner());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(KissBlock)->Arg(0)->Arg(2);
BENCHMARK(BareKissFft)->Arg(0)->Arg(2);
BENCHMARK(ProductSerial)->Arg(0);
BENCHMARK(ProductParallelFor)->Arg(0)->Arg(2);
BENCHMARK(ProductTbbStatic)->Arg(0)->Arg(2);
BENCHMARK(ProductTbbGrain256)->Arg(0)->Arg(2);
BENCHMARK(KissBlockOncePerFrame)->Arg(0)->Iterations(60);
BENCHMARK(BareKissFftOncePerFrame)->Arg(0)->Iterations(60);
BENCHMARK(ProductTbbStaticOncePerFrame)->Arg(0)->Iterations(60);

BENCHMARK_MAIN();
