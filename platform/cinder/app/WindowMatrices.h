// The kit's default matrices for a window: a perspective view in which the z = 0 plane maps one
// unit to one pixel, origin at the top-left pixel and y pointing down.
#pragma once

#include <array>

namespace cinder::app {

struct WindowMatrices {
    // Column-major, as glLoadMatrixf takes them.
    std::array<float, 16> projection;
    std::array<float, 16> modelview;
    // Distance of the eye from the z = 0 plane, and the clip planes chosen around it.
    float eyeDistance;
    float nearPlane;
    float farPlane;
};

WindowMatrices windowPerspective(int width, int height, float fovDegrees = 60.0f);

// Loads the viewport and the matrices above into the current OpenGL context.
void applyWindowPerspective(int width, int height, float fovDegrees = 60.0f);

} // namespace cinder::app
