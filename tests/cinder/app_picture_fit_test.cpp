// Where a full-screen picture of one size sits in a window of another, and which picture pixel a
// window pixel shows.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/PictureFit.h"

namespace {

using cinder::app::PicturePoint;
using cinder::app::PictureRect;

struct FitCase {
    const char* name;
    int pictureW, pictureH, windowW, windowH;
    PictureRect expected;
};

class FitPicture : public testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, LargestCentredRectangleOfThePicturesAspect) {
    const FitCase& c = GetParam();
    const PictureRect r = cinder::app::fitPicture(c.pictureW, c.pictureH, c.windowW, c.windowH);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitPicture,
                         testing::Values(
                             // 4:3 on 16:9: full height, 240-pixel bars left and right.
                             FitCase {"narrower_bars_left_right", 640, 480, 1920, 1080, {240, 0, 1440, 1080}},
                             // 16:10 is narrower than 16:9 too: 1728 columns of 1920, 96-column bars.
                             FitCase {
                                 "larger_and_narrower_bars_left_right", 2560, 1600, 1920, 1080, {96, 0, 1728, 1080}},
                             // 16:9 on 5:4: full width, 720 rows, bars of 152 rows above and below.
                             FitCase {"wider_bars_top_bottom", 1920, 1080, 1280, 1024, {0, 152, 1280, 720}},
                             FitCase {"exact_fit", 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
                             FitCase {"same_aspect_scaled_up", 1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
                             FitCase {"same_aspect_scaled_down", 3840, 2160, 1280, 720, {0, 0, 1280, 720}},
                             // 1366 x 768 is a hair wider than 16:9: 1079.47 rows round to 1079; the one spare row is a
                             // bar at the bottom.
                             FitCase {"near_aspect_rounds_to_whole_rows", 1366, 768, 1920, 1080, {0, 0, 1920, 1079}},
                             // 800 x 600 on 1280 x 720: 960 wide; the bars take 160 each.
                             FitCase {"weston_output", 800, 600, 1280, 720, {160, 0, 960, 720}},
                             // An odd free width: 321 columns of bars, the odd one on the right.
                             FitCase {"odd_bar_goes_right", 100, 100, 421, 100, {160, 0, 100, 100}},
                             // 3 x 2 in 7 x 5: full width, 4.67 rows round to 5: no bars.
                             FitCase {"tiny_rounding", 3, 2, 7, 5, {0, 0, 7, 5}},
                             FitCase {"tall_picture", 200, 400, 640, 480, {200, 0, 240, 480}},
                             FitCase {"empty_window", 640, 480, 0, 0, {0, 0, 0, 0}},
                             FitCase {"empty_picture", 0, 480, 640, 480, {0, 0, 0, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct PointCase {
    const char* name;
    int pictureW, pictureH, windowW, windowH;
    int x, y;
    std::optional<PicturePoint> expected;
};

class PictureAt : public testing::TestWithParam<PointCase> {};

TEST_P(PictureAt, WindowPixelShowsThisPicturePixelOrNone) {
    const PointCase& c = GetParam();
    const PictureRect r = cinder::app::fitPicture(c.pictureW, c.pictureH, c.windowW, c.windowH);
    const std::optional<PicturePoint> got = cinder::app::pictureAt(r, c.pictureW, c.pictureH, c.x, c.y);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(got->x, c.expected->x);
        EXPECT_EQ(got->y, c.expected->y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, PictureAt,
    testing::Values(
        // 640 x 480 in 1920 x 1080: 2.25 window pixels a picture pixel, from column 240.
        PointCase {"first_pixel", 640, 480, 1920, 1080, 240, 0, PicturePoint {0, 0}},
        PointCase {"last_pixel", 640, 480, 1920, 1080, 1679, 1079, PicturePoint {639, 479}},
        PointCase {"middle", 640, 480, 1920, 1080, 960, 540, PicturePoint {320, 240}},
        PointCase {"inside_scaled", 640, 480, 1920, 1080, 240 + 150 * 9 / 4 + 1, 121 * 9 / 4 + 1,
                   PicturePoint {150, 121}},
        PointCase {"left_bar", 640, 480, 1920, 1080, 239, 500, std::nullopt},
        PointCase {"right_bar", 640, 480, 1920, 1080, 1680, 500, std::nullopt},
        PointCase {"top_bar", 1920, 1080, 1280, 1024, 600, 151, std::nullopt},
        PointCase {"bottom_bar", 1920, 1080, 1280, 1024, 600, 872, std::nullopt},
        PointCase {"first_row_below_top_bar", 1920, 1080, 1280, 1024, 0, 152, PicturePoint {0, 0}},
        PointCase {"scaled_down_last_pixel", 1920, 1080, 1280, 1024, 1279, 871, PicturePoint {1919, 1079}},
        PointCase {"larger_left_bar", 2560, 1600, 1920, 1080, 95, 500, std::nullopt},
        PointCase {"larger_first_pixel", 2560, 1600, 1920, 1080, 96, 0, PicturePoint {0, 0}},
        PointCase {"exact_fit_is_identity", 1920, 1080, 1920, 1080, 1234, 567, PicturePoint {1234, 567}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PictureTowards, OffThePictureMapsOutsideItInsteadOfNowhere) {
    const PictureRect r = cinder::app::fitPicture(640, 480, 1920, 1080);
    const PicturePoint left = cinder::app::pictureTowards(r, 640, 480, 0, 540);
    const PicturePoint right = cinder::app::pictureTowards(r, 640, 480, 1919, 540);
    EXPECT_LT(left.x, 0);
    EXPECT_EQ(left.y, 240);
    EXPECT_GE(right.x, 640);
    // Inside the picture both mappings agree.
    EXPECT_EQ(cinder::app::pictureTowards(r, 640, 480, 960, 540), (PicturePoint {320, 240}));
}

} // namespace
