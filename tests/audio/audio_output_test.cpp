// The process-wide output over SDL's audio. On machines without a sound card it falls back to the
// dummy driver, which still plays in real time; either way tracks play to their end.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/Io.h"
#include "audio/Output.h"
#include "audio_fixtures.h"

using namespace cinder::audio;
using namespace audiotest;

TEST(AudioOutput, PlaysATrackToItsEndAndKeepsIt) {
    ASSERT_FALSE(toneMp3().empty());
    const EngineRef engine = Output::getEngine();
    ASSERT_TRUE(engine);
    EXPECT_GT(engine->getSampleRate(), 0u);
    EXPECT_GT(engine->getChannelCount(), 0u);
    EXPECT_EQ(Output::getEngine(), engine) << "one output per process";

    TrackRef waiting = Output::addTrack(load(dataOf(toneMp3())), false);
    EXPECT_FALSE(waiting->isPlaying());
    EXPECT_FALSE(waiting->isPcmBuffering());

    std::weak_ptr<Track> played;
    {
        TrackRef track = Output::addTrack(load(dataOf(toneMp3())));
        EXPECT_TRUE(track->isPlaying());
        played = track;
    }
    // Dropped here, yet still the output's: it plays on and stops by itself after about a second.
    ASSERT_FALSE(played.expired());
    TrackRef track = played.lock();
    ASSERT_TRUE(waitFor([&] { return !track->isPlaying(); }));
    EXPECT_GE(engine->getRenderedFrames(), uint64_t(engine->getSampleRate()) * 9 / 10)
        << "the device pulled about the track's length before it ended";
    const auto tracks = Output::getTracks();
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), track), tracks.end());
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), waiting), tracks.end());
}
