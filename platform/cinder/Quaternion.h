// The kit's quaternion: vector part x, y, z, then the scalar part w.
#pragma once

#include "Vector.h"

namespace cinder {

template <typename T>
struct Quaternion {
    Vec3<T> v {T(0), T(0), T(0)};
    T w = T(1);
    Quaternion() = default;
    Quaternion(T w_, T x, T y, T z) : v(x, y, z), w(w_) {}
    bool operator==(const Quaternion&) const = default;
};

using Quatf = Quaternion<float>;

} // namespace cinder
