// The kit's OpenGL drawing operations: matrices, colour, transforms, blending, discs and textures.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <vector>

#include "../Color.h"
#include "../Quaternion.h"
#include "../Vector.h"

namespace cinder {

// An axis-aligned rectangle from (x1, y1) to (x2, y2).
struct Rectf {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    Rectf() = default;
    Rectf(float x1_, float y1_, float x2_, float y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}
};

namespace gl {

class Texture;

// Projection and model-view pushed (or popped) together; model-view is current afterwards.
void pushMatrices();
void popMatrices();

void color(float r, float g, float b, float a = 1.0f);
void color(const ColorA& c);

// The two-value form leaves z alone.
void translate(const Vec2f& offset);
void translate(const Vec3f& offset);
// Degrees about z, issued as three glRotatef calls (x and y by zero first).
void rotate(float zDegrees);
// Rotation by a quaternion; see quaternionAxisAngle for what is applied.
void rotate(const Quatf& q);
// The third factor is 0: the z = 0 plane is all that is drawn, and depth collapses onto it.
void scale(const Vec2f& factors);

void enable(GLenum capability);
void disable(GLenum capability);
void enableAlphaBlending(bool premultiplied = false);
void disableAlphaBlending();

// Filled disc in the current colour as one triangle fan; a count of 0 or less follows the radius.
void drawSolidCircle(const Vec2f& center, float radius, int numSegments = 0);
// The whole texture stretched over the rectangle, texture (0, 0) at (x1, y1).
void draw(const Texture& texture, const Rectf& rect);

// ---- The arithmetic behind the operations above, kept pure so it can be checked without GL.

// Float functions as the double function of the widened argument, rounded to float.
inline float toFloat(double v) { return static_cast<float>(v); }
float fcos(float x);
float fsin(float x);
float ftan(float x);

// Segment count a disc of this radius gets when none is asked for.
int circleSegmentCount(float radius, int numSegments);
// Interleaved x, y of the fan: the centre, then rim points k = 0..n (n + 2 vertices in all).
std::vector<float> solidCircleVertices(const Vec2f& center, float radius, int numSegments);

// What a quaternion rotation applies: `apply` is false for angles too small to matter and for the
// NaN angle of a w outside [-1, 1].
struct AxisAngle {
    bool apply = false;
    float degrees = 0.0f;
    Vec3f axis;
};
AxisAngle quaternionAxisAngle(const Quatf& q);

// Column-major rotation matrix of glRotatef's formula, the axis normalised when it has a length.
// A zero axis keeps only the cos(angle) I term, so 180 degrees about it is the point reflection -I;
// drivers are free to skip such a call, so the kit multiplies this matrix in itself.
std::array<float, 16> rotationMatrix(float degrees, const Vec3f& axis);

} // namespace gl
} // namespace cinder
