// Kiss: sizing, sine window, band, and the lazily computed spectra and resynthesis.
#include "Kiss.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PolarForm.h"
#include "ppl.h"

using Concurrency::parallel_for;

namespace {

// The window's angle is built from pi as a float holds it, so the last window value is
// sin(3.14159274...) = -8.742278e-08 rather than 0.
constexpr float kPi = 3.14159265358979323846f;

} // namespace

namespace polar {

namespace {

// flatten pulls the loops of convert into each build, so that each is vectorised for its processor.
// Chosen at run time rather than by the loader (an ifunc), which ThreadSanitizer builds cannot
// start with.
__attribute__((target("avx512f"), flatten)) void convertAvx512(const float* real, const float* imag, float* amplitudes,
                                                               float* phases, int bins) {
    convert(real, imag, amplitudes, phases, bins);
}

__attribute__((target("avx2"), flatten)) void convertAvx2(const float* real, const float* imag, float* amplitudes,
                                                          float* phases, int bins) {
    convert(real, imag, amplitudes, phases, bins);
}

__attribute__((flatten)) void convertBaseline(const float* real, const float* imag, float* amplitudes, float* phases,
                                              int bins) {
    convert(real, imag, amplitudes, phases, bins);
}

} // namespace

const Build kBuilds[3] = {
    {"avx512", convertAvx512, [] { return __builtin_cpu_supports("avx512f") != 0; }},
    {"avx2", convertAvx2, [] { return __builtin_cpu_supports("avx2") != 0; }},
    {"baseline", convertBaseline, [] { return true; }},
};

const Build& widestBuild() {
    static const Build& chosen = []() -> const Build& {
        __builtin_cpu_init();
        for (const Build& build : kBuilds) {
            if (build.runsHere()) {
                return build;
            }
        }
        return kBuilds[2];
    }();
    return chosen;
}

} // namespace polar

std::shared_ptr<Kiss> Kiss::create(int size) {
    // shared_ptr deletes the analyser itself if its bookkeeping cannot be allocated.
    return std::shared_ptr<Kiss>(new Kiss(size));
}

Kiss::Kiss(int size) {
    mAlive = true;
    mBlockSize = size;
    // A failed allocation leaves the constructor, so no destructor will run: free what sizing
    // got before passing the failure on. Members not yet allocated are still null.
    try {
        init(size);
    } catch (...) {
        release();
        throw;
    }
}

Kiss::~Kiss() {
    retire();
    release();
}

void Kiss::init(int size) {
    if (size != mBlockSize) {
        release();
    }
    mBlockSize = size;
    mNumBins = size / 2 + 1;
    mWindowSum = 0.0f;

    mCartesianNormalized = true;
    mCartesianCurrent = true;
    mDataNormalized = true;
    mPolarNormalized = true;
    mPolarCurrent = true;
    // False, so that getData before the first block resynthesises the zeroed spectrum; set to true
    // by every setData, this is the only state from which the resynthesis can run at all.
    mDataCurrent = false;

    const int n = mBlockSize;
    const int bins = mNumBins;
    mAmplitudes = new float[bins];
    mTimeData = new float[n];
    mImagParts = new float[bins];
    mInverseWindow = new float[n];
    mRealParts = new float[bins];
    mPhases = new float[bins];
    mWindow = new float[n];
    mWindowedInput = new float[n];

    mBandHigh = 1.0f;
    mBandLow = 0.0f;

    std::memset(mTimeData, 0, sizeof(float) * std::size_t(n));
    std::memset(mRealParts, 0, sizeof(float) * std::size_t(bins));
    std::memset(mImagParts, 0, sizeof(float) * std::size_t(bins));
    std::memset(mAmplitudes, 0, sizeof(float) * std::size_t(bins));
    std::memset(mPhases, 0, sizeof(float) * std::size_t(bins));

    countStep(STEP_WINDOW);
    parallel_for(0, n, 1, [this](int i) {
        // N - 1 stays an integer until the division, so a block of one sample divides 0 by 0.0
        // and its window is NaN.
        const float angle = float(double(i) * double(kPi) / double(mBlockSize - 1));
        mWindow[i] = float(std::sin(double(angle)));
        mInverseWindow[i] = 1.0f / mWindow[i];
    });
    // Summed after the loop, in index order, so the sum does not depend on how the loop was split.
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        sum += mWindow[i];
    }
    mWindowSum = sum;

    // KissFFT returns null for an odd size, after printing its complaint; the transforms skip a
    // null configuration.
    mForwardConfig = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    mInverseConfig = kiss_fftr_alloc(n, 1, nullptr, nullptr);

    mInverseSpectrum = new kiss_fft_cpx[bins];
    mSpectrum = new kiss_fft_cpx[bins];
}

void Kiss::release() {
    if (mForwardConfig) {
        std::free(mForwardConfig);
    }
    if (mInverseConfig) {
        std::free(mInverseConfig);
    }
    // The pointers keep their values: only destruction (or a failed construction) follows.
    delete[] mAmplitudes;
    delete[] mInverseSpectrum;
    delete[] mSpectrum;
    delete[] mTimeData;
    delete[] mImagParts;
    delete[] mInverseWindow;
    delete[] mPhases;
    delete[] mRealParts;
    delete[] mWindow;
    delete[] mWindowedInput;
}

void Kiss::retire() { mAlive = false; }

void Kiss::setFilter(float value, int mode) {
    switch (mode) {
    case FILTER_NONE: setBand(0.0f, 1.0f); break;
    case FILTER_LOW_PASS: setBand(0.0f, value); break;
    case FILTER_HIGH_PASS: setBand(value, 1.0f); break;
    case FILTER_SINGLE_BIN: setBand(value, value); break;
    default: break;
    }
}

void Kiss::setBand(float low, float high) {
    mBandLow = low;
    mBandHigh = high;
}

void Kiss::setData(const float* samples) {
    mCartesianCurrent = false;
    mPolarCurrent = false;
    mCartesianNormalized = false;
    mPolarNormalized = false;
    mDataCurrent = false;
    mDataNormalized = false;

    // Bytes, not float assignments: NaN payloads and signalling NaNs must arrive unchanged.
    std::memcpy(mTimeData, samples, sizeof(float) * std::size_t(mBlockSize));

    mDataCurrent = true;
    mDataNormalized = true;
}

void Kiss::transform() {
    if (!mAlive) {
        return;
    }
    // A configuration of fewer than two points is null (odd size) or crashes KissFFT (size 0);
    // without one the spectra stay as they are, zero, and count as current.
    const bool canTransform = mForwardConfig != nullptr && mBlockSize >= 2;

    if (!mCartesianCurrent) {
        if (canTransform) {
            countStep(STEP_WINDOW_PRODUCT);
            parallel_for(0, mBlockSize, 1, [this](int i) { mWindowedInput[i] = mTimeData[i] * mWindow[i]; });

            countStep(STEP_FORWARD_TRANSFORM);
            kiss_fftr(mForwardConfig, mWindowedInput, mSpectrum);

            countStep(STEP_BAND_FILTER);
            parallel_for(0, mNumBins, 1, [this](int i) {
                if (!mAlive) {
                    return;
                }
                // In double and unrounded: 10 x 0.7f is 6.99999988 there but 7.0 as a float.
                const double bins = double(mNumBins);
                const bool inside = bins * double(mBandLow) <= double(i) && double(i) <= bins * double(mBandHigh);
                mRealParts[i] = inside ? mSpectrum[i].r : 0.0f;
                mImagParts[i] = inside ? mSpectrum[i].i : 0.0f;
            });
        }
        mCartesianCurrent = true;
    }

    if (!mCartesianNormalized) {
        if (canTransform) {
            // Twice the reciprocal of the window's gain: a sine of amplitude A at a bin's centre
            // comes out as A in that bin.
            const float normalizer = float(2.0 / double(mWindowSum));
            countStep(STEP_CARTESIAN_SCALING);
            parallel_for(0, mNumBins, 1, [this, normalizer](int i) {
                mRealParts[i] = mRealParts[i] * normalizer;
                mImagParts[i] = mImagParts[i] * normalizer;
            });
        }
        mCartesianNormalized = true;
    }
}

void Kiss::computePolar() {
    if (!mPolarCurrent) {
        transform();

        countStep(STEP_POLAR_CONVERSION);
        polar::widestBuild().convert(mRealParts, mImagParts, mAmplitudes, mPhases, mNumBins);

        mPolarCurrent = true;
        mPolarNormalized = mCartesianNormalized;
    }
}

float* Kiss::getData() {
    if (!mDataCurrent) {
        transform();
        // Without an inverse configuration the data is left as it is, already at its own scale.
        const bool canResynthesise = mInverseConfig != nullptr && mBlockSize >= 2;
        if (canResynthesise) {
            countStep(STEP_PACKING);
            parallel_for(0, mNumBins, 1, [this](int i) {
                mInverseSpectrum[i].r = mRealParts[i];
                mInverseSpectrum[i].i = mImagParts[i];
            });

            countStep(STEP_INVERSE_TRANSFORM);
            kiss_fftri(mInverseConfig, mInverseSpectrum, mTimeData);

            countStep(STEP_INVERSE_WINDOW);
            parallel_for(0, mBlockSize, 1, [this](int i) { mTimeData[i] = mTimeData[i] * mInverseWindow[i]; });
        }
        mDataCurrent = true;
        mDataNormalized = !canResynthesise;
    }

    if (!mDataNormalized) {
        // Undoes the window's gain and the factor N of KissFFT's unnormalised inverse.
        const float normalizer = float(double(mWindowSum) / double(2 * mBlockSize));
        countStep(STEP_DATA_SCALING);
        parallel_for(0, mBlockSize, 1, [this, normalizer](int i) { mTimeData[i] = mTimeData[i] * normalizer; });
        mDataNormalized = true;
    }

    return mTimeData;
}

float* Kiss::getReal() {
    transform();
    return mRealParts;
}

float* Kiss::getImaginary() {
    transform();
    return mImagParts;
}

float* Kiss::getAmplitude() {
    computePolar();
    return mAmplitudes;
}

float* Kiss::getPhase() {
    computePolar();
    return mPhases;
}
