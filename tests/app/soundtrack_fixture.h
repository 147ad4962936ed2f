// Shared by the restart tests: an application with the beat members as set-up leaves them (or
// deliberately worn), and an output whose engine only the test moves.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "VorlaneApp.h"
#include "audio/Engine.h"
#include "audio/Output.h"
#include "audio_fixtures.h"

namespace soundtracktest {

// Set before the output's first use; later calls keep the first engine, so every test takes the
// output's engine as it is.
inline cinder::audio::EngineRef handDrivenEngine() {
    cinder::audio::Output::setEngine(std::make_shared<cinder::audio::Engine>(44100, 2));
    return cinder::audio::Output::getEngine();
}

// Beat members as a run leaves them after a while, so that a reset shows.
inline void wear(VorlaneApp& app) {
    app.mFftInit = true;
    app.mBinCount = 1251;
    app.mFrameCount = 2304;
    app.mFirstPeak = 17;
    app.mPeakWindow = 3;
    app.mIntervals = {4, 9, 12};
    app.mBinCounter = 33;
    app.mTempo = 250.0f;
    app.mThreshold = 0.1f;
    app.mHistory = {0.25f, 0.5f};
}

inline void expectPeakStateReset(const VorlaneApp& app) {
    EXPECT_EQ(app.mFirstPeak, -1);
    EXPECT_EQ(app.mPeakWindow, 6);
    EXPECT_TRUE(app.mIntervals.empty());
    EXPECT_EQ(app.mBinCounter, 0);
    EXPECT_EQ(app.mTempo, 0.0f);
}

// The restart leaves these alone.
inline void expectRestLeftAlone(const VorlaneApp& app) {
    EXPECT_TRUE(app.mFftInit);
    EXPECT_EQ(app.mBinCount, 1251);
    EXPECT_EQ(app.mFrameCount, 2304);
    EXPECT_EQ(app.mThreshold, 0.1f);
    EXPECT_EQ(app.mHistory, (std::vector<float> {0.25f, 0.5f}));
}

} // namespace soundtracktest
