// Analyser construction: sizes, window values, zeroed arrays, flags, failures, band modes.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "Kiss.h"
#include "array_allocations.h"
#include "kiss_test_access.h"

namespace {

using A = KissTestAccess;

// The inverse window's first entry, since the window's first sample is +0 and 1 / +0 is +infinity.
constexpr float kInf = std::numeric_limits<float>::infinity();
// KissFFT prints this for odd sizes. The small-size table expects it twice for each odd size and
// never for even ones, including 0.
const std::string kOddSizeMessage = "Real FFT optimization must be even.";

// Counts matches that may overlap, because each search restarts one character after the last hit
// rather than after the whole match.
int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Standard error is captured only around Kiss::create and read back once it returns, so the caller
// sees exactly what construction printed. The string pointer must not be null.
std::shared_ptr<Kiss> createCapturingStderr(int size, std::string* stderrText) {
    testing::internal::CaptureStderr();
    auto kiss = Kiss::create(size);
    *stderrText = testing::internal::GetCapturedStderr();
    return kiss;
}

void expectAllZeroBits(const float* values, int count, const char* what) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(values[i]), 0u) << what << "[" << i << "]";
    }
}

// 2500 samples give 2500 / 2 + 1 = 1251 bins. The window is sin(i x pi / (n - 1)) with pi as a
// float, and its first sample is exactly +0.
TEST(AnalysisKissSizing, BlockOf2500HasItsWindowZeroedArraysAndFlags) {
    std::string err;
    auto kiss = createCapturingStderr(2500, &err);
    const Kiss& k = *kiss;
    EXPECT_EQ(err, "");

    EXPECT_EQ(k.getBinSize(), 1251);
    EXPECT_EQ(A::blockSize(k), 2500);

    const float* w = A::window(k);
    const float* inv = A::inverseWindow(k);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(w[0]), 0u);
    EXPECT_EQ(inv[0], kInf);
    EXPECT_EQ(w[1], 0.0012571396f);
    // The angle comes from single-precision pi, so the window is not symmetric and does not
    // return to 0 at its end.
    EXPECT_EQ(w[2498], 0.0012570934f);
    EXPECT_NE(w[1], w[2498]);
    // sin of float pi, which lies a little above true pi, so the last sample is a tiny negative
    // number. Its reciprocal, -11438667, is the next check.
    EXPECT_EQ(w[2499], -8.742278e-08f);
    EXPECT_EQ(inv[2499], -11438667.0f);
    // Every reciprocal after the first must be exactly 1 / w[i], with no other rounding. Index 0
    // was checked above as +infinity.
    for (int i = 1; i < 2500; ++i) {
        ASSERT_EQ(inv[i], 1.0f / w[i]) << i;
    }
    // The sum of a half sine over n samples is near 2 x (n - 1) / pi = 2 x 2499 / pi, about
    // 1590.91. The tolerance allows for the order of float additions.
    EXPECT_NEAR(A::windowSum(k), 1590.9126f, 2e-3f);

    // A new analyser's band is the whole range [0, 1].
    EXPECT_EQ(A::bandLow(k), 0.0f);
    EXPECT_EQ(A::bandHigh(k), 1.0f);

    expectAllZeroBits(A::timeData(k), 2500, "time data");
    expectAllZeroBits(A::realParts(k), 1251, "real parts");
    expectAllZeroBits(A::imagParts(k), 1251, "imaginary parts");
    expectAllZeroBits(A::amplitudes(k), 1251, "amplitudes");
    expectAllZeroBits(A::phases(k), 1251, "phases");

    // Everything is current except the time data, so a first getData resynthesises from the zero
    // spectra.
    EXPECT_EQ(A::flags(k), (KissFlags {true, true, true, true, false, true}));
    EXPECT_TRUE(A::alive(k));
    EXPECT_TRUE(A::hasForwardConfig(k));
    EXPECT_TRUE(A::hasInverseConfig(k));
}

// Long enough for the window loop to be shared out among TBB's workers.
TEST(AnalysisKissSizing, LargeWindowIsCompleteAndItsSumDoesNotDependOnTheSplit) {
    // 20000 samples, so that the window loop is split into several parts.
    const int n = 20000;
    auto first = Kiss::create(n);
    const float* w = A::window(*first);
    float serial = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Recomputed as the analyser does: i x float pi / (n - 1) in double, rounded to float,
        // then the sine in double, so every sample must match bit for bit.
        const float angle = float(double(i) * double(3.14159265f) / double(n - 1));
        ASSERT_EQ(w[i], float(std::sin(double(angle)))) << i;
        ASSERT_EQ(A::inverseWindow(*first)[i], 1.0f / w[i]) << i;
        // The serial sum adds in index order. Any split of the parallel sum must reproduce exactly
        // this rounding.
        serial += w[i];
    }
    // Repeated because a split-dependent result might differ only on some runs.
    for (int run = 0; run < 5; ++run) {
        auto again = Kiss::create(n);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(A::windowSum(*again)), std::bit_cast<std::uint32_t>(serial));
    }
}

// One row for each size: the bins expected, whether both KissFFT configurations exist, and the
// message count.
struct SmallSizeCase {
    int size;
    int bins;
    bool configs;        // both KissFFT configurations made
    int oddSizeMessages; // how often KissFFT complains on standard error
};

// Names each instance by its size in the test output.
void PrintTo(const SmallSizeCase& c, std::ostream* out) { *out << "size " << c.size; }

class AnalysisKissSmallSizes : public testing::TestWithParam<SmallSizeCase> {};

TEST_P(AnalysisKissSmallSizes, SizeBinsConfigurationsAndMessages) {
    const SmallSizeCase& c = GetParam();
    std::string err;
    auto kiss = createCapturingStderr(c.size, &err);
    ASSERT_TRUE(kiss);
    EXPECT_EQ(kiss->getBinSize(), c.bins);
    EXPECT_EQ(A::hasForwardConfig(*kiss), c.configs);
    EXPECT_EQ(A::hasInverseConfig(*kiss), c.configs);
    EXPECT_EQ(occurrences(err, kOddSizeMessage), c.oddSizeMessages) << err;
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, true, true, false, true}));
}

// Bins are size / 2 + 1, so 0 and 1 give 1 bin, 3 gives 2, and 2501 gives 1251. Even sizes, 0
// among them, get both configurations. Odd sizes get none and two messages.
INSTANTIATE_TEST_SUITE_P(Sizes, AnalysisKissSmallSizes,
                         testing::Values(SmallSizeCase {2, 2, true, 0}, SmallSizeCase {1, 1, false, 2},
                                         SmallSizeCase {0, 1, true, 0}, SmallSizeCase {3, 2, false, 2},
                                         SmallSizeCase {2501, 1251, false, 2}, SmallSizeCase {4, 3, true, 0}));

// For two samples the window is {+0, sin(float pi)}, so the sum is just that tiny negative value.
TEST(AnalysisKissSizing, WindowOfTwoOneAndZeroSamples) {
    auto two = Kiss::create(2);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(A::window(*two)[0]), 0u);
    EXPECT_EQ(A::window(*two)[1], -8.742278e-08f);
    EXPECT_EQ(A::inverseWindow(*two)[0], kInf);
    EXPECT_EQ(A::inverseWindow(*two)[1], -11438667.0f);
    EXPECT_EQ(A::windowSum(*two), -8.742278e-08f);

    testing::internal::CaptureStderr();
    auto one = Kiss::create(1);
    testing::internal::GetCapturedStderr();
    // 0 x pi / 0.0 is NaN, not a division fault.
    EXPECT_TRUE(std::isnan(A::window(*one)[0]));
    EXPECT_TRUE(std::isnan(A::inverseWindow(*one)[0]));
    EXPECT_TRUE(std::isnan(A::windowSum(*one)));

    auto zero = Kiss::create(0);
    // For no samples the sum of nothing is 0, and the spectrum still has the one bin that 0 / 2 +
    // 1 gives.
    EXPECT_EQ(A::windowSum(*zero), 0.0f);
    expectAllZeroBits(A::realParts(*zero), 1, "real parts");
}

// For 2501 samples n - 1 is 2500, so the middle sample 1250 has angle pi / 2 and its sine rounds
// to exactly 1.0f.
TEST(AnalysisKissSizing, OddSizeHasTheUsualWindow) {
    testing::internal::CaptureStderr();
    auto odd = Kiss::create(2501);
    testing::internal::GetCapturedStderr();
    // sin(pi / 2500), the window's first step, with pi and the angle as floats.
    const float angle = float(double(3.14159265f) / 2500.0);
    EXPECT_EQ(A::window(*odd)[1], float(std::sin(double(angle))));
    EXPECT_EQ(A::window(*odd)[1250], 1.0f);
    // The end sample is again sin(float pi), as for the even sizes.
    EXPECT_EQ(A::window(*odd)[2500], -8.742278e-08f);
}

// An analyser that cannot transform (odd size, one sample, no samples) still answers every call:
// its spectra stay zero and its data stays as it was set.
class AnalysisKissWithoutTransform : public testing::TestWithParam<int> {};

TEST_P(AnalysisKissWithoutTransform, EveryOperationLeavesZeroSpectraAndTheCopiedData) {
    const int n = GetParam();
    testing::internal::CaptureStderr();
    auto kiss = Kiss::create(n);
    testing::internal::GetCapturedStderr();
    const int bins = kiss->getBinSize();

    // Before any block: the zeroed block comes back unchanged, not resynthesised.
    float* data = kiss->getData();
    // After this getData the block is still zero and every flag reads current, the data flag
    // included.
    expectAllZeroBits(data, n, "fresh data");
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, true, true, true, true}));

    // One spare element, so that even for n = 0 setData gets a pointer into an allocated array.
    std::vector<float> block(std::size_t(n) + 1);
    for (int i = 0; i < n; ++i) {
        // Values cycle through -0.5 to 1.0 in steps of 0.25, with i % 7 choosing the step.
        block[std::size_t(i)] = 0.25f * float(i % 7) - 0.5f;
    }
    kiss->setData(block.data());
    expectAllZeroBits(kiss->getReal(), bins, "real parts");
    expectAllZeroBits(kiss->getImaginary(), bins, "imaginary parts");
    expectAllZeroBits(kiss->getAmplitude(), bins, "amplitudes");
    expectAllZeroBits(kiss->getPhase(), bins, "phases");
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, true, true, true, true}));
    // Byte comparison of n floats. For n = 0 it compares nothing and so always passes.
    EXPECT_EQ(std::memcmp(kiss->getData(), block.data(), sizeof(float) * std::size_t(n)), 0);

    // Resynthesis without an inverse configuration keeps the block as it is.
    A::markDataStale(*kiss);
    // With the data marked stale, getData takes its resynthesis path, yet the block must come back
    // unchanged.
    EXPECT_EQ(std::memcmp(kiss->getData(), block.data(), sizeof(float) * std::size_t(n)), 0);
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, true, true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnalysisKissWithoutTransform, testing::Values(1, 0, 3, 2501));

class AnalysisKissNegativeSize : public testing::TestWithParam<int> {};

// Construction with a negative size must throw, and the count of live arrays must return to its
// earlier value. So each array allocated before the failing one has been freed.
TEST_P(AnalysisKissNegativeSize, ThrowsOutOfMemoryAndFreesWhatItAllocated) {
    const std::int64_t before = liveArrayAllocations();
    // The returned pointer is discarded. Only the exception matters here.
    EXPECT_THROW(Kiss::create(GetParam()), std::bad_alloc);
    EXPECT_EQ(liveArrayAllocations(), before);
}

// -1 to -3 still have one or more bins, so some arrays exist before the failing one.
INSTANTIATE_TEST_SUITE_P(Sizes, AnalysisKissNegativeSize, testing::Values(-1, -2, -3, -4, -2500, INT_MIN));

// An analyser of 2500 samples holds ten arrays. A second shared_ptr keeps it alive after the first
// is reset, so the arrays go only with the last owner.
TEST(AnalysisKissSizing, DestroyingAnAnalyserFreesEveryArray) {
    const std::int64_t before = liveArrayAllocations();
    {
        auto kiss = Kiss::create(2500);
        EXPECT_EQ(liveArrayAllocations(), before + 10);
        auto holder = kiss;
        kiss.reset();
        EXPECT_EQ(liveArrayAllocations(), before + 10);
    }
    EXPECT_EQ(liveArrayAllocations(), before);
}

// A mode and its value, with the band limits the analyser must then hold.
struct FilterCase {
    float value;
    int mode;
    float low;
    float high;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << "value " << c.value << " mode " << c.mode; }

class AnalysisKissFilterModes : public testing::TestWithParam<FilterCase> {};

TEST_P(AnalysisKissFilterModes, SetsTheBandAndNoFlag) {
    const FilterCase& c = GetParam();
    auto kiss = Kiss::create(16);
    // Start from a band no mode gives by default, so that "unchanged" can be told apart.
    kiss->setFilter(0.375f, Kiss::FILTER_SINGLE_BIN);
    for (bool afterBlock : {false, true}) {
        if (afterBlock) {
            // The first three samples are 1, 2 and 3, and the rest are zero.
            const float block[16] = {1, 2, 3};
            kiss->setData(block);
            // The band is reset because the first pass through the loop changed it.
            kiss->setFilter(0.375f, Kiss::FILTER_SINGLE_BIN);
        }
        const KissFlags flagsBefore = A::flags(*kiss);
        // setFilter must change the band only. Its flags before and after are compared, once
        // before any block and once after one.
        kiss->setFilter(c.value, c.mode);
        EXPECT_EQ(A::bandLow(*kiss), c.low);
        EXPECT_EQ(A::bandHigh(*kiss), c.high);
        EXPECT_EQ(A::flags(*kiss), flagsBefore);
    }
}

// Low pass gives [0, v], high pass [v, 1], single bin [v, v], and FILTER_NONE [0, 1] whatever the
// value. Unknown modes keep the band, and values outside [0, 1] are stored as given.
INSTANTIATE_TEST_SUITE_P(Modes, AnalysisKissFilterModes,
                         testing::Values(FilterCase {0.2f, Kiss::FILTER_LOW_PASS, 0.0f, 0.2f},
                                         FilterCase {0.2f, Kiss::FILTER_HIGH_PASS, 0.2f, 1.0f},
                                         FilterCase {0.2f, Kiss::FILTER_SINGLE_BIN, 0.2f, 0.2f},
                                         FilterCase {0.2f, Kiss::FILTER_NONE, 0.0f, 1.0f},
                                         FilterCase {7.5f, Kiss::FILTER_NONE, 0.0f, 1.0f},
                                         FilterCase {0.2f, 4, 0.375f, 0.375f}, FilterCase {0.2f, -1, 0.375f, 0.375f},
                                         FilterCase {0.2f, INT_MIN, 0.375f, 0.375f},
                                         FilterCase {-0.5f, Kiss::FILTER_LOW_PASS, 0.0f, -0.5f},
                                         FilterCase {1.5f, Kiss::FILTER_HIGH_PASS, 1.5f, 1.0f}));

// The unknown modes in the filter table (4, -1, INT_MIN) are chosen to lie outside these numbers.
TEST(AnalysisKissSizing, FilterModeNumbers) {
    EXPECT_EQ(Kiss::FILTER_NONE, 0);
    EXPECT_EQ(Kiss::FILTER_LOW_PASS, 1);
    EXPECT_EQ(Kiss::FILTER_HIGH_PASS, 2);
    EXPECT_EQ(Kiss::FILTER_SINGLE_BIN, 3);
}

} // namespace
