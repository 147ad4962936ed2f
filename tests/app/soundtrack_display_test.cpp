// The demo running on a virtual display, with the dummy audio driver: nothing plays until the
// test calls the restart, after which the update hook's beat results move while the track plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppBasic.h"
#include "app/Renderer.h"
#include "audio/Output.h"
#include "audio/Track.h"

namespace {

// Copies of the update hook's beat results at one moment, so the early and late states can still
// be compared after the app is gone.
struct Snapshot {
    std::vector<int> intervals;
    float tempo = 0.0f;
    std::vector<float> history;
    bool playing = false;
};

Snapshot take(const VorlaneApp& app) {
    // playing is false when no track exists, so a null mTrack is never dereferenced.
    return {app.mIntervals, app.mTempo, app.mHistory, app.mTrack && app.mTrack->isPlaying()};
}

} // namespace

TEST(SoundtrackDisplay, BeatResultsMoveOnceTheSoundtrackIsRestarted) {
    // The window height of 480 is what bounds the history check below: 480 / 8 = 60, so at most 59
    // entries.
    gWindowWidth = 640;
    gWindowHeight = 480;
    using Clock = std::chrono::steady_clock;
    Clock::time_point restartedAt;
    bool restarted = false, tracksBefore = true, emptyBefore = false, tookEarly = false;
    Snapshot early, late;

    // Runs on every frame of the launched demo. The first second is left untouched, then the
    // soundtrack is restarted once. Results are sampled 2 s and 4 s after that restart, timed by
    // the steady clock rather than the demo's elapsed time.
    cinder::app::AppBasic::setFrameObserver([&](cinder::app::AppBasic& base) {
        auto& demo = static_cast<VorlaneApp&>(base);
        if (!restarted) {
            if (demo.getElapsedSeconds() < 1.0)
                return;
            // A second of the demo as delivered: no track, no output, no beat results.
            tracksBefore = !cinder::audio::Output::getTracks().empty();
            emptyBefore = !demo.mTrack && demo.mHistory.empty() && demo.mIntervals.empty();
            demo.restartSoundtrack();
            restarted = true;
            restartedAt = Clock::now();
            return;
        }
        const double since = std::chrono::duration<double>(Clock::now() - restartedAt).count();
        if (since >= 2.0 && !tookEarly) {
            early = take(demo);
            tookEarly = true;
        }
        if (since >= 4.0) {
            late = take(demo);
            // quit ends the frame loop, which lets executeLaunch below return.
            demo.quit();
        }
    });
    cinder::app::AppBasic::executeLaunch(new VorlaneApp, std::make_shared<cinder::app::RendererGl>(), "Sunmaze");
    // The observer captures this test's locals by reference, so it is cleared before they go out
    // of scope.
    cinder::app::AppBasic::setFrameObserver({});

    std::printf("after 2 s: %zu spacings, tempo %.3f, %zu history entries; after 4 s: %zu, %.3f, %zu\n",
                early.intervals.size(), early.tempo, early.history.size(), late.intervals.size(), late.tempo,
                late.history.size());
    ASSERT_TRUE(restarted);
    EXPECT_FALSE(tracksBefore) << "the audio output existed before anything restarted the soundtrack";
    EXPECT_TRUE(emptyBefore);
    EXPECT_TRUE(late.playing);
    ASSERT_FALSE(early.history.empty());
    ASSERT_FALSE(late.history.empty());
    EXPECT_LE(late.history.size(), 59u) << "fewer entries than 480 / 8";
    EXPECT_FALSE(early.intervals.empty());
    // Spacings keep accumulating while the track plays, so the later snapshot must hold more of
    // them than the earlier one.
    EXPECT_GT(late.intervals.size(), early.intervals.size());
    EXPECT_NE(early.tempo, 0.0f);
    EXPECT_TRUE(std::isfinite(late.tempo));
    // The history must have changed between the two snapshots, showing the hook kept updating it.
    EXPECT_NE(late.history, early.history);
    for (float entry : late.history)
        EXPECT_TRUE(std::isfinite(entry));
}
