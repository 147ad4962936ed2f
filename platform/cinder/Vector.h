// Small value vectors of the kit.
#pragma once

namespace cinder {

template <typename T>
struct Vec2 {
    // Members are value-initialised, so Vec2i() is (0, 0); the defaulted == compares x, then y.
    T x {}, y {};
    Vec2() = default;
    Vec2(T x_, T y_) : x(x_), y(y_) {}
    bool operator==(const Vec2&) const = default;
};

template <typename T>
struct Vec3 {
    // Vec3f() is (0, 0, 0); == holds only when all three coordinates match.
    T x {}, y {}, z {};
    Vec3() = default;
    Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const Vec3&) const = default;
};

using Vec2i = Vec2<int>;
using Vec2f = Vec2<float>;
using Vec3f = Vec3<float>;

} // namespace cinder
