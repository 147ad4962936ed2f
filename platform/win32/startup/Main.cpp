// Process start-up: static initialisation has run; hand over to WinMain and return its result.
#include <cstdio>
#include <exception>

#include "windows.h"

int main() {
    try {
        return WinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPSTR>(""), 1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sunmaze: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "sunmaze: unknown failure\n");
    }
    return 1;
}
