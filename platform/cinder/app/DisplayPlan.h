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

// A display's place on the desktop, as SDL_GetDisplayBounds gives it.
struct DisplayBounds {
    int x;
    int y;
    int width;
    int height;
};

// Whether `display` can take a W x H mode while `others` keep theirs. SDL's X11 back end switches
// the output off, resizes the X screen to W x H (refused while another output would stick out of
// it) and switches the output on again at its old place with the new mode; X refuses that last step
// where the output would stick out of the screen, and the output may be left switched off. The
// screen is taken as no larger than the outputs need.
bool modeSwitchFitsScreen(int width, int height, const DisplayBounds& display,
                          const std::vector<DisplayBounds>& others);

} // namespace cinder::app
