// Analyser operations on data: copies, band filter, laziness, flags, spectra and resynthesis.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Kiss.h"
#include "kiss_test_access.h"

namespace {

using A = KissTestAccess;

constexpr double kTwoPi = 6.283185307179586;

// The fixed seed makes each block the same on every run. Samples lie in [-1, 1).
std::vector<float> noise(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> block(std::size_t(n), 0.0f);
    for (float& s : block) {
        s = sample(random);
    }
    return block;
}

// A cosine of the given amplitude that completes exactly `bin` periods in the block.
std::vector<float> toneAtBin(int n, int bin, float amplitude, double phase) {
    std::vector<float> block(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The phase is computed in double, so bin * i cannot overflow an int.
        block[std::size_t(i)] = float(amplitude * std::cos(kTwoPi * bin * i / n + phase));
    }
    return block;
}

// memcpy keeps NaN payloads and signalling NaNs exactly, which a copy through float values might
// not.
std::vector<std::uint32_t> bitsOf(const float* values, int count) {
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(count));
    std::memcpy(bits.data(), values, sizeof(float) * std::size_t(count));
    return bits;
}

// Every array and flag the operations may write, to tell whether a call changed anything.
struct Snapshot {
    // The spectrum is held as 2 x bins floats, a real and an imaginary part for each bin.
    std::vector<std::uint32_t> timeData, windowedInput, real, imag, amplitudes, phases, spectrum;
    KissFlags flags;
    bool operator==(const Snapshot&) const = default;
};

// Reads kiss_fft_cpx entries as pairs of floats. Together with the flags this covers every array
// an operation may write.
Snapshot snapshot(const Kiss& k) {
    const int n = A::blockSize(k);
    const int bins = k.getBinSize();
    return {bitsOf(A::timeData(k), n),
            bitsOf(A::windowedInput(k), n),
            bitsOf(A::realParts(k), bins),
            bitsOf(A::imagParts(k), bins),
            bitsOf(A::amplitudes(k), bins),
            bitsOf(A::phases(k), bins),
            bitsOf(reinterpret_cast<const float*>(A::spectrum(k)), 2 * bins),
            A::flags(k)};
}

// Bins whose real or imaginary part is not zero.
std::set<int> passingBins(const float* real, const float* imag, int bins) {
    // -0.0f counts as zero here, and a NaN counts as passing.
    std::set<int> passing;
    for (int i = 0; i < bins; ++i) {
        if (real[i] != 0.0f || imag[i] != 0.0f) {
            passing.insert(i);
        }
    }
    return passing;
}

// Inclusive at both ends. It is empty when first > last.
std::set<int> range(int first, int last) {
    std::set<int> bins;
    for (int i = first; i <= last; ++i) {
        bins.insert(i);
    }
    return bins;
}

TEST(AnalysisKissData, GetDataAfterSetDataReturnsTheBlockBitForBitAndDoesNoWork) {
    const int n = 2500;
    auto kiss = Kiss::create(n);
    // Give the spectra earlier contents, to see that setData and getData leave them alone.
    std::vector<float> earlier = noise(n, 1);
    kiss->setData(earlier.data());
    kiss->getAmplitude();

    std::vector<std::uint32_t> bits = bitsOf(noise(n, 2).data(), n);
    const std::uint32_t unusualBits[] = {
        0x7fc12345u, // quiet NaN with a payload
        0xffc00001u, // negative quiet NaN with a payload
        0x7f812345u, // signalling NaN: a float copy would quieten it
        0x80000000u, // negative zero
        0x7f800000u, // +infinity
        0xff800000u, // -infinity
        0x00000001u, // smallest subnormal
        0x807fffffu, // largest negative subnormal
    };
    for (std::size_t s = 0; s < std::size(unusualBits); ++s) {
        // Each unusual pattern is placed at a multiple of 97, from index 0 up to 679.
        bits[s * 97] = unusualBits[s];
    }
    // One more unusual pattern at the last index, so that the end of the copy is checked too.
    bits[n - 1] = 0x7fbfffffu;
    std::vector<float> block(static_cast<std::size_t>(n));
    std::memcpy(block.data(), bits.data(), sizeof(float) * std::size_t(n));

    kiss->setData(block.data());
    Snapshot afterSet = snapshot(*kiss);
    const KissWork before = A::workSoFar();
    float* data = kiss->getData();
    // Right after setData the block is current, so getData runs no step at all.
    EXPECT_EQ(A::workSoFar() - before, KissWork {});
    // getData hands out the internal time array, not a copy.
    EXPECT_EQ(data, A::timeData(*kiss));
    EXPECT_EQ(bitsOf(data, n), bits);
    EXPECT_EQ(snapshot(*kiss), afterSet);

    float* again = kiss->getData();
    EXPECT_EQ(again, data);
    EXPECT_EQ(bitsOf(again, n), bits);
    EXPECT_EQ(A::workSoFar() - before, KissWork {});
}

TEST(AnalysisKissData, FreshAnalyserResynthesisesItsZeroSpectrum) {
    auto kiss = Kiss::create(2500);
    const KissWork before = A::workSoFar();
    float* data = kiss->getData();
    // A fresh analyser holds zero spectra marked current, so only the four resynthesis steps run.
    EXPECT_EQ(A::workSoFar() - before,
              (KissWork {.packing = 1, .inverseTransform = 1, .inverseWindow = 1, .dataScaling = 1}));
    // 0 x +infinity at the window's zero; everything else stays 0.
    EXPECT_TRUE(std::isnan(data[0]));
    for (int i = 1; i < 2500; ++i) {
        ASSERT_EQ(data[i], 0.0f) << i;
    }
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, true, true, true, true}));
}

struct Step {
    const char* name;
    std::function<void(Kiss&)> run;
};

const Step kSetData {"setData", [](Kiss& k) {
                         // Static, so every run uses the same 64-sample block, made once.
                         static const std::vector<float> block = noise(64, 3);
                         k.setData(block.data());
                     }};
const Step kTransform {"transform", [](Kiss& k) { k.transform(); }};
const Step kComputePolar {"computePolar", [](Kiss& k) { k.computePolar(); }};
const Step kGetReal {"getReal", [](Kiss& k) { k.getReal(); }};
const Step kGetImaginary {"getImaginary", [](Kiss& k) { k.getImaginary(); }};
const Step kGetAmplitude {"getAmplitude", [](Kiss& k) { k.getAmplitude(); }};
const Step kGetPhase {"getPhase", [](Kiss& k) { k.getPhase(); }};
const Step kGetData {"getData", [](Kiss& k) { k.getData(); }};
const Step kSetFilter {"setFilter", [](Kiss& k) { k.setFilter(0.5f, Kiss::FILTER_LOW_PASS); }};

// The window itself is built at construction, so no operation here counts STEP_WINDOW.
const KissWork kForward {.windowProduct = 1, .forwardTransform = 1, .bandFilter = 1, .cartesianScaling = 1};
const KissWork kForwardAndPolar {
    .windowProduct = 1, .forwardTransform = 1, .bandFilter = 1, .cartesianScaling = 1, .polarConversion = 1};
const KissWork kPolar {.polarConversion = 1};
const KissWork kResynthesis {.packing = 1, .inverseTransform = 1, .inverseWindow = 1, .dataScaling = 1};
const KissWork kNothing {};

// Flags in the order: cartesian current, cartesian normalised, polar current, polar normalised,
// data current, data normalised.
struct SequenceCase {
    // Only the work and flags of the last step are checked. The earlier ones just set up the
    // state.
    std::vector<Step> steps; // the last one is measured
    KissFlags flags;
    KissWork work;
};

std::string describe(const SequenceCase& c) {
    std::string text;
    for (const Step& s : c.steps) {
        text += std::string(text.empty() ? "" : ", ") + s.name;
    }
    return text;
}

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << describe(c); }

class AnalysisKissSequence : public testing::TestWithParam<SequenceCase> {};

// Runs every step but the last, then measures the change in work and the flags after the last.
TEST_P(AnalysisKissSequence, FlagsAndWorkOfTheLastOperation) {
    const SequenceCase& c = GetParam();
    auto kiss = Kiss::create(64);
    for (std::size_t s = 0; s + 1 < c.steps.size(); ++s) {
        c.steps[s].run(*kiss);
    }
    const KissWork before = A::workSoFar();
    c.steps.back().run(*kiss);
    EXPECT_EQ(A::flags(*kiss), c.flags) << describe(c);
    EXPECT_EQ(A::workSoFar() - before, c.work) << describe(c);
}

// Every flag current: the state after polar conversion or a resynthesis.
constexpr KissFlags kAllTrue {true, true, true, true, true, true};
// The state right after construction: everything is current except the time data.
constexpr KissFlags kFresh {true, true, true, true, false, true};
// After setData only the block is current, and both spectra wait to be computed.
constexpr KissFlags kBlockOnly {false, false, false, false, true, true};
// After a forward transform the polar form stays stale until asked for.
constexpr KissFlags kCartesian {true, true, false, false, true, true};

// Reading either part once transforms once. Polar reads add one conversion. A new setData makes
// the spectra stale again, while setFilter and getData on a set block do nothing. A fresh
// analyser's spectra are already current zeros.
INSTANTIATE_TEST_SUITE_P(
    Operations, AnalysisKissSequence,
    testing::Values(SequenceCase {{kSetData}, kBlockOnly, kNothing},
                    SequenceCase {{kSetData, kTransform}, kCartesian, kForward},
                    SequenceCase {{kSetData, kGetReal}, kCartesian, kForward},
                    SequenceCase {{kSetData, kGetImaginary}, kCartesian, kForward},
                    SequenceCase {{kSetData, kGetReal, kGetImaginary}, kCartesian, kNothing},
                    SequenceCase {{kSetData, kGetReal, kGetReal}, kCartesian, kNothing},
                    SequenceCase {{kSetData, kTransform, kTransform}, kCartesian, kNothing},
                    SequenceCase {{kSetData, kComputePolar}, kAllTrue, kForwardAndPolar},
                    SequenceCase {{kSetData, kGetAmplitude}, kAllTrue, kForwardAndPolar},
                    SequenceCase {{kSetData, kGetPhase}, kAllTrue, kForwardAndPolar},
                    SequenceCase {{kSetData, kGetReal, kGetAmplitude}, kAllTrue, kPolar},
                    SequenceCase {{kSetData, kGetAmplitude, kGetPhase}, kAllTrue, kNothing},
                    SequenceCase {{kSetData, kGetAmplitude, kGetReal}, kAllTrue, kNothing},
                    SequenceCase {{kSetData, kGetData}, kBlockOnly, kNothing},
                    SequenceCase {{kSetData, kGetReal, kGetData}, kCartesian, kNothing},
                    SequenceCase {{kSetData, kSetFilter}, kBlockOnly, kNothing},
                    SequenceCase {{kSetData, kGetAmplitude, kSetData}, kBlockOnly, kNothing},
                    SequenceCase {{kSetData, kGetAmplitude, kSetData, kGetAmplitude}, kAllTrue, kForwardAndPolar},
                    SequenceCase {{kGetData}, kAllTrue, kResynthesis},
                    SequenceCase {{kGetData, kGetData}, kAllTrue, kNothing},
                    SequenceCase {{kGetAmplitude}, kFresh, kNothing}, SequenceCase {{kGetReal}, kFresh, kNothing},
                    SequenceCase {{kSetFilter}, kFresh, kNothing}));

// Even with spectra made stale by the second setData, a retired analyser changes nothing and runs
// no step.
TEST(AnalysisKissData, RetiredAnalyserTransformChangesNothing) {
    auto kiss = Kiss::create(64);
    const std::vector<float> first = noise(64, 4);
    kiss->setData(first.data());
    kiss->getAmplitude();
    const std::vector<float> second = noise(64, 5);
    kiss->setData(second.data());

    A::retire(*kiss);
    const Snapshot before = snapshot(*kiss);
    const KissWork workBefore = A::workSoFar();
    kiss->transform();
    kiss->getReal();
    kiss->getImaginary();
    EXPECT_EQ(snapshot(*kiss), before);
    EXPECT_EQ(A::workSoFar() - workBefore, KissWork {});
}

// passing lists the bins expected to keep their values. Across these rows a bin i passes a low
// pass when i <= bins x value, worked out in double; for instance 10 x 0.7f gives 6.99999988, so
// bins 0 to 6 pass.
struct BandCase {
    int size;
    float value;
    int mode;
    std::set<int> passing;
};

void PrintTo(const BandCase& c, std::ostream* out) {
    *out << "size " << c.size << " value " << c.value << " mode " << c.mode;
}

class AnalysisKissBand : public testing::TestWithParam<BandCase> {};

// An unfiltered analyser of the same block gives the reference values. Passing bins must match
// them bit for bit, and every other bin must be +0 in all four outputs.
TEST_P(AnalysisKissBand, BinsInsideTheBandKeepTheirSpectrumOthersArePositiveZero) {
    const BandCase& c = GetParam();
    const std::vector<float> block = noise(c.size, 6);

    auto whole = Kiss::create(c.size);
    whole->setData(block.data());
    const float* wholeReal = whole->getReal();
    const float* wholeImag = whole->getImaginary();

    auto kiss = Kiss::create(c.size);
    kiss->setFilter(c.value, c.mode);
    kiss->setData(block.data());
    const float* real = kiss->getReal();
    const float* imag = kiss->getImaginary();
    const int bins = kiss->getBinSize();

    EXPECT_EQ(passingBins(real, imag, bins), c.passing);
    for (int i = 0; i < bins; ++i) {
        if (c.passing.count(i)) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(real[i]), std::bit_cast<std::uint32_t>(wholeReal[i])) << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(imag[i]), std::bit_cast<std::uint32_t>(wholeImag[i])) << i;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(real[i]), 0u) << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(imag[i]), 0u) << i;
            // Only the first of these calls converts to polar; the rest reuse the result.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(kiss->getAmplitude()[i]), 0u) << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(kiss->getPhase()[i]), 0u) << i;
        }
    }
}

// Bin 0's and the top bin's imaginary parts are always 0, so bin 0 passing shows in its real part.
INSTANTIATE_TEST_SUITE_P(
    Edges, AnalysisKissBand,
    testing::Values(
        // 1251 x 0.2f = 250.2000037 in double.
        BandCase {2500, 0.2f, Kiss::FILTER_LOW_PASS, range(0, 250)},
        BandCase {2500, 0.2f, Kiss::FILTER_HIGH_PASS, range(251, 1250)},
        // Not a whole number, so no bin is that one.
        BandCase {2500, 0.2f, Kiss::FILTER_SINGLE_BIN, {}}, BandCase {2500, 0.0f, Kiss::FILTER_NONE, range(0, 1250)},
        // 10 x 0.7f = 6.99999988 in double; rounded to a float it would be 7.0 and let bin 7 in.
        BandCase {18, 0.7f, Kiss::FILTER_LOW_PASS, range(0, 6)},
        BandCase {18, 0.7f, Kiss::FILTER_HIGH_PASS, range(7, 9)}, BandCase {18, 0.5f, Kiss::FILTER_SINGLE_BIN, {5}},
        BandCase {18, 0.0f, Kiss::FILTER_SINGLE_BIN, {0}},
        BandCase {18, std::numeric_limits<float>::quiet_NaN(), Kiss::FILTER_LOW_PASS, {}},
        BandCase {18, -1.0f, Kiss::FILTER_LOW_PASS, {}}, BandCase {18, 2.0f, Kiss::FILTER_HIGH_PASS, {}}));

// A new band must not touch spectra or data already computed.
TEST(AnalysisKissData, NewBandReachesOnlyBlocksSetAfterIt) {
    const std::vector<float> block = noise(256, 7);
    auto kiss = Kiss::create(256);
    kiss->setData(block.data());
    const std::vector<std::uint32_t> real = bitsOf(kiss->getReal(), 129);
    const std::vector<std::uint32_t> amplitudes = bitsOf(kiss->getAmplitude(), 129);

    kiss->setFilter(0.1f, Kiss::FILTER_LOW_PASS);
    EXPECT_EQ(bitsOf(kiss->getReal(), 129), real);
    EXPECT_EQ(bitsOf(kiss->getAmplitude(), 129), amplitudes);
    EXPECT_EQ(bitsOf(kiss->getData(), 256), bitsOf(block.data(), 256));

    kiss->setData(block.data());
    // 129 bins x 0.1f is about 12.9, so bins 0 to 12 pass.
    EXPECT_EQ(passingBins(kiss->getReal(), kiss->getImaginary(), 129), range(0, 12));
}

TEST(AnalysisKissData, ToneAtABinShowsItsAmplitudeThereAndLittleElsewhere) {
    const int n = 2500;
    const int bin = 100;
    const float amplitude = 0.75f;
    auto kiss = Kiss::create(n);
    // 1251 x 0.2f is about 250.2, so bins 0 to 250 pass and the tone at bin 100 stays.
    kiss->setFilter(0.2f, Kiss::FILTER_LOW_PASS);
    const std::vector<float> tone = toneAtBin(n, bin, amplitude, 0.4);
    kiss->setData(tone.data());

    const float* amplitudes = kiss->getAmplitude();
    const float* phases = kiss->getPhase();
    const float* real = kiss->getReal();
    const float* imag = kiss->getImaginary();

    // Scaling makes the amplitude at the tone's bin match the tone's amplitude within 1%.
    EXPECT_NEAR(amplitudes[bin], amplitude, 0.01f * amplitude);
    for (int i = 0; i < kiss->getBinSize(); ++i) {
        if (std::abs(i - bin) >= 10) {
            ASSERT_LT(amplitudes[i], 0.005f * amplitude) << i;
        }
        // Amplitudes and phases are the polar form of the scaled parts.
        const float re2 = float(double(real[i]) * double(real[i]));
        const float im2 = float(double(imag[i]) * double(imag[i]));
        // The squares are rounded to float before they are added, then the root is taken in double
        // and rounded.
        ASSERT_EQ(amplitudes[i], float(std::sqrt(double(re2 + im2)))) << i;
        ASSERT_EQ(phases[i], float(std::atan2(double(imag[i]), double(real[i])))) << i;
    }
    // Bins above 250 were filtered out, so their phases are +0.
    for (int i = 251; i < kiss->getBinSize(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(phases[i]), 0u) << i;
    }
    // Bin 0's imaginary part is +0, so its phase is 0 or pi by the sign of its real part.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(imag[0]), 0u);
    // 3.14159274f is atan2(+0, negative) rounded to float.
    EXPECT_EQ(phases[0], real[0] < 0.0f ? 3.14159274f : 0.0f);
}

TEST(AnalysisKissData, ResynthesisOfTheWholeBandGivesTheBlockBack) {
    const int n = 2048;
    auto kiss = Kiss::create(n);
    std::vector<float> block = toneAtBin(n, 37, 0.5f, 1.0);
    const std::vector<float> other = toneAtBin(n, 201, 0.25f, 0.0);
    for (int i = 0; i < n; ++i) {
        block[std::size_t(i)] += other[std::size_t(i)];
    }
    kiss->setData(block.data());
    // Forces getData to resynthesise. The spectra are stale after setData, so the forward steps
    // run first.
    A::markDataStale(*kiss);

    const KissWork before = A::workSoFar();
    const float* data = kiss->getData();
    EXPECT_EQ(A::workSoFar() - before, (KissWork {.windowProduct = 1,
                                                  .forwardTransform = 1,
                                                  .bandFilter = 1,
                                                  .cartesianScaling = 1,
                                                  .packing = 1,
                                                  .inverseTransform = 1,
                                                  .inverseWindow = 1,
                                                  .dataScaling = 1}));
    // No polar read happened, so the polar form stays stale while the resynthesised data is
    // current.
    EXPECT_EQ(A::flags(*kiss), (KissFlags {true, true, false, false, true, true}));
    // Rounding errors grow with the reciprocal window towards both ends.
    for (int i = 1; i < n - 1; ++i) {
        const double tolerance = 2e-6 * std::abs(double(A::inverseWindow(*kiss)[i])) + 1e-5;
        ASSERT_NEAR(data[i], block[std::size_t(i)], tolerance) << i;
    }
}

TEST(AnalysisKissData, ResynthesisOfALowBandRemovesTheHighTone) {
    const int n = 2048;
    auto kiss = Kiss::create(n);
    // 1025 bins x 0.1f is about 102.5, so the tone at bin 20 passes and the one at bin 600 is
    // removed.
    kiss->setFilter(0.1f, Kiss::FILTER_LOW_PASS);
    const std::vector<float> low = toneAtBin(n, 20, 0.5f, 0.3);
    const std::vector<float> high = toneAtBin(n, 600, 0.5f, 0.0);
    std::vector<float> block(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        block[std::size_t(i)] = low[std::size_t(i)] + high[std::size_t(i)];
    }
    kiss->setData(block.data());
    A::markDataStale(*kiss);
    const float* data = kiss->getData();
    // Away from the ends the window's own spreading of the low tone stays small.
    for (int i = n / 4; i < 3 * n / 4; ++i) {
        ASSERT_NEAR(data[i], low[std::size_t(i)], 0.01) << i;
    }
}

} // namespace
