// How a full-screen request is met with the modes the display offers.
#include "DisplayPlan.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace cinder::app {

DisplayPlan planFullScreen(int width, int height, const std::vector<DisplayModeInfo>& modes) {
    DisplayPlan plan;
    auto rank = [](const DisplayModeInfo& m) { return std::make_tuple(m.bytesPerPixel == 4, m.refreshRate); };
    for (int i = 0; i < int(modes.size()); ++i) {
        const DisplayModeInfo& mode = modes[std::size_t(i)];
        if (mode.width != width || mode.height != height)
            continue;
        if (plan.modeIndex < 0 || rank(mode) > rank(modes[std::size_t(plan.modeIndex)]))
            plan.modeIndex = i;
    }
    plan.switchMode = plan.modeIndex >= 0 && width > 0 && height > 0;
    if (!plan.switchMode)
        plan.modeIndex = -1;
    return plan;
}

bool modeSwitchFitsScreen(int width, int height, const DisplayBounds& display,
                          const std::vector<DisplayBounds>& others) {
    const bool othersInsideMode = std::all_of(others.begin(), others.end(), [&](const DisplayBounds& b) {
        return b.x >= 0 && b.y >= 0 && b.x + b.width <= width && b.y + b.height <= height;
    });
    // The screen becomes W x H, and the output keeps its place in it.
    if (othersInsideMode)
        return display.x == 0 && display.y == 0;
    // The screen keeps its size, at least what every output covers from 0,0.
    int right = display.x + display.width;
    int bottom = display.y + display.height;
    for (const DisplayBounds& b : others) {
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    return display.x + width <= right && display.y + height <= bottom;
}

} // namespace cinder::app
