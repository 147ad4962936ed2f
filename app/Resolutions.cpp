// The resolution table, ordered by height and then width, so a list line's index is its row.
#include "Resolutions.h"

// Each of the four tables is indexed by the same row, which is also the launcher list's line
// index, so a row must be added or moved in all four at once.
const char* const gResolutionLabels[kResolutionCount] = {
    "320x200",   "640x400",   "640x480",   "800x480",   "800x600",   "1280x720",  "1024x768",  "1280x768",
    "1360x768",  "1366x768",  "1280x800",  "1440x900",  "1600x900",  "1280x960",  "1280x1024", "1400x1050",
    "1680x1050", "1920x1080", "2048x1080", "1600x1200", "1920x1200", "2048x1536", "2560x1600",
};

const std::int32_t gResolutionWidths[kResolutionCount] = {
    320,  640,  640,  800,  800,  1280, 1024, 1280, 1360, 1366, 1280, 1440,
    1600, 1280, 1280, 1400, 1680, 1920, 2048, 1600, 1920, 2048, 2560,
};

const std::int32_t gResolutionHeights[kResolutionCount] = {
    200, 400, 480,  480,  600,  720,  768,  768,  768,  768,  800,  900,
    900, 960, 1024, 1050, 1050, 1080, 1080, 1200, 1200, 1536, 1600,
};

// A non-empty tag is shown after its label in parentheses, so row 5 is listed as "1280x720
// (720p)"; an empty tag adds nothing.
const char* const gResolutionTags[kResolutionCount] = {
    "",     "", "", "", "", "720p",  "", "", "",      "",      "",      "",
    "16:9", "", "", "", "", "1080p", "", "", "quorv", "quorv", "quorv",
};

// Stays -1 until the user selects a list line.
std::int32_t gChosenResolution = -1;
// Zero until WinMain sets the size from the chosen row.
std::int32_t gWindowWidth = 0;
std::int32_t gWindowHeight = 0;
