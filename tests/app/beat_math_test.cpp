// The beat detection's arithmetic against the values the update hook is held to: the padding of a
// short block, the peak window and threshold, the tempo figure, the weighted mean and the history cap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "BeatMath.h"

namespace {

// What set-up gives the peak members.
constexpr int kWindow = 6;
// Each case feeds these two to isPeak: a place is a peak only if it is at least 0.1 and strictly
// above every place up to six before and five after it.
constexpr float kThreshold = 0.1f;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ReachCase {
    int analyserSize; // N; the analyser's bin count is N / 2 + 1
    std::size_t reach;
};

TEST(BeatMath, TheReachCoversTheAnalysersSizeFromItsBinCount) {
    // N = 14 has 8 bins and expects a reach of 15, N = 2 has 2 bins and expects 3, and N = 1 has
    // one bin and expects exactly 1. Every expected reach is twice the bin count less one, so the
    // second check, reach at least N, holds with nothing to spare for N = 1.
    for (const ReachCase c : {ReachCase {14, 15}, ReachCase {2500, 2501}, ReachCase {2, 3}, ReachCase {1, 1}}) {
        const std::size_t reach = beat::analyserReach(c.analyserSize / 2 + 1);
        EXPECT_EQ(reach, c.reach) << "N = " << c.analyserSize;
        EXPECT_GE(reach, std::size_t(c.analyserSize)) << "N = " << c.analyserSize;
    }
}

struct PaddingCase {
    const char* name;
    std::size_t own;   // the block's own samples
    std::size_t reach; // what the analyser may read
    // True when the analyser should read the caller's array directly, which the cases give
    // whenever the block's own samples reach at least the reach.
    bool inPlace;
};

TEST(BeatMath, AShortBlockIsCopiedAndPaddedWithZeroNotSilence) {
    const PaddingCase cases[] = {
        {"a block exactly covering the reach is read in place", 15, 15, true},
        {"a longer block is read in place", 28, 15, true},
        {"a block one sample short is padded", 14, 15, false},
        {"a four-sample block is padded to the reach", 4, 15, false},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The block's own samples, then floats past its end that must never reach the analyser.
        std::vector<float> array(c.own + c.reach, 7.0f);
        // Distinct own values (0.5, 0.515625, ...) make a misplaced or missing copy show, while
        // the 7.0 left after them shows any read past the block.
        for (std::size_t k = 0; k < c.own; ++k)
            array[k] = 0.5f + float(k) / 64.0f;
        // Left empty here; a block read in place must leave it so, and a short block must leave it
        // holding exactly reach floats, which the returned pointer then points into.
        std::vector<float> padded;
        const float* input = beat::analyserInput(array.data(), c.own, c.reach, padded);
        if (c.inPlace) {
            EXPECT_EQ(input, array.data());
            EXPECT_TRUE(padded.empty());
            continue;
        }
        ASSERT_EQ(input, padded.data());
        ASSERT_EQ(padded.size(), c.reach);
        for (std::size_t k = 0; k < c.own; ++k)
            EXPECT_EQ(padded[k], array[k]) << "own sample " << k;
        // From own up to the reach, every float must be zero, never the 7.0 that lay past the
        // block's end.
        for (std::size_t k = c.own; k < c.reach; ++k)
            EXPECT_EQ(padded[k], 0.0f) << "padding at " << k;
    }
}

struct PeakCase {
    const char* name;
    std::vector<float> values;
    int place;
    bool peak;
};

// Worked against the window: place 2 (0.7) has 0.9 at place 7, five after it, yet stays a peak
// because the last place lies in no window. Place 5 (0.1) meets the threshold, but place 0 (0.2),
// five before it, is larger. Place 6 (0.6) has 0.7 four places before it. Place 7 is checked
// against places 1 to 6, all smaller.
std::vector<float> example() { return {0.2f, 0.05f, 0.7f, 0.3f, 0.3f, 0.1f, 0.6f, 0.9f}; }

// Twenty places, zero but for the ones given.
std::vector<float> twenty(std::initializer_list<std::pair<int, float>> set) {
    std::vector<float> values(20, 0.0f);
    for (const auto& [place, value] : set)
        values[std::size_t(place)] = value;
    return values;
}

TEST(BeatMath, APeakReachesTheThresholdAndTopsSixPlacesBeforeAndFiveAfter) {
    const PeakCase cases[] = {
        {"example, place 2: the larger last place lies in no window", example(), 2, true},
        {"example, place 5: equal to the threshold, tested, fails on place 0", example(), 5, false},
        {"example, place 6: place 2 is larger", example(), 6, false},
        {"example, place 7: the last place can be a peak", example(), 7, true},
        {"example, place 1: below the threshold", example(), 1, false},
        {"the threshold itself reaches it", {0, 0, 0, 0.1f, 0, 0, 0, 0}, 3, true},
        {"just below the threshold does not", {0, 0, 0, 0.0999f, 0, 0, 0, 0}, 3, false},
        {"a NaN is never a peak", {0, 0, 0, kNaN, 0, 0, 0, 0}, 3, false},
        {"a NaN neighbour stops nothing", {0, 0, kNaN, 0.5f, 0, 0, 0, 0}, 3, true},
        {"an equal neighbour after stops the peak", {0, 0, 0, 0.8f, 0.8f, 0, 0, 0}, 3, false},
        {"an equal neighbour before stops the peak", {0, 0, 0, 0.8f, 0.8f, 0, 0, 0}, 4, false},
        {"an equal pair at the end: the first is a peak", {0, 0, 0, 0, 0, 0, 0.8f, 0.8f}, 6, true},
        {"an equal pair at the end: the last is not", {0, 0, 0, 0, 0, 0, 0.8f, 0.8f}, 7, false},
        {"a larger value 6 places before stops the peak", twenty({{0, 0.9f}, {6, 0.5f}}), 6, false},
        {"a larger value 7 places before does not", twenty({{0, 0.9f}, {7, 0.5f}}), 7, true},
        {"a larger value 5 places after stops the peak", twenty({{6, 0.5f}, {11, 0.9f}}), 6, false},
        {"a larger value 6 places after does not", twenty({{6, 0.5f}, {12, 0.9f}}), 6, true},
        {"a single place has an empty window", {0.5f}, 0, true},
    };
    for (const PeakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal values fail because a peak must top its neighbours strictly; a NaN fails every
        // comparison, so it is never a peak itself and never stops one.
        EXPECT_EQ(beat::isPeak(c.values.data(), int(c.values.size()), c.place, kWindow, kThreshold), c.peak);
    }
}

struct TempoCase {
    const char* name;
    std::vector<int> spacings;
    float tempo;
};

// Each case divides 2646 by the sum over the count. A mean of 15 gives 176.4, 13 / 3 gives 7938 /
// 13 (about 610.615), and 441 gives 6; a sum of zero or below gives 0 instead of a division by it.
TEST(BeatMath, TempoIs2646OverTheMeanSpacing) {
    const TempoCase cases[] = {
        {"10 and 20: a mean of 15", {10, 20}, 176.4f},
        {"5, 3 and 5: a mean of 13 / 3", {5, 3, 5}, 610.615385f},
        {"a mean of one sample", {-1, 3}, 2646.0f},
        {"a mean of 441 samples", {441, 441, 441}, 6.0f},
        {"a sum of 0", {0, 0}, 0.0f},
        {"a negative sum", {-5, 2}, 0.0f},
    };
    for (const TempoCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(beat::tempo(c.spacings), c.tempo);
    }
}

struct MeanCase {
    const char* name;
    std::vector<float> values; // the analyser's data: B places
    std::vector<float> samples;
    int frameCount;
    float mean;
};

// Samples at places 8 x l as given, every other float a large value that must not count.
std::vector<float> everyEighth(std::initializer_list<float> set, std::size_t size) {
    std::vector<float> samples(size, 1000.0f);
    std::size_t k = 0;
    for (const float value : set)
        samples[8 * k++] = value;
    return samples;
}

TEST(BeatMath, WeightedMeanDoublesSamplesEightApartAndDividesByTheWholeBinCount) {
    // Each counted place l adds 2 × values[l] × samples[8 × l], but only while 8 × l is below the
    // frame count, and the sum is divided by the whole count B. In the last case, places 0 and 1
    // add 1 each, while places 2 and 3 (samples 16 and 24, past 9) add nothing, so the mean is 2 /
    // 4.
    const MeanCase cases[] = {
        {"one place, weighted by 2", {0.5f}, {0.25f}, 1, 0.25f},
        {"samples 8 places apart", {1.0f, 0.5f}, everyEighth({0.25f, 0.5f}, 9), 9, (0.5f + 0.5f) / 2.0f},
        {"a sample at 8 x l equal to the frame count adds nothing",
         {1.0f, 1.0f},
         everyEighth({0.5f, 1000.0f}, 9),
         8,
         1.0f / 2.0f},
        {"places past the frame count still divide",
         {1.0f, 1.0f, 1.0f, 1.0f},
         everyEighth({0.5f, 0.5f}, 25),
         9,
         2.0f / 4.0f},
    };
    for (const MeanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(beat::weightedMean(c.values.data(), int(c.values.size()), c.samples.data(), c.frameCount),
                        c.mean);
    }
}

TEST(BeatMath, WeightedMeanBeforeAnyAnalysisIsANaN) {
    // With no places, no samples and no frames, the expected mean is NaN rather than zero.
    EXPECT_TRUE(std::isnan(beat::weightedMean(nullptr, 0, nullptr, 0)));
}

struct TrimCase {
    const char* name;
    int windowHeight;
    std::size_t entries;
    std::size_t kept;
};

TEST(BeatMath, TheHistoryKeepsFewerEntriesThanAnEighthOfTheWindowHeight) {
    // The cap is an eighth of the height in integer division, less one, and never below zero: 1080
    // / 8 = 135 keeps 134, 16 / 8 = 2 keeps 1, and 7 / 8 = 0 empties the history.
    const TrimCase cases[] = {
        {"1,080 pixels keep 134", 1080, 200, 134},
        {"200 pixels keep 24", 200, 50, 24},
        {"16 pixels keep 1", 16, 5, 1},
        {"8 pixels keep none", 8, 5, 0},
        {"under 8 pixels the history empties", 7, 5, 0},
        {"a short history stays whole", 1080, 10, 10},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> history;
        // Entries run 0, 1, 2, ..., so after trimming the front value counts how many were
        // dropped: 200 entries cut to 134 must start at 66.
        for (std::size_t k = 0; k < c.entries; ++k)
            history.push_back(float(k));
        beat::trimHistory(history, c.windowHeight);
        ASSERT_EQ(history.size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(history.front(), float(c.entries - c.kept)) << "the oldest entries go first";
            EXPECT_EQ(history.back(), float(c.entries - 1));
        }
    }
}

} // namespace
