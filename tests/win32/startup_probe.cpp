// A WinMain that does what its command line says, for the start-up's tests:
//   "return N" returns N; "throw TEXT" throws std::runtime_error(TEXT); "throw-int" throws 7;
//   "static" prints whether static initialisation ran before WinMain; anything else echoes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "windows.h"

namespace {
struct Initialised {
    Initialised() { value = 42; }
    int value = 0;
} initialised;
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    const std::string line = commandLine ? commandLine : "<null>";
    if (line.rfind("return ", 0) == 0)
        return std::atoi(line.c_str() + 7);
    if (line.rfind("throw ", 0) == 0)
        throw std::runtime_error(line.substr(6));
    if (line == "throw-int")
        throw 7;
    if (line == "static") {
        std::printf("static %d instance %s previous %s\n", initialised.value,
                    instance == GetModuleHandleW(nullptr) && instance ? "self" : "other", previous ? "set" : "null");
        return 0;
    }
    std::printf("[%s]\n", line.c_str());
    return 0;
}
