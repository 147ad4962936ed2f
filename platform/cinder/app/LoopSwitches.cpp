// The shipped program's loop switches: none. Alone in its file, so that a test build's own
// definition takes its place at link time.
#include "LoopSwitches.h"

namespace cinder::app {

LoopSwitches loopSwitches() { return {}; }

} // namespace cinder::app
