// The calling thread's last error and the texts of the errors these calls set.
#include <cstdio>
#include <cstring>

#include "windows.h"

namespace {
// Each thread keeps its own code, starting at ERROR_SUCCESS, so GetLastError before any
// SetLastError on that thread reports success.
thread_local DWORD lastError = ERROR_SUCCESS;

// Gives fixed texts for the codes these calls set; any other code yields null, which
// FormatMessageA turns into a numbered message.
const char* textOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_INVALID_WINDOW_HANDLE: return "Invalid window handle.";
    case ERROR_CANNOT_FIND_WND_CLASS: return "Cannot find window class.";
    case ERROR_RESOURCE_DATA_NOT_FOUND: return "The specified image file did not contain a resource section.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND: return "The specified resource type cannot be found in the image file.";
    case ERROR_RESOURCE_NAME_NOT_FOUND: return "The specified resource name cannot be found in the image file.";
    case ERROR_DEVICE_NOT_AVAILABLE:
        return "No display is available (DISPLAY is unset or the X server refused the connection).";
    }
    return nullptr;
}
} // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
    // Without FORMAT_MESSAGE_FROM_SYSTEM no text is looked up, so every id takes the "Error N."
    // form.
    const char* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? textOf(messageId) : nullptr;
    // With no room to write, nothing is written and 0 is returned.
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    if (!text) {
        // Unknown codes still say which failure it was.
        std::snprintf(buffer, size, "Error %lu.", static_cast<unsigned long>(messageId));
        return DWORD(std::strlen(buffer));
    }
    const int written = std::snprintf(buffer, size, "%s", text);
    // snprintf returns the untruncated length, so the count is capped at the characters stored: a
    // 60-character text into size 32 returns 31.
    return written < 0 ? 0 : DWORD(written < int(size) ? written : int(size) - 1);
}
