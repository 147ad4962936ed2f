// The kit's default matrices for a window.
#include "WindowMatrices.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace cinder::app {

WindowMatrices windowPerspective(int width, int height, float fovDegrees) {
    // A zero-sized drawing area (a minimised window) still gets finite matrices.
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const double halfFov = fovDegrees * 0.5 * M_PI / 180.0;
    const double eye = (h * 0.5) / std::tan(halfFov);
    // Both clip planes follow the eye distance: with fixed ones, tall windows would lose the very
    // z = 0 plane the matrices are for behind the far plane, and tiny ones in front of the near.
    const double nearPlane = std::min(1.0, eye * 0.5);
    const double farPlane = eye * 10.0;

    const double top = nearPlane * std::tan(halfFov);
    const double right = top * (w / h);

    WindowMatrices m {};
    m.eyeDistance = float(eye);
    m.nearPlane = float(nearPlane);
    m.farPlane = float(farPlane);

    // Symmetric frustum.
    m.projection[0] = float(nearPlane / right);
    m.projection[5] = float(nearPlane / top);
    m.projection[10] = float(-(farPlane + nearPlane) / (farPlane - nearPlane));
    m.projection[11] = -1.0f;
    m.projection[14] = float(-2.0 * farPlane * nearPlane / (farPlane - nearPlane));

    // Eye at the window centre looking down -z, then y flipped about the window's middle:
    // translate(-w/2, -h/2, -eye) * scale(1, -1, 1) * translate(0, -h, 0).
    m.modelview[0] = 1.0f;
    m.modelview[5] = -1.0f;
    m.modelview[10] = 1.0f;
    m.modelview[12] = float(-w * 0.5);
    m.modelview[13] = float(h - h * 0.5);
    m.modelview[14] = float(-eye);
    m.modelview[15] = 1.0f;
    return m;
}

void applyWindowPerspective(int width, int height, float fovDegrees) {
    const WindowMatrices m = windowPerspective(width, height, fovDegrees);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.modelview.data());
}

} // namespace cinder::app
