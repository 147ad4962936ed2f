// parallel_for: every index of the range exactly once, steps, limits, errors, calling thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "ppl.h"

namespace {

struct RangeCase {
    std::int64_t first;
    std::int64_t last;
    std::int64_t step;
    std::vector<std::int64_t> expected; // empty with `count` set: first, first + step, ... count of them
    std::uint64_t count = 0;
};

std::vector<std::int64_t> expectedIndices(const RangeCase& c) {
    if (c.count == 0) {
        return c.expected;
    }
    std::vector<std::int64_t> indices;
    for (std::uint64_t k = 0; k < c.count; ++k) {
        indices.push_back(c.first + std::int64_t(k) * c.step);
    }
    return indices;
}

// Runs the loop with Index and checks that it visited exactly the expected indices, once each.
template <typename Index>
void expectVisits(const RangeCase& c) {
    const std::vector<std::int64_t> expected = expectedIndices(c);
    auto visits = std::make_unique<std::atomic<int>[]>(expected.size());
    std::atomic<int> strays {0};
    Concurrency::parallel_for(Index(c.first), Index(c.last), Index(c.step), [&](Index i) {
        static_assert(std::is_same_v<decltype(i), Index>);
        const std::int64_t offset = std::int64_t(i) - c.first;
        if (offset < 0 || offset % c.step != 0 || std::uint64_t(offset / c.step) >= expected.size()) {
            strays.fetch_add(1);
            return;
        }
        visits[std::size_t(offset / c.step)].fetch_add(1);
    });
    EXPECT_EQ(strays.load(), 0);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(visits[k].load(), 1) << "index " << expected[k];
    }
}

void PrintTo(const RangeCase& c, std::ostream* out) { *out << "[" << c.first << ", " << c.last << ") step " << c.step; }

class ConcurrencyParallelForRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ConcurrencyParallelForRange, VisitsEveryIndexOnce) {
    const RangeCase& c = GetParam();
    if (c.first >= INT_MIN && c.last <= INT_MAX) {
        expectVisits<int>(c);
    }
    expectVisits<std::int64_t>(c);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ConcurrencyParallelForRange,
                         testing::Values(RangeCase {0, 10, 1, {}, 10}, RangeCase {0, 10, 3, {0, 3, 6, 9}},
                                         RangeCase {0, 9, 3, {0, 3, 6}}, RangeCase {5, 5, 1, {}},
                                         RangeCase {7, 3, 1, {}}, RangeCase {-5, 5, 4, {-5, -1, 3}},
                                         RangeCase {0, 1, 1, {0}}, RangeCase {0, 1, 1000, {0}},
                                         RangeCase {INT_MAX - 5, INT_MAX, 2, {INT_MAX - 5, INT_MAX - 3, INT_MAX - 1}},
                                         RangeCase {INT_MIN, INT_MIN + 3, 1, {INT_MIN, INT_MIN + 1, INT_MIN + 2}},
                                         RangeCase {INT_MIN, INT_MAX, INT_MAX, {INT_MIN, -1, INT_MAX - 1}},
                                         // Long enough to be shared out among the workers.
                                         RangeCase {0, 200000, 1, {}, 200000},
                                         RangeCase {-100000, 100001, 7, {}, 28572},
                                         RangeCase {INT64_MAX - 300000, INT64_MAX, 3, {}, 100000}));

TEST(ConcurrencyParallelFor, UnsignedIndices) {
    std::vector<std::size_t> seen;
    std::mutex lock;
    Concurrency::parallel_for(std::size_t(2), std::size_t(11), std::size_t(4), [&](std::size_t i) {
        std::lock_guard<std::mutex> hold(lock);
        seen.push_back(i);
    });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::size_t> {2, 6, 10}));
}

TEST(ConcurrencyParallelFor, StepBelowOneThrowsAndRunsNothing) {
    for (int step : {0, -1, INT_MIN}) {
        int runs = 0;
        EXPECT_THROW(Concurrency::parallel_for(0, 10, step, [&](int) { ++runs; }), std::invalid_argument) << step;
        EXPECT_EQ(runs, 0) << step;
    }
}

TEST(ConcurrencyParallelFor, OneIndexRunsOnTheCallingThread) {
    std::thread::id ranOn;
    Concurrency::parallel_for(41, 42, 1, [&](int) { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ConcurrencyParallelFor, ExceptionOfAnIterationReachesTheCaller) {
    for (int size : {10, 1000000}) {
        EXPECT_THROW(Concurrency::parallel_for(0, size, 1,
                                               [&](int i) {
                                                   if (i == size / 2) {
                                                       throw std::runtime_error("iteration failed");
                                                   }
                                               }),
                     std::runtime_error)
            << size;
    }
}

TEST(ConcurrencyParallelFor, TwoArgumentFormStepsByOne) {
    std::atomic<long long> sum {0};
    Concurrency::parallel_for(1, 100001, [&](int i) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 100000LL * 100001LL / 2);
}

// Plain memory written by the caller before a loop that fans out is read by its iterations, each
// writes its own entry, and the caller reads them all after it: nothing to report in a
// ThreadSanitizer build, and every value where it belongs in any build.
TEST(ConcurrencyParallelFor, PlainWritesBeforeInAndAfterAFannedOutLoopAreOrdered) {
    const int size = 1 << 18;
    std::vector<int> input(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        input[std::size_t(i)] = 3 * i;
    }
    std::vector<int> output(std::size_t(size), -1);
    Concurrency::parallel_for(0, size, [&](int i) { output[std::size_t(i)] = input[std::size_t(i)] + 1; });
    for (int i = 0; i < size; ++i) {
        ASSERT_EQ(output[std::size_t(i)], 3 * i + 1) << i;
    }
}

#if defined(__SANITIZE_THREAD__)
// Loops that fan out until an iteration has run on a thread other than the caller's, every
// iteration writing one plain variable: a race between iterations on different threads.
void raceBetweenIterations() {
    int shared = 0;
    std::atomic<bool> otherThreadRan {false};
    const std::thread::id caller = std::this_thread::get_id();
    while (!otherThreadRan.load()) {
        Concurrency::parallel_for(0, 1 << 18, [&](int i) {
            shared = i;
            if (std::this_thread::get_id() != caller) {
                otherThreadRan.store(true);
            }
        });
    }
}

// The race is reported (and so ends the program with ThreadSanitizer's status), though oneTBB's
// library, which runs the iterations, is not built for ThreadSanitizer and its reports are left out.
TEST(ConcurrencyParallelForDeathTest, RaceBetweenIterationsIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            raceBetweenIterations();
            std::exit(0);
        },
        testing::ExitedWithCode(66), "ThreadSanitizer: data race");
}
#endif

} // namespace
