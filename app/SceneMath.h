// The arithmetic of the set-up and frame hooks, with the precision each value is taken in.
#pragma once

#include <cmath>
#include <string>

#include "Vector.h"
#include "gl/gl.h"

namespace scene {

using cinder::gl::fcos;
using cinder::gl::fsin;
using cinder::gl::ftan;

constexpr double kTimeFactor = 0.1;
constexpr float kFeedbackScale = -0.9f;
constexpr float kFeedbackAlpha = 0.3f;
constexpr float kTextBaselineX = 80.0f;
constexpr float kTextBaselineYPerHeight = 1.8f;
constexpr int kLastTextIndex = 34;
constexpr float kTextScale = 0.35f;
constexpr int kDiscCount = 200;
constexpr float kDiscAlpha = 0.1f;
constexpr int kDiscSegments = 64;

// The time parameter of a frame: a tenth of the elapsed seconds, as float.
inline float timeParameter(double elapsedSeconds) { return float(elapsedSeconds * kTimeFactor); }

// Degrees the feedback pass turns by: cos t x 180, swinging between +180 and -180.
inline float feedbackAngle(float t) { return float(double(fcos(t)) * 180.0); }

// The pivot of the feedback turn and the shift that undoes it; the halves are integer halves.
inline cinder::Vec2f feedbackPivot(int w, int h, const cinder::Vec3f& feedback) {
    return {float(double(w / 2) + double(feedback.x)), float(double(h / 2) + double(feedback.y))};
}
inline cinder::Vec2f feedbackPivotUndo(int w, int h, const cinder::Vec3f& feedback) {
    return {float(double((-w) / 2) - double(feedback.x)), float(double((-h) / 2) - double(feedback.y))};
}

// The text index of a frame: t truncated toward zero.
inline int textIndex(float t) { return int(t); }

// Line `index` of the text table, or no line at all for an index outside the table.
inline const std::string* textLine(const std::string* lines, int count, int index) {
    return index >= 0 && index < count ? &lines[index] : nullptr;
}

// The text baseline in the 0.35-scaled frame: x = 80, y = window height x 1.8 (the float), in double.
inline cinder::Vec2f textBaseline(int windowHeight) {
    return {kTextBaselineX, float(double(windowHeight) * double(kTextBaselineYPerHeight))};
}

// Disc i's angle, centre before the rotation and shift, grey and radius.
inline float discAngle(int i, float t) { return float(double(i) * double(t)); }
inline cinder::Vec2f discCentre(int i, float t, int w, int h) {
    const float a = discAngle(i, t);
    return {float(double(fcos(t)) * (-double(fcos(a)) * double(w) / 2.0)),
            float(double(fcos(t)) * (double(fsin(a)) * double(h) / 2.0))};
}
inline float discGrey(int i, float t) { return ftan(discAngle(i, t)); }
inline float discRadius(int w, int h, float ballSize) { return float(double(w / h) * double(ballSize)); }

// Where set-up puts the disc pattern: minus half the launch size, halved in integer arithmetic.
inline cinder::Vec3f initialScenePosition(int w, int h) { return {float((-w) / 2), float((-h) / 2), 0.0f}; }

} // namespace scene
