// The kit's default window matrices, the full-screen plan and the sample counts of the renderer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/DisplayPlan.h"
#include "app/Renderer.h"
#include "app/WindowMatrices.h"

namespace {

using cinder::app::DisplayModeInfo;
using cinder::app::RendererGl;
using cinder::app::WindowMatrices;

struct WindowPoint {
    double x, y, depth;
};

// Object point -> window point (OpenGL's bottom-up y) through the matrices and the viewport.
WindowPoint project(const WindowMatrices& m, int w, int h, double x, double y, double z) {
    auto mul = [](const std::array<float, 16>& a, const std::array<double, 4>& v) {
        std::array<double, 4> r {};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r[size_t(row)] += double(a[size_t(col * 4 + row)]) * v[size_t(col)];
        return r;
    };
    const auto eye = mul(m.modelview, {x, y, z, 1.0});
    const auto clip = mul(m.projection, eye);
    return {(clip[0] / clip[3] + 1.0) * 0.5 * w, (clip[1] / clip[3] + 1.0) * 0.5 * h, clip[2] / clip[3]};
}

class WindowPerspective : public testing::TestWithParam<std::array<int, 2>> {};

TEST_P(WindowPerspective, MapsThePlaneZeroOneUnitToOnePixelFromTheTopLeft) {
    const int w = GetParam()[0], h = GetParam()[1];
    const WindowMatrices m = cinder::app::windowPerspective(w, h);
    // Sixty degrees of vertical view: the eye sits h/2 / tan(30 deg) in front of the plane.
    EXPECT_NEAR(m.eyeDistance, h * 0.5 / std::tan(M_PI / 6.0), 1e-3 * h);
    const double points[][2] = {{0, 0},  {double(w), 0},    {0, double(h)}, {double(w), double(h)}, {w * 0.5, h * 0.5},
                                {17, 3}, {w - 5.0, h - 9.0}};
    for (const auto& pt : points) {
        const WindowPoint got = project(m, w, h, pt[0], pt[1], 0.0);
        EXPECT_NEAR(got.x, pt[0], 1e-3) << w << "x" << h << " point " << pt[0] << "," << pt[1];
        // y grows downwards: object y maps to h - y in OpenGL's window coordinates.
        EXPECT_NEAR(got.y, h - pt[1], 1e-3) << w << "x" << h << " point " << pt[0] << "," << pt[1];
        EXPECT_GT(got.depth, -1.0);
        EXPECT_LT(got.depth, 1.0) << "the plane z = 0 must lie between the clip planes";
    }
    // Points in front of the plane (towards the eye) look larger: perspective, not orthographic.
    const WindowPoint nearer = project(m, w, h, w * 0.5 + 100.0, h * 0.5, m.eyeDistance * 0.5);
    EXPECT_NEAR(nearer.x - w * 0.5, 200.0, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPerspective,
                         testing::Values(std::array<int, 2> {1920, 1080}, std::array<int, 2> {320, 200},
                                         std::array<int, 2> {2560, 1600}, std::array<int, 2> {800, 1280},
                                         std::array<int, 2> {1, 1}),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param[0]) + "x" + std::to_string(testInfo.param[1]);
                         });

TEST(WindowPerspectiveEdge, EmptyAreaStillGivesFiniteMatrices) {
    const WindowMatrices m = cinder::app::windowPerspective(0, 0);
    for (float v : m.projection)
        EXPECT_TRUE(std::isfinite(v));
    for (float v : m.modelview)
        EXPECT_TRUE(std::isfinite(v));
}

struct PlanCase {
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }
    int w, h;
    std::vector<DisplayModeInfo> modes;
    bool switchMode;
    int modeIndex;
};

class FullScreenPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(FullScreenPlan, SwitchesOnlyToAnExactMode) {
    const PlanCase& c = GetParam();
    const cinder::app::DisplayPlan plan = cinder::app::planFullScreen(c.w, c.h, c.modes);
    EXPECT_EQ(plan.switchMode, c.switchMode);
    EXPECT_EQ(plan.modeIndex, c.modeIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FullScreenPlan,
    testing::Values(
        PlanCase {"only_mode_matches", 1920, 1080, {{1920, 1080, 4, 60}}, true, 0},
        // The Xvfb case: one mode of another size; the W x H picture is shown scaled instead.
        PlanCase {"display_cannot_take_it", 1366, 768, {{1920, 1080, 4, 60}}, false, -1},
        PlanCase {"width_alone_is_not_enough", 1920, 1200, {{1920, 1080, 4, 60}, {1600, 1200, 4, 60}}, false, -1},
        PlanCase {
            "thirty_two_bits_first", 800, 600, {{800, 600, 2, 75}, {800, 600, 4, 60}, {800, 600, 3, 85}}, true, 1},
        PlanCase {
            "then_highest_refresh", 800, 600, {{800, 600, 4, 60}, {1024, 768, 4, 60}, {800, 600, 4, 75}}, true, 2},
        PlanCase {"no_modes_known", 640, 480, {}, false, -1}, PlanCase {"zero_size", 0, 0, {{0, 0, 4, 0}}, false, -1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct FitCase {
    const char* name;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
    int w, h;
    cinder::app::DisplayBounds display;
    std::vector<cinder::app::DisplayBounds> others;
    bool fits;
};

class ModeSwitchFit : public testing::TestWithParam<FitCase> {};

TEST_P(ModeSwitchFit, KeepsTheOutputOnTheScreen) {
    const FitCase& c = GetParam();
    EXPECT_EQ(cinder::app::modeSwitchFitsScreen(c.w, c.h, c.display, c.others), c.fits);
}

// A 1920 x 1080 output at 0,0 and a 1280 x 720 one right of it; either may be the one switched.
constexpr cinder::app::DisplayBounds kLeft {0, 0, 1920, 1080};
constexpr cinder::app::DisplayBounds kRight {1920, 0, 1280, 720};

INSTANTIATE_TEST_SUITE_P(
    Layouts, ModeSwitchFit,
    testing::Values(
        // One output: the screen simply takes the mode's size.
        FitCase {"alone_smaller", 800, 600, kLeft, {}, true}, FitCase {"alone_larger", 2560, 1600, kLeft, {}, true},
        FitCase {"left_smaller", 800, 600, kLeft, {kRight}, true},
        FitCase {"left_taller_than_the_screen", 1920, 1200, kLeft, {kRight}, false},
        FitCase {"left_wide_enough_to_hold_the_other", 3840, 2160, kLeft, {kRight}, true},
        FitCase {"right_smaller", 800, 600, kRight, {kLeft}, true},
        FitCase {"right_taller_within_the_screen", 1024, 768, kRight, {kLeft}, true},
        // The screen shrinks to the mode, which holds the other output, and the right one falls off.
        FitCase {"right_as_large_as_the_other", 1920, 1080, kRight, {kLeft}, false},
        FitCase {"right_wider_than_the_screen", 1366, 768, kRight, {kLeft}, false},
        FitCase {"below_another", 800, 600, {0, 1080, 1280, 720}, {kLeft}, true},
        FitCase {"below_another_too_tall", 1280, 1024, {0, 1080, 1280, 720}, {kLeft}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct SamplesCase {
    const char* name;
    // Named in test listings by its name alone (the default prints the vector's address).
    friend void PrintTo(const SamplesCase& c, std::ostream* os) { *os << c.name; }
    int antiAliasing;
    std::vector<int> counts;
};

class RendererSamples : public testing::TestWithParam<SamplesCase> {};

TEST_P(RendererSamples, TriesFewerSamplesThenNone) {
    EXPECT_EQ(RendererGl(GetParam().antiAliasing).getSampleCountsToTry(), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(Levels, RendererSamples,
                         testing::Values(SamplesCase {"msaa16", RendererGl::AA_MSAA_16, {16, 8, 6, 4, 2, 0}},
                                         SamplesCase {"msaa4", RendererGl::AA_MSAA_4, {4, 2, 0}},
                                         SamplesCase {"msaa2", RendererGl::AA_MSAA_2, {2, 0}},
                                         SamplesCase {"none", RendererGl::AA_NONE, {0}},
                                         SamplesCase {"below_none", -3, {0}},
                                         SamplesCase {"above_msaa16", 99, {16, 8, 6, 4, 2, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RendererSamplesDefault, DefaultRendererAsksForSixteenFirst) {
    EXPECT_EQ(RendererGl().getSampleCountsToTry(), (std::vector<int> {16, 8, 6, 4, 2, 0}));
    EXPECT_EQ(RendererGl().getSamples(), 0) << "no window yet";
}

} // namespace
