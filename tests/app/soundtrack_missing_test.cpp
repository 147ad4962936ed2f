// The soundtrack restart in a program whose resources lack number 130, and in one whose 130 is no
// audio: the restart fails with a clear exception, after stopping the old track and resetting.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "audio/Io.h"
#include "audio/Track.h"
#include "soundtrack_fixture.h"

using namespace cinder::audio;
using namespace audiotest;
using namespace soundtracktest;

TEST(SoundtrackRestart, FailsCleanlyWithoutAPlayableResource130) {
    handDrivenEngine();
    VorlaneApp app;
    wear(app);
    // A track of other audio plays when the restart is asked for.
    const TrackRef old = Output::addTrack(std::make_shared<NumberedSource>(1000, 1000000), false);
    old->enablePcmBuffering(true);
    old->play();
    app.mTrack = old;
    ASSERT_TRUE(waitFor([&] { return old->isWaitingForEngine(); }));

    bool thrown = false;
    try {
        app.restartSoundtrack();
    } catch (const cinder::app::ResourceLoadExc& e) {
        thrown = true;
        EXPECT_STREQ(SOUNDTRACK_EXPECTED_ERROR, "resource") << "resource 130 was there";
        EXPECT_STREQ(e.what(), "Failed to load resource: #130 type: MP3");
    } catch (const IoExc& e) {
        thrown = true;
        EXPECT_STREQ(SOUNDTRACK_EXPECTED_ERROR, "decoder") << e.what();
        EXPECT_NE(std::string(e.what()).find("no decoder accepted"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(app.mTrack);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_FALSE(old->isFilling());
    EXPECT_FALSE(old->isPcmBuffering());
    expectPeakStateReset(app);
    expectRestLeftAlone(app);

    // The update hook then returns at its track check.
    cinder::app::App::setClock([] { return 1.0e6; });
    const auto history = app.mHistory;
    app.update();
    EXPECT_EQ(app.mHistory, history);
    cinder::app::App::setClock(nullptr);
}
