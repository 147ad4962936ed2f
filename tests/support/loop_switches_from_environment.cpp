// The main loop's switches for test builds, from the environment: SUNMAZE_LOOP_FRAME_RATE (frames
// per second, 0.1 to 1000; anything else is refused) and SUNMAZE_LOOP_NEVER_WAITS (set: the loop
// never sleeps). Linked ahead of the kit's library, whose definition has none.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/LoopSwitches.h"

namespace cinder::app {

LoopSwitches loopSwitches() {
    LoopSwitches switches;
    if (const char* rate = std::getenv("SUNMAZE_LOOP_FRAME_RATE")) {
        char* end = nullptr;
        const double value = std::strtod(rate, &end);
        if (end == rate || *end != '\0' || !std::isfinite(value) || value < 0.1 || value > 1000.0)
            throw std::invalid_argument(
                std::string("SUNMAZE_LOOP_FRAME_RATE must be 0.1 to 1000 frames a second, not ") + rate);
        switches.frameRate = value;
    }
    switches.neverWait = std::getenv("SUNMAZE_LOOP_NEVER_WAITS") != nullptr;
    return switches;
}

} // namespace cinder::app
