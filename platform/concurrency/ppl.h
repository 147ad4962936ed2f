// Concurrency::parallel_for: the concurrency runtime's loop over an index range, run by oneTBB.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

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

// Shares iterations [0, count) out over oneTBB's workers and the calling thread, about
// kGrainIterations at a time, calling share(context, begin, end) for each piece; returns when all
// have run, and passes an exception of one of them on. Built apart (ppl.cpp), so that oneTBB's
// headers are compiled once; in ThreadSanitizer builds without instrumentation, like oneTBB's
// library, whose uninstrumented hand-offs would otherwise make TBB's own bookkeeping look racy.
void runShared(std::uint64_t count, void (*share)(const void* context, std::uint64_t begin, std::uint64_t end),
               const void* context);

// The hand-offs of a share to a worker and of its end back to the caller happen inside oneTBB,
// unseen by ThreadSanitizer. Stated here: what the caller wrote before the loop comes before every
// share, and every share before what the caller does after it. Shares stay unordered among
// themselves, so a race between iterations on different threads is still reported. Without
// ThreadSanitizer these do nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void handOver(const void* token) { __tsan_release(const_cast<void*>(token)); }
inline void takeOver(const void* token) { __tsan_acquire(const_cast<void*>(token)); }
#else
inline void handOver(const void*) {}
inline void takeOver(const void*) {}
#endif

// The same at the end of a scope, however it ends: an exception thrown by an iteration is made on
// one thread and caught on the caller's.
struct HandOverAtExit {
    const void* token;
    ~HandOverAtExit() { handOver(token); }
};
struct TakeOverAtExit {
    const void* token;
    ~TakeOverAtExit() { takeOver(token); }
};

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
    struct Loop {
        Index first;
        Index step;
        const Function& func;
        char start;
        char finish;
    } loop {first, step, func, 0, 0};
    detail::handOver(&loop.start);
    const detail::TakeOverAtExit finished {&loop.finish};
    detail::runShared(
        count,
        [](const void* context, std::uint64_t begin, std::uint64_t end) {
            const Loop& l = *static_cast<const Loop*>(context);
            detail::takeOver(&l.start);
            const detail::HandOverAtExit done {&l.finish};
            detail::runIterations(l.first, l.step, begin, end, l.func);
        },
        &loop);
}

template <std::integral Index, typename Function>
void parallel_for(Index first, Index last, const Function& func) {
    parallel_for(first, last, Index(1), func);
}

} // namespace Concurrency
