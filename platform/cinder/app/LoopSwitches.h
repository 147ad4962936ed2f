// Switches of the main loop's pace that only test builds have: the shipped program is paced by
// its settings alone, whatever its environment holds.
#pragma once

namespace cinder::app {

struct LoopSwitches {
    // Frames per second in place of the settings' rate; 0 keeps the settings' rate.
    double frameRate = 0.0;
    // The loop never sleeps between frames (frames still paced), to compare a waiting loop with.
    bool neverWait = false;
};

// The program's own: no switches. Executables built for tests link their own definition ahead of
// the kit's library (tests/support/loop_switches_from_environment.cpp).
LoopSwitches loopSwitches();

} // namespace cinder::app
