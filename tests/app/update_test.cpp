// The update hook's beat detection on blocks handed in by a stand-in track: time and track
// checks, peak picking, spacing list, tempo figure, history of weighted means, analyser lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Kiss.h"
#include "VorlaneApp.h"
#include "audio/PcmBuffer.h"
#include "audio/Track.h"

using cinder::audio::PcmBuffer32f;
using cinder::audio::PcmBuffer32fRef;

namespace {

double gNow = 0.0;

// Answers the update hook's three questions from fields the test sets; counts the questions.
class StandInTrack : public cinder::audio::Track {
  public:
    bool playing = true;
    bool buffering = true;
    PcmBuffer32fRef block;
    mutable int playingAsked = 0, bufferingAsked = 0;
    int fetched = 0;

    bool isPlaying() const override {
        ++playingAsked;
        return playing;
    }
    bool isPcmBuffering() const override {
        ++bufferingAsked;
        return buffering;
    }
    PcmBuffer32fRef getPcmBuffer() override {
        ++fetched;
        return block;
    }
};

class UpdateApp : public VorlaneApp {
  public:
    void setWindowHeight(int height) { mWindowHeight = height; }
};

// An interleaved block of exactly these values, in a array with room for capacityFrames frames.
PcmBuffer32fRef makeBlock(const std::vector<float>& values, uint16_t channels = 1, uint32_t capacityFrames = 0,
                          const std::vector<std::pair<std::size_t, float>>& beyond = {}) {
    const uint32_t frames = uint32_t(values.size() / channels);
    auto block = std::make_shared<PcmBuffer32f>(std::max(frames, capacityFrames), channels);
    block->appendInterleavedData(values.data(), frames);
    // Values past the block's own samples, where a reader must not look.
    for (const auto& [index, value] : beyond)
        block->getInterleavedData()->mData[index] = value;
    return block;
}

// The worked example: B = 8 from a 14-frame mono block, its first eight values given.
std::vector<float> exampleValues() { return {0.2f, 0.05f, 0.7f, 0.3f, 0.3f, 0.1f, 0.6f, 0.9f, 0, 0, 0, 0, 0, 0}; }

class UpdateHook : public ::testing::Test {
  protected:
    void SetUp() override {
        cinder::app::App::setClock([] { return gNow; });
        gNow = 100.0;
        app = std::make_unique<UpdateApp>();
        // What set-up gives the beat members.
        app->mBinCount = 0;
        app->mFirstPeak = -1;
        app->mFftInit = false;
        app->mFrameCount = 0;
        app->mPeakWindow = 6;
        app->mIntervals.clear();
        app->mBinCounter = 0;
        app->mTempo = 0.0f;
        app->mThreshold = 0.1f;
        app->setWindowHeight(1080);
        track = std::make_shared<StandInTrack>();
        app->mTrack = track;
        gNow = 101.0;
    }
    void TearDown() override {
        app.reset();
        cinder::app::App::setClock(nullptr);
    }

    void feed(const PcmBuffer32fRef& block) {
        track->block = block;
        app->update();
    }

    std::unique_ptr<UpdateApp> app;
    std::shared_ptr<StandInTrack> track;
};

} // namespace

TEST_F(UpdateHook, TheWorkedExample) {
    const auto block = makeBlock(exampleValues());
    feed(block);
    ASSERT_TRUE(app->mFft);
    EXPECT_EQ(app->mBinCount, 8);
    EXPECT_EQ(app->mFrameCount, 14);
    EXPECT_EQ(app->mSamples, block->getInterleavedData()->mData);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(app->mValues[i], exampleValues()[i]) << "the analyser hands back the block as copied, place " << i;
    EXPECT_EQ(app->mFirstPeak, 2);
    EXPECT_EQ(app->mIntervals, (std::vector<int> {5}));
    EXPECT_EQ(app->mBinCounter, 1);
    EXPECT_EQ(app->mTempo, 0.0f) << "one spacing leaves the tempo alone";

    feed(block); // still the last completed block: analysed again
    EXPECT_EQ(app->mFirstPeak, 2);
    EXPECT_EQ(app->mIntervals, (std::vector<int> {5, 3, 5}));
    EXPECT_EQ(app->mBinCounter, 1);
    EXPECT_FLOAT_EQ(app->mTempo, float(2646.0 * 3.0 / 13.0));
    EXPECT_NEAR(app->mTempo, 610.615, 0.001);
    EXPECT_EQ(track->fetched, 2);
}

struct PeakCase {
    const char* name;
    std::vector<float> values; // the first B = 8 places of a 14-frame block
    int firstPeak;
    std::vector<int> intervals;
    int counter; // B minus the last peak's place, or B plus the start when there is none
};

TEST_F(UpdateHook, PicksPeaksInsideTheirWindows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PeakCase cases[] = {
        {"equal neighbours, neither last: no peak", {0, 0, 0, 0.8f, 0.8f, 0, 0, 0}, -1, {}, 8},
        {"equal neighbours, the second last: the first is a peak", {0, 0, 0, 0, 0, 0, 0.8f, 0.8f}, 6, {}, 2},
        {"the threshold itself is a peak", {0, 0, 0, 0.1f, 0, 0, 0, 0}, 3, {}, 5},
        {"just below the threshold is not", {0, 0, 0, 0.0999f, 0, 0, 0, 0}, -1, {}, 8},
        {"a NaN is no peak and does not stop one", {0, 0, nan, 0.5f, 0, 0, 0, 0}, 3, {}, 5},
        {"a larger value 6 places before stops the peak", {0.9f, 0, 0, 0, 0, 0, 0.5f, 0}, 0, {}, 8},
        {"a larger value 7 places before does not", {0.9f, 0, 0, 0, 0, 0, 0, 0.5f}, 0, {7}, 1},
        {"a larger value 5 places after stops the peak", {0, 0.5f, 0, 0, 0, 0, 0.9f, 0}, 6, {}, 2},
    };
    for (const PeakCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<float> values = c.values;
        values.resize(14, 0.0f);
        feed(makeBlock(values));
        EXPECT_EQ(app->mBinCount, 8);
        EXPECT_EQ(app->mFirstPeak, c.firstPeak);
        EXPECT_EQ(app->mIntervals, c.intervals);
        EXPECT_EQ(app->mBinCounter, c.counter);
        TearDown();
    }
}

TEST_F(UpdateHook, ASinglePlaceIsAPeakWhenItReachesTheThreshold) {
    for (const float value : {0.5f, 0.05f}) {
        SetUp();
        feed(makeBlock({value}));
        EXPECT_EQ(app->mBinCount, 1);
        EXPECT_EQ(app->mFirstPeak, value >= 0.1f ? 0 : -1) << value;
        EXPECT_EQ(app->mBinCounter, 1);
        TearDown();
    }
}

struct TempoCase {
    std::vector<int> intervals;
    float before;
    float expected;
};

TEST_F(UpdateHook, TempoFromTheMeanSpacingOnceThereAreTwo) {
    const TempoCase cases[] = {
        {{10, 20}, 0.0f, 176.4f}, {{10}, 123.0f, 123.0f},
        {{}, 123.0f, 123.0f},     {{5, 3, 5}, 0.0f, float(2646.0 * 3.0 / 13.0)},
        {{0, 0}, 123.0f, 0.0f},   {{-5, 2}, 123.0f, 0.0f},
    };
    for (const TempoCase& c : cases) {
        SetUp();
        app->mIntervals = c.intervals;
        app->mTempo = c.before;
        feed(makeBlock(std::vector<float>(14, 0.0f))); // no peaks: the list stays as it is
        EXPECT_EQ(app->mIntervals, c.intervals);
        EXPECT_FLOAT_EQ(app->mTempo, c.expected) << "intervals " << c.intervals.size();
        TearDown();
    }
}

struct MeanCase {
    const char* name;
    uint16_t channels;
    std::vector<float> values;
    std::vector<std::pair<std::size_t, float>> beyond;
    uint32_t capacityFrames;
    float expected;
};

TEST_F(UpdateHook, WeightedMeanCountsOnlyPlacesWithEightTimesBelowTheFrameCount) {
    // 20 frames: B = 11, yet only l = 0, 1, 2 count (8 x 3 = 24 is not below 20). Float 24 holds a
    // large value that must never be read into the sum.
    std::vector<float> mono(20, 0.0f);
    mono[0] = 0.5f, mono[1] = 0.25f, mono[2] = 1.0f, mono[3] = 1.0f, mono[8] = 0.5f, mono[16] = 0.25f;
    std::vector<float> stereo(40, 0.0f);
    stereo[0] = 0.5f, stereo[1] = 0.25f, stereo[2] = 1.0f, stereo[3] = 1.0f, stereo[8] = 0.5f, stereo[16] = 0.25f;
    stereo[24] = 1000.0f;
    // v(l) = s(l): 0.5 x 2 x 0.5 + 0.25 x 2 x 0.5 + 1 x 2 x 0.25 = 1.25, divided by all 11 places.
    const MeanCase cases[] = {
        {"mono, past the end of the block's own samples", 1, mono, {{24, 1000.0f}}, 40, 1.25f / 11.0f},
        {"stereo, inside the block but beyond the frame count", 2, stereo, {}, 0, 1.25f / 11.0f},
    };
    for (const MeanCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        feed(makeBlock(c.values, c.channels, c.capacityFrames, c.beyond));
        EXPECT_EQ(app->mBinCount, 11);
        ASSERT_EQ(app->mHistory.size(), 1u);
        EXPECT_FLOAT_EQ(app->mHistory[0], c.expected);
        TearDown();
    }
}

struct CapCase {
    int height;
    int frames;
    std::size_t expected;
};

TEST_F(UpdateHook, HistoryKeepsFewerEntriesThanAnEighthOfTheWindowHeight) {
    for (const CapCase c : {CapCase {1080, 200, 134}, CapCase {200, 40, 24}, CapCase {16, 5, 1}, CapCase {8, 5, 0},
                            CapCase {7, 5, 0}, CapCase {1080, 10, 10}}) {
        SetUp();
        app->setWindowHeight(c.height);
        std::vector<float> values(14, 0.5f);
        for (int frame = 0; frame < c.frames; ++frame) {
            values[0] = float(frame); // a new entry each frame, to tell the oldest from the newest
            feed(makeBlock(values));
        }
        ASSERT_EQ(app->mHistory.size(), c.expected) << "height " << c.height;
        if (c.expected > 0) {
            // acc for this block: v(0) x 2 x s(0) + v(1) x 2 x s(8) = 2f^2 + 0.5, over B = 8
            const float newest = float(c.frames - 1);
            EXPECT_FLOAT_EQ(app->mHistory.back(), (newest * 2.0f * newest + 0.5f * 2.0f * 0.5f) / 8.0f);
            const float oldest = float(c.frames - int(c.expected));
            EXPECT_FLOAT_EQ(app->mHistory.front(), (oldest * 2.0f * oldest + 0.5f * 2.0f * 0.5f) / 8.0f);
        }
        TearDown();
    }
}

TEST_F(UpdateHook, WaitsHalfASecondFromConstruction) {
    track->block = makeBlock(exampleValues());
    cinder::app::App::setClock([] { return gNow; });
    gNow = 0.0;
    auto fresh = std::make_unique<UpdateApp>();
    fresh->mTrack = track;
    fresh->mFftInit = false;
    fresh->mBinCount = 0;
    fresh->mFrameCount = 0;
    fresh->mThreshold = 0.1f;
    fresh->mPeakWindow = 6;
    fresh->mFirstPeak = -1;
    fresh->mBinCounter = 0;
    gNow = 0.49;
    fresh->update();
    EXPECT_EQ(track->playingAsked, 0);
    EXPECT_EQ(fresh->mPcmBuffer, nullptr);
    EXPECT_TRUE(fresh->mHistory.empty());
    gNow = 0.5;
    fresh->update();
    EXPECT_EQ(track->fetched, 1);
    EXPECT_EQ(fresh->mPcmBuffer, track->block);
    EXPECT_EQ(fresh->mFirstPeak, 2);
}

TEST_F(UpdateHook, TrackChecksLeaveEveryMemberAsItWas) {
    const auto earlier = makeBlock(exampleValues());
    feed(earlier);
    const auto history = app->mHistory;
    const auto intervals = app->mIntervals;
    const int counter = app->mBinCounter;
    const auto later = makeBlock(std::vector<float>(14, 0.9f));

    struct Case {
        const char* name;
        bool hasTrack, playing, buffering;
        int bufferingAsked;
    };
    for (const Case c : {Case {"no track", false, true, true, 0}, Case {"not playing", true, false, true, 0},
                         Case {"not buffering", true, true, false, 1}}) {
        SCOPED_TRACE(c.name);
        track->playing = c.playing;
        track->buffering = c.buffering;
        track->bufferingAsked = 0;
        track->fetched = 0;
        app->mTrack = c.hasTrack ? track : nullptr;
        feed(later);
        EXPECT_EQ(track->bufferingAsked, c.bufferingAsked) << "playing is asked first";
        EXPECT_EQ(track->fetched, 0);
        EXPECT_EQ(app->mPcmBuffer, earlier) << "the block of the last fetch stays";
        EXPECT_EQ(app->mHistory, history);
        EXPECT_EQ(app->mIntervals, intervals);
        EXPECT_EQ(app->mBinCounter, counter);
    }

    // Playing, but no block completed yet: the reference empties and nothing else changes.
    app->mTrack = track;
    track->playing = track->buffering = true;
    feed(nullptr);
    EXPECT_EQ(app->mPcmBuffer, nullptr);
    EXPECT_EQ(app->mHistory, history);
    EXPECT_EQ(app->mBinCounter, counter);
}

TEST_F(UpdateHook, TheFirstBlockWithFramesSizesTheAnalyserForTheRun) {
    feed(makeBlock(std::vector<float>(14, 0.0f)));
    const std::shared_ptr<Kiss> analyser = app->mFft;
    ASSERT_TRUE(analyser);
    EXPECT_TRUE(app->mFftInit);
    EXPECT_EQ(app->mBinCount, 8);

    // A longer block: the analyser keeps its size and takes the first 14 floats.
    std::vector<float> longer(30);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = float(i) / 100.0f;
    feed(makeBlock(longer));
    EXPECT_EQ(app->mFft, analyser);
    EXPECT_EQ(app->mBinCount, 8);
    EXPECT_EQ(app->mFrameCount, 30);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(app->mValues[i], longer[std::size_t(i)]);

    // A shorter block whose array holds only its own 4 samples: nothing is read past them.
    feed(makeBlock({0.6f, 0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(app->mFft, analyser);
    EXPECT_EQ(app->mFrameCount, 4);
    const std::vector<float> seen(app->mValues, app->mValues + 8);
    EXPECT_EQ(seen, (std::vector<float> {0.6f, 0.7f, 0.8f, 0.9f, 0, 0, 0, 0}));
}

TEST_F(UpdateHook, BeforeAnyAnalysisTheHistoryGetsANaN) {
    feed(makeBlock({})); // a block without frames: no analyser, no analysis
    EXPECT_FALSE(app->mFftInit);
    EXPECT_FALSE(app->mFft);
    ASSERT_EQ(app->mHistory.size(), 1u);
    EXPECT_TRUE(std::isnan(app->mHistory[0]));

    // A record with frames but no array makes the analyser, yet analyses nothing.
    const auto block = makeBlock(std::vector<float>(14, 0.5f));
    float* const data = block->getInterleavedData()->mData;
    block->getInterleavedData()->mData = nullptr;
    feed(block);
    block->getInterleavedData()->mData = data;
    EXPECT_TRUE(app->mFftInit);
    EXPECT_TRUE(app->mFft);
    EXPECT_EQ(app->mBinCount, 0);
    ASSERT_EQ(app->mHistory.size(), 2u);
    EXPECT_TRUE(std::isnan(app->mHistory[1]));
}

TEST_F(UpdateHook, TheAnalysedBlockOutlivesTheFetchThatReplacedIt) {
    auto analysed = makeBlock(exampleValues());
    const std::weak_ptr<cinder::audio::Buffer32f> samples = analysed->getInterleavedData();
    feed(analysed);
    const float entry = app->mHistory.back();
    analysed.reset();
    feed(makeBlock({})); // no analysis: the history step uses the last analysed block again
    EXPECT_EQ(app->mPcmBuffer->getSampleCount(), 0u);
    EXPECT_FALSE(samples.expired()) << "mSamples points into a block that has been released";
    ASSERT_EQ(app->mHistory.size(), 2u);
    EXPECT_EQ(app->mHistory[1], entry);
}

TEST_F(UpdateHook, AnAnalyserThatCannotBeMadeIsTriedAgainOnTheNextBlock) {
    // A record claiming more frames than an int holds: the analyser's arrays cannot be sized.
    const auto impossible = makeBlock(std::vector<float>(14, 0.5f));
    impossible->getInterleavedData()->mSampleCount = 0x80000000u;
    EXPECT_ANY_THROW(feed(impossible));
    EXPECT_FALSE(app->mFftInit) << "no analyser was made";
    EXPECT_FALSE(app->mFft);

    const auto ordinary = makeBlock(exampleValues());
    feed(ordinary);
    ASSERT_TRUE(app->mFft);
    EXPECT_TRUE(app->mFftInit);
    EXPECT_EQ(app->mBinCount, 8);
    EXPECT_EQ(app->mFirstPeak, 2);
    EXPECT_EQ(app->mIntervals, (std::vector<int> {5}));
}
