// How a full-screen request is met with the modes the display offers.
#include "DisplayPlan.h"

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

} // namespace cinder::app
