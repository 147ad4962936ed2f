// The polar form of the analyser's bins, to the last bit: magnitudes and phases as the analyser
// defines them (squares, their sum and the root each rounded to float; the phase the double atan2
// rounded to float), for the special bins of atan2 and over the whole range of floats, whether the
// vectorised form decides a phase or leaves it to the library.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Kiss.h"
#include "PolarForm.h"
#include "kiss_test_access.h"

namespace {

// The definitions, written out the long way.
float definedMagnitude(float re, float im) {
    const float re2 = float(std::pow(double(re), 2.0));
    const float im2 = float(std::pow(double(im), 2.0));
    return float(std::sqrt(double(re2 + im2)));
}

float definedPhase(float re, float im) { return float(std::atan2(double(im), double(re))); }

// What the analyser's two loops give one bin.
float phaseOf(float re, float im) {
    const float decided = polar::decidedPhase(im, re);
    return decided != polar::kUndecided ? decided : polar::exactPhase(im, re);
}

// The same bits, or NaN for NaN.
testing::AssertionResult sameFloat(float got, float want) {
    if (std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want) ||
        (std::isnan(got) && std::isnan(want))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << got << " (0x" << std::hex << std::bit_cast<std::uint32_t>(got)
                                       << ") where the definition gives " << want << " (0x"
                                       << std::bit_cast<std::uint32_t>(want) << ")";
}

struct Bin {
    const char* name;
    float re;
    float im;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kHuge = std::numeric_limits<float>::max();

// Signed zeros and axes pick the quadrant by sign alone; 0.66 is where the reduction starts; the
// extremes of the float range meet in one ratio; infinities and NaN end in the library.
const Bin kSpecialBins[] = {
    {"zero", 0.0f, 0.0f},
    {"zero_minus_zero_imaginary", 0.0f, -0.0f},
    {"minus_zero_zero", -0.0f, 0.0f},
    {"minus_zero_both", -0.0f, -0.0f},
    {"positive_real_axis", 2.0f, 0.0f},
    {"negative_real_axis", -2.0f, 0.0f},
    {"negative_real_axis_minus_zero", -2.0f, -0.0f},
    {"positive_imaginary_axis", 0.0f, 3.0f},
    {"negative_imaginary_axis_minus_zero_real", -0.0f, -3.0f},
    {"diagonal", 1.0f, 1.0f},
    {"third_quadrant_diagonal", -1.0f, -1.0f},
    {"three_four_five", -3.0f, 4.0f},
    {"at_the_reduction_edge", 1.0f, 0.66f},
    {"just_above_the_reduction_edge", 1.0f, 0.66000003f},
    {"steep_past_the_edge", -0.66f, 1.0f},
    {"smallest_subnormal_over_one", 1.0f, kTiny},
    {"one_over_smallest_subnormal", -kTiny, 1.0f},
    {"largest_over_smallest", kHuge, -kTiny},
    {"squares_overflow", kHuge, kHuge},
    {"subnormals_alike", kTiny, -kTiny},
    {"infinite_real", kInf, 1.0f},
    {"minus_infinite_real", -kInf, -1.0f},
    {"infinite_imaginary", 1.0f, -kInf},
    {"both_infinite", kInf, -kInf},
    {"both_minus_infinite", -kInf, -kInf},
    {"nan_real", kNaN, 1.0f},
    {"nan_imaginary", 1.0f, kNaN},
};

TEST(AnalysisPolarForm, SpecialBinsFollowTheDefinitions) {
    for (const Bin& bin : kSpecialBins) {
        SCOPED_TRACE(bin.name);
        EXPECT_TRUE(sameFloat(polar::magnitude(bin.re, bin.im), definedMagnitude(bin.re, bin.im)));
        EXPECT_TRUE(sameFloat(phaseOf(bin.re, bin.im), definedPhase(bin.re, bin.im)));
    }
}

// Pairs of floats drawn from all bit patterns, or as parts of one size (the angles all over the
// circle, not only near the axes).
struct Sweep {
    const char* name;
    float (*draw)(std::mt19937&, int);
};

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.name; }

float anyFloat(std::mt19937& random, int) { return std::bit_cast<float>(std::uint32_t(random())); }

float partOfOneSize(std::mt19937& random, int exponent) {
    return std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random), exponent);
}

class AnalysisPolarFormSweep : public testing::TestWithParam<Sweep> {};

// Every decided phase is the library's to the bit; the approximation is as close as its comment
// says; the library is asked rarely, but is asked.
TEST_P(AnalysisPolarFormSweep, DecidedPhasesAreTheLibrarysAndFewAreLeftToIt) {
    const Sweep& sweep = GetParam();
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> exponent(-140, 120);
    const int pairs = 1 << 20;
    int finite = 0, undecided = 0;
    double worstError = 0.0;
    for (int k = 0; k < pairs; ++k) {
        const int e = exponent(random);
        const float re = sweep.draw(random, e);
        const float im = sweep.draw(random, e);
        ASSERT_TRUE(sameFloat(polar::magnitude(re, im), definedMagnitude(re, im))) << re << ", " << im;
        const float decided = polar::decidedPhase(im, re);
        if (!std::isfinite(re) || !std::isfinite(im)) {
            continue;
        }
        ++finite;
        const double exact = std::atan2(double(im), double(re));
        if (exact != 0.0) {
            worstError = std::max(worstError, std::fabs(polar::approximatePhase(im, re) - exact) / std::fabs(exact));
        }
        if (decided == polar::kUndecided) {
            ++undecided;
        } else {
            ASSERT_TRUE(sameFloat(decided, float(exact))) << re << ", " << im;
        }
    }
    EXPECT_LE(worstError, 0x1p-50);
    EXPECT_GT(undecided, 0) << "no pair near a rounding boundary: the library's path went untried";
    EXPECT_LT(undecided, finite / 1000) << "the vectorised form decides too few phases to be worth its while";
}

INSTANTIATE_TEST_SUITE_P(, AnalysisPolarFormSweep,
                         testing::Values(Sweep {"any_bits", anyFloat}, Sweep {"parts_of_one_size", partOfOneSize}),
                         [](const testing::TestParamInfo<Sweep>& info) { return std::string(info.param.name); });

// Bins that hold the special pairs and the first pairs the vectorised form leaves undecided, amid
// ordinary ones.
struct Bins {
    std::vector<float> real;
    std::vector<float> imag;
};

Bins testBins() {
    Bins bins;
    for (const Bin& bin : kSpecialBins) {
        bins.real.push_back(bin.re);
        bins.imag.push_back(bin.im);
    }
    std::mt19937 random(7);
    int undecided = 0;
    while (undecided < 8) {
        const float re = partOfOneSize(random, 0);
        const float im = partOfOneSize(random, 0);
        const bool leftToTheLibrary = polar::decidedPhase(im, re) == polar::kUndecided;
        if (leftToTheLibrary || bins.real.size() < 1000) {
            bins.real.push_back(re);
            bins.imag.push_back(im);
            undecided += leftToTheLibrary ? 1 : 0;
        }
    }
    return bins;
}

void expectDefinedForm(const Bins& bins, const float* amplitudes, const float* phases) {
    for (std::size_t i = 0; i < bins.real.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bin " << i << ": " << bins.real[i] << ", " << bins.imag[i]);
        EXPECT_TRUE(sameFloat(amplitudes[i], definedMagnitude(bins.real[i], bins.imag[i])));
        EXPECT_TRUE(sameFloat(phases[i], definedPhase(bins.real[i], bins.imag[i])));
    }
}

// The analyser's polar step, through whichever build this processor runs.
TEST(AnalysisPolarForm, TheAnalysersStepGivesTheDefinedFormOfEveryBin) {
    const Bins bins = testBins();
    const int count = int(bins.real.size());
    auto kiss = Kiss::create(2 * (count - 1));
    ASSERT_EQ(kiss->getBinSize(), count);
    KissTestAccess::setCartesian(*kiss, bins.real, bins.imag);

    const float* amplitudes = kiss->getAmplitude();
    const float* phases = kiss->getPhase();
    expectDefinedForm(bins, amplitudes, phases);
}

class AnalysisPolarFormBuild : public testing::TestWithParam<polar::Build> {};

// Each build of the conversion this processor runs gives the same bits.
TEST_P(AnalysisPolarFormBuild, GivesTheDefinedFormOfEveryBin) {
    const polar::Build& build = GetParam();
    if (!build.runsHere()) {
        GTEST_SKIP() << "this processor does not run the " << build.name << " build";
    }
    const Bins bins = testBins();
    std::vector<float> amplitudes(bins.real.size()), phases(bins.real.size());
    build.convert(bins.real.data(), bins.imag.data(), amplitudes.data(), phases.data(), int(bins.real.size()));
    expectDefinedForm(bins, amplitudes.data(), phases.data());
}

INSTANTIATE_TEST_SUITE_P(, AnalysisPolarFormBuild, testing::ValuesIn(polar::kBuilds),
                         [](const testing::TestParamInfo<polar::Build>& info) { return std::string(info.param.name); });

} // namespace
