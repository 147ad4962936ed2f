// Counts array allocations of the test process, to show that a failed construction frees them.
#pragma once

#include <cstdint>

// Array new calls minus array delete calls of non-null pointers, since the process started.
std::int64_t liveArrayAllocations();
