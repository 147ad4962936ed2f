// Concurrency::parallel_for: the concurrency runtime's loop over an index range, run by oneTBB.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

namespace Concurrency {

// Below this many iterations a loop runs on the calling thread. Handing work to oneTBB costs
// 4-6 us when its workers are awake and 50-80 us when they sleep, as they do between 60 Hz frames
// and during any serial step longer than their spin. The analyser's loops (blocks of up to 65,536
// samples) are vectorised products taking less than that, or the polar form of up to 32,769 bins,
// which bench/analysis measured no faster shared out over 2 or 8 cores than on the calling thread
// (README, Benchmarks).
inline constexpr std::uint64_t kSerialIterations = 65536;

// Iterations handed to a worker at once when a loop does fan out.
inline constexpr std::uint64_t kGrainIterations = 1024;

namespace detail {

// Index arithmetic is done modulo 2^64, so that no range near the limits of Index overflows.
template <std::integral Index>
std::uint64_t iterationCount(Index first, Index last, Index step) {
    if (!(first < last)) {
        return 0;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
    const auto stride = static_cast<std::uint64_t>(step);
    return span / stride + (span % stride != 0 ? 1 : 0);
}

template <std::integral Index>
Index indexAt(Index first, Index step, std::uint64_t k) {
    return static_cast<Index>(static_cast<std::uint64_t>(first) + k * static_cast<std::uint64_t>(step));
}

// Runs iterations [begin, end) of the loop on this thread. With a step of 1 the index itself
// counts, so that the compiler sees consecutive indices and can vectorise the body.
template <std::integral Index, typename Function>
void runIterations(Index first, Index step, std::uint64_t begin, std::uint64_t end, const Function& func) {
    if (step == Index(1)) {
        const Index stop = indexAt(first, step, end);
        for (Index i = indexAt(first, step, begin); i != stop; ++i) {
            func(i);
        }
        return;
    }
    for (std::uint64_t k = begin; k != end; ++k) {
        func(indexAt(first, step, k));
    }
}

} // namespace detail

// Runs func(i) for i = first, first + step, ... while i < last, and returns when every iteration
// has run. Iterations may run in any order and on several threads; an exception thrown by one of
// them is passed on to the caller. A step below 1 throws std::invalid_argument, as the runtime does.
template <std::integral Index, typename Function>
void parallel_for(Index first, Index last, Index step, const Function& func) {
    if (step < Index(1)) {
        throw std::invalid_argument("parallel_for: step must be positive");
    }
    const std::uint64_t count = detail::iterationCount(first, last, step);
    if (count <= kSerialIterations) {
        detail::runIterations(first, step, 0, count, func);
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<std::uint64_t>(0, count, kGrainIterations),
        [&](const tbb::blocked_range<std::uint64_t>& range) {
            detail::runIterations(first, step, range.begin(), range.end(), func);
        },
        tbb::simple_partitioner());
}

template <std::integral Index, typename Function>
void parallel_for(Index first, Index last, const Function& func) {
    parallel_for(first, last, Index(1), func);
}

} // namespace Concurrency
