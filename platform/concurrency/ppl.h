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

// Below this many iterations a loop runs on the calling thread. Handing work to TBB costs
// 4-6 us when its workers are awake and 50-80 us when they sleep (as they do between 60 Hz
// frames), which is more than a few thousand cheap iterations cost on one core.
inline constexpr std::uint64_t kSerialIterations = 4096;

// Iterations handed to a worker at once when a loop does fan out.
inline constexpr std::uint64_t kGrainIterations = 1024;

namespace detail {

// Index arithmetic is done modulo 2^64, so that no range near the limits of Index overflows.
template <std::integral Index>
std::uint64_t iterationCount(Index first, Index last, Index step)
{
    if (!(first < last)) {
        return 0;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
    const auto stride = static_cast<std::uint64_t>(step);
    return span / stride + (span % stride != 0 ? 1 : 0);
}

template <std::integral Index>
Index indexAt(Index first, Index step, std::uint64_t k)
{
    return static_cast<Index>(static_cast<std::uint64_t>(first) + k * static_cast<std::uint64_t>(step));
}

} // namespace detail

// Runs func(i) for i = first, first + step, ... while i < last, and returns when every iteration
// has run. Iterations may run in any order and on several threads; an exception thrown by one of
// them is passed on to the caller. A step below 1 throws std::invalid_argument, as the runtime does.
template <std::integral Index, typename Function>
void parallel_for(Index first, Index last, Index step, const Function& func)
{
    if (step < Index(1)) {
        throw std::invalid_argument("parallel_for: step must be positive");
    }
    const std::uint64_t count = detail::iterationCount(first, last, step);
    if (count <= kSerialIterations) {
        for (std::uint64_t k = 0; k < count; ++k) {
            func(detail::indexAt(first, step, k));
        }
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<std::uint64_t>(0, count, kGrainIterations),
        [&](const tbb::blocked_range<std::uint64_t>& range) {
            for (std::uint64_t k = range.begin(); k != range.end(); ++k) {
                func(detail::indexAt(first, step, k));
            }
        },
        tbb::simple_partitioner());
}

template <std::integral Index, typename Function>
void parallel_for(Index first, Index last, const Function& func)
{
    parallel_for(first, last, Index(1), func);
}

} // namespace Concurrency
