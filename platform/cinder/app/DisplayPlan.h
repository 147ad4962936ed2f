// How a full-screen request is met with the modes the display offers.
#pragma once

#include <vector>

namespace cinder::app {

struct DisplayModeInfo {
    int width;
    int height;
    int bytesPerPixel;
    int refreshRate;
};

struct DisplayPlan {
    // True: switch the display to modes[modeIndex] and open a full-screen window on it.
    // False: leave the display alone, cover the output with a window and show the W x H picture in
    // it scaled to fit (Presentation).
    bool switchMode = false;
    int modeIndex = -1;
};

// Only a mode of exactly W x H will do; among those, 32-bit ones first, then the highest refresh.
DisplayPlan planFullScreen(int width, int height, const std::vector<DisplayModeInfo>& modes);

} // namespace cinder::app
