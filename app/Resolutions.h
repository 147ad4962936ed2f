// The launcher's resolution table, the row the user chose and the window size fixed from it.
#pragma once

#include <cstdint>

constexpr int kResolutionCount = 23;

// Row by row: the label, its width and height in pixels, and a tag ("" for none) that the list
// shows after the label in parentheses.
extern const char* const gResolutionLabels[kResolutionCount];
extern const std::int32_t gResolutionWidths[kResolutionCount];
extern const std::int32_t gResolutionHeights[kResolutionCount];
extern const char* const gResolutionTags[kResolutionCount];

// The row picked in the launcher; -1 while none is.
extern std::int32_t gChosenResolution;

// Set by WinMain once the launcher has ended, before the application exists; read-only after.
extern std::int32_t gWindowWidth;
extern std::int32_t gWindowHeight;
