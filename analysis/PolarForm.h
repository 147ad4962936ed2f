// The polar form of one bin of the analyser's spectrum, to the last bit:
//   magnitude = the single-precision square root of re * re + im * im, each step rounded to float;
//   phase     = float(atan2(double(im), double(re))).
// The phase is the costly part: a library atan2 per bin costs about as much as the transforms of
// the block. Here it is worked out in double precision without a call, in a form the compiler
// vectorises, and rounded to float only where that rounding is certain; the few bins it cannot
// decide go to the library.
#pragma once

#include <cmath>
#include <ostream>

#include "ppl.h"

namespace polar {

// Single precision throughout gives the same bits as squares and root taken in double and rounded:
// the square of a float is exact in double, and a double root rounded to float is the correctly
// rounded float root.
inline float magnitude(float re, float im) { return std::sqrt(re * re + im * im); }

// atan2(im, re) in double precision, within 2^-50 of it relatively for every pair of floats. Both
// parts are reduced to a ratio in [0, 1]; above 0.66, atan(t) = pi/4 + atan((t - 1) / (t + 1))
// keeps the argument small; atan of what is left is a rational approximation of degrees 9 / 10
// (the one of the Cephes library). Zeros and a single infinite part follow atan2: (+-0, +0) gives
// +-0, (+-0, -0) gives +-pi. Two infinite parts or a NaN give NaN. Every branch is a selection, so
// that loops over bins vectorise.
inline double approximatePhase(float im, float re) {
    constexpr double kPi = 3.14159265358979323846;
    const double x = re;
    const double y = im;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const bool steep = ay > ax;
    const double num = steep ? ax : ay;
    const double den = steep ? ay : ax;
    const bool reduced = num > 0.66 * den;
    const double divisor = reduced ? num + den : den;
    // den = 0 only with num = 0: the angle is then 0, as it is for any num = 0. A NaN divisor
    // stays, so that a NaN part gives NaN.
    const double z = (reduced ? num - den : num) / (divisor == 0.0 ? 1.0 : divisor);
    const double z2 = z * z;
    const double p =
        (((-8.750608600031904122785e-1 * z2 - 1.615753718733365076637e1) * z2 - 7.500855792314704667340e1) * z2 -
         1.228866684490136173410e2) *
            z2 -
        6.485021904942025371773e1;
    const double q =
        ((((z2 + 2.485846490142306297962e1) * z2 + 1.650270098316988542046e2) * z2 + 4.328810604912902668951e2) * z2 +
         4.853903996359136964868e2) *
            z2 +
        1.945506571482613964425e2;
    double angle = (reduced ? kPi / 4.0 : 0.0) + (z + z * (z2 * p / q));
    angle = steep ? kPi / 2.0 - angle : angle;
    // The sign of re, -0 included; std::signbit would keep the loop from vectorising.
    angle = std::copysign(1.0, x) < 0.0 ? kPi - angle : angle;
    return std::copysign(angle, y);
}

// Stands in for a phase that approximatePhase cannot decide: it lies outside [-pi, pi].
inline constexpr float kUndecided = 4.0f;

// The phase rounded to float where every value within 2^-40 of the approximation, the exact atan2
// and the library's among them, rounds to the same float; kUndecided elsewhere (about one bin in
// 45,000, two infinite parts and NaNs).
inline float decidedPhase(float im, float re) {
    const double angle = approximatePhase(im, re);
    const double margin = std::fabs(angle) * 0x1p-40;
    const float below = float(angle - margin);
    const float above = float(angle + margin);
    return below == above ? below : kUndecided;
}

// The phase of a bin the approximation left undecided, from the library.
inline float exactPhase(float im, float re) { return float(std::atan2(double(im), double(re))); }

// The polar form of bins [0, bins): magnitudes and decided phases in a loop the compiler vectorises,
// then the library's phase for the rare bins left undecided.
inline void convert(const float* real, const float* imag, float* amplitudes, float* phases, int bins) {
    Concurrency::parallel_for(0, bins, 1, [=](int i) {
        amplitudes[i] = magnitude(real[i], imag[i]);
        phases[i] = decidedPhase(imag[i], real[i]);
    });
    Concurrency::parallel_for(0, bins, 1, [=](int i) {
        if (phases[i] == kUndecided) {
            phases[i] = exactPhase(imag[i], real[i]);
        }
    });
}

// convert, built for processors with AVX-512, with AVX2 and for any other (in Kiss.cpp, with the
// analyser's floating-point options): each is vectorised as wide as its processor allows, and all
// give the same bits.
struct Build {
    const char* name;
    void (*convert)(const float* real, const float* imag, float* amplitudes, float* phases, int bins);
    // Whether this processor runs it.
    bool (*runsHere)();
};

inline void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

// Widest first.
extern const Build kBuilds[3];

// The widest build this processor runs.
const Build& widestBuild();

} // namespace polar
