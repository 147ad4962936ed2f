// RGBA colour of the kit.
#pragma once

namespace cinder {

template <typename T>
struct ColorAT {
    T r {}, g {}, b {}, a {1};
    ColorAT() = default;
    ColorAT(T r_, T g_, T b_, T a_ = T(1)) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const ColorAT&) const = default;
};

using ColorA = ColorAT<float>;

} // namespace cinder
