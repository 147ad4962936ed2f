// Test-only view of the analyser's members and of the steps its operations ran.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "Kiss.h"

// The six lazy flags, in the order the tables of the tests use.
struct KissFlags {
    bool cartesianCurrent;
    bool cartesianNormalized;
    bool polarCurrent;
    bool polarNormalized;
    bool dataCurrent;
    bool dataNormalized;
    // Fieldwise equality, so that a whole set of flags can be compared in one EXPECT_EQ.
    bool operator==(const KissFlags&) const = default;
};

// Lets gtest print both sides of a failed flag comparison by name.
inline std::ostream& operator<<(std::ostream& out, const KissFlags& f) {
    return out << "{cartesian current " << f.cartesianCurrent << " normalized " << f.cartesianNormalized
               << ", polar current " << f.polarCurrent << " normalized " << f.polarNormalized << ", data current "
               << f.dataCurrent << " normalized " << f.dataNormalized << "}";
}

// How many times each step ran, in the order Kiss counts them.
struct KissWork {
    // All counters start at 0, so designated initialisers name only the steps expected to run.
    std::uint64_t window = 0;
    std::uint64_t windowProduct = 0;
    std::uint64_t forwardTransform = 0;
    std::uint64_t bandFilter = 0;
    std::uint64_t cartesianScaling = 0;
    std::uint64_t polarConversion = 0;
    std::uint64_t packing = 0;
    std::uint64_t inverseTransform = 0;
    std::uint64_t inverseWindow = 0;
    std::uint64_t dataScaling = 0;
    bool operator==(const KissWork&) const = default;
};

// Prints every counter by name when a work comparison fails.
inline std::ostream& operator<<(std::ostream& out, const KissWork& w) {
    return out << "{window " << w.window << ", window product " << w.windowProduct << ", forward " << w.forwardTransform
               << ", band filter " << w.bandFilter << ", cartesian scaling " << w.cartesianScaling << ", polar "
               << w.polarConversion << ", packing " << w.packing << ", inverse " << w.inverseTransform
               << ", inverse window " << w.inverseWindow << ", data scaling " << w.dataScaling << "}";
}

// Reads and changes Kiss's members directly. It is stateless, with only static functions.
struct KissTestAccess {
    static KissFlags flags(const Kiss& k) {
        return {k.mCartesianCurrent, k.mCartesianNormalized, k.mPolarCurrent,
                k.mPolarNormalized,  k.mDataCurrent,         k.mDataNormalized};
    }

    // The step counters are static and atomic, so these are totals for every analyser in the
    // process. Tests take the difference around one call.
    static KissWork workSoFar() {
        auto n = [](Kiss::Step s) { return Kiss::sStepRuns[s].load(); };
        return {n(Kiss::STEP_WINDOW),      n(Kiss::STEP_WINDOW_PRODUCT),    n(Kiss::STEP_FORWARD_TRANSFORM),
                n(Kiss::STEP_BAND_FILTER), n(Kiss::STEP_CARTESIAN_SCALING), n(Kiss::STEP_POLAR_CONVERSION),
                n(Kiss::STEP_PACKING),     n(Kiss::STEP_INVERSE_TRANSFORM), n(Kiss::STEP_INVERSE_WINDOW),
                n(Kiss::STEP_DATA_SCALING)};
    }

    static int blockSize(const Kiss& k) { return k.mBlockSize; }
    static const float* window(const Kiss& k) { return k.mWindow; }
    static const float* inverseWindow(const Kiss& k) { return k.mInverseWindow; }
    static float windowSum(const Kiss& k) { return k.mWindowSum; }
    static const float* timeData(const Kiss& k) { return k.mTimeData; }
    static const float* realParts(const Kiss& k) { return k.mRealParts; }
    static const float* imagParts(const Kiss& k) { return k.mImagParts; }
    static const float* amplitudes(const Kiss& k) { return k.mAmplitudes; }
    static const float* phases(const Kiss& k) { return k.mPhases; }
    static const float* windowedInput(const Kiss& k) { return k.mWindowedInput; }
    static const kiss_fft_cpx* spectrum(const Kiss& k) { return k.mSpectrum; }
    static float bandLow(const Kiss& k) { return k.mBandLow; }
    static float bandHigh(const Kiss& k) { return k.mBandHigh; }
    static bool alive(const Kiss& k) { return k.mAlive; }
    // A null configuration means that direction of transform is not available.
    static bool hasForwardConfig(const Kiss& k) { return k.mForwardConfig != nullptr; }
    static bool hasInverseConfig(const Kiss& k) { return k.mInverseConfig != nullptr; }

    static void retire(Kiss& k) { k.retire(); }
    // Puts the given parts in place of a transformed block's: the cartesian spectrum current and
    // scaled, the polar form stale, as after getReal. Both vectors hold one value per bin.
    static void setCartesian(Kiss& k, const std::vector<float>& real, const std::vector<float>& imag) {
        // Copies whole vectors without a size check, so each must hold no more than the analyser's
        // bin count.
        std::copy(real.begin(), real.end(), k.mRealParts);
        std::copy(imag.begin(), imag.end(), k.mImagParts);
        // Marked current and normalised, so that getters return these values as they are. The
        // polar form is stale, so it is computed from them.
        k.mCartesianCurrent = true;
        k.mCartesianNormalized = true;
        k.mPolarCurrent = false;
        k.mPolarNormalized = false;
    }
    // Makes the next getData resynthesise the block that was set.
    static void markDataStale(Kiss& k) { k.mDataCurrent = false; }
};

// Counters only grow, so later minus earlier cannot wrap, even though the fields are unsigned.
inline KissWork operator-(const KissWork& a, const KissWork& b) {
    return {
        a.window - b.window,          a.windowProduct - b.windowProduct,       a.forwardTransform - b.forwardTransform,
        a.bandFilter - b.bandFilter,  a.cartesianScaling - b.cartesianScaling, a.polarConversion - b.polarConversion,
        a.packing - b.packing,        a.inverseTransform - b.inverseTransform, a.inverseWindow - b.inverseWindow,
        a.dataScaling - b.dataScaling};
}
