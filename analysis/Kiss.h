// Kiss: windowed, band-filtered spectrum of fixed-size sample blocks, computed lazily.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include <kiss_fftr.h>

class Kiss {
  public:
    // Band modes of setFilter; the value is a fraction of the bin count.
    enum {
        FILTER_NONE = 0,       // every bin
        FILTER_LOW_PASS = 1,   // bin 0 up to the value
        FILTER_HIGH_PASS = 2,  // the value up to the top bin
        FILTER_SINGLE_BIN = 3, // only the bin the value lands on exactly
    };

    // An analyser for blocks of size samples. A negative size throws std::bad_alloc (or its
    // std::bad_array_new_length) and leaves nothing allocated. An odd size (KissFFT's real
    // transform needs an even one) or a size below 2 gives an analyser that never transforms:
    // its spectra stay zero and its data stays as it was set.
    static std::shared_ptr<Kiss> create(int size);

    ~Kiss();
    Kiss(const Kiss&) = delete;
    Kiss& operator=(const Kiss&) = delete;

    // New band for blocks transformed from now on; results already computed are kept.
    void setFilter(float value, int mode);
    int getBinSize() const { return mNumBins; }

    // Copies N floats (N = the size given to create) from samples; every derived result goes stale.
    void setData(const float* samples);
    // The block as set (or, before any block, the resynthesis of the current spectrum); N floats
    // owned by the analyser, overwritten by the next setData.
    float* getData();

    void transform();
    void computePolar();
    // Per-bin results (getBinSize() floats each), computed on first use after a new block.
    float* getReal();
    float* getImaginary();
    float* getAmplitude();
    float* getPhase();

  private:
    explicit Kiss(int size);

    void init(int size);
    void release();
    void retire();
    void setBand(float low, float high);

    // Steps an operation can run. Each run is counted, so that tests can tell exactly what work
    // a call did (laziness cannot be seen in the results alone).
    enum Step {
        STEP_WINDOW,
        STEP_WINDOW_PRODUCT,
        STEP_FORWARD_TRANSFORM,
        STEP_BAND_FILTER,
        STEP_CARTESIAN_SCALING,
        STEP_POLAR_CONVERSION,
        STEP_PACKING,
        STEP_INVERSE_TRANSFORM,
        STEP_INVERSE_WINDOW,
        STEP_DATA_SCALING,
        STEP_COUNT
    };
    static void countStep(Step step) { sStepRuns[step].fetch_add(1, std::memory_order_relaxed); }
    static inline std::array<std::atomic<std::uint64_t>, STEP_COUNT> sStepRuns {};

    friend struct KissTestAccess;

    float* mAmplitudes = nullptr;
    float* mTimeData = nullptr;
    float* mImagParts = nullptr;
    float* mInverseWindow = nullptr;
    float* mPhases = nullptr;
    float* mRealParts = nullptr;
    float* mWindow = nullptr;
    float* mWindowedInput = nullptr;
    std::int32_t mNumBins = 0;
    std::int32_t mBlockSize = 0;
    float mWindowSum = 0.0f;
    bool mCartesianNormalized = false;
    bool mCartesianCurrent = false;
    bool mDataNormalized = false;
    bool mDataCurrent = false;
    bool mPolarNormalized = false;
    bool mPolarCurrent = false;
    kiss_fft_cpx* mInverseSpectrum = nullptr;
    kiss_fft_cpx* mSpectrum = nullptr;
    kiss_fftr_cfg mForwardConfig = nullptr;
    kiss_fftr_cfg mInverseConfig = nullptr;
    float mBandHigh = 1.0f;
    float mBandLow = 0.0f;
    bool mAlive = false;
};
