// The drawing kit's arithmetic: rotation by a quaternion, the rotation matrix, disc vertices.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/gl.h"

namespace {

using cinder::Quatf;
using cinder::Vec2f;
using cinder::Vec3f;
namespace gl = cinder::gl;

// Column-major 3 x 3 part of a 4 x 4 matrix, row by row, for readable expectations.
struct Mat3 {
    double m[3][3];
};

void expectMatrix(const std::array<float, 16>& actual, const Mat3& expected, double tolerance = 1e-6) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(actual[std::size_t(col * 4 + row)], expected.m[row][col], tolerance)
                << "row " << row << " column " << col;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(actual[std::size_t(12 + k)], 0.0f);
        EXPECT_EQ(actual[std::size_t(k * 4 + 3)], 0.0f);
    }
    EXPECT_EQ(actual[15], 1.0f);
}

TEST(GlQuaternionTest, IdentityRotatesNothing) {
    EXPECT_FALSE(gl::quaternionAxisAngle(Quatf(1.0f, 0.0f, 0.0f, 0.0f)).apply);
}

TEST(GlQuaternionTest, ZeroQuaternionIsAHalfTurnAboutAZeroAxis) {
    const gl::AxisAngle r = gl::quaternionAxisAngle(Quatf(0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(r.apply);
    // 2 acos 0 = pi as a float (3.14159274), times 57.2957802 in double: 180.0000025 -> 180 as float.
    EXPECT_EQ(r.degrees, 180.0f);
    EXPECT_EQ(r.axis, Vec3f(0.0f, 0.0f, 0.0f));
    // Only the cos term of the rotation survives a zero axis: the point reflection -I.
    expectMatrix(gl::rotationMatrix(r.degrees, r.axis), Mat3 {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
}

TEST(GlQuaternionTest, WOutsideTheUnitRangeRotatesNothing) {
    for (float w : {2.0f, -1.5f, 1.0001f})
        EXPECT_FALSE(gl::quaternionAxisAngle(Quatf(w, 0.0f, 0.0f, 1.0f)).apply) << "w = " << w;
}

TEST(GlQuaternionTest, UnitQuaternionsGiveTheirAxisAndAngle) {
    struct Case {
        Quatf q;
        float degrees;
        Vec3f axis;
        Mat3 matrix;
    };
    const float h = float(std::sqrt(0.5));
    const Case cases[] = {
        // 90 degrees about z: x -> y.
        {Quatf(h, 0.0f, 0.0f, h), 90.0f, {0, 0, 1}, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
        // 180 degrees about x.
        {Quatf(0.0f, 1.0f, 0.0f, 0.0f), 180.0f, {1, 0, 0}, {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}},
        // 90 degrees about y: z -> x.
        {Quatf(h, 0.0f, h, 0.0f), 90.0f, {0, 1, 0}, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}},
    };
    for (const Case& c : cases) {
        const gl::AxisAngle r = gl::quaternionAxisAngle(c.q);
        ASSERT_TRUE(r.apply);
        EXPECT_NEAR(r.degrees, c.degrees, 1e-3);
        EXPECT_NEAR(r.axis.x, c.axis.x, 1e-6);
        EXPECT_NEAR(r.axis.y, c.axis.y, 1e-6);
        EXPECT_NEAR(r.axis.z, c.axis.z, 1e-6);
        expectMatrix(gl::rotationMatrix(r.degrees, r.axis), c.matrix, 1e-5);
    }
}

TEST(GlQuaternionTest, RotationMatrixNormalisesTheAxis) {
    const std::array<float, 16> unit = gl::rotationMatrix(30.0f, Vec3f(0.0f, 0.0f, 1.0f));
    const std::array<float, 16> longer = gl::rotationMatrix(30.0f, Vec3f(0.0f, 0.0f, 5.0f));
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(unit[k], longer[k], 1e-7) << k;
    EXPECT_NEAR(unit[0], std::sqrt(3.0) / 2.0, 1e-7);
    EXPECT_NEAR(unit[1], 0.5, 1e-7);
}

TEST(GlCircleTest, FanHoldsTheCentreAndNPlusOneRimPoints) {
    struct Case {
        float radius;
        int segments;
        std::size_t vertices;
    };
    const Case cases[] = {
        {15.0f, 64, 66},
        {10.0f, 0, 64}, // derived from the radius: floor(2 pi 10) = 62 segments
        {10.0f, 1, 4},  // at least 2 segments
        {0.0f, -3, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl::solidCircleVertices(Vec2f(1.0f, 2.0f), c.radius, c.segments).size(), c.vertices * 2)
            << "radius " << c.radius << " segments " << c.segments;
}

TEST(GlCircleTest, RimPointsUseTheKitsPi) {
    const Vec2f centre(100.0f, 0.0f);
    const float r = 1000.0f;
    const std::vector<float> v = gl::solidCircleVertices(centre, r, 64);
    EXPECT_EQ(v[0], 100.0f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[2], 1100.0f); // k = 0
    EXPECT_EQ(v[3], 0.0f);
    // k = 16: a quarter turn.
    EXPECT_NEAR(v[2 * 17], 100.0f, 1e-2);
    EXPECT_NEAR(v[2 * 17 + 1], 1000.0f, 1e-3);
    // k = 64 lies at 2 x 3.14159 (the float), 5.07e-6 radians short of a full turn: the rim does not
    // close exactly, which a true pi would hide.
    EXPECT_NEAR(v[2 * 65], 1100.0f, 1e-3);
    EXPECT_NEAR(v[2 * 65 + 1], -r * 5.0704e-6, 2e-5);
}

} // namespace
