// The kit's OpenGL drawing operations.
#include "gl.h"

#include <cmath>

#include "StateScope.h"
#include "Texture.h"

namespace cinder::gl {

// Each is computed in double precision and passed through toFloat.
float fcos(float x) { return toFloat(std::cos(double(x))); }
float fsin(float x) { return toFloat(std::sin(double(x))); }
float ftan(float x) { return toFloat(std::tan(double(x))); }

// Leaves GL_MODELVIEW as the current matrix mode. Each call needs a matching popMatrices, which
// pops both stacks and also ends in GL_MODELVIEW.
void pushMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void popMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void color(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void color(const ColorA& c) { glColor4f(c.r, c.g, c.b, c.a); }

void translate(const Vec2f& offset) { glTranslatef(offset.x, offset.y, 0.0f); }
void translate(const Vec3f& offset) { glTranslatef(offset.x, offset.y, offset.z); }

void rotate(float zDegrees) {
    // The first two calls rotate by 0 degrees, so only the z rotation changes the matrix.
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(zDegrees, 0.0f, 0.0f, 1.0f);
}

// Nothing is multiplied in when quaternionAxisAngle finds no rotation to apply.
void rotate(const Quatf& q) {
    const AxisAngle rotation = quaternionAxisAngle(q);
    if (!rotation.apply)
        return;
    const std::array<float, 16> m = rotationMatrix(rotation.degrees, rotation.axis);
    glMultMatrixf(m.data());
}

void scale(const Vec2f& factors) { glScalef(factors.x, factors.y, 0.0f); }

void enable(GLenum capability) { glEnable(capability); }
void disable(GLenum capability) { glDisable(capability); }

// Premultiplied colour already carries its alpha, so the source factor is GL_ONE; otherwise it is
// GL_SRC_ALPHA. Blending stays on until disableAlphaBlending.
void enableAlphaBlending(bool premultiplied) {
    glEnable(GL_BLEND);
    if (premultiplied)
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void disableAlphaBlending() { glDisable(GL_BLEND); }

// A count of 0 or less means one segment per unit of circumference, so radius 10 gives
// floor(62.83) = 62. Any result below 2 becomes 2, as with radius 0.1.
int circleSegmentCount(float radius, int numSegments) {
    if (numSegments <= 0)
        numSegments = int(std::floor(double(radius) * 3.14159265358979 * 2.0));
    return numSegments < 2 ? 2 : numSegments;
}

// The centre comes first, then n + 1 rim points, the last at a full turn to close the fan: n = 4
// gives 6 vertices, 12 floats.
std::vector<float> solidCircleVertices(const Vec2f& center, float radius, int numSegments) {
    const int n = circleSegmentCount(radius, numSegments);
    std::vector<float> vertices(std::size_t(n + 2) * 2);
    vertices[0] = center.x;
    vertices[1] = center.y;
    for (int k = 0; k <= n; ++k) {
        const float angle = toFloat(double(k) / double(n) * 2.0 * double(3.14159f));
        vertices[std::size_t(k + 1) * 2 + 0] = toFloat(double(radius) * double(fcos(angle)) + double(center.x));
        vertices[std::size_t(k + 1) * 2 + 1] = toFloat(double(radius) * double(fsin(angle)) + double(center.y));
    }
    return vertices;
}

void drawSolidCircle(const Vec2f& center, float radius, int numSegments) {
    const std::vector<float> vertices = solidCircleVertices(center, radius, numSegments);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    // vertices.size() / 2 is the vertex count, n + 2.
    glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void draw(const Texture& texture, const Rectf& rect) {
    const GLenum target = texture.getTarget();
    EnableScope enableTarget(target, true);
    TextureBindingScope keepBinding(target);
    glBindTexture(target, texture.getId());

    // The strip order (x2,y1), (x1,y1), (x2,y2), (x1,y2) makes two triangles covering the
    // rectangle; texture coordinate v = 0 falls on rect.y1.
    const GLfloat vertices[8] = {rect.x2, rect.y1, rect.x1, rect.y1, rect.x2, rect.y2, rect.x1, rect.y2};
    const GLfloat texCoords[8] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    // Each client array is switched on for the draw, and switched off afterwards only if it was
    // off before.
    ClientStateScope vertexArray(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    ClientStateScope texCoordArray(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The angle is 2 acos(w), and the axis is the vector part over sqrt(1 - w²). For w = 0.7071 the
// angle is about 1.5708 radians, or 90 degrees. At w = 1 the root is 0, but the angle is 0 too, so
// apply stays false.
AxisAngle quaternionAxisAngle(const Quatf& q) {
    AxisAngle result;
    const float w = q.w;
    const float angle = toFloat(2.0 * std::acos(double(w)));
    const float root = toFloat(std::sqrt(double(toFloat(1.0 - double(w) * double(w)))));
    const float k = toFloat(1.0 / double(root));
    result.axis = Vec3f(toFloat(double(q.v.x) * k), toFloat(double(q.v.y) * k), toFloat(double(q.v.z) * k));
    // A NaN angle fails this comparison, so a w outside [-1, 1] rotates nothing.
    if (std::fabs(double(angle)) > 4.37114e-05) {
        result.apply = true;
        // 57.29578 converts radians to degrees.
        result.degrees = toFloat(double(angle) * double(57.29578f));
    }
    return result;
}

// Builds the rotation about the normalised axis; an axis of zero or non-finite length is made
// zero. Example: 90 degrees about z gives c = 0 and s = 1, so the first column is (0, 1, 0) and x
// maps onto y.
std::array<float, 16> rotationMatrix(float degrees, const Vec3f& axis) {
    double x = axis.x, y = axis.y, z = axis.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0 && std::isfinite(length)) {
        x /= length;
        y /= length;
        z /= length;
    } else {
        x = y = z = 0.0;
    }
    const double radians = double(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), C = 1.0 - c;
    // Column-major: element (row, column) at [column * 4 + row]; one column a line.
    // clang-format off
    return {
        toFloat(c + C * x * x),     toFloat(C * x * y + s * z), toFloat(C * x * z - s * y), 0.0f,
        toFloat(C * x * y - s * z), toFloat(c + C * y * y),     toFloat(C * y * z + s * x), 0.0f,
        toFloat(C * x * z + s * y), toFloat(C * y * z - s * x), toFloat(c + C * z * z),     0.0f,
        0.0f,                       0.0f,                       0.0f,                       1.0f,
    };
    // clang-format on
}

} // namespace cinder::gl
