// The frame's and set-up's arithmetic against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneMath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct DiscCase {
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }
    int i;
    float t;
    int w, h;
    double x, y, grey; // by hand: x = -cos t cos(i t) W/2, y = cos t sin(i t) H/2, grey = tan(i t)
};

class DiscTest : public ::testing::TestWithParam<DiscCase> {};

TEST_P(DiscTest, CentreAndGreyFollowThePaths) {
    const DiscCase c = GetParam();
    const cinder::Vec2f centre = scene::discCentre(c.i, c.t, c.w, c.h);
    // The hand values are doubles and the results floats, so each tolerance has an absolute part
    // for values near zero and a part of one in a million for large ones.
    EXPECT_NEAR(centre.x, c.x, 1e-3 + std::fabs(c.x) * 1e-6);
    EXPECT_NEAR(centre.y, c.y, 1e-3 + std::fabs(c.y) * 1e-6);
    EXPECT_NEAR(scene::discGrey(c.i, c.t), c.grey, 1e-5 + std::fabs(c.grey) * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, DiscTest,
    ::testing::Values(
        // Disc 0 has angle 0: black, on the x axis at -cos t x W/2.
        DiscCase {"disc0_at_t0", 0, 0.0f, 1920, 1080, -960.0, 0.0, 0.0},
        DiscCase {"disc0_on_the_x_axis", 0, 0.5f, 1920, 1080, -0.8775825619 * 960.0, 0.0, 0.0},
        // cos 0.5 = 0.8775825619, sin 0.5 = 0.4794255386, tan 0.5 = 0.5463024898.
        DiscCase {"disc1_t_half", 1, 0.5f, 1920, 1080, -0.8775825619 * 0.8775825619 * 960.0,
                  0.8775825619 * 0.4794255386 * 540.0, 0.5463024898},
        // i t = 2.1: cos = -0.5048461046, sin = 0.8632093666, tan = -1.7098465429 (a negative grey).
        DiscCase {"disc3_negative_grey", 3, 0.7f, 1920, 1080, 0.7648421873 * 0.5048461046 * 960.0,
                  0.7648421873 * 0.8632093666 * 540.0, -1.7098465429},
        // 320 x 200: cos 0.25 = 0.9689124217, sin 0.25 = 0.2474039593, tan 0.25 = 0.2553419212.
        DiscCase {"disc1_at_320x200", 1, 0.25f, 320, 200, -0.9689124217 * 0.9689124217 * 160.0,
                  0.9689124217 * 0.2474039593 * 100.0, 0.2553419212}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DiscTest, AllCentresMeetWhereCosTIsZero) {
    // float(π/2) is not exactly π/2, so cos t is a tiny nonzero float; the 1e-3 tolerance absorbs
    // it after scaling by 960 or 540 for every disc.
    const float t = float(kPi / 2.0);
    for (int i = 0; i < scene::kDiscCount; ++i) {
        const cinder::Vec2f centre = scene::discCentre(i, t, 1920, 1080);
        EXPECT_LT(std::fabs(centre.x), 1e-3f) << "disc " << i;
        EXPECT_LT(std::fabs(centre.y), 1e-3f) << "disc " << i;
    }
}

TEST(DiscTest, RadiusUsesTheIntegerRatioOfTheLaunchSize) {
    struct Case {
        int w, h;
        float ballSize, radius;
    };
    // The radius is the ball size times w / h in integer division: 1920 / 1080 and 1366 / 768 give
    // 1, 2560 / 1080 gives 2 (so 30), and 768 / 1366 gives 0, so a portrait size draws no disc.
    const Case cases[] = {
        {1920, 1080, 15.0f, 15.0f}, // 1920 / 1080 = 1, not 1.78
        {1366, 768, 15.0f, 15.0f},  {320, 200, 15.0f, 15.0f},
        {2560, 1080, 15.0f, 30.0f}, {768, 1366, 15.0f, 0.0f}, // taller than wide: no disc
        {1920, 1080, 0.0f, 0.0f},   {1920, 1080, 2.5f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene::discRadius(c.w, c.h, c.ballSize), c.radius) << c.w << "x" << c.h << " size " << c.ballSize;
}

TEST(FeedbackTest, AngleIsCosTTimes180Degrees) {
    struct Case {
        float t;
        double degrees;
    };
    // float(kPi) lies just below π, so cos t misses -1 by far less than the 1e-4 tolerance.
    const Case cases[] = {
        {0.0f, 180.0},
        {1.0f, 0.5403023059 * 180.0},
        {float(kPi), -180.0},
        {float(kPi / 2.0), 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scene::feedbackAngle(c.t), c.degrees, 1e-4) << "t = " << c.t;
}

TEST(FeedbackTest, PivotShiftIsUndoneExactly) {
    struct Case {
        int w, h;
        cinder::Vec3f feedback;
        cinder::Vec2f pivot;
    };
    // The pivot is the integer half of each side plus the feedback's x and y, with z not entering
    // these figures: 1366 / 2 + 12.5 = 695.5 and 768 / 2 - 3 = 381.
    const Case cases[] = {
        {1920, 1080, {0.0f, 0.0f, -0.9f}, {960.0f, 540.0f}},
        {1366, 768, {12.5f, -3.0f, -0.9f}, {695.5f, 381.0f}},
        {321, 201, {0.0f, 0.0f, 0.0f}, {160.0f, 100.0f}}, // odd sizes halve toward zero
    };
    for (const Case& c : cases) {
        const cinder::Vec2f there = scene::feedbackPivot(c.w, c.h, c.feedback);
        const cinder::Vec2f back = scene::feedbackPivotUndo(c.w, c.h, c.feedback);
        EXPECT_EQ(there, c.pivot);
        // Exact equality: the undo must negate the same floats bit for bit, so a shift followed by
        // its undo leaves no drift.
        EXPECT_EQ(back.x, -there.x);
        EXPECT_EQ(back.y, -there.y);
    }
}

TEST(TextTest, IndexAndTimeLimit) {
    struct Case {
        double seconds;
        int index;
        bool ends;
    };
    // The index is the whole part of a tenth of the seconds: 9.99 s gives 0.999 and so 0, and
    // 349.9 s gives 34. Index 34 still runs and 35 ends, which pins kLastTextIndex at 34.
    const Case cases[] = {
        {0.0, 0, false},
        {9.99, 0, false},
        {10.0, 1, false},
        {349.9, 34, false},
        {350.0, 35, true},
        // t rounds to 35 as a float before the 350th second is over.
        {349.9999999, 35, true},
        {2600.0, 260, true},
    };
    for (const Case& c : cases) {
        const int index = scene::textIndex(scene::timeParameter(c.seconds));
        EXPECT_EQ(index, c.index) << c.seconds << " s";
        EXPECT_EQ(index > scene::kLastTextIndex, c.ends) << c.seconds << " s";
    }
}

TEST(TextTest, IndexOutsideTheTableGivesNoLine) {
    // The table's bounds alone decide: indices 0 to 2 give their entries, while 3, 260 (the index
    // reached at 2600 s) and -1 all give nullptr.
    const std::string lines[3] = {"a", "b", "c"};
    EXPECT_EQ(scene::textLine(lines, 3, 0), &lines[0]);
    EXPECT_EQ(scene::textLine(lines, 3, 2), &lines[2]);
    EXPECT_EQ(scene::textLine(lines, 3, 3), nullptr);
    EXPECT_EQ(scene::textLine(lines, 3, 260), nullptr);
    EXPECT_EQ(scene::textLine(lines, 3, -1), nullptr);
}

TEST(TextTest, BaselineIsWindowHeightTimesTheFloatOf1Point8) {
    // 1.8f = 1.79999995232; the product is taken in double, then rounded.
    EXPECT_EQ(scene::textBaseline(1080).x, 80.0f);
    // 1080 × 1.8f in double is about 1943.9999485, nearest the float 1944, and 200 × 1.8f is about
    // 359.99999046, nearest 360. 768 × 1.8f falls just under 1382.4 and rounds to a different
    // float than 1382.4f.
    EXPECT_EQ(scene::textBaseline(1080).y, 1944.0f);
    EXPECT_EQ(scene::textBaseline(768).y, float(768 * 1.79999995231628));
    EXPECT_NE(scene::textBaseline(768).y, 1382.4f);
    EXPECT_EQ(scene::textBaseline(200).y, 360.0f);
}

TEST(SetupTest, ScenePositionIsMinusHalfTheLaunchSize) {
    struct Case {
        int w, h;
        cinder::Vec3f position;
    };
    // Each coordinate is minus the integer half of the launch size, and z is 0.
    const Case cases[] = {
        {1920, 1080, {-960.0f, -540.0f, 0.0f}},
        {1366, 768, {-683.0f, -384.0f, 0.0f}},
        {320, 200, {-160.0f, -100.0f, 0.0f}},
        {321, 201, {-160.0f, -100.0f, 0.0f}}, // toward zero, not -160.5 or -161
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene::initialScenePosition(c.w, c.h), c.position) << c.w << "x" << c.h;
}

TEST(TimeTest, TimeParameterIsATenthOfTheSecondsAsFloat) {
    // The expected values are the floats of the double tenth: 15.707963... s gives the float of
    // π/2, and 349.9 s gives 34.99f.
    EXPECT_EQ(scene::timeParameter(0.0), 0.0f);
    EXPECT_EQ(scene::timeParameter(15.707963267948966), float(1.5707963267948966));
    EXPECT_EQ(scene::timeParameter(349.9), 34.99f);
}

} // namespace
