// The panel colour as the panel library takes it: bytes by double multiply and truncation.
#include <gtest/gtest.h>

#include "Exception.h"
#include "params/Params.h"

namespace {

TEST(ParamsColorTest, FloatsBecomeTruncatedBytes) {
    struct Case {
        cinder::ColorA color;
        std::array<int, 4> bytes;
    };
    const Case cases[] = {
        // 0.3f x 255 = 76.5000003: truncation gives 76 where rounding would give 77.
        {{0.3f, 0.3f, 0.3f, 0.4f}, {76, 76, 76, 102}},
        {{0.0f, 1.0f, 0.5f, 1.0f}, {0, 255, 127, 255}},
        {{0.999f, 0.002f, 0.1f, 0.2f}, {254, 0, 25, 51}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cinder::params::colorBytes(c.color), c.bytes);
}

TEST(ParamsColorTest, EmptyPanelHasNoBarAndDrawsNothing) {
    cinder::params::InterfaceGl empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.getTitle(), "");
    EXPECT_TRUE(empty.getRows().empty());
    float value = 1.0f;
    empty.addParam("ignored", &value);
    EXPECT_TRUE(empty.getRows().empty());
    EXPECT_EQ(cinder::params::InterfaceGl::getNumBars(), 0);
    // No panel library and no context: drawing all panels must be a harmless no-op.
    cinder::params::InterfaceGl::draw();
}

TEST(ParamsColorTest, PanelWithoutAnOpenGlContextThrows) {
    EXPECT_THROW(cinder::params::InterfaceGl("Democontrols", cinder::Vec2i(800, 800)), cinder::Exception);
    EXPECT_EQ(cinder::params::InterfaceGl::getNumBars(), 0);
}

} // namespace
