// The main loop's frame schedule.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/FramePacer.h"

using cinder::app::FramePacer;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs the pacer over the given pass times and returns the times at which frames started.
std::vector<double> framesAt(const std::vector<double>& passTimes) {
    FramePacer pacer(kPeriod);
    std::vector<double> frames;
    for (double now : passTimes) {
        if (pacer.isDue(now)) {
            pacer.startFrame(now);
            frames.push_back(now);
        }
    }
    return frames;
}

struct ScheduleCase {
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
    std::vector<double> passes;
    std::vector<double> frames;
};

class FrameSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(FrameSchedule, StartsFramesWhenDue) {
    const ScheduleCase& c = GetParam();
    EXPECT_EQ(framesAt(c.passes), c.frames);
}

const double p = kPeriod;
INSTANTIATE_TEST_SUITE_P(Passes, FrameSchedule,
                         testing::Values(
                             // The first pass draws whatever the time, even a large one (the clock ran during setup).
                             ScheduleCase {"first_pass_draws", {5.0}, {5.0}},
                             ScheduleCase {"not_before_the_period", {0.0, p * 0.5, p * 0.999}, {0.0}},
                             ScheduleCase {"exactly_at_the_period", {0.0, p, p * 1.5, 2 * p}, {0.0, p, 2 * p}},
                             // A late frame moves the schedule: the next one is a period after it, no catch-up burst.
                             ScheduleCase {
                                 "late_frame_no_burst", {0.0, 0.1, 0.1 + p * 0.5, 0.1 + p}, {0.0, 0.1, 0.1 + p}},
                             ScheduleCase {"many_passes_one_frame", {0.0, 0.001, 0.002, 0.003, 0.004, 0.005}, {0.0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FramePacerWait, SleepsUntilTheFrameIsDueAndNoLonger) {
    FramePacer pacer(kPeriod);
    EXPECT_EQ(pacer.waitSeconds(3.0), 0.0) << "the first frame is due at once";
    pacer.startFrame(1.0);
    EXPECT_DOUBLE_EQ(pacer.nextFrameTime(), 1.0 + kPeriod);
    EXPECT_NEAR(pacer.waitSeconds(1.0 + kPeriod * 0.25), kPeriod * 0.75, 1e-12);
    EXPECT_EQ(pacer.waitSeconds(1.0 + kPeriod), 0.0);
    EXPECT_EQ(pacer.waitSeconds(2.0), 0.0) << "overdue frames never give a negative wait";
    // A clock that went backwards must not put the loop to sleep for long.
    EXPECT_DOUBLE_EQ(pacer.waitSeconds(-100.0), kPeriod);
}

TEST(FramePacerWait, ZeroPeriodDrawsEveryPass) {
    FramePacer pacer(0.0);
    pacer.startFrame(1.0);
    EXPECT_TRUE(pacer.isDue(1.0));
    EXPECT_EQ(pacer.waitSeconds(1.0), 0.0);
}

} // namespace
