// Shared by the restart tests: an application with the beat members as set-up leaves them (or
// deliberately worn), and an output whose engine only the test moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "VorlaneApp.h"
#include "audio/Engine.h"
#include "audio/Io.h"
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

// Where a played block lies in the soundtrack's first frames, decoded at the block's rate and
// channel count: the frames a track queues ahead (`queuedFrames`) and two pieces more.
struct SoundtrackStretch {
    bool found = false; // the block is a stretch of those frames
    bool sound = false; // and the stretch holds sound (the soundtrack fades in from silence)
};

template <typename Block>
SoundtrackStretch findInSoundtrackStart(const Block& block, uint32_t rate, uint16_t channels, uint64_t queuedFrames) {
    SoundtrackStretch stretch;
    const cinder::audio::SourceRef source = cinder::audio::load(cinder::app::App::loadResource(130, "MP3"));
    if (!source)
        return stretch;
    auto loader = source->createLoader(rate, channels);
    const uint32_t pieceFrames = loader->getMaxPieceFrames();
    std::vector<int16_t> expected, piece(std::size_t(pieceFrames) * channels);
    const uint64_t ahead = queuedFrames + 2 * uint64_t(pieceFrames);
    while (expected.size() < std::size_t(ahead) * channels) {
        const uint32_t n = loader->loadPiece(piece.data(), pieceFrames);
        if (n == 0)
            break;
        expected.insert(expected.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n) * channels);
    }
    const std::size_t values = std::size_t(block.mSampleCount) * channels;
    for (std::size_t start = 0; !stretch.found && start + values <= expected.size(); start += channels) {
        stretch.found = true;
        for (std::size_t i = 0; i < values && stretch.found; ++i)
            stretch.found = block.mData[i] == cinder::audio::pcmSampleToFloat(expected[start + i]);
        stretch.sound = stretch.found && std::any_of(expected.begin() + std::ptrdiff_t(start),
                                                     expected.begin() + std::ptrdiff_t(start + values),
                                                     [](int16_t v) { return v != 0; });
    }
    return stretch;
}

} // namespace soundtracktest
