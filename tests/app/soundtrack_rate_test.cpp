// The soundtrack restart on an output whose device runs past the decoder's own rates: the track
// still plays, and its blocks are in the output's rate and channel count.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/Io.h"
#include "audio/Track.h"
#include "soundtrack_fixture.h"

using namespace cinder::audio;
using namespace audiotest;

namespace {

// The rate SDL hands back for a 192 kHz default device; the output is one per process.
constexpr uint32_t kDeviceRate = 192000;
constexpr uint16_t kDeviceChannels = 2;

} // namespace

TEST(SoundtrackRestart, PlaysOnAnOutputFasterThanTheDecoderGoes) {
    Output::setEngine(std::make_shared<Engine>(kDeviceRate, kDeviceChannels));
    const EngineRef engine = Output::getEngine();
    ASSERT_EQ(engine->getSampleRate(), kDeviceRate);
    VorlaneApp app;
    ASSERT_NO_THROW(app.restartSoundtrack());
    ASSERT_TRUE(app.mTrack);
    EXPECT_TRUE(app.mTrack->isPlaying());

    // The first block seen: a stretch of the soundtrack's first frames at the output's rate (a
    // 441 Hz tone elsewhere in these tests shows that to be the rate the samples really have).
    // The fill thread queues several pieces before the engine moves, and one long piece completes
    // several blocks at once, so it may be any block of the first pieces.
    ASSERT_TRUE(pumpUntil(*app.mTrack, *engine, 1024, [&] { return app.mTrack->getPcmBuffer() != nullptr; }));
    const auto block = app.mTrack->getPcmBuffer()->getInterleavedData();
    EXPECT_EQ(block->mNumberChannels, kDeviceChannels);
    EXPECT_GE(block->mSampleCount, Track::kPcmBlockFrames / 2);
    const soundtracktest::SoundtrackStretch stretch =
        soundtracktest::findInSoundtrackStart(*block, kDeviceRate, kDeviceChannels, app.mTrack->getQueueTargetFrames());
    EXPECT_TRUE(stretch.found) << "the block is no stretch of the soundtrack's first pieces";
    EXPECT_TRUE(stretch.sound) << "the stretch compared must hold sound";

    // It keeps playing at the device's pace: a second of the device's frames is a second of music.
    ASSERT_TRUE(
        pumpUntil(*app.mTrack, *engine, 4096, [&] { return app.mTrack->getDecodedFrameCount() >= kDeviceRate * 2; }));
    EXPECT_TRUE(app.mTrack->isPlaying());
    app.mTrack->stop();
}
