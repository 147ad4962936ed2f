// The soundtrack restart with the real resource table, on an output that the test plays forward.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/Io.h"
#include "audio/Track.h"
#include "soundtrack_fixture.h"

using namespace cinder::audio;
using namespace audiotest;
using namespace soundtracktest;

namespace {

bool outputHolds(const TrackRef& track) {
    const auto tracks = Output::getTracks();
    return std::find(tracks.begin(), tracks.end(), track) != tracks.end();
}

// The first block seen of a fresh track: a stretch of the soundtrack's first frames, as a block
// holds them. The fill thread queues a few device periods before it waits for the engine, and a
// pull of 4,096 frames earlier in the process made that several blocks, so it may be any block of
// what is queued ahead.
void expectFirstBlockOfTheSoundtrack(Track& track, Engine& engine) {
    ASSERT_TRUE(pumpUntil(track, engine, 1152, [&] { return track.getPcmBuffer() != nullptr; }));
    const auto block = track.getPcmBuffer()->getInterleavedData();
    ASSERT_GT(block->mSampleCount, 0u);
    const SoundtrackStretch stretch = findInSoundtrackStart(*block, 44100, 2, track.getQueueTargetFrames());
    EXPECT_TRUE(stretch.found) << "the block is no stretch of the soundtrack's first frames";
    EXPECT_TRUE(stretch.sound) << "the stretch compared must hold sound";
}

} // namespace

TEST(SoundtrackRestart, FirstCallStartsTheSoundtrackWithBufferingOn) {
    const EngineRef engine = handDrivenEngine();
    VorlaneApp app;
    wear(app);
    ASSERT_FALSE(app.mTrack);
    app.restartSoundtrack();
    expectPeakStateReset(app);
    expectRestLeftAlone(app);
    ASSERT_TRUE(app.mTrack);
    EXPECT_TRUE(app.mTrack->isPlaying());
    EXPECT_TRUE(app.mTrack->isPcmBuffering());
    EXPECT_TRUE(outputHolds(app.mTrack));
    expectFirstBlockOfTheSoundtrack(*app.mTrack, *engine);
    app.mTrack->stop();
}

TEST(SoundtrackRestart, WhilePlayingStopsTheOldTrackAndStartsFromTheFirstFrame) {
    const EngineRef engine = handDrivenEngine();
    VorlaneApp app;
    wear(app);
    app.restartSoundtrack();
    const TrackRef old = app.mTrack;
    ASSERT_TRUE(pumpUntil(*old, *engine, 1152, [&] { return old->getDecodedFrameCount() > 44100 * 3; }));
    ASSERT_TRUE(old->isPlaying());
    wear(app);
    app.mPcmBuffer = old->getPcmBuffer();
    const auto kept = app.mPcmBuffer;

    app.restartSoundtrack();
    EXPECT_FALSE(old->isPcmBuffering());
    EXPECT_FALSE(old->isPlaying());
    EXPECT_FALSE(old->isFilling()) << "the old fill thread must have ended";
    EXPECT_EQ(old->getQueuedBufferCount(), 0u);
    EXPECT_TRUE(outputHolds(old)) << "the output keeps the dropped track";
    ASSERT_TRUE(app.mTrack);
    EXPECT_NE(app.mTrack, old);
    EXPECT_TRUE(app.mTrack->isPlaying());
    EXPECT_EQ(app.mPcmBuffer, kept) << "the last fetched block stays until the next update";
    expectPeakStateReset(app);
    expectRestLeftAlone(app);
    expectFirstBlockOfTheSoundtrack(*app.mTrack, *engine);
    app.mTrack->stop();
}

TEST(SoundtrackRestart, AfterTheSoundtrackHasEndedARestartPlaysItAgain) {
    const EngineRef engine = handDrivenEngine();
    VorlaneApp app;
    app.restartSoundtrack();
    const TrackRef old = app.mTrack;
    ASSERT_TRUE(pumpUntil(*old, *engine, 4096, [&] { return !old->isPlaying(); }));
    // About 89.5 seconds of it, decoded at the output's rate.
    EXPECT_NEAR(double(old->getDecodedFrameCount()) / 44100.0, 89.5, 0.1);
    app.restartSoundtrack();
    EXPECT_FALSE(old->isFilling());
    EXPECT_TRUE(app.mTrack->isPlaying());
    expectFirstBlockOfTheSoundtrack(*app.mTrack, *engine);
    app.mTrack->stop();
}
